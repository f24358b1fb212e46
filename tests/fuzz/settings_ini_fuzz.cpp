// Any file as a settings file: reading never fails, writing it back unchanged gives the same
// bytes, and a value set in it reads back the same after a write and a fresh read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/settings_ini.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniDocument document = platform::IniDocument::Parse(text);
    Require(document.Format() == text);

    // A section, key and value taken from the input itself, so that they meet its own lines.
    const std::size_t third = size / 3;
    const std::string section(text.substr(0, third % 17));
    const std::string key(text.substr(third, third % 13));
    const std::string value(text.substr(2 * third));

    document.Set(section, key, value);
    const std::string* found = document.Find(section, key);
    Require(found != nullptr && *found == value);
    platform::IniDocument reread = platform::IniDocument::Parse(document.Format());
    found = reread.Find(section, key);
    Require(found != nullptr && *found == value);

    Require(reread.Remove(section, key));
    Require(reread.Find(section, key) == nullptr);
    Require(platform::IniDocument::Parse(reread.Format()).Find(section, key) == nullptr);
    reread.RemoveSection(section);
    Require(platform::IniDocument::Parse(reread.Format()).Find(section, key) == nullptr);
    return 0;
}
