/*
 * Answers a script's questions about a form in design mode and runs its component editors'
 * commands. TDesignState owns one TFormDesigner for the form; the text queries return nullopt for
 * a name they do not handle, so TPlayer can try them in turn before it reads an ordinary property.
 * Editors are made for one query or command and dropped at its end. FormatList writes the answers,
 * and CanonicalList brings a list from a script into the same spacing so that the two can be
 * compared as plain strings.
 */
#include "tools/DesignState.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/design/kwDkbDsn.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/designer/Packages.h"
#include "kwdock/designer/PropertyEditor.h"
#include "kwdock/package/kwDkbPkg.h"
#include "tools/PropertyText.h"
#include "tools/RuntimeProperties.h"
#include "tools/StateDump.h"

namespace kw {

namespace {

// The captions come in index order, so the position of a caption in the list is the index RunVerb
// takes.
std::vector<std::string> Verbs(TComponentEditor& editor) {
    std::vector<std::string> out;
    for (int i = 0; i < editor.GetVerbCount(); ++i)
        out.push_back(editor.GetVerb(i));
    return out;
}

// The editor the designer shows for a property: the enumeration editor for enumerations,
// the plain one for the rest; `name` picks one of the package's own instead.
std::unique_ptr<TPropertyEditor> PropertyEditorFor(TFormDesigner* designer, TPersistent* target,
                                                   const TPropInfo& info, std::string_view name) {
    // This editor has to be asked for by name, and a property of another kind is refused before
    // the editor is made.
    if (SameText(name, "TDockPropEdit")) {
        if (info.Kind != TPropKind::Enumeration)
            throw EConvertError("TDockPropEdit edits enumerations, and " + info.Name + " is none");
        return std::make_unique<TDockPropEdit>(designer, target, info);
    }
    if (!name.empty() && !SameText(name, "TEnumProperty") && !SameText(name, "TPropertyEditor"))
        throw EConvertError("no property editor " + std::string(name) +
                            " (TPropertyEditor, TEnumProperty, TDockPropEdit)");
    // An empty name leaves the choice to the property's kind. Naming TPropertyEditor forces the
    // plain editor on an enumeration too, whose value list can then be compared with the
    // enumeration editor's.
    if (info.Kind == TPropKind::Enumeration && !SameText(name, "TPropertyEditor"))
        return std::make_unique<TEnumProperty>(designer, target, info);
    return std::make_unique<TPropertyEditor>(designer, target, info);
}

} // namespace

TDesignState::TDesignState(TCustomForm* form) {
    // The package is loaded by name, so it is registered first; both come before the designer is
    // made.
    RegisterKwDkbPkg();
    LoadPackage(kKwDkbPkgName);
    designer_ = std::make_unique<TFormDesigner>(form);
}

// Defined here because the header only forward-declares TFormDesigner, and unique_ptr needs the
// complete type to delete it.
TDesignState::~TDesignState() = default;

void TDesignState::RunVerb(TComponent& component, int index) {
    const std::unique_ptr<TComponentEditor> editor = designer_->EditorFor(&component);
    const int count = editor->GetVerbCount();
    // Indexes count from 0: with three commands 0 to 2 pass, and 3 is refused with the count in
    // the message.
    if (index < 0 || index >= count)
        throw EConvertError(component.Name() + " has no command " + IntToStr(index) + " (it has " +
                            IntToStr(count) + ")");
    editor->ExecuteVerb(index);
}

std::optional<std::string> TDesignState::DesignerText(std::string_view prop) const {
    if (SameText(prop, "Selection"))
        return ComponentLabel(designer_->Selection());
    if (SameText(prop, "Modified"))
        return designer_->ModifiedCount() > 0 ? "True" : "False";
    if (SameText(prop, "ModifiedCount"))
        return std::to_string(designer_->ModifiedCount());
    return std::nullopt;
}

std::optional<std::string> TDesignState::EditorText(TComponent& component,
                                                    std::string_view prop) const {
    // The name is settled before an editor is made, so a query for another property returns
    // without creating one.
    const bool count = SameText(prop, "VerbCount");
    if (!count && !SameText(prop, "Verbs"))
        return std::nullopt;
    const std::unique_ptr<TComponentEditor> editor = designer_->EditorFor(&component);
    if (count)
        return std::to_string(editor->GetVerbCount());
    return FormatList(Verbs(*editor), true);
}

std::optional<std::string> TDesignState::ValuesText(TComponent& component,
                                                    std::string_view path) const {
    // The last dot divides the property from the query. "Dock.Values(TDockPropEdit)" splits into
    // "Dock" and "Values(TDockPropEdit)"; the second part has 21 characters, so substr(7, 13)
    // below yields the editor's name.
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string_view last = path.substr(dot + 1);
    if (last.size() < 6 || !SameText(last.substr(0, 6), "Values"))
        return std::nullopt;
    std::string_view editorName;
    if (last.size() > 6) {
        // Text after "Values" that is not in parentheses makes it another name, left to the
        // caller. "Values()" gives an empty editor name and so the default editor.
        if (last[6] != '(' || last.back() != ')')
            return std::nullopt;
        editorName = last.substr(7, last.size() - 8);
    }
    const TPropertyRef ref = ResolveProperty(component, path.substr(0, dot));
    // Property editors work on a TPersistent, so a path that leads to another kind of object is
    // refused.
    auto* target = dynamic_cast<TPersistent*>(ref.Target);
    if (!target)
        throw EConvertError(std::string(path.substr(0, dot)) + " has no property editor");
    const std::unique_ptr<TPropertyEditor> editor =
        PropertyEditorFor(designer_.get(), target, *ref.Info, editorName);
    std::vector<std::string> values;
    editor->GetValues([&](const std::string& v) { values.push_back(v); });
    return FormatList(values, false);
}

TJson TDesignState::Dump() const {
    TJson j = TJson::Object();
    j.Set("selection", ComponentLabel(designer_->Selection()));
    j.Set("modified", designer_->ModifiedCount() > 0);
    j.Set("modifiedCount", static_cast<int64_t>(designer_->ModifiedCount()));
    TJson verbs = TJson::Object();
    for (TComponent* c : ComponentsOfForms()) {
        // The name is the key in the dump, so a component without one cannot be listed.
        if (c->Name().empty())
            continue;
        const std::unique_ptr<TComponentEditor> editor = designer_->EditorFor(c);
        if (editor->GetVerbCount() == 0)
            continue;
        TJson list = TJson::Array();
        for (const std::string& v : Verbs(*editor))
            list.Push(v);
        verbs.Set(c->Name(), std::move(list));
    }
    j.Set("verbs", std::move(verbs));
    return j;
}

std::string FormatList(const std::vector<std::string>& items, bool quoted) {
    std::string s = "(";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? ", " : "") + (quoted ? "'" + items[i] + "'" : items[i]);
    return s + ")";
}

