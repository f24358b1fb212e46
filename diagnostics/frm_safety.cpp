/*
 * Shows the running answers of a sensor module and counts them until the user ends the readout.
 * OnActivate clears the state of the last run and then stays inside Auslesen, whose loop handles
 * window events and calls AntwortZeigen when the mailbox flags a new answer. The button handlers
 * and OnQueryUnload only set flags, which the loop tests after each round of events. Taking back
 * the request, closing the port and unloading therefore all happen in one place, at the end of
 * Auslesen.
 */
#include "diagnostics/frm_safety.h"

#include <limits>

#include "comm/command_codes.h"
#include "comm/engine_reset.h"
#include "comm/mailbox_posting.h"
#include "diagnostics/developer_numbers.h"
#include "shell/application.h"
#include "shell/window_services.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace diagnostics {

using state::Gesetzt;
using state::kFalsch;

namespace {

constexpr ui::Color kStreifenGrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kStreifenGruen = ui::Rgb(0, 255, 0);
// A sensor byte carries its distance step in the low five bits and its status in the top two; the
// error bit is one of those two. 0x47 is step 7 with the error bit set. Bit 5 is covered by
// neither mask.
constexpr std::uint8_t kSchrittMaske = 0x1F;
constexpr std::uint8_t kStatusMaske = 0xC0;
constexpr std::uint8_t kFehlerBit = 0x40;
constexpr ui::Twips kSafetyLinks = 600;
constexpr ui::Twips kSafetyZeile = 450;
constexpr ui::Twips kSafetyRechteSpalte = 6600;

// Step 0 is 25 cm, step 7 is 60 cm, and the largest step, 31, is 180 cm.
int SicherheitsAbstandCm(std::uint8_t sensor) { return 25 + 5 * (sensor & kSchrittMaske); }

template <class T>
void SaettigendErhoehen(T& zaehler) {
    // Without this test the counter would wrap to 0; the 16-bit error counters would do so after
    // 65535.
    if (zaehler < std::numeric_limits<T>::max()) ++zaehler;
}

}  // namespace

// Byte 0 is the collective status and bytes 1 to 4 are the sensors, so sensor n lands at index n -
// 1. For sensor 1, 0x47 gives step 7, 60 cm and status 40 in hex.
Sicherheitsanzeige SicherheitsanzeigeVon(const std::uint8_t (&bytes)[5]) {
    Sicherheitsanzeige a;
    a.sammelstatus = "Sammelstatus:  " + Hexzahl(bytes[0]);
    for (int n = 1; n <= 4; ++n) {
        const std::uint8_t s = bytes[n];
        const std::string nummer = std::to_string(n);
        a.sensor[n - 1] = "Sensor" + nummer + ":" + MitVorzeichenstelle(s & kSchrittMaske) +
                          " / " + MitVorzeichenstelle(SicherheitsAbstandCm(s)) + "cm";
        a.status[n - 1] = "Status Sensor" + nummer + ":  " + Hexzahl(s & kStatusMaske);
    }
    return a;
}

frmSafety::frmSafety(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "frmSafety"), umgebung_(anwendung.Umgebung()) {
    Stop.OnClick = [this] { Stop_Click(); };
    AbbruchButton.OnClick = [this] { AbbruchButton_Click(); };
}

