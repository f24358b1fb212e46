// Damaged factory archives against the simulated STM32 head at byte level on the virtual clock:
// the machine is archived, one file of the archive is damaged, and the archive is loaded back.
// A file of another size than its module's, or whose checksum byte does not fit its block, is
// named in a box and asked about before anything goes to the machine; on no (or a closed box)
// the machine's memory stays as it was, no write and no service mode goes out, and the window
// says that the archive was not loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "comm/checksum.h"
#include "comm/command_codes.h"
#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "platform/host_files.h"
#include "tests/factory/factory_rig.h"

namespace {

namespace fs = std::filesystem;
using factory::Werkparameterfenster;
using platform::Bytes;

// A battery head of kind 2: its head block at 1, modules at 3, 4, 5 and the charger at 7.
constexpr int kKopfTyp = 103;
constexpr std::uint8_t kArchivKopfknoten = 1;
constexpr std::uint8_t kClean = 4;
struct Archivplatz {
    std::uint8_t adresse;
    const char* datei;
};
constexpr Archivplatz kPlaetze[] = {
    {kArchivKopfknoten, "archiv.Stm32_Mfm"}, {3, "archiv.MfmFahr"}, {kClean, "archiv.MfmClean"},
    {5, "archiv.MfmHub"},        {7, "archiv.lad"},
};
constexpr const char* kOrdner = "Modul_STM32/ZW_Mediumrange/modulparameter/ZW270_260KQaVemm";

// 33 bytes as a file of unknown origin holds them: fixed, so that every run sees the same, and
// with a last byte that is no checksum of the others.
Bytes Zufallsbytes(std::size_t n) {
    std::mt19937 zufall(87);
    Bytes b(n);
    for (std::uint8_t& x : b) x = static_cast<std::uint8_t>(zufall());
    const std::uint8_t summe =
        comm::PruefsummeUeber(std::span<const std::uint8_t>(b.data(), n - 1));
    if (b.back() == summe) b.back() ^= 0x5A;
    return b;
}

// What the technician finds in the folder for one module's file, from the file as archived.
enum class Schaden { ZufallsbytesStattDerDatei, PruefsummenbyteFalsch, Heil, Laenger };

Bytes Beschaedigt(Schaden s, const Bytes& archiviert) {
    Bytes b = archiviert;
    switch (s) {
        case Schaden::ZufallsbytesStattDerDatei: return Zufallsbytes(33);
        case Schaden::PruefsummenbyteFalsch: b.back() ^= 0xFF; return b;
        case Schaden::Heil: return b;
        case Schaden::Laenger: b.resize(40, 0x77); return b;
    }
    return b;
}

enum class Archivantwort { Ja, Nein, Geschlossen };

// What the box says of the damaged file.
enum class Befund { Keiner, Pruefsumme, Groesse };

struct Archivfall {
    const char* name;
    std::uint8_t modul;  // whose file is damaged
    const char* datei;
    int nameText;  // the module's name (group 2)
    Schaden schaden;
    Archivantwort antwort;
    Befund befund;
    std::size_t groesse;  // the module's file size, named with the file's where it differs
    bool geladen;         // the damaged file's block reached the machine
    bool andereGeladen;   // the other modules' blocks were written
    int status;           // the final status text (group 16)
    friend void PrintTo(const Archivfall& f, std::ostream* os) { *os << f.name; }
};

class DamagedArchiveTest : public ::testing::TestWithParam<Archivfall>, public werktest::WerkRig {
protected:
    DamagedArchiveTest() : WerkHelfer(sim::Family::Stm32Head, kKopfTyp) {}

    fs::path Ordner() {
        return home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten" / kOrdner;
    }
    Bytes Block(std::uint8_t adresse) {
        if (adresse == kArchivKopfknoten) return M().Module(adresse).Read16(0, 264);
        return M().Module(adresse).Read8(0, 33);
    }
    // The bytes of a block a write sends: the head's 1 .. 261, a module's 0 .. 31.
    static Bytes Gesendet(std::uint8_t adresse, const Bytes& block) {
        if (adresse == kArchivKopfknoten) return Bytes(block.begin() + 1, block.begin() + 262);
        return Bytes(block.begin(), block.begin() + 32);
    }
    // Every module's block changed on the machine after the archive was made, so that a load
    // shows; the head keeps its byte 0, which no write sends.
    void MaschineAendern() {
        for (const Archivplatz& platz : kPlaetze) {
            const std::uint8_t m = platz.adresse;
            Bytes b = Block(m);
            for (std::size_t i = 1; i < 32; i += 7) b[i] ^= 0x11;
            if (m == kArchivKopfknoten) {
                M().Module(m).Write16(0, b);
            } else {
                M().Module(m).Write8(0, b);
            }
        }
    }
    // Answers the first yes/no question of the load and keeps its text.
    void FrageBeantworten(Archivantwort antwort) {
        loop.When(
            [this] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().Button[1].Visible();
            },
            [this, antwort] {
                shell::frmMeldung& box = A().Fenster<shell::frmMeldung>();
                frage = box.Labelmeldung.Caption();
                if (antwort == Archivantwort::Geschlossen) {
                    box.CloseByUser();
                } else {
                    box.Button[antwort == Archivantwort::Ja ? 1 : 2].ClickByUser();
                }
            });
    }
    bool Gehoert(int befehl) {
        return std::ranges::any_of(M().Requests(),
                                   [befehl](const sim::Request& r) { return r.command == befehl; });
    }

