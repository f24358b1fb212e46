/*
 * Makes the safety sensor's readings change from one answer to the next. The installer wraps the
 * existing status handler and adds an effect to its reply; that effect advances the status bytes
 * in the machine's state, so the current answer still carries the old values.
 */
#include "sim/safety_sensor_motion.h"

namespace sim {
namespace {

constexpr std::uint8_t kSafetyStatusCommand = 41;

// One step further in its direction, turning at either end.
std::uint8_t NextStep(std::uint8_t step, int speed, int& direction) {
    // At step 30 and speed 3 going up, 33 is reflected to 2 * 31 - 33 = 29 and the direction turns
    // down.
    int next = step + direction * speed;
    if (next > kSensorStepMask) {
        next = 2 * kSensorStepMask - next;
        direction = -1;
    } else if (next < 0) {
        next = -next;
        direction = 1;
    }
    return static_cast<std::uint8_t>(next);
}

}  // namespace

void MoveSafetySensor(std::array<std::uint8_t, 5>& status, SafetySensorMotion& motion) {
    if (motion.frozen) return;
    ++motion.answers;
    // Any value other than 1 becomes 1, so the alternation starts from whatever was set before.
    status[0] = status[0] == 1 ? 2 : 1;
    for (std::size_t sensor = 0; sensor < kSensorSpeeds.size(); ++sensor) {
        std::uint8_t& byte = status[sensor + 1];
        const std::uint8_t step =
            NextStep(byte & kSensorStepMask, kSensorSpeeds[sensor], motion.direction[sensor]);
        // Only the low five bits are replaced; the flags above them survive.
        byte = static_cast<std::uint8_t>((byte & ~kSensorStepMask) | step);
    }
    // True when answers is 7, 15, 23 and so on; the bit then shows in the following answer.
    const bool error = motion.answers % kSensorErrorEvery == kSensorErrorEvery - 1;
    status[1] = static_cast<std::uint8_t>(error ? status[1] | kSensorErrorBit
                                                : status[1] & ~kSensorErrorBit);
}

void InstallSafetySensorMotion(Machine& machine) {
    machine.State().safetyMotion.emplace();
    // Taken once here, so the plain status handler must be installed first.
    Machine::Handler answer = machine.HandlerOf(kSafetyStatusCommand);
    machine.SetHandler(kSafetyStatusCommand,
                       [&machine, answer](const Request& request) -> std::optional<Reply> {
                           std::optional<Reply> reply = answer ? answer(request) : std::nullopt;
                           if (!reply) return reply;
                           // An effect already attached to the reply is kept and runs before the
                           // move.
                           reply->effect = [&machine, before = std::move(reply->effect)] {
                               if (before) before();
                               MachineState& state = machine.State();
                               if (state.safetyMotion)
                                   MoveSafetySensor(state.safetyStatus, *state.safetyMotion);
                           };
                           return reply;
                       });
}

}  // namespace sim
