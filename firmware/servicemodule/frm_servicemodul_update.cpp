/*
 * Drives the window that loads a firmware file into the service module, up to the point where the
 * transfer begins. Ticking one of the two kinds picks the folder whose files are listed;
 * start_Click then tests the chosen file, asks the module for its update mode and leaves abbild_
 * and art_ for ServicemodulDownload. The waits run inside the event loop and watch flags of the
 * shared program state: ServicemodulUpdateModus for the module's consent, UpdateAbbruch for an
 * abort. nutzerAbbruch_ tells a user's abort from one the engine raised. A run that got past the
 * file test is closed by Ende, which clears UebertragungLaeuft.
 */
#include "firmware/servicemodule/frm_servicemodul_update.h"

#include <algorithm>

#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// The boot block of the conventional image, which its converter guarantees.
constexpr std::uint8_t kKennung[] = {0x14, 0xEF, 0x00, 0xF0, 0xFF, 0xFF};
// Both 0xFF: the image holds no boot loader.
constexpr std::size_t kBootloaderKennung = 12;

}  // namespace

frmServicemodulUpdate::frmServicemodulUpdate(ui::App& app, shell::Anwendung& anwendung)
    : Downloadrahmen(app, anwendung, "frmServicemodulUpdate") {
    start.OnClick = [this] { start_Click(); };
    TypServmodulNoCan.OnClick = [this] { TypServmodulNoCan_Click(); };
    TypServmodulCan.OnClick = [this] { TypServmodulCan_Click(); };
}

void frmServicemodulUpdate::Design() {
    Downloadrahmen::Design();
    TypServmodulNoCan.SetCaption("3.915-207.4");
    TypServmodulCan.SetCaption("7.204-531.8");
    UpdateBootloader.SetCaption("Bootloader update?");
    BootloaderDurchgang = true;
    Uebertragung = false;
    nutzerAbbruch_ = false;
    abbild_.clear();
}

// The CAN box is asked first, so it wins while both are ticked. ModellOrdner must be set before,
// which the layout does; start_Click takes the empty result as a reason to stop.
std::string frmServicemodulUpdate::Firmwareordner() const {
    const std::string basis = p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\";
    if (TypServmodulCan.Value() == 1) return basis + "can\\";
    if (TypServmodulNoCan.Value() == 1) return basis;
    return "";
}

void frmServicemodulUpdate::BildpaarLaden() {
    const bool can = TypServmodulCan.Value() == 1;
    const std::string ordner = p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + "Grafik\\Module\\";
    shell::BildpaarAusPfadLaden(a_, PictureMaschine, ordner,
                                can ? "servicemodul_150_CAN.jpg" : "servicemodul_200.jpg",
                                can ? "servicemodul_150mask.jpg" : "servicemodul_200Mask.jpg");
}

