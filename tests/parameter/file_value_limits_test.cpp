// Values a value file brings outside their rows' limits, in every family's parameter editor
// against its simulated machine at byte level: the rows are named as the file is read and marked
// in the grid; a write asks first and sends nothing before the answer (No: nothing, Yes: the
// file's values); the machine's own block with such values, read back and written with a typed
// change, goes out without a question; a typed value takes its row's mark and question away.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comm/checksum.h"
#include "comm/command_codes.h"
#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_hybrid_parameter.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_stm32_kompakt_parameter.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "sim/single_controller_hooks.h"
#include "tests/parameter/module_editor_rig.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace {

using parameter::Parametereditor;
using platform::Bytes;
namespace fs = std::filesystem;

constexpr std::uint8_t kHybridSchreiben = 27;   // the hybrid controller's word write
constexpr std::uint16_t kServicemoduswort = 2;  // the single controllers' service-mode word

// One family's program with its parameter editor.
class Editorzugang {
public:
    virtual ~Editorzugang() = default;
    virtual testsupport::ProgrammRig& Rig() = 0;
    // Online, the editor opened and the machine's block read.
    virtual void Aufmachen() = 0;
    virtual Parametereditor& Fenster() = 0;
    // The simulated node that holds the editor's block.
    virtual std::uint8_t Knoten() = 0;
};

class StandardZugang final : public Editorzugang, public editortest::EditorRig {
public:
    static constexpr std::uint8_t kAntrieb = 1;
    testsupport::ProgrammRig& Rig() override { return *this; }
    void Aufmachen() override {
        Verbinden();
        Oeffnen(kAntrieb);
    }
    Parametereditor& Fenster() override { return Editor(); }
    std::uint8_t Knoten() override { return kAntrieb; }
};

template <class S, class E>
class ModulZugang final : public Editorzugang, public editortest::ModulRig<S, E> {
public:
    ModulZugang(int typ, sim::Family familie, int adresse, testsupport::Leitungen leitungen)
        : editortest::ModulRig<S, E>(typ, familie, leitungen),
          kopf_(familie == sim::Family::Stm32Head),
          adresse_(adresse) {}
    testsupport::ProgrammRig& Rig() override { return *this; }
    void Aufmachen() override {
        if (kopf_)
            this->KopfSeriellVerbinden();
        else
            this->Verbinden();
        this->Modul(adresse_);
    }
    Parametereditor& Fenster() override { return this->Ed(); }
    std::uint8_t Knoten() override { return this->P().auswahl.ModulTyp; }

private:
    bool kopf_;
    int adresse_;
};

template <class E>
class EinzelZugang final : public Editorzugang, public singletest::SingleRig {
public:
    // `vorher` runs once the program has started, before the machine is connected.
    EinzelZugang(sim::Family familie, int typ, std::function<void(SingleRig&)> vorher = {})
        : SingleRig(familie, typ), vorher_(std::move(vorher)) {}
    testsupport::ProgrammRig& Rig() override { return *this; }
    void Aufmachen() override {
        Starten();
        if (vorher_) vorher_(*this);
        Verbinden();
        Menue();
    }
    Parametereditor& Fenster() override { return A().template Fenster<E>(); }
    std::uint8_t Knoten() override { return P().module.KopfAdresse; }

private:
    std::function<void(SingleRig&)> vorher_;
};

struct Grenzfall {
    std::string name;
    std::function<std::unique_ptr<Editorzugang>()> zugang;
    // What the file brings: bytes at file offsets, the machine's block elsewhere.
    std::vector<std::pair<std::size_t, Bytes>> dateibytes;
    int pruefsumme;               // the file's checksum byte over the bytes before it; -1: none
    std::vector<int> ausserhalb;  // the parameter rows then outside their limits
    int getippt;                  // an editable row within its limits
    // A row outside its limits and a value within them, typed over the file's.
    std::pair<int, std::string> ueberschrieben = {-1, ""};
};
void PrintTo(const Grenzfall& f, std::ostream* os) { *os << f.name; }

class FileValueLimitsTest : public ::testing::TestWithParam<Grenzfall> {
protected:
    enum class Antwort { Ja, Nein };

