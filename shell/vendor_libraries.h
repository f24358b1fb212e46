#pragma once
// The two maker libraries of the real program: our stand-ins, which carry the telegrams over
// the serial port that their init names. Tests pass stand-ins of their own to Anwendung.
#include <array>
#include <cstdint>

#include "platform/host_env.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "platform/vendor/serial_route.h"

namespace shell {

struct Herstellerbibliotheken {
    Herstellerbibliotheken(const platform::HostEnv& env, platform::Scheduler& loop)
        : dlnex(platform::vendor::SerialEndpointFactory(env, &loop), env),
          qtrv(platform::vendor::SerialEndpointFactory(env, &loop)) {
        // Nobody reads the call logs in the real program.
        dlnex.Log().SetRecording(false);
        qtrv.Log().SetRecording(false);
        // A current library: the STM32 head windows offer everything from 4.4.1 on.
        qtrv.SetRevision(kQtrvRevision);
    }

    static constexpr std::array<std::uint8_t, 4> kQtrvRevision{4, 4, 1, 0};

    platform::vendor::DlnexStandIn dlnex;
    platform::vendor::QtrvStandIn qtrv;
};

}  // namespace shell
