// The bus monitor on the second-library route: the ring shown byte by byte with the class code
// of each byte (sent or received, which field of the frame), live from the ring image and the
// class codes beside it, or page by page from the pair "BusSpyQtvr1.txt" (bytes) and
// "BusSpyQtvr2.txt" (classes). The tool empties the pair at a start and never writes into it.
//
// The live view is paced as the serial view is: each snapshot reads the ring's three blocks once,
// and the next one is asked for when the last block is in. It draws only when what it shows
// changed (ring image, class codes, counters, check boxes, stop values); otherwise a pass only
// yields, so an idle view does not spin.
#include <filesystem>
#include <span>
#include <vector>

#include "comm/command_codes.h"
#include "diagnostics/frm_bus_spy.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr const char* kQtrvDateien[2] = {"C:\\Quorvell\\BusSpyQtvr1.txt",
                                         "C:\\Quorvell\\BusSpyQtvr2.txt"};
// Counts as the start of a frame only when kSatzKennung follows it directly.
constexpr std::uint8_t kQtrvRahmenStart = 0x02;
constexpr std::int64_t kQtrvPollMs = 1;

// Describes one table column. A null heading and an alignment of -1 leave that property of the
// column as it is.
struct QtrvSpalte {
    const char* kopf;
    int ausrichtung;
    ui::Twips breite;  // 0: as designed
};
constexpr QtrvSpalte kQtrvSpalten[7] = {
    {"offset", ui::grid_align::kLeftCenter, 0},
    {"Sender(S)/Empfänger(E)", ui::grid_align::kCenterCenter, 2000},
    {"Bus-Spy/hex", ui::grid_align::kLeftCenter, 1200},
    {"Bus-Spy/dez", ui::grid_align::kCenterCenter, 1200},
    {"Beschreibung", ui::grid_align::kLeftCenter, 3000},
    {nullptr, -1, 400},
    {nullptr, -1, 400},
};

// Digits are put in front from the lowest up: 171 gives B, then A, hence "0xAB". The loop body
// runs at least once, so 0 becomes "0x0". The value must not be negative, since the remainder
// indexes the digit table.
std::string QtrvHex(int wert) {
    static constexpr char kZiffern[] = "0123456789ABCDEF";
    std::string t;
    do {
        t.insert(t.begin(), kZiffern[wert % 16]);
        wert /= 16;
    } while (wert > 0);
    return "0x" + t;
}

// A stop value counts only as a whole number 0..255.
std::optional<int> QtrvStopwert(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    int wert = 0;
    // Reading stops once the value exceeds 255, so a long row of digits cannot overflow the int:
    // "2560" stops at 256 and is refused. Blanks around the number are allowed, so " 12 " gives
    // 12, while "12a" and an empty field give no value.
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && wert <= 255)
        wert = wert * 10 + (text[j++] - '0');
    std::size_t k = j;
    while (k < text.size() && text[k] == ' ') ++k;
    if (j == i || k != text.size() || wert > 255) return std::nullopt;
    return wert;
}

}  // namespace

// Holds only where Regel would choose the standard rules: the single-control mode and family 4
// stay on the serial view even when this route is wanted.
bool BusSpy::QtrvRoute() const {
    return Gesetzt(p_.verbindung.QtrvGewuenscht) && !Gesetzt(p_.verbindung.SinglesteuerungModus) &&
           p_.maschine.Steuerungsfamilie != 4;
}

std::string BusSpy::QtrvPfad(int nummer) const {
    return anwendung_.HostPfad(kQtrvDateien[nummer == 2 ? 1 : 0]);
}

bool BusSpy::QtrvPaarLeeren() {
    bool ok = true;
    for (int n = 1; n <= 2; ++n) {
        Busmonarchiv leer;
        // Neu stands to the left of ok so that it runs for the second file even if the first one
        // failed.
        ok = leer.Neu(QtrvPfad(n)) && ok;
    }
    return ok;
}

