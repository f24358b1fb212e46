/*
 * Builds made-up firmware for every kind of image and writes it to disk as Intel HEX sources,
 * damaged sources, placeholder inputs and finished images. The data starts as blocks of bytes at
 * image offsets, is turned into HEX records with the load address of its kind, and gets the extra
 * records its tool chain would add. Finished images come from running that same text through the
 * real converter, so source and image agree. Writing stops with an exception at the first file or
 * conversion that fails; files written by then stay.
 */
#include "tools/make-firmware-samples/firmware_samples.h"

#include <cstdio>
#include <stdexcept>

#include "firmware/image/firmware_image.h"
#include "firmware/image/intel_hex_conversion.h"
#include "platform/host_files.h"
#include "platform/host_path.h"

namespace firmware_samples {

namespace {

using firmware::ImageKind;

// Ends in a backslash because folder and file name are appended directly. The path is a Windows
// one and goes through HostPath() before use.
const std::string kRoot = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\";

// Keeps the low byte only, so the result is two digits whatever comes in. RecordText relies on
// this when a checksum plus delta leaves the range of a byte.
std::string Hex2(unsigned v) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", v & 0xFF);
    return t;
}

// Builds one record: length, address, type, data and checksum, with all bytes adding up to 0
// modulo 256. Type 04 with the data 00 C0 sums to 0xC6, so the checksum is 0x3A and the line
// ":0200000400C03A". The length field is one byte, so data may hold at most 255 bytes. A delta
// other than 0 shifts the checksum by that much.
std::string RecordText(std::uint8_t type, std::uint16_t address, const Bytes& data, int delta) {
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::string line = ":" + Hex2(static_cast<unsigned>(data.size())) + Hex2(address >> 8) +
                       Hex2(address & 0xFF) + Hex2(type);
    for (std::uint8_t b : data) {
        sum += b;
        line += Hex2(b);
    }
    // The outer % 256 turns 256 into 0 when the sum is already a multiple of 256. A negative delta
    // works too: the unsigned sum wraps and Hex2 takes its low byte.
    line += Hex2((256 - sum % 256) % 256 + static_cast<unsigned>(delta)) + "\r\n";
    return line;
}

// High byte first, as a type 04 record wants its upper address half.
Bytes Be16(unsigned v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }

// The drive module's stored sum, by the converter's rule (the word at 0x2040 left out).
std::uint16_t ZapiSum(const SourceData& data) {
    const firmware::ImageKindInfo& info = firmware::InfoOf(ImageKind::Zapi);
    // Gaps between the blocks hold the kind's fill byte and count in the sum, so the image has to
    // be built in full size first.
    Bytes image(info.size, info.fill);
    for (const auto& [offset, bytes] : data.bytes) {
        // Writes without a bounds check: a block added to the sample data must end within
        // info.size.
        for (std::size_t i = 0; i < bytes.size(); ++i) image[offset + i] = bytes[i];
    }
    return firmware::AbbildSumme(firmware::RegelnVon(ImageKind::Zapi), image);
}

void MustWrite(const std::filesystem::path& path, const Bytes& bytes) {
    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up in the write
    // that follows, which throws.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!platform::WriteFileAtomic(path, bytes).ok())
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string Record(std::uint8_t type, std::uint16_t address, const Bytes& data) {
    return RecordText(type, address, data, 0);
}

// A delta of 0 or a multiple of 256 would give a correct checksum after all.
std::string RecordWithBadSum(std::uint8_t type, std::uint16_t address, const Bytes& data,
                             int delta) {
    return RecordText(type, address, data, delta);
}

// The upper 16 bits of the address at which image offset 0 is loaded: 0x0800 stands for
// 0x08000000, 0x00C0 for 0x00C00000. Sample data is laid out in image offsets, and only HexOf adds
// this base.
std::uint16_t SegmentBaseOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::Zapi: return 0x00C0;
        case ImageKind::ServiceCan:
        case ImageKind::HeadStm32: return 0x0800;
        default: return 0x0000;
    }
}

