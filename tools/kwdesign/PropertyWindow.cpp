/*
 * Shows one component's properties or events as rows of name and value and edits them in place.
 * Inspect sets the component, BuildRows and AddRows turn its type information into rows_, and the
 * grid calls back into Paint and RowPressed. A single edit box is moved over the value of
 * editRow_; typed, picked and stepped values all go through Apply, which sets the value by a
 * property editor and rebuilds the rows. Row numbers hold only until the next BuildRows, so
 * whatever must outlast it, the row in edit and the expanded objects, is kept by path.
 */
#include "tools/kwdesign/PropertyWindow.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/PropertyEditors.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

// Hears when the inspected component goes away.
class TInspectWatch final : public TComponent {
  public:
    explicit TInspectWatch(TPropertyWindow& inspector)
        : TComponent(nullptr), inspector_(inspector) {}
    TComponent* Watched = nullptr;
    // At most one component is watched: the old request is withdrawn before the new one is made.
    // Null just ends the watch.
    void Watch(TComponent* c) {
        if (Watched)
            RemoveFreeNotification(Watched);
        Watched = c;
        if (c)
            FreeNotification(c);
    }

  protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove && component == Watched) {
            // Cleared before Inspect, which then finds Watched equal to its null component and
            // does not call Watch on the one going away.
            Watched = nullptr;
            inspector_.Inspect(nullptr, nullptr);
        }
        TComponent::Notification(component, operation);
    }

  private:
    TPropertyWindow& inspector_;
};

