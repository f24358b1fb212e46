/*
 * Edits the parameters of one module for the head classes and for the machine type that
 * DravlonLader tests, which differ in service mode, value conversion and the window to return to.
 * Raw bytes stay in ParameterWerte, and conversion happens only for display and entry. A read
 * follows LeseAnzahlGesamt, set when the editor is opened; a write goes through VorSchreiben, the
 * pieces and, for some modules, a closing command in Nachschreiben. Loading defaults starts with
 * OrdnerSetzen, since the file name and the checksum position come from there.
 */
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mode_control.h"
#include "comm/single_service_mode.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/stm32_module_table.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::Gerundet;

using namespace state;

M_KopfSTM32_Parameter_Modul::M_KopfSTM32_Parameter_Modul(ui::App& app, shell::Anwendung& anwendung)
    : Blockeditor(app, anwendung, "M_KopfSTM32_Parameter_Modul") {}

bool M_KopfSTM32_Parameter_Modul::DravlonLader() const {
    return p_.maschine.Maschinentyp == kDravlonLader;
}

// Chooses between two conversions: on true the offset is added after scaling, otherwise the base
// class formulas apply. GrenzeAnzeige and RohAusEingabe must both follow this choice, or an
// entered value would not come back as it was typed.
bool M_KopfSTM32_Parameter_Modul::MitOffsetAddiert() const {
    return !DravlonLader() && p_.maschine.KopfUntertyp != 1;
}

std::int16_t M_KopfSTM32_Parameter_Modul::ZeilenBestimmen() const {
    return Kopf() || Gesetzt(p_.shell.SupervisorAktiv) ? 265 : 32;
}

// Module 2 has parameters only on the machine type tested by DravlonLader.
bool M_KopfSTM32_Parameter_Modul::OhneParameter() const {
    return ModulTyp() == 2 && !DravlonLader();
}

void M_KopfSTM32_Parameter_Modul::ServiceModusAnfordern() {
    if (DravlonLader()) {
        comm::DravlonServiceModusEin(p_, a_.Loop());
    } else {
        comm::ServiceModusEin(p_);
    }
}

void M_KopfSTM32_Parameter_Modul::RahmenZurueck() {
    if (DravlonLader()) {
        (void)a_.Verzeichnis().Zeigen("DravlonParameter_Auswahl", ui::ShowMode::Modeless);
    } else {
        a_.Fenster<M_KopfSTM32_Parameter_Auswahl>().Show();
    }
}

// True only for class 1, modules 3 and 4, when the variant found at that address is 2.
// VorSchreiben relies on it.
bool M_KopfSTM32_Parameter_Modul::Sonderzeilen() const {
    if (DravlonLader() || p_.maschine.KopfUntertyp != 1) return false;
    const std::uint8_t m = ModulTyp();
    return (m == 3 || m == 4) && p_.module.ModulVarianteNachAdresse[m] == 2;
}

// Takes the same conversion as the limits, so that a value and its bounds are shown on one scale.
double M_KopfSTM32_Parameter_Modul::AnzeigeWert(int zeile) const {
    return GrenzeAnzeige(zeile, VorzeichenRohwert(zeile));
}

double M_KopfSTM32_Parameter_Modul::GrenzeAnzeige(int zeile, double roh) const {
    if (!MitOffsetAddiert()) return frmparameter_modul::GrenzeAnzeige(zeile, roh);
    // Raw 50, factor 0.5 and offset 10 show 35.
    return roh * Faktor(zeile) +
           listen_.ParameterOffset[static_cast<std::size_t>(zeile)][ModulTyp()];
}

// Inverse of GrenzeAnzeige, rounded to a raw multiple of the step if the step is at least 1. Entry
// 36 with offset 10 and factor 0.5 is raw 52; with step 5, 10.4 rounds to 10 and the result is 50.
// A smaller step leaves the raw value unrounded. The factor must not be 0.
double M_KopfSTM32_Parameter_Modul::RohAusEingabe(int zeile, double eingabe) const {
    if (!MitOffsetAddiert()) return frmparameter_modul::RohAusEingabe(zeile, eingabe);
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const double f = Faktor(zeile);
    const double s = listen_.ParameterSchritt[z][m];
    const double a = eingabe - listen_.ParameterOffset[z][m];
    return s < 1 ? a / f : s * Gerundet(a / f / s);
}

// In single control mode the block begins at address 16, but image rows still count from 0, hence
// a - basis. A count of 100 gives a piece of 64 bytes and one of 36; with basis 16 they lie at
// addresses 16 and 80 and fill rows 0 and 64 on.
std::vector<Blockeditor::Stueck> M_KopfSTM32_Parameter_Modul::Lesestuecke() const {
    const std::int32_t basis = Gesetzt(p_.verbindung.SinglesteuerungModus) ? 16 : 0;
    const std::int32_t ende = basis + p_.auswahl.LeseAnzahlGesamt;
    const std::uint8_t code = Kopf() ? comm::KommandoLesen16Anfrage : comm::KommandoLesenAnfrage;
    std::vector<Stueck> s;
    for (std::int32_t a = basis; a < ende; a += kStueck)
        s.push_back({code, a, std::min(kStueck, ende - a), a - basis, -1, ModulTyp()});
    return s;
}

