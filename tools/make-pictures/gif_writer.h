#pragma once
// A small GIF89a encoder: one image, a global colour table of the image's own colours (at most
// 256), LZW-compressed. Qt reads GIF but cannot write it, and the install tree needs one.
#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace pictures {

// Encodes an image drawn in at most 256 flat colours; throws std::runtime_error otherwise.
std::vector<std::uint8_t> EncodeGif(const QImage& image);

// The LZW code stream of GIF for colour indexes (minimum code size 8), before it is cut into
// sub-blocks. Exposed for the round-trip check of the tool.
std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indexes);

}  // namespace pictures
