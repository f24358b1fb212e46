/*
 * Offers the firmware targets of an STM32 head in one list and starts the matching download for
 * the chosen file. Opening the window saves the machine identity and builds the list; a click on
 * an entry sets folder, file pattern and picture; starting resolves the entry again and either
 * loads the head, runs a module transfer here or hands over to the standard window. The steps
 * communicate through the shared program state: ModellOrdner leads to the file, the request flags
 * name the module and UpdateAbbruch stops a run. Clicking a head entry overwrites the machine type
 * and group flags, so the ways out of the window put the saved values back.
 */
#include "firmware/stm32head/stm32_head_update.h"

#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/module_transfers.h"
#include "shell/application.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// One head entry of the list: the machine type a click stores, the folder below Modul_STM32 and
// the picture file.
struct Kopfgruppe {
    std::int16_t typ;
    const char* name;
    const char* bild;
};
// The order is a contract: list index 0 to 3 selects the row here, the text in kGruppenText, the
// group flag in Maschinentyp_Click and the preselection in KopfStm32UpdateInit. A new or moved
// group has to change in all of them, and in the 0 to 3 range tests.
const Kopfgruppe kGruppen[] = {
    {100, "ZW_Mediumrange", "ZW270_260KJ_40.jpg"},
    {170, "T470K", "TV470_40.jpg"},
    {150, "T350K", "T350K_Orvanex_40.jpg"},
    {160, "T24KL", "T24KL_40.jpg"},
};
const char* const kGruppenText[] = {"   ZW-Mediumrange", "   T470K", "   T350K", "   T24KL"};

const Kopfeinstellung kStm32Kopf{.versionsregel = true,
                                 .aktivitaetsbalken = true,
                                 .immerTakt50 = false,
                                 .offlineAnzeigen = true,
                                 .maschinentypPruefen = false};

}  // namespace

M_KopfSTM32_SoftwareUpdate::M_KopfSTM32_SoftwareUpdate(ui::App& app, shell::Anwendung& anwendung)
    : Kopffenster(app, anwendung, "M_KopfSTM32_SoftwareUpdate") {
    start.OnClick = [this] { Start_Click(); };
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
}

// The identity is saved before the list is built, because a click on a head entry overwrites
// exactly these fields. The four request flags are cleared so that a module requested in an
// earlier run is not still marked when another one is handed over.
void M_KopfSTM32_SoftwareUpdate::FensterInit() {
    state::Maschinenidentitaet& m = p_.maschine;
    gesichert_ = {m.Maschinentyp,
                  {m.TypGruppeZW_Medium, m.TypGruppeT470K, m.TypGruppeT350K, m.TypGruppeT24KL}};
    state::Firmwarezustand& fw = p_.firmware;
    fw.UpdateCleanmodul1 = kFalsch;
    fw.UpdateCleanmodul2 = kFalsch;
    fw.UpdateZapiAsynchron = kFalsch;
    fw.UpdateZapiDualPM = kFalsch;
    KopfStm32UpdateInit();
}

void M_KopfSTM32_SoftwareUpdate::Layout() {
    Downloadrahmen::Layout();
    if (State() == ui::WindowState::Minimized) return;
    // Both fields keep their right edge at 95 % of the width: for w = 10000, breite is 5500 and
    // links is 4000.
    const ui::Twips w = ScaleWidth();
    const ui::Twips breite = static_cast<ui::Twips>(w * 0.55);
    const ui::Twips links = static_cast<ui::Twips>(w * 0.95) - breite;
    LabelMaschinentyp.Move(links, LabelMaschinentyp.Top(), breite, LabelMaschinentyp.Height());
    Maschinentyp.Move(links, Maschinentyp.Top(), breite, Maschinentyp.Height());
    Maschinentyp.SetFontSize(10);
    UpdateFile.Move(static_cast<ui::Twips>(w * 0.5), UpdateFile.Top(),
                    static_cast<ui::Twips>(w * 0.48), UpdateFile.Height());
    UpdateFile.SetFontSize(10);
    // The extra height is added to the current one, so the base layout has to have set the frame
    // first; otherwise it would grow by 300 on each pass. The text area and the OK button below
    // are placed from the enlarged height.
    Meldungsrahmen.Move(Meldungsrahmen.Left(), Meldungsrahmen.Top(), Meldungsrahmen.Width(),
                        Meldungsrahmen.Height() + 300);
    Meldungsfenster.Move(0, 0, Meldungsrahmen.Width(),
                         static_cast<ui::Twips>(Meldungsrahmen.Height() * 0.75));
    MeldungOkButton.Move(MeldungOkButton.Left(), Meldungsrahmen.Height() - 1000,
                         MeldungOkButton.Width(), MeldungOkButton.Height() + 200);
    MeldungOkButton.SetFontSize(10);
    // Head and MFM downloads send every block here.
    AuswahlSkipBlock.SetValue(1);
    FrameSkipBlock.SetVisible(false);
}

