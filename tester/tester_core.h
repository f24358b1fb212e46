#pragma once
// The window every machine tester is built on: the output frames on the left, the two value
// grids `Messwerttabelle` on the right (0 analog values with their statistics, 1 digital
// inputs), the markers and the grid clicks, activation, the polling loop, the record file and
// the stop of a run.
//
// A tester fills in its screen builder, its request and answer tables, its output codes, its
// send routine and its leave command. The loop runs inside the activation handler and yields
// once per pass; an activation while it runs restarts the run inside the running loop.
//
// The stop of a run (closing the window, or the shell's notice that it is about to end the
// link) waits a little for the request in flight, then, while the machine is online and in
// test mode, sends every output's off code and the leave command, each waited for and bounded
// by five ticks of the seconds counter, so a run never leaves an output switched on. The link
// alone decides (online and the channel open), whoever unloads the window. A run that a lost
// link ends is remembered (outputs_left_on.h), and the next connect of the same family sends
// its off codes and the leave once it has named the type as the run's, before any window may
// post (from test mode, which a tester of the standard set or the STM32 head asks for first,
// since the connect has just left it). What is owed stays owed until the machine has confirmed
// it or turned it down: the line failing under the stop keeps it owed, and a connect the
// technician makes while that stop still waits sends it on the new link. A stop unconfirmed or not
// sent at all (another type) tells the technician, in a notice that stays until its OK, that
// outputs may still be on. In the offline test mode nothing is ever sent.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "state/vb_types.h"
#include "tester/output_queue.h"
#include "tester/outputs_left_on.h"
#include "tester/record_file.h"
#include "tester/recording_settings.h"
#include "tester/slot_values.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}
namespace state {
struct Programm;
}

namespace tester {

inline constexpr ui::Color kMarkeGruen = 0x00FF00;  // a ticked row
inline constexpr ui::Color kMarkeBlau = 0xFF0000;   // the analog row drawn last
inline constexpr int kSlots = 75;
inline constexpr int kAnalogSlots = 50;
inline constexpr int kErsterDigitalSlot = 50;

// A row, slot or frame number as an index into the tables.
inline std::size_t I(int n) { return static_cast<std::size_t>(n); }

class Testerfenster : public ui::Form {
public:
    Testerfenster(ui::App& app, shell::Anwendung& anwendung, std::string name);

    ui::Frame FrameAggregateheading{*this, "FrameAggregateheading"};
    ui::Label LabelAggregateheading{*this, "LabelAggregateheading", &FrameAggregateheading};
    ui::ControlArray<ui::Frame> HauptrahmenAntriebe{*this, "HauptrahmenAntriebe"};
    ui::ControlArray<ui::Frame> OneOption{*this, "OneOption"};
    ui::ControlArray<ui::OptionButton> OneOptionButton{*this, "OneOptionButton"};
    ui::ControlArray<ui::Label> LabelOneOption{*this, "LabelOneOption"};
    ui::ControlArray<ui::Frame> FrameAntrieb{*this, "FrameAntrieb"};
    ui::ControlArray<ui::OptionButton> OptionEin{*this, "OptionEin"};
    ui::ControlArray<ui::OptionButton> OptionAus{*this, "OptionAus"};
    ui::ControlArray<ui::Label> AntriebOnOff{*this, "AntriebOnOff"};
    ui::ControlArray<ui::Frame> FrameHubmotor{*this, "FrameHubmotor"};
    ui::ControlArray<ui::Label> LabelHubmotor{*this, "LabelHubmotor"};
    ui::ControlArray<ui::OptionButton> Heben{*this, "Heben"};
    ui::ControlArray<ui::OptionButton> Senken{*this, "Senken"};
    ui::ControlArray<ui::OptionButton> Halt{*this, "Halt"};
    ui::Frame FrameMesswerteheading{*this, "FrameMesswerteheading"};
    ui::Label LabelMesswerteheading{*this, "LabelMesswerteheading", &FrameMesswerteheading};
    ui::ControlArray<ui::Frame> FrameMesswerte{*this, "FrameMesswerte"};
    ui::ControlArray<ui::FlexGrid> Messwerttabelle{*this, "Messwerttabelle"};
    ui::ControlArray<ui::Label> LabelMesswerte{*this, "LabelMesswerte"};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    state::VbBool FensterAktiv = state::kFalsch;
    state::VbBool MaskeAufgebaut = state::kFalsch;
    state::VbBool OptionenSperren = state::kFalsch;  // the code sets options: clicks do nothing