// Auslegen later builds on these positions: it takes the left edges from the first label and first
// strip cell, and the rows' tops from here.
void frmSafety::Design() {
    SetCaption("Form1");
    Move(0, 0, 15360, 11520);
    static constexpr const char* kSensorTitel[] = {"Statusbyte", "Sensor 1(links)",
                                                   "Sensor 2(rechts)", "Sensor 3", "Sensor 4"};
    for (int i = 0; i < 5; ++i) {
        ui::Label& l = safety.Add(i);
        l.SetCaption(kSensorTitel[i]);
        l.Move(kSafetyLinks, 300 + i * kSafetyZeile, 4500, 300);
    }
    for (int i = 0; i < 4; ++i) {
        ui::Label& l = sens_stat.Add(i);
        l.SetCaption("Status Sensor" + std::to_string(i + 1));
        l.Move(kSafetyLinks, 2700 + i * kSafetyZeile, 4500, 300);
    }
    Sensorcounter.SetCaption("Label1");
    Sensorcounter.Move(kSafetyLinks, 4700, 9000, 300);
    for (int i = 0; i < 2; ++i) Sensorfehler.Add(i).Move(kSafetyLinks, 5300 + i * kSafetyZeile, 4500, 300);
    for (int k = 0; k < kStreifenZellen; ++k) {
        Sens1Arch.Add(k).Move(kSafetyLinks + k * 400, 6800, 380, 300);
        Sens2Arch.Add(k).Move(kSafetyLinks + k * 400, 7600, 380, 300);
    }
    for (ui::ControlArray<ui::Label>* streifen : {&Sens1Arch, &Sens2Arch})
        for (int k = 0; k < kStreifenZellen; ++k)
            (*streifen)[k].SetBorderStyle(ui::Border::FixedSingle);
    Stop.SetCaption("Stop");
    Stop.Move(kSafetyLinks, 8800, 1500, 450);
    AbbruchButton.SetCaption("Abbruch");
    AbbruchButton.Move(kSafetyLinks + 2000, 8800, 1500, 450);
}

void frmSafety::Auslegen() {
    const ui::App& app = Application();
    state::Programm& p = umgebung_.P();
    Move(0, 0, static_cast<ui::Twips>(app.ScreenWidth() / p.shell.SkalierungX),
         static_cast<ui::Twips>(app.ScreenHeight() / p.shell.SkalierungY));
    const ui::Twips links = safety[0].Left();
    // safety[4] and sens_stat[3] are left out of these loops because they go into the right-hand
    // column below.
    for (int i = 1; i <= 3; ++i) safety[i].SetLeft(links);
    for (int i = 0; i <= 2; ++i) sens_stat[i].SetLeft(links);
    for (int i = 0; i < 2; ++i) Sensorfehler[i].SetLeft(links);
    // Sensors 3 and 4 side by side.
    safety[4].SetTop(safety[3].Top());
    safety[4].SetLeft(kSafetyRechteSpalte);
    sens_stat[3].SetTop(sens_stat[2].Top());
    sens_stat[3].SetLeft(safety[4].Left());
    const ui::Twips streifenLinks = Sens1Arch[0].Left();
    // Taking 5 twips off each of the 30 cells lets the strip end about 150 twips before the
    // window's right edge.
    const ui::Twips zelle = (Width() - streifenLinks) / kStreifenZellen - 5;
    Sens2Arch[0].SetLeft(streifenLinks);
    for (int k = 0; k < kStreifenZellen; ++k) {
        Sens1Arch[k].Move(streifenLinks + k * zelle, Sens1Arch[0].Top(), zelle, Sens1Arch[k].Height());
        Sens2Arch[k].Move(streifenLinks + k * zelle, Sens2Arch[0].Top(), zelle, Sens2Arch[k].Height());
    }
}

