/*
 * Parses the text of a stored form into a tree of objects, properties and values, by recursive
 * descent with one token of lookahead. Besides the values it records which characters each header,
 * property and footer came from; these spans follow each other without gaps, so the body can be
 * put together again from them. The parser only checks the shape of the text: whether classes and
 * properties exist is left to whoever uses the tree. The first error ends the parse with an
 * exception that carries its line.
 */
#include "kwdock/stream/TextTree.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/stream/TextLexer.h"

namespace kw {

// Worded to fit into messages such as "expected, but a string found". An identifier is shown with
// its text, since a typing error there is what the reader of the message looks for.
std::string TTextValue::Describe() const {
    switch (Kind) {
    case Type::Integer:
        return "an integer";
    case Type::Float:
        return "a decimal number";
    case Type::String:
        return "a string";
    case Type::Ident:
        return "the identifier " + Text;
    case Type::Set:
        return "a set";
    case Type::List:
        return "a list";
    case Type::Collection:
        return "a collection";
    case Type::Binary:
        return "a binary value";
    }
    return "a value";
}

namespace {

bool IsObjectKeyword(const TToken& t) {
    return t.IsIdent("object") || t.IsIdent("inherited") || t.IsIdent("inline");
}

class TParser {
  public:
    // The lexer and the spans work on the same text, so token ends can be used directly as
    // positions in text_.
    explicit TParser(std::string_view text) : lex_(text), text_(text) {
        // Blank lines before the first 'object' belong to it, the byte order mark not.
        bodyBegin_ = text_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        spanStart_ = bodyBegin_;
    }

    // The text holds exactly one root object, which counts as nesting level 1; a further token
    // after its 'end' is an error.
    TTextFile ParseFile() {
        if (!IsObjectKeyword(lex_.Peek()))
            Expected("'object'");
        TTextFile file;
        file.Text = text_;
        file.BodyBegin = bodyBegin_;
        file.Root = ParseObject(1);
        if (lex_.Peek().Kind != TTokenKind::End)
            throw EReadError("Unexpected " + lex_.Peek().Describe() + " after the last 'end'",
                             lex_.Peek().Line);
        // The last footer has moved spanStart_ past its line break, so whatever follows from here
        // is the trailer.
        file.BodyEnd = spanStart_;
        return file;
    }

  private:
    // Tokens are taken through here and not from the lexer directly, because CloseSpan measures
    // from the end of the last one.
    TToken Take() {
        TToken t = lex_.Next();
        lastEnd_ = t.End;
        return t;
    }
    // Ends the span of the part just parsed: through the blanks and the line break after
    // its last token, unless the next token is on the same line.
    TTextSpan CloseSpan() {
        // In "Left = 8  \r\n" the last token ends at 8, the blanks at 10 and the line break at 12,
        // so the span is 0 to 12. In "Left = 8 Top = 4" no break follows the 8: the span ends at
        // 8, and the blank goes to the next one.
        size_t end = lastEnd_;
        while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t'))
            ++end;
        if (end < text_.size() && text_[end] == '\r')
            end += end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1;
        else if (end < text_.size() && text_[end] == '\n')
            ++end;
        else
            end = lastEnd_;
        const TTextSpan span{spanStart_, end};
        // The next span begins where this one ends, which leaves no gaps between them.
        spanStart_ = end;
        return span;
    }

    // Describes the next token, so it must be called before the unwanted token is taken.
    [[noreturn]] void Expected(const std::string& what) {
        throw EReadError(what + " expected but " + lex_.Peek().Describe() + " found",
                         lex_.Peek().Line);
    }
    // Objects, lists and collections count towards the same limit, which bounds the depth of the
    // recursion.
    void CheckDepth(int depth, int line) {
        if (depth > kMaxTextFormNesting)
            throw EReadError("Nesting too deep (more than " + std::to_string(kMaxTextFormNesting) +
                                 " levels)",
                             line);
    }
    std::string ExpectIdent(const char* what) {
        if (lex_.Peek().Kind != TTokenKind::Ident)
            Expected(what);
        return Take().Text;
    }
    void ExpectSymbol(char c) {
        if (!lex_.Peek().IsSymbol(c))
            Expected(std::string("'") + c + "'");
        Take();
    }

    TTextObject ParseObject(int depth) {
        TTextObject obj;
        const TToken keyword = Take();
        obj.Line = keyword.Line;
        CheckDepth(depth, obj.Line);
        obj.Kind = keyword.IsIdent("object")      ? TTextObject::Type::Object
                   : keyword.IsIdent("inherited") ? TTextObject::Type::Inherited
                                                  : TTextObject::Type::Inline;
        // "object Button1: TButton" gives a name and a class. In "object TButton" the single word
        // is the class, and the name stays empty.
        std::string first = ExpectIdent("a component name");
        if (lex_.Peek().IsSymbol(':')) {
            Take();
            obj.Name = std::move(first);
            obj.ClassName = ExpectIdent("a class name");
        } else {
            obj.ClassName = std::move(first);
        }
        if (lex_.Peek().IsSymbol('[')) {
            Take();
            if (lex_.Peek().Kind != TTokenKind::Integer)
                Expected("an index");
            obj.Index = Take().Int;
            ExpectSymbol(']');
        }
        obj.Header = CloseSpan();
        // The object keywords and 'end' close the list of properties, so none of them can be a
        // property name here.
        while (lex_.Peek().Kind == TTokenKind::Ident && !IsObjectKeyword(lex_.Peek()) &&
               !lex_.Peek().IsIdent("end"))
            obj.Properties.push_back(ParseProperty(depth));
        // Properties come before children: one written after a child object ends this loop and
        // fails below, where 'end' is expected.
        while (IsObjectKeyword(lex_.Peek()))
            obj.Children.push_back(ParseObject(depth + 1));
        // The innermost open object notices the end of the text first, and the error is put on the
        // line where that object began.
        if (lex_.Peek().Kind == TTokenKind::End)
            throw EReadError("Object " + (obj.Name.empty() ? obj.ClassName : obj.Name) +
                                 ", begun on line " + std::to_string(obj.Line) +
                                 ", is not terminated: 'end' expected, but the file ends on line " +
                                 std::to_string(lex_.LastLine()),
                             obj.Line);
        if (!lex_.Peek().IsIdent("end"))
            Expected("'end'");
        Take();
        obj.Footer = CloseSpan();
        return obj;
    }