    void SetUp() override {
        zugang_ = GetParam().zugang();
        BoxenBeantworten();
        zugang_->Aufmachen();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(E().Visible());
        andere.clear();  // a default file's notices on opening
    }

    testsupport::ProgrammRig& R() { return zugang_->Rig(); }
    Parametereditor& E() { return zugang_->Fenster(); }
    shell::frmMeldung& Box() { return R().A().Fenster<shell::frmMeldung>(); }
    shell::File_SaveOpen& Waehler() { return R().A().Fenster<shell::File_SaveOpen>(); }
    std::string T(int index, int gruppe) { return R().T(index, gruppe); }

    // Every box is answered as it comes: the file's rows are noted and taken with OK, the
    // question before a write is noted with what the machine had then and answered with
    // `antwort`; any other box (a default file's notice) is taken as a person takes it.
    void BoxenBeantworten() {
        R().loop.When([this] { return R().A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
                      [this] {
                          const std::string text = Box().Labelmeldung.Caption();
                          if (!text.starts_with(T(48, 6))) {
                              andere.push_back(text);
                              if (Box().Button[0].Visible())
                                  Box().Button[0].ClickByUser();
                              else
                                  Box().CloseByUser();
                          } else if (text.ends_with(T(50, 6))) {
                              fragen.push_back(text);
                              schreibungenBeiFrage.push_back(Blockschreibungen());
                              speicherBeiFrage.push_back(Speicher());
                              Box().Button[antwort == Antwort::Ja ? 1 : 2].ClickByUser();
                          } else {
                              lesemeldungen.push_back(text);
                              Box().Button[0].ClickByUser();
                          }
                          BoxenBeantworten();
                      });
    }

    // The writes of the block the machine received (not a write of the service-mode word).
    int Blockschreibungen() {
        int n = 0;
        for (const auto& r : R().M().Requests()) {
            const bool sechzehn = r.command == comm::KommandoSchreiben16Anfrage;
            if (!sechzehn && r.command != comm::KommandoSchreibenAnfrage &&
                r.command != kHybridSchreiben)
                continue;
            if (r.data.size() < 3) continue;
            if ((sechzehn ? r.data[1] | r.data[2] << 8 : r.data[1]) == kServicemoduswort) continue;
            ++n;
        }
        return n;
    }
    // The node's memory as both address widths show it, but the service-mode word at 2, which
    // the STM32 compact controller sets before the questions of every write.
    Bytes Speicher() {
        Bytes b = R().M().Module(zugang_->Knoten()).Read8(0, 256);
        const Bytes w = R().M().Module(zugang_->Knoten()).Read16(0, 512);
        b.insert(b.end(), w.begin(), w.end());
        for (const std::size_t ansicht : {std::size_t{0}, b.size() - w.size()})
            for (std::size_t i = 0; i < 2; ++i) b[ansicht + kServicemoduswort + i] = 0;
        return b;
    }

    // The chooser's steps, each once it shows (again).
    void Schritte(std::deque<std::function<void()>> schritte) {
        schritte_ = std::move(schritte);
        Naechster();
    }
    void Naechster() {
        if (schritte_.empty()) return;
        R().loop.When(
            [this] { return R().A().Erstellt<shell::File_SaveOpen>() && Waehler().Visible(); },
            [this] {
                auto schritt = std::move(schritte_.front());
                schritte_.pop_front();
                Naechster();
                schritt();
            });
    }

    // The editor saves the machine's block as "grenzen"; the case's bytes go into that file
    // (with its checksum byte made again) and the editor reads it back.
    void DateiLaden() {
        DateiMachen();
        ASSERT_FALSE(HasFatalFailure());
        Schritte({[this] {
            const auto& liste = Waehler().Dateiliste();
            for (std::size_t i = 0; i < liste.size(); ++i)
                if (liste[i].name == "grenzen")
                    Waehler().filelist.ClickCell(static_cast<int>(i) + 1, 0);
            Waehler().CmdSaveOpen.ClickByUser();
        }});
        E().ReadDatei.ClickByUser();
    }

    // The file the editor saved as "grenzen", with the case's bytes in it.
    void DateiMachen() {
        Schritte({[this] {
                      Waehler().DateiNeu.ClickByUser();
                      Waehler().DateiNeu.TypeText("grenzen");
                      Waehler().CmdSaveOpen.ClickByUser();
                  },
                  [this] { Waehler().Abbruch.ClickByUser(); }});
        E().WriteDatei.ClickByUser();
        ASSERT_EQ(E().Statuszeile.Caption(), T(26, 6));
        fs::path datei;
        for (const auto& eintrag : fs::recursive_directory_iterator(R().home.path()))
            if (eintrag.path().stem() == "grenzen") datei = eintrag.path();
        ASSERT_FALSE(datei.empty());
        auto gelesen = platform::ReadFileBytes(datei);
        ASSERT_TRUE(gelesen.ok());
        Bytes inhalt = gelesen.value;
        for (const auto& [ab, bytes] : GetParam().dateibytes) {
            ASSERT_LE(ab + bytes.size(), inhalt.size());
            std::copy(bytes.begin(), bytes.end(), inhalt.begin() + static_cast<long>(ab));
        }
        if (const int k = GetParam().pruefsumme; k >= 0)
            inhalt[static_cast<std::size_t>(k)] = comm::PruefsummeUeber(
                std::span<const std::uint8_t>(inhalt.data(), static_cast<std::size_t>(k)));
        std::ofstream(datei, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(inhalt.data()),
                   static_cast<std::streamsize>(inhalt.size()));
        gemacht_ = datei;
    }

    // The file of DateiMachen as the module kind's default file beside it.
    void AlsStandarddatei() {
        const std::string name = "standard." + E().Dateiendung;
        fs::path ziel = gemacht_.parent_path() / name;
        auto klein = [](std::string t) {
            for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return t;
        };
        for (const auto& eintrag : fs::directory_iterator(gemacht_.parent_path()))
            if (klein(eintrag.path().filename().string()) == klein(name)) ziel = eintrag.path();
        fs::copy_file(gemacht_, ziel, fs::copy_options::overwrite_existing);
    }

    // The grid rows whose value cell is marked.
    std::vector<int> Markiert() {
        std::vector<int> zeilen;
        for (int g = 1; g < E().Tabelle.Rows(); ++g)
            if (E().Tabelle.Cell(g, 10).back == Parametereditor::kGelb) zeilen.push_back(g - 1);
        return zeilen;
    }
    // The line a box gives a row: its name and value as the grid shows them.
    std::string Zeile(int r) {
        return E().Tabelle.TextMatrix(r + 1, 1) + ": " + E().Tabelle.TextMatrix(r + 1, 10);
    }
    // Checks that `text` names exactly these rows, one a line below the head line.
    void NenntDieZeilen(const std::string& text) { NenntDieZeilen(text, GetParam().ausserhalb); }
    void NenntDieZeilen(const std::string& text, const std::vector<int>& erwartet) {
        std::vector<std::string> zeilen;
        std::size_t ab = 0;
        for (std::size_t nl; (nl = text.find('\n', ab)) != std::string::npos; ab = nl + 1)
            zeilen.push_back(text.substr(ab, nl - ab));
        zeilen.push_back(text.substr(ab));
        ASSERT_GE(zeilen.size(), 1u);
        EXPECT_EQ(zeilen.front(), T(48, 6));
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
            ASSERT_LT(i + 1, zeilen.size()) << text;
            EXPECT_TRUE(zeilen[i + 1].starts_with(Zeile(erwartet[i]))) << zeilen[i + 1];
        }
        const std::size_t schluss = text.ends_with(T(50, 6)) ? 1 : 0;
        EXPECT_EQ(zeilen.size(), 1 + erwartet.size() + schluss) << text;
    }
    // Types `text` into parameter row `r` as a person does, and Enter.
    void Eingeben(int r, const std::string& text) {
        E().Tabelle.ClickCell(r + 1, 10);
        for (char c : text) {
            int taste = c;
            E().Tabelle.HandleKeyDown(taste, 0);
        }
        int enter = 13;
        E().Tabelle.HandleKeyDown(enter, 0);
    }

