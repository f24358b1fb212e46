// What a write of the Dravlon and the STM32 compact editors leaves in the simulated controller's
// memory: after Abbruch at once during the opening read and a value file, a write sends the
// file's values where the file covers all it sends and nothing where it reaches bytes never
// read; an image cleared for want of defaults is not written over the machine's bytes; the live
// counters at 110 keep what the counter window restored or the controller counted since the
// editor's read. Then the STM32 compact editor's service mode: asked for only once the
// technician said yes to the write, and left when the editor closes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "comm/checksum.h"
#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_stm32_kompakt_parameter.h"
#include "shell/frm_file_save_open.h"
#include "sim/command_word.h"
#include "status/frm_dravlon_bs_zaehler.h"
#include "status/status_windows.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace singletest {
namespace {

using platform::Bytes;
namespace fs = std::filesystem;

constexpr std::uint8_t kKopf = 1;          // the controller's node
constexpr int kZaehler = 110;              // the first live counter's address
constexpr std::size_t kDateilaenge = 128;  // a value file's block

struct Editorfall {
    const char* name;
    sim::Family familie;
    int typ;
    bool can;
    const char* modellordner;  // below the machine data
    const char* endung;
    int zaehler;     // live counters
    int pruefsumme;  // the address of the block's checksum byte, over the bytes from 16 on
    bool dateiDecktSchreiben;  // a value file brings every byte the write sends
    int beiDenZaehlern;        // an image byte of the piece that holds the counters, not of them
    friend void PrintTo(const Editorfall& f, std::ostream* os) { *os << f.name; }
};

const Editorfall kDravlonCan{
    "Dravlon CAN", sim::Family::Dravlon, 30, true, "dravlon\\t13n\\", "t13n", 3, 48, false, 40};
const Editorfall kDravlonSeriell{
    "Dravlon serial", sim::Family::Dravlon, 30, false, "dravlon\\t13n\\", "t13n", 3, 48, true, 40};
const Editorfall kStm32{"STM32 compact",
                        sim::Family::Stm32Compact,
                        40,
                        false,
                        "Kompakt_STM32\\t12_16n\\",
                        "t1216n",
                        4,
                        144,
                        true,
                        70};

class EditorRig : public SingleRig {
public:
    explicit EditorRig(const Editorfall& f) : SingleRig(f.familie, f.typ), fall_(f) {
        if (!f.can) sim::AskForNoRoute(M());
        status::StatusFensterRegistrieren(A());
    }

    parameter::Parametereditor& E() {
        if (fall_.familie == sim::Family::Dravlon)
            return A().Fenster<parameter::DravlonParameter>();
        return A().Fenster<parameter::STM32_Kompakt_Parameter>();
    }
    std::string Status() { return E().Statuszeile.Caption(); }
    Bytes Speicher() { return M().Module(kKopf).Read8(0, 256); }
    Bytes Zaehlerstaende() { return M().Module(kKopf).Read8(kZaehler, 4 * fall_.zaehler); }
    bool ImServicemodus() {
        return (M().Module(kKopf).Read8(sim::kCommandWordAddress, 1)[0] &
                sim::kCommandServiceMode) != 0;
    }

