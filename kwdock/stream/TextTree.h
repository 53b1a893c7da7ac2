#pragma once
// The parsed form of a text form: objects with their properties and nested objects, and
// property values as written. ParseTextForm checks the syntax and the limits only;
// classes and property names are the reader's business.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Stored forms larger than this are refused before they are parsed.
constexpr size_t kMaxTextFormSize = 16u << 20;
// Objects, lists and collections nested deeper than this are refused.
constexpr int kMaxTextFormNesting = 64;

struct TTextProperty;

struct TTextItem {
    std::vector<TTextProperty> Properties;
    int Line = 0;
};

struct TTextValue {
    enum class Type : uint8_t { Integer, Float, String, Ident, Set, List, Collection, Binary };
    Type Kind = Type::Integer;
    int Line = 0;
    int64_t Int = 0;
    double Float = 0;
    std::string Text;               // String (decoded) or Ident
    std::vector<std::string> Names; // Set elements
    std::vector<TTextValue> Items;  // List
    std::vector<TTextItem> CollectionItems;
    std::vector<uint8_t> Bytes; // Binary

    // How the value reads in an error message: "an integer", "a string", ...
    std::string Describe() const;
};

// A stretch of the source text. The spans of a file's objects and properties follow one
// another without gaps: each runs from where the one before ended to the end of the line
// it ends on (line break included), so that the spans put together are the file.
struct TTextSpan {
    size_t Begin = 0;
    size_t End = 0;
};

struct TTextProperty {
    std::string Name; // possibly dotted: Font.Name
    TTextValue Value;
    int Line = 0;
    TTextSpan Span;
};

struct TTextObject {
    enum class Type : uint8_t { Object, Inherited, Inline };
    Type Kind = Type::Object;
    std::string Name; // may be empty: "object TTimer"
    std::string ClassName;
    std::optional<int64_t> Index; // "object Name: TClass [2]"
    int Line = 0;
    std::vector<TTextProperty> Properties;
    std::vector<TTextObject> Children;
    TTextSpan Header; // "object Name: TClass"
    TTextSpan Footer; // "end"
};

struct TTextFile {
    TTextObject Root;
    std::string_view Text;
    size_t BodyBegin = 0; // after a byte order mark
    size_t BodyEnd = 0;   // before what follows the root's "end" (a Ctrl-Z, blank lines)
};

// Raises EReadError with the line number on a syntax error, a file too large or nesting
// too deep.
TTextObject ParseTextForm(std::string_view text);
// The same, with where each part lies in `text` (which must outlive the result).
TTextFile ParseTextFile(std::string_view text);

} // namespace kw