    std::unique_ptr<Editorzugang> zugang_;
    std::deque<std::function<void()>> schritte_;
    fs::path gemacht_;
    Antwort antwort = Antwort::Nein;
    std::vector<std::string> lesemeldungen, fragen, andere;
    std::vector<int> schreibungenBeiFrage;
    std::vector<Bytes> speicherBeiFrage;
};

TEST_P(FileValueLimitsTest, TheRowsAreNamedAndMarkedAndTheWriteAsksBeforeItSendsThem) {
    R().M().ClearLogs();
    const Bytes vorher = Speicher();
    DateiLaden();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(E().Statuszeile.Caption(), T(49, 6));
    EXPECT_EQ(E().Statuszeile.BackColor(), Parametereditor::kGelb);
    ASSERT_EQ(lesemeldungen.size(), 1u) << "the rows are named as the file is read";
    NenntDieZeilen(lesemeldungen[0]);
    EXPECT_EQ(Markiert(), GetParam().ausserhalb);
    EXPECT_FALSE(Box().Visible());

    // No (the default button): nothing goes out.
    antwort = Antwort::Nein;
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(fragen.size(), 1u);
    NenntDieZeilen(fragen[0]);
    EXPECT_EQ(schreibungenBeiFrage[0], 0) << "nothing was sent before the answer";
    EXPECT_EQ(speicherBeiFrage[0], vorher);
    EXPECT_EQ(Blockschreibungen(), 0);
    EXPECT_EQ(Speicher(), vorher);
    EXPECT_EQ(E().Statuszeile.Caption(), T(29, 6));
    EXPECT_EQ(Markiert(), GetParam().ausserhalb) << "the rows stay marked";

    // Yes: the file's values go out.
    antwort = Antwort::Ja;
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(fragen.size(), 2u);
    EXPECT_EQ(schreibungenBeiFrage[1], 0);
    EXPECT_GE(Blockschreibungen(), 1);
    EXPECT_EQ(E().Statuszeile.Caption(), T(21, 6));
    EXPECT_NE(Speicher(), vorher);
    EXPECT_EQ(Markiert(), std::vector<int>{}) << "the machine holds them now";
    EXPECT_EQ(andere, std::vector<std::string>{});
}

