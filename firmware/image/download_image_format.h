#pragma once
// The download image: a raw, headerless copy of a target's code memory (the byte at file offset
// n is the memory byte at address n). This is its format: which file a kind accepts, where its
// download region starts, how many 64-byte blocks it has and which block address each one
// travels under. The download windows read images through it, the converter (firmware_image.h)
// takes each kind's size and fill from it, and the sample maker in tools/ builds its samples
// with it. The simulated machine does not use it: its boot loaders check what arrives by their
// own reading, so a misreading here shows up as a failing test.
//
// A block is 66 bytes: the block address low and high, then the 64 data bytes at file offset
// `start` + 64 k. After the last block of a pass one end block follows, address bytes 0xAA,
// 0xAA and the data of the last block unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace firmware {

enum class ImageKind {
    HeadPic,              // head CPU on a PIC
    ServiceConventional,  // service module without CAN
    ServiceCan,           // service module with CAN
    Cleanmodul,           // clean module
    Zapi,                 // asynchronous / dual PM drive module
    HeadStm32,            // head CPU on an STM32, also the hybrid-module head
};

inline constexpr std::size_t kBlockBytes = 64;
using DownloadBlock = std::array<std::uint8_t, kBlockBytes + 2>;

struct ImageKindInfo {
    ImageKind kind;
    std::string_view name;  // for messages and tools
    std::size_t size;       // bytes the converter writes
    std::uint8_t fill;      // the byte no data wrote
    std::size_t workSize;   // the converter's work image, of which the first `size` bytes are
                            // the file
};

// The six kinds, in the order of ImageKind.
std::span<const ImageKindInfo> ImageKinds();
const ImageKindInfo& InfoOf(ImageKind kind);

// One run of consecutive blocks.
struct DownloadPass {
    std::size_t start = 0;           // file offset of block 0
    std::size_t blocks = 0;          // data blocks; the end block follows them
    std::uint16_t firstAddress = 0;  // block address of block 0; block k travels as first + k
    friend bool operator==(const DownloadPass&, const DownloadPass&) = default;
};

// Head CPU PIC: the byte that sets where the image ends (0xDF: 0x1DFFF, else 0x1BFFF).
inline constexpr std::size_t kHeadPicEndByteOffset = 0x161F;
// Cleanmodul: the version is 16 x byte[0xF8F0] + byte[0xF8F2].
inline constexpr std::size_t kCleanmodulVersionHigh = 0xF8F0;
inline constexpr std::size_t kCleanmodulVersionLow = 0xF8F2;
// Service module with CAN: the identification text and its offset.
inline constexpr std::string_view kServiceCanText = "SERV_MODUL_CAN";
inline constexpr std::size_t kServiceCanTextOffset = 0x1FFE0;

// True when a reader of `kind` accepts a file of these bytes (the length rule; for the CAN
// service module also the identification text).
bool Accepts(ImageKind kind, std::span<const std::uint8_t> file);

// The passes of the download, in the order they are sent; empty when the file is not accepted.
// The conventional service module has two: the boot-loader part, then the application.
std::vector<DownloadPass> PassesOf(ImageKind kind, std::span<const std::uint8_t> file);

// Block k of a pass (k < pass.blocks), or the pass's end block (k == pass.blocks).
DownloadBlock BlockOf(std::span<const std::uint8_t> file, const DownloadPass& pass, std::size_t k);

// The service-module reader decides by the file alone: the CAN kind for exactly 0x20000 bytes
// with the identification text, the conventional kind for more than 0xFD00 other bytes.
std::optional<ImageKind> ServiceKindOf(std::span<const std::uint8_t> file);

}  // namespace firmware
