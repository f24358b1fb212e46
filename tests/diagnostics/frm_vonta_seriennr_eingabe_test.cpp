// The serial and material number window against the simulated machine of each variant: the
// reads and writes on the line in order (the Dravlon serial writes inside its service mode),
// the numbers a re-opened window shows, the enabling rule of "übernehmen", the status line, a
// failed read and the offline test mode.
#include "diagnostics/frm_vonta_seriennr_eingabe.h"

#include <ostream>

#include "comm/command_codes.h"
#include "diagnostics/number_codecs.h"
#include "sim/single_controller_hooks.h"
#include "tests/status/counter_rig.h"
#include "tests/support/case_names.h"

namespace diagnosticstest {
namespace {

using countertest::Anfrage;
using diagnostics::Vonta_SerienNrEingabe;
using platform::Bytes;
using state::kFalsch;
using state::kWahr;

constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

enum class Weg { KopfCpu, Stm32Kompakt, DravlonCan, DravlonSeriell };

class NummernRig : public countertest::ZaehlerRig {
protected:
    explicit NummernRig(Weg weg) : ZaehlerRig(Familie(weg)), weg_(weg) {
        if (weg == Weg::DravlonSeriell) sim::AskForNoRoute(Maschine());
    }
    static sim::Family Familie(Weg weg) {
        switch (weg) {
            case Weg::KopfCpu: return sim::Family::Stm32Head;
            case Weg::Stm32Kompakt: return sim::Family::Stm32Compact;
            default: return sim::Family::Dravlon;
        }
    }
    void Anschliessen() {
        if (weg_ == Weg::KopfCpu) {
            Verbunden();
            p.maschine.Steuerungsfamilie = 5;
            p.verbindung.Online = 1;
        } else {
            Verbinden(weg_ == Weg::Stm32Kompakt ? 4 : 3);
        }
        Ziel().ClearLogs();
    }
    Vonta_SerienNrEingabe& W() {
        if (!w_) w_ = &Fenster<Vonta_SerienNrEingabe>();
        return *w_;
    }
    void Oeffnen() { W().Show(); }
    // Empties the box and types the digits of `text` (the mask's separators stand already).
    static void Eintippen(ui::MaskEdBox& box, const std::string& text) {
        box.SetText("");
        box.ClickByUser();
        std::string ziffern;
        for (char c : text)
            if (c >= '0' && c <= '9') ziffern += c;
        box.TypeText(ziffern);
    }
    // Ticks the numbers to write, types them and clicks "übernehmen".
    void Uebernehmen(const std::string& material, const std::string& serie) {
        if (!material.empty()) {
            W().AuswahlMaterialnummer.ClickByUser();
            Eintippen(W().InputMaterialnummer, material);
        }
        if (!serie.empty()) {
            W().AuswahlSeriennummer.ClickByUser();
            Eintippen(W().InputSeriennummer, serie);
        }
        ASSERT_TRUE(W().Uebernehmen.Enabled());
        W().Uebernehmen.ClickByUser();
    }
    void Wiederoeffnen() {
        W().Unload();
        Oeffnen();
    }
    Weg weg_;
    Vonta_SerienNrEingabe* w_ = nullptr;
};

struct Variantenfall {
    std::string name;
    Weg weg;
    Vonta_SerienNrEingabe::Variante variante;
    // What the window asks on opening and what "übernehmen" of both numbers sends, in order.
    std::vector<Anfrage> lesen;
    std::vector<Anfrage> schreiben;
    friend void PrintTo(const Variantenfall& f, std::ostream* os) { *os << f.name; }
};

const Bytes kMaterialText{'9', '.', '8', '7', '6', '-', '5', '4', '3', '.', '2'};
const Bytes kSerieText{'6', '5', '4', '3', '2', '1'};

class NumberWindowVariantTest : public NummernRig,
                                public ::testing::WithParamInterface<Variantenfall> {
protected:
    NumberWindowVariantTest() : NummernRig(GetParam().weg) {}
    // The head node where the variant reads, module 1 elsewhere.
    static std::vector<Anfrage> MitKnoten(std::vector<Anfrage> anfragen, int knoten) {
        for (Anfrage& a : anfragen)
            if (a.modul == 0) a.modul = knoten;
        return anfragen;
    }
};

// Module 0 in a case stands for the head node (KopfAdresse).
TEST_P(NumberWindowVariantTest, ReadsAndWritesEachNumberWhereItsVariantKeepsIt) {
    const Variantenfall& f = GetParam();
    Anschliessen();
    EXPECT_EQ(W().VarianteJetzt(), f.variante);
    Oeffnen();
    const int knoten = p.module.KopfAdresse;
    EXPECT_EQ(Anfragen(), MitKnoten(f.lesen, knoten));
    // The machine's sample numbers, in either stored form.
    EXPECT_EQ(W().MatNrAktuell.Caption(), "(1.234-567.8)");
    EXPECT_EQ(W().SerNrAktuell.Caption(), "(123456)");
    EXPECT_EQ(W().LabelStatus.Caption(), "");
    EXPECT_EQ(W().LabelStatus.BackColor(), kGrau);
    EXPECT_FALSE(W().Uebernehmen.Enabled());

    Ziel().ClearLogs();
    Uebernehmen("9.876-543.2", "654321");
    EXPECT_EQ(Anfragen(), MitKnoten(f.schreiben, knoten));
    EXPECT_EQ(W().LabelStatus.Caption(), "(14,13)");
    EXPECT_EQ(W().LabelStatus.BackColor(), kGrau);
    EXPECT_EQ(W().AuswahlMaterialnummer.Value(), 0);
    EXPECT_EQ(W().AuswahlSeriennummer.Value(), 0);
    EXPECT_FALSE(W().Uebernehmen.Enabled());
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);