TEST_P(FileValueLimitsTest, TheMachinesOwnValuesOutsideTheLimitsGoBackWithoutAQuestion) {
    antwort = Antwort::Ja;
    DateiLaden();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> gezeigt;
    for (int r : GetParam().ausserhalb) gezeigt.push_back(E().Tabelle.TextMatrix(r + 1, 10));
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(E().Statuszeile.Caption(), T(21, 6));
    ASSERT_EQ(fragen.size(), 1u);

    // The block read back holds the values outside their limits: shown, not marked.
    E().ReadMaschine.ClickByUser();
    EXPECT_EQ(E().Statuszeile.Caption(), T(18, 6));
    for (std::size_t i = 0; i < gezeigt.size(); ++i)
        EXPECT_EQ(E().Tabelle.TextMatrix(GetParam().ausserhalb[i] + 1, 10), gezeigt[i]);
    EXPECT_EQ(Markiert(), std::vector<int>{});

    const int r = GetParam().getippt;
    const std::string neu = E().Tabelle.TextMatrix(r + 1, 10) == "1" ? "2" : "1";
    Eingeben(r, neu);
    ASSERT_EQ(E().Tabelle.TextMatrix(r + 1, 10), neu) << "the typed value was taken";
    R().M().ClearLogs();
    const Bytes vorher = Speicher();
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(fragen.size(), 1u) << "no question for the machine's own values";
    EXPECT_EQ(E().Statuszeile.Caption(), T(21, 6));
    EXPECT_GE(Blockschreibungen(), 1);
    EXPECT_NE(Speicher(), vorher);
    EXPECT_EQ(andere, std::vector<std::string>{});
}