// Rebuilds the list from the module table. The list and the Eintrag positions are reset together,
// since positions from an earlier build would point at the wrong rows. The four head entries come
// first, and the modules that follow depend on KopfUntertyp; a subtype other than 1, 2 or 3 gets
// the head entries alone.
void M_KopfSTM32_SoftwareUpdate::KopfStm32UpdateInit() {
    InitBeginnen();
    ServiceUmschaltung = false;
    UpdateFile.SetEnabled(true);
    Maschinentyp.Clear();
    EintragCleanmodul1 = EintragCleanmodul2 = EintragAntrieb = EintragLader = EintragMfm = 0;
    for (const char* gruppe : kGruppenText) Maschinentyp.AddItem(T(1, 2) + gruppe);
    const state::Modultabelle& m = p_.module;
    auto eintragen = [this](int& position, const std::string& text) {
        Maschinentyp.AddItem(text);
        // Taken after the insertion, so positions count from 1: the first module behind the four
        // head entries gets 5, while its list index is 4. Gewaehlt adds the one back.
        position = Maschinentyp.ListCount();
    };
    const int variante = m.ModulVarianteNachAdresse[3];
    switch (p_.maschine.KopfUntertyp) {
        case 3: eintragen(EintragMfm, T(41, 2)); break;
        case 1:
            // The variant at address 3 decides first; the machine type counts only for variants
            // other than 2 to 5. With variant 0, type 151 still gets a drive entry and type 150
            // gets none.
            if (variante == 2) {
                eintragen(EintragAntrieb, T(9, 2));
            } else if (variante == 3 ||
                       (variante != 4 && variante != 5 && p_.maschine.Maschinentyp == 151)) {
                eintragen(EintragAntrieb, T(19, 2));
            }
            // Version 0 passes as well as anything above 50: 51 and 0 are listed, 50 is not.
            // Gewaehlt repeats this test, so both places must change together.
            if (Gesetzt(m.ModulVorhanden[5]) &&
                (m.Cleanmodul1Version > 50 || m.Cleanmodul1Version == 0))
                eintragen(EintragCleanmodul1, T(3, 2) + "/Clone-1" + "   (>=V3.0!)");
            if (Gesetzt(m.ModulVorhanden[6]) &&
                (m.Cleanmodul2Version > 50 || m.Cleanmodul2Version == 0))
                eintragen(EintragCleanmodul2, T(3, 2) + "/Clone-2" + "   (>=V3.0!)");
            if (Gesetzt(m.ModulVorhanden[12])) eintragen(EintragLader, T(6, 2));
            break;
        case 2:
            eintragen(EintragMfm, T(41, 2));
            // The charger is looked up at index 7 for this subtype, but at index 12 for subtype 1.
            if (Gesetzt(m.ModulVorhanden[7])) eintragen(EintragLader, T(6, 2));
            break;
        default: break;
    }
    // The known machine is preselected only in offline mode or with an open channel; otherwise the
    // selection is marked as none with -1. If several group flags are set, the first in list order
    // wins, and with no flag set the list stays without a preselection.
    if (Gesetzt(p_.verbindung.OfflineTestmode) || u_.KanalOffen()) {
        const state::Maschinenidentitaet& k = p_.maschine;
        p_.auswahl.MaschinenTypAuswahl = k.Maschinentyp;
        const int index = Gesetzt(k.TypGruppeZW_Medium) ? 0
                          : Gesetzt(k.TypGruppeT470K)   ? 1
                          : Gesetzt(k.TypGruppeT350K)   ? 2
                          : Gesetzt(k.TypGruppeT24KL)   ? 3
                                                        : -1;
        if (index >= 0) Maschinentyp.SetListIndex(index);
    } else {
        p_.auswahl.MaschinenTypAuswahl = -1;
    }
    Maschinentyp.SetEnabled(true);
}

