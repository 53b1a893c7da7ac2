/*
 * Reads a text form one token at a time, always holding the next token ready in current_. The
 * constructor scans the first token; Next hands out the held one and scans its successor through
 * Scan, SkipBlanks and ScanToken, which picks a scanner by the first character. The scanners share
 * pos_ and line_, leave pos_ just past what they consumed, and fill current_. Bad input ends in an
 * EReadError with a line, and since scanning runs one token ahead, the error appears while the
 * token before the bad one is being taken.
 */
#include "kwdock/stream/TextLexer.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/Utf8.h"
#include "kwdock/stream/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kw {

namespace {

// Plain comparisons keep these tests independent of the C locale, and bytes above 127 fail them;
// callers ask NameLetterLength about other letters. The '\0' that At gives past the end fails them
// as well, which is what stops the scanning loops at the end of the text.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c);
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
// Control and non-ASCII bytes are named by number, so a tab reads #9 in a message and cannot
// garble it.
std::string CharName(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127)
        return "#" + std::to_string(u);
    return std::string("'") + c + "'";
}

bool IsSuffix(char c) {
    return c == 's' || c == 'S' || c == 'c' || c == 'C' || c == 'd' || c == 'D';
}

// Also the stopping point for the digit loops in ScanString: they quit once the value passes it,
// so a long run of digits cannot overflow.
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

} // namespace

bool TToken::IsIdent(std::string_view keyword) const {
    // The kind is tested first because string tokens use Text too, and a quoted 'end' must not
    // pass for the keyword.
    return Kind == TTokenKind::Ident && SameText(Text, keyword);
}

std::string TToken::Describe() const {
    switch (Kind) {
    case TTokenKind::End:
        return "end of file";
    case TTokenKind::Symbol:
        return std::string("'") + Symbol + "'";
    case TTokenKind::Ident:
        return "identifier " + Text;
    case TTokenKind::String:
        return "a string";
    case TTokenKind::Integer:
        return "the number " + std::to_string(Int);
    case TTokenKind::Float:
        return "a decimal number";
    case TTokenKind::Binary:
        return "a binary value";
    }
    return "a token";
}

// The lexer keeps only a view, so the caller's text must outlive it. The first scan happens here,
// which makes Peek valid at once and means construction itself can throw.
TTextLexer::TTextLexer(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF"))
        pos_ = 3;
    Scan();
}

// At the end of the text this keeps returning End tokens, so a caller may go on asking.
TToken TTextLexer::Next() {
    TToken t = std::move(current_);
    Scan();
    return t;
}

int TTextLexer::LastLine() const {
    // A CR LF pair counts once, at its LF, and a CR alone counts as a break. "a\r\nb" has two
    // lines, "a\n" has one.
    int lines = 1;
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n' || (text_[i] == '\r' && At(i + 1) != '\n'))
            if (i + 1 < text_.size())
                ++lines;
    return lines;
}

void TTextLexer::Fail(const std::string& message, int line) const {
    throw EReadError(message, line);
}

void TTextLexer::SkipBlanks() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
        } else if (c == '\r') {
            // A CR before LF is left for the LF to count, otherwise such files would report
            // doubled line numbers.
            if (At(pos_ + 1) != '\n')
                ++line_;
        } else if (c != ' ' && c != '\t') {
            return;
        }
        ++pos_;
    }
}

// Blanks go first so that the token's line and start are its own. The byte range is set after
// ScanToken because that resets current_.
void TTextLexer::Scan() {
    SkipBlanks();
    const size_t begin = pos_;
    ScanToken();
    current_.Begin = std::min(begin, pos_);
    current_.End = pos_;
}

void TTextLexer::ScanToken() {
    current_ = TToken{};
    current_.Line = line_;
    if (pos_ >= text_.size())
        return;
    const char c = text_[pos_];
    if (IsIdentStart(c) || NameLetterLength(text_, pos_))
        return ScanIdent();
    // Ctrl-Z ends the text only when nothing but blanks and more Ctrl-Z follow; elsewhere it is
    // reported as a bad character. Moving to the end leaves the token at its default kind, End.
    if (c == '\x1A' && AtTrailingCtrlZ()) {
        pos_ = text_.size();
        return;
    }
    // A minus belongs to the number only when a digit or $ follows directly: "-5" is one token, "-
    // 5" is a symbol and a number.
    if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(At(pos_ + 1)) || At(pos_ + 1) == '$')))
        return ScanNumber();
    if (c == '\'' || c == '#')
        return ScanString();
    if (c == '{')
        return ScanBinary();
    switch (c) {
    case '=':
    case ':':
    case '[':
    case ']':
    case '(':
    case ')':
    case '<':
    case '>':
    case ',':
    case '+':
    case '-':
        current_.Kind = TTokenKind::Symbol;
        current_.Symbol = c;
        ++pos_;
        return;
    default:
        FailCharacter();
    }
}

bool TTextLexer::AtTrailingCtrlZ() const {
    for (size_t i = pos_; i < text_.size(); ++i)
        if (text_[i] != '\x1A' && text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r' &&
            text_[i] != '\n')
            return false;
    return true;
}

