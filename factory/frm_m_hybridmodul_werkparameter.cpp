/*
 * Works out which modules of the machine take part in a load or an archive run, and under which
 * label and file extension. A fixed table gives each bus address its names, and Module keeps the
 * addresses marked as present and picks the columns by command. Reading, writing and service mode
 * are left to the base window.
 */
#include "factory/frm_m_hybridmodul_werkparameter.h"

#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::uint8_t kHybridAsynchronVariante = 2;

// A place of the hybrid-module bus: the factory file's extension and label, and the archive's
// (a drive of variant 2 archives under `asynchron`, named by text 9).
struct Hybridplatz {
    std::uint8_t adresse;
    const char* werksEndung;
    int werksName;
    const char* endung;
    int name;
    const char* zusatz;
    const char* asynchron;  // nullptr: not a drive
};

// The table order is the order in which modules are handled, head first.
constexpr Hybridplatz kHybridPlaetze[] = {
    {0, "cpu", 1, "cpu", 1, " ", nullptr},         {1, "hmod1", 13, "hmod1", 13, " ", nullptr},
    {2, "hmod2", 13, "hmod2", 13, "-2 ", nullptr}, {3, "fahr1", 14, "fahr1", 2, " ", "atrac"},
    {4, "fahr2", 14, "fahr2", 2, "-2 ", "atrac2"}, {5, "cl1", 15, "cl1", 3, " ", nullptr},
    {6, "cl2", 15, "cl2", 3, "-2 ", nullptr},      {7, "hub1", 4, "hub1", 4, " ", nullptr},
    {8, "hub2", 4, "hub2", 4, "-2 ", nullptr},     {9, "zub1", 5, "zub1", 5, " ", nullptr},
    {10, "zub2", 5, "zub2", 5, "-2 ", nullptr},    {11, "lad", 6, "lad", 6, " ", nullptr},
    {12, "lad", 6, "lad2", 6, "-2 ", nullptr},
};

constexpr int kHybridAsynchronName = 9;

}  // namespace

M_Hybridmodul_Werkparameter::M_Hybridmodul_Werkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Blockmodulfenster(app, anwendung, "M_Hybridmodul_Werkparameter", 1) {}

std::string M_Hybridmodul_Werkparameter::ModellOrdner(int typ) const {
    return typ == 50 ? "hybridmodul\\Hybridmaschine_1\\" : "";
}

std::vector<Werkmodul> M_Hybridmodul_Werkparameter::Module(Befehl befehl) const {
    const Programm& p = P();
    const bool werks = befehl == Befehl::Werkseinstellungen;
    std::vector<Werkmodul> module;
    for (const Hybridplatz& h : kHybridPlaetze) {
        if (!Gesetzt(p.module.ModulVorhanden[h.adresse])) continue;
        std::string endung = werks ? h.werksEndung : h.endung;
        int name = werks ? h.werksName : h.name;
        // With variant 2, address 4 archives as atrac2 under text 9; with another variant it is
        // fahr2 under text 2. A factory load takes fahr2 under text 14 either way.
        if (!werks && h.asynchron &&
            p.module.ModulVarianteNachAdresse[h.adresse] == kHybridAsynchronVariante) {
            endung = h.asynchron;
            name = kHybridAsynchronName;
        }
        module.push_back(
            Blockmodul(h.adresse, Text(name, 2) + h.zusatz, endung, h.adresse == 0, befehl));
    }
    return module;
}

}  // namespace factory