// Refits the shared window for this route before either of its views starts. Both stop values go
// back to "0" each time, so a value has to be entered while the view is running.
void BusSpy::QtrvAuslegen() {
    StopTrigger[0].SetCaption("Stop bei Empfangs-Markbyte");
    StopTrigger[5].SetCaption("Stop bei Sende-Markbyte");
    const int neben[2] = {0, 5};
    for (int i = 0; i < 2; ++i) {
        ui::CheckBox& c = StopTrigger[neben[i]];
        // Puts the field to the left of its check box with a gap of 200: a box at 5000 and a field
        // 600 wide give a left edge of 4200.
        stop_value[i].Move(c.Left() - stop_value[i].Width() - 200, c.Top(), stop_value[i].Width(),
                           stop_value[i].Height());
        stop_value[i].SetText("0");
        stop_value[i].SetVisible(true);
    }
    for (int i = 1; i <= 4; ++i) StopTrigger[i].SetVisible(false);
    StopTrigger[kStopZeitscheibe].SetCaption("Stop nach Parameter lesen");
    for (int c = 0; c < 7; ++c) {
        const QtrvSpalte& s = kQtrvSpalten[c];
        if (s.ausrichtung >= 0) TabelleBusmon.SetColAlignment(c, s.ausrichtung);
        if (s.breite > 0) TabelleBusmon.SetColWidth(c, s.breite);
        if (s.kopf != nullptr) Zelle(0, c, s.kopf);
    }
}

void BusSpy::QtrvBeginnen(bool einzeln) {
    (void)einzeln;  // on this route Single Start runs the live view like Start
    for (ui::CommandButton* k : {&Singlestart, &Start, &Druck, &Archiv}) k->SetEnabled(false);
    Stopbutton.SetEnabled(true);
    const std::uint8_t k = p_.postfach.Kommando;
    // If a read chain is already under way, the click only ends it with command 0 and no view is
    // started.
    if (k == comm::KommandoBusmonitorBlock1 || k == comm::KommandoBusmonitorBlock2 ||
        k == comm::KommandoBusmonitorBlock3) {
        Kommando(0);
    } else {
        p_.entwickler.BusmonStop = kFalsch;
        QtrvPaarLeeren();
        Buspointer[1].SetCaption("");
        Buspointer[3].SetCaption("0");
        PollTick(kQtrvPollMs);
        Kommando(comm::KommandoBusmonitorBlock1);
        // Cleared after the request and before the view first yields, so a flag left from an
        // earlier read is not taken for the new snapshot.
        p_.postfach.BusmonSnapshotFertig = kFalsch;
        stopAnforderung_ = false;
        TabelleBusmon.SetEnabled(false);
        qtrvZyklen1 = qtrvZyklen2 = 0;
        qtrvAktiv_ = true;
        // Returns only when the live view has ended, so the resets below clean up after it and do
        // not prepare it.
        QtrvAnzeige();
    }
    stopAnforderung_ = false;
    folgeSnapshot_ = false;
    busSpyTrigger_ = false;
}

void BusSpy::QtrvByteZeigen(int zeile, long position, std::uint8_t wert, int klasse, bool archiv) {
    Zelle(zeile, 0, std::to_string(position));
    Zelle(zeile, 2, QtrvHex(wert));
    Zelle(zeile, 3, std::to_string(wert));
    // The cells are set to white before the stop check, so the grey of an earlier hit goes away
    // once the byte no longer matches.
    for (int c = 2; c <= 4; ++c) Hintergrund(zeile, c, kFarbeWeiss);
    if (klasse == 0) {
        Zelle(zeile, 1, "");
        // Bytes without a class stand out in yellow in the archive; live they stay white, because
        // the class codes start out as zero there.
        Hintergrund(zeile, 1, archiv ? kFarbeGelb : kFarbeWeiss);
        Zelle(zeile, 4, "");
    } else if (const Klassenzeile* k = Klasse(klasse)) {
        Zelle(zeile, 1, std::string(k->seite));
        Hintergrund(zeile, 1, k->farbe);
        Zelle(zeile, 4, std::string(k->beschreibung));
    }
    // A hit needs the class, the checked box and the value together. A field that holds no valid
    // number gives an empty optional, which equals no byte, so it never stops the view.
    const bool empfang = klasse == kKlasseEmpfangsMarkbyte && StopTrigger[0].Value() == 1 &&
                         QtrvStopwert(stop_value[0].Text()) == wert;
    const bool senden = klasse == kKlasseSendeMarkbyte && StopTrigger[5].Value() == 1 &&
                        QtrvStopwert(stop_value[1].Text()) == wert;
    if (!empfang && !senden) return;
    for (int c = 2; c <= 4; ++c) Hintergrund(zeile, c, kFarbeHellgrau);
    // Only the first hit is kept, as its ring offset less 2, so that two rows remain visible above
    // it: a hit in row 50 stores "47", and the live view scrolls to row 48.
    if (Buspointer[1].Caption().empty()) Buspointer[1].SetCaption(std::to_string(zeile - 1 - 2));
    Buspointer[3].SetCaption(std::to_string(Textzahl(Buspointer[3].Caption()) + 1));
}

