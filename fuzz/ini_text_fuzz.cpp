// Feeds arbitrary text to the INI text model. Every text must parse; an unchanged text
// writes back byte for byte; a value written reads back, and the written text reads the
// same again, with every line it had kept and a line ending at the end.

#include "kwdock/core/IniText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kw;

namespace {

void Check(bool ok, const char* what, const std::string& text) {
    if (ok)
        return;
    std::fprintf(stderr, "%s for:\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TIniText ini(text);
    Check(ini.Text() == text, "an unchanged text is not written back as read", text);

    // The first line of the input names a section and a key to write.
    const size_t cut = std::min(text.find('\n'), std::min<size_t>(text.size(), 24));
    const std::string section = text.substr(0, cut / 2);
    const std::string key = text.substr(cut / 2, cut - cut / 2);
    const std::string value = "v" + std::to_string(size);
    if (!TIniText::CheckSectionName(section).empty() || !TIniText::CheckKeyName(key).empty())
        return 0;
    const bool changed = ini.SetValue(section, key, value);
    Check(ini.Find(section, key) == value, "a written value does not read back", text);
    const std::string written = ini.Text();
    // A value already there changes nothing, so nothing is written either.
    Check(!changed || written.empty() || written.back() == '\n',
          "a written file does not end a line", text);
    TIniText again(written);
    Check(again.Find(section, key) == value, "a written file does not read back", text);
    Check(again.Text() == written, "a written file does not write back as read", text);
    Check(!again.SetValue(section, key, value), "writing the same value changes the text", text);
    if (ini.DeleteKey(section, key))
        Check(!TIniText(ini.Text()).Find(section, key), "a deleted key is still there", text);
    return 0;
}