void frmServicemodulUpdate::ServicemodulUpdateLayout() {
    if (State() == ui::WindowState::Minimized) return;
    Downloadrahmen::Layout();
    p_.auswahl.ModellOrdner = "module\\servicemodul\\";
    BildpaarLaden();
    // Ticked, but neither enabled nor visible: start_Click reads this value, so a run begins with
    // the boot loader pass and drops it only in the fallback.
    UpdateBootloader.SetValue(1);
    UpdateBootloader.SetEnabled(false);
    UpdateBootloader.SetVisible(false);
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = std::max<ui::Twips>(ScaleHeight() - StatusBar1.Height(), 0);
    const std::pair<ui::CheckBox*, double> arten[] = {{&TypServmodulNoCan, 0.2},
                                                      {&TypServmodulCan, 0.7}};
    // A layout unticks both kinds, so one has to be chosen again afterwards. The left edges are
    // shares of the width: at 10000 twips the boxes stand at 2000 and 7000.
    for (const auto& [box, links] : arten) {
        box->SetValue(0);
        box->SetEnabled(true);
        box->SetFontSize(16);
        box->SetFontBold(true);
        box->Move(static_cast<ui::Twips>(w * links), start.Top() - 200 - start.Height(), 2500,
                  start.Height());
    }
    Hinweisbox.SetBackColor(kGelb);
    Hinweisbox.SetBorderStyle(ui::Border::FixedSingle);
    Hinweisbox.SetAlignment(ui::Align::Center);
    Hinweisbox.SetFontSize(12);
    Hinweisbox.SetFontBold(true);
    Hinweisbox.Move(static_cast<ui::Twips>(w * 0.05), static_cast<ui::Twips>(h * 0.03),
                    static_cast<ui::Twips>(w * 0.45), static_cast<ui::Twips>(h * 0.12));
    Hinweisbox.SetCaption(T(19, 7));
    UpdateFile.SetEnabled(true);
    UpdateFile.SetVisible(false);
    LabelMaschinentyp.SetCaption("\n" + T(25, 7));
    LabelMaschinentyp.SetVisible(false);
    Maschinentyp.SetCaption("\n" + T(7, 2));
    // The name stands below the line feed: the label is two lines high.
    Maschinentyp.SetHeight(2 * Maschinentyp.Height());
    // Below the hint, the module picture (200 pixels wide without CAN), and below it the output
    // window, which shows the run's lines once a kind is ticked.
    constexpr ui::Twips kAbstand = 100;
    constexpr ui::Twips kBildRand = 60;
    DisplayMaschine.Move(DisplayMaschine.Left(), Hinweisbox.Top() + Hinweisbox.Height() + kAbstand,
                         200 * ui::kTwipsPerPixel + kBildRand, DisplayMaschine.Height());
    const ui::Twips ausgabeOben = DisplayMaschine.Top() + DisplayMaschine.Height() + kAbstand;
    // The output window keeps its height unless it would reach the boxes, which must therefore be
    // placed before. With the boxes at 5000 and ausgabeOben at 3500, 5000 - 100 - 3500 leaves
    // 1400, so a height of 2000 shrinks to 1400; a negative rest becomes 0.
    Outputwindow.Move(
        Outputwindow.Left(), ausgabeOben, Outputwindow.Width(),
        std::max<ui::Twips>(
            std::min(Outputwindow.Height(), TypServmodulNoCan.Top() - kAbstand - ausgabeOben), 0));
}

void frmServicemodulUpdate::ServicemodulUpdateInit() {
    Maschinentyp.SetFontName("Arial");
    InitBeginnen();
    RouteSchliessen();
    nutzerAbbruch_ = false;
    UpdateFile.SetPath(Firmwareordner());
}

void frmServicemodulUpdate::TypServmodulNoCan_Click() {
    ArtGewaehlt(TypServmodulNoCan, TypServmodulCan);
}

void frmServicemodulUpdate::TypServmodulCan_Click() {
    ArtGewaehlt(TypServmodulCan, TypServmodulNoCan);
}

// Shared by both boxes, which behave like option buttons that can also be switched off. The other
// box is cleared before the picture and the folder are fetched, because both look at the CAN box
// first: a CAN tick left standing would list the CAN files for the module without CAN.
void frmServicemodulUpdate::ArtGewaehlt(ui::CheckBox& box, ui::CheckBox& andere) {
    start.SetEnabled(false);
    if (box.Value() == 1) {
        andere.SetValue(0);
        BildpaarLaden();
        UpdateFile.SetPath(Firmwareordner());
        shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
        UpdateFile.SetVisible(true);
        // No entry is carried over from the other kind's folder; start stays disabled until a file
        // is picked.
        UpdateFile.SetListIndex(-1);
        Outputwindow.SetVisible(true);
        Hinweisbox.SetCaption(T(20, 7));
    } else {
        DisplayMaschine.Cls();
        UpdateFile.SetVisible(false);
        Outputwindow.SetVisible(false);
        Hinweisbox.SetCaption(T(19, 7));
    }
}

// Posts the request and returns without waiting; callers watch ServicemodulUpdateModus themselves.
// BootloaderDurchgang selects the command, so it must be set before the call. In the offline test
// mode no module can answer, so the flag is set here and the caller's wait ends at once.
void frmServicemodulUpdate::ServicemodulUpdateMode_On() {
    comm::ModusFlagsLoeschen(p_);
    if (Gesetzt(p_.verbindung.OfflineTestmode)) {
        p_.modus.ServicemodulUpdateModus = kWahr;
        return;
    }
    RouteOeffnen();
    u_.PollTaktSchalten(true);
    comm::KommandoPosten(p_, BootloaderDurchgang ? 236 : 234);
}

void frmServicemodulUpdate::Ablehnen(const std::string& text) {
    VorDemSendenAblehnen(*this, text, false);
}

