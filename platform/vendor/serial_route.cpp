/*
 * Makes the factory that turns a COM port number into an open SerialEndpoint, or into null when a
 * setup step fails.
 */
#include "platform/vendor/serial_route.h"

#include "platform/serial_endpoint.h"

namespace platform::vendor {

EndpointFactory SerialEndpointFactory(HostEnv env, Scheduler* scheduler) {
    return [env = std::move(env), scheduler](int comPort) -> std::shared_ptr<ByteEndpoint> {
        auto port = std::make_unique<SerialPort>(env);
        // The || chain stops at the first failing step and opens the port last, with its settings
        // already in place.
        if (port->SetCommPort(comPort) != comm_error::kNone ||
            port->SetSettings("38400,N,8,1") != comm_error::kNone ||
            port->SetHandshaking(Handshaking::None) != comm_error::kNone ||
            port->SetInputLen(0) != comm_error::kNone ||
            port->SetPortOpen(true) != comm_error::kNone) {
            return nullptr;
        }
        return std::make_shared<SerialEndpoint>(std::move(port), scheduler);
    };
}

}  // namespace platform::vendor
