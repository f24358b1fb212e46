#pragma once
// The STM32 head family's module tables: per head class (KopfUntertyp) and bus address the
// entry of the selection's module list, its picture, its parameter list and counts, the lists
// registered with the second library, the value-file extension and the model folders. The
// module type of this family is the module's bus address (1 = the head).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace state {
struct Programm;
}

namespace parameter {

// The machine type of the Dravlon charger.
inline constexpr int kDravlonLader = 35;

// The entry text of an address in the module list; none where the head class lists none.
std::optional<std::string> Stm32Eintrag(const state::Programm& p, int adresse);

// The module picture of an address (without folder); "" for none.
std::string Stm32Modulbild(const state::Programm& p, int adresse);

// The machine picture of a machine type (without folder); "" for none.
std::string Stm32Maschinenbild(int maschinentyp);

// The parameter list of a module and what goes with it; an empty name for a module without.
struct Stm32Liste {
    std::string ordner;  // "Modul_STM32\", "module\" or "Mfm\"
    std::string name;    // without ".txt"
    int titelIndex = 0;  // the editor's caption Texte(titelIndex, titelGruppe)
    int titelGruppe = 6;
    std::int16_t parameterAnzahl = 0;  // records (before raising to 33)
    std::int16_t leseAnzahl = 0;       // bytes read from the machine
};
Stm32Liste Stm32Parameterliste(const state::Programm& p, int adresse);

// The lists of the head class registered with the second library: (index, folder + name), in
// ascending index order.
std::vector<std::pair<int, std::string>> Stm32Registrierungen(const state::Programm& p);

// The value-file extension of a module (the charger of type 35 included); "" for none.
std::string Stm32Dateiendung(const state::Programm& p, int adresse);

// The default-file folder below the machine-data folder, and the model name (ModellOrdner),
// by the connected type group or type 35; both empty for any other machine.
struct Stm32Modellordner {
    std::string ordner;  // ends in "\"
    std::string modell;
};
Stm32Modellordner Stm32Modell(const state::Programm& p);

// The type base of the connected group (100, 170, 150, 160); none without a group.
std::optional<int> Stm32Typbasis(const state::Programm& p);

// Bytes of a module write in supervisor mode (N) and the address of its second piece.
int Stm32SupervisorAnzahl(const state::Programm& p, int adresse);

}  // namespace parameter
