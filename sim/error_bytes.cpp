/*
 * Puts error codes into a node's 8-bit memory, where ordinary memory reads then find them.
 */
#include "sim/error_bytes.h"

namespace sim {

void SetErrorByte(Machine& machine, std::uint8_t node, std::uint8_t error) {
    machine.Module(node).Write8(kErrorByteAddress, {error});
}

void SetHybridErrorBytes(Machine& machine, std::uint8_t first, std::uint8_t second) {
    machine.Module(kHybridErrorNode).Write8(kHybridErrorAddress, {first, second});
}

}  // namespace sim