// Resolves a list index anew on each call, from the stored positions and the current module table
// and machine type. Since a click on a head entry changes Maschinentyp, the same drive entry can
// resolve differently afterwards.
M_KopfSTM32_SoftwareUpdate::Wahl M_KopfSTM32_SoftwareUpdate::Gewaehlt(int index) const {
    if (index >= 0 && index <= 3) return Wahl::Kopf;
    const int position = index + 1;
    const state::Modultabelle& m = p_.module;
    const int typ = p_.maschine.Maschinentyp;
    const bool antrieb = position == EintragAntrieb;
    switch (p_.maschine.KopfUntertyp) {
        case 3: return position == EintragMfm ? Wahl::Mfm : Wahl::Keine;
        case 2:
            if (position == EintragMfm) return Wahl::Mfm;
            return position == EintragLader ? Wahl::Lader : Wahl::Keine;
        case 1:
            // The order of these tests carries meaning. Variant 3 wins over the machine type, and
            // types 150 and 151 are tested before variant 2, so variant 2 on type 150 yields
            // ZapiDualPm; on type 170 the same variant yields ZapiAsynchron.
            if (antrieb && m.ModulVarianteNachAdresse[3] == 3) return Wahl::ZapiDualPm;
            if (position == EintragCleanmodul1 &&
                (m.Cleanmodul1Version > 50 || m.Cleanmodul1Version == 0))
                return Wahl::Cleanmodul1;
            if (position == EintragCleanmodul2 &&
                (m.Cleanmodul2Version > 50 || m.Cleanmodul2Version == 0))
                return Wahl::Cleanmodul2;
            if (antrieb && (typ == 150 || typ == 151)) return Wahl::ZapiDualPm;
            if (position == EintragLader) return Wahl::Lader;
            if (antrieb && m.ModulVarianteNachAdresse[3] == 2) return Wahl::ZapiAsynchron;
            if (antrieb && (typ == 170 || typ == 171)) return Wahl::ZapiAsynchron;
            return Wahl::Keine;
        default: return Wahl::Keine;
    }
}

void M_KopfSTM32_SoftwareUpdate::Maschinentyp_Click() {
    const int index = Maschinentyp.ListIndex();
    state::Maschinenidentitaet& k = p_.maschine;
    std::string ordner;
    std::string muster = "*.pic";
    std::string bildordner = "Grafik\\Module\\";
    std::string bild;
    if (index >= 0 && index <= 3) {
        const Kopfgruppe& g = kGruppen[index];
        k.Maschinentyp = g.typ;
        state::VbBool* gruppen[] = {&k.TypGruppeZW_Medium, &k.TypGruppeT470K, &k.TypGruppeT350K,
                                    &k.TypGruppeT24KL};
        // Writes all four flags, so exactly one group is set whatever was set before.
        for (int i = 0; i < 4; ++i) *gruppen[i] = i == index ? kWahr : kFalsch;
        p_.auswahl.MaschinenTypAuswahl = k.Maschinentyp;
        ordner = std::string("Modul_STM32\\") + g.name + "\\";
        bildordner = "Grafik\\Maschinen\\";
        bild = g.bild;
    } else {
        switch (Gewaehlt(index)) {
            case Wahl::Mfm:
                MfmBasisOrdner = kMfmBasisOrdner;
                // Subtype 3 takes precedence over the group flag. That flag may come from a head
                // entry clicked earlier in this window, not only from the connected machine.
                ordner = k.KopfUntertyp == 3         ? "module\\Mfm\\Verbrenner\\"
                         : Gesetzt(k.TypGruppeT24KL) ? "module\\Mfm\\Bat_T24KL\\"
                                                     : "module\\Mfm\\Bat\\";
                muster = "*.hex";
                bild = "mfm_150.jpg";
                break;
            case Wahl::Cleanmodul1:
            case Wahl::Cleanmodul2:
                ordner = "module\\cleanmodul\\";
                bild = "cleanmodul_40.jpg";
                break;
            case Wahl::ZapiDualPm:
                ordner = "module\\zapi_dualpmtrac\\";
                bild = "dozodozmodul_40.jpg";
                break;
            case Wahl::ZapiAsynchron:
                ordner = "module\\zapi_dozodoz\\";
                bild = "dozodozmodul_40.jpg";
                break;
            case Wahl::Lader:
                ordner = "module\\OnboardladerDav\\";
                bild = "lademodul_40.jpg";
                break;
            default: break;
        }
    }
    // An entry without a folder clears the picture but leaves ModellOrdner as it was, so the path
    // set below is then built from the previous folder.
    if (!ordner.empty()) {
        p_.auswahl.ModellOrdner = ordner;
        UpdateFile.SetPattern(muster);
        BildMalen(bildordner, bild);
    } else {
        DisplayMaschine.Cls();
    }
    UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\");
    UpdateFile.SetVisible(true);
    Outputwindow.SetVisible(true);
    // Changing the path can change the file selection, so the start button is evaluated again.
    UpdateFile_Click();
}