std::vector<Blockeditor::Stueck> M_KopfSTM32_Parameter_Modul::Schreibstuecke() const {
    const std::uint8_t m = ModulTyp();
    if (Kopf()) {
        // Byte 0 of the head block is never written.
        std::vector<Stueck> s{{comm::KommandoSchreiben16Anfrage, 1, 63, 1, -1, m}};
        for (std::int32_t a : {64, 128, 192})
            s.push_back({comm::KommandoSchreiben16Anfrage, a, kStueck, a, -1, m});
        s.push_back({comm::KommandoSchreiben16Anfrage, 256, 8, 256, -1, m});
        return s;
    }
    // Shifts the device address alone; the image row in each piece stays unshifted.
    const std::int32_t g = Gesetzt(p_.verbindung.SinglesteuerungModus) ? 16 : 0;
    // Outside supervisor mode n is 32, so the loop below adds nothing and just the 32 parameters
    // are sent.
    const std::int32_t n = Gesetzt(p_.shell.SupervisorAktiv) ? Stm32SupervisorAnzahl(p_, m) : 32;
    std::vector<Stueck> s{{comm::KommandoSchreibenAnfrage, g, 32, 0, -1, m}};
    // The checksum byte 32 is never written; the lift modules of class 1 go on at 63.
    const bool hub = !DravlonLader() && p_.maschine.KopfUntertyp == 1 && (m == 7 || m == 8);
    // With n = 100 and a start at 33 the pieces are 33 to 96 and 97 to 99. With a start at 63,
    // bytes 33 to 62 are left out of the write as well.
    for (std::int32_t a = hub ? 63 : 33; a < n; a += kStueck)
        s.push_back({comm::KommandoSchreibenAnfrage, g + a, std::min(kStueck, n - a), a, -1, m});
    return s;
}

// The copy comes before the base class step, so that step already works on the adjusted image.
void M_KopfSTM32_Parameter_Modul::VorSchreiben() {
    auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t m = ModulTyp();
    // The asynchronous drive keeps byte 7 equal to byte 6.
    if (Sonderzeilen()) werte[7][m] = werte[6][m];
    Blockeditor::VorSchreiben();
}

// Modules that need no closing command report true at once; for the others the result of the send
// decides.
bool M_KopfSTM32_Parameter_Modul::Nachschreiben() {
    const int klasse = p_.maschine.KopfUntertyp;
    const std::uint8_t m = ModulTyp();
    if (DravlonLader() || !((klasse == 1 && m == 12) || (klasse == 2 && m == 7))) return true;
    // The charger takes its parameters over after this command word.
    const std::uint8_t daten[] = {0, 16};
    return Schreiben(comm::KommandoSchreiben16Anfrage, m, 2, daten);
}

// The returned folder may lack a model part, so StandardLaden checks ModellOrdner and Dateiendung
// itself before it builds a file name.
std::string M_KopfSTM32_Parameter_Modul::OrdnerSetzen() {
    const Stm32Modellordner modell = Stm32Modell(p_);
    p_.auswahl.ModellOrdner = modell.modell;
    Rootpfad = modell.ordner.empty() ? "" : "maschinendaten\\" + modell.ordner;
    Dateiendung = Stm32Dateiendung(p_, ModulTyp());
    CrcPosition = Kopf() ? kKopfPruefsummenbyte : 32;
    return p_.pfade.MaschinendatenPfad + modell.ordner;
}

void M_KopfSTM32_Parameter_Modul::ModultypDefine() { (void)OrdnerSetzen(); }

// Tries three cases in turn: a file with its checksum byte, a file without it, and finally a zero
// image. For a module that means 33 bytes first, then 32. Only the first case goes on to
// StandardPruefen.
void M_KopfSTM32_Parameter_Modul::StandardLaden() {
    const std::uint64_t start = StandardBeginnen();
    const std::string ordner = OrdnerSetzen();
    const std::size_t m = ModulTyp();
    const int n = CrcPosition;
    const std::string datei = Dateiendung.empty() || p_.auswahl.ModellOrdner.empty()
                                  ? ""
                                  : ordner + "standard." + Dateiendung;
    // Reset on each load, or the mark of an earlier file without a checksum would carry over to
    // this one.
    OhneCrc = false;
    auto lesen = [&](int anzahl) {
        return datei.empty() ? Wertdateilesung{}
                             : WertdateiLesen(a_, datei, static_cast<std::size_t>(anzahl));
    };
    if (const Wertdateilesung voll = lesen(n + 1); voll.stand == Wertdateistand::Gelesen) {
        BlockUebernehmen(voll.bytes, n + 1);
        StandardPruefen(start);
        return;
    }
    if (const Wertdateilesung ohne = lesen(n); ohne.stand == Wertdateistand::Gelesen) {
        // No checksum byte in the file: the next fill computes it.
        OhneCrc = true;
        BlockUebernehmen(ohne.bytes, n);
        const std::string text = Text(20, 6) + " / no CRC";
        Status(text, kGrau);
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, text,
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
        if (Beendet(start)) Status("", kGrau);
        return;
    }
    // A short or missing default file: an empty image that no write sends unasked.
    StandardUebernommen = false;
    (void)Melden(15, false, start);
    // The zeros cover the checksum byte too, hence n + 1. Only after the image is filled is it
    // marked as not valid.
    BlockUebernehmen(std::vector<std::uint8_t>(static_cast<std::size_t>(n) + 1, 0), n + 1);
    p_.abbilder.ParameterGueltig[m] = kFalsch;
}

}  // namespace parameter
