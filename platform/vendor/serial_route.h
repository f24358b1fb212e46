#pragma once
// The endpoint factory of the real program: the library stand-ins open the COM port their init
// names with the serial component, "38400,N,8,1" without handshake, and carry the frames over it.
#include "platform/host_env.h"
#include "platform/scheduler.h"
#include "platform/vendor/frame_transport.h"

namespace platform::vendor {

// Empty endpoint (a failed init) when the port number is outside 1..16 or the port cannot be
// opened. Given a scheduler, the endpoint tells of arriving bytes through its descriptor watch.
EndpointFactory SerialEndpointFactory(HostEnv env, Scheduler* scheduler = nullptr);

}  // namespace platform::vendor