    // Every box is answered as it comes and its text kept: a question with `ja`, a notice with
    // OK or by closing it. `beiFrage` runs as a question shows, before it is answered.
    void BoxenBeantworten(bool ja, std::function<void()> beiFrage = {}) {
        loop.When([this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
                  [this, ja, beiFrage] {
                      meldungen.push_back(Box().Labelmeldung.Caption());
                      if (Box().Button[1].Visible()) {
                          if (beiFrage) beiFrage();
                          if (Box().Visible()) Box().Button[ja ? 1 : 2].ClickByUser();
                      } else if (Box().Button[0].Visible()) {
                          Box().Button[0].ClickByUser();
                      } else {
                          Box().CloseByUser();
                      }
                      BoxenBeantworten(ja, beiFrage);
                  });
    }

    // Opens the editor through its menu; with `abbrechen` the technician presses Abbruch as
    // soon as the opening read starts.
    void Oeffnen(bool abbrechen) {
        if (abbrechen)
            loop.When([this] { return E().Visible() && Status() == T(23, 6); },
                      [this] { E().Abbruch.ClickByUser(); });
        Menue();
        ASSERT_TRUE(E().Visible());
    }

    // Online, every box answered yes or OK, the editor opened and the machine's block read.
    void OffenUndGelesen() {
        Verbinden();
        BoxenBeantworten(true);
        Oeffnen(false);
        ASSERT_EQ(Status(), T(18, 6));
    }

    // A value file of the model, chosen in the chooser and read; `status`: the text (group 6)
    // the status line then shows.
    void DateiLaden(const Bytes& inhalt, int status = 25) {
        const std::string pfad = Maschinendatei(std::string(fall_.modellordner) +
                                                "modulparameter\\wert." + fall_.endung);
        fs::create_directories(fs::path(pfad).parent_path());
        std::ofstream(pfad, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(inhalt.data()),
                   static_cast<std::streamsize>(inhalt.size()));
        auto& waehler = A().Fenster<shell::File_SaveOpen>();
        loop.When(
            [this] {
                return A().Erstellt<shell::File_SaveOpen>() &&
                       A().Fenster<shell::File_SaveOpen>().Visible();
            },
            [&waehler] {
                const auto& liste = waehler.Dateiliste();
                for (std::size_t i = 0; i < liste.size(); ++i)
                    if (liste[i].name == "wert")
                        waehler.filelist.ClickCell(static_cast<int>(i) + 1, 0);
                waehler.CmdSaveOpen.ClickByUser();
            });
        E().ReadDatei.ClickByUser();
        ASSERT_EQ(Status(), T(status, 6));
    }

    // The memory expected after a write that changed image bytes `geaendert`: the controller
    // keeps its block's checksum byte itself.
    Bytes Erwartet(Bytes speicher, std::initializer_list<int> geaendert) {
        for (int i : geaendert) speicher[static_cast<std::size_t>(16 + i)] ^= 0x01;
        const auto k = static_cast<std::size_t>(fall_.pruefsumme);
        speicher[k] =
            comm::PruefsummeUeber(std::span<const std::uint8_t>(speicher).subspan(16, k - 16));
        return speicher;
    }

    // The machine's block as a value file, with two parameters changed and the counters as
    // they stood on an earlier day.
    Bytes AlteDatei(const Bytes& speicher) {
        Bytes datei(speicher.begin() + 16, speicher.begin() + 16 + kDateilaenge);
        datei[3] ^= 0x01;
        datei[40] ^= 0x01;
        for (int i = 0; i < 4 * fall_.zaehler; ++i) datei[kZaehler - 16 + i] = 0x11;
        return datei;
    }

    const Editorfall& fall_;
    std::vector<std::string> meldungen;
};

class MachineBytesTest : public ::testing::TestWithParam<Editorfall> {};

// The addresses where the memory differs from what was expected ("address: is/expected"), but
// the command word at 2, which the service mode switches; empty when none.
std::string Abweichungen(const Bytes& ist, const Bytes& soll) {
    std::string text;
    for (std::size_t a = 0; a < std::min(ist.size(), soll.size()); ++a)
        if (ist[a] != soll[a] && a != sim::kCommandWordAddress &&
            a != sim::kCommandWordAddress + 1U)
            text += std::to_string(a) + ": " + std::to_string(ist[a]) + "/" +
                    std::to_string(soll[a]) + " ";
    return text;
}

TEST_P(MachineBytesTest, AbbruchAtOnceThenAFileAndAWriteSendOnlyTheFilesAndTheMachinesBytes) {
    EditorRig r(GetParam());
    // What the machine holds beyond a value file's block, where the CAN image reaches.
    if (GetParam().can) {
        Bytes fern;
        for (int i = 0; i < 94; ++i) fern.push_back(static_cast<std::uint8_t>(0x40 + i));
        r.M().Module(kKopf).Write8(144, fern);
    }
    r.Verbinden();
    r.BoxenBeantworten(true);
    r.Oeffnen(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(r.Status(), "");
    const Bytes vorher = r.Speicher();

    r.DateiLaden(r.AlteDatei(vorher));
    ASSERT_FALSE(HasFatalFailure());
    r.M().ClearLogs();
    r.E().WriteMaschine.ClickByUser();
    if (GetParam().dateiDecktSchreiben) {
        EXPECT_EQ(r.Status(), r.T(21, 6));
        EXPECT_EQ(Abweichungen(r.Speicher(), r.Erwartet(vorher, {3, 40})), "");
    } else {
        // The write would reach bytes no read and no file brought: it goes nowhere.
        EXPECT_EQ(r.Status(), r.T(29, 6));
        EXPECT_EQ(Abweichungen(r.Speicher(), vorher), "");
        EXPECT_TRUE(r.Schreibauftraege().empty());
    }
}

TEST_P(MachineBytesTest, ACounterRestoredInItsWindowIsNotSetBackByAParameterWrite) {
    EditorRig r(GetParam());
    r.OffenUndGelesen();
    ASSERT_FALSE(HasFatalFailure());

    auto& zaehler = r.A().Fenster<status::DravlonBsZaehler>();
    zaehler.Show();
    zaehler.TextBoxStunden[0].SetText("2000");
    zaehler.TextBoxMinuten[0].SetText("0");
    zaehler.TextBoxSekunden[0].SetText("0");
    zaehler.OptionBS[0].ClickByUser();
    zaehler.Restaurieren.ClickByUser();
    const Bytes restauriert = r.Zaehlerstaende();
    ASSERT_EQ(Bytes(restauriert.begin(), restauriert.begin() + 4), (Bytes{0, 0, 0xD0, 0x07}));
    zaehler.Abbruch.ClickByUser();

    r.P().abbilder.KompaktWerte[3] ^= 0x01;
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.Status(), r.T(21, 6));
    EXPECT_EQ(r.M().Module(kKopf).Read8(19, 1)[0], r.P().abbilder.KompaktWerte[3]);
    EXPECT_EQ(r.Zaehlerstaende(), restauriert);
}

TEST_P(MachineBytesTest, WhatTheControllerCountedSinceTheReadIsNotSetBack) {
    EditorRig r(GetParam());
    r.OffenUndGelesen();
    ASSERT_FALSE(HasFatalFailure());

    // Every counter a second and a minute on, as a machine at work counts.
    Bytes gezaehlt = r.Zaehlerstaende();
    for (std::size_t i = 0; i < gezaehlt.size(); i += 4) {
        gezaehlt[i] = static_cast<std::uint8_t>((gezaehlt[i] + 1) % 60);
        gezaehlt[i + 1] = static_cast<std::uint8_t>((gezaehlt[i + 1] + 1) % 60);
    }
    r.M().Module(kKopf).Write8(kZaehler, gezaehlt);
    r.P().abbilder.KompaktWerte[40] ^= 0x01;
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.Status(), r.T(21, 6));
    EXPECT_EQ(r.M().Module(kKopf).Read8(56, 1)[0], r.P().abbilder.KompaktWerte[40]);
    EXPECT_EQ(r.Zaehlerstaende(), gezaehlt);
}

// The controller counts on while the first pieces of a write go out: the piece that holds the
// counters carries what the controller holds when that piece goes, not what it held before the
// first one.
TEST_P(MachineBytesTest, WhatTheControllerCountsDuringTheWriteIsNotSetBack) {
    EditorRig r(GetParam());
    r.OffenUndGelesen();
    ASSERT_FALSE(HasFatalFailure());

    // A byte of the first piece and one of the piece with the counters changed.
    const int beiDenZaehlern = GetParam().beiDenZaehlern;
    auto& bild = r.P().abbilder.KompaktWerte;
    bild[3] ^= 0x01;
    bild[static_cast<std::size_t>(beiDenZaehlern)] ^= 0x01;
    Bytes vorher = r.Speicher();
    // Once the first piece arrived, every counter is a second on.
    Bytes gezaehlt;
    r.loop.When([&r] { return !r.Schreibauftraege().empty(); },
                [&] {
                    gezaehlt = r.Zaehlerstaende();
                    for (std::size_t i = 0; i < gezaehlt.size(); i += 4)
                        gezaehlt[i] = static_cast<std::uint8_t>((gezaehlt[i] + 1) % 60);
                    r.M().Module(kKopf).Write8(kZaehler, gezaehlt);
                });
    r.E().WriteMaschine.ClickByUser();

    EXPECT_EQ(r.Status(), r.T(21, 6));
    ASSERT_FALSE(gezaehlt.empty());
    EXPECT_EQ(r.Zaehlerstaende(), gezaehlt);
    // Beside them the memory holds the two changed bytes and the block's checksum byte.
    std::copy(gezaehlt.begin(), gezaehlt.end(), vorher.begin() + kZaehler);
    EXPECT_EQ(Abweichungen(r.Speicher(), r.Erwartet(vorher, {3, beiDenZaehlern})), "");
}

INSTANTIATE_TEST_SUITE_P(Editors, MachineBytesTest,
                         ::testing::Values(kDravlonCan, kDravlonSeriell, kStm32),
                         testsupport::FallName{});

// No default image ships: the defaults clear the image, and bytes no file brings (the CAN
// image's beyond 128) are not written as zeros over the machine's.
TEST(ClearedImageTest, AClearedImageIsNotWrittenOverTheMachinesBytes) {
    EditorRig r(kDravlonCan);
    r.OffenUndGelesen();
    ASSERT_FALSE(HasFatalFailure());
    const Bytes vorher = r.Speicher();
    r.E().ReadStandard.ClickByUser();
    r.DateiLaden(r.AlteDatei(vorher));
    ASSERT_FALSE(HasFatalFailure());
    r.M().ClearLogs();
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.Status(), r.T(29, 6));
    EXPECT_EQ(r.Speicher(), vorher);
    EXPECT_TRUE(r.Schreibauftraege().empty());

