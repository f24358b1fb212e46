/*
 * Moves the factory parameters of the standard controller between its modules, the shared table
 * ParameterWerte and the files. The table is indexed by byte first and by bus address second, so
 * one module is a column. Reading fills a column, DateiInhalt copies it out for a file or a write,
 * and DateiUebernehmen puts file bytes back. Address 0, the head, takes its own path, because its
 * block on the bus has another layout and is converted in both directions.
 */
#include "factory/frm_werkparameter.h"

#include "comm/command_codes.h"
#include "parameter/system_parameter_conversion.h"
#include "parameter/value_file_names.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::size_t kStandardBlock = 32;
constexpr std::uint8_t kAsynchronVariante = 2;

// A place of the standard bus that the window handles, in its order.
struct Standardplatz {
    std::uint8_t adresse;
    int nameText;        // group 2
    const char* zusatz;  // follows the name on a line
    const char* endung;
    const char* asynchron;  // the extension while the drive at address 1 has variant 2
};

// The last two columns differ only for the drives at 1 and 9, which lets Module choose a column
// without looking at the address.
constexpr Standardplatz kStandardPlaetze[] = {
    {0, 1, " ", "cpu", "cpu"},   {1, 2, " ", "fahr", "atrac"},     {2, 3, " ", "cl1", "cl1"},
    {3, 3, "-2 ", "cl2", "cl2"}, {4, 4, " ", "hub1", "hub1"},      {5, 4, "-2 ", "hub2", "hub2"},
    {6, 5, " ", "zub", "zub"},   {9, 2, "-2 ", "fahr2", "atrac2"},
};

constexpr int kAsynchronName = 9;

// Address 1 decides for the whole machine: the drive at address 9 also follows this variant, not
// its own.
bool AsynchronerAntrieb(const Programm& p) {
    return p.module.ModulVarianteNachAdresse[1] == kAsynchronVariante;
}

}  // namespace

frmWerkparameter::frmWerkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Werkparameterfenster(app, anwendung, "frmWerkparameter") {}

bool frmWerkparameter::TypPasst(int maschinentyp) const {
    return maschinentyp >= 0 && maschinentyp < 4;
}

std::string frmWerkparameter::ModellOrdner(int typ) const {
    return parameter::StandardModellOrdner(typ);
}

std::vector<Werkmodul> frmWerkparameter::Module(Befehl /*befehl*/) const {
    const Programm& p = P();
    const bool asynchron = AsynchronerAntrieb(p);
    std::vector<Werkmodul> module;
    for (const Standardplatz& s : kStandardPlaetze) {
        if (!Gesetzt(p.module.ModulVorhanden[s.adresse])) continue;
        const bool antrieb = s.adresse == 1 || s.adresse == 9;
        // The extension column can be swapped for all places, but the name must be swapped for the
        // two drives alone, or the other modules would be labelled as drives too.
        const int name = antrieb && asynchron ? kAsynchronName : s.nameText;
        module.push_back({s.adresse,
                          Text(name, 2) + s.zusatz,
                          asynchron ? s.asynchron : s.endung,
                          {kStandardBlock}});
    }
    return module;
}

platform::Bytes frmWerkparameter::DateiInhalt(const Werkmodul& m) {
    platform::Bytes bytes(kStandardBlock);
    for (std::size_t i = 0; i < kStandardBlock; ++i)
        bytes[i] = P().abbilder.ParameterWerte[i][m.adresse];
    return bytes;
}

// The loop reads 32 bytes without looking at the size, so the caller must pass at least that many.
// The checksum row of the table is left as it was.
void frmWerkparameter::DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) {
    for (std::size_t i = 0; i < kStandardBlock; ++i)
        P().abbilder.ParameterWerte[i][m.adresse] = bytes[i];
}

// The head counts as read once its block has arrived and been converted. Any other module is read
// with 33 bytes, and its last byte must equal the checksum computed over the column just stored.
// On a mismatch the result is false, but the table already holds the new bytes.
bool frmWerkparameter::ModulblockLesen(const Werkmodul& m) {
    Programm& p = P();
    if (m.adresse == 0) {
        if (!Lesen(comm::KommandoLesenAnfrage, 0, parameter::kKopfAdresse,
                   parameter::kKopfBlocklaenge)) {
            return false;
        }
        GemeinsameFelderSetzen(m);
        parameter::ConvertReadSystemParameter(p);
        return true;
    }
    constexpr std::int32_t kMitPruefsumme = kStandardBlock + 1;
    if (!Lesen(comm::KommandoLesenAnfrage, m.adresse, 0, kMitPruefsumme)) return false;
    for (std::size_t i = 0; i < kMitPruefsumme; ++i)
        p.abbilder.ParameterWerte[i][m.adresse] = p.postfach.LeseDaten[i];
    return parameter::CrcParameter(p, m.adresse) ==
           p.abbilder.ParameterWerte[kStandardBlock][m.adresse];
}

// Offline the write reports success without sending or changing anything. A module's bytes come
// straight from its column, without the checksum.
bool frmWerkparameter::ArchivDateiWrite(const Werkmodul& m) {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) return true;
    auto& werte = p.abbilder.ParameterWerte;
    if (m.adresse == 0) {
        // Bits that no row carries keep what the machine holds, where that is known.
        parameter::Kopfblock block{};
        const bool bekannt = Gesetzt(p.abbilder.MaschinenkopieBekannt[0]);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] =
                bekannt ? p.abbilder.ParameterWerteMaschine[i][0] : p.postfach.SchreibDaten[i];
        // The common fields and the converted rows must be in place before sending. The conversion
        // works on the block prefilled above, which is how bits without a row survive.
        GemeinsameFelderSetzen(m);
        parameter::ConvertWriteSystemParameter(p, block);
        return Schreiben(comm::KommandoSchreibenAnfrage, 0, parameter::kKopfAdresse,
                         platform::Bytes(block.begin(), block.end()));
    }
    // The change is made in the shared table before DateiInhalt copies the column, so it is both
    // sent and kept. The drive at address 9 is not altered.
    if (m.adresse == 1 && AsynchronerAntrieb(p)) werte[7][1] = werte[6][1];
    return Schreiben(comm::KommandoSchreibenAnfrage, m.adresse, 0, DateiInhalt(m));
}

}  // namespace factory