void M_KopfSTM32_SoftwareUpdate::UpdateFile_Click() {
    start.SetEnabled(UpdateFile.ListIndex() >= 0);
    abbruch.SetEnabled(true);
}

// The old abort flag is cleared before dispatching, because waits that test it would otherwise end
// at once. ModulGeladen is reset for indices 0 to 19, so no mark from an earlier run remains
// there.
void M_KopfSTM32_SoftwareUpdate::Start_Click() {
    for (int t = 0; t <= 19; ++t) p_.abbilder.ModulGeladen[static_cast<std::size_t>(t)] = kFalsch;
    FuerLaufSperren();
    p_.firmware.UpdateAbbruch = kFalsch;
    state::Firmwarezustand& fw = p_.firmware;
    switch (Gewaehlt(Maschinentyp.ListIndex())) {
        case Wahl::Kopf: FirmwareDownloadKopfStm32(); return;
        case Wahl::Mfm:
            // The path has to be stored before the transfer starts, which reads it from
            // UpdateModulDatei. The result is not needed here because the transfer reports into
            // this window; the charger branch works the same way.
            GewaehlteDateiSetzen();
            MfmDownload(a_, *this);
            return;
        case Wahl::Lader:
            GewaehlteDateiSetzen();
            DavLaderDownload(a_, *this);
            return;
        case Wahl::ZapiDualPm: Uebergeben(fw.UpdateZapiDualPM); return;
        case Wahl::ZapiAsynchron: Uebergeben(fw.UpdateZapiAsynchron); return;
        case Wahl::Cleanmodul1: Uebergeben(fw.UpdateCleanmodul1, 0); return;
        case Wahl::Cleanmodul2: Uebergeben(fw.UpdateCleanmodul2, 1); return;
        case Wahl::Keine: return;
    }
}

void M_KopfSTM32_SoftwareUpdate::FirmwareDownloadKopfStm32() {
    Blockanzahl = 7872;
    KopfDownload(kStm32Kopf);
}

// Builds the path from the same parts Maschinentyp_Click gives to the file list; if the two
// differed, the file loaded would not be the one shown.
void M_KopfSTM32_SoftwareUpdate::GewaehlteDateiSetzen() {
    p_.datei.AktPfad = p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\";
    p_.firmware.UpdateModulDatei = p_.datei.AktPfad + UpdateFile.FileName();
}

// The request flag, the file and the reporting window are set before Start_Click, so the standard
// window finds them when it begins. Drive modules start directly; clean modules add a callback
// that makes the choice on the head.
void M_KopfSTM32_SoftwareUpdate::Uebergeben(state::VbBool& anforderung,
                                            std::optional<int> cleanmodul) {
    anforderung = kWahr;
    GewaehlteDateiSetzen();
    frmSoftwareUpdate& standard = a_.Fenster<frmSoftwareUpdate>();
    standard.AnfragefensterSetzen(this);
    if (!cleanmodul) {
        standard.Start_Click();
        return;
    }
    // The head is told which clean module is meant once the image has passed its tests.
    standard.Start_Click([this, &anforderung, auswahl = *cleanmodul] {
        // `auswahl` is captured as a copy because the optional parameter ends with Uebergeben,
        // whereas `anforderung` refers to a field of the program state. After an abort the request
        // is withdrawn and false is returned.
        CleanmodulWaehlen(auswahl);
        if (!Gesetzt(p_.firmware.UpdateAbbruch)) return true;
        anforderung = kFalsch;
        return false;
    });
}

