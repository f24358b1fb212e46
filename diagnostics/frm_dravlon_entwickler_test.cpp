/*
 * Works a connected controller by hand through the one request mailbox of state::Programm: single
 * or repeated reads, a write, a mode switch and a long-running read test. The read, write and test
 * handlers take tool groups away, post a request and wait while the event loop keeps running, so
 * further clicks arrive nested inside the waiting handler. Such a click stops a run by changing
 * stopp_ or a check box, which the running loop looks at. The unloading clears offen_, and the
 * runs then leave without giving the groups back.
 */
#include "diagnostics/frm_dravlon_entwickler_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/single_service_mode.h"
#include "diagnostics/developer_inputs.h"
#include "diagnostics/developer_numbers.h"
#include "shell/refused_post_notice.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace diagnostics {

using state::kFalsch;
using state::kWahr;

namespace {

constexpr ui::Color kEingabeGelb = ui::Rgb(255, 255, 0);
constexpr int kHoechsteSchreibanzahl = 64;
constexpr int kLetzteAchtBitAdresse = 255;
constexpr int kZufallsSekunden = 10;

// The four reads of one endurance cycle: the parameter block from 16, 238 bytes.
struct Dauerlesung {
    std::int32_t adresse;
    int anzahl;
    bool stoppbar;  // the wait ends on Stop too (read 2 waits for its answer)
};
// The blocks join without gap or overlap: 16 + 64 = 80, 80 + 64 = 144, 144 + 64 = 208, and 208 +
// 46 ends before 254. The index of a block is also the index of its check box in Parametergruppe,
// whose captions count from the start of the parameter block, so address 80 is offset 64.
constexpr std::array<Dauerlesung, 4> kDauerlesungen = {{
    {16, 64, true}, {80, 64, false}, {144, 64, true}, {208, 46, true}}};

// Text without a readable number counts as 0. That is a valid address and data byte, while as a
// write count it is refused.
std::int64_t EingabefeldWert(const ui::TextBox& feld) { return ZahlLesen(feld.Text()).value_or(0); }

}  // namespace

DravlonEntwicklerTest::DravlonEntwicklerTest(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "DravlonEntwicklerTest"), a_(anwendung) {
    ZyklusOn.OnClick = [this] { ZyklusOn_Click(); };
    RandomZyklus.OnClick = [this] { RandomZyklus_Click(); };
    ReadStop.OnClick = [this] { ReadStop_Click(); };
    ReadStart.OnClick = [this] { ReadStart_Click(); };
    WriteStart.OnClick = [this] { WriteStart_Click(); };
    ParamodeOn.OnClick = [this] { ParamodeOn_Click(); };
    ParamodeOff.OnClick = [this] { ParamodeOff_Click(); };
    Start.OnClick = [this] { Start_Click(); };
    Pause.OnClick = [this] { Pause_Click(); };
    // Editing the pause length acts like a click on Stop. gesperrt_ keeps Design's own filling of
    // the field from being taken for such an edit.
    Zykluspause.OnChange = [this] {
        if (!gesperrt_) Pause_Click();
    };
    // Leaving one of these fields rewrites it as the decimal number read from it. The lambda
    // copies the pointer, which stays valid after the loop because the boxes are members of the
    // window.
    for (ui::TextBox* feld : {&AbsAdr, &AbsWriteAdr, &WriteDatenLow, &WriteDatenHigh})
        feld->OnLostFocus = [feld] { Dezimal(*feld); };
}

