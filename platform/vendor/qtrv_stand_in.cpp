/*
 * Implements the QTRV_Dll entry points over one FrameTransport: init opens it for the named port,
 * the write, read and byte-count calls pass through it, and deinit closes it. Each entry point
 * ends in log_.Record with its own name, arguments and result; transport work comes first, since
 * the log entry needs its outcome.
 */
#include "platform/vendor/qtrv_stand_in.h"

#include <algorithm>

namespace platform::vendor {

std::int32_t QtrvStandIn::QTRV_Dll_Init(std::int32_t mode, std::span<const std::uint8_t> portName) {
    return log_.Record("QTRV_Dll_Init", {mode, BytesOf(portName)}, transport_.Open(portName));
}

std::int32_t QtrvStandIn::QTRV_Dll_DeInit() {
    transport_.Close();
    return log_.Record("QTRV_Dll_DeInit", {}, transport_result::kOk);
}

std::int32_t QtrvStandIn::QTRV_Dll_ConvWriteData(std::int32_t highestIndex,
                                                 std::span<const std::uint8_t> frame) {
    const std::int32_t result = transport_.Write(highestIndex, frame);
    // The transport gets the whole frame, the log just the SentPart of it for this highest index.
    return log_.Record("QTRV_Dll_ConvWriteData",
                       {highestIndex, BytesOf(SentPart(highestIndex, frame))}, result);
}

std::int32_t QtrvStandIn::QTRV_Dll_ConvReadData(std::uint8_t& byte) {
    const std::int32_t result = transport_.ReadByte(byte);
    // A byte is logged as 0..255, so -1 marks a failed read and cannot be mistaken for 0xFF,
    // logged as 255.
    return log_.Record("QTRV_Dll_ConvReadData",
                       {result == 0 ? std::int64_t{byte} : std::int64_t{-1}}, result);
}

std::int32_t QtrvStandIn::QTRV_Dll_ConvGetByteCount(std::int32_t& count) {
    const std::int32_t result = transport_.ByteCount(count);
    return log_.Record("QTRV_Dll_ConvGetByteCount", {std::int64_t{count}}, result);
}

std::int32_t QtrvStandIn::QTRV_Dll_ConvGetSWRevision(std::int32_t selector,
                                                     std::span<std::uint8_t> revision) {
    // The smaller size bounds the copy: a two-byte buffer gets the first two revision bytes, and
    // in a longer one the bytes past the fourth stay as the caller left them.
    const std::size_t n = std::min(revision.size(), revision_.size());
    std::copy_n(revision_.begin(), n, revision.begin());
    return log_.Record("QTRV_Dll_ConvGetSWRevision", {selector, BytesOf(revision)},
                       transport_result::kOk);
}

std::int32_t QtrvStandIn::QTRV_Dll_ClearParameterIndex() {
    return log_.Record("QTRV_Dll_ClearParameterIndex", {}, transport_result::kOk);
}

std::int32_t QtrvStandIn::QTRV_Dll_ExtendParameterIndex(std::span<const std::uint8_t> path,
                                                        std::int32_t module) {
    return log_.Record("QTRV_Dll_ExtendParameterIndex", {BytesOf(path), module},
                       transport_result::kOk);
}

}  // namespace platform::vendor
