#pragma once
// The text of an INI file as a list of lines, kept byte for byte so that a rewrite
// changes only the lines that were written. Sections and keys compare ASCII
// case-insensitively; a section that appears more than once is the union of its
// occurrences, and the first occurrence of a key wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TIniText {
  public:
    TIniText() = default;
    explicit TIniText(std::string_view text);

    // The value of key in section: trimmed of blanks, one pair of matching quotes removed.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;

    // Each returns whether the text changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    std::string Text() const;

    // Why a name or value cannot be written so that it reads back the same; empty when it can.
    static std::string CheckSectionName(std::string_view section);
    static std::string CheckKeyName(std::string_view key);
    static std::string CheckValue(std::string_view value);

  private:
    enum class TLineKind { Other, Section, Key };
    struct TLine {
        std::string Raw; // the line as in the file, without its '\n'
        TLineKind Kind = TLineKind::Other;
        std::string Name;  // section or key name, trimmed
        std::string Value; // a key's value, as Find returns it
        bool Unended = false; // the file's last line, read without a line ending
    };

    static TLine ParseLine(std::string Raw);
    TLine MakeLine(std::string text) const;
    TLine MakeKeyLine(std::string_view key, std::string_view value) const;

    std::string bom_;          // a UTF-8 byte-order mark at the start, kept as it was
    std::vector<TLine> lines_; // in file order
    bool finalNewline_ = true; // the last line ends with '\n'
    // Changed since read: then the file ends with a line ending, and the line that was
    // last without one takes the file's, as others may now follow it.
    bool edited_ = false;
    bool crlf_ = false;        // lines end with "\r\n": new lines do the same
};

// A plain decimal integer in the range of int: blanks around, an optional sign, digits only.
std::optional<int> ParseDecimalInt(std::string_view text);

} // namespace kw