void DravlonEntwicklerTest::Design() {
    gesperrt_ = true;
    SetCaption("Entwicklungsbegleitende Test T13/T17/T21");
    SetBorderStyle(ui::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    Move(0, 0, 11400, 9000);
    const auto zeile = [](ui::Label& l, const char* text, ui::Twips oben) {
        l.SetCaption(text);
        l.Move(150, oben, 4600, 250);
    };
    // The box starts 40 twips above its label so that both share a centre line: in row 350 the
    // label spans 350 to 600 and the box 310 to 640, both centred on 475.
    const auto feld = [](ui::TextBox& t, const char* text, ui::Twips links, ui::Twips oben) {
        t.SetText(text);
        t.Move(links, oben - 40, 900, 330);
    };

    FrameLesen.SetCaption("Daten Lesen");
    FrameLesen.Move(150, 100, 5500, 4300);
    zeile(LabelAbsAdr, "Absolut Leseadresse/dez:                       (hex: &&hxx)", 350);
    feld(AbsAdr, "0", 4400, 350);
    zeile(LabelDatenLow, "Datenbyte-low/dez:                 /hex:", 800);
    feld(DatenLow, "", 3350, 800);
    feld(DatenLowHex, "", 4400, 800);
    zeile(LabelDatenHigh, "Datenbyte-high/dez:                /hex:", 1250);
    feld(DatenHigh, "", 3350, 1250);
    feld(DatenHighHex, "", 4400, 1250);
    ZyklusOn.SetCaption("zyklisches Lesen");
    ZyklusOn.Move(150, 1750, 2500, 300);
    RandomZyklus.SetCaption("Random Zyklus");
    RandomZyklus.Move(150, 2150, 2500, 300);
    RandomZyklusZahl.Move(2800, 2180, 500, 250);
    LabelSekunde.SetCaption("s");
    LabelSekunde.Move(3350, 2180, 200, 250);
    LabelSekunde.SetVisible(false);
    zeile(LabelAnzReadZyklen, "Anzahl Lesezyklen:", 2650);
    AnzReadZyklen.Move(3350, 2650, 1900, 250);
    ReadStart.SetCaption("Start");
    ReadStart.Move(150, 3500, 1500, 450);
    ReadStop.SetCaption("Stop");
    ReadStop.Move(1800, 3500, 1500, 450);

    FrameSchreiben.SetCaption("Daten Schreiben");
    FrameSchreiben.Move(5800, 100, 5400, 4300);
    const auto szeile = [](ui::Label& l, const char* text, ui::Twips oben) {
        l.SetCaption(text);
        l.Move(150, oben, 4000, 250);
    };
    szeile(LabelAbsWriteAdr, "Absolut Schreibadresse:                       (hex: &&hxx)", 350);
    feld(AbsWriteAdr, "0", 4300, 350);
    szeile(LabelWriteDatenLow, "Datenbyte-low/dez:                       (hex: &&hxx)", 800);
    feld(WriteDatenLow, "0", 4300, 800);
    szeile(LabelWriteDatenHigh, "Datenbyte-high/dez:                       (hex: &&hxx)", 1250);
    feld(WriteDatenHigh, "0", 4300, 1250);
    szeile(LabelAnzWriteDaten, "Anzahl Schreibdaten:   (max 64 ab Adresse)", 1700);
    feld(AnzWriteDaten, "2", 4300, 1700);
    WriteStart.SetCaption("Start");
    WriteStart.Move(150, 3500, 1500, 450);

    FrameParamode.SetCaption("Parametriermodus ein-/ausschalten");
    FrameParamode.Move(150, 4500, 5500, 1300);
    ParamodeOn.SetCaption("Parametriermode einschalten");
    ParamodeOn.Move(150, 350, 4000, 300);
    ParamodeOff.SetCaption("Parametriermode ausschalten");
    ParamodeOff.Move(150, 800, 4000, 300);

    FrameDauertest.SetCaption("zyklisches Lesen aller Parameter - Kommunikationsdauertest");
    FrameDauertest.Move(150, 5900, 11050, 2500);
    static constexpr const char* kGruppen[] = {
        "Lesen Parameter Offset 0 - 63", "Lesen Parameter Offset 64- 127",
        "Lesen Parameter Offset 128 -191", "Lesen Parameter Offset 192 -237"};
    for (int i = 0; i < 4; ++i) {
        ui::CheckBox& c = Parametergruppe.Add(i);
        c.SetContainer(&FrameDauertest);
        c.SetCaption(kGruppen[i]);
        c.Move(150, 350 + 420 * i, 3600, 300);
    }
    zeile(LabelZykluspause, "Zykluspause in Sekunden:", 350);
    LabelZykluspause.SetLeft(4200);
    feld(Zykluspause, "0", 8500, 350);
    zeile(LabelZyklus, "Anzahl fehlerfreier Lesezyklen:", 800);
    LabelZyklus.SetLeft(4200);
    Zyklus.Move(8500, 800, 1500, 250);
    Start.SetCaption("Start");
    Start.Move(4200, 1700, 1500, 450);
    Pause.SetCaption("Stop");
    Pause.Move(5900, 1700, 1500, 450);

    for (ui::TextBox* t : {&AbsAdr, &AbsWriteAdr, &WriteDatenLow, &WriteDatenHigh})
        t->SetBackColor(kEingabeGelb);

    // The state of a fresh loading.
    Start.SetEnabled(true);
    Pause.SetEnabled(false);
    Zyklus.SetCaption("0");
    ReadStop.SetEnabled(false);
    RandomZyklus.SetEnabled(false);
    ZyklusOn.SetValue(0);
    zyklen_ = 0;
    gesperrt_ = false;
}

void DravlonEntwicklerTest::OnLoad() {
    // Not in Design: the reset after an unloading runs it while the closed tools unwind.
    offen_ = true;
    stopp_ = false;
    // Start_Click leaves a closed window before it clears this flag, so it can still be set from
    // the last run.
    dauertestAktiv_ = false;
}

void DravlonEntwicklerTest::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // Ends every wait, a cyclic read and the endurance test.
    offen_ = false;
    stopp_ = true;
    state::Programm& p = a_.P();
    // Start_Click returns early once the window is closed, before its own release of the line.
    // What it has set is therefore taken back here.
    p.entwickler.EntwicklerTestLaeuft = kFalsch;
    comm::LeitungFreigeben(p);
}

