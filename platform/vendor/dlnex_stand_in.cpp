#include "platform/vendor/dlnex_stand_in.h"

#include <algorithm>

namespace platform::vendor {

std::int32_t DlnexStandIn::DLNEX_DllInit(std::span<const std::uint8_t> portName) {
    return log_.Record("DLNEX_DllInit", {BytesOf(portName)}, transport_.Open(portName));
}

std::int32_t DlnexStandIn::DLNEX_DllDeInit() {
    transport_.Close();
    return log_.Record("DLNEX_DllDeInit", {}, transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvWriteData(std::int32_t highestIndex,
                                               std::span<const std::uint8_t> frame) {
    const std::int32_t result = transport_.Write(highestIndex, frame);
    return log_.Record("DLNEX_ConvWriteData",
                       {highestIndex, BytesOf(SentPart(highestIndex, frame))}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvReadData(std::uint8_t& byte) {
    const std::int32_t result = transport_.ReadByte(byte);
    return log_.Record("DLNEX_ConvReadData", {result == 0 ? std::int64_t{byte} : std::int64_t{-1}},
                       result);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetByteCount(std::int32_t& count) {
    const std::int32_t result = transport_.ByteCount(count);
    return log_.Record("DLNEX_ConvGetByteCount", {std::int64_t{count}}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetSWRevision(std::int32_t selector,
                                                   std::span<std::uint8_t> revision) {
    const std::size_t n = std::min(revision.size(), revision_.size());
    std::copy_n(revision_.begin(), n, revision.begin());
    return log_.Record("DLNEX_ConvGetSWRevision", {selector, BytesOf(revision)},
                       transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvClearParameterList() {
    return log_.Record("DLNEX_ConvClearParameterList", {}, transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> path,
                                                             std::int32_t number) {
    return log_.Record("DLNEX_ConvAddParameterDescription", {BytesOf(path), number},
                       transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t> path) {
    return log_.Record("DLNEX_ConvStartFirmwareDownload", {BytesOf(path)}, kNotSupported);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t& percent) {
    return log_.Record("DLNEX_ConvGetFirmwareDownloadProgress", {std::int64_t{percent}},
                       kNotSupported);
}

std::int32_t DlnexStandIn::DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t> path,
                                                            std::int32_t number) {
    return log_.Record("DLNEX_ConvStartBlockDownloadFile", {BytesOf(path), number}, kNotSupported);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetBlockDownloadProgress(std::uint8_t& percent) {
    return log_.Record("DLNEX_ConvGetBlockDownloadProgress", {std::int64_t{percent}},
                       kNotSupported);
}

std::int32_t DlnexStandIn::DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t> folder,
                                                              std::span<const std::uint8_t> name) {
    return log_.Record("DLNEX_ConvBuildBlockDownloadBinary", {BytesOf(folder), BytesOf(name)},
                       kNotSupported);
}

}  // namespace platform::vendor