    void Messwerttabelle_MouseDown(int index);
    void Abbruch_Click();
    // The shell is about to end the link: a shown tester ends its run and closes.
    void VerbindungEndetBald();
    // A connect has named the machine's family and type (shell/connect_notice.h): a run of this
    // window that a lost link ended sends its off codes and the leave now to a machine of the
    // run's type, each waited for as in the stop, once. Another type, or a boot loader, gets
    // nothing; whatever keeps the stop from the machine is said once.
    void VerbindungSteht();

    // The polling loop is on the stack (never more than once).
    bool SchleifeLaeuft() const { return schleifentiefe_ > 0; }
    int HoechsteSchleifentiefe() const { return hoechsteTiefe_; }
    const Ausgabewarteschlange& Warteschlange() const { return warteschlange_; }
    Messwertdatei& Datei() { return datei_; }

protected:
    // --- what a tester supplies ---
    virtual int Hilfekontext() const = 0;
    // Builds the screen of the connected model; false when the model has none.
    virtual bool MaskeAufbauen() = 0;
    virtual void OptionenLoeschen() = 0;
    virtual void AlleAntriebeAusAnzeigen() = 0;
    // Every output's off code, in sending order.
    virtual std::vector<Ausgabecode> AlleAusCodes() const = 0;
    // The codes that open a run; every output's off code unless the tester says otherwise.
    virtual std::vector<Ausgabecode> StartCodes() const { return AlleAusCodes(); }
    // The request of a slot; 0 = the slot is not requested.
    virtual std::int32_t Anfrage(int slot) const = 0;
    virtual bool AnfrageVorbereitet() const = 0;
    virtual void AnfrageVorbereiten(std::int32_t anfrage) = 0;
    virtual void AnfrageVerwerfen() = 0;
    virtual comm::Postergebnis AnfragePosten() = 0;
    // An answer is waiting in the answer fields (a read's LeseFertig by default).
    virtual bool AntwortBereit() const;
    // An answer arrived: decode it, write its line, draw it.
    virtual void AntwortAuswerten() = 0;
    // The slot walk starts over (a run starts, or the walk passed the last slot).
    virtual void ZyklusBeginnt() {}
    // Posts an output code without waiting; the mailbox codes it may occupy.
    virtual comm::Postergebnis AusgabePosten(const Ausgabecode& a) = 0;
    virtual comm::Postergebnis VerlassenPosten() = 0;
    virtual std::uint8_t Ausgabeschritt() const = 0;      // first mailbox code of a write
    virtual std::uint8_t Ausgabeschrittende() const = 0;  // last mailbox code of a write
    // What the stop waits on after posting an output code or the leave: the codes the mailbox
    // may hold meanwhile and the done flag (a write by default), or instead of the flag a test
    // of its own that says the request is through.
    virtual comm::Wartebedingung Ausgabewarten(bool verlassen) const;
    // The state text of a digital input; none leaves the cell as it is.
    virtual std::optional<std::string> Zustandstext(int slot, std::int16_t zustand) const = 0;
    // Shown as a whole number (current value without decimals, the others without ".0").
    virtual bool Ganzzahlig(int /*slot*/) const { return false; }
    virtual Dateinamenregel Namensregel() const { return Dateinamenregel::MitModellUndDatum; }
    // The queue changed (a tester that shows it in shared fields mirrors it there).
    virtual void WarteschlangeGeaendert() {}
    // The close waits for the request in flight until the engine has answered or dropped it,
    // instead of a few seconds at most (not while all windows are being unloaded).
    virtual bool SchliessenWartetAufDieMaschine() const { return false; }
    // Every pass, before the output work, with the mailbox's code (also offline and stopping):
    // a tester that frees its frames once the machine is idle does it here.
    virtual void Leerlauf(std::uint8_t /*kommando*/) {}
    // A slot whose divisor is below 1 shows 0 instead of the unscaled value.
    virtual bool TeilerUnterEinsZeigtNull() const { return false; }
    // The output work of a pass with an idle mailbox: by default the next queued code goes out.
    // A request is posted only when the mailbox is still idle afterwards.
    virtual void Ausgeben();
    // The stop after the leave flags are set: every off code, then the leave command. True when
    // the machine confirmed every off code.
    virtual bool AllesAusUndVerlassen();
    // The machine confirmed an off code of the stop: a tester that shows the output's state
    // shows it off.
    virtual void AusCodeBestaetigt(const Ausgabecode& /*a*/) {}
    // A stop owed to a new connect must first bring the machine into test mode (the connect has
    // just left it), since the machine takes the off codes only there.
    virtual bool OffenerStoppBrauchtTestmodus() const { return false; }
    // Runs after the layout and before a run starts; false leaves the window without polling.
    virtual bool LaufVorbereiten() { return true; }
    // A preparation that reads the machine asks this first. An activation while the loop's own
    // request waits (a ticked row is being read) must not post over it: the preparation and the
    // new run are then owed to the loop's next pass with an idle mailbox, where the loop holds
    // the line and runs them (LaufVorbereiten, then the new run with its start codes), so a
    // return to the window does what it does with nothing ticked. False while the line is busy;
    // an activation outside a running loop then does nothing.
    bool LeitungFuerVorbereitung();
    // The stop switches the outputs off while online also when the machine reports normal
    // operation; the leave command still goes only from test mode (VerlassenFaellig()).
    virtual bool StoppAuchImNormalbetrieb() const { return false; }
    // The stop under way leaves test mode (the machine was in it when the stop began).
    bool VerlassenFaellig() const { return verlassenFaellig_; }
    // A new run inside the running loop (or a loop of its own when none runs): the queue is
    // emptied, the start codes go out, polling begins again at slot 0.
    void LaufNeuStarten() { Testlauf(); }
    // Waits for a request the stop posted, bounded by five ticks of the seconds counter; true
    // when it went through.
    bool Gesendet(comm::Postergebnis gepostet, bool verlassen);
    // A connect came after the stop under way began: the link that stop was for is gone, and
    // nothing more of it may go out (the new link's notice sends what is owed).
    bool StoppAbgeloest() const;
    // The poll tick of a pass; `schnell` while a request is pending.
    virtual std::int32_t Polltakt(bool schnell) const;
    // The poll tick while the close waits for the request in flight and sends the stop. A
    // tester whose stop is several writes (the Dravlon and STM32 compact testers) keeps the
    // run's fast tick, so the off codes reach the machine at once: a lift would otherwise run
    // on to its end switch while each code waits for an idle tick.
    virtual std::int32_t Schliesstakt() const { return kTaktRuhig; }
    static constexpr std::int32_t kTaktRuhig = 500;  // ms, the poll tick at rest
    static constexpr std::int32_t kTaktSchnell = 20;  // ms, while a request is pending