    std::optional<std::string> frage;
};

TEST_P(DamagedArchiveTest, IsNamedAndAskedAboutBeforeAnythingIsWritten) {
    const Archivfall& f = GetParam();
    Verbinden();
    auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    OrdnerNehmen(Ordner(), "D1");
    w.Command[2].ClickByUser();
    ASSERT_EQ(w.Statuszeile.Caption(), T(16, 16));

    std::vector<Bytes> archiv;
    for (const Archivplatz& platz : kPlaetze)
        archiv.push_back(platform::ReadFileBytes(Ordner() / "D1" / platz.datei).value);
    const fs::path datei = Ordner() / "D1" / f.datei;
    const Bytes inhalt = Beschaedigt(f.schaden, platform::ReadFileBytes(datei).value);
    home.Put(Relativ(datei), std::string(inhalt.begin(), inhalt.end()));
    MaschineAendern();
    std::vector<Bytes> vorher;
    for (const Archivplatz& platz : kPlaetze) vorher.push_back(Block(platz.adresse));
    M().ClearLogs();

    FrageBeantworten(f.antwort);
    OrdnerNehmen(Ordner(), "D1");
    w.Command[1].ClickByUser();

    if (f.befund == Befund::Keiner) {
        EXPECT_FALSE(frage) << *frage;
    } else {
        const std::string befund =
            f.befund == Befund::Pruefsumme
                ? T(22, 16)
                : std::to_string(inhalt.size()) + " " + T(21, 16) + " " + std::to_string(f.groesse);
        ASSERT_TRUE(frage);
        EXPECT_EQ(*frage, T(20, 16) + "\n" + f.datei + " (" + T(f.nameText, 2) + "): " + befund +
                              "\n" + T(50, 6));
    }
    // What each module's block holds: the archive's where it was loaded, else what it held.
    for (std::size_t i = 0; i < std::size(kPlaetze); ++i) {
        const std::uint8_t m = kPlaetze[i].adresse;
        SCOPED_TRACE(testing::Message() << "module " << int(m));
        const bool geladen = m == f.modul ? f.geladen : f.andereGeladen;
        const Bytes& erwartet = !geladen ? vorher[i] : m == f.modul ? inhalt : archiv[i];
        EXPECT_EQ(Gesendet(m, Block(m)), Gesendet(m, erwartet));
    }
    EXPECT_EQ(w.Statuszeile.Caption(), T(f.status, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(),
              f.status == 13 ? Werkparameterfenster::kGruen : Werkparameterfenster::kGelb);
    if (!f.andereGeladen) {
        // Nothing at all went to the machine: no write, not even the request for service mode.
        EXPECT_FALSE(Gehoert(comm::KommandoSchreiben16Anfrage));
        EXPECT_FALSE(Gehoert(comm::KommandoSchreibenAnfrage));
        EXPECT_FALSE(Gehoert(comm::KommandoServiceModusEin));
        EXPECT_TRUE(werktest::WerkRig::Zeilen(w).empty());
    }
    EXPECT_EQ(platform::ReadFileBytes(datei).value, inhalt) << "the file stays as it was";
    EXPECT_FALSE(w.BefehlLaeuft());
    EXPECT_TRUE(w.Command[1].Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Stm32Head, DamagedArchiveTest,
    ::testing::Values(Archivfall{"RandomBytesNo", kClean, "archiv.MfmClean", 17,
                                 Schaden::ZufallsbytesStattDerDatei, Archivantwort::Nein,
                                 Befund::Pruefsumme, 33, false, false, 23},
                      Archivfall{"RandomBytesYes", kClean, "archiv.MfmClean", 17,
                                 Schaden::ZufallsbytesStattDerDatei, Archivantwort::Ja,
                                 Befund::Pruefsumme, 33, true, true, 13},
                      Archivfall{"WrongChecksumByteBoxClosed", kClean, "archiv.MfmClean", 17,
                                 Schaden::PruefsummenbyteFalsch, Archivantwort::Geschlossen,
                                 Befund::Pruefsumme, 33, false, false, 23},
                      Archivfall{"RightSizeAndSum", kClean, "archiv.MfmClean", 17, Schaden::Heil,
                                 Archivantwort::Nein, Befund::Keiner, 33, true, true, 13},
                      Archivfall{"LongerNo", kClean, "archiv.MfmClean", 17, Schaden::Laenger,
                                 Archivantwort::Nein, Befund::Groesse, 33, false, false, 23},
                      Archivfall{"HeadFileOfRandomBytesNo", kArchivKopfknoten, "archiv.Stm32_Mfm", 1,
                                 Schaden::ZufallsbytesStattDerDatei, Archivantwort::Nein, Befund::Groesse,
                                 264, false, false, 23},
                      // Yes to a head file too short to load: the other modules go, the head stays.
                      Archivfall{"HeadFileOfRandomBytesYes", kArchivKopfknoten, "archiv.Stm32_Mfm", 1,
                                 Schaden::ZufallsbytesStattDerDatei, Archivantwort::Ja, Befund::Groesse,
                                 264, false, true, 14}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
