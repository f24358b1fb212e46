/*
 * Loads a head with its image, in some cases after a second image that switches the head over
 * first. KopfDownload reads and tests what is to be sent, has BootModusAbwarten wait for the boot
 * loader, and then sends one or two passes. Refusals come before the head is asked for anything;
 * once UebertragungLaeuft is set, the run has to end through Abgebrochen or Fertiggestellt, which
 * clear it. The steps share their state through p_: BootModusAktiv and UpdateAbbruch end the
 * waits, and Sekunden is set back to 0 wherever a new span is to be timed.
 */
#include "firmware/stm32head/head_download.h"

#include <filesystem>

#include "comm/mailbox_sharing.h"
#include "firmware/frame/restart_greeting.h"
#include "firmware/image/firmware_image.h"
#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "shell/program_end.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// AbbildLesen refuses a shorter file, and this keeps the unchecked reads up to 0x7FFFF in
// UmschaltbildNoetig within the image.
constexpr std::size_t kAbbildLaenge = 0x80000;
// Both version bytes lie in the last 16 bytes of the image. The first is compared with the minimum
// version; the second matters only for the T24KL group.
constexpr std::size_t kV1 = 0x7FFF0;
constexpr std::size_t kV2 = 0x7FFF1;
constexpr std::uint8_t kStatB0Abbruch = 0x20;
// The numbers fit the image length: 7872 * 64 + 0x5000 = 0x80000, and 320 * 64 = 0x5000. Changing
// one of them alone breaks that match.
const firmware::DownloadPass kKopfPass{0x5000, 7872, 320};
// Below the STM32 folder of the machine data: what a head of the new version takes first.
constexpr char kUmschaltbild[] = "KopfCpu_QTRV_Switch.PIC";

}  // namespace

Kopffenster::Kopffenster(ui::App& app, shell::Anwendung& anwendung, std::string name)
    : Downloadrahmen(app, anwendung, std::move(name)) {}

void Kopffenster::Design() {
    Downloadrahmen::Design();
    Maschinentyp.SetStyle(2);
    AuswahlSkipBlock.SetCaption(
        "gesamten Controller \xC3\xBC"
        "berschreiben");
}

void Kopffenster::BildMalen(const std::string& ordner, const std::string& bild) {
    shell::BildpaarLaden(a_, PictureMaschine, ordner, bild);
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
}

void Kopffenster::Anhalten(const std::string& text) { VorDemSendenAblehnen(*this, text, false); }

// The bytes read are handed over even when the image is refused, because the test for a foreign
// kind needs them. A caller may use `abbild` only after true.
bool Kopffenster::AbbildLesen(const std::string& pfad, platform::Bytes& abbild) {
    const std::string host = a_.HostPfad(pfad);
    const auto gelesen = platform::ReadFileBytes(host);
    abbild = gelesen.value;
    if (gelesen.ok() && abbild.size() >= kAbbildLaenge) return true;
    // Opening a missing file made an empty one in the old tool; such a file is cleared away.
    std::error_code fehler;
    // The error_code forms do not throw. When the size cannot be read, file_size gives the largest
    // value and not 0, so nothing is removed then.
    if (std::filesystem::is_regular_file(host, fehler) &&
        std::filesystem::file_size(host, fehler) == 0)
        std::filesystem::remove(host, fehler);
    // A shorter file of another kind (a PIC head's image, say) is named as such.
    if (TraegtFremdeKennung(ImageKind::HeadStm32, abbild)) {
        // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
        // is then shown as the name.
        FremdesAbbildAblehnen(*this, pfad.substr(pfad.find_last_of('\\') + 1));
    } else {
        Anhalten(T(22, 7));
    }
    return false;
}

// Expects an image that AbbildLesen accepted, since the bytes are indexed without a test. An empty
// result means that the refusal has already been shown, so the caller only has to return.
std::optional<bool> Kopffenster::UmschaltbildNoetig(const platform::Bytes& abbild) {
    const int v1 = abbild[kV1];
    const int v2 = abbild[kV2];
    const state::Maschinenidentitaet& m = p_.maschine;
    int mindestversion = 0;
    // For T24KL the second byte splits version 2: 2 with 2 sets the minimum to 3 and counts as
    // old, 2 with 3 sets it to 2 and counts as new. In a machine of none of these groups the
    // minimum stays 0, so no image counts as old.
    if (Gesetzt(m.TypGruppeT24KL)) {
        mindestversion = v1 == 2 && v2 < 3 ? 3 : 2;
    } else if (Gesetzt(m.TypGruppeZW_Medium) || Gesetzt(m.TypGruppeT350K)) {
        mindestversion = 3;
    }
    const bool qtrv = Gesetzt(p_.verbindung.QtrvGewuenscht);
    const int adresse2 = p_.module.ModulVersionNachAdresse[2];
    // Two combinations are refused: a new image while address 2 reports 1 to 79, and an old image
    // while QTRV is wanted. With a minimum of 3, an image of version 4 is stopped by a 79 at
    // address 2, but not by 0 or 80.
    if ((v1 >= mindestversion && adresse2 >= 1 && adresse2 <= 79) ||
        (v1 < mindestversion && qtrv)) {
        Anhalten(T(14, 7));
        return std::nullopt;
    }
    // An image with 19 in the first version byte and 99 and 255 as its last two bytes goes out
    // without the switch image, although it reaches the minimum.
    const bool ausgenommen = v1 == 19 && abbild[0x7FFFE] == 99 && abbild[0x7FFFF] == 255;
    return v1 >= mindestversion && !ausgenommen && !qtrv && !Gesetzt(p_.shell.SupervisorAktiv);
}

