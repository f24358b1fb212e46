/*
 * Wraps the handlers of the first write steps so that they count answered writes, and injects the
 * fault at the n-th one, aimed at that write's first or commit command.
 */
#include "sim/write_faults.h"

#include <memory>

namespace sim {
namespace {

struct WritePair {
    std::uint8_t first;
    std::uint8_t commit;
};

// 8-bit, 16-bit, the parameter words' and the single controllers' second 16-bit write.
constexpr WritePair kWritePairs[] = {{13, 14}, {11, 12}, {27, 28}, {31, 32}};

}  // namespace

void FaultOnWrite(Machine& machine, int n, Fault fault, WriteStep step) {
    if (n < 1) return;
    // One counter for the wrappers of all pairs, so writes of different kinds count together; the
    // shared pointer keeps it alive after this function returns.
    auto heard = std::make_shared<int>(0);
    for (const WritePair& pair : kWritePairs) {
        Machine::Handler first = machine.HandlerOf(pair.first);
        if (!first) continue;
        Fault struck = fault;
        struck.command = step == WriteStep::First ? pair.first : pair.commit;
        machine.SetHandler(
            pair.first,
            [&machine, first, heard, n, struck](const Request& request) -> std::optional<Reply> {
                std::optional<Reply> reply = first(request);
                // A step without a reply is not counted.
                if (reply && ++*heard == n) machine.InjectFault(struck);
                return reply;
            });
    }
}

}  // namespace sim
