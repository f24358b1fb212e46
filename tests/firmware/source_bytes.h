#pragma once
// The bytes of an Intel-HEX source text, as the converter takes them from a file.
#include <string>

#include "firmware/image/firmware_image.h"

namespace testsupport {

inline firmware::Bytes Quellbytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace testsupport