std::string CanonicalList(std::string_view text) {
    // Items are split at commas outside quotes and trimmed; quotes are kept as written.
    std::string body(text);
    while (!body.empty() && body.front() == ' ')
        body.erase(0, 1);
    while (!body.empty() && body.back() == ' ')
        body.pop_back();
    if (body.size() < 2 || body.front() != '(' || body.back() != ')')
        throw EConvertError("'" + std::string(text) + "' is not a list (a, b) or ('a', 'b')");
    body = body.substr(1, body.size() - 2);
    std::vector<std::string> items;
    std::string item;
    // A doubled quote flips this twice and leaves it as it was, so the comma in 'it''s, b' does
    // not split the item.
    bool inQuote = false;
    auto flush = [&] {
        while (!item.empty() && item.front() == ' ')
            item.erase(0, 1);
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        items.push_back(item);
        item.clear();
    };
    for (const char c : body) {
        if (c == '\'')
            inQuote = !inQuote;
        if (c == ',' && !inQuote)
            flush();
        else
            item += c;
    }
    // The last item has no comma after it and is added here.
    flush();
    // "()" arrives as one empty item and must become an empty list to equal FormatList's "()". An
    // empty item beside others stays: "(a,)" becomes "(a, )".
    if (items.size() == 1 && items[0].empty())
        items.clear();
    // The items still carry the quotes they were written with, so FormatList must not add more: "(
    // 'a','b' )" becomes "('a', 'b')".
    return FormatList(items, false);
}

} // namespace kw