bool Kopffenster::BootModusAbwarten(const Kopfeinstellung& e) {
    PanelSetzen("Spalte1", T(27, 7));
    AusgabeZeile(T(27, 7), kBlau);
    const bool gepostet = BootModusAnfordern(p_);
    Fortschrittsbalken = std::string(50, ' ');
    // Counted from the request, so that the bar takes its first step only after the counter has
    // moved.
    p_.protokoll.Sekunden = 0;
    int p = 0;
    int schritt = 20;
    a_.Loop().WaitUntil([&] {
        if (e.aktivitaetsbalken) {
            if (Gesetzt(p_.verbindung.QtrvGewuenscht) && p_.protokoll.Sekunden > 0) {
                p_.protokoll.Sekunden = 0;
                // p runs from 0 to 100 and back in steps of 20, and a cell is filled while twice
                // its number is below p. At p = 60 these are cells 1 to 29.
                for (int m = 1; m <= 50; ++m)
                    Fortschrittsbalken[static_cast<std::size_t>(m - 1)] = 2 * m < p ? '\x7F' : ' ';
                PanelSetzen("Spalte3", Fortschrittsbalken);
                if (p == 0) schritt = 20;
                if (p == 100) schritt = -20;
                p += schritt;
            }
            // The head reports that it cannot enter its boot loader.
            if (p_.modus.StatB0 & kStatB0Abbruch) p_.firmware.UpdateAbbruch = kWahr;
        }
        return Gesetzt(p_.modus.BootModusAktiv) || Gesetzt(p_.firmware.UpdateAbbruch);
    });
    // The abort is tested before success: if both flags are set when the wait ends, the run counts
    // as ended.
    if (!Gesetzt(p_.firmware.UpdateAbbruch)) return true;
    // A head that took 233 has restarted into its boot loader and stays there, though no block
    // has gone yet, unless it reported that it cannot enter it.
    const bool imBootloader =
        BootloaderAngefordert(a_, gepostet) && (p_.modus.StatB0 & kStatB0Abbruch) == 0;
    Abgebrochen(false);
    if (imBootloader)
        ImBootloaderGelassenMelden(a_, *this, Downloadlauf(static_cast<int>(kKopfPass.blocks)));
    return false;
}