void TTextLexer::FailCharacter() {
    // Tested before the general UTF-8 case, since a byte order mark is itself a valid character
    // but an invisible one, and would give a puzzling message.
    if (text_.substr(pos_).starts_with("\xEF\xBB\xBF"))
        Fail("Byte order mark (#239#187#191) where a token should start: only one, at the "
             "start of the file, is allowed",
             line_);
    if (pos_ == 0 && (text_.starts_with("\xFF\xFE") || text_.starts_with("\xFE\xFF")))
        Fail("UTF-16 byte order mark: stored forms are read as UTF-8 or in a code page, not UTF-16",
             line_);
    uint32_t cp = 0;
    if (const size_t len = ReadUtf8(text_, pos_, cp)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        // The character itself only when it shows: C1 controls are named by their code.
        const std::string shown =
            cp >= 0xA0 ? " ('" + std::string(text_.substr(pos_, len)) + "')" : std::string();
        Fail("Character " + std::string(code) + shown + " cannot start a token", line_);
    }
    Fail("Invalid character " + CharName(text_[pos_]) + ": it cannot start a token", line_);
}

// "Font.Name" comes out as one token. In "Font.1" the token ends before the dot, as a digit cannot
// start a part.
void TTextLexer::ScanIdent() {
    const size_t start = pos_;
    for (;;) {
        for (;;) {
            if (IsIdentChar(At(pos_)))
                ++pos_;
            else if (const size_t len = NameLetterLength(text_, pos_))
                pos_ += len;
            else
                break;
        }
        // A dot joins the parts of a dotted name only when a part follows.
        if (At(pos_) == '.' && (IsIdentStart(At(pos_ + 1)) || NameLetterLength(text_, pos_ + 1)))
            ++pos_;
        else
            break;
    }
    current_.Kind = TTokenKind::Ident;
    current_.Text = std::string(text_.substr(start, pos_ - start));
}

void TTextLexer::ScanNumber() {
    const size_t start = pos_;
    const bool negative = At(pos_) == '-';
    if (negative)
        ++pos_;
    if (At(pos_) == '$') {
        ++pos_;
        uint64_t v = 0;
        int digits = 0;
        while (HexDigit(At(pos_)) >= 0) {
            v = v * 16 + static_cast<uint64_t>(HexDigit(At(pos_)));
            // Leading zeros are not counted, and a sixteenth significant digit is refused. The
            // value thus stays below 2^60, so neither the cast nor the negation can overflow.
            if (v != 0 && ++digits > 15)
                Fail("Number too large", line_);
            ++pos_;
        }
        // Nothing was consumed after the $, whose position depends on whether a minus came first.
        if (pos_ == start + (negative ? 2 : 1))
            Fail("Invalid hexadecimal number", line_);
        // Up to eight digits are a 32-bit value, as colours are written: $80000005.
        int64_t value = v <= 0xFFFFFFFFu ? static_cast<int64_t>(static_cast<int32_t>(v))
                                         : static_cast<int64_t>(v);
        current_.Kind = TTokenKind::Integer;
        // $80000005 becomes -2147483643, while $100000000 is past 32 bits and stays 4294967296.
        // The sign is applied in 64 bits, so -$80000000 gives 2147483648.
        current_.Int = negative ? -value : value;
    } else {
        while (IsDigit(At(pos_)))
            ++pos_;
        bool isFloat = false;
        // The dot needs a digit after it. "1." leaves the dot unread and is refused by the check
        // at the end.
        if (At(pos_) == '.' && IsDigit(At(pos_ + 1))) {
            isFloat = true;
            ++pos_;
            while (IsDigit(At(pos_)))
                ++pos_;
        }
        if (At(pos_) == 'e' || At(pos_) == 'E') {
            // Looks ahead with its own position, so pos_ moves only for a real exponent. In "1e"
            // the letter stays unread and the number is refused below.
            size_t p = pos_ + 1;
            if (At(p) == '+' || At(p) == '-')
                ++p;
            if (IsDigit(At(p))) {
                isFloat = true;
                pos_ = p;
                while (IsDigit(At(pos_)))
                    ++pos_;
            }
        }
        // A copy, because strtod needs a terminated string and the view has none; it also keeps
        // the suffix out of the conversion.
        const std::string digits(text_.substr(start, pos_ - start));
        // Dates, currency and singles end in d, c or s, whole numbers included (34700d).
        const bool suffixed = IsSuffix(At(pos_)) && !IsIdentChar(At(pos_ + 1));
        if (isFloat || suffixed) {
            current_.Kind = TTokenKind::Float;
            current_.Float = std::strtod(digits.c_str(), nullptr);
            // strtod returns infinity for a value such as 1e999, which is turned into an error
            // here.
            if (!std::isfinite(current_.Float))
                Fail("Number too large", line_);
            if (suffixed)
                ++pos_;
        } else {
            uint64_t v = 0;
            for (size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
                const auto d = static_cast<uint64_t>(digits[i] - '0');
                // Tested before multiplying, so v*10+d cannot pass INT64_MAX: 9223372036854775807
                // is accepted, and one more is refused.
                if (v > (static_cast<uint64_t>(INT64_MAX) - d) / 10)
                    Fail("Number too large", line_);
                v = v * 10 + d;
            }
            current_.Kind = TTokenKind::Integer;
            current_.Int = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        }
    }
    // A number must not run into a word. "12abc" is one invalid number rather than a number and an
    // identifier.
    if (IsIdentChar(At(pos_)) || At(pos_) == '.' || NameLetterLength(text_, pos_)) {
        // The whole word, letters beyond ASCII included, up to a length that reads well.
        size_t end = pos_;
        while (end < text_.size() && end - start < 40) {
            const char ch = text_[end];
            if (IsIdentChar(ch) || ch == '.' || ch == '$' || ch == '+' || ch == '-')
                ++end;
            else if (const size_t len = NameLetterLength(text_, end))
                end += len;
            else
                break;
        }
        Fail("Invalid number '" + std::string(text_.substr(start, end - start)) + "'", line_);
    }
}

