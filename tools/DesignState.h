#pragma once
// What the designer shows of a form loaded in design mode, for expect and the dump: its
// selection and modified flag (Designer.Selection, Designer.Modified), a component
// editor's commands (Bar1.VerbCount, Bar1.Verbs) and a property editor's value list
// (Bar1.Dock.Values; Bar1.Dock.Values(TDockPropEdit) for a named editor).

#include "tools/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

class TComponent;
class TCustomForm;
class TFormDesigner;

class TDesignState {
  public:
    // The designer of `form`, with the dock bar package loaded.
    explicit TDesignState(TCustomForm* form);
    ~TDesignState();
    TDesignState(const TDesignState&) = delete;
    TDesignState& operator=(const TDesignState&) = delete;

    TFormDesigner& Designer() const { return *designer_; }
    // Runs command `index` of the editor the designer has for `component`.
    void RunVerb(TComponent& component, int index);

    // Designer.PROP; nullopt when PROP is none of Selection, Modified, ModifiedCount.
    std::optional<std::string> DesignerText(std::string_view prop) const;
    // VerbCount and Verbs of a component; nullopt for another name.
    std::optional<std::string> EditorText(TComponent& component, std::string_view prop) const;
    // The value list of the property `path` (Dock.Values or Dock.Values(TDockPropEdit)) of
    // `component`; nullopt when the path does not end in Values.
    std::optional<std::string> ValuesText(TComponent& component, std::string_view path) const;

    // The designer's state and each component's commands.
    TJson Dump() const;

  private:
    std::unique_ptr<TFormDesigner> designer_;
};

// "('a', 'b')" for a list of captions, "(a, b)" for names; "()" for none.
std::string FormatList(const std::vector<std::string>& items, bool quoted);
// A list as written in a script, spaced as FormatList spaces it.
std::string CanonicalList(std::string_view text);

} // namespace kw