// The list itself: rows of name and value, painted by the inspector.
class TPropertyGrid : public TCustomControl {
  public:
    static constexpr int kWheelRows = 3;
    TPropertyGrid(TComponent* owner, TPropertyWindow& inspector)
        : TCustomControl(owner), inspector_(inspector), scrollBar_(new TScrollBar(this)) {
        controlStyle_ = {csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
        SetColor(clWindow);
        SetParentColor(false);
        scrollBar_->SetKind(sbVertical);
        scrollBar_->SetParent(this);
        scrollBar_->SetVisible(false);
        scrollBar_->OnChange() = [this](TObject*) {
            if (OnScroll)
                OnScroll(scrollBar_->Position());
        };
    }
    TScrollBar* Bar() const { return scrollBar_; }
    std::function<void(int)> OnScroll;
    // Mirrors the inspector's topRow_. The two must be set together, or a press would be matched
    // to a different row from the one painted there.
    int Top = 0; // first row shown

  protected:
    void Paint() override { inspector_.Paint(*Canvas(), GetClientRect()); }
    void Dispatch(TMessage& message) override {
        if (message.Msg != WM_MOUSEWHEEL) {
            TCustomControl::Dispatch(message);
            return;
        }
        // Three rows a notch, through the scroll bar so that it shows the place.
        const int turn = static_cast<int16_t>(static_cast<uint16_t>(message.WParam >> 16));
        // A full notch up is 120, so 120 * 3 / 120 moves three rows up and -120 three rows down.
        // The division truncates: a turn of 30 gives 90 / 120 = 0 and does not move.
        if (scrollBar_->Visible())
            scrollBar_->SetPosition(scrollBar_->Position() - turn * kWheelRows / WHEEL_DELTA);
        message.Result = 1;
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        // The press may lie below the last row; RowPressed drops indices out of range.
        if (button == mbLeft)
            inspector_.RowPressed(Top + y / TPropertyWindow::kRowHeight, x,
                                  shift.Contains(ssDouble));
    }
    void Resize() override {
        scrollBar_->SetBounds(Width() - 16, 0, 16, Height());
        TCustomControl::Resize();
    }

  private:
    TPropertyWindow& inspector_;
    TScrollBar* scrollBar_;
};

namespace {
constexpr int kHeaderHeight = 22;
constexpr int kTabsHeight = TTabControl::kTabHeight + 2;
constexpr int kFilterHeight = 24;
constexpr int kStatusHeight = 36;
constexpr int kDropButtonWidth = 16;

// Ignores case. An empty part is found in every text.
bool ContainsText(const std::string& text, const std::string& part) {
    return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}
} // namespace

TPropertyWindow::TPropertyWindow(const TRect& bounds) : watch_(new TInspectWatch(*this)) {
    form_ = new TForm(windows_.get(), TCustomForm::CreateNewTag{});
    form_->SetName("Inspector");
    form_->SetCaption("Properties");
    form_->SetBorderStyle(bsSizeToolWin);
    form_->SetBoundsRect(bounds);
    form_->SetColor(clBtnFace);

    header_ = new TLabel(form_);
    header_->SetParent(form_);

    // Properties and events on tabs of their own, as the platform's IDE shows them.
    tabs_ = new TTabControl(form_);
    tabs_->SetName("InspectorTabs");
    tabs_->SetParent(form_);
    tabs_->SetTabs({"Properties", "Events"});
    // Hooked only after SetTabs, because the handler uses grid_ and edit_, which are made further
    // down.
    tabs_->OnChange() = [this](TObject*) {
        EndEdit();
        topRow_ = 0;
        grid_->Top = 0;
        BuildRows();
    };

    filter_ = new TEdit(form_);
    filter_->SetName("InspectorFilter");
    filter_->SetParent(form_);
    filter_->OnChange() = [this](TObject*) {
        // Ending the edit first keeps BuildRows from opening the editor again on the same path,
        // which would take the focus away from the filter while the user types.
        EndEdit();
        topRow_ = 0;
        grid_->Top = 0;
        BuildRows();
    };

    grid_ = new TPropertyGrid(form_, *this);
    grid_->SetParent(form_);
    // Scrolling leaves rows_ as it is: only the offset changes, the editor follows its row and the
    // grid is painted again.
    grid_->OnScroll = [this](int top) {
        topRow_ = top;
        grid_->Top = top;
        PositionEditor();
        grid_->Invalidate();
    };

    status_ = new TLabel(form_);
    status_->SetParent(form_);
    status_->SetAutoSize(false);
    status_->Font()->SetColor(clMaroon);
    form_->OnResize() = [this](TObject*) { Layout(); };
    // edit_ and dropButton_ do not exist yet. Layout calls BuildRows, which needs them, only once
    // there are rows or a component.
    Layout();

    edit_ = new TEdit(form_);
    edit_->SetParent(grid_);
    edit_->SetVisible(false);
    // While a row is edited, edit_ covers its value, so a double-click there reaches edit_ and not
    // the grid.
    edit_->OnDblClick() = [this](TObject*) {
        if (editRow_ >= 0)
            StepValue(editRow_);
    };
    edit_->OnKeyDown() = [this](TObject*, UINT& key, TShiftState) {
        if (key == VK_RETURN) {
            key = 0;
            if (editRow_ >= 0)
                Apply(editRow_, edit_->Text());
        } else if (key == VK_ESCAPE) {
            key = 0;
            // Escape puts the property's present value back into the box; the row stays in edit.
            if (editRow_ >= 0)
                edit_->SetText(ValueText(editRow_));
        }
    };

    dropButton_ = new TSpeedButton(form_);
    dropButton_->SetParent(grid_);
    dropButton_->SetCaption("v");
    dropButton_->SetVisible(false);
    dropButton_->OnClick() = [this](TObject*) { OpenDropDown(); };

    dropDown_ = new TDropDownList(windows_.get());
    dropDown_->SetName("InspectorList");
    dropDown_->OnPick() = [this](int, const std::string& value) {
        if (editRow_ >= 0)
            Apply(editRow_, value);
    };
    form_->Show();
}

// Stacks header, tabs, filter, grid and status from top to bottom. The grid takes the height left
// over, but at least one row even when the window is too low for that.
void TPropertyWindow::Layout() {
    const int width = form_->ClientWidth();
    const int height = form_->ClientHeight();
    header_->SetBounds(4, 4, width - 8, kHeaderHeight - 6);
    tabs_->SetBounds(0, kHeaderHeight, width, kTabsHeight);
    filter_->SetBounds(2, kHeaderHeight + kTabsHeight + 1, width - 4, kFilterHeight - 2);
    const int top = kHeaderHeight + kTabsHeight + kFilterHeight;
    grid_->SetBounds(0, top, width, std::max(kRowHeight, height - top - kStatusHeight));
    status_->SetBounds(4, height - kStatusHeight + 4, width - 8, kStatusHeight - 8);
    // The number of rows that fit depends on the grid's new height, so scroll range and editor are
    // worked out again.
    if (!rows_.empty() || component_)
        BuildRows();
}

bool TPropertyWindow::ShowsEvents() const {
    return tabs_->TabIndex() == 1;
}

TPoint TPropertyWindow::TabPoint(bool events) const {
    const TRect r = tabs_->TabRect(events ? 1 : 0);
    return tabs_->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

TPoint TPropertyWindow::FilterPoint() const {
    return filter_->ClientToScreen({filter_->Width() / 2, filter_->Height() / 2});
}

const std::string& TPropertyWindow::FilterText() const {
    return filter_->Text();
}

bool TPropertyWindow::IsEventPath(const std::string& path) const {
    if (!component_)
        return false;
    // Only the part before the first dot is looked up: "Font.Color" is judged by "Font". Without a
    // dot, find gives npos and substr takes the whole path.
    const TPropInfo* p = component_->ClassType().FindProperty(path.substr(0, path.find('.')));
    return p && p->Kind == TPropKind::Event;
}

TPropertyWindow::~TPropertyWindow() {
    // The watch calls Inspect when its component goes, and Inspect uses the controls, so it is
    // freed before the windows.
    watch_.reset();
    windows_.reset();
}

// Inspecting the same component again keeps the scroll place and the row in edit; another one
// starts at the top with no editor. Null empties the list.
void TPropertyWindow::Inspect(TComponent* component, TFormDesigner* designer) {
    if (component != component_) {
        EndEdit();
        topRow_ = 0;
        grid_->Top = 0;
    }
    component_ = component;
    designer_ = designer;
    if (watch_->Watched != component)
        watch_->Watch(component);
    header_->SetCaption(component ? component->Name() + ": " + component->ClassName() : "");
    SetMessage("");
    BuildRows();
}

void TPropertyWindow::Refresh() {
    BuildRows();
}

void TPropertyWindow::BuildRows() {
    // The path must be read before rows_ is cleared, since the same property may come back at
    // another index or not at all.
    const std::string editing = editRow_ >= 0 && editRow_ < static_cast<int>(rows_.size())
                                    ? rows_[static_cast<size_t>(editRow_)].Path
                                    : "";
    rows_.clear();
    if (component_)
        AddRows(component_, "", 0);
    const int visible = std::max(1, grid_->Height() / kRowHeight);
    const int count = static_cast<int>(rows_.size());
    grid_->Bar()->SetParams(topRow_, 0, std::max(0, count - 1));
    grid_->Bar()->SetPageSize(visible);
    grid_->Bar()->SetLargeChange(visible);
    grid_->Bar()->SetVisible(count > visible);
    // Pulls the list back when it got shorter: with 12 rows left and 10 visible, a topRow_ of 8
    // becomes 2, so no empty space shows below the last row.
    topRow_ = std::min(topRow_, std::max(0, count - visible));
    grid_->Top = topRow_;
    editRow_ = editing.empty() ? -1 : RowOf(editing);
    // StartEdit reads the value afresh, so text typed but not applied is replaced by what the
    // property holds now.
    if (editRow_ >= 0)
        StartEdit(editRow_);
    else
        EndEdit();
    grid_->Invalidate();
}

// Appends the rows of one object and, by recursion, of the expanded objects in it. The prefix is
// the path so far with its dot, such as "Font.", and is empty for the component itself.
void TPropertyWindow::AddRows(TPersistent* instance, const std::string& prefix, int depth) {
    // By name, as a component's author looks them up.
    std::vector<const TPropInfo*> props = instance->ClassType().Properties();
    // Stable, so names that differ only in case stay in the order of the type information.
    std::stable_sort(props.begin(), props.end(), [](const TPropInfo* a, const TPropInfo* b) {
        return UpperCase(a->Name) < UpperCase(b->Name);
    });
    // Matched against the whole path, so "font" also keeps the row "Font.Color".
    const std::string& filter = filter_->Text();
    for (const TPropInfo* p : props) {
        if (p->Kind == TPropKind::Binary)
            continue; // picture data is edited with a picture, not as text
        // The tab decides at the top level only; nested properties go wherever their object is
        // shown.
        if (depth == 0 && (p->Kind == TPropKind::Event) != ShowsEvents())
            continue;
        // A nested object stays while any of its properties is asked for.
        if (!filter.empty() && !ContainsText(prefix + p->Name, filter) &&
            !(p->Kind == TPropKind::Class && depth == 0))
            continue;
        TPropertyRow row;
        row.Path = prefix + p->Name;
        row.Depth = depth;
        row.Instance = instance;
        row.Info = p;
        TPersistent* nested =
            p->Kind == TPropKind::Class && p->GetObject ? p->GetObject(*instance) : nullptr;
        // An object that returns itself cannot be expanded, and the depth limit ends longer
        // cycles: rows at depth 4 are the deepest.
        row.Expandable = nested && nested != instance && depth < 4;
        // expanded_ holds paths and Inspect does not clear it, so an object opened on one
        // component is also open on the next that has the same path.
        row.Expanded = row.Expandable && expanded_.count(row.Path);
        const size_t at = rows_.size();
        // The object goes in before its children so that it stands above them. The code below uses
        // the local row, as the recursion may move the elements of rows_.
        rows_.push_back(row);
        if (row.Expanded)
            AddRows(nested, row.Path + ".", depth + 1);
        // With the filter "color" and Font expanded, "Font.Color" adds a row, the size is no
        // longer at + 1 and Font stays as its parent.
        if (!filter.empty() && !ContainsText(row.Path, filter) && rows_.size() == at + 1)
            rows_.pop_back(); // a nested object none of whose properties matched
    }
}

int TPropertyWindow::RowOf(const std::string& path) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (SameText(rows_[i].Path, path))
            return static_cast<int>(i);
    return -1;
}

// Asks for an editor at each call, so none is kept across a rebuild of the rows. An index out of
// range throws from at().
std::unique_ptr<TPropertyEditor> TPropertyWindow::EditorFor(int row) const {
    const TPropertyRow& r = rows_.at(static_cast<size_t>(row));
    return GetPropertyEditor(designer_, r.Instance, *r.Info);
}

std::string TPropertyWindow::ValueText(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return EditorFor(row)->GetValue();
}

// In the grid's client coordinates: with topRow_ at 5, row 7 starts two row heights down, and rows
// scrolled off the top get a negative one. The right edge stops short of a visible scroll bar.
TRect TPropertyWindow::RowRect(int row) const {
    const int top = (row - topRow_) * kRowHeight;
    const int right = grid_->Width() - (grid_->Bar()->Visible() ? grid_->Bar()->Width() : 0);
    return Rect(0, top, right, top + kRowHeight);
}

TPoint TPropertyWindow::NamePoint(int row) const {
    const TRect r = RowRect(row);
    // 30 pixels in lies past the expand box at depths 0 and 1, where presses below 14 and 24 count
    // as on the box.
    return grid_->ClientToScreen({r.Left + 30, r.Top + kRowHeight / 2});
}

TPoint TPropertyWindow::ValuePoint(int row) const {
    const TRect r = RowRect(row);
    return grid_->ClientToScreen({kNameWidth + 20, r.Top + kRowHeight / 2});
}

TPoint TPropertyWindow::DropButtonPoint() const {
    return dropButton_->ClientToScreen({dropButton_->Width() / 2, dropButton_->Height() / 2});
}

bool TPropertyWindow::RowVisible(int row) const {
    // A row cut off at the lower edge does not count as visible.
    return row >= topRow_ && RowRect(row).Bottom <= grid_->Height();
}

TPoint TPropertyWindow::ScrollArrowPoint(bool down) const {
    // Each arrow is taken as a square as high as the bar is wide: for a bar of 16 by 200 the
    // centres are at y = 8 and y = 192.
    const TScrollBar* bar = grid_->Bar();
    return bar->ClientToScreen(
        {bar->Width() / 2, down ? bar->Height() - bar->Width() / 2 : bar->Width() / 2});
}

void TPropertyWindow::SetMessage(const std::string& text) {
    message_ = text;
    status_->SetCaption(text);
}

// Sets a row's value from text and returns whether it was taken. On failure the reason goes to the
// status line and the rows are not rebuilt.
bool TPropertyWindow::Apply(int row, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    std::unique_ptr<TPropertyEditor> editor = EditorFor(row);
    if (editor->GetAttributes().Contains(paReadOnly)) {
        SetMessage(rows_[static_cast<size_t>(row)].Path + " cannot be set as text");
        return false;
    }
    // Told before the value is touched, so the listener still sees the old state. It is also told
    // when SetValue then refuses the text, in which case no OnChanged follows.
    if (OnBeforeChange)
        OnBeforeChange(rows_[static_cast<size_t>(row)].Path);
    try {
        editor->SetValue(text);
    } catch (const std::exception& e) {
        SetMessage(e.what());
        edit_->SetText(ValueText(row));
        edit_->SelectAll(); // ready to be typed over
        grid_->Invalidate();
        return false;
    }
    SetMessage("");
    // The property just set may have been the name shown in the header.
    if (component_)
        header_->SetCaption(component_->Name() + ": " + component_->ClassName());
    // Setting one property can change others, so every row is read again, and OnChanged is called
    // only when the rows are up to date.
    BuildRows();
    if (OnChanged)
        OnChanged();
    return true;
}

void TPropertyWindow::RowPressed(int row, int x, bool dbl) {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    TPropertyRow& r = rows_[static_cast<size_t>(row)];
    const int boxLeft = r.Depth * 10;
    // The box takes presses up to 14 pixels from the row's indent, so x < 24 at depth 1. A
    // double-click anywhere on the name toggles too.
    if (r.Expandable && (x < boxLeft + 14 || (dbl && x < kNameWidth))) {
        if (r.Expanded)
            expanded_.erase(r.Path);
        else
            expanded_.insert(r.Path);
        // Empties rows_, so the reference r is dead from here on.
        BuildRows();
        return;
    }
    StartEdit(row);
    if (dbl)
        StepValue(row);
}

void TPropertyWindow::StepValue(int row) {
    // A double-click steps a listed value to the next one (a boolean toggles).
    std::vector<std::string> values;
    // The block ends the editor's life before Apply, which gets an editor of its own and rebuilds
    // the rows.
    std::string now;
    {
        std::unique_ptr<TPropertyEditor> editor = EditorFor(row);
        // Sets are left alone even if their editor lists values.
        if (!editor->GetAttributes().Contains(paValueList) ||
            rows_[static_cast<size_t>(row)].Info->Kind == TPropKind::Set)
            return;
        editor->GetValues([&values](const std::string& v) { values.push_back(v); });
        now = editor->GetValue();
    }
    if (values.empty())
        return;
    const auto it = std::find(values.begin(), values.end(), now);
    // Wraps round: with the values False and True and now at True, (1 + 1) % 2 = 0 gives False. A
    // value not in the list steps to the first.
    const size_t next =
        it == values.end() ? 0 : (static_cast<size_t>(it - values.begin()) + 1) % values.size();
    Apply(row, values[next]);
}

// The row must be a valid index. editRow_ is set first because PositionEditor places the box by
// it.
void TPropertyWindow::StartEdit(int row) {
    editRow_ = row;
    edit_->SetText(ValueText(row));
    edit_->SetReadOnly(EditorFor(row)->GetAttributes().Contains(paReadOnly));
    PositionEditor();
    edit_->SelectAll();
    // Asked after PositionEditor, which hides the box when the row is scrolled out of view; a
    // hidden box must not be given the focus.
    if (edit_->Visible() && edit_->CanFocus())
        edit_->SetFocus();
    grid_->Invalidate();
}

// Drops whatever was typed without applying it.
void TPropertyWindow::EndEdit() {
    editRow_ = -1;
    edit_->SetVisible(false);
    dropButton_->SetVisible(false);
}

void TPropertyWindow::PositionEditor() {
    if (editRow_ < 0 || editRow_ >= static_cast<int>(rows_.size())) {
        EndEdit();
        return;
    }
    const TRect r = RowRect(editRow_);
    // A row scrolled out only hides the editor. editRow_ stays, so the box returns when the row
    // does.
    const bool onScreen = editRow_ >= topRow_ && r.Bottom <= grid_->Height();
    const bool list = EditorFor(editRow_)->GetAttributes().Contains(paValueList);
    // With a right edge of 240, a listed value ends its box at 224 and the drop button takes the
    // last 16 pixels.
    const int right = r.Right - (list ? kDropButtonWidth : 0);
    edit_->SetBounds(kNameWidth + 1, r.Top, right - kNameWidth - 1, kRowHeight);
    edit_->SetVisible(onScreen);
    dropButton_->SetBounds(right, r.Top, kDropButtonWidth, kRowHeight);
    dropButton_->SetVisible(onScreen && list);
}

void TPropertyWindow::OpenDropDown() {
    if (editRow_ < 0)
        return;
    std::unique_ptr<TPropertyEditor> editor = EditorFor(editRow_);
    std::vector<std::string> values;
    editor->GetValues([&values](const std::string& v) { values.push_back(v); });
    // Otherwise the values keep the order in which the editor gives them.
    if (editor->GetAttributes().Contains(paSortList))
        std::sort(values.begin(), values.end());
    const std::string now = editor->GetValue();
    const auto it = std::find(values.begin(), values.end(), now);
    // -1 when the present value is not among those listed, so no entry is preselected.
    const int selected = it == values.end() ? -1 : static_cast<int>(it - values.begin());
    const TRect r = RowRect(editRow_);
    // The list opens at the lower edge of the value cell and is as wide as that cell, drop button
    // included.
    const TPoint at = grid_->ClientToScreen({kNameWidth, r.Bottom});
    dropDown_->DropDown(at.X, at.Y, r.Right - kNameWidth, values, selected);
}

void TPropertyWindow::Paint(TCanvas& c, const TRect& client) {
    c.Brush().SetColor(clWindow);
    c.FillRect(client);
    c.SetFont(*form_->Font());
    // Starts at the first row shown and stops at the first that lies wholly below the client area,
    // so a row cut off at the edge is still painted.
    for (int i = topRow_; i < static_cast<int>(rows_.size()); ++i) {
        const TRect r = RowRect(i);
        if (r.Top >= client.Bottom)
            break;
        const TPropertyRow& row = rows_[static_cast<size_t>(i)];
        const bool editing = i == editRow_;
        c.Brush().SetColor(editing ? clHighlight : clWindow);
        // Only the name cell is highlighted; the value of the row in edit lies under edit_.
        c.FillRect(Rect(r.Left, r.Top, kNameWidth, r.Bottom));
        const int indent = row.Depth * 10;
        if (row.Expandable) {
            // The expand box: "+" closed, "-" open.
            const TRect box = Bounds(indent + 3, r.Top + 5, 9, 9);
            c.Brush().SetColor(clWindow);
            c.FillRect(box);
            c.Brush().SetColor(clGray);
            c.FrameRect(box);
            c.Pen().SetColor(clBlack);
            // The box is 9 pixels wide and high, so offset 4 is its middle for both strokes.
            c.MoveTo(box.Left + 2, box.Top + 4);
            c.LineTo(box.Right - 2, box.Top + 4);
            if (!row.Expanded) {
                c.MoveTo(box.Left + 4, box.Top + 2);
                c.LineTo(box.Left + 4, box.Bottom - 2);
            }
        }
        // With a clear brush the text does not paint a background over the highlight. It must be
        // solid again before the next row's FillRect.
        c.Brush().SetStyle(bsClear);
        // Measured on a fixed text with a capital and a descender, so all rows share one baseline
        // whatever their names.
        const int textTop = r.Top + (kRowHeight - c.TextHeight("Ag")) / 2;
        c.Font().SetColor(editing ? clHighlightText : clWindowText);
        const std::string& name = row.Info->Name;
        c.TextRect(Rect(indent + 14, r.Top, kNameWidth - 2, r.Bottom), indent + 14, textTop, name);
        c.Font().SetColor(row.Info->Kind == TPropKind::Class ? clNavy : clWindowText);
        c.TextRect(Rect(kNameWidth + 3, r.Top, r.Right, r.Bottom), kNameWidth + 3, textTop,
                   ValueText(i));
        c.Brush().SetStyle(bsSolid);
        c.Pen().SetColor(clBtnFace);
        // The lines come last, so that no cell's fill or text covers them.
        c.MoveTo(0, r.Bottom - 1);
        c.LineTo(r.Right, r.Bottom - 1);
        c.MoveTo(kNameWidth, r.Top);
        c.LineTo(kNameWidth, r.Bottom);
    }
}

} // namespace kw
