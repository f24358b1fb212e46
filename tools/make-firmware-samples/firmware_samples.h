#pragma once
// Sample firmware for trying and testing the converters and the download windows. Nothing here
// is real firmware: every source and image is named "sample…" and carries "SAMPLE" in its data,
// and none is shipped in data/ (a sample loaded into a real machine would harm it). The
// generator writes them on request into an install tree.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "firmware/image/download_image_format.h"
#include "platform/calendar.h"
#include "platform/host_env.h"

namespace firmware_samples {

using Bytes = std::vector<std::uint8_t>;

// One Intel-HEX record with its checksum, as a line.
std::string Record(std::uint8_t type, std::uint16_t address, const Bytes& data);
// The record with its checksum changed by `delta`.
std::string RecordWithBadSum(std::uint8_t type, std::uint16_t address, const Bytes& data,
                             int delta = 1);

// Data of a source by work offset; written as records of at most 16 bytes that never cross a
// 64 KB boundary, each segment announced by an extended linear address record (upper 16 bits
// = `segmentBase` + the segment).
struct SourceData {
    std::map<std::size_t, Bytes> bytes;  // offset -> bytes from there
    void Put(std::size_t offset, const Bytes& data) { bytes[offset] = data; }
    void Put(std::size_t offset, const std::string& text) {
        bytes[offset] = Bytes(text.begin(), text.end());
    }
};
std::string HexOf(const SourceData& data, std::uint16_t segmentBase,
                  const std::vector<std::string>& extraRecords = {}, bool endRecord = true);

// The upper address of segment 0 of a kind.
std::uint16_t SegmentBaseOf(firmware::ImageKind kind);

// The data of a valid sample source of a kind. `variant`: the head's byte 0x161F (0xDF, 0xBF
// or another), the Cleanmodul's version (52, 53 …); ignored by the other kinds.
SourceData SampleData(firmware::ImageKind kind, int variant = 0);
// The sample source as Intel-HEX text (with the records a tool chain adds that the converter
// drops or ignores).
std::string SampleSource(firmware::ImageKind kind, int variant = 0);

// The damaged variants of the head's sample source.
enum class Damage { BadChecksum, CutOff, ConflictingOverlap, BeyondTheImage, UnknownType };
std::string DamagedSource(Damage damage);
const char* NameOf(Damage damage);

struct Written {
    std::filesystem::path path;
    std::string what;
};
// Lays every sample into the install tree of `env` (folders made as needed; other files left
// alone; a sample of the same name replaced). Images are named with `date`.
std::vector<Written> WriteSamples(const platform::HostEnv& env, const platform::CalendarDate& date);

}  // namespace firmware_samples