void DravlonEntwicklerTest::Dezimal(ui::TextBox& feld) {
    feld.SetText(std::to_string(EingabefeldWert(feld)));
}

void DravlonEntwicklerTest::GruppenFreigeben(bool lesen, bool schreiben, bool modus,
                                             bool dauertest) {
    FrameLesen.SetEnabled(lesen);
    FrameSchreiben.SetEnabled(schreiben);
    FrameParamode.SetEnabled(modus);
    FrameDauertest.SetEnabled(dauertest);
}

// Counts changes of Sekunden2 and not its value, so a wrap of the counter does no harm. The first
// change can come right after the start, which makes a wait of 3 last between two and three ticks.
// Several changes within one DoEvents count as one.
void DravlonEntwicklerTest::SekundenAbwarten(const std::function<int()>& mal) {
    const state::Programm& p = a_.P();
    ui::Loop& loop = a_.Loop();
    std::int16_t zuletzt = p.protokoll.Sekunden2;
    int wechsel = 0;
    // The limit is asked again in each pass, so a change of it takes effect during the wait. A
    // limit of 0 or below returns without running the loop.
    while (offen_ && wechsel < mal()) {
        loop.DoEvents();
        if (p.protokoll.Sekunden2 != zuletzt) {
            zuletzt = p.protokoll.Sekunden2;
            ++wechsel;
        }
    }
}

// Reads anzahl bytes from the head and blocks until the wait ends. True means that the answer is
// complete and lies in postfach.LeseDaten from index 0. False covers a refused post, a broken-off
// wait, Stop and the closing alike, so callers look at offen_ and stopp_ to tell them apart.
bool DravlonEntwicklerTest::Lesen(std::int32_t adresse, int anzahl, bool stoppbar) {
    state::Programm& p = a_.P();
    const comm::Postergebnis gepostet =
        comm::LesenPosten(p, comm::KommandoLesenAnfrage, p.module.KopfAdresse, adresse, anzahl);
    if (gepostet != comm::Postergebnis::Gepostet) {
        shell::KeineMaschineMelden(a_.Umgebung(), gepostet);
        return false;
    }
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, a_.Loop(),
        {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
         &p.postfach.LeseFertig, [this, stoppbar] { return !offen_ || (stoppbar && stopp_); }});
    // A read given up by Stop or the closing must not go out after all.
    if (e == comm::Warteergebnis::Zusatzende) comm::AnfrageZuruecknehmen(p);
    return e == comm::Warteergebnis::Fertig;
}

// --- read group -------------------------------------------------------------------------------

void DravlonEntwicklerTest::ZyklusOn_Click() {
    const bool an = ZyklusOn.Value() == 1;
    RandomZyklus.SetEnabled(an);
    if (!an) ReadStop.SetEnabled(false);
}

void DravlonEntwicklerTest::RandomZyklus_Click() {
    LabelSekunde.SetVisible(RandomZyklus.Value() == 1);
}