    // Read again, the block is the machine's once more and the write goes out.
    r.E().ReadMaschine.ClickByUser();
    r.P().abbilder.KompaktWerte[3] ^= 0x01;
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.Status(), r.T(21, 6));
    EXPECT_EQ(Abweichungen(r.Speicher(), r.Erwartet(vorher, {3})), "");
}

// --- the STM32 compact editor's service mode ------------------------------------------------

class Stm32ServiceTest : public ::testing::Test, public EditorRig {
public:
    Stm32ServiceTest() : EditorRig(kStm32) {}
    // The service-mode words the machine received, by their first byte.
    std::vector<int> Moduswoerter() const {
        std::vector<int> w;
        for (const auto& q : maschine.maschine.Requests())
            if (q.command == 13 && q.data.size() >= 4 && q.data[1] == sim::kCommandWordAddress)
                w.push_back(q.data[3]);
        return w;
    }
    // Online, the editor opened and a value file read whose first row (0 .. 20) holds 21, so
    // that a write asks first; the question is answered `ja`, after `beiFrage`.
    void Vorbereiten(bool ja, std::function<void()> beiFrage = {}) {
        Verbinden();
        BoxenBeantworten(ja, [this, beiFrage] {
            woerterBeiFrage.push_back(Moduswoerter());
            if (beiFrage) beiFrage();
        });
        Oeffnen(false);
        ASSERT_FALSE(HasFatalFailure());
        Bytes datei = Speicher();
        datei.erase(datei.begin(), datei.begin() + 16);
        datei.resize(kDateilaenge);
        datei[0] = 21;
        DateiLaden(datei, 49);
        ASSERT_FALSE(HasFatalFailure());
        M().ClearLogs();
    }
    std::vector<std::vector<int>> woerterBeiFrage;
};

