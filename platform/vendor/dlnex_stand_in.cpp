/*
 * Serves the library's calls from a frame transport, and runs file downloads over the same line.
 * There is no thread: a download moves on only when the engine writes, reads, asks for the byte
 * count or progress, or starts a download, as these call Work() first. While a download holds the
 * line, reads report nothing waiting and a written frame ends the download. Each entry point
 * passes its arguments and result through log_.Record() on the way out.
 */
#include "platform/vendor/dlnex_stand_in.h"

#include <algorithm>

#include "platform/host_files.h"
#include "platform/vendor/download_result.h"
#include "platform/vendor/download_telegram.h"
#include "platform/vendor/slot_binary.h"
#include "platform/vendor/text_argument.h"

namespace platform::vendor {

const HostEnv& DlnexStandIn::Env() {
    // Built on first use and then kept, so later calls work with the same environment.
    if (!env_) env_ = HostEnv::FromEnvironment();
    return *env_;
}

void DlnexStandIn::Work() {
    // With the transport closed a download stands still.
    if (download_ && transport_.IsOpen()) download_->Work(transport_, NowMs());
}

std::int32_t DlnexStandIn::DLNEX_DllInit(std::span<const std::uint8_t> portName) {
    // An answer due on the old connection must not be awaited on the new one. The download object
    // stays, so a progress call can still report that it was abandoned.
    if (download_) download_->Drop();
    return log_.Record("DLNEX_DllInit", {BytesOf(portName)}, transport_.Open(portName));
}

std::int32_t DlnexStandIn::DLNEX_DllDeInit() {
    if (download_) download_->Drop();
    transport_.Close();
    return log_.Record("DLNEX_DllDeInit", {}, transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvWriteData(std::int32_t highestIndex,
                                               std::span<const std::uint8_t> frame) {
    // Runs before the line is checked: an answer that has already arrived may finish the download,
    // and the frame then goes straight out.
    Work();
    std::int32_t result = transport_result::kOk;
    // An abandoned download still holds the line until its last answer is settled, so further
    // frames land here too and queue behind the first.
    if (DownloadHoldsLine() && transport_.IsOpen()) {
        // The engine's frame (the 254 of an abort) ends the download and waits for the line.
        if (highestIndex < 0 || static_cast<std::size_t>(highestIndex) >= frame.size()) {
            result = transport_result::kBadLength;
        } else {
            // highestIndex is inclusive, hence the + 1: index 4 of a five-byte frame copies all
            // five. The check above keeps the end within the frame.
            download_->Abandon(Bytes(frame.begin(), frame.begin() + highestIndex + 1), transport_);
        }
    } else {
        result = transport_.Write(highestIndex, frame);
    }
    return log_.Record("DLNEX_ConvWriteData",
                       {highestIndex, BytesOf(SentPart(highestIndex, frame))}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvReadData(std::uint8_t& byte) {
    Work();
    // The transport is not read here, because the bytes on the line are the answer to the
    // download's telegram; `byte` stays as the caller had it.
    const std::int32_t result =
        DownloadHoldsLine() ? transport_result::kNoByte : transport_.ReadByte(byte);
    // -1 in the log marks a call that delivered no byte, so it cannot be confused with a real 0.
    return log_.Record("DLNEX_ConvReadData", {result == 0 ? std::int64_t{byte} : std::int64_t{-1}},
                       result);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetByteCount(std::int32_t& count) {
    Work();
    std::int32_t result = transport_result::kOk;
    if (DownloadHoldsLine()) {
        count = 0;
    } else {
        result = transport_.ByteCount(count);
    }
    return log_.Record("DLNEX_ConvGetByteCount", {std::int64_t{count}}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvGetSWRevision(std::int32_t selector,
                                                   std::span<std::uint8_t> revision) {
    // A shorter buffer gets only the first bytes; in a longer one the rest is left untouched.
    const std::size_t n = std::min(revision.size(), revision_.size());
    std::copy_n(revision_.begin(), n, revision.begin());
    return log_.Record("DLNEX_ConvGetSWRevision", {selector, BytesOf(revision)},
                       transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvClearParameterList() {
    // Parameter lists are only logged: neither this call nor the adding of descriptions keeps
    // anything.
    return log_.Record("DLNEX_ConvClearParameterList", {}, transport_result::kOk);
}

std::int32_t DlnexStandIn::DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> path,
                                                             std::int32_t number) {
    return log_.Record("DLNEX_ConvAddParameterDescription", {BytesOf(path), number},
                       transport_result::kOk);
}

// Shared by both kinds of download. The order of the checks decides which code the caller sees
// when several things are wrong. The previous download is replaced only after all of them pass, so
// a refused start leaves its progress readable.
std::int32_t DlnexStandIn::StartDownload(DownloadKind kind, std::span<const std::uint8_t> path,
                                         std::optional<DownloadTarget> target) {
    Work();
    // Also true for an abandoned download whose last answer is still due.
    if (DownloadHoldsLine()) return download_result::kAlreadyRunning;
    const auto file = PathArgument(Env(), path);
    if (!file) return download_result::kNoTextEnd;
    if (!target) return download_result::kUnknownNumber;
    if (!transport_.IsOpen()) return transport_result::kNotOpen;
    auto content = ReadFileBytes(*file);
    // An empty file is refused like an unreadable one, so a download has at least one data block.
    if (!content.ok() || content.value.empty()) return download_result::kUnreadableFile;
    // Rounded up as in BlockDownload::DataBlocks(), and the two must agree. The last data block
    // has the address firstAddress + dataBlocks - 1, so a sum equal to kEndBlockAddress still
    // fits.
    const std::size_t dataBlocks = (content.value.size() + kBlockBytes - 1) / kBlockBytes;
    // A block address reaching the end block's would end the transfer early.
    if (target->firstAddress + dataBlocks > kEndBlockAddress) return download_result::kFileTooLarge;
    download_ = std::make_unique<BlockDownload>(*target, std::move(content.value), NowMs());
    downloadKind_ = kind;
    fullReported_ = false;
    return transport_result::kOk;
}

std::int32_t DlnexStandIn::Progress(DownloadKind kind, std::uint8_t& percent) {
    Work();
    // A download of the other kind counts as none.
    if (!download_ || downloadKind_ != kind) return download_result::kNoDownload;
    // A failure is reported again on each call until a new download replaces this one; `percent`
    // is left unchanged.
    if (const auto failure = download_->Failure()) return *failure;
    // A block download reports 100 once with success and kFinished from then on, while a firmware
    // download goes on reporting 100.
    if (kind == DownloadKind::Block && fullReported_) return download_result::kFinished;
    percent = download_->Percent();
    if (percent == 100) fullReported_ = true;
    return transport_result::kOk;
}

std::int32_t DlnexStandIn::DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t> path) {
    // StartDownload() is evaluated as an argument, so the start has been tried before the call is
    // logged.
    return log_.Record("DLNEX_ConvStartFirmwareDownload", {BytesOf(path)},
                       StartDownload(DownloadKind::Firmware, path, FirmwareTarget()));
}

std::int32_t DlnexStandIn::DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t& percent) {
    // A statement of its own, because Progress() changes `percent` and the order in which
    // arguments are evaluated is not fixed; inside the call the old value could be logged.
    const std::int32_t result = Progress(DownloadKind::Firmware, percent);
    return log_.Record("DLNEX_ConvGetFirmwareDownloadProgress", {std::int64_t{percent}}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t> path,
                                                            std::int32_t number) {
    return log_.Record("DLNEX_ConvStartBlockDownloadFile", {BytesOf(path), number},
                       StartDownload(DownloadKind::Block, path, BlockTarget(number)));
}

std::int32_t DlnexStandIn::DLNEX_ConvGetBlockDownloadProgress(std::uint8_t& percent) {
    const std::int32_t result = Progress(DownloadKind::Block, percent);
    return log_.Record("DLNEX_ConvGetBlockDownloadProgress", {std::int64_t{percent}}, result);
}

std::int32_t DlnexStandIn::DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t> folder,
                                                              std::span<const std::uint8_t> name) {
    // Stands unless both texts have their end mark; the build is not tried with only one of them.
    std::int32_t result = download_result::kNoTextEnd;
    const auto folderText = TextArgument(folder);
    const auto nameText = TextArgument(name);
    if (folderText && nameText) result = BuildSlotBinary(Env(), *folderText, *nameText);
    return log_.Record("DLNEX_ConvBuildBlockDownloadBinary", {BytesOf(folder), BytesOf(name)},
                       result);
}

}  // namespace platform::vendor