// A default file is a file: its values outside their limits are named, marked and asked about
// before a write sends them, as a value file's are.
TEST_P(FileValueLimitsTest, ADefaultFileIsCheckedAsAValueFileIs) {
    DateiMachen();
    ASSERT_FALSE(HasFatalFailure());
    AlsStandarddatei();
    R().M().ClearLogs();
    const Bytes vorher = Speicher();
    E().ReadStandard.ClickByUser();
    ASSERT_EQ(lesemeldungen.size(), 1u) << "the rows are named as the defaults are taken";
    NenntDieZeilen(lesemeldungen[0]);
    EXPECT_EQ(E().Statuszeile.Caption(), T(49, 6));
    EXPECT_EQ(Markiert(), GetParam().ausserhalb);

    antwort = Antwort::Nein;
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(fragen.size(), 1u);
    NenntDieZeilen(fragen[0]);
    EXPECT_EQ(Blockschreibungen(), 0);
    EXPECT_EQ(Speicher(), vorher);
    EXPECT_EQ(E().Statuszeile.Caption(), T(29, 6));
}

std::function<std::unique_ptr<Editorzugang>()> Standard() {
    return [] { return std::make_unique<StandardZugang>(); };
}
template <class S, class E>
std::function<std::unique_ptr<Editorzugang>()> Modul(int typ, sim::Family familie, int adresse,
                                                     testsupport::Leitungen leitungen) {
    return [=] { return std::make_unique<ModulZugang<S, E>>(typ, familie, adresse, leitungen); };
}
template <class E>
std::function<std::unique_ptr<Editorzugang>()> Einzel(
    sim::Family familie, int typ, std::function<void(singletest::SingleRig&)> vorher = {}) {
    return [=] { return std::make_unique<EinzelZugang<E>>(familie, typ, vorher); };
}

// The compact controller's sample lists allow a byte everywhere: two rows narrowed, and a
// controller that switches service mode itself.
void KompaktVorbereiten(singletest::SingleRig& r) {
    sim::SetHeadSoftware(r.M(), 40);
    const std::string rest = ";1;\"Einstellwert der Kompaktsteuerung\";\"1\";0;";
    r.ListenzeileErsetzen("Kompakt\\", "Parameter_TV1318", 3,
                          "3;\"Kompaktwert 4\"" + rest + "10;1;;0;0;1");
    r.ListenzeileErsetzen("Kompakt\\", "Parameter_TV1318", 7,
                          "7;\"Kompaktwert 8\"" + rest + "100;1;;0;0;1");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, FileValueLimitsTest,
    ::testing::Values(
        // Betriebsstunden 24445 h (max 2000), Richtungswechsel 104 (max 1), Pedalkennlinie 132
        // (max 3).
        Grenzfall{"standard drive module",
                  Standard(),
                  {{16, {0x7D, 0x5F}}, {23, {104}}, {24, {132}}},
                  -1,
                  {16, 23, 24},
                  1},
        Grenzfall{"hybrid module clean module",
                  Modul<parameter::M_Hybridmodul_Parameter_Auswahl,
                        parameter::M_Hybridmodul_Parameter_Modul>(
                      50, sim::Family::HybridModule, 5, testsupport::Leitungen::NurErsteBibliothek),
                  {{0, {9}}, {12, {0x40, 0x9C}}, {21, {200}}},
                  32,
                  {0, 12, 21},
                  1},
        Grenzfall{
            "STM32 head",
            Modul<parameter::M_KopfSTM32_Parameter_Auswahl, parameter::M_KopfSTM32_Parameter_Modul>(
                150, sim::Family::Stm32Head, 1, testsupport::Leitungen::BeideBibliotheken),
            {{1, {77}}, {2, {0xB8, 0x0B}}, {10, {7}}},
            263,
            {1, 2, 10},
            4},
        Grenzfall{"compact controller",
                  Einzel<parameter::kompaktParameter>(sim::Family::Compact, 20, KompaktVorbereiten),
                  {{3, {99}}, {7, {200}}},
                  -1,
                  {3, 7},
                  1},
        Grenzfall{"hybrid controller",
                  Einzel<parameter::hybridParameter>(sim::Family::Hybrid, 10),
                  {{0, {0x20, 0x4E}}, {10, {0x30, 0x75}}},
                  -1,
                  {0, 5},
                  1},
        // The 32-bit rows: 70000 above 65535, and -5 below 0.
        Grenzfall{"Dravlon controller",
                  Einzel<parameter::DravlonParameter>(sim::Family::Dravlon, 30),
                  {{40, {0x70, 0x11, 0x01, 0x00}}, {48, {0xFB, 0xFF, 0xFF, 0xFF}}},
                  -1,
                  {40, 48},
                  3},
        Grenzfall{"STM32 compact controller",
                  Einzel<parameter::STM32_Kompakt_Parameter>(sim::Family::Stm32Compact, 40),
                  {{0, {99}}, {30, {0xE8, 0xFD}}},
                  -1,
                  {0, 30},
                  1}),
    testsupport::FallName());

