#pragma once
// TPropertyWindow: the designer's property list. It shows the selected component's published
// properties with their values, sorted by name, the events on a tab of their own, a
// filter box that keeps the rows whose names hold its text, nested objects expandable
// under their names, and edits
// a value in place through the property's editor: typed into an edit box (Enter sets it,
// Escape gives it up), picked from the editor's drop-down list, or toggled and stepped by
// a double-click. A value the editor refuses is reported under the list and the property
// keeps its value.

#include "kwdock/core/Component.h"
#include "kwdock/core/Geometry.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kw {

class TComponent;
class TCustomForm;
class TDropDownList;
class TEdit;
class TFormDesigner;
class TLabel;
class TPersistent;
class TPropertyEditor;
class TPropertyGrid;
class TSpeedButton;
class TTabControl;
struct TPropInfo;

struct TPropertyRow {
    std::string Path; // dotted, from the component: Background.Style
    int Depth = 0;
    TPersistent* Instance = nullptr; // the object that has the property
    const TPropInfo* Info = nullptr;
    bool Expandable = false;
    bool Expanded = false;
};

class TPropertyWindow {
  public:
    // Makes the inspector's window at the given screen rectangle.
    explicit TPropertyWindow(const TRect& bounds);
    ~TPropertyWindow();
    TPropertyWindow(const TPropertyWindow&) = delete;
    TPropertyWindow& operator=(const TPropertyWindow&) = delete;

    TCustomForm* Window() const { return form_; }
    // The component shown (null: none) and the designer its changes are reported to.
    void Inspect(TComponent* component, TFormDesigner* designer);
    TComponent* Inspected() const { return component_; }
    // Reads the values again (after a change elsewhere).
    void Refresh();

    const std::vector<TPropertyRow>& Rows() const { return rows_; }
    int RowOf(const std::string& path) const;
    // The text the row shows as its value.
    std::string ValueText(int row) const;
    // Screen points a user aims at: a row's name and value cells, and the row's
    // drop-down button (shown on the row being edited when it offers a list).
    TPoint NamePoint(int row) const;
    TPoint ValuePoint(int row) const;
    TPoint DropButtonPoint() const;
    // Whether the row is in view, and the arrows of the list's scroll bar.
    bool RowVisible(int row) const;
    TPoint ScrollArrowPoint(bool down) const;
    // The Properties and Events tabs, and the filter box; whether events are shown and
    // whether a property path is an event's (on the Events tab).
    TPoint TabPoint(bool events) const;
    TPoint FilterPoint() const;
    const std::string& FilterText() const;
    bool ShowsEvents() const;
    bool IsEventPath(const std::string& path) const;
    int EditedRow() const { return editRow_; }
    int TopRow() const { return topRow_; }
    TDropDownList* DropDown() const { return dropDown_; }
    // The message about the last value refused, or empty.
    const std::string& Message() const { return message_; }

    // Sets the edited row's property from text through its editor; false (and the
    // message) when the editor refuses it.
    bool Apply(int row, const std::string& text);

    // Told after a property was set from the inspector.
    std::function<void()> OnChanged;
    // Told before a property is set, with its path (the name of the undo step).
    std::function<void(const std::string&)> OnBeforeChange;

    // Used by the list control.
    void RowPressed(int row, int x, bool dbl);
    void Paint(class TCanvas& canvas, const TRect& client);
    static constexpr int kRowHeight = 18;
    static constexpr int kNameWidth = 110;

  private:
    void Layout();
    void BuildRows();
    void AddRows(TPersistent* instance, const std::string& prefix, int depth);
    void StartEdit(int row);
    void StepValue(int row);
    void EndEdit();
    void PositionEditor();
    void OpenDropDown();
    std::unique_ptr<TPropertyEditor> EditorFor(int row) const;
    void SetMessage(const std::string& text);
    TRect RowRect(int row) const;

    // Owns the inspector's window and its drop-down list: freed last, also when the
    // constructor throws.
    TOwnedPtr<TComponent> windows_{new TComponent(nullptr)};
    TCustomForm* form_;
    TLabel* header_;
    TTabControl* tabs_;
    TEdit* filter_;
    TPropertyGrid* grid_;
    TEdit* edit_;
    TSpeedButton* dropButton_;
    TLabel* status_;
    TDropDownList* dropDown_;
    TComponent* component_ = nullptr;
    TFormDesigner* designer_ = nullptr;
    TOwnedPtr<class TInspectWatch> watch_; // hears when the inspected component is freed
    std::vector<TPropertyRow> rows_;
    std::set<std::string> expanded_;
    int editRow_ = -1;
    int topRow_ = 0;
    std::string message_;
};

} // namespace kw