void BusSpy::QtrvAnzeige() {
    QtrvAuslegen();
    std::fill_n(p_.postfach.BusmonPuffer.begin(), kRingLaenge, std::uint8_t{0});
    pufferAlt_.fill(0);
    // An empty last picture differs from any new one, so the first pass draws in full.
    qtrvGezeichnet_.clear();
    ui::Loop& loop = Application().MessageLoop();
    while (!stopAnforderung_ && !exitAnforderung_ && qtrvAktiv_) {
        if (Gesetzt(p_.postfach.BusmonSnapshotFertig)) {
            // The ring is in: the next snapshot is asked for at once, as the serial view asks
            // for it, instead of the engine fetching the third block again and again.
            p_.postfach.BusmonSnapshotFertig = kFalsch;
            Kommando(comm::KommandoBusmonitorBlock1);
        }
        // Read on every pass, unlike in the serial capture, so the check box takes effect while
        // the view runs.
        TabelleBusmon.SetRedraw(StopTrigger[kOnlineAktualisierung].Value() == 1);
        // What this pass would draw from; an unchanged picture is not drawn again.
        std::vector<std::uint8_t> stand(p_.postfach.BusmonPuffer.begin(),
                                        p_.postfach.BusmonPuffer.begin() + kRingLaenge);
        stand.insert(stand.end(), pufferAlt_.begin(), pufferAlt_.end());
        // The separators keep neighbouring numbers apart: counters 1 and 23 give "1|23", 12 and 3
        // give "12|3". Without them both would look like an unchanged picture.
        const std::string zahlen = std::to_string(p_.postfach.BusmonPointer) + "|" +
                                   std::to_string(qtrvZyklen1) + "|" + std::to_string(qtrvZyklen2) +
                                   "|" + stop_value[0].Text() + "|" + stop_value[1].Text();
        stand.insert(stand.end(), zahlen.begin(), zahlen.end());
        for (int i = 0; i < 7; ++i) stand.push_back(static_cast<std::uint8_t>(StopTrigger[i].Value()));
        if (stand != qtrvGezeichnet_) {
            qtrvGezeichnet_ = std::move(stand);
            Buspointer[0].SetCaption(std::to_string(p_.postfach.BusmonPointer));
            Buspointer[0].SetLeft(1900);
            Buspointer[2].SetCaption(" " + std::to_string(qtrvZyklen1) + "/ " + std::to_string(qtrvZyklen2));
            Buspointer[2].SetLeft(1700);
            Buspointer[3].SetCaption("");
            for (int i = 0; i < kRingLaenge; ++i)
                QtrvByteZeigen(i + 1, i, p_.postfach.BusmonPuffer[static_cast<std::size_t>(i)],
                               pufferAlt_[static_cast<std::size_t>(i)], false);
            // QtrvByteZeigen fills this caption at the first hit. The row is taken from it before
            // Stopbutton_Click returns the window to idle, and the scroll follows the stop. For a
            // hit in the first rows the result falls below 1 and is raised to row 1.
            if (!Buspointer[1].Caption().empty()) {
                const int zeile = static_cast<int>(Textzahl(Buspointer[1].Caption())) + 1;
                Stopbutton_Click();
                TabelleBusmon.SetTopRow(std::max(zeile, 1));
                break;
            }
        }
        loop.DoEvents();
    }
    TabelleBusmon.SetRedraw(true);
}

