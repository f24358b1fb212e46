/*
 * Converts and transfers the parameters of the head or of one hybrid module between controller,
 * image and default file. Byte parameters lie in ParameterWerte by row and module, while modules 1
 * and 2 keep further rows as 16-bit words in HybridWerte; the display methods choose between the
 * two by row. Lesestuecke and Schreibstuecke merely describe transfers, each piece naming command,
 * address, length, image row, first word (-1 for bytes) and module. OrdnerSetzen must run before
 * defaults are loaded or made, because it sets CrcPosition, which fixes their length.
 */
#include "parameter/frm_m_hybridmodul_parameter_modul.h"

#include "comm/command_codes.h"
#include "parameter/default_parameter_tables.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/hybrid_module_table.h"
#include "parameter/value_file_names.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::RohwortText;
using shell::AufEineStelleGerundet;

using namespace state;

namespace {

constexpr int kWortbeginn = 64;  // grid row of word 0 of the word area
constexpr int kWort30 = 30;

// Rows of the word area shown relative to word 30.
bool Skaliert(int zeile) { return (zeile >= 74 && zeile <= 77) || zeile == 95 || zeile == 96; }

}  // namespace

M_Hybridmodul_Parameter_Modul::M_Hybridmodul_Parameter_Modul(ui::App& app,
                                                             shell::Anwendung& anwendung)
    : Blockeditor(app, anwendung, "M_Hybridmodul_Parameter_Modul") {}

// 264 rows match bytes 0 to 263, which the head's read pieces cover.
std::int16_t M_Hybridmodul_Parameter_Modul::ZeilenBestimmen() const {
    return ModulTyp() == 0 || Gesetzt(p_.shell.SupervisorAktiv) ? 264 : 32;
}

void M_Hybridmodul_Parameter_Modul::RahmenZurueck() {
    a_.Fenster<M_Hybridmodul_Parameter_Auswahl>().Show();
}

// Row 64 is word 0, so row 95 is word 31. Other modules have plain bytes in these rows.
bool M_Hybridmodul_Parameter_Modul::Wortzeile(int zeile) const {
    return (ModulTyp() == 1 || ModulTyp() == 2) && zeile >= kWortbeginn;
}

double M_Hybridmodul_Parameter_Modul::AnzeigeWert(int zeile) const {
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const int typ = listen_.ParameterTyp[z][m];
    const double f = Faktor(zeile);
    if (Wortzeile(zeile)) {
        const auto& worte = p_.abbilder.HybridWerte;
        double w = worte[z - kWortbeginn];
        // Row 74 shows word 10: with word 10 at 200, word 30 at 50 and a factor of 100 the result
        // is 200 * 50 / 100 = 100. The factor divides here, so 0 has to be caught first.
        if (typ == 3 && Skaliert(zeile))
            return f == 0 ? 0 : AufEineStelleGerundet(w * worte[kWort30] / f);
        // Type 4 is a signed word: 65535 becomes -1. ParameterOffset is not applied to word rows.
        if (typ == 4 && w >= 32768) w -= 65536;
        return w * f;
    }
    // The offset comes off before scaling: raw 120, offset 20 and factor 0.1 give 10.
    return (VorzeichenRohwert(zeile) - listen_.ParameterOffset[z][m]) * f;
}

std::string M_Hybridmodul_Parameter_Modul::RohText(int zeile) const {
    if (Wortzeile(zeile))
        return RohwortText(p_.abbilder.HybridWerte[static_cast<std::size_t>(zeile - kWortbeginn)]);
    return Blockeditor::RohText(zeile);
}

// When several pieces are read, the block at address 0 comes last. For modules 1 and 2 the
// addresses of the word area advance by 32 although each piece asks for 64 bytes, because they
// count words: 64, 96 and 128 deliver words 0 to 95.
std::vector<Blockeditor::Stueck> M_Hybridmodul_Parameter_Modul::Lesestuecke() const {
    const std::uint8_t m = ModulTyp();
    const std::uint8_t lesen = comm::KommandoLesenAnfrage;
    // 33 bytes are the 32 parameters and the checksum byte 32.
    if (m != 0 && !Gesetzt(p_.shell.SupervisorAktiv)) return {{lesen, 0, 33, 0, -1, m}};
    std::vector<Stueck> s;
    if (m == 1 || m == 2) {
        // 32 words per answer, into word 0, 32 and 64 on.
        for (std::int32_t i = 0; i < 3; ++i)
            s.push_back({lesen, 64 + 32 * i, kStueck, 0, 32 * i, m});
    } else {
        s.push_back({lesen, 64, kStueck, 64, -1, m});
        s.push_back({lesen, 128, kStueck, 128, -1, m});
        if (m == 0) {
            s.push_back({lesen, 192, kStueck, 192, -1, m});
            // Address 256 does not fit into one byte, so this piece needs the command with 16-bit
            // addresses.
            s.push_back({comm::KommandoLesen16Anfrage, 256, 8, 256, -1, m});
        }
    }
    s.push_back({lesen, 0, kStueck, 0, -1, m});
    return s;
}

