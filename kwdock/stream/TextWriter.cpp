#include "kwdock/core/Component.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextTree.h"
#include "kwdock/stream/TextValues.h"

#include <algorithm>
#include <fstream>

namespace kw {

namespace {

std::string Spaces(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

class TTextWriter {
  public:
    explicit TTextWriter(TComponent* root) : root_(root) {}

    std::string Write() {
        WriteComponent(*root_, 0);
        // Strings are ASCII; names with letters beyond it are UTF-8, which the byte order
        // mark announces to readers that would otherwise take a code page.
        if (std::any_of(out_.begin(), out_.end(), [](char c) { return (c & 0x80) != 0; }))
            out_.insert(0, "\xEF\xBB\xBF");
        return std::move(out_);
    }

  private:
    void WriteComponent(TComponent& c, int indent) {
        out_ += Spaces(indent) + "object ";
        if (!c.Name().empty())
            out_ += c.Name() + ": ";
        out_ += c.ClassName() + "\n";
        WriteProperties(c, "", indent + 2, 0);
        for (TComponent* child : c.GetChildren(root_))
            if (child)
                WriteComponent(*child, indent + 2);
        out_ += Spaces(indent) + "end\n";
    }

    // The properties of `obj`, each name prefixed by `prefix` (the dotted path of a
    // nested object).
    void WriteProperties(const TObject& obj, const std::string& prefix, int indent, int depth) {
        for (const TPropInfo* p : obj.ClassType().Properties()) {
            if (prefix.empty() && SameText(p->Name, "Name") && obj.Is<TComponent>())
                continue;
            if (!p->ShouldStore(obj))
                continue;
            const std::string name = prefix + p->Name;
            if (p->Kind == TPropKind::Class) {
                const TPersistent* nested = p->GetObject ? p->GetObject(obj) : nullptr;
                // A nested object that leads back to itself would never end.
                if (nested && nested != &obj && depth < kMaxTextFormNesting)
                    WriteProperties(*nested, name + ".", indent, depth + 1);
                continue;
            }
            if (auto value = FormatValue(obj, *p, indent))
                out_ += Spaces(indent) + name + " = " + *value + "\n";
        }
    }

    std::optional<std::string> FormatValue(const TObject& obj, const TPropInfo& p, int indent) {
        switch (p.Kind) {
        case TPropKind::Integer: {
            const int64_t v = p.GetOrd(obj);
            if (auto ident = IntegerToIdent(p.Name, v))
                return *ident;
            return std::to_string(v);
        }
        case TPropKind::Boolean:
            return p.GetOrd(obj) ? "True" : "False";
        case TPropKind::Enumeration: {
            const int64_t v = p.GetOrd(obj);
            if (p.Names && v >= 0 && v < static_cast<int64_t>(p.Names->Names.size()))
                return p.Names->Names[static_cast<size_t>(v)];
            return std::to_string(v);
        }
        case TPropKind::Set: {
            const auto mask = static_cast<uint64_t>(p.GetOrd(obj));
            std::string s = "[";
            if (p.Names)
                for (size_t i = 0; i < p.Names->Names.size() && i < 64; ++i)
                    if (mask & (uint64_t{1} << i)) {
                        if (s.size() > 1)
                            s += ", ";
                        s += p.Names->Names[i];
                    }
            return s + "]";
        }
        case TPropKind::Color:
            return FormatTextColor(p.GetOrd(obj));
        case TPropKind::String:
            return FormatTextString(p.GetStr(obj), indent);
        case TPropKind::Event: {
            std::string handler = p.GetStr(obj);
            if (handler.empty())
                return std::nullopt;
            return handler;
        }
        case TPropKind::Component: {
            const TComponent* ref = p.GetComponent ? p.GetComponent(obj) : nullptr;
            if (!ref || ref->Name().empty())
                return std::nullopt;
            return ReferenceName(*ref);
        }
        case TPropKind::Binary: {
            const std::vector<uint8_t> bytes =
                p.GetBytes ? p.GetBytes(obj) : std::vector<uint8_t>{};
            if (bytes.empty())
                return std::nullopt;
            return FormatTextBinary(bytes, indent);
        }
        case TPropKind::StringList: {
            const std::vector<std::string> lines =
                p.GetStrings ? p.GetStrings(obj) : std::vector<std::string>{};
            if (lines.empty())
                return std::nullopt;
            // As the platform writes lists: each string on a line of its own, the closing
            // parenthesis after the last.
            std::string s = "(";
            for (const std::string& line : lines)
                s += "\n" + Spaces(indent + 2) + FormatTextString(line, indent + 2);
            return s + ")";
        }
        case TPropKind::Class:
            break;
        }
        return std::nullopt;
    }

    // Components of this form by their name, the form itself by its name, others by
    // their owner's name and theirs.
    std::string ReferenceName(const TComponent& ref) const {
        if (&ref == root_ || ref.Owner() == root_ || !ref.Owner() || ref.Owner()->Name().empty())
            return ref.Name();
        return ref.Owner()->Name() + "." + ref.Name();
    }

    TComponent* root_;
    std::string out_;
};

} // namespace

std::string WriteComponentText(TComponent* root) {
    if (!root)
        return {};
    return TTextWriter(root).Write();
}

void WriteComponentTextFile(TComponent* root, const std::string& path) {
    const std::string text = WriteComponentText(root);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EFileError("Cannot create file " + path);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
        throw EFileError("Cannot write file " + path);
}

} // namespace kw
