#pragma once
// Our own CAN conversion library behind the vendor's entry points: it carries the telegram
// frames to the byte endpoint that the factory supplies for the COM port named at init, and
// records every call for tests.
//
// It carries the firmware and block downloads itself, sending the file as the serial route
// would (block_download.h), and builds a language group's slot file (slot_binary.h). It works
// only inside its calls: every routine first lets a running download take its answer and send
// what is due. While a download runs the engine reads nothing of it; a frame the engine writes
// meanwhile abandons the download. Non-zero results name their cause (download_result.h).
//
// The parameter-description routines are recorded and answer 0 (a transport of telegrams needs
// no descriptions). The software revision is the one set with SetRevision, 0.0.0.0 unless a
// test sets another.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/host_env.h"
#include "platform/vendor/block_download.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/frame_transport.h"
#include "platform/vendor/input_notice.h"
#include "platform/vendor/library_call.h"

namespace platform::vendor {

class DlnexStandIn final : public DlnexLibrary, public InputNotice {
public:
    // Downloads on the clock given and paths resolved in `env`.
    DlnexStandIn(EndpointFactory factory, const Clock& clock, HostEnv env)
        : transport_(std::move(factory)), clock_(&clock), env_(std::move(env)) {}
    // The real program's: downloads on the real clock.
    DlnexStandIn(EndpointFactory factory, HostEnv env)
        : transport_(std::move(factory)), env_(std::move(env)) {}
    // Downloads on the real clock, paths resolved in the environment's home.
    explicit DlnexStandIn(EndpointFactory factory) : transport_(std::move(factory)) {}

    std::int32_t DLNEX_DllInit(std::span<const std::uint8_t> portName) override;
    std::int32_t DLNEX_DllDeInit() override;
    std::int32_t DLNEX_ConvWriteData(std::int32_t highestIndex,
                                     std::span<const std::uint8_t> frame) override;
    std::int32_t DLNEX_ConvReadData(std::uint8_t& byte) override;
    std::int32_t DLNEX_ConvGetByteCount(std::int32_t& count) override;
    std::int32_t DLNEX_ConvGetSWRevision(std::int32_t selector,
                                         std::span<std::uint8_t> revision) override;
    std::int32_t DLNEX_ConvClearParameterList() override;
    std::int32_t DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> path,
                                                   std::int32_t number) override;
    std::int32_t DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t> path) override;
    std::int32_t DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t& percent) override;
    std::int32_t DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t> path,
                                                  std::int32_t number) override;
    std::int32_t DLNEX_ConvGetBlockDownloadProgress(std::uint8_t& percent) override;
    std::int32_t DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t> folder,
                                                    std::span<const std::uint8_t> name) override;

    // A running download works only inside the library's calls, so it promises nothing then.
    bool NotifyOnInput(std::function<void()> notice) override {
        return !DownloadHoldsLine() && transport_.NotifyOnInput(std::move(notice));
    }
    bool PortLost() const override { return transport_.PortLost(); }

    const CallLog& Log() const { return log_; }
    CallLog& Log() { return log_; }
    void SetRevision(std::array<std::uint8_t, 4> revision) { revision_ = revision; }
    bool IsStarted() const { return transport_.IsOpen(); }
    // A library that starts late: the next `inits` calls of DLNEX_DllInit answer
    // transport_result::kNotReady and start nothing; the call after them starts as usual.
    void StartLate(int inits) { transport_.StartLate(inits); }
    int ComPort() const { return transport_.ComPort(); }

private:
    enum class DownloadKind { Firmware, Block };

    std::int64_t NowMs() const { return clock_ ? clock_->NowMs() : realClock_.NowMs(); }
    const HostEnv& Env();
    // Lets a running download take its answer and send what is due.
    void Work();
    bool DownloadHoldsLine() const { return download_ && download_->HoldsLine(); }
    std::int32_t StartDownload(DownloadKind kind, std::span<const std::uint8_t> path,
                               std::optional<DownloadTarget> target);
    std::int32_t Progress(DownloadKind kind, std::uint8_t& percent);

    FrameTransport transport_;
    CallLog log_;
    std::array<std::uint8_t, 4> revision_{};
    const Clock* clock_ = nullptr;
    RealClock realClock_;
    std::optional<HostEnv> env_;
    std::unique_ptr<BlockDownload> download_;
    DownloadKind downloadKind_ = DownloadKind::Firmware;
    bool fullReported_ = false;
};

}  // namespace platform::vendor
