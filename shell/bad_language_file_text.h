#pragma once
// The message for a bad language file when the file could not supply its own (28,1): it broke
// before that record and no language loaded earlier in the run left one.
#include <string_view>

namespace shell {

// The built-in text in the language of index `sprache`, German for an index without a language.
std::string_view FehlerhafteSprachdateiText(int sprache);

}  // namespace shell
