/*
 * Turns a picture of few colours into the bytes of a GIF file. The encoder first maps each pixel
 * to an index into a palette it builds on the way, then writes the header, the colour table and
 * the image descriptor, and last the indexes as LZW codes cut into sub-blocks. The compressor
 * sends its codes through a bit packer whose width has to change at exactly the step at which a
 * decoder changes its own. Nothing is kept between calls.
 */
#include "gif_writer.h"

#include <QImage>
#include <map>
#include <stdexcept>

namespace pictures {

namespace {

constexpr int kMinCodeSize = 8;
constexpr int kClearCode = 1 << kMinCodeSize;
// Codes 0 to 255 stand for single colour indexes, 256 clears the table and 257 ends the stream, so
// strings of several indexes get codes from 258 on.
constexpr int kEndCode = kClearCode + 1;
constexpr int kFirstFreeCode = kClearCode + 2;
constexpr int kMaxCodes = 4096;  // 12-bit codes

// Packs codes of varying width, least significant bit first.
class BitWriter {
public:
    // Keeps a reference, so the vector must outlive the writer.
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Write(int code, int width) {
        buffer_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        // At most 7 bits are left over from the call before, so with a 12-bit code the buffer
        // holds no more than 19 of its 32 bits.
        while (bits_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // Pads the last byte with zero bits. Without this call up to 7 bits of the end code would be
    // lost.
    void Flush() {
        if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        bits_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Low byte first, as GIF stores its 16-bit numbers: 150 becomes 0x96 0x00.
void PutWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indexes) {
    std::vector<std::uint8_t> out;
    BitWriter bits(out);
    // next[code * 256 + byte]: the code of the string `code` followed by `byte`, 0 = none.
    std::vector<std::uint16_t> next(static_cast<std::size_t>(kMaxCodes) * 256, 0);
    int freeCode = kFirstFreeCode;
    int width = kMinCodeSize + 1;

    // The decoder widens its codes once the table it has built needs the next bit; it builds
    // one entry behind the encoder, so the test uses the table size before this step's entry.
    const auto putCode = [&](int code) {
        bits.Write(code, width);
        // With width 9 the step to 10 bits comes once freeCode is 512, and it applies from the
        // following code on; 12 bits is the limit of the format.
        if (freeCode > (1 << width) - 1 && width < 12) ++width;
    };
    const auto reset = [&] {
        std::fill(next.begin(), next.end(), 0);
        freeCode = kFirstFreeCode;
        width = kMinCodeSize + 1;
    };

    bits.Write(kClearCode, width);
    if (indexes.empty()) {
        bits.Write(kEndCode, width);
        bits.Flush();
        return out;
    }
    // `prefix` is the code of the longest known string read so far. For the indexes 7, 7, 7 the
    // first step writes 7 and enters "7 7" as 258; the second finds that entry and only moves the
    // prefix to it. The codes are then 256, 7, 258, 257.
    int prefix = indexes.front();
    for (std::size_t i = 1; i < indexes.size(); ++i) {
        const int byte = indexes[i];
        const std::size_t key =
            static_cast<std::size_t>(prefix) * 256 + static_cast<std::size_t>(byte);
        if (next[key] != 0) {
            prefix = next[key];
            continue;
        }
        putCode(prefix);
        if (freeCode < kMaxCodes) {
            next[key] = static_cast<std::uint16_t>(freeCode++);
        } else {
            // The table is full at 4096 codes. The clear code still goes out in the old width, so
            // the reset to 9 bits must follow it.
            bits.Write(kClearCode, width);
            reset();
        }
        prefix = byte;
    }
    // The loop writes a string only when the next index breaks it, so the last one is still
    // pending here.
    putCode(prefix);
    bits.Write(kEndCode, width);
    bits.Flush();
    return out;
}

std::vector<std::uint8_t> EncodeGif(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, std::uint8_t> palette;
    std::vector<std::uint8_t> indexes;
    indexes.reserve(static_cast<std::size_t>(image.width()) *
                    static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte of RGB32 has no meaning; setting it makes equal colours equal keys.
            const QRgb colour = image.pixel(x, y) | 0xFF000000u;
            auto it = palette.find(colour);
            if (it == palette.end()) {
                // Checked before the insertion, so the highest index is 255 and fits the byte.
                if (palette.size() == 256) throw std::runtime_error("GIF: more than 256 colours");
                it = palette.emplace(colour, static_cast<std::uint8_t>(palette.size())).first;
            }
            indexes.push_back(it->second);
        }
    }

    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, image.width());
    PutWord(out, image.height());
    out.push_back(0xF7);  // global colour table of 256 entries, 8 bits per primary
    out.push_back(0);     // background colour index
    out.push_back(0);     // square pixels
    // The header announces 256 entries, so the unused ones are written too, as black.
    std::vector<QRgb> table(256, 0xFF000000u);
    for (const auto& [colour, index] : palette) table[index] = colour;
    for (QRgb colour : table) {
        out.push_back(static_cast<std::uint8_t>(qRed(colour)));
        out.push_back(static_cast<std::uint8_t>(qGreen(colour)));
        out.push_back(static_cast<std::uint8_t>(qBlue(colour)));
    }
    out.push_back(0x2C);  // image descriptor
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, image.width());
    PutWord(out, image.height());
    out.push_back(0);  // no local table, not interlaced
    out.push_back(kMinCodeSize);
    const std::vector<std::uint8_t> codes = LzwCompress(indexes);
    // Each sub-block starts with its length, at most 255, and a length of 0 ends the data: 600
    // bytes become blocks of 255, 255 and 90.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
                   codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);     // end of the image data
    out.push_back(0x3B);  // trailer
    return out;
}

}  // namespace pictures