// Stop just unticks the check box. The reading under way, which is posted as not stoppable, and a
// random pause after it still run to their end before the loop sees the change.
void DravlonEntwicklerTest::ReadStop_Click() { ZyklusOn.SetValue(0); }

void DravlonEntwicklerTest::ReadStart_Click() {
    state::Programm& p = a_.P();
    GruppenFreigeben(true, false, false, false);
    ReadStart.SetEnabled(false);
    AnzReadZyklen.SetCaption("0");
    if (ZyklusOn.Value() == 1) ReadStop.SetEnabled(true);
    for (ui::TextBox* t : {&DatenLow, &DatenHigh, &DatenLowHex, &DatenHighHex}) t->SetText("");
    RandomZyklusZahl.SetCaption("");
    const std::int64_t adresse = EingabefeldWert(AbsAdr);
    int lesungen = 0;
    // The request carries one address byte: another address is not read at all.
    bool weiter = adresse >= 0 && adresse <= kLetzteAchtBitAdresse;
    // An address such as 300 skips the loop altogether; the code after it still gives the groups
    // back, and the count stays at 0.
    while (weiter) {
        if (!Lesen(static_cast<std::int32_t>(adresse), 2, false)) break;
        DatenLow.SetText(std::to_string(p.postfach.LeseDaten[0]));
        DatenHigh.SetText(std::to_string(p.postfach.LeseDaten[1]));
        DatenLowHex.SetText(Hexzahl(p.postfach.LeseDaten[0]));
        DatenHighHex.SetText(Hexzahl(p.postfach.LeseDaten[1]));
        AnzReadZyklen.SetCaption(std::to_string(++lesungen));
        // RandomZyklus may still be ticked from an earlier cyclic read while disabled, so its tick
        // counts only when the box is also enabled.
        if (RandomZyklus.Value() == 1 && RandomZyklus.Enabled()) {
            // Scales the draw to whole numbers from 1 to 10: a draw of 0.37 gives 3.7, cut to 3,
            // plus 1 makes 4.
            const int n = static_cast<int>(std::floor(kZufallsSekunden * Application().Rnd())) + 1;
            RandomZyklusZahl.SetCaption(MitVorzeichenstelle(n));
            SekundenAbwarten([n] { return n; });
        }
        weiter = offen_ && ZyklusOn.Value() == 1 && p.postfach.KommAbbruch != 1;
    }
    if (!offen_) return;
    GruppenFreigeben(true, true, true, true);
    ReadStart.SetEnabled(true);
    RandomZyklusZahl.SetCaption("");
}

// --- write group ------------------------------------------------------------------------------

void DravlonEntwicklerTest::WriteStart_Click() {
    state::Programm& p = a_.P();
    // The read group too: a read would replace the write in the mailbox.
    GruppenFreigeben(false, false, false, false);
    const std::int64_t low = EingabefeldWert(WriteDatenLow);
    const std::int64_t high = EingabefeldWert(WriteDatenHigh);
    const std::int64_t adresse = EingabefeldWert(AbsWriteAdr);
    const std::int64_t anzahl = EingabefeldWert(AnzWriteDaten);
    // Tests the 64-bit values before they are narrowed; otherwise an entry of 300 would be sent as
    // 44.
    const auto istByte = [](std::int64_t z) { return z >= 0 && z <= kLetzteAchtBitAdresse; };
    if (istByte(low) && istByte(high) && istByte(adresse) && anzahl >= 1 &&
        anzahl <= kHoechsteSchreibanzahl) {
        // With a count of 4, low 16 and high 2 this sends 16, 2, 0, 0; with a count of 1 the high
        // byte is checked but not sent.
        std::vector<std::uint8_t> daten(static_cast<std::size_t>(anzahl), 0);
        daten[0] = static_cast<std::uint8_t>(low);
        if (anzahl > 1) daten[1] = static_cast<std::uint8_t>(high);
        const comm::Postergebnis gepostet =
            comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, p.module.KopfAdresse,
                                  static_cast<std::int32_t>(adresse), daten);
        shell::KeineMaschineMelden(a_.Umgebung(), gepostet);
        // Only a posted request has an answer to wait for. The wait does not look at stopp_, so
        // closing the window gives a write up but Stop does not.
        if (gepostet == comm::Postergebnis::Gepostet)
            comm::KommandoAbwarten(
                p, a_.Loop(),
                {comm::Kommandocodes::MitFolgeschritten(comm::KommandoSchreibenAnfrage),
                 &p.postfach.SchreibFertig, [this] { return !offen_; }});
    }
    if (!offen_) return;
    GruppenFreigeben(true, true, true, true);
}