    // --- what the core offers a tester ---
    shell::Anwendung& A() const { return anwendung_; }
    Ausgabewarteschlange& Ausgaben() { return warteschlange_; }
    state::Programm& P() const;
    // The testers' slot table and the recording settings (the state store's).
    Slottabelle& Slots() const { return slots_; }
    Messwertaufzeichnung& Aufzeichnung() const { return aufzeichnung_; }
    // Decodes an analog answer into its slot; the statistics run when the slot is ticked.
    std::int32_t AnalogDekodieren(int slot, Werttyp typ, std::uint8_t low, std::uint8_t high);
    // Draws a ticked analog slot: markers and the four value cells.
    void AnalogZeichnen(int slot);
    // Redraws every ticked digital row from its stored state.
    void DigitalZeichnen();
    // The record line of an answer, when one is due.
    void Aufzeichnen(std::int32_t kennung, int typ, std::uint32_t roh);
    // A drive switched on ticks its current: green marker, statistics reset (not the mean).
    void Ankreuzen(int slot);
    // A click on an output: queued unless the offline test mode is on.
    void AusgabeKlick(const Ausgabecode& a);
    // The all-off click: every output's off code replaces the queue.
    void AlleAusKlick();
    // Shows the first `antriebe` drives' options all clear, or all on "off", and the all-off
    // option clear, with the option clicks locked meanwhile.
    void AntriebsoptionenZeigen(int antriebe, bool aus);
    // Places the all-off option's frame (its own height, or `hoehe` while it has none) with its
    // label and its button (left at `knopfLinks`), captioned and clear; returns the frame.
    ui::Frame& AlleAusOptionAufbauen(ui::Twips links, ui::Twips oben, ui::Twips breite,
                                     ui::Twips hoehe, ui::Twips knopfLinks);
    // The all-off option's top, and the height of a frame that has none of its own.
    static constexpr ui::Twips kAlleAusOben = 1000;
    static constexpr ui::Twips kRahmenHoehe = 450;
    // The font of the screens' captions and options.
    static void Arial(ui::Control& c) { c.SetFontName("Arial"); }
    // The grids of a screen: row counts, columns, heads, fonts.
    void AnalogtabelleAufbauen(int zeilen);
    // The heading above the value tables and value frame 0 (its share of the window's height,
    // its analogue rows) beside the drive frames; `labelOben` places the heading's caption.
    void MesswertkopfAufbauen(ui::Twips labelOben, double hoehe, int zeilen);
    // Centres the caption of value frame i above its table.
    void MesswertBeschriftung(int i);
    static constexpr ui::Twips kUeberschriftImRahmen = 100;
    void DigitaltabelleAufbauen(int zeilen);
    // Clears the slot arrays and sets every not-in-use mark (true = the row exists unused).
    void SlotsZuruecksetzen(const std::vector<bool>& unbenutzt);
    void Marke(int tabelle, int zeile, bool an, ui::Color farbe = kMarkeGruen);

    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Testlauf();
    void Abfrageschleife();
    void Durchgang();
    void NaechsteAnfrage();
    // The preparation an activation left to this idle pass, and the new run.
    void VorbereitungNachholen();
    void Zyklusende();
    void Takt();
    void PollTaktSetzen(std::int32_t ms);
    void WerteLeeren();
    void Schliessen();
    // Online and the channel open.
    bool LinkSteht() const;
    // Asks for test mode and waits until the machine reports it, bounded as a write of the stop.
    bool TestmodusErreicht();
    // After an owed stop that went unconfirmed: the line failed under it (no answer, a garbled
    // one, the port gone) rather than the machine turning it down. A request still on its way is
    // waited for first, until the engine has its answer or gives the link up.
    bool LeitungFielUnterDemStoppAus();
    // The notice that the earlier machine's outputs may still be on, until its OK.
    void AusgabenVielleichtAnMelden();
    // The link session a stop runs for, from its start to its end; a stop inside another (a
    // connect made while the other waits) has its own and gives the other's back.
    class Stoppsitzung {
    public:
        explicit Stoppsitzung(Testerfenster& w);
        ~Stoppsitzung();
        Stoppsitzung(const Stoppsitzung&) = delete;
        Stoppsitzung& operator=(const Stoppsitzung&) = delete;

    private:
        Testerfenster& w_;
        std::uint64_t vorher_;
    };
    void DateiOeffnen();
    // The record file failed (not created, or a line not written): recording is off, say so.
    void AufzeichnungGescheitertMelden();
    std::string Wertzelle(int slot, double roh, bool aktuell) const;

    shell::Anwendung& anwendung_;
    Slottabelle& slots_;
    Messwertaufzeichnung& aufzeichnung_;
    Ausgabewarteschlange warteschlange_;
    Messwertdatei datei_;
    int slotZaehler_ = 0;
    int schleifentiefe_ = 0;
    int hoechsteTiefe_ = 0;
    bool neustart_ = false;
    bool vorbereitungFaellig_ = false;     // owed to the loop's next idle pass
    bool vorbereitungNachgeholt_ = false;  // that pass runs it: the line is the loop's
    bool verlassenFaellig_ = true;
    std::int16_t laufTyp_ = -1;      // the machine type the run is on
    std::int16_t laufFamilie_ = -1;  // and its controller family
    std::uint64_t stoppSitzung_ = 0;
};

}  // namespace tester