void Kopffenster::KopfDownload(const Kopfeinstellung& e) {
    p_.firmware.UpdateAbbruch = kFalsch;
    // The images first: a refusal leaves the head running its program.
    const std::string pfad = p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\" +
                             UpdateFile.FileName();
    platform::Bytes abbild;
    if (!AbbildLesen(pfad, abbild)) return;
    struct Pass {
        platform::Bytes bild;
        std::string datei;
    };
    std::vector<Pass> paesse;
    if (e.versionsregel) {
        const std::optional<bool> umschalten = UmschaltbildNoetig(abbild);
        if (!umschalten) return;
        if (*umschalten) {
            platform::Bytes umschaltbild;
            if (!AbbildLesen(p_.pfade.MaschinendatenPfad + "Modul_STM32\\" + kUmschaltbild,
                             umschaltbild))
                return;
            paesse.push_back({std::move(umschaltbild), kUmschaltbild});
        }
    }
    paesse.push_back({std::move(abbild), UpdateFile.FileName()});
    // Both images must pass before the first one is sent. Tested pass by pass, a refusal of the
    // chosen image would leave the head with only the switch image.
    for (const Pass& pass : paesse) {
        if (!AbbildFreigegeben(ImageKind::HeadStm32, pass.bild, pass.datei, *this)) return;
    }
    // A second pass exists only when the switch image was put in front, so the count is enough to
    // tell.
    const bool umschaltbild = paesse.size() == 2;
    UebertragungLaeuft = true;

    // A head already in boot mode is neither asked again nor compared with the chosen type.
    if (!Gesetzt(p_.modus.BootModusAktiv)) {
        // List entry 0 stands for machine type 50. A different type does not stop the run: the
        // text is shown, and in offline test mode the simulated machine takes over the chosen
        // type.
        if (e.maschinentypPruefen && p_.maschine.Maschinentyp != 50 + Maschinentyp.ListIndex()) {
            PanelSetzen("Spalte1", T(26, 7));
            AusgabeZeile(T(26, 7), kBlau);
            if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                p_.maschine.Maschinentyp = static_cast<std::int16_t>(50 + Maschinentyp.ListIndex());
                if (Maschinentyp.ListIndex() == 0)
                    p_.maschine.MaschinentypName = "HybridmodulFestadresse-Maschine 1";
            }
        }
        if (!BootModusAbwarten(e)) return;
    }

    if (e.immerTakt50 || !Gesetzt(p_.verbindung.QtrvGewuenscht)) u_.PollIntervallSetzen(50);
    Fortschrittsbalken = std::string(50, ' ');
    if (umschaltbild) MeldungAbwarten(T(16, 7));
    Blockschleife schleife;
    schleife.leereSeitenUeberspringen = AuswahlSkipBlock.Value() == 0;
    schleife.offlineAnzeigen = e.offlineAnzeigen;
    schleife.qtrvTakt = e.immerTakt50 ? 0 : 5;
    for (std::size_t pass = 0; pass < paesse.size(); ++pass) {
        AusgabeZeile(T(29, 7), kBlau);
        // The line is held for one pass at a time and released before the result is looked at, so
        // the restart wait between two passes runs without it.
        comm::LeitungBelegen(p_);
        const bool fertig =
            KopfBloeckeSenden(a_, *this, paesse[pass].bild, kKopfPass,
                              Gesetzt(p_.modus.BootloaderEinschritt) ? 212 : 210, schleife);
        comm::LeitungFreigeben(p_);
        p_.protokoll.Sekunden = 0;
        if (!fertig) {
            // The head stays in its boot loader, whichever block the run stopped at: it must be
            // loaded again.
            Abgebrochen(!Gesetzt(p_.verbindung.OfflineTestmode));
            return;
        }
        if (pass + 1 < paesse.size()) {
            // The switched head restarts before it takes the chosen image.
            Meldungsfenster.SetCaption(T(17, 7));
            Meldungsrahmen.SetVisible(true);
            // Cleared before the wait, or an earlier acknowledgement would count for this message.
            MeldungQuittiertFenster = false;
            // Acknowledged at second 3, the message still stays until the counter has passed 6,
            // which gives the head time to restart. Without an acknowledgement the wait ends once
            // the counter has passed 9.
            a_.Loop().WaitUntil([this] {
                return (p_.protokoll.Sekunden > 6 && MeldungQuittiertFenster) ||
                       p_.protokoll.Sekunden > 9;
            });
            Meldungsfenster.SetCaption("");
            Meldungsrahmen.SetVisible(false);
        }
    }
    Fertiggestellt(umschaltbild);
}

// Serves a stop before the first block as well as a pass that broke off. `unvollstaendig` is true
// only for a broken pass outside offline test mode and adds the message that the image is
// incomplete.
void Kopffenster::Abgebrochen(bool unvollstaendig) {
    u_.PollIntervallSetzen(kAbbruchTakt);
    PanelSetzen("Spalte1", T(9, 7));
    PanelSetzen("Spalte2", "");
    PanelSetzen("Spalte3", "");
    AusgabeZeile(T(9, 7), kBlau);
    if (unvollstaendig) AbbildUnvollstaendigMelden(a_, *this);
    comm::LeitungFreigeben(p_);
    StartSperren();
    UebertragungLaeuft = false;
}

void Kopffenster::Fertiggestellt(bool umschaltbild) {
    u_.PollTaktSchalten(false);
    // Has to come before the greeting, which takes this interval back from PollIntervall: 35 s
    // after an erased EEPROM, otherwise 10 s.
    u_.PollIntervallSetzen(Gesetzt(p_.firmware.EepromGeloescht) ? 35000 : 10000);
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    if (umschaltbild) {
        // Written to its end: an earlier cut of the head is mended before the program ends.
        a_.Laeufe().Vollstaendig();
        UebertragungLaeuft = false;
        if (!offline && u_.KanalOffen()) a_.Verbindung().Engine().VerbindungAufbauen();
        MeldungAbwarten(T(18, 7));
        a_.Qtrv().QTRV_Dll_DeInit();
        shell::ProgrammBeenden(a_);
    }
    NachNeustartBegruessen(u_, u_.PollIntervall());
    PanelSetzen("Spalte1", T(10, 7));
    PanelSetzen("Spalte2", "");
    PanelSetzen("Spalte3", "");
    AusgabeZeile(T(10, 7), kBlau);
    AusgabeZeile(T(27, 7), kBlau);
    if (Gesetzt(p_.firmware.EepromGeloescht)) {
        // Used up only here, because the interval above still depends on it.
        p_.firmware.EepromGeloescht = kFalsch;
        AusgabeZeile(T(28, 7), kRot);
    }
    FertigFreigeben();
    StartSperren();
    UebertragungLaeuft = false;
}

}  // namespace firmware
