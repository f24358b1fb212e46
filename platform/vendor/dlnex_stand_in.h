#pragma once
// Our own CAN conversion library behind the vendor's entry points: it carries the telegram
// frames to the byte endpoint that the factory supplies for the COM port named at init, and
// records every call for tests.
//
// Not carried yet: the firmware and block downloads. Their routines answer kNotSupported and do
// nothing, so a download window reports a failed start at once rather than waiting for progress
// that never comes. The parameter-description routines are recorded and answer 0 (a transport
// of telegrams needs no descriptions). The software revision is the one set with SetRevision,
// 0.0.0.0 unless a test sets another.
#include <array>
#include <cstdint>

#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/frame_transport.h"
#include "platform/vendor/library_call.h"

namespace platform::vendor {

class DlnexStandIn final : public DlnexLibrary {
public:
    static constexpr std::int32_t kNotSupported = 5;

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

    const CallLog& Log() const { return log_; }
    CallLog& Log() { return log_; }
    void SetRevision(std::array<std::uint8_t, 4> revision) { revision_ = revision; }
    bool IsStarted() const { return transport_.IsOpen(); }
    // A library that starts late: the next `inits` calls of DLNEX_DllInit answer
    // transport_result::kNotReady and start nothing; the call after them starts as usual.
    void StartLate(int inits) { transport_.StartLate(inits); }
    int ComPort() const { return transport_.ComPort(); }

private:
    FrameTransport transport_;
    CallLog log_;
    std::array<std::uint8_t, 4> revision_{};
};

}  // namespace platform::vendor