// Puts the number of the clean module, 0 or 1, into the first of two bytes read from 62 on the
// head and writes both back. If service mode is not reached, it sets UpdateAbbruch, which the
// callback in Uebergeben turns into a withdrawn request.
void M_KopfSTM32_SoftwareUpdate::CleanmodulWaehlen(int auswahl) {
    state::Programm& p = p_;
    if (Gesetzt(p.verbindung.QtrvAktiv)) {
        // For selection 1 the index is cleared before it is extended; selection 0 only extends it.
        // The path is passed as plain bytes ending in '@', without a terminating null.
        if (auswahl == 1) a_.Qtrv().QTRV_Dll_ClearParameterIndex();
        const std::string pfad =
            p.pfade.SprachPfad + p.sprache.SprachOrdner + "Parameterlisten\\" + "Modul_STM32\\" +
            (Gesetzt(p.maschine.TypGruppeT470K) ? "Systemparameter_KopfCpuSTM32_T470K"
                                                : "Systemparameter_KopfCpuSTM32_T350K") +
            "." + "txt" + "@";
        const std::vector<std::uint8_t> bytes(pfad.begin(), pfad.end());
        a_.Qtrv().QTRV_Dll_ExtendParameterIndex(bytes, 1);
    }
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    auto verloren = [&p] {
        return Gesetzt(p.firmware.UpdateAbbruch) || p.postfach.KommAbbruch == 1;
    };
    bool weiter = true;
    if (!Gesetzt(p.modus.ServiceModusAktiv)) {
        // While this is set, abbruch_Click only raises the abort flag instead of closing the
        // window in the middle of the wait.
        ServiceUmschaltung = true;
        comm::ServiceModusEin(p);
        // Also ends when the link is lost or the user aborts: nothing is read or written then.
        a_.Loop().WaitUntil(
            [&p, &verloren] { return Gesetzt(p.modus.ServiceModusAktiv) || verloren(); });
        ServiceUmschaltung = false;
        // The wait ends for either reason, so success has to be checked again here.
        weiter = Gesetzt(p.modus.ServiceModusAktiv) && !verloren();
    }
    if (weiter) {
        comm::LeitungBelegen(p);
        if (p.postfach.KommAbbruch != 1 && !offline) {
            comm::LesenPosten(p, comm::KommandoLesen16Anfrage, 1, 62, 2);
            comm::KommandoAbwarten(
                p, a_.Loop(), {comm::Kommandocodes::Liste({5, 6}), &p.postfach.LeseFertig, {}});
        }
        // The link is tested again because it may have been lost during the read. The second byte
        // goes back as it was read, so only the selection changes.
        if (p.postfach.KommAbbruch != 1 && !offline) {
            const std::uint8_t daten[] = {static_cast<std::uint8_t>(auswahl),
                                          p.postfach.LeseDaten[1]};
            comm::SchreibenPosten(p, comm::KommandoSchreiben16Anfrage, 1, 62, daten);
            comm::KommandoAbwarten(
                p, a_.Loop(),
                {comm::Kommandocodes::Bereich(11, 12), &p.postfach.SchreibFertig, {}});
        }
    } else {
        p.firmware.UpdateAbbruch = kWahr;
        PanelSetzen("Spalte1", T(9, 7));
        AusgabeZeile(T(9, 7), kBlau);
        StartSperren();
    }
    comm::LeitungFreigeben(p);
    // Leaves service mode again, even if it was already active on entry. The wait also ends when
    // the machine goes offline, as ModusNormal might then never be reported.
    if (p.verbindung.Online == 1 && !Gesetzt(p.modus.ModusNormal)) {
        comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
        comm::KommandoAbwarten(p, a_.Loop(),
                               {comm::Kommandocodes::OhnePruefung(), &p.modus.ModusNormal,
                                [&p] { return p.verbindung.Online != 1; }});
    }
}

// During a transfer or a mode change the window stays open and the run stops itself on seeing the
// flag; only a poll interval of 50 is replaced. Otherwise the window is left and the saved
// identity restored.
void M_KopfSTM32_SoftwareUpdate::abbruch_Click() {
    if (UebertragungLaeuft || ServiceUmschaltung) {
        p_.firmware.UpdateAbbruch = kWahr;
        if (u_.PollIntervall() == 50) u_.PollIntervallSetzen(kAbbruchTakt);
        return;
    }
    Downloadrahmen::abbruch_Click();
    Wiederherstellen();
}

void M_KopfSTM32_SoftwareUpdate::Fertig_Click() {
    Downloadrahmen::Fertig_Click();
    Wiederherstellen();
}

void M_KopfSTM32_SoftwareUpdate::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    Downloadrahmen::OnQueryUnload(cancel, mode);
    // A running transfer keeps the current machine identity, unless all windows are being
    // unloaded.
    if (UebertragungLaeuft && !Gesetzt(p_.meldung.AlleFormsEntladen)) return;
    Wiederherstellen();
}

// The order of `gruppen` has to match the one in FensterInit. Calling this twice does no harm to
// the result, since the saved copy is not changed.
void M_KopfSTM32_SoftwareUpdate::Wiederherstellen() {
    state::Maschinenidentitaet& m = p_.maschine;
    m.Maschinentyp = gesichert_.maschinentyp;
    m.TypGruppeZW_Medium = gesichert_.gruppen[0];
    m.TypGruppeT470K = gesichert_.gruppen[1];
    m.TypGruppeT350K = gesichert_.gruppen[2];
    m.TypGruppeT24KL = gesichert_.gruppen[3];
}

}  // namespace firmware
