#pragma once
// Splits a text form into tokens: identifiers (with dots, UTF-8 letters allowed), strings
// (quoted parts and #nnn character codes run together, as UTF-8), integers, decimals
// (with the d, c and s suffixes of dates, currency and singles), binary blocks and
// symbols. A UTF-8 byte order mark at the start and a Ctrl-Z at the end are skipped.
// Errors are EReadError with the line they occur on.

#include "kwdock/core/Utf8.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class TTokenKind : uint8_t { End, Symbol, Ident, String, Integer, Float, Binary };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    char Symbol = 0;            // Symbol: one of = : [ ] ( ) < > , + -
    std::string Text;           // Ident: the name; String: the decoded text (UTF-8)
    int64_t Int = 0;            // Integer
    double Float = 0;           // Float
    std::vector<uint8_t> Bytes; // Binary
    int Line = 1;               // where the token starts
    size_t Begin = 0;           // its bytes in the text: [Begin, End)
    size_t End = 0;

    bool IsSymbol(char c) const { return Kind == TTokenKind::Symbol && Symbol == c; }
    // Case-insensitive keyword test on an identifier.
    bool IsIdent(std::string_view keyword) const;
    // How the token reads in an error message ("identifier Foo", "a string", "end of file").
    std::string Describe() const;
};

class TTextLexer {
  public:
    explicit TTextLexer(std::string_view text);

    const TToken& Peek() const { return current_; }
    TToken Next();
    // The last line of the text (a line break at the very end opens no line of its own).
    int LastLine() const;
    std::string_view Text() const { return text_; }

  private:
    void Scan();
    void ScanToken();
    void SkipBlanks();
    bool AtTrailingCtrlZ() const;
    [[noreturn]] void FailCharacter();
    void ScanIdent();
    void ScanNumber();
    void ScanString();
    void ScanBinary();
    [[noreturn]] void Fail(const std::string& message, int line) const;
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    TToken current_;
};

} // namespace kw
