#include "sim/rfid_tag.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

constexpr std::size_t kRfidRecordStart = 16;
constexpr std::size_t kRfidRecordDataBytes = 23;  // 16..38; the check byte follows
// The seven UID bytes, BCC0 (3) and BCC1 (8) left out.
constexpr std::array<std::size_t, 7> kRfidUidBytes{0, 1, 2, 4, 5, 6, 7};
constexpr std::uint16_t kCrcAStart = 0x6363;
constexpr std::uint16_t kCrcAPolynomialReflected = 0x8408;

std::uint16_t CrcA(const Bytes& data) {
    std::uint16_t crc = kCrcAStart;
    for (std::uint8_t byte : data) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool differs = ((crc ^ (byte >> bit)) & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (differs) crc ^= kCrcAPolynomialReflected;
        }
    }
    return crc;
}

// Sample header: a 7-byte UID (maker code 04), its two BCCs (the first with the cascade tag 88)
// filled in below, the internal byte, no locks, no one-time bits.
constexpr std::array<std::uint8_t, 16> kSampleTagHeader{
    0x04, 0x5A, 0x3C, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr std::uint8_t kCascadeTag = 0x88;

// Record of the sample user tag: byte 16 = language × 8 + level, then rights by machine group.
struct SampleTagByte {
    std::size_t at;
    std::uint8_t value;
};
constexpr SampleTagByte kSampleTagRecord[] = {
    {16, 1 * 8 + 3},  // language 1 ("Deutsch"), level 3 ("Service")
    {17, 0x0F},       // T13/17/21
    {19, 0x01},       // TxxK
    {21, 0x87},       // T350K right 1: bits 0, 1, 2 and 7
    {22, 0x03},       // T350K right 2: bits 0 and 1
    {23, 0x29},       // ZW Medium Range right 1: bits 0, 3 and 5
    {24, 0x12},       // ZW Medium Range right 2: bits 1 and 4
};

}  // namespace

std::uint8_t RfidTagCheckByte(const Bytes& image) {
    Bytes crcInput(image.begin() + kRfidRecordStart,
                   image.begin() + kRfidRecordStart + kRfidRecordDataBytes);
    for (std::size_t at : kRfidUidBytes) crcInput.push_back(image[at]);
    return static_cast<std::uint8_t>(CrcA(crcInput) & 0xFF);
}

Bytes SampleRfidTag() {
    Bytes image(kRfidTagBytes, 0);
    std::copy(kSampleTagHeader.begin(), kSampleTagHeader.end(), image.begin());
    image[3] = kCascadeTag ^ image[0] ^ image[1] ^ image[2];
    image[8] = image[4] ^ image[5] ^ image[6] ^ image[7];
    for (const SampleTagByte& byte : kSampleTagRecord) image[byte.at] = byte.value;
    image[kRfidTagCheckByte] = RfidTagCheckByte(image);
    std::copy(image.begin() + kRfidRecordStart, image.begin() + kRfidTagCheckByte + 1,
              image.begin() + kRfidRecordStart + kRfidTagCopyOffset);
    return image;
}

void InstallRfidTag(Machine& machine, std::uint8_t headModule) {
    machine.State().rfidTag = SampleRfidTag();
    BusModule& head = machine.Module(headModule);
    head.ShowObject(true, kRfidTagReadAddress,
                    {kRfidTagBytes, true, [&machine] { return machine.State().rfidTag; }, {}});
    head.ShowObject(true, kRfidTagWriteAddress,
                    {kRfidTagBytes, true, {}, [&machine](const Bytes& image) {
                         machine.State().rfidTag = image;
                     }});
}

}  // namespace sim