void TTextLexer::ScanString() {
    const int startLine = line_;
    std::string out;
    uint32_t pendingHigh = 0; // a high surrogate waiting for its low half
    // Called wherever something other than the matching low half follows, so half a pair cannot
    // slip into the text.
    auto flushHigh = [&] {
        if (pendingHigh)
            Fail("Invalid character code #" + std::to_string(pendingHigh), line_);
    };
    for (;;) {
        const char c = At(pos_);
        if (c == '\'' && pos_ < text_.size()) {
            flushHigh();
            ++pos_;
            // Each quoted part is gathered apart, since the UTF-8 test below concerns its raw
            // bytes alone. Text already in out is UTF-8 and must not be converted again.
            std::string quoted;
            for (;;) {
                // A quoted part may not cross a line break.
                if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
                    Fail("Unterminated string", startLine);
                if (text_[pos_] == '\'') {
                    // Two quotes in a row stand for one, so 'It''s' yields It's.
                    if (At(pos_ + 1) == '\'') {
                        quoted += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                quoted += text_[pos_++];
            }
            // Raw bytes that are not UTF-8 come from the code page the form was written in.
            if (IsValidUtf8(quoted))
                out += quoted;
            else
                out += CodePageToUtf8(quoted, StoredFormCodePage());
        } else if (c == '#' && pos_ < text_.size()) {
            ++pos_;
            uint64_t v = 0;
            const size_t digitsStart = pos_;
            if (At(pos_) == '$') {
                ++pos_;
                while (HexDigit(At(pos_)) >= 0 && v <= kMaxCodePoint)
                    v = v * 16 + static_cast<uint64_t>(HexDigit(At(pos_++)));
            } else {
                while (IsDigit(At(pos_)) && v <= kMaxCodePoint)
                    v = v * 10 + static_cast<uint64_t>(At(pos_++) - '0');
            }
            // Refuses a # without digits and a #$ without hexadecimal digits.
            if (pos_ == digitsStart || (pos_ == digitsStart + 1 && At(digitsStart) == '$'))
                Fail("Invalid character code", line_);
            if (v > kMaxCodePoint)
                Fail("Invalid character code #" + std::to_string(v), line_);
            const auto cp = static_cast<uint32_t>(v);
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                flushHigh();
                pendingHigh = cp;
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                if (!pendingHigh)
                    Fail("Invalid character code #" + std::to_string(cp), line_);
                // Two UTF-16 halves make one character: #55357#56832 is D83D and DE00, giving
                // 10000 + F400 + 200 = 1F600 in hexadecimal.
                AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00));
                pendingHigh = 0;
            } else {
                flushHigh();
                AppendUtf8(out, cp);
            }
        } else {
            break;
        }
    }
    flushHigh();
    current_.Kind = TTokenKind::String;
    current_.Text = std::move(out);
}

void TTextLexer::ScanBinary() {
    const int startLine = line_;
    ++pos_;
    std::vector<uint8_t> bytes;
    // Holds the first digit of a byte until the second arrives; -1 means none is waiting, as 0 is
    // a real digit.
    int high = -1;
    for (;;) {
        // Blanks are allowed between any digits, even the two of one byte, so "{4 1}" is the
        // single byte 41 hexadecimal. Going through SkipBlanks also keeps line_ right over a block
        // of several lines.
        SkipBlanks();
        if (pos_ >= text_.size())
            Fail("Unterminated binary value", startLine);
        const char c = text_[pos_];
        if (c == '}') {
            ++pos_;
            break;
        }
        const int d = HexDigit(c);
        if (d < 0)
            Fail("Invalid binary value: " + CharName(c) + " is not a hexadecimal digit", line_);
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + d));
            high = -1;
        }
        ++pos_;
    }
    // A first digit left without its partner is an error rather than a byte padded with zero. An
    // empty block "{}" passes and gives no bytes.
    if (high >= 0)
        Fail("Invalid binary value: odd number of hexadecimal digits", line_);
    current_.Kind = TTokenKind::Binary;
    current_.Bytes = std::move(bytes);
}

} // namespace kw