// Splits each block into records of up to 16 bytes and puts a type 04 record wherever the upper
// half of the offset changes. Extra records follow the data and inherit the last upper half, so
// they have to bring their own type 04 if they mean another. Leave endRecord off to append more
// records before the end record.
std::string HexOf(const SourceData& data, std::uint16_t segmentBase,
                  const std::vector<std::string>& extraRecords, bool endRecord) {
    std::string text;
    // No offset has this segment, so the first block gets its type 04 record even at segment 0.
    long segment = -1;
    for (const auto& [offset, bytes] : data.bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t at = offset + i;
            if (static_cast<long>(at >> 16) != segment) {
                segment = static_cast<long>(at >> 16);
                // Offset 0x1FFE0 with the base 0x0800 gives segment 1 and the upper half 0x0801.
                text += Record(0x04, 0, Be16(segmentBase + static_cast<unsigned>(segment)));
            }
            std::size_t n = std::min<std::size_t>(16, bytes.size() - i);
            // A record's address has 16 bits, so no record may run over a 64 KB boundary: at
            // offset 0xFFF8 at most 8 bytes are taken, and the rest starts under a new type 04
            // record.
            n = std::min<std::size_t>(n, 0x10000 - (at & 0xFFFF));
            text += Record(0x00, static_cast<std::uint16_t>(at & 0xFFFF),
                           Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(i + n)));
            i += n;
        }
    }
    for (const std::string& r : extraRecords) text += r;
    if (endRecord) text += Record(0x01, 0, {});
    return text;
}

// The blocks of one sample image; what lies between them is left to the converter's fill. The
// variant matters for two kinds: for HeadPic it is the byte at 0x161F, with 0 standing for 0xDF,
// and for Cleanmodul the version, with 0 standing for 53. The other kinds ignore it.
SourceData SampleData(ImageKind kind, int variant) {
    SourceData d;
    switch (kind) {
        case ImageKind::HeadPic:
            d.Put(0x0000, Bytes{0x12, 0xEF, 0x0B, 0xF0});
            d.Put(0x0008, Bytes{0x3F, 0xEF});
            d.Put(0x001C, Bytes{0xE0, 0xCF});
            d.Put(0x0100, std::string("SAMPLE"));
            d.Put(0x1680, std::string("SAMPLE head CPU firmware, not for a machine"));
            d.Put(0x161F, Bytes{static_cast<std::uint8_t>(variant == 0 ? 0xDF : variant)});
            d.Put(0x167E, Bytes{0xD0, 0xD7});
            // Lies in the second 64 KB, so this sample also needs a change of segment.
            d.Put(0x10000, std::string("SAMPLE upper segment"));
            break;
        case ImageKind::ServiceConventional:
            d.Put(0x0000, Bytes{0x14, 0xEF, 0x00, 0xF0, 0xFF, 0xFF});
            d.Put(0x000C, Bytes{0x12, 0x34});
            d.Put(0x0100, std::string("SAMPLE service module boot loader"));
            d.Put(0x1200, std::string("SAMPLE service module application"));
            break;
        case ImageKind::ServiceCan:
            d.Put(0x0000, std::string("SAMPLE service module with CAN"));
            // The block at 0x1FFFA follows 26 bytes later, so a longer text would run into it.
            d.Put(0x1FFE0, std::string(firmware::kServiceCanText));
            d.Put(0x1FFFA, Bytes{0xBB, 0xBB});
            d.Put(0x3F000, std::string("SAMPLE relocated block"));
            break;
        case ImageKind::Cleanmodul: {
            const int version = variant == 0 ? 53 : variant;
            d.Put(0x000C, Bytes{0x24, 0xEF});
            d.Put(0x001C, Bytes{0xE0, 0xCF});
            d.Put(0x0100, std::string("SAMPLE Cleanmodul boot block"));
            d.Put(0x1600, std::string("SAMPLE Cleanmodul firmware"));
            d.Put(0x185C, Bytes{0xE1, 0xD6});
            // The version is split into its two hex digits, one per byte with 0xFF between them:
            // 53 is 0x35 and gives 03 FF 05, while 52 gives 03 FF 04.
            d.Put(0xF8F0, Bytes{static_cast<std::uint8_t>(version / 16), 0xFF,
                                static_cast<std::uint8_t>(version % 16)});
            break;
        }
        case ImageKind::Zapi: {
            d.Put(0x2000, std::string("AC0T"));
            d.Put(0x2100, std::string("SAMPLE drive module firmware"));
            d.Put(0x1F000, std::string("SAMPLE upper half"));
            // Worked out when all other blocks are in place; a block added after this line would
            // not be in the sum. The word is stored low byte first.
            const std::uint16_t sum = ZapiSum(d);
            d.Put(0x2040, Bytes{static_cast<std::uint8_t>(sum & 0xFF),
                                static_cast<std::uint8_t>(sum >> 8)});
            break;
        }
        case ImageKind::HeadStm32:
            d.Put(0x0000, std::string("SAMPLE STM32 boot block"));
            d.Put(0x5000, std::string("SAMPLE STM32 head CPU firmware"));
            d.Put(0x7FFF0, Bytes{0x01, 0x00, 0x00, 0x01});
            d.Put(0x7FFFA, Bytes{0xBB, 0xBB});
            break;
    }
    return d;
}

