/*
 * Shows the bus monitor's captures in a table with counters, writes them to an archive file and
 * offers an archive viewer and printing. Design creates the controls, the first activation lays
 * them out and runs a first evaluation, and the start buttons then begin a single or continuous
 * capture by posting a read command to the mailbox. The evaluation, the buttons and the closing of
 * the window work together through shared flags in the form and in the program state. Stop and
 * unload both clear the mailbox command and slow the poll again, because a capture may still be on
 * the call stack when they run.
 */
#include "diagnostics/frm_bus_spy.h"

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "diagnostics/busmon_print_range.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/refused_post_notice.h"
#include "shell/window_services.h"
#include "state/programm.h"

namespace diagnostics {

using namespace state;

namespace {

// The poll runs at 1 ms while a capture reads and goes back to 500 ms when it is stopped or the
// window closes during it.
constexpr std::int64_t kBusSpyPollMs = 1;
constexpr std::int64_t kBusSpyRuhePollMs = 500;
constexpr const char* kBusSpyArchivDatei = "C:\\Quorvell\\BusSpy.txt";
constexpr std::size_t kArchivNichtSchreibbarIndex = 21;
constexpr std::size_t kArchivNichtSchreibbarGruppe = 10;
// One of these rows is the fixed heading, which leaves 961 for data.
constexpr int kBusSpyTabellenZeilen = 962;
constexpr int kBusSpyTabellenSpalten = 7;

struct BusSpyZaehlerrahmen {
    const char* beschriftung;
};
constexpr BusSpyZaehlerrahmen kBusSpyZaehler[8] = {
    {"akt. Busmonpointer:"},   {"(first) Stop-Pointer:"},  {"Summe Zyklen:"},
    {"Anzahl Triggerpaare:"},  {"Anzahl Busüberläufe:"},    {"Zeitzyklus:"},
    {"Zeitzyklus (max) [ms]:"}, {"Diff.Buskomm.(max):"}};
constexpr const char* kBusSpyAusloeser[7] = {
    "Stop bei Modulfehler",     "Stop bei Warnung",      "Stop nach Kommando",
    "Stop nach Parametrierung", "Stop nach Zeitscheibe", "Stop bei Kopf-CPU Fehler",
    "online Aktualisierung der Tabelle"};
// Order of the check boxes from the table's top down.
constexpr int kBusSpyAusloeserFolge[7] = {6, 0, 5, 1, 2, 3, 4};
constexpr const char* kBusSpyArchivRahmen[3] = {"max. Offsetadresse:", "Bus-Spy Time [s]",
                                                "Satz-Endadresse:"};
// Fields 0 and 1 hold the page range, 2 and 3 the offset range, so printing is preset to page 1
// and to offsets 0 to 35.
constexpr const char* kBusSpyDruckfelder[4] = {"1", "1", "0", "35"};

}  // namespace

// Only single controls are wired here. The elements of the control arrays do not exist until
// Design adds them, so their handlers are wired there.
BusSpy::BusSpy(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "BusSpy"), anwendung_(anwendung), p_(anwendung.P()) {
    Start.OnClick = [this] { Start_Click(); };
    Singlestart.OnClick = [this] { Singlestart_Click(); };
    Stopbutton.OnClick = [this] {
        // Taken before the stop, so that the notice below depends on whether a capture was running
        // at the click.
        const bool aufzeichnung = aufzeichnungLaeuft_;
        Stopbutton_Click();
        // A capture the lost link left waiting ends here; the technician learns why it brought
        // nothing. The archive viewer needs no machine.
        if (aufzeichnung && !Online() && !state::Gesetzt(p_.verbindung.OfflineTestmode))
            shell::KeineMaschineMelden(anwendung_.Umgebung(), comm::Postergebnis::NichtOnline);
    };
    Exitbutton.OnClick = [this] { Exitbutton_Click(); };
    Archiv.OnClick = [this] { Archiv_Click(); };
    Plus.OnClick = [this] { Plus_Click(); };
    Minus.OnClick = [this] { Minus_Click(); };
    Druck.OnClick = [this] { Druck_Click(); };
    MSFlexModuladresseArchivdatei.OnKeyPress = [this](int& t) {
        MSFlexModuladresseArchivdatei_KeyPress(t);
    };
}

// Most positions given here are provisional, since Auslegen places the controls once the screen
// size and scaling are used. What must be right already are the captions, the preset texts, the
// enabled states and the containers.
void BusSpy::Design() {
    SetCaption("Bus-Spy");
    Move(0, 0, 15360, 11520);
    TabelleBusmon.SetRows(kBusSpyTabellenZeilen);
    TabelleBusmon.SetCols(kBusSpyTabellenSpalten);
    TabelleBusmon.SetFixedRows(1);
    TabelleBusmon.SetFixedCols(1);
    TabelleBusmon.Move(0, 0, 9000, 7000);
    for (int i = 0; i < 8; ++i) {
        ui::Frame& f = Frame1.Add(i);
        f.Move(0, 0, 3300, 400);
        ui::Label& l = LabelPointer.Add(i);
        // Label and value belong to the frame, so their coordinates count from its corner and they
        // move and hide with it.
        l.SetContainer(&f);
        l.SetCaption(kBusSpyZaehler[i].beschriftung);
        l.Move(100, 120, 1800, 250);
        ui::Label& w = Buspointer.Add(i);
        w.SetContainer(&f);
        w.Move(1950, 120, 1200, 250);
    }
    LabelPointer.Wire([this](ui::Label& l, int i) { l.OnClick = [this, i] { LabelPointer_Click(i); }; });
    for (int i = 0; i < 7; ++i) {
        ui::CheckBox& c = StopTrigger.Add(i);
        c.SetCaption(kBusSpyAusloeser[i]);
        c.Move(0, 0, 3300, 300);
    }
    Start.SetCaption("Start");
    Singlestart.SetCaption("Single Start");
    Stopbutton.SetCaption("Stop");
    Stopbutton.SetEnabled(false);
    Exitbutton.SetCaption("Exit");
    Druck.SetCaption("Ausgabe Standarddrucker");
    Druck.SetEnabled(false);
    for (ui::CommandButton* b : {&Start, &Singlestart, &Stopbutton, &Exitbutton, &Druck})
        b->Move(0, 0, 2300, 400);
    Archiv.SetCaption("Anzeige Archivdatei C:\\Quorvell\\Busspy.txt");
    Archiv.Move(0, 0, 2800, 400);
    Minus.SetCaption("<");
    Plus.SetCaption(">");
    for (ui::CommandButton* b : {&Minus, &Plus}) {
        b->Move(0, 0, 500, 400);
        b->SetEnabled(false);
    }
    for (int i = 0; i < 3; ++i) {
        ui::Frame& f = FrameArchiv.Add(i);
        f.Move(0, 0, 3600, 400);
        f.SetVisible(false);
        ui::Label& l = LabelArchiv.Add(i);
        l.SetContainer(&f);
        l.SetCaption(kBusSpyArchivRahmen[i]);
        l.Move(100, 120, 1800, 250);
        ui::Label& w = Archivlaenge.Add(i);
        w.SetContainer(&f);
        w.Move(1950, 120, 1500, 250);
    }
    FrameModuladresseArchivdatei.SetCaption("Moduladresse Archivdatei");
    MSFlexModuladresseArchivdatei.SetRows(10);
    MSFlexModuladresseArchivdatei.SetCols(2);
    MSFlexModuladresseArchivdatei.SetFixedRows(0);
    MSFlexModuladresseArchivdatei.SetFixedCols(1);
    for (int i = 0; i < 2; ++i) {
        ui::OptionButton& o = Seitenauswahl.Add(i);
        o.Move(0, 0, 250, 250);
        ui::Label& l = LabelSeiten.Add(i);
        l.SetCaption(i == 0 ? " Seiten (1-20)" : " Offset(0-719)");
        l.Move(0, 0, 1500, 250);
        ui::Label& b = Label_bis.Add(i);
        b.SetCaption("-");
        b.Move(0, 0, 200, 250);
    }
    Seitenauswahl.Wire([this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { Seitenauswahl_Click(i); }; });
    for (int i = 0; i < 4; ++i) {
        ui::TextBox& t = Druckseiten.Add(i);
        t.SetText(kBusSpyDruckfelder[i]);
        t.Move(0, 0, 600, 300);
    }
    Druckseiten.Wire([this](ui::TextBox& t, int i) { t.OnChange = [this, i] { Druckseiten_Change(i); }; });
    for (int i = 0; i < 2; ++i) {
        ui::TextBox& t = stop_value.Add(i);
        t.SetText("0");
        t.Move(0, 0, 600, 300);
        t.SetVisible(false);
    }
    // Last: choosing the pages group touches the other print controls.
    Seitenauswahl[0].SetValue(true);
    // A capture or viewer still on the stack keeps its own flags: it sees ExitAnforderung.
    fensterAufgebaut_ = false;
    // Reading position, record number and snapshot boundary start over with the window, so nothing
    // of an earlier opening is carried on.
    lesePosition_ = 0;
    satzNummer_ = 0;
    // A loaded window has seen no snapshot: its boundary counts as 0.
    snapshotEnde_ = 0;
    snapshotEndeVorher_ = 0;
}

bool BusSpy::Online() const { return p_.verbindung.Online == 1; }

void BusSpy::Kommando(std::uint8_t code) { comm::KommandoPosten(p_, code); }

void BusSpy::PollTick(std::int64_t ms) { anwendung_.Umgebung().PollIntervallSetzen(ms); }

std::string BusSpy::ArchivPfad() const { return anwendung_.HostPfad(kBusSpyArchivDatei); }

// Computes the whole layout from a few anchors: the table's top and bottom edge, the button column
// and the archive button. Controls are placed in order of dependence, so a block that reads
// another control's position must stay behind the one that sets it. The Start buttons are enabled
// only with a machine online.
void BusSpy::Auslegen() {
    // A factor of zero or less counts as 1, which keeps the divisions below defined.
    const float sx = p_.shell.SkalierungX > 0 ? p_.shell.SkalierungX : 1.0f;
    const float sy = p_.shell.SkalierungY > 0 ? p_.shell.SkalierungY : 1.0f;
    // The window is the design screen on every screen; its controls keep their design sizes,
    // since the fonts do not shrink with them.
    const ui::Twips b = static_cast<ui::Twips>(Application().ScreenWidth() / sx);
    const ui::Twips h = static_cast<ui::Twips>(Application().ScreenHeight() / sy);
    // Centres the window. A screen 19200 twips wide with a factor of 1.25 gives a width of 15360
    // and a left edge of 1920.
    Move((Application().ScreenWidth() - b) / 2, (Application().ScreenHeight() - h) / 2, b, h);
    Start.SetEnabled(Online());
    Singlestart.SetEnabled(Online());
    // Run by hand so that the enabled print fields agree with the chosen option whether or not it
    // has changed.
    Seitenauswahl_Click(Seitenauswahl[1].Value() ? 1 : 0);

    // Counters: 0, 3, 4 in the top row, 1, 2, 5 below; 6 and 7 hidden.
    const ui::Twips rb = 3300, rh = 400;
    const int oben[] = {0, 3, 4}, unten[] = {1, 2, 5};
    // The columns lie 3400 twips apart, at 0, 3400 and 6800; the second row starts at 420.
    for (int k = 0; k < 3; ++k) {
        Frame1[oben[k]].Move(k * (rb + 100), 0, rb, rh);
        Frame1[unten[k]].Move(k * (rb + 100), rh + 20, rb, rh);
    }
    for (int i = 0; i < 8; ++i) {
        LabelPointer[i].Move(100, (rh - 250) / 2, 2000, 250);
        LabelPointer[i].SetFont({"MS Sans Serif", 8, false});
        Buspointer[i].SetFont({"MS Sans Serif", 8, false});
        Buspointer[i].Move(LabelPointer[i].Left() + LabelPointer[i].Width() + 50,
                           LabelPointer[i].Top(), 1100, 250);
    }
    Frame1[6].SetVisible(false);
    Frame1[7].SetVisible(false);

    // The table below the counters, 36 data rows high unless the window allows more.
    const ui::Twips tabOben = Frame1[1].Top() + rh + 200;
    // 37 rows are the heading plus 36 data rows, with 60 twips to spare. A taller window stretches
    // the table down to 500 twips above its lower edge.
    const ui::Twips tabHoehe =
        std::max(37 * TabelleBusmon.RowHeight(1) + 60, ScaleHeight() - 500 - tabOben);
    TabelleBusmon.Move(0, tabOben, 7800, tabHoehe);
    const ui::Twips tabUnten = tabOben + tabHoehe;

    // Buttons stacked upwards from the table's bottom edge, right of the table.
    const ui::Twips knopfLinks = TabelleBusmon.Width() + 300;
    const ui::Twips kb = 2300, kh = 400;
    ui::Twips y = tabUnten - kh;
    // The first button in the list is the lowest; each further one sits 500 twips higher, which
    // puts Druck at the top.
    for (ui::CommandButton* k : {&Exitbutton, &Stopbutton, &Start, &Singlestart, &Druck}) {
        k->Move(knopfLinks, y, kb, kh);
        y -= kh + 100;
    }
    // Start and Stopbutton have their final places only after the loop above, and the archive
    // controls line up with them.
    Archiv.Move(Start.Left() + Start.Width() + 600, Start.Top(), 2800 * 3 / 2, kh);
    Minus.Move(Archiv.Left() + 100, Stopbutton.Top(), 500, kh);
    Plus.Move(Archiv.Left() + Archiv.Width() - 100 - 500, Stopbutton.Top(), 500, kh);
    Minus.SetEnabled(false);
    Plus.SetEnabled(false);
    ui::Twips ay = Plus.Top() + kh + 100;
    for (int i = 0; i < 3; ++i) {
        FrameArchiv[i].Move(Archiv.Left(), ay, 3600, rh);
        FrameArchiv[i].SetVisible(false);
        ay += rh + 50;
    }

    // Print range above "Ausgabe Standarddrucker".
    ui::Twips py = Druck.Top() - 350 - 2 * (250 + 300) - 150;
    // A group takes 250 for its option line and 300 for its fields, with 150 between the groups.
    // Starting 1600 above Druck, the second group ends at 1250 and leaves a gap of 350.
    for (int i = 0; i < 2; ++i) {
        Seitenauswahl[i].Move(knopfLinks, py, 250, 250);
        LabelSeiten[i].Move(knopfLinks + 300, py, 1500, 250);
        py += 250;
        Druckseiten[2 * i].Move(knopfLinks, py, 600, 300);
        Label_bis[i].Move(knopfLinks + 600 + 50, py, 200, 250);
        Druckseiten[2 * i + 1].Move(knopfLinks + 600 + 300, py, 600, 300);
        py += 300 + 150;
    }

    // Check boxes from the table's top down, at the buttons' left edge.
    ui::Twips cy = tabOben;
    for (int i : kBusSpyAusloeserFolge) {
        StopTrigger[i].Move(knopfLinks, cy, 3300, 300);
        // Laying out the window also clears the stop triggers, so each opening starts without one.
        StopTrigger[i].SetValue(0);
        cy += 300 + 50;
    }

    // The address grid for naming modules offline.
    ui::FlexGrid& g = MSFlexModuladresseArchivdatei;
    g.SetColWidth(0, 1300);
    g.SetColWidth(1, 700);
    g.SetColAlignment(1, ui::grid_align::kCenterCenter);
    for (int r = 0; r < 10; ++r) g.SetTextMatrix(r, 0, std::string(kAdressgitterNamen[static_cast<std::size_t>(r)]));
    g.Move(0, 250, 2050, 10 * g.RowHeight(0) + 100);
    FrameModuladresseArchivdatei.Move(ScaleWidth() - 200 - 2050, tabOben, 2150, g.Height() + 300);
    // With a machine online the address grid is hidden.
    FrameModuladresseArchivdatei.SetVisible(!Online());
}

// The first activation after loading builds the layout and evaluates; later ones only mark the
// window active and turn table drawing on again.
void BusSpy::OnActivate() {
    p_.entwickler.BusSpyAktiv = kWahr;
    if (fensterAufgebaut_) {
        // The suppression holds for one activation: it is used up here, and that activation leaves
        // the table's redraw state alone.
        if (Gesetzt(p_.meldung.AktivierungUnterdruecken)) p_.meldung.AktivierungUnterdruecken = kFalsch;
        else TabelleBusmon.SetRedraw(true);
        return;
    }
    Auslegen();
    // Set before the evaluation, so that an activation arriving meanwhile takes the short path
    // above instead of laying out again. The exit request left by the last unload must be gone by
    // then too.
    fensterAufgebaut_ = true;
    exitAnforderung_ = false;
    p_.postfach.BusmonSnapshotFertig = kFalsch;
    if (QtrvRoute()) QtrvAnzeige();
    else Auswertung();
    zyklusZaehler_ = 0;
    ueberlaufZaehler_ = 0;
}

// Locks the buttons, prepares archive, marks and flags, posts the first block's read command and
// then runs Auswertung in the same call. What follows that call is therefore reached only after
// the evaluation has returned.
void BusSpy::Beginnen(bool einzeln) {
    // A capture, single or not, takes no second start until it ends (its last snapshot or
    // Stop): a second click would clear its read chain and leave it waiting for good.
    for (ui::CommandButton* k : {&Singlestart, &Start}) k->SetEnabled(false);
    Stopbutton.SetEnabled(true);
    if (!einzeln) {
        // A continuous capture also locks printing and the archive viewer; a single one leaves
        // them as they are.
        for (ui::CommandButton* k : {&Druck, &Archiv}) k->SetEnabled(false);
    }
    const std::uint8_t k = p_.postfach.Kommando;
    if (k == comm::KommandoBusmonitorBlock1 || k == comm::KommandoBusmonitorBlock2 ||
        k == comm::KommandoBusmonitorBlock3) {
        // A read chain of an earlier capture is still in the mailbox: only clear it.
        Kommando(0);
    } else {
        p_.entwickler.BusmonStop = kFalsch;
        // Cleared for each new capture, so that an unwritable archive is reported once per capture
        // and not once per attempt.
        archivfehlerGemeldet_ = false;
        // A failed archive does not end the capture. It goes on without the file after the
        // message.
        if (!archiv_.Neu(ArchivPfad())) ArchivNichtSchreibbar();
        Buspointer[1].SetCaption("");
        Buspointer[3].SetCaption("0");
        marken_ = Markenstand{};
        archivEnde_ = kKeinArchivEnde;
        PollTick(kBusSpyPollMs);
        Kommando(comm::KommandoBusmonitorBlock1);
        p_.postfach.BusmonSnapshotFertig = kFalsch;
        stopAnforderung_ = false;
        // Tells the evaluation whether this is a single capture, so it has to be set before
        // Auswertung is called.
        busSpyTrigger_ = einzeln;
        TabelleBusmon.SetEnabled(false);
        Auswertung();
    }
    stopAnforderung_ = false;
    folgeSnapshot_ = false;
    if (einzeln) {
        Druck.SetEnabled(true);
    } else {
        busSpyTrigger_ = false;
    }
}

// The archive is closed even when the message is left out, so a repeated failure still leaves no
// open file behind.
void BusSpy::ArchivNichtSchreibbar() {
    archiv_.Schliessen();
    if (archivfehlerGemeldet_) return;
    archivfehlerGemeldet_ = true;
    anwendung_.Meldung().MeldungAnzeigen(
        Knopfart::Ok, Farbart::Hellrot,
        p_.texte.Texte[kArchivNichtSchreibbarIndex][kArchivNichtSchreibbarGruppe]);
}

// The route is asked for at each click, so a changed setting takes effect with the next start
// without reopening the window.
void BusSpy::Start_Click() {
    if (QtrvRoute()) QtrvBeginnen(false);
    else Beginnen(false);
}

void BusSpy::Singlestart_Click() {
    if (QtrvRoute()) QtrvBeginnen(true);
    else Beginnen(true);
}

// Brings the window to rest from a capture as well as from the archive viewer, so it releases the
// files and contents of both. It can run while either is still on the call stack; stopAnforderung_
// and BusmonStop carry the request to stop.
void BusSpy::Stopbutton_Click() {
    archiv_.Schliessen();
    inhalt_.reset();
    qtrvBytes_.Schliessen();
    qtrvKlassen_.Schliessen();
    PollTick(kBusSpyRuhePollMs);
    p_.entwickler.BusmonStop = kWahr;
    stopAnforderung_ = true;
    qtrvAktiv_ = false;
    // Drawing is turned on again here in case the interrupted work had it switched off, otherwise
    // the table would stay frozen.
    TabelleBusmon.SetRedraw(true);
    Kommando(0);
    p_.postfach.BusmonSnapshotFertig = kFalsch;
    folgeSnapshot_ = false;
    busSpyTrigger_ = false;
    TabelleBusmon.SetEnabled(true);
    // Starting needs a machine, while printing and the archive viewer are offered offline too.
    Start.SetEnabled(Online());
    Singlestart.SetEnabled(Online());
    Druck.SetEnabled(true);
    Archiv.SetEnabled(true);
    Stopbutton.SetEnabled(false);
    Minus.SetEnabled(false);
    Plus.SetEnabled(false);
    for (int i = 0; i < 3; ++i) FrameArchiv[i].SetVisible(false);
    sucheVorwaerts_ = sucheRueckwaerts_ = false;
}

void BusSpy::Exitbutton_Click() { Unload(); }

void BusSpy::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {}

// The flags are set before the mailbox is cleared, so that code still running for this window
// finds the exit request. A window without a running capture leaves command and poll rate
// untouched.
void BusSpy::OnUnload(bool& /*cancel*/) {
    exitAnforderung_ = true;
    fensterAufgebaut_ = false;
    p_.entwickler.BusSpyAktiv = kFalsch;
    if (aufzeichnungLaeuft_) {
        // The capture on the stack ends at its next check; the mailbox is free from now, and a
        // block answer still in flight chains no further block.
        p_.entwickler.BusmonStop = kWahr;
        Kommando(0);
        PollTick(kBusSpyRuhePollMs);
    }
    // A single capture ended by the close: the next opening must not wait for its snapshot.
    busSpyTrigger_ = false;
    archiv_.Schliessen();
}

// A click on any of the counter labels clears the two maximum values, the cycle time and the bus
// communication difference; which label it was does not matter.
void BusSpy::LabelPointer_Click(int /*index*/) {
    Buspointer[6].SetCaption("");
    Buspointer[7].SetCaption("");
}

void BusSpy::MSFlexModuladresseArchivdatei_KeyPress(int& taste) {
    // Each key replaces the text of the address cell (column 1, the only editable one).
    if (taste > 0 && taste < 256 && MSFlexModuladresseArchivdatei.Col() == 1)
        MSFlexModuladresseArchivdatei.SetText(std::string(1, static_cast<char>(taste)));
}

// Exactly one of the two print ranges can be edited at a time: index 0 opens the pages, another
// index the offsets. The texts of the locked range are kept.
void BusSpy::Seitenauswahl_Click(int index) {
    const bool seiten = index == 0;
    LabelSeiten[0].SetEnabled(seiten);
    Label_bis[0].SetEnabled(seiten);
    Druckseiten[0].SetEnabled(seiten);
    Druckseiten[1].SetEnabled(seiten);
    LabelSeiten[1].SetEnabled(!seiten);
    Label_bis[1].SetEnabled(!seiten);
    Druckseiten[2].SetEnabled(!seiten);
    Druckseiten[3].SetEnabled(!seiten);
}

// Only the page fields are corrected while typing; offsets pass unchanged. The lock keeps the
// SetText below from entering this handler again through its own change event, and without a
// correction the text and the cursor are left alone.
void BusSpy::Druckseiten_Change(int index) {
    if (druckseitenSperre_ || index > 1) return;
    druckseitenSperre_ = true;
    if (auto neu = SeitenfeldBeimTippen(Druckseiten[index].Text())) Druckseiten[index].SetText(*neu);
    druckseitenSperre_ = false;
}

}  // namespace diagnostics