// A typed value within its limits stands for the file's: its mark goes, and the question
// names only the rows still the file's.
class FileValueTypedOverTest : public FileValueLimitsTest {};

TEST_P(FileValueTypedOverTest, ATypedValueTakesItsRowsMarkAndQuestionAway) {
    DateiLaden();
    ASSERT_FALSE(HasFatalFailure());
    const auto [zeile, wert] = GetParam().ueberschrieben;
    Eingeben(zeile, wert);
    ASSERT_EQ(E().Tabelle.TextMatrix(zeile + 1, 10), wert);
    std::vector<int> rest;
    for (int r : GetParam().ausserhalb)
        if (r != zeile) rest.push_back(r);
    EXPECT_EQ(Markiert(), rest);
    antwort = Antwort::Nein;
    E().WriteMaschine.ClickByUser();
    ASSERT_EQ(fragen.size(), 1u);
    NenntDieZeilen(fragen[0], rest);
    EXPECT_EQ(Blockschreibungen(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, FileValueTypedOverTest,
    ::testing::Values(Grenzfall{"standard drive module",
                                Standard(),
                                {{23, {104}}, {24, {132}}},
                                -1,
                                {23, 24},
                                1,
                                {23, "1"}},
                      Grenzfall{"compact controller",
                                Einzel<parameter::kompaktParameter>(sim::Family::Compact, 20,
                                                                    KompaktVorbereiten),
                                {{3, {99}}, {7, {200}}},
                                -1,
                                {3, 7},
                                1,
                                {3, "5"}}),
    testsupport::FallName());

}  // namespace

namespace {

// The machine's own block with values outside their limits, saved and loaded back, then read
// from the machine: the read stands for the file, and the next write asks nothing.
class FileValueMachineReadTest : public FileValueLimitsTest {};

TEST_P(FileValueMachineReadTest, AReadAfterTheFileForgetsItsRows) {
    // The machine holds the case's values (its checksum made again).
    auto& modul = R().M().Module(zugang_->Knoten());
    for (const auto& [ab, bytes] : GetParam().dateibytes)
        modul.Write8(static_cast<std::uint8_t>(ab), bytes);
    const Bytes block = modul.Read8(0, 32);
    modul.Write8(32, Bytes{comm::PruefsummeUeber(std::span<const std::uint8_t>(block))});
    E().ReadMaschine.ClickByUser();
    ASSERT_EQ(E().Statuszeile.Caption(), T(18, 6));
    EXPECT_EQ(Markiert(), std::vector<int>{});

    DateiLaden();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(lesemeldungen.size(), 1u);
    EXPECT_EQ(Markiert(), GetParam().ausserhalb);

    E().ReadMaschine.ClickByUser();
    ASSERT_EQ(E().Statuszeile.Caption(), T(18, 6));
    EXPECT_EQ(Markiert(), std::vector<int>{});
    const int r = GetParam().getippt;
    const std::string neu = E().Tabelle.TextMatrix(r + 1, 10) == "1" ? "2" : "1";
    Eingeben(r, neu);
    ASSERT_EQ(E().Tabelle.TextMatrix(r + 1, 10), neu);
    R().M().ClearLogs();
    E().WriteMaschine.ClickByUser();
    EXPECT_EQ(fragen.size(), 0u) << "the machine's own values go back without a question";
    EXPECT_EQ(E().Statuszeile.Caption(), T(21, 6));
    EXPECT_GE(Blockschreibungen(), 1);
}

INSTANTIATE_TEST_SUITE_P(Editors, FileValueMachineReadTest,
                         ::testing::Values(Grenzfall{"standard drive module",
                                                     Standard(),
                                                     {{16, {0x7D, 0x5F}}, {23, {104}}, {24, {132}}},
                                                     -1,
                                                     {16, 23, 24},
                                                     1}),
                         testsupport::FallName());

}  // namespace