// The complete source text of a sample: its data at the load address of its kind, the extra
// records and the end record.
std::string SampleSource(ImageKind kind, int variant) {
    std::vector<std::string> extra;
    if (kind == ImageKind::HeadPic || kind == ImageKind::Cleanmodul ||
        kind == ImageKind::ServiceConventional) {
        // Configuration bits and EEPROM data of the PIC tool chains: dropped by the converter.
        extra.push_back(Record(0x04, 0, Be16(0x0030)));
        extra.push_back(Record(0x00, 0x0000, {0x00, 0x22, 0x1F}));
        extra.push_back(Record(0x04, 0, Be16(0x00F0)));
        extra.push_back(Record(0x00, 0x0000, {0x53, 0x41}));
    }
    // Type 05 carries a start address, here 0x08005101, and no image data.
    if (kind == ImageKind::HeadStm32 || kind == ImageKind::ServiceCan)
        extra.push_back(Record(0x05, 0, {0x08, 0x00, 0x51, 0x01}));
    return HexOf(SampleData(kind, variant), SegmentBaseOf(kind), extra);
}

// The result becomes part of a file name, such as "sample_damaged_cut_off.hex", so a changed text
// renames the sample.
const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::BadChecksum: return "bad_checksum";
        case Damage::CutOff: return "cut_off";
        case Damage::ConflictingOverlap: return "overlap";
        case Damage::BeyondTheImage: return "beyond_image";
        case Damage::UnknownType: return "unknown_type";
    }
    return "damaged";
}

// Each case takes the same HeadPic sample and spoils one thing, so that a converter's complaint
// can be put down to that. The base is 0, as SegmentBaseOf gives for this kind.
std::string DamagedSource(Damage damage) {
    const SourceData d = SampleData(ImageKind::HeadPic, 0xDF);
    switch (damage) {
        case Damage::BadChecksum: {
            // Written without the end record so that the bad record comes before it; behind the
            // end record a reader could stop without seeing it.
            std::string text = HexOf(d, 0, {}, false);
            text += RecordWithBadSum(0x00, 0x1800, {'S', 'A', 'M', 'P', 'L', 'E'});
            return text + Record(0x01, 0, {});
        }
        case Damage::CutOff: {
            const std::string text = HexOf(d, 0);
            // Half the text is gone, and with it the end record.
            return text.substr(0, text.size() / 2);
        }
        case Damage::ConflictingOverlap:
            // The data ended in segment 1, so the first record goes back to segment 0. The "X"
            // then meets the "S" of the text that SampleData puts at 0x1680: same address,
            // different value.
            return HexOf(d, 0, {Record(0x04, 0, Be16(0)), Record(0x00, 0x1680, {'X'})});
        case Damage::BeyondTheImage: {
            // These 32 bytes start at 0x1FFF0 and end at 0x2000F, so the second half lies past
            // 0x20000.
            const Bytes block(32, 0x5A);
            return HexOf(d, 0, {Record(0x04, 0, Be16(1)), Record(0x00, 0xFFF0, block)});
        }
        // The record is well formed and its checksum is right, so only its type sets it apart.
        case Damage::UnknownType: return HexOf(d, 0, {Record(0x03, 0, {0, 0, 0x16, 0})});
    }
    return {};
}

