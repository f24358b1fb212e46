#pragma once
// Our own second library behind the vendor's entry points: like DlnexStandIn it carries the
// telegram frames to the endpoint that the factory supplies for the COM port named at init and
// records every call. The parameter-index routines are recorded and answer 0; the software
// revision is the one set with SetRevision, 0.0.0.0 unless a test sets another.
#include <array>
#include <cstdint>

#include "platform/vendor/frame_transport.h"
#include "platform/vendor/input_notice.h"
#include "platform/vendor/library_call.h"
#include "platform/vendor/qtrv_library.h"

namespace platform::vendor {

class QtrvStandIn final : public QtrvLibrary, public InputNotice {
public:
    explicit QtrvStandIn(EndpointFactory factory) : transport_(std::move(factory)) {}

    std::int32_t QTRV_Dll_Init(std::int32_t mode, std::span<const std::uint8_t> portName) override;
    std::int32_t QTRV_Dll_DeInit() override;
    std::int32_t QTRV_Dll_ConvWriteData(std::int32_t highestIndex,
                                        std::span<const std::uint8_t> frame) override;
    std::int32_t QTRV_Dll_ConvReadData(std::uint8_t& byte) override;
    std::int32_t QTRV_Dll_ConvGetByteCount(std::int32_t& count) override;
    std::int32_t QTRV_Dll_ConvGetSWRevision(std::int32_t selector,
                                            std::span<std::uint8_t> revision) override;
    std::int32_t QTRV_Dll_ClearParameterIndex() override;
    std::int32_t QTRV_Dll_ExtendParameterIndex(std::span<const std::uint8_t> path,
                                               std::int32_t module) override;

    bool NotifyOnInput(std::function<void()> notice) override {
        return transport_.NotifyOnInput(std::move(notice));
    }
    bool PortLost() const override { return transport_.PortLost(); }

    const CallLog& Log() const { return log_; }
    CallLog& Log() { return log_; }
    void SetRevision(std::array<std::uint8_t, 4> revision) { revision_ = revision; }
    bool IsStarted() const { return transport_.IsOpen(); }
    // A library that starts late: the next `inits` calls of QTRV_Dll_Init answer
    // transport_result::kNotReady and start nothing; the call after them starts as usual.
    void StartLate(int inits) { transport_.StartLate(inits); }
    int ComPort() const { return transport_.ComPort(); }

private:
    FrameTransport transport_;
    CallLog log_;
    std::array<std::uint8_t, 4> revision_{};
};

}  // namespace platform::vendor