void frmSafety::OnActivate() {
    state::Programm& p = umgebung_.P();
    // Swallows one flagged re-activation. At the first opening offen_ is still false, so a flag
    // that happens to be set neither stops the readout nor is cleared.
    if (offen_ && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    if (laeuft_) return;  // the readout of this opening is still on the stack
    offen_ = true;
    umgebung_.HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(0);
    Auslegen();
    // Has to be reset before Auslesen: a value left over from the last "Abbruch" would end the
    // loop before its first round.
    abbruch_ = false;
    antworten_[0] = antworten_[1] = 0;
    fehler_[0] = fehler_[1] = 0;
    position_ = 0;
    vorige_ = 0;
    pause_ = false;
    Auslesen();
}

void frmSafety::Auslesen() {
    state::Programm& p = umgebung_.P();
    ui::Loop& loop = umgebung_.Loop();
    laeuft_ = true;
    // Remembered so that the end closes the port only if this readout opened it; a port that was
    // open before stays open.
    const bool selbstGeoeffnet = !umgebung_.KanalOffen();
    // An error in opening is ignored: the request then fails in the engine.
    if (selbstGeoeffnet) umgebung_.KanalOffenSetzen(true);
    comm::KommandoPosten(p, comm::KommandoSafetyStatus);
    umgebung_.PollTaktSchalten(true);
    // Cleared before the first DoEvents, so that a flag left from earlier is not shown as an
    // answer to this request.
    p.postfach.SafetyDatenNeu = kFalsch;
    while (!abbruch_ && offen_) {
        loop.DoEvents();
        // Asks offen_ again because the window may have been closed during DoEvents, and
        // AntwortZeigen writes to its labels.
        if (offen_ && Gesetzt(p.postfach.SafetyDatenNeu)) {
            AntwortZeigen();
            p.postfach.SafetyDatenNeu = kFalsch;
        }
    }
    // Nothing more goes to the module: the engine would repeat 41 for good, and a port left
    // open would turn the next click on the computer picture into a disconnect.
    comm::AnfrageZuruecknehmen(p);
    if (selbstGeoeffnet && umgebung_.KanalOffen()) {
        // A 41 still on the line is forgotten: its answer awaited on a closed port would be a
        // port error.
        comm::TelegrammVergessen(
            p, {.antwortWaechterAus = [this] { umgebung_.AntwortWaechterSchalten(false); },
                .kanalPufferLeeren = {},
                .pollIntervallSetzen = {}});
        umgebung_.KanalOffenSetzen(false);
    }
    laeuft_ = false;
    // After "Abbruch" the window is still loaded and goes now; if the user closed it, it is
    // already gone.
    if (Loaded()) Unload();
}

void frmSafety::AntwortZeigen() {
    const auto& s = umgebung_.P().postfach.SafetyStatus;
    const std::uint8_t bytes[5] = {s[0], s[1], s[2], s[3], s[4]};
    const Sicherheitsanzeige a = SicherheitsanzeigeVon(bytes);
    safety[0].SetCaption(a.sammelstatus);
    for (int n = 0; n < 4; ++n) {
        safety[n + 1].SetCaption(a.sensor[n]);
        sens_stat[n].SetCaption(a.status[n]);
    }
    // Only the values 1 and 2 are counted; an answer with another collective status raises neither
    // counter.
    if (bytes[0] == 1) SaettigendErhoehen(antworten_[0]);
    if (bytes[0] == 2) SaettigendErhoehen(antworten_[1]);
    Sensorcounter.SetCaption("Werte Sensor1: " + MitVorzeichenstelle(antworten_[0]) +
                             "     Werte Sensor2: " + MitVorzeichenstelle(antworten_[1]));
    for (int i = 0; i < 2; ++i) {
        // Counts answers with the error bit, not separate faults: a sensor that reports an error
        // in ten answers adds ten. Counting goes on while the strips are paused.
        if (bytes[i + 1] & kFehlerBit) SaettigendErhoehen(fehler_[i]);
        Sensorfehler[i].SetCaption("Anzahl Fehler: " + MitVorzeichenstelle(fehler_[i]));
    }
    if (pause_) return;
    for (int i = 0; i < 2; ++i) {
        ui::ControlArray<ui::Label>& streifen = i == 0 ? Sens1Arch : Sens2Arch;
        // Grey before green matters at the first answer, when both indexes are 0 and the cell must
        // end up green. After cell 29 the strip starts again at cell 0, and older distances stay
        // readable until they are overwritten.
        streifen[vorige_].SetBackColor(kStreifenGrau);
        streifen[position_].SetBackColor(kStreifenGruen);
        streifen[position_].SetCaption(MitVorzeichenstelle(SicherheitsAbstandCm(bytes[i + 1])));
    }
    vorige_ = position_;
    position_ = (position_ + 1) % kStreifenZellen;
}

void frmSafety::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // Closing ends the readout like "Abbruch"; the readout itself then finds the window unloaded.
    offen_ = false;
}

}  // namespace diagnostics