// Writes the whole set and returns path and purpose of each file in the order of writing. The date
// goes into the names of the images, so a run with another date writes them under other names.
std::vector<Written> WriteSamples(const platform::HostEnv& env,
                                  const platform::CalendarDate& date) {
    std::vector<Written> written;
    auto put = [&](const std::string& folder, const std::string& name, const Bytes& bytes,
                   const std::string& what) {
        const std::filesystem::path path = platform::HostPath(env, kRoot + folder + name);
        MustWrite(path, bytes);
        // Noted only after the write has succeeded, so the list names no file that is not there.
        written.push_back({path, what});
    };
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    auto image = [&](ImageKind kind, int variant, const std::string& folder,
                     const std::string& base) {
        // Converts in memory from the same text that is written as a source. The file name is made
        // from the base name, the date and the checksum the converter returns, and is therefore
        // known only after the conversion.
        const firmware::Konvertierung k =
            firmware::IntelHexKonvertieren(kind, text(SampleSource(kind, variant)));
        if (!k.ok) throw std::runtime_error("sample " + base + ": " + k.meldung);
        put(folder, firmware::AbbildName(base, date, k.pruefsumme), k.abbild, "image");
    };

    // Intel-HEX sources, each in a folder its converter accepts.
    const std::string pic = "Modul_PIC18\\tv260_470\\firmware\\";
    put(pic, "sample_kopf.hex", text(SampleSource(ImageKind::HeadPic, 0xDF)), "source");
    put(pic, "sample_kopf_bf.hex", text(SampleSource(ImageKind::HeadPic, 0xBF)), "source");
    // A new kind of damage has to be added to this list as well as to NameOf and DamagedSource, or
    // no file is written for it.
    for (Damage damage : {Damage::BadChecksum, Damage::CutOff, Damage::ConflictingOverlap,
                          Damage::BeyondTheImage, Damage::UnknownType}) {
        put(pic, std::string("sample_damaged_") + NameOf(damage) + ".hex",
            text(DamagedSource(damage)), "damaged source");
    }
    put("module\\servicemodul\\firmware\\", "sample_servicemodul.hex",
        text(SampleSource(ImageKind::ServiceConventional)), "source");
    put("module\\servicemodul\\firmware\\can\\", "sample_servicemodul_can.hex",
        text(SampleSource(ImageKind::ServiceCan)), "source");
    put("module\\cleanmodul\\firmware\\", "sample_cleanmodul_52.hex",
        text(SampleSource(ImageKind::Cleanmodul, 52)), "source");
    put("module\\cleanmodul\\firmware\\", "sample_cleanmodul_53.hex",
        text(SampleSource(ImageKind::Cleanmodul, 53)), "source");
    // The source and its image lie in different trees: this folder stands directly below the root,
    // the image's below "module".
    put("zapi_dozodoz\\firmware\\", "sample_fahrmodul.h86", text(SampleSource(ImageKind::Zapi)),
        "source");
    put("Hybridmodul\\Hybridmaschine_1\\firmware\\", "sample_kopf_stm32.hex",
        text(SampleSource(ImageKind::HeadStm32)), "source");

    // A placeholder input per outside-converter mode (the converters never read them here).
    const Bytes placeholder = text("SAMPLE input for a converter test, not a build output\r\n");
    put("hybrid\\", "sample_hybrid.out", placeholder, "converter input");
    put("hybrid\\", "sample_texte.bin", placeholder, "converter input");
    put("kompakt\\", "sample_kompakt.a43", placeholder, "converter input");
    put("kompakt\\sample_texte\\", "menues.men", placeholder, "converter input");
    put("kompakt\\sample_texte\\", "sample_deutsch.lang", placeholder, "converter input");
    put("module\\MFM\\", "sample_mfm.out", placeholder, "converter input");

    // The images the download windows load, made by the converter.
    for (const char* model : {"tv260_470", "T330K", "zw310_350", "t470k"}) {
        const std::string folder = std::string("Modul_PIC18\\") + model + "\\firmware\\";
        image(ImageKind::HeadPic, 0xDF, folder, "sample_kopf");
        image(ImageKind::HeadPic, 0xBF, folder, "sample_kopf_bf");
    }
    // The variant is the version itself; it has to match the number in the base name, which is
    // written out by hand.
    image(ImageKind::Cleanmodul, 52, "module\\cleanmodul\\firmware\\", "sample_cleanmodul_52");
    image(ImageKind::Cleanmodul, 53, "module\\cleanmodul\\firmware\\", "sample_cleanmodul_53");
    image(ImageKind::Zapi, 0, "module\\zapi_dozodoz\\firmware\\", "sample_fahrmodul");
    image(ImageKind::ServiceConventional, 0, "module\\servicemodul\\firmware\\",
          "sample_servicemodul");
    image(ImageKind::ServiceCan, 0, "module\\servicemodul\\firmware\\can\\",
          "sample_servicemodul_can");
    image(ImageKind::HeadStm32, 0, "Hybridmodul\\Hybridmaschine_1\\firmware\\",
          "sample_kopf_stm32");
    return written;
}

}  // namespace firmware_samples
