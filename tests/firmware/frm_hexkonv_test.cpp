// The Intel-HEX converter window on the form model: the row texts of every fault, the image
// beside its source, runs of several files, the dialog's folders and names, and a change of
// kind while the window is open.
#include "firmware/image/frm_hexkonv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/image/intel_hex_conversion.h"
#include "tests/firmware/converter_fixture.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

namespace fs = std::filesystem;
namespace samples = firmware_samples;
namespace text = firmware::konvertertext;
using firmware::ImageKind;
using samples::Bytes;
using samples::Record;

// Drives the converter window as a user would: a menu entry sets the kind, Waehlen prepares the
// dialog's answer, Command1 lists the files and Command2 converts them. The outcome is read from
// the grid and from the images in the source folder. Sources come from the sample generator, whole
// or with records added, so a case differs from a good file in one chosen point. Folders appear in
// two forms: Ordner gives the path the dialog deals in, HostOrdner the same folder on the host.
const std::string kPic = "Modul_PIC18\\tv260_470\\firmware";

class HexkonvTest : public ConverterTest {
protected:
    firmware::frmHexkonv& K() { return A().Fenster<firmware::frmHexkonv>(); }
    // Column 1 holds the file name and column 2 the result; files start at row 1.
    std::string Zeile(int r, int c = 2) { return K().MSFlexGrid1.TextMatrix(r, c); }

    // Lists the files and converts them; the row texts.
    std::vector<std::string> Konvertieren(const std::string& ordner,
                                          const std::vector<std::string>& namen) {
        // The answer has to be prepared first, because the dialog opens inside the click on
        // Command1.
        Waehlen(Ordner(ordner), namen);
        K().Command1.ClickByUser();
        K().Command2.ClickByUser();
        std::vector<std::string> zeilen;
        // Row r belongs to namen[r - 1], so the returned list has the order and the length of the
        // names.
        for (std::size_t r = 1; r <= namen.size(); ++r)
            zeilen.push_back(Zeile(static_cast<int>(r)));
        return zeilen;
    }
};

// --- the faults of a file, one table ---

struct Hexfall {
    // Also the name under which the test case is reported.
    const char* name;
    const char* menue;
    const char* ordner;
    // Used only for the expected image size; the window learns its kind from the menu entry, so
    // the two must agree.
    ImageKind art;
    std::string inhalt;
    std::string_view erwartet;  // the row's text; kErfolg: a success
};
// GoogleTest finds this by the type's namespace. Without it a failing case would not be shown by
// its name.
void PrintTo(const Hexfall& f, std::ostream* os) { *os << f.name; }

// A good head source with records added. With ende false the end record is left out and nothing
// else changes.
std::string Pic(const std::vector<std::string>& extra, bool ende = true) {
    return samples::HexOf(samples::SampleData(ImageKind::HeadPic, 0xDF), 0, extra, ende);
}
// 0x0800 is the upper address half at which these sources begin, so Ela(0x0808) in the table means
// segment 8 of the image.
std::string Stm(const std::vector<std::string>& extra) {
    return samples::HexOf(samples::SampleData(ImageKind::HeadStm32), 0x0800, extra);
}
std::string Can(const std::vector<std::string>& extra) {
    return samples::HexOf(samples::SampleData(ImageKind::ServiceCan), 0x0800, extra);
}
std::string MitZeichen(char c) {
    // A data digit that is no hex digit where "0" would keep the record's sum right.
    std::string r = Record(0x00, 0x1800, {0x00});
    // Index 9 is the first data digit: the colon, two digits of length, four of address and two of
    // type take 0 to 8. The digit is changed after Record has worked out the sum, which therefore
    // still belongs to "0".
    r[9] = c;
    return Pic({r});
}
// Record type 04 carries the upper 16 address bits, high byte first: Ela(0x0804) gives the bytes
// 08 04, Ela(2) gives 00 02.
std::string Ela(unsigned oben) {
    return Record(0x04, 0, {Bytes::value_type(oben >> 8), Bytes::value_type(oben)});
}