std::vector<Blockeditor::Stueck> M_Hybridmodul_Parameter_Modul::Schreibstuecke() const {
    const std::uint8_t m = ModulTyp();
    if (m != 0) {
        // The normal write stops just before the checksum byte 32.
        const std::int32_t n = Gesetzt(p_.shell.SupervisorAktiv) ? 64 : 32;
        return {{comm::KommandoSchreibenAnfrage, 0, n, 0, -1, m}};
    }
    // Byte 0 of the head block is never written.
    std::vector<Stueck> s{{comm::KommandoSchreiben16Anfrage, 1, 63, 1, -1, m}};
    // The pieces join without a gap: 1 to 63 above, 64 to 255 here, 256 to 263 below.
    for (std::int32_t a : {64, 128, 192})
        s.push_back({comm::KommandoSchreiben16Anfrage, a, kStueck, a, -1, m});
    s.push_back({comm::KommandoSchreiben16Anfrage, 256, 8, 256, -1, m});
    return s;
}

// Returns an empty path when the model folder or the default suffix is missing; StandardLaden then
// neither reads nor writes a file.
std::string M_Hybridmodul_Parameter_Modul::OrdnerSetzen() {
    const std::uint8_t m = ModulTyp();
    p_.auswahl.ModellOrdner = HybridmodulModellOrdner(p_.auswahl.MaschinenTypAuswahl);
    Rootpfad = p_.auswahl.ModellOrdner.empty() ? "" : parameter::Rootpfad(p_.auswahl.ModellOrdner);
    Dateiendung = HybridmodulDateiendung(m);
    CrcPosition = m == 0 ? kKopfPruefsummenbyte : 32;
    const std::string endung = HybridmodulStandardendung(m);
    if (p_.auswahl.ModellOrdner.empty() || endung.empty()) return {};
    return p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "modulparameter\\standard." +
           endung;
}

void M_Hybridmodul_Parameter_Modul::ModultypDefine() { (void)OrdnerSetzen(); }

// A row without a built-in default keeps its image value, and that value goes into the file too.
// The checksum is formed after the loop, once the rows before it stand in the image. A module's
// file gets 33 bytes.
platform::FileError M_Hybridmodul_Parameter_Modul::StandardwerteAnlegen(const std::string& datei) {
    const std::uint8_t m = ModulTyp();
    auto& werte = p_.abbilder.ParameterWerte;
    platform::Bytes inhalt;
    for (int r = 0; r < CrcPosition; ++r) {
        const std::size_t z = static_cast<std::size_t>(r);
        if (const auto wert = HybridmodulStandardwert(p_, m, r)) werte[z][m] = *wert;
        inhalt.push_back(werte[z][m]);
    }
    werte[static_cast<std::size_t>(CrcPosition)][m] = BlockPruefsumme();
    inhalt.push_back(werte[static_cast<std::size_t>(CrcPosition)][m]);
    return WertdateiSchreiben(a_, datei, inhalt);
}

// If the default file cannot be read, it is made and read again, so in both cases the image is
// filled from the file by BlockUebernehmen. A false from Melden or from StandarddateiFehlerMelden
// ends the load with StandardUebernommen cleared, before StandardPruefen is reached.
void M_Hybridmodul_Parameter_Modul::StandardLaden() {
    const std::uint64_t start = StandardBeginnen();
    const std::string datei = OrdnerSetzen();
    const std::size_t n = static_cast<std::size_t>(CrcPosition) + 1;
    Wertdateilesung lesung = datei.empty() ? Wertdateilesung{} : WertdateiLesen(a_, datei, n);
    if (lesung.stand != Wertdateistand::Gelesen) {
        if (!Melden(16, false, start)) {
            StandardUebernommen = false;
            return;
        }
        if (!datei.empty() && !StandarddateiFehlerMelden(StandardwerteAnlegen(datei), start)) {
            StandardUebernommen = false;
            return;
        }
        lesung = datei.empty() ? Wertdateilesung{} : WertdateiLesen(a_, datei, n);
    }
    if (lesung.stand == Wertdateistand::Gelesen) {
        BlockUebernehmen(lesung.bytes, static_cast<int>(n));
    } else {
        // The file could not be written: the defaults stand in the image.
        p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kFalsch;
    }
    StandardPruefen(start);
}

}  // namespace parameter
