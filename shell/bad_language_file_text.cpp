/*
 * Supplies a built-in message for each language index, so a broken language file can still be
 * reported in the user's language. The lookup needs no loaded state: a fixed array is indexed
 * directly after a range check.
 */
#include "shell/bad_language_file_text.h"

#include <array>

#include "shell/language_table.h"

namespace shell {

namespace {

// In the order of the language table.
constexpr std::array<std::string_view, kSprachenAnzahl> kTexte = {
    "Die Sprachdatei ist fehlerhaft!",
    "The language file is corrupt!",
    "Le fichier de langue est défectueux !",
    "¡El archivo de idioma es defectuoso!",
    "Il file della lingua è difettoso!",
    "O ficheiro de idioma está danificado!",
    "Het taalbestand is beschadigd!",
    "Språkfilen er skadet!",
    "Språkfilen är skadad!",
    "Sprogfilen er beskadiget!",
    "Kielitiedosto on viallinen!",
    "Plik językowy jest uszkodzony!",
    "A nyelvi fájl hibás!",
    "Fișierul de limbă este defect!",
    "Jazykový soubor je poškozený!",
    "Dil dosyası bozuk!",
    "Το αρχείο γλώσσας είναι κατεστραμμένο!",
    "Языковой файл повреждён!",
};

}  // namespace

// The range is tested before the cast, because a negative index would turn into a huge unsigned
// one: -1 gives the German text of entry 0. The view points to a string literal and so never
// dangles.
std::string_view FehlerhafteSprachdateiText(int sprache) {
    return sprache >= 0 && sprache < kSprachenAnzahl ? kTexte[static_cast<std::size_t>(sprache)]
                                                     : kTexte[0];
}

}  // namespace shell
