#pragma once
// Small builders of answer payloads shared by the command handlers.
#include <cstdint>
#include <functional>

#include "sim/machine.h"

namespace sim {

// Echo and status byte, and nothing else.
inline Reply Status(std::uint8_t echo, std::uint8_t status, std::function<void()> effect = {}) {
    return Reply(Bytes{echo, status}, std::move(effect));
}
inline Reply Done(std::uint8_t echo, std::function<void()> effect = {}) {
    return Status(echo, kStatusDone, std::move(effect));
}
// A status answer of the full length `length` (echo included) that the tool waits for; the bytes
// after the status are zero.
inline Reply StatusOfLength(std::uint8_t echo, std::uint8_t status, std::size_t length) {
    Bytes payload(length < 2 ? 2 : length, 0);
    payload[0] = echo;
    payload[1] = status;
    return Reply(std::move(payload));
}

}  // namespace sim
