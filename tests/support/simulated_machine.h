#pragma once
// A simulated machine on the far end of an in-process channel pair; the near end is the tool's.
// The machine is of the given family and type (the family's usual type when none is given).
#include <memory>
#include <optional>
#include <utility>

#include "platform/byte_channel.h"
#include "platform/scheduler.h"
#include "sim/family.h"
#include "sim/machine.h"

namespace testsupport {

struct Simulierte {
    explicit Simulierte(platform::Scheduler& s, platform::LineModel line = {},
                        sim::Family familie = sim::Family::Standard,
                        std::optional<int> typ = std::nullopt)
        : enden(platform::MakeChannelPair(s, line)), maschine(s, enden.second) {
        sim::InstallFamily(maschine, familie, typ.value_or(sim::DefaultMachineType(familie)));
    }

    // The tool's end of the line, and the machine's own end (for bytes a test writes in its name).
    const std::shared_ptr<platform::ByteEndpoint>& WerkzeugEnde() const { return enden.first; }
    const std::shared_ptr<platform::ByteEndpoint>& MaschinenEnde() const { return enden.second; }

    std::pair<std::shared_ptr<platform::ByteEndpoint>, std::shared_ptr<platform::ByteEndpoint>>
        enden;
    sim::Machine maschine;
};

}  // namespace testsupport
