/*
 * Replaces a command's handler with one that calls the earlier handler and wraps the effect of its
 * reply. The wrapped effect compares the test-mode bit before and after it runs, and notes a line
 * only when the bit changed.
 */
#include "sim/test_mode_log.h"

#include "sim/modes.h"

namespace sim {

void LogTestModeChanges(Machine& machine, std::uint8_t command) {
    Machine::Handler before = machine.HandlerOf(command);
    if (!before) return;
    machine.SetHandler(command, [&machine, before](const Request& request) -> std::optional<Reply> {
        std::optional<Reply> reply = before(request);
        if (!reply) return reply;
        reply->effect = [&machine, effect = std::move(reply->effect)] {
            // Read when the effect runs, not when the request is handled, as the bit may change in
            // between.
            const bool was = (mode::Bits(machine) & mode::kTest) != 0;
            if (effect) effect();
            const bool is = (mode::Bits(machine) & mode::kTest) != 0;
            if (is && !was) machine.State().outputs.Note("tester: test mode on");
            if (was && !is)
                machine.State().outputs.Note("tester: test mode ends, outputs stay as they are");
        };
        return reply;
    });
}

}  // namespace sim