const char* kKopf = "mnuhexkonvkopfcpu";
const char* kStm = "mnuHexKonvHybridKopfModul";
const char* kService = "mnuhexkonvservicemodul";
const char* kZapi = "mnuhexkonvzapifahrmodul";

// Each row of the table runs as a test with a fresh fixture, so no image of an earlier case can be
// mistaken for its own.
class HexkonvFaultTest : public HexkonvTest, public ::testing::WithParamInterface<Hexfall> {};

TEST_P(HexkonvFaultTest, TheRowSaysWhatTheFileGaveAndOnlyASuccessLeavesAnImage) {
    const Hexfall& f = GetParam();
    const fs::path ordner = HostOrdner(f.ordner);
    Schreiben(ordner / "quelle.hex", f.inhalt);
    Menue(f.menue);
    const std::string zeile = Konvertieren(f.ordner, {"quelle.hex"}).front();
    const std::vector<std::string> bilder = Dateien(ordner, ".PIC");
    // On success the row continues with the image's name, so kErfolg is only its beginning; a
    // fault text must be the whole row.
    if (f.erwartet == text::kErfolg) {
        // Has to stop here when there is no image, since front() of an empty list is undefined.
        ASSERT_EQ(bilder.size(), 1u) << zeile;
        EXPECT_EQ(zeile, std::string(text::kErfolg) + bilder.front());
        EXPECT_EQ(fs::file_size(ordner / bilder.front()), firmware::InfoOf(f.art).size);
    } else {
        EXPECT_EQ(zeile, f.erwartet);
        EXPECT_TRUE(bilder.empty());
    }
}

