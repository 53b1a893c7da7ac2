#include "kwdock/stream/TextTree.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/stream/TextLexer.h"

namespace kw {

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
    explicit TParser(std::string_view text) : lex_(text) {}

    TTextObject ParseFile() {
        if (!IsObjectKeyword(lex_.Peek()))
            Expected("'object'");
        TTextObject root = ParseObject(1);
        if (lex_.Peek().Kind != TTokenKind::End)
            throw EReadError("Unexpected " + lex_.Peek().Describe() + " after the last 'end'",
                             lex_.Peek().Line);
        return root;
    }

  private:
    [[noreturn]] void Expected(const std::string& what) {
        throw EReadError(what + " expected but " + lex_.Peek().Describe() + " found",
                         lex_.Peek().Line);
    }
    void CheckDepth(int depth, int line) {
        if (depth > kMaxTextFormNesting)
            throw EReadError("Nesting too deep (more than " + std::to_string(kMaxTextFormNesting) +
                                 " levels)",
                             line);
    }
    std::string ExpectIdent(const char* what) {
        if (lex_.Peek().Kind != TTokenKind::Ident)
            Expected(what);
        return lex_.Next().Text;
    }
    void ExpectSymbol(char c) {
        if (!lex_.Peek().IsSymbol(c))
            Expected(std::string("'") + c + "'");
        lex_.Next();
    }

    TTextObject ParseObject(int depth) {
        TTextObject obj;
        const TToken keyword = lex_.Next();
        obj.Line = keyword.Line;
        CheckDepth(depth, obj.Line);
        obj.Kind = keyword.IsIdent("object")      ? TTextObject::Type::Object
                   : keyword.IsIdent("inherited") ? TTextObject::Type::Inherited
                                                  : TTextObject::Type::Inline;
        std::string first = ExpectIdent("a component name");
        if (lex_.Peek().IsSymbol(':')) {
            lex_.Next();
            obj.Name = std::move(first);
            obj.ClassName = ExpectIdent("a class name");
        } else {
            obj.ClassName = std::move(first);
        }
        if (lex_.Peek().IsSymbol('[')) {
            lex_.Next();
            if (lex_.Peek().Kind != TTokenKind::Integer)
                Expected("an index");
            obj.Index = lex_.Next().Int;
            ExpectSymbol(']');
        }
        while (lex_.Peek().Kind == TTokenKind::Ident && !IsObjectKeyword(lex_.Peek()) &&
               !lex_.Peek().IsIdent("end"))
            obj.Properties.push_back(ParseProperty(depth));
        while (IsObjectKeyword(lex_.Peek()))
            obj.Children.push_back(ParseObject(depth + 1));
        if (lex_.Peek().Kind == TTokenKind::End)
            throw EReadError("Object " + (obj.Name.empty() ? obj.ClassName : obj.Name) +
                                 ", begun on line " + std::to_string(obj.Line) +
                                 ", is not terminated: 'end' expected, but the file ends on line " +
                                 std::to_string(lex_.LastLine()),
                             obj.Line);
        if (!lex_.Peek().IsIdent("end"))
            Expected("'end'");
        lex_.Next();
        return obj;
    }

    TTextProperty ParseProperty(int depth) {
        TTextProperty p;
        p.Line = lex_.Peek().Line;
        p.Name = lex_.Next().Text;
        ExpectSymbol('=');
        p.Value = ParseValue(depth);
        return p;
    }

    TTextValue ParseValue(int depth) {
        TTextValue v;
        v.Line = lex_.Peek().Line;
        // A leading '+' is a sign; a '-' is part of the number's token already.
        if (lex_.Peek().IsSymbol('+')) {
            lex_.Next();
            if (lex_.Peek().Kind != TTokenKind::Integer && lex_.Peek().Kind != TTokenKind::Float)
                Expected("a number");
        }
        const TToken& t = lex_.Peek();
        switch (t.Kind) {
        case TTokenKind::Integer:
            v.Kind = TTextValue::Type::Integer;
            v.Int = lex_.Next().Int;
            return v;
        case TTokenKind::Float:
            v.Kind = TTextValue::Type::Float;
            v.Float = lex_.Next().Float;
            return v;
        case TTokenKind::String:
            v.Kind = TTextValue::Type::String;
            v.Text = lex_.Next().Text;
            while (lex_.Peek().IsSymbol('+')) {
                lex_.Next();
                if (lex_.Peek().Kind != TTokenKind::String)
                    Expected("a string after '+'");
                v.Text += lex_.Next().Text;
            }
            return v;
        case TTokenKind::Ident:
            v.Kind = TTextValue::Type::Ident;
            v.Text = lex_.Next().Text;
            return v;
        case TTokenKind::Binary:
            v.Kind = TTextValue::Type::Binary;
            v.Bytes = lex_.Next().Bytes;
            return v;
        case TTokenKind::Symbol:
            break;
        case TTokenKind::End:
            Expected("a property value");
        }
        if (t.IsSymbol('[')) {
            v.Kind = TTextValue::Type::Set;
            lex_.Next();
            if (!lex_.Peek().IsSymbol(']')) {
                v.Names.push_back(ExpectIdent("a set element"));
                while (lex_.Peek().IsSymbol(',')) {
                    lex_.Next();
                    v.Names.push_back(ExpectIdent("a set element"));
                }
            }
            ExpectSymbol(']');
            return v;
        }
        if (t.IsSymbol('(')) {
            CheckDepth(depth + 1, v.Line);
            v.Kind = TTextValue::Type::List;
            lex_.Next();
            while (!lex_.Peek().IsSymbol(')')) {
                if (lex_.Peek().Kind == TTokenKind::End)
                    throw EReadError("List is not terminated: ')' expected", v.Line);
                v.Items.push_back(ParseValue(depth + 1));
            }
            lex_.Next();
            return v;
        }
        if (t.IsSymbol('<')) {
            CheckDepth(depth + 1, v.Line);
            v.Kind = TTextValue::Type::Collection;
            lex_.Next();
            while (!lex_.Peek().IsSymbol('>')) {
                if (!lex_.Peek().IsIdent("item"))
                    Expected("'item' or '>'");
                TTextItem item;
                item.Line = lex_.Next().Line;
                while (lex_.Peek().Kind == TTokenKind::Ident && !lex_.Peek().IsIdent("end"))
                    item.Properties.push_back(ParseProperty(depth + 1));
                if (!lex_.Peek().IsIdent("end"))
                    Expected("'end'");
                lex_.Next();
                v.CollectionItems.push_back(std::move(item));
            }
            lex_.Next();
            return v;
        }
        Expected("a property value");
    }

    TTextLexer lex_;
};

} // namespace

TTextObject ParseTextForm(std::string_view text) {
    if (text.size() > kMaxTextFormSize)
        throw EReadError("Stored form too large: " + std::to_string(text.size()) +
                             " bytes (at most " + std::to_string(kMaxTextFormSize) + ")",
                         0);
    return TParser(text).ParseFile();
}

} // namespace kw