// The kind comes from the file's content, not from the ticked box, which only chose the folder.
// art_ is set once the kind is known and later decides between the two transfers.
bool frmServicemodulUpdate::DateiPruefen() {
    // Read only: a missing or empty file is refused like any other, and nothing is created or
    // deleted.
    const auto gelesen = platform::ReadFileBytes(a_.HostPfad(p_.datei.AktDatei));
    abbild_ = gelesen.ok() ? gelesen.value : platform::Bytes{};
    const std::optional<ImageKind> art = firmware::ServiceKindOf(abbild_);
    bool gueltig = art.has_value();
    // The comparison needs six bytes and the boot loader test below reads bytes 12 and 13, so both
    // rest on the length of an image that ServiceKindOf has named conventional.
    if (gueltig && *art == ImageKind::ServiceConventional) {
        // The module's own boot loader is overwritten: only an image with its boot block.
        gueltig = std::equal(std::begin(kKennung), std::end(kKennung), abbild_.begin());
    }
    if (!gueltig) {
        Ablehnen(T(22, 7));
        return false;
    }
    art_ = *art;
    // Both bytes must be 0xFF for the refusal: FF FF means there is nothing for the boot loader
    // pass to write, while FF 12 passes.
    if (art_ == ImageKind::ServiceConventional && UpdateBootloader.Value() == 1 &&
        abbild_[kBootloaderKennung] == 0xFF && abbild_[kBootloaderKennung + 1] == 0xFF) {
        Ablehnen(T(3, 14));
        a_.Meldung().MeldungAusblenden();
        return false;
    }
    return AbbildFreigegeben(art_, abbild_, UpdateFile.FileName(), *this);
}

void frmServicemodulUpdate::start_Click() {
    start.SetEnabled(false);
    UpdateFile.SetEnabled(false);
    u_.EngineZyklusSchalten(true);
    const std::string ordner = Firmwareordner();
    if (ordner.empty()) return;
    p_.datei.AktPfad = ordner;
    p_.datei.AktDatei = ordner + UpdateFile.FileName();
    // Both abort marks of an earlier run are cleared before the first wait, which would otherwise
    // end immediately.
    nutzerAbbruch_ = false;
    p_.firmware.UpdateAbbruch = kFalsch;
    if (!DateiPruefen()) return;
    BootloaderDurchgang = UpdateBootloader.Value() == 1;
    // Set before the update mode is requested, so that a click on Abbruch or Fertig during that
    // wait stops the run but leaves the window open.
    UebertragungLaeuft = true;
    if (!UpdateModusAnfordern()) {
        Ende(false);
        return;
    }
    u_.PollIntervallSetzen(1000);
    ServicemodulDownload();
}

bool frmServicemodulUpdate::Abgebrochen() const { return Gesetzt(p_.firmware.UpdateAbbruch); }

// Works in up to two steps. A mode that is already on skips the first; otherwise the request goes
// out and is given a limited wait. If that brings no consent and the boot loader was included, the
// second step asks again for the application alone.
bool frmServicemodulUpdate::UpdateModusAnfordern() {
    state::Modusflags& m = p_.modus;
    if (!Gesetzt(m.ServicemodulUpdateModus)) {
        p_.firmware.ServicemodulUpdateLaeuft = kWahr;
        PanelSetzen("Spalte1", T(27, 7));
        AusgabeZeile(T(27, 7), kBlau);
        ServicemodulUpdateMode_On();
        int zaehler = 0;
        std::int16_t notiert = p_.protokoll.Sekunden2;
        // The limit is four changes of Sekunden2, not four full seconds: the first change may come
        // right after the start, so the wait can be almost one count shorter. DoEvents lets
        // replies and clicks through, without which neither flag could change.
        while (!Gesetzt(m.ServicemodulUpdateModus) && !Abgebrochen() && zaehler < 4) {
            if (p_.protokoll.Sekunden2 != notiert) {
                notiert = p_.protokoll.Sekunden2;
                ++zaehler;
            }
            PanelSetzen("Spalte2", "");
            BalkenZeigen(zaehler * 100.0 / 3, "");
            a_.Loop().DoEvents();
        }
        Fortschrittsbalken = std::string(50, '\x7F');
        PanelSetzen("Spalte3", Fortschrittsbalken + "   100 %  ");
        p_.firmware.ServicemodulUpdateLaeuft = kFalsch;
    }
    if (!Gesetzt(m.ServicemodulUpdateModus) && BootloaderDurchgang) {
        // No answer to 236 (or the engine's first error during it): the application alone.
        // A user's abort is no such signal and stands.
        if (nutzerAbbruch_) return false;
        // Must precede ServicemodulUpdateMode_On, which would post 236 again; likewise a standing
        // UpdateAbbruch would end the next wait before the module could answer.
        BootloaderDurchgang = false;
        p_.firmware.UpdateAbbruch = kFalsch;
        RouteOeffnen();
        VerbindungZuruecksetzen();
        ServicemodulUpdateMode_On();
        // This wait has no time limit: it lasts until the module consents or an abort comes.
        a_.Loop().WaitUntil(
            [this, &m] { return Gesetzt(m.ServicemodulUpdateModus) || Abgebrochen(); });
        if (Abgebrochen()) return false;
    }
    // An abort can arrive together with the consent, so it is tested once more before the transfer
    // may begin.
    if (Abgebrochen()) {
        RouteOeffnen();
        VerbindungZuruecksetzen();
        return false;
    }
    return true;
}