// The head image is 0x20000 bytes, segments 0 and 1. Segment 2 is therefore refused, while 0x20,
// 0x30 and 0xF0 are accepted and their data dropped. Giving a byte twice is a fault only if the
// values differ. A type 05 record is refused on the head, and on the STM32 head it must have four
// bytes. Hexfall keeps the pointer from kPic.c_str(), so kPic has to outlive the cases unchanged.
INSTANTIATE_TEST_SUITE_P(
    Faults, HexkonvFaultTest,
    ::testing::Values(
        Hexfall{"a valid head source", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::SampleSource(ImageKind::HeadPic, 0xDF), text::kErfolg},
        Hexfall{"a bad record sum", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::DamagedSource(samples::Damage::BadChecksum), text::kBlockpruefsumme},
        Hexfall{"a segment record of three bytes", kKopf, kPic.c_str(), ImageKind::HeadPic,
                Pic({Record(0x04, 0, {0, 0, 0})}), text::kSegmentlaenge},
        Hexfall{"segment 2 on the head", kKopf, kPic.c_str(), ImageKind::HeadPic, Pic({Ela(2)}),
                text::kSegmentadresse},
        Hexfall{"type 03", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::DamagedSource(samples::Damage::UnknownType), text::kBlocktyp},
        Hexfall{"type 05 on the head", kKopf, kPic.c_str(), ImageKind::HeadPic,
                Pic({Record(0x05, 0, {0, 0, 0, 0})}), text::kBlocktyp},
        Hexfall{"type 05 on the STM32 head", kStm, "Hybridmodul\\Hybridmaschine_1\\firmware",
                ImageKind::HeadStm32, Stm({Record(0x05, 0, {8, 0, 1, 0})}), text::kErfolg},
        Hexfall{"type 05 of two bytes on the STM32 head", kStm,
                "Hybridmodul\\Hybridmaschine_1\\firmware", ImageKind::HeadStm32,
                Stm({Record(0x05, 0, {8, 0})}), text::kBlocktyp},
        Hexfall{"a letter G where the sum holds", kKopf, kPic.c_str(), ImageKind::HeadPic,
                MitZeichen('G'), text::kZeichen},
        Hexfall{"a record of length 0", kKopf, kPic.c_str(), ImageKind::HeadPic,
                Pic({Record(0x00, 0x1800, {})}), text::kErfolg},
        Hexfall{"a record crossing the head's end", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::DamagedSource(samples::Damage::BeyondTheImage), text::kAusserhalb},
        Hexfall{"STM32 segment 8", kStm, "Hybridmodul\\Hybridmaschine_1\\firmware",
                ImageKind::HeadStm32, Stm({Ela(0x0808), Record(0x00, 0, {1})}), text::kAusserhalb},
        Hexfall{"CAN segment 4", kService, "module\\servicemodul\\firmware\\can",
                ImageKind::ServiceCan, Can({Ela(0x0804), Record(0x00, 0, {1})}), text::kAusserhalb},
        Hexfall{"a byte given another value", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::DamagedSource(samples::Damage::ConflictingOverlap), text::kMehrfach},
        Hexfall{"a byte given the same value again", kKopf, kPic.c_str(), ImageKind::HeadPic,
                Pic({Ela(0), Record(0x00, 0x1680, {'S', 'A'})}), text::kErfolg},
        Hexfall{"a file cut off", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::DamagedSource(samples::Damage::CutOff), text::kUnvollstaendig},
        Hexfall{"no end record", kKopf, kPic.c_str(), ImageKind::HeadPic, Pic({}, false),
                text::kUnvollstaendig},
        Hexfall{"an empty file", kKopf, kPic.c_str(), ImageKind::HeadPic, "",
                text::kUnvollstaendig},
        Hexfall{"the dropped PIC segments", kKopf, kPic.c_str(), ImageKind::HeadPic,
                Pic({Ela(0x20), Record(0x00, 0, {1}), Ela(0x30), Record(0x00, 0, {2}), Ela(0xF0),
                     Record(0x00, 0, {3})}),
                text::kErfolg},
        Hexfall{"a drive module sum off", kZapi, "zapi_dozodoz\\firmware", ImageKind::Zapi,
                samples::HexOf(
                    [] {
                        // Changing the data before HexOf writes the records keeps every record sum
                        // right, so only the drive module's own sum can fail.
                        samples::SourceData d = samples::SampleData(ImageKind::Zapi);
                        // Flipping a bit always gives a different value, whatever the sample
                        // holds. 0x2040 must be the start of a run in the sample data, as the runs
                        // are found by their start offset.
                        d.bytes[0x2040][1] ^= 0x80;
                        return d;
                    }(),
                    0xC0),
                text::kCrcFehler},
        Hexfall{"a head without its identification", kKopf, kPic.c_str(), ImageKind::HeadPic,
                samples::HexOf(
                    [] {
                        samples::SourceData d = samples::SampleData(ImageKind::HeadPic, 0xDF);
                        // Takes out the whole run that starts at 0x167E. The records stay well
                        // formed, so the fault can only come from the check of the finished image.
                        d.bytes.erase(0x167E);
                        return d;
                    }(),
                    0),
                text::kBootblock}),
    testsupport::FallName());

// --- runs ---

TEST_F(HexkonvTest, EachFileOfARunStartsInSegmentZeroAndAFaultStopsOnlyItsFile) {
    const fs::path ordner = HostOrdner(kPic);
    // The first ends in segment 1; the third has no segment record of its own.
    Schreiben(ordner / "a.hex", samples::SampleSource(ImageKind::HeadPic, 0xDF));
    Schreiben(ordner / "b.hex", samples::DamagedSource(samples::Damage::UnknownType));
    // The third source is put together by hand so that it has no segment record and depends on the
    // converter starting in segment 0.
    samples::SourceData ohne = samples::SampleData(ImageKind::HeadPic, 0xDF);
    std::string c;
    for (const auto& [offset, bytes] : ohne.bytes) {
        // Runs in segment 1 are left out; below 0x10000 the cast to 16 bits loses nothing.
        if (offset < 0x10000) c += Record(0x00, static_cast<std::uint16_t>(offset), bytes);
    }
    // The end record has type 01 and no data, and comes out as ":00000001FF".
    c += Record(0x01, 0, {});
    Schreiben(ordner / "c.hex", c);

    Menue(kKopf);
    const auto zeilen = Konvertieren(kPic, {"a.hex", "b.hex", "c.hex"});
    EXPECT_EQ(zeilen[1], text::kBlocktyp);
    // Two images from three files: a.hex and c.hex went through although b.hex failed between
    // them.
    ASSERT_EQ(Dateien(ordner, ".PIC").size(), 2u);
    // What follows the success text is the image's name.
    const std::string nameC = zeilen[2].substr(text::kErfolg.size());
    const auto bild = platform::ReadFileBytes(ordner / nameC).value;
    // Two segments of 0x10000 bytes. Had the segment of a.hex been kept, the byte checked next
    // would lie at 0x1167E instead of 0x167E.
    ASSERT_EQ(bild.size(), 0x20000u);
    EXPECT_EQ(bild[0x167E], 0xD0);  // in segment 0, not in the segment a.hex ended in
    // The buttons after a run.
    EXPECT_TRUE(K().Command1.Enabled());
    EXPECT_FALSE(K().Command2.Enabled());
    EXPECT_FALSE(K().Command3.Enabled());
    // The count is back at 0 although the row texts stay: Konvertieren has read them after the
    // run.
    EXPECT_EQ(K().KonvDateiAnzahl, 0);
}

