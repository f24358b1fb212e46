#pragma once
// The entry points of the maker's CAN conversion library "dlnex_dll.dll" that the system calls.
// Every routine returns a 32-bit result, 0 = success. A text argument (the port name, a path)
// is passed as its bytes without a terminating zero; the character "@" ends the text, and the
// span gives the bytes the caller owns, so an implementation never reads past them.
#include <cstdint>
#include <span>

namespace platform::vendor {

class DlnexLibrary {
public:
    virtual ~DlnexLibrary() = default;

    // Starts the library on the port that the name ("\\.\COM3@") gives.
    virtual std::int32_t DLNEX_DllInit(std::span<const std::uint8_t> portName) = 0;
    virtual std::int32_t DLNEX_DllDeInit() = 0;
    // Sends bytes 0..highestIndex of `frame` (a whole request telegram).
    virtual std::int32_t DLNEX_ConvWriteData(std::int32_t highestIndex,
                                             std::span<const std::uint8_t> frame) = 0;
    // One byte of the machine's answer: 0 when a byte was delivered, non-zero when none waits.
    virtual std::int32_t DLNEX_ConvReadData(std::uint8_t& byte) = 0;
    // 0 and the number of answer bytes waiting; any other result means none.
    virtual std::int32_t DLNEX_ConvGetByteCount(std::int32_t& count) = 0;
    // Fills the revision buffer (4 bytes: major, minor, patch, build) for the selector (3).
    virtual std::int32_t DLNEX_ConvGetSWRevision(std::int32_t selector,
                                                 std::span<std::uint8_t> revision) = 0;
    virtual std::int32_t DLNEX_ConvClearParameterList() = 0;
    // Adds the parameter descriptions of a list file ("<path>@") with a number (the system: 0).
    virtual std::int32_t DLNEX_ConvAddParameterDescription(std::span<const std::uint8_t> path,
                                                           std::int32_t number) = 0;
    virtual std::int32_t DLNEX_ConvStartFirmwareDownload(std::span<const std::uint8_t> path) = 0;
    // Progress of the transfer in percent, 0..100.
    virtual std::int32_t DLNEX_ConvGetFirmwareDownloadProgress(std::uint8_t& percent) = 0;
    virtual std::int32_t DLNEX_ConvStartBlockDownloadFile(std::span<const std::uint8_t> path,
                                                          std::int32_t number) = 0;
    virtual std::int32_t DLNEX_ConvGetBlockDownloadProgress(std::uint8_t& percent) = 0;
    // Builds "<folder>\<name>" from the contents of the folder ("<folder>@", "complete.bin@").
    virtual std::int32_t DLNEX_ConvBuildBlockDownloadBinary(std::span<const std::uint8_t> folder,
                                                            std::span<const std::uint8_t> name) = 0;
};

}  // namespace platform::vendor