// Counts changes of the counter instead of subtracting times, so a wrap to a smaller value does no
// harm. With sekunden 3 and voll 2 the bar shows 0, 50 and 100 percent, and the third count,
// arithmetically 150, is held at 100. voll must be greater than zero.
void frmServicemodulUpdate::SekundenWarten(int sekunden, int voll, const std::string& nachsatz) {
    int zaehler = 0;
    std::int16_t notiert = p_.protokoll.Sekunden2;
    while (zaehler < sekunden && !Abgebrochen()) {
        if (p_.protokoll.Sekunden2 != notiert) {
            notiert = p_.protokoll.Sekunden2;
            ++zaehler;
        }
        PanelSetzen("Spalte2", "");
        BalkenZeigen(std::min(zaehler * 100.0 / voll, 100.0), nachsatz);
        a_.Loop().DoEvents();
    }
}

void frmServicemodulUpdate::RouteOeffnen() {
    if (!u_.KanalOffen()) u_.KanalOffenSetzen(true);
}

// The buffer is emptied while the channel is still open; a closed channel is left alone, so
// repeated calls are harmless.
void frmServicemodulUpdate::RouteSchliessen() {
    if (!u_.KanalOffen()) return;
    u_.KanalPufferLeeren();
    u_.KanalOffenSetzen(false);
}

void frmServicemodulUpdate::VerbindungZuruecksetzen() {
    // The route being open, this resets the connection.
    a_.Verbindung().Engine().VerbindungAufbauen();
}

// Raises the flag that the wait loops test and withdraws the pending request. It doesn't tidy up
// the run: the interrupted loop returns and its caller does that through Ende.
void frmServicemodulUpdate::Abbrechen() {
    state::Protokollzustand& pz = p_.protokoll;
    p_.firmware.UpdateAbbruch = kWahr;
    p_.verbindung.Online = 0;
    pz.TelegrammGesendet = kFalsch;
    pz.SendePufferLeer = kFalsch;
    comm::AnfrageZuruecknehmen(p_);
    u_.AntwortWaechterSchalten(false);
}

void frmServicemodulUpdate::abbruch_Click() {
    // Without this mark UpdateModusAnfordern would take the abort for a missing answer to 236 and
    // go on with 234.
    nutzerAbbruch_ = true;
    Abbrechen();
    RouteOeffnen();
    if (u_.KanalOffen()) VerbindungZuruecksetzen();
    // While a transfer runs the window stays, so its end is seen.
    if (UebertragungLaeuft) {
        u_.PollIntervallSetzen(500);
        return;
    }
    FensterAktiviert = false;
    Hide();
}

void frmServicemodulUpdate::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    // Uebertragung covers a shorter span than UebertragungLaeuft: from ServicemodulDownload to
    // Ende, without the wait for the update mode. Other reasons for closing go to the base class.
    if (Uebertragung && Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        return;
    }
    Downloadrahmen::OnQueryUnload(cancel, mode);
}

void frmServicemodulUpdate::Fertig_Click() {
    // During a run this button acts as an abort by the user, including the mark that prevents the
    // fallback.
    if (UebertragungLaeuft) {
        abbruch_Click();
        return;
    }
    Abbrechen();
    u_.PollIntervallSetzen(500);
    FensterAktiviert = false;
    Hide();
}

}  // namespace firmware