TEST_F(HexkonvTest, ALongerImageOfTheSameNameIsReplacedExactly) {
    const fs::path ordner = HostOrdner(kPic);
    Schreiben(ordner / "kopf.hex", samples::SampleSource(ImageKind::HeadPic, 0xDF));
    Menue(kKopf);
    // The name is taken from the row because its part after "CS" is not known beforehand.
    const std::string name = Konvertieren(kPic, {"kopf.hex"}).front().substr(text::kErfolg.size());
    const auto erstes = platform::ReadFileBytes(ordner / name).value;
    // 0x30000 bytes against the image's 0x20000: writing over the old file without cutting it
    // would leave 0x10000 bytes of 'x' at the end.
    Schreiben(ordner / name, std::string(0x30000, 'x'));
    Konvertieren(kPic, {"kopf.hex"});
    EXPECT_EQ(platform::ReadFileBytes(ordner / name).value, erstes);
}

TEST_F(HexkonvTest, AnImageThatCannotBeWrittenLeavesNoFileAndNoSuccess) {
    const fs::path ordner = HostOrdner(kPic);
    Schreiben(ordner / "kopf.hex", samples::SampleSource(ImageKind::HeadPic, 0xDF));
    Menue(kKopf);
    // A first, good run gives the name the second run will want, as the same source on the same
    // date leads to the same name.
    const std::string name = Konvertieren(kPic, {"kopf.hex"}).front().substr(text::kErfolg.size());
    // The file must go first, or no folder of that name could be made.
    fs::remove(ordner / name);
    // A folder where the image would go: the write fails.
    fs::create_directory(ordner / name);
    EXPECT_EQ(Konvertieren(kPic, {"kopf.hex"}).front(), text::kNichtGespeichert);
    // The failed write must not clear away what stood in its place.
    EXPECT_TRUE(fs::is_directory(ordner / name));
    // The one entry ending in ".PIC" is the folder itself, so no image lies beside it.
    EXPECT_TRUE(Dateien(ordner, ".PIC").size() == 1u && fs::is_directory(ordner / name));
    for (const auto& e : fs::directory_iterator(ordner))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(HexkonvTest, CutAndRandomInputsNeverLeaveAFile) {
    const fs::path ordner = HostOrdner(kPic);
    const std::string gut = samples::SampleSource(ImageKind::HeadPic, 0xDF);
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::uint32_t zufall = 12345;
    Menue(kKopf);
    // Every cut ends before the end record's last digit.
    const std::size_t grenze = gut.rfind(":00000001FF") + 10;
    // The step yields at most 23 lengths, beginning with 0, the empty file. The longest possible
    // cut still lacks the last two of the end record's eleven characters.
    for (std::size_t laenge = 0; laenge < grenze; laenge += grenze / 23 + 1) {
        std::string eingabe = gut.substr(0, laenge);
        // Every third input gets bytes of noise in the middle.
        if (laenge % 3 == 0) {
            // Length 0 is also divisible by three; the test for an empty input prevents a
            // remainder by zero.
            for (int i = 0; i < 8 && !eingabe.empty(); ++i) {
                // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
                zufall = zufall * 1103515245 + 12345;
                eingabe[zufall % eingabe.size()] = static_cast<char>(zufall >> 16);
            }
        }
        Schreiben(ordner / "teil.hex", eingabe);
        const std::string zeile = Konvertieren(kPic, {"teil.hex"}).front();
        // Any fault text will do, because the noise may hit a record sum, a digit or a type first.
        EXPECT_NE(zeile.rfind(std::string(text::kErfolg), 0), 0u) << laenge;
        EXPECT_TRUE(Dateien(ordner, ".PIC").empty()) << laenge;
    }
}

// --- the dialog ---

TEST_F(HexkonvTest, FolderTestsIgnoreCaseAndRefuseTheOtherKindsFolders) {
    // The result is dropped; the call is made for the folder alone.
    HostOrdner("module\\cleanmodul\\firmware");
    Menue(kKopf);
    // Case differs from the real folder and a backslash ends the path, so a plain comparison of
    // strings would miss the forbidden folder.
    Waehlen("C:\\QUORVELL\\Zorvik_Service\\Maschinendaten\\MODULE\\Cleanmodul\\Firmware\\",
            {"x.hex"});
    const std::string meldung =
        "Servicemodulsoftware oder Cleanmodulsoftware darf nicht als "
        "Firmware für Maschinen ausgewählt werden!";
    // Has to be set before the click, since the message comes up during it.
    SchliessenWenn(meldung);
    K().Command1.ClickByUser();
    EXPECT_EQ(gezeigt, std::vector<std::string>{meldung});
    EXPECT_EQ(K().KonvDateiAnzahl, 0);
    EXPECT_TRUE(K().Command1.Enabled());
    EXPECT_FALSE(Box().Visible());

    const fs::path clean = HostOrdner("module\\cleanmodul\\firmware");
    Schreiben(clean / "c.hex", samples::SampleSource(ImageKind::Cleanmodul, 53));
    // The same folder, refused for the head above, is the right one for this kind.
    Menue("mnuhexkonvcleanmodul");
    Waehlen("C:\\Quorvell\\ZORVIK_SERVICE\\maschinendaten\\Module\\CLEANMODUL\\firmware",
            {"c.hex"});
    K().Command1.ClickByUser();
    EXPECT_EQ(letzterDialog.initDir, Ordner("module\\cleanmodul\\firmware"));
    EXPECT_EQ(letzterDialog.flags, 0x80206);
    EXPECT_EQ(K().KonvDateiAnzahl, 1);
    K().Command2.ClickByUser();
    // The path in other case must lead to the one existing folder, so the image is found beside
    // its source there.
    EXPECT_EQ(Dateien(clean, ".PIC").size(), 1u);
}

TEST_F(HexkonvTest, ANameWithABackslashOrTooManyNamesListNothing) {
    const fs::path ordner = HostOrdner(kPic);
    Menue(kKopf);
    struct Fall {
        std::vector<std::string> namen;
        std::string meldung;
    };
    // In the first case a good name comes before the bad one: the selection is refused as a whole,
    // not from the bad name on. Six names are one more than the rows allow.
    const Fall faelle[] = {
        {{"gut.hex", "a\\b.hex"}, "Dateiname mit unzulässigem Zeichen (\\)!"},
        {{"1.hex", "2.hex", "3.hex", "4.hex", "5.hex", "6.hex"},
         "Bitte höchstens 5 Dateien auswählen!"},
    };
    for (const Fall& f : faelle) {
        // The list gathers messages over the whole test, so each case starts it anew.
        gezeigt.clear();
        Waehlen(Ordner(kPic), f.namen);
        SchliessenWenn(f.meldung);
        K().Command1.ClickByUser();
        EXPECT_EQ(gezeigt, std::vector<std::string>{f.meldung});
        EXPECT_EQ(K().KonvDateiAnzahl, 0);
        EXPECT_EQ(Zeile(1, 1), "");
        EXPECT_FALSE(K().Command2.Enabled());
    }
    (void)ordner;
}

TEST_F(HexkonvTest, ANameKeepsItsBlanksAndTheImageLiesBesideItsSourceWhateverTheCurrentFolder) {
    const fs::path ordner = HostOrdner(kPic);
    Schreiben(ordner / "kopf neu.v2.hex", samples::SampleSource(ImageKind::HeadPic, 0xBF));
    // The current folder holds a damaged file of the same name; it is never read.
    TempFolder anderswo;
    // Were this file read by mistake, the row would show a fault instead of success.
    Schreiben(anderswo.path() / "kopf neu.v2.hex", "kaputt");
    // The current folder belongs to the whole process, so it is kept here to be put back.
    const fs::path vorher = fs::current_path();
    fs::current_path(anderswo.path());
    Menue(kKopf);
    const std::string zeile = Konvertieren(kPic, {"kopf neu.v2.hex"}).front();
    // Put back before the first ASSERT, which could leave the test early, and before the temporary
    // folder goes.
    fs::current_path(vorher);
    EXPECT_EQ(Zeile(1, 1), "kopf neu.v2.hex");
    ASSERT_EQ(Dateien(ordner, ".PIC").size(), 1u);
    const std::string name = Dateien(ordner, ".PIC").front();
    // The name is cut at its first dot, so ".v2" goes too: "kopf neu.v2.hex" becomes "kopf neu",
    // then the date and "CS".
    EXPECT_EQ(name.rfind("kopf neu(20260312)CS", 0), 0u) << name;
    EXPECT_EQ(zeile, std::string(text::kErfolg) + name);
    EXPECT_TRUE(Dateien(anderswo.path(), ".PIC").empty());
}

TEST_F(HexkonvTest, AnotherKindsMenuEntryClosesTheOpenListAndLaysTheWindowOutAgain) {
    const fs::path ordner = HostOrdner(kPic);
    Schreiben(ordner / "kopf.hex", samples::SampleSource(ImageKind::HeadPic, 0xDF));
    Menue(kKopf);
    EXPECT_FALSE(K().FrameKonvtyp.Visible());
    // Listed but not converted, so the window has an open list when the kind changes.
    Waehlen(Ordner(kPic), {"kopf.hex"});
    K().Command1.ClickByUser();
    ASSERT_EQ(K().KonvDateiAnzahl, 1);

    Menue(kService);
    EXPECT_EQ(K().KonvDateiAnzahl, 0);
    EXPECT_EQ(Zeile(1, 1), "");
    EXPECT_TRUE(K().Command1.Enabled());
    EXPECT_FALSE(K().Command2.Enabled());
    // The choice of type is hidden for the head and shown for the service module, so a change of
    // kind must set it as well as empty the list.
    EXPECT_TRUE(K().FrameKonvtyp.Visible());
    EXPECT_EQ(K().KonvTyp[1].Caption(), "CAN");
    EXPECT_TRUE(K().KonvTyp[1].Value());
    EXPECT_FALSE(K().KonvTyp[2].Visible());
    EXPECT_EQ(K().Caption(), "Konvertierung Firmware Servicemodul");

    // The same kind again keeps the list.
    const fs::path service = HostOrdner("module\\servicemodul\\firmware\\can");
    Schreiben(service / "s.hex", samples::SampleSource(ImageKind::ServiceCan));
    Waehlen(Ordner("module\\servicemodul\\firmware\\can"), {"s.hex"});
    K().Command1.ClickByUser();
    // Asking for the kind already shown must not count as a change; the conversion that follows
    // proves that the list is still usable.
    Menue(kService);
    EXPECT_EQ(K().KonvDateiAnzahl, 1);
    K().Command2.ClickByUser();
    const auto bilder = Dateien(service, ".PIC");
    ASSERT_EQ(bilder.size(), 1u);
    EXPECT_EQ(fs::file_size(service / bilder.front()), 0x20000u);

    Menue(kStm);
    // Coming from the service layout, the third button was hidden and the second read "CAN"; both
    // must be set anew here.
    EXPECT_TRUE(K().KonvTyp[2].Visible());
    EXPECT_EQ(K().KonvTyp[1].Caption(), "Konv. --> QTRV");
    EXPECT_TRUE(K().KonvTyp[2].Value());
}

}  // namespace
