#pragma once
// The two maker libraries of the real program: our stand-ins, which carry the telegrams over
// the serial port that their init names. Tests pass stand-ins of their own to Anwendung.
#include "platform/host_env.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "platform/vendor/serial_route.h"

namespace shell {

struct Herstellerbibliotheken {
    explicit Herstellerbibliotheken(const platform::HostEnv& env)
        : dlnex(platform::vendor::SerialEndpointFactory(env), env),
          qtrv(platform::vendor::SerialEndpointFactory(env)) {
        // Nobody reads the call logs in the real program.
        dlnex.Log().SetRecording(false);
        qtrv.Log().SetRecording(false);
    }

    platform::vendor::DlnexStandIn dlnex;
    platform::vendor::QtrvStandIn qtrv;
};

}  // namespace shell
