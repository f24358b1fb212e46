/*
 * Judges a file by its length, and for the CAN service module also by its text, then cuts it into
 * the blocks that go out. PassesOf asks Accepts first, so its own read and the ranges it returns
 * stay inside the file. BlockOf takes one such pass with k from 0 to pass.blocks and does not test
 * acceptance itself.
 */
#include "firmware/image/download_image_format.h"

#include <algorithm>

namespace firmware {

namespace {

// InfoOf indexes this by enum value, so a row out of order would return another kind's sizes.
constexpr ImageKindInfo kImageKindTable[] = {
    {ImageKind::HeadPic, "head CPU PIC", 0x20000, 0xFF, 0x20000},
    {ImageKind::ServiceConventional, "service module", 0x10000, 0xFF, 0x20000},
    {ImageKind::ServiceCan, "service module CAN", 0x20000, 0xFF, 0x40000},
    {ImageKind::Cleanmodul, "Cleanmodul", 0x10000, 0xFF, 0x20000},
    {ImageKind::Zapi, "drive module", 0x20000, 0x00, 0x20000},
    {ImageKind::HeadStm32, "head CPU STM32", 0x80000, 0xFF, 0x80000},
};

bool HasServiceCanText(std::span<const std::uint8_t> file) {
    if (file.size() < kServiceCanTextOffset + kServiceCanText.size()) return false;
    return std::equal(kServiceCanText.begin(), kServiceCanText.end(),
                      file.begin() + kServiceCanTextOffset);
}

}  // namespace

std::span<const ImageKindInfo> ImageKinds() { return kImageKindTable; }

const ImageKindInfo& InfoOf(ImageKind kind) {
    return kImageKindTable[static_cast<std::size_t>(kind)];
}

bool Accepts(ImageKind kind, std::span<const std::uint8_t> file) {
    const std::size_t n = file.size();
    switch (kind) {
        case ImageKind::HeadPic: return n > 0x1E000;
        case ImageKind::Cleanmodul: return n > 0xF900;
        case ImageKind::Zapi: return n > 0x1FFFF;
        // Exactly 0x20000 bytes is left to the CAN kind, so no file fits both.
        case ImageKind::ServiceConventional: return n > 0xFD00 && n != 0x20000;
        case ImageKind::ServiceCan: return n == 0x20000 && HasServiceCanText(file);
        case ImageKind::HeadStm32: return n >= 0x80000;
    }
    return false;
}

std::vector<DownloadPass> PassesOf(ImageKind kind, std::span<const std::uint8_t> file) {
    if (!Accepts(kind, file)) return {};
    switch (kind) {
        case ImageKind::HeadPic:
            // 0x1600 + 1832 x 64 = 0x1E000, covered by the length rule; the first address 88 is
            // 0x1600 / 64.
            return {{0x1600, file[kHeadPicEndByteOffset] == 0xDF ? 1832u : 1704u, 88}};
        case ImageKind::Cleanmodul: return {{0x1600, 908, 88}};
        case ImageKind::Zapi: return {{0x2000, 1920, 0}};
        // 72 blocks end at 0x1200, where the second pass starts, and its addresses go on from 72.
        case ImageKind::ServiceConventional: return {{0x0000, 72, 0}, {0x1200, 940, 72}};
        case ImageKind::ServiceCan: return {{0x0000, 2048, 0}};
        case ImageKind::HeadStm32: return {{0x5000, 7872, 320}};
    }
    return {};
}

DownloadBlock BlockOf(std::span<const std::uint8_t> file, const DownloadPass& pass, std::size_t k) {
    DownloadBlock block{};
    const bool end = k >= pass.blocks;
    // A pass without blocks falls back to block 0, as 0 - 1 would wrap around.
    const std::size_t data = end ? (pass.blocks == 0 ? 0 : pass.blocks - 1) : k;
    const std::size_t offset = pass.start + kBlockBytes * data;
    for (std::size_t i = 0; i < kBlockBytes; ++i) {
        block[2 + i] = offset + i < file.size() ? file[offset + i] : 0;
    }
    if (end) {
        block[0] = block[1] = 0xAA;
    } else {
        // First address 320 and k = 200 give 520 = 0x0208, sent as 08, 02.
        const unsigned address = pass.firstAddress + static_cast<unsigned>(k);
        block[0] = static_cast<std::uint8_t>(address & 0xFF);
        block[1] = static_cast<std::uint8_t>(address >> 8);
    }
    return block;
}

std::optional<ImageKind> ServiceKindOf(std::span<const std::uint8_t> file) {
    // A file of 0x20000 bytes without the text fits neither kind and gives nullopt.
    if (Accepts(ImageKind::ServiceCan, file)) return ImageKind::ServiceCan;
    if (Accepts(ImageKind::ServiceConventional, file)) return ImageKind::ServiceConventional;
    return std::nullopt;
}

}  // namespace firmware