    // Each number on its own, so that a re-read shows exactly what was written.
    Uebernehmen("", "654321");
    Wiederoeffnen();
    EXPECT_EQ(W().SerNrAktuell.Caption(), "(654321)");
    Uebernehmen("9.876-543.2", "");
    Wiederoeffnen();
    EXPECT_EQ(W().MatNrAktuell.Caption(), "(9.876-543.2)");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, NumberWindowVariantTest,
    ::testing::Values(Variantenfall{"STM32 head",
                                    Weg::KopfCpu,
                                    Vonta_SerienNrEingabe::Variante::KopfCpu,
                                    {{5, 1, 640, {11}}, {5, 1, 645, {6}}},
                                    {{11, 1, 640, kMaterialText}, {11, 1, 645, kSerieText}}},
                      Variantenfall{"STM32 compact reads its head and writes module 1",
                                    Weg::Stm32Kompakt,
                                    Vonta_SerienNrEingabe::Variante::Stm32Kompakt,
                                    {{29, 0, 640, {11}}, {29, 0, 645, {6}}},
                                    {{11, 1, 640, kMaterialText}, {11, 1, 645, kSerieText}}},
                      Variantenfall{"Dravlon over CAN",
                                    Weg::DravlonCan,
                                    Vonta_SerienNrEingabe::Variante::DravlonCan,
                                    {{29, 0, 640, {11}}, {29, 0, 645, {6}}},
                                    {{11, 0, 640, kMaterialText}, {11, 0, 645, kSerieText}}},
                      Variantenfall{"Dravlon serial in its service mode, serial number first",
                                    Weg::DravlonSeriell,
                                    Vonta_SerienNrEingabe::Variante::DravlonSeriell,
                                    {{7, 0, 44, {4}}, {7, 0, 105, {4}}},
                                    {{13, 0, 2, {2, 0}},
                                     {13, 0, 44, {0xF1, 0xFB, 0x09}},
                                     {13, 0, 105, {0x98, 0x76, 0x54, 0x32}},
                                     {13, 0, 2, {0, 0}}}}),
    testsupport::FallName());

// --- the mailbox, answered by the test: modules the line cannot tell apart ---------------------

// A request as the window posted it.
struct Gepostet {
    int code;
    int modul;
    int adresse;
    int anzahl;
    friend bool operator==(const Gepostet&, const Gepostet&) = default;
    friend void PrintTo(const Gepostet& g, std::ostream* os) {
        *os << "{" << g.code << ": " << g.modul << "/" << g.adresse << " n" << g.anzahl << "}";
    }
};

struct Postfachfall {
    std::string name;
    int familie;
    bool can;
    std::vector<Gepostet> erwartet;  // the reads of the activation, then the writes of both
    friend void PrintTo(const Postfachfall& f, std::ostream* os) { *os << f.name; }
};

// With the engine stopped the test answers every request at once; the head node is 7.
class NumberWindowMailboxTest : public NummernRig,
                                public ::testing::WithParamInterface<Postfachfall> {
protected:
    NumberWindowMailboxTest() : NummernRig(Weg::KopfCpu) {
        fenster->Timer3.SetEnabled(false);
        p.maschine.Steuerungsfamilie = static_cast<std::int16_t>(GetParam().familie);
        p.verbindung.CanGewuenscht = GetParam().can ? kWahr : kFalsch;
        p.verbindung.Online = 1;
        p.module.KopfAdresse = 7;
        Beantworten();
    }
    void Beantworten() {
        loop.When([this] { return p.postfach.Kommando != 0; },
                  [this] {
                      state::Kommandopostfach& m = p.postfach;
                      const int code = m.Kommando;
                      const bool schreiben = code == 11 || code == 13;
                      const bool modus = code == 3;  // no address or count of its own
                      gepostet.push_back(
                          schreiben
                              ? Gepostet{code, m.SchreibModul, m.SchreibAdresse, m.SchreibAnzahl}
                          : modus ? Gepostet{code, m.LeseModul, 0, 0}
                                  : Gepostet{code, m.LeseModul, m.LeseAdresse, m.LeseAnzahl});
                      if (schreiben) {
                          m.SchreibFertig = kWahr;
                      } else {
                          m.ModulStatusLow = 0x10;  // a Dravlon head reports its service mode
                          m.LeseFertig = kWahr;
                      }
                      m.Kommando = 0;
                      Beantworten();
                  });
    }
    std::vector<Gepostet> gepostet;
};

TEST_P(NumberWindowMailboxTest, PostsEachRequestToItsVariantsModule) {
    Oeffnen();
    Uebernehmen("1.234-567.8", "123456");
    EXPECT_EQ(gepostet, GetParam().erwartet);
    EXPECT_EQ(W().LabelStatus.Caption(), "(14,13)");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, NumberWindowMailboxTest,
    ::testing::Values(
        Postfachfall{"STM32 head",
                     5,
                     false,
                     {{5, 1, 640, 11}, {5, 1, 645, 6}, {11, 1, 640, 11}, {11, 1, 645, 6}}},
        Postfachfall{"STM32 compact",
                     6,
                     true,
                     {{5, 7, 640, 11}, {5, 7, 645, 6}, {11, 1, 640, 11}, {11, 1, 645, 6}}},
        Postfachfall{"Dravlon over CAN",
                     3,
                     true,
                     {{5, 7, 640, 11}, {5, 7, 645, 6}, {11, 7, 640, 11}, {11, 7, 645, 6}}},
        Postfachfall{"Dravlon serial",
                     3,
                     false,
                     {{7, 7, 44, 4},
                      {7, 7, 105, 4},
                      {13, 7, 2, 2},
                      {3, 7, 0, 0},
                      {13, 7, 44, 3},
                      {13, 7, 105, 4},
                      {13, 7, 2, 2}}}),
    testsupport::FallName());

class NumberWindowTest : public NummernRig {
protected:
    NumberWindowTest() : NummernRig(Weg::DravlonSeriell) {}
};

TEST_F(NumberWindowTest, DravlonSerialDecodesTheBinaryAndBcdNumbers) {
    Anschliessen();
    struct Fall {
        Bytes seriell;
        Bytes material;
        const char* serie;
        const char* text;
    };
    const Fall faelle[] = {
        {{0x40, 0xE2, 0xF1, 0x33}, {0x01, 0x23, 0x45, 0x67}, "(123456)", "(0.123-456.7)"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, "(1048575)", "(1.666-666.6)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.serie);
        sim::BusModule& kopf = Ziel().Module(p.module.KopfAdresse);
        kopf.Write8(44, f.seriell);
        kopf.Write8(105, f.material);
        Oeffnen();
        EXPECT_EQ(W().SerNrAktuell.Caption(), f.serie);
        EXPECT_EQ(W().MatNrAktuell.Caption(), f.text);
        W().Unload();
    }
}

// The serial number's write is refused, which gives the link up and unloads the window:
// nothing more is sent, the closed window is not written into, and the run still leaves the
// service mode (the tool records normal operation); with the link kept, the variant test shows
// the leave on the line.
TEST_F(NumberWindowTest, DravlonSerialLeavesServiceModeAfterAFailedWrite) {
    Anschliessen();
    Oeffnen();
    Ziel().ClearLogs();
    Ziel().InjectFault({.kind = sim::FaultKind::AnswerRefused, .command = 13, .after = 1});
    Uebernehmen("", "654321");
    EXPECT_FALSE(W().Loaded());
    EXPECT_EQ(W().LabelStatus.Caption(), "");
    const std::vector<Anfrage> a = Anfragen();
    const int kopf = p.module.KopfAdresse;
    EXPECT_EQ(a, (std::vector<Anfrage>{{13, kopf, 2, {2, 0}}, {13, kopf, 44, {0xF1, 0xFB, 0x09}}}));
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(p.modus.ModusNormal, kWahr);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
}

// A read that does not end done shows the placeholder, never the bytes of another request.
TEST_F(NumberWindowTest, AFailedReadShowsThePlaceholder) {
    Anschliessen();
    Ziel().Module(p.module.KopfAdresse).Write8(44, {0x40, 0xE2, 0x01, 0});
    Oeffnen();
    ASSERT_EQ(W().SerNrAktuell.Caption(), "(123456)");
    W().Hide();
    Ziel().GoSilent();
    W().Show();
    EXPECT_EQ(W().SerNrAktuell.Caption(), diagnostics::SeriennummerPlatzhalter);
    EXPECT_EQ(W().MatNrAktuell.Caption(), diagnostics::MaterialnummerPlatzhalter);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
}

TEST_F(NumberWindowTest, UebernehmenIsEnabledOnlyForCompleteTickedEntries) {
    Offline();
    Oeffnen();
    struct Fall {
        const char* name;
        bool material, serie;
        const char* materialText;
        const char* serieText;
        bool frei;
    };
    const Fall faelle[] = {
        {"nothing ticked", false, false, "1.234-567.8", "123456", false},
        {"material complete", true, false, "1.234-567.8", "", true},
        {"material with a prompt left", true, false, "1.234-567.", "", false},
        {"serial complete", false, true, "", "123456", true},
        {"serial incomplete", false, true, "", "12345", false},
        {"both complete", true, true, "1.234-567.8", "123456", true},
        {"the other ticked entry incomplete", true, true, "1.234-567.8", "1234", false},
        {"the unticked entry does not count", true, false, "1.234-567.8", "12", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        W().Unload();
        Oeffnen();
        Eintippen(W().InputMaterialnummer, f.materialText);
        Eintippen(W().InputSeriennummer, f.serieText);
        if (f.material) W().AuswahlMaterialnummer.ClickByUser();
        if (f.serie) W().AuswahlSeriennummer.ClickByUser();
        EXPECT_EQ(W().Uebernehmen.Enabled(), f.frei);
    }
    // Unticking both disables it again.
    W().AuswahlMaterialnummer.ClickByUser();
    EXPECT_FALSE(W().Uebernehmen.Enabled());
}

TEST_F(NumberWindowTest, OfflineNothingIsReadOrWritten) {
    Anschliessen();
    Offline();
    Oeffnen();
    Uebernehmen("1.234-567.8", "123456");
    EXPECT_TRUE(Anfragen().empty());
    EXPECT_EQ(W().MatNrAktuell.Caption(), "(9.999-999.9)");
    EXPECT_EQ(W().SerNrAktuell.Caption(), "(666666)");
    EXPECT_EQ(W().LabelStatus.Caption(), "(14,13)");
    EXPECT_EQ(W().LabelStatus.BackColor(), kGrau);
    EXPECT_EQ(W().AuswahlSeriennummer.Value(), 0);
    EXPECT_FALSE(W().Uebernehmen.Enabled());
    EXPECT_EQ(umgebung.hilfe.find("SERVICEHELP.HLP") != std::string::npos, true);
    EXPECT_EQ(W().HelpContextID(), 80);
}

class NumberWindowHeadTest : public NummernRig {
protected:
    NumberWindowHeadTest() : NummernRig(Weg::KopfCpu) {}
};

// Another window in front for a moment, as Alt+Tab does.
class Nachbarfenster final : public ui::Form {
public:
    explicit Nachbarfenster(ui::App& a) : ui::Form(a, "frmNachbar") {}

protected:
    void Design() override {}
};

// Back in front while its write waits, the window reads nothing over it: the write's steps
// reach the machine in order and the number is there.
TEST_F(NumberWindowHeadTest, AReturnWhileTheWriteWaitsLeavesTheWriteAlone) {
    Anschliessen();
    Oeffnen();
    Ziel().ClearLogs();
    auto nachbar = ui::MakeForm<Nachbarfenster>(app);
    bool zurueck = false;
    loop.When([this] { return p.postfach.Kommando == comm::KommandoSchreiben16Anfrage; },
              [&] {
                  nachbar->Show();
                  W().Show();
                  zurueck = W().IsActive();
              });
    Uebernehmen("", "111111");
    EXPECT_TRUE(zurueck);
    std::vector<int> befehle;
    for (const Anfrage& a : Anfragen()) befehle.push_back(a.befehl);
    ASSERT_FALSE(befehle.empty());
    EXPECT_EQ(befehle.front(), 11) << "no read went out over the write";
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
}

// While a request of the window waits, "übernehmen" takes no click: a complete entry ticked
// during the opening reads leaves it disabled until they are done, and a write in flight
// keeps it disabled.
TEST_F(NumberWindowHeadTest, UebernehmenTakesNoClickWhileTheWindowWaits) {
    Anschliessen();
    bool beimLesen = true;
    loop.When([this] { return p.postfach.Kommando == comm::KommandoLesen16Anfrage; },
              [&] {
                  W().AuswahlSeriennummer.ClickByUser();
                  Eintippen(W().InputSeriennummer, "654321");
                  beimLesen = W().Uebernehmen.Enabled();
              });
    Oeffnen();
    EXPECT_FALSE(beimLesen);
    ASSERT_TRUE(W().Uebernehmen.Enabled());
    bool beimSchreiben = true;
    loop.When([this] { return p.postfach.Kommando == comm::KommandoSchreiben16Anfrage; },
              [&] { beimSchreiben = W().Uebernehmen.Enabled(); });
    W().Uebernehmen.ClickByUser();
    EXPECT_FALSE(beimSchreiben);
    std::size_t schreibungen = 0;
    for (const Anfrage& a : Anfragen()) schreibungen += a.befehl == 11 ? 1 : 0;
    EXPECT_EQ(schreibungen, 1u);
}

}  // namespace
}  // namespace diagnosticstest