// --- parameter mode ---------------------------------------------------------------------------

void DravlonEntwicklerTest::ParamodeOn_Click() {
    if (OhneMaschineGesagt()) return;
    comm::DravlonServiceModusEin(a_.P(), a_.Loop());
}
void DravlonEntwicklerTest::ParamodeOff_Click() {
    if (OhneMaschineGesagt()) return;
    comm::DravlonServiceModusAus(a_.P(), a_.Loop());
}

bool DravlonEntwicklerTest::OhneMaschineGesagt() {
    // The mode routines send nothing, and say nothing, once the link was given up (a drop or a
    // disconnect, until the next connect) or where the seam refuses their write for want of a
    // link: the technician reads it here.
    const state::Programm& p = a_.P();
    const bool ohneLink =
        p.postfach.KommAbbruch == 1 || comm::LeitungFuer(p, this, comm::KommandoSchreibenAnfrage) ==
                                           comm::Leitungsurteil::NichtOnline;
    return ohneLink && shell::KeineMaschineMelden(a_.Umgebung(), comm::Postergebnis::NichtOnline);
}

// --- endurance test ---------------------------------------------------------------------------

void DravlonEntwicklerTest::Start_Click() {
    state::Programm& p = a_.P();
    GruppenFreigeben(false, false, false, true);
    Start.SetEnabled(false);
    stopp_ = false;
    dauertestAktiv_ = true;
    while (p.postfach.KommAbbruch != 1 && !stopp_ && offen_) {
        Pause.SetEnabled(true);
        for (int i = 0; i < 4; ++i) {
            Parametergruppe[i].SetEnabled(true);
            Parametergruppe[i].SetValue(0);
        }
        p.entwickler.EntwicklerTestLaeuft = kWahr;
        comm::LeitungBelegen(p);
        bool alle = true;
        // Ends at the first failed read, so the ticks show how far the cycle came: if the third
        // read fails, boxes 0 and 1 are ticked.
        for (std::size_t i = 0; i < kDauerlesungen.size() && alle; ++i) {
            const Dauerlesung& l = kDauerlesungen[i];
            alle = Lesen(l.adresse, l.anzahl, l.stoppbar);
            if (alle) Parametergruppe[static_cast<int>(i)].SetValue(1);
        }
        if (alle) {
            Zyklus.SetCaption(std::to_string(++zyklen_));
            // A fixed wait of one change precedes the entered pause, so a pause of 0 still
            // separates the cycles and one of 5 gives 6 changes.
            SekundenAbwarten([] { return 1; });
            SekundenAbwarten([this] { return static_cast<int>(EingabefeldWert(Zykluspause)); });
        } else if (offen_) {
            GruppenFreigeben(true, true, true, true);
            // Start comes back at this point if Stop ended the cycle; after another failure it
            // stays disabled.
            Start.SetEnabled(stopp_);
            Pause.SetEnabled(false);
        }
        if (!offen_) return;
        for (int i = 0; i < 4; ++i) Parametergruppe[i].SetEnabled(false);
    }
    // However the test ended, the main window's menus work again.
    comm::LeitungFreigeben(p);
    dauertestAktiv_ = false;
    // Needed for a Stop during the pause after a good cycle, where the branch above did not run.
    if (stopp_ && offen_) {
        GruppenFreigeben(true, true, true, true);
        Start.SetEnabled(true);
    }
}

// Also reached by editing Zykluspause. Setting stopp_ ends a stoppable read at once and lets any
// other read finish, after which the loop in Start_Click ends.
void DravlonEntwicklerTest::Pause_Click() {
    stopp_ = true;
    Pause.SetEnabled(false);
    // A run whose read still waits gives the groups and Start back when it ends: a click there
    // would post over that read.
    if (dauertestAktiv_ && comm::AnfrageAusstehend(a_.P())) return;
    GruppenFreigeben(true, true, true, true);
    Start.SetEnabled(true);
}

}  // namespace diagnostics