void BusSpy::QtrvArchivAnzeige() {
    QtrvAuslegen();
    Stopbutton.SetEnabled(true);
    for (ui::CommandButton* k : {&Start, &Singlestart, &Archiv}) k->SetEnabled(false);
    for (int i = 0; i < 3; ++i) FrameArchiv[i].SetVisible(true);
    TabelleBusmon.SetTopRow(1);
    stopAnforderung_ = false;
    // The pair is read page by page; only the frame starts are counted in one pass.
    const Archivzugang zugang1 = qtrvBytes_.Oeffnen(QtrvPfad(1));
    const Archivzugang zugang2 = qtrvKlassen_.Oeffnen(QtrvPfad(2));
    int rahmen = 1;
    bool unlesbar = zugang1 == Archivzugang::Unlesbar || zugang2 == Archivzugang::Unlesbar;
    // Byte and class share one position in the two files, so the pair is usable only if both have
    // the same length and fill at least one ring.
    const bool da = zugang1 == Archivzugang::Offen && zugang2 == Archivzugang::Offen &&
                    qtrvBytes_.Laenge() == qtrvKlassen_.Laenge() &&
                    qtrvBytes_.Laenge() >= kRingLaenge;
    if (da && !unlesbar) {
        Druck.SetEnabled(true);
        // These two live outside the callback because a frame start can lie across two blocks:
        // 0x02 as the last byte of one and kSatzKennung as the first of the next still count as
        // one frame.
        std::uint8_t vorher = 0;
        bool erstes = true;
        unlesbar = !qtrvBytes_.Durchlaufen([&](std::span<const std::uint8_t> block) {
            for (const std::uint8_t b : block) {
                if (!erstes && vorher == kQtrvRahmenStart && b == kSatzKennung) ++rahmen;
                vorher = b;
                erstes = false;
            }
        });
    }
    // Has to come before the check for a missing pair: a failed read may leave the count at 1, and
    // the branch below would then delete files that are merely unreadable.
    if (unlesbar) {
        ArchivUnlesbar();  // the stop closes the pair
        return;
    }
    // The count starts at 1, so 1 means that no frame start was found, and the pair is treated
    // like a missing one. Both files are closed before they are deleted, since an open file may
    // resist deletion.
    if (!da || rahmen == 1) {
        qtrvBytes_.Schliessen();
        qtrvKlassen_.Schliessen();
        std::error_code fehler;
        for (int n = 1; n <= 2; ++n) std::filesystem::remove(QtrvPfad(n), fehler);
        anwendung_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, "keine Archivdatei vorhanden");
        Stopbutton_Click();
        Druck.SetEnabled(false);
        return;
    }
    satzNummer_ = 1;
    lesePosition_ = 1;
    Minus.SetEnabled(false);
    Plus.SetEnabled(rahmen > 1);
    Archivlaenge[0].SetCaption(" " + std::to_string(rahmen));
    // Shows hundreds of frames, rounded to the nearest: 149 gives 1, 150 gives 2.
    Archivlaenge[1].SetCaption(Tausendergruppen((rahmen + 50) / 100));
    Buspointer[0].SetCaption("");
    Buspointer[0].SetLeft(1900);
    Buspointer[2].SetCaption(" " + std::to_string(rahmen));
    Buspointer[2].SetLeft(1700);
    Buspointer[3].SetCaption("");
    anzeigeErneuern_ = true;
    archivAnzeigeLaeuft_ = true;
    ui::Loop& loop = Application().MessageLoop();
    // QtrvBlaettern changes the position inside DoEvents and sets anzeigeErneuern_; the page is
    // then read and drawn here on the next pass, and an unchanged page is not read again.
    while (!stopAnforderung_ && !exitAnforderung_) {
        if (anzeigeErneuern_) {
            anzeigeErneuern_ = false;
            QtrvSeiteZeigen();
        }
        loop.DoEvents();
    }
    archivAnzeigeLaeuft_ = false;
    qtrvBytes_.Schliessen();
    qtrvKlassen_.Schliessen();
    Stopbutton.SetEnabled(false);
    Archiv.SetEnabled(true);
    Start.SetEnabled(Online());
    Singlestart.SetEnabled(Online());
    stopAnforderung_ = false;
}

// The hit mark and the counter start afresh, so they speak for this page alone. Both reads must
// yield kRingLaenge values, as the loop indexes them without asking for their size.
void BusSpy::QtrvSeiteZeigen() {
    Buspointer[1].SetCaption("");
    Buspointer[3].SetCaption("0");
    const std::vector<std::uint8_t> bytes = qtrvBytes_.Lesen(lesePosition_, kRingLaenge);
    const std::vector<std::uint8_t> klassen = qtrvKlassen_.Lesen(lesePosition_, kRingLaenge);
    for (int i = 0; i < kRingLaenge; ++i) {
        const long p = static_cast<long>(lesePosition_) + i;
        const auto k = static_cast<std::size_t>(i);
        QtrvByteZeigen(i + 1, p, bytes[k], klassen[k], true);
    }
    TabelleBusmon.SetRedraw(true);
}

// Pages by a whole ring from position 1. With a length of 2000 the pages start at 1, 721 and 1441;
// the next would pass the end, so the click only disables ">". Going back, 721 leads to 1, and a
// position up to 720 is the first page. A refused click leaves position and picture as they are.
void BusSpy::QtrvBlaettern(int richtung) {
    const std::int64_t laenge = qtrvBytes_.Laenge();
    if (richtung > 0) {
        if (lesePosition_ + kRingLaenge >= laenge) {
            Plus.SetEnabled(false);
            return;
        }
        lesePosition_ += kRingLaenge;
        Minus.SetEnabled(true);
    } else {
        if (lesePosition_ <= kRingLaenge) {
            Minus.SetEnabled(false);
            return;
        }
        lesePosition_ -= kRingLaenge;
        Plus.SetEnabled(true);
    }
    anzeigeErneuern_ = true;
}

}  // namespace diagnostics
