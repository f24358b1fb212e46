/*
 * Gives tests a CAN library that refuses everything: each call ignores its arguments and returns
 * 1, keeps no state and needs no order of calls. A test library derives from it and replaces the
 * calls it looks at. A call the test did not foresee then comes back as a failure and not as a
 * silent success.
 */
#pragma once
// A CAN library on which every call fails (1): the base of the test libraries, which override
// only the calls their tests look at.
#include <cstdint>
#include <span>

#include "platform/vendor/dlnex_library.h"

namespace testsupport {

class FehlendeDlnex : public platform::vendor::DlnexLibrary {
public:
    std::int32_t DLNEX_DllInit(std::span<const std::uint8_t>) override { return 1; }
    std::int32_t DLNEX_DllDeInit() override { return 1; }
    std::int32_t DLNEX_ConvWriteData(std::int32_t, std::span<const std::uint8_t>) override {
        return 1;
    }
    // The reference is left unwritten, as in the byte count and progress calls below, so a caller
    // has to look at the return value before it uses its variable.
    std::int32_t DLNEX_ConvReadData(std::uint8_t&) override { return 1; }
    std::int32_t DLNEX_ConvGetByteCount(std::int32_t&) override { return 1; }
    std::int32_t DLNEX_ConvGetSWRevision(std::int32_t, std::span<std::uint8_t>) override {
        return 1;
    }
    std::int32_t DLNEX_ConvClearParameterList() override { return 1; }
    std::int32_t DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t>,
                                                   std::int32_t) override {
        return 1;
    }
    std::int32_t DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t>) override {
        return 1;
    }
    std::int32_t DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t&) override { return 1; }
    std::int32_t DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t>,
                                                  std::int32_t) override {
        return 1;
    }
    std::int32_t DLNEX_ConvGetBlockDownloadProgress(std::uint8_t&) override { return 1; }
    std::int32_t DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t>,
                                                    std::span<const std::uint8_t>) override {
        return 1;
    }
};

}  // namespace testsupport
