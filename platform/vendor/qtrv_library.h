#pragma once
// The entry points of the maker's second library "qtrv_lib.dll" that the system calls. Results
// and text arguments follow the conventions of dlnex_library.h.
#include <cstdint>
#include <span>

namespace platform::vendor {

class QtrvLibrary {
public:
    virtual ~QtrvLibrary() = default;

    // Starts the library in a mode (the system passes 3) on the port the name gives.
    virtual std::int32_t QTRV_Dll_Init(std::int32_t mode,
                                       std::span<const std::uint8_t> portName) = 0;
    virtual std::int32_t QTRV_Dll_DeInit() = 0;
    virtual std::int32_t QTRV_Dll_ConvWriteData(std::int32_t highestIndex,
                                                std::span<const std::uint8_t> frame) = 0;
    virtual std::int32_t QTRV_Dll_ConvReadData(std::uint8_t& byte) = 0;
    virtual std::int32_t QTRV_Dll_ConvGetByteCount(std::int32_t& count) = 0;
    // Fills the revision buffer (major, minor, patch, build) for the selector (3).
    virtual std::int32_t QTRV_Dll_ConvGetSWRevision(std::int32_t selector,
                                                    std::span<std::uint8_t> revision) = 0;
    virtual std::int32_t QTRV_Dll_ClearParameterIndex() = 0;
    // Adds a parameter list file ("<path>@") for the module at a bus address.
    virtual std::int32_t QTRV_Dll_ExtendParameterIndex(std::span<const std::uint8_t> path,
                                                       std::int32_t module) = 0;
};

}  // namespace platform::vendor