TEST_F(Stm32ServiceTest, NoToTheQuestionLeavesTheControllerOutOfServiceMode) {
    Vorbereiten(false);
    ASSERT_FALSE(HasFatalFailure());
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(woerterBeiFrage, std::vector<std::vector<int>>{std::vector<int>{}});
    EXPECT_EQ(Status(), T(29, 6));
    EXPECT_EQ(Moduswoerter(), std::vector<int>{});
    EXPECT_FALSE(ImServicemodus());
    E().Abbruch.ClickByUser();
    EXPECT_FALSE(E().Visible());
    EXPECT_EQ(Moduswoerter(), std::vector<int>{});
    EXPECT_FALSE(ImServicemodus());
    EXPECT_TRUE(Schreibauftraege().empty());
}

TEST_F(Stm32ServiceTest, ClosingTheEditorAtTheQuestionSendsNothing) {
    Vorbereiten(false, [this] { E().CloseByUser(); });
    ASSERT_FALSE(HasFatalFailure());
    E().WriteMaschine.ClickByUser();
    EXPECT_FALSE(E().Visible());
    EXPECT_EQ(woerterBeiFrage, std::vector<std::vector<int>>{std::vector<int>{}});
    EXPECT_EQ(Moduswoerter(), std::vector<int>{});
    EXPECT_FALSE(ImServicemodus());
    EXPECT_TRUE(Schreibauftraege().empty());
}

TEST_F(Stm32ServiceTest, YesEntersServiceModeAfterTheAnswerAndClosingLeavesIt) {
    Vorbereiten(true);
    ASSERT_FALSE(HasFatalFailure());
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(woerterBeiFrage, std::vector<std::vector<int>>{std::vector<int>{}});
    EXPECT_EQ(Moduswoerter(), std::vector<int>{sim::kCommandServiceMode});
    EXPECT_EQ(Schreibauftraege().size(), 2u);
    EXPECT_EQ(M().Module(kKopf).Read8(16, 1)[0], 21);
    EXPECT_TRUE(ImServicemodus());
    E().Abbruch.ClickByUser();
    EXPECT_FALSE(E().Visible());
    EXPECT_EQ(Moduswoerter(), (std::vector<int>{sim::kCommandServiceMode, 0}));
    EXPECT_FALSE(ImServicemodus());
}

}  // namespace
}  // namespace singletest