    TTextProperty ParseProperty(int depth) {
        TTextProperty p;
        p.Line = lex_.Peek().Line;
        p.Name = Take().Text;
        ExpectSymbol('=');
        p.Value = ParseValue(depth);
        // Inside a collection item no span is closed. spanStart_ stays at the start of the outer
        // property, whose span then covers the whole collection.
        if (inItem_ == 0)
            p.Span = CloseSpan();
        return p;
    }

    TTextValue ParseValue(int depth) {
        TTextValue v;
        v.Line = lex_.Peek().Line;
        // A leading '+' is a sign; a '-' is part of the number's token already.
        if (lex_.Peek().IsSymbol('+')) {
            Take();
            if (lex_.Peek().Kind != TTokenKind::Integer && lex_.Peek().Kind != TTokenKind::Float)
                Expected("a number");
        }
        // Each branch below looks at `t` only until it takes the token itself.
        const TToken& t = lex_.Peek();
        switch (t.Kind) {
        case TTokenKind::Integer:
            v.Kind = TTextValue::Type::Integer;
            v.Int = Take().Int;
            return v;
        case TTokenKind::Float:
            v.Kind = TTextValue::Type::Float;
            v.Float = Take().Float;
            return v;
        case TTokenKind::String:
            v.Kind = TTextValue::Type::String;
            v.Text = Take().Text;
            // Long strings are written in pieces: 'ab' + 'cd' becomes one string, abcd.
            while (lex_.Peek().IsSymbol('+')) {
                Take();
                if (lex_.Peek().Kind != TTokenKind::String)
                    Expected("a string after '+'");
                v.Text += Take().Text;
            }
            return v;
        case TTokenKind::Ident:
            v.Kind = TTextValue::Type::Ident;
            v.Text = Take().Text;
            return v;
        case TTokenKind::Binary:
            v.Kind = TTextValue::Type::Binary;
            v.Bytes = Take().Bytes;
            return v;
        case TTokenKind::Symbol:
            break;
        case TTokenKind::End:
            Expected("a property value");
        }
        if (t.IsSymbol('[')) {
            v.Kind = TTextValue::Type::Set;
            Take();
            // "[]" is an empty set. After a comma another element must follow, so "[a,]" is an
            // error.
            if (!lex_.Peek().IsSymbol(']')) {
                v.Names.push_back(ExpectIdent("a set element"));
                while (lex_.Peek().IsSymbol(',')) {
                    Take();
                    v.Names.push_back(ExpectIdent("a set element"));
                }
            }
            ExpectSymbol(']');
            return v;
        }
        if (t.IsSymbol('(')) {
            CheckDepth(depth + 1, v.Line);
            v.Kind = TTextValue::Type::List;
            Take();
            while (!lex_.Peek().IsSymbol(')')) {
                // Without this test the loop would try to read a value at the end of the text; the
                // error points to the line where the list began.
                if (lex_.Peek().Kind == TTokenKind::End)
                    throw EReadError("List is not terminated: ')' expected", v.Line);
                // Items follow each other without commas and may be of any kind, even lists again.
                v.Items.push_back(ParseValue(depth + 1));
            }
            Take();
            return v;
        }
        if (t.IsSymbol('<')) {
            CheckDepth(depth + 1, v.Line);
            v.Kind = TTextValue::Type::Collection;
            Take();
            while (!lex_.Peek().IsSymbol('>')) {
                // The end of the text is caught here as well, since it is neither 'item' nor '>'.
                if (!lex_.Peek().IsIdent("item"))
                    Expected("'item' or '>'");
                TTextItem item;
                item.Line = Take().Line;
                // A counter and not a flag, because an item may hold a collection of its own:
                // leaving the inner item brings it from 2 to 1, still inside the outer one.
                ++inItem_;
                while (lex_.Peek().Kind == TTokenKind::Ident && !lex_.Peek().IsIdent("end"))
                    item.Properties.push_back(ParseProperty(depth + 1));
                --inItem_;
                if (!lex_.Peek().IsIdent("end"))
                    Expected("'end'");
                Take();
                v.CollectionItems.push_back(std::move(item));
            }
            Take();
            return v;
        }
        Expected("a property value");
    }

    TTextLexer lex_;
    std::string_view text_;
    size_t bodyBegin_ = 0;
    size_t spanStart_ = 0;
    // End of the last token taken; CloseSpan looks for the line break from here.
    size_t lastEnd_ = 0;
    int inItem_ = 0; // inside a collection item, whose properties are part of one value
};

} // namespace

TTextFile ParseTextFile(std::string_view text) {
    if (text.size() > kMaxTextFormSize)
        throw EReadError("Stored form too large: " + std::to_string(text.size()) +
                             " bytes (at most " + std::to_string(kMaxTextFormSize) + ")",
                         0);
    return TParser(text).ParseFile();
}

// For callers that need only the objects; the spans in them are still positions in `text`.
TTextObject ParseTextForm(std::string_view text) {
    return ParseTextFile(text).Root;
}

} // namespace kw
