/*
 * Combines an edit box with a drop-down list over Items. A user's pick from the list, the arrows
 * or a letter ends in Choose(), which sets the index, then the text, then raises OnSelect; code
 * uses SetItemIndex, which raises no OnSelect. ListOnly() decides whether typing goes to the edit
 * or is used to search the items. During loading the index is stored unchecked and is validated in
 * Loaded(), since Items may be read after it.
 */
#include "kwdock/controls/ComboBox.h"

#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

namespace {

const TEnumNames& ComboBoxStyleNames() {
    static const TEnumNames names{
        "TComboBoxStyle",
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};
    return names;
}

constexpr UINT kKeyF4 = 0x73; // opens and closes the list, as Alt+Down does

// Folds A to Z only; other characters come back unchanged and so match just themselves.
char32_t Lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

} // namespace

const TClassInfo& TComboBox::StaticClass() {
    return DescribeClass<TComboBox>("TComboBox", TEdit::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Enum("Style", ComboBoxStyleNames(), &TComboBox::Style, &TComboBox::SetStyle)
            .Default(static_cast<int>(csDropDown));
        b.Int("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
        b.Int("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16);
        b.Int("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
        b.Object("Items", [](TComboBox& c) -> TPersistent* { return c.Items(); });
        b.Event("OnCloseUp", &TComboBox::OnCloseUp);
        b.Event("OnDropDown", &TComboBox::OnDropDown);
        b.Event("OnSelect", &TComboBox::OnSelect);
    });
}

TComboBox::TComboBox(TComponent* owner) : TEdit(owner), items_(std::make_unique<TStrings>()) {
    SetBounds(Left(), Top(), 145, 21);
    // The list reports its own changes, so editing Items directly also reaches the box. The box
    // owns items_, which keeps the captured pointer valid.
    items_->OnChange = [this](TObject* sender) { ItemsChanged(sender); };
}

void TComboBox::SetItems(const TStrings* value) {
    items_->Assign(value);
}

void TComboBox::ItemsChanged(TObject*) {
    // A stored index may point at items not read yet; checking it now would reset it to -1.
    if (Loading())
        return;
    // The index is dropped only when it falls off the end, such as 4 after the list shrinks to 3.
    // It does not follow an item that moves, and the text is left as it is.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    Invalidate();
}

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (value == style_)
        return;
    style_ = value;
    Invalidate();
}

void TComboBox::SetItemIndex(int value) {
    if (Loading()) {
        itemIndex_ = value; // the items may come later in the file
        return;
    }
    if (value < -1 || value >= items_->Count())
        value = -1;
    // An equal index is not enough to stop here: the user may have typed over the text, and
    // choosing the same item again must bring its text back.
    if (value == itemIndex_ && (value < 0 || Text() == items_->Strings(value)))
        return;
    // Set before the text, so that a handler run by SetText already reads the new index. For -1 an
    // editable box keeps its text, while a list-only box is blanked.
    itemIndex_ = value;
    if (value >= 0)
        SetText(items_->Strings(value));
    else if (ListOnly())
        SetText("");
    Invalidate();
}

void TComboBox::Loaded() {
    inherited::Loaded();
    // Items is complete by now, so a stored index of 5 with three items becomes -1.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    // The stored text stands; a list-only box shows its item.
    if (ListOnly() && itemIndex_ >= 0)
        TEdit::SetText(items_->Strings(itemIndex_));
}

void TComboBox::Choose(int index) {
    if (index < 0 || index >= items_->Count())
        return;
    const auto alive = AliveToken();
    // Compared before itemIndex_ is overwritten. An unchanged choice skips SetText and its
    // OnChange but still raises OnSelect. Either event may free the box, hence the token checks.
    const bool changed = index != itemIndex_ || Text() != items_->Strings(index);
    itemIndex_ = index;
    if (changed)
        SetText(items_->Strings(index)); // raises OnChange
    if (*alive)
        SelectAll();
    if (*alive)
        onSelect_(this);
}

bool TComboBox::DroppedDown() const {
    return list_ && list_->IsOpen();
}

void TComboBox::SetDroppedDown(bool value) {
    if (value == DroppedDown())
        return;
    if (!value) {
        // list_ cannot be null here: value is false and differs from DroppedDown(), which is true
        // only with a list.
        list_->CloseUp();
        return;
    }
    if (!list_) {
        list_ = new TDropDownList(this);
        list_->OnPick() = [this](int index, const std::string&) { Choose(index); };
        list_->OnCloseUp() = [this](TObject*) {
            Invalidate();
            onCloseUp_(this);
        };
    }
    const auto alive = AliveToken();
    // Raised before Items is handed to the list, so a handler can fill the items on demand. It may
    // also free the box, so the token is checked before going on.
    onDropDown_(this);
    if (!*alive)
        return;
    const TPoint below = ClientToScreen({0, Height()});
    list_->DropDown(below.X, below.Y, Width(), items_->Items(), itemIndex_, dropDownCount_);
    Invalidate();
}

TRect TComboBox::ButtonRect() const {
    const TRect r = GetClientRect();
    // Two pixels are left for the border: a client area of 145 x 21 puts the button at 126 to 143
    // across and 2 to 19 down.
    return Rect(r.Right - 2 - kButtonWidth, r.Top + 2, r.Right - 2, r.Bottom - 2);
}

void TComboBox::Paint() {
    inherited::Paint();
    TCanvas& c = *Canvas();
    TRect button = ButtonRect();
    if (ListOnly()) {
        // Nothing to type in: the text sits on the box's colour, highlighted with the focus.
        TRect field = Rect(2, 2, button.Left, Height() - 2);
        c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
        c.FillRect(field);
        InflateRect(field, -1, -1);
        c.SetFont(*Font());
        // The highlight shows only while the list is closed.
        if (Focused() && !DroppedDown()) {
            c.Brush().SetColor(clHighlight);
            c.FillRect(field);
            c.Font().SetColor(clHighlightText);
        } else if (!Enabled()) {
            c.Font().SetColor(clGrayText);
        }
        c.Brush().SetStyle(bsClear);
        // Centred by the height of a fixed sample, so the line stays put whatever the text is,
        // even when it is empty.
        c.TextRect(field, field.Left + 1, field.Top + (field.Height() - c.TextHeight("Ag")) / 2,
                   Text());
        c.Brush().SetStyle(bsSolid);
    }
    const bool pressed = DroppedDown();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(button);
    if (pressed) {
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(button);
    } else {
        Frame3D(c, button, cl3DLight, cl3DDkShadow, 1);
        Frame3D(c, button, clBtnHighlight, clBtnShadow, 1);
    }
    // The arrow: a small triangle pointing down.
    const TRect b = ButtonRect();
    const int cx = (b.Left + b.Right) / 2 + (pressed ? 1 : 0);
    const int cy = (b.Top + b.Bottom) / 2 - 1 + (pressed ? 1 : 0);
    const TColor ink = Enabled() ? clBtnText : clGrayText;
    // The rows are 7, 5, 3 and 1 pixels wide around cx. While the list is open, cx and cy are one
    // pixel further right and down.
    for (int row = 0; row < 4; ++row)
        for (int x = cx - 3 + row; x <= cx + 3 - row; ++x)
            c.SetPixels(x, cy + row - 1, ink);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled() && (ListOnly() || PtInRect(ButtonRect(), {x, y}))) {
        if (CanFocus() && !Focused())
            SetFocus();
        const auto alive = AliveToken();
        SetDroppedDown(!DroppedDown());
        // Calls TControl directly to skip the edit's own mouse handling, once the events raised by
        // opening or closing have left the box alive.
        if (*alive)
            TControl::MouseDown(button, shift, x, y);
        return;
    }
    inherited::MouseDown(button, shift, x, y);
}

void TComboBox::KeyDown(UINT& key, TShiftState shift) {
    const bool open = key == kKeyF4 || ((key == VK_DOWN || key == VK_UP) && shift.Contains(ssAlt));
    if (open) {
        SetDroppedDown(!DroppedDown());
        key = 0;
        return;
    }
    if (key == VK_DOWN || key == VK_UP) {
        // Bypasses the edit's caret movement. If key comes back as 0, the press was used up and
        // the selection stays.
        TWinControl::KeyDown(key, shift);
        if (key == 0)
            return;
        const int last = items_->Count() - 1;
        // With no item chosen, Down gives 0 and Up gives -2, which is clamped to 0 as well. At
        // either end the index stays, yet Choose still raises OnSelect.
        if (last >= 0)
            Choose(std::clamp(itemIndex_ + (key == VK_DOWN ? 1 : -1), 0, last));
        key = 0;
        return;
    }
    if (ListOnly()) {
        // Nothing to edit: the keys that would move a caret pass by.
        TWinControl::KeyDown(key, shift);
        return;
    }
    inherited::KeyDown(key, shift);
}

void TComboBox::KeyPress(char32_t& key) {
    if (!ListOnly()) {
        inherited::KeyPress(key);
        return;
    }
    TWinControl::KeyPress(key);
    if (key < U' ')
        return;
    // A letter picks the next item that starts with it.
    const int n = items_->Count();
    for (int step = 1; step <= n; ++step) {
        // Starts after the current item and wraps: with index 2 of three items, step 1 gives 0 and
        // step 3 returns to 2. From -1 the search starts at item 0. Typing a letter again thus
        // moves through its matches.
        const int i = (itemIndex_ + step + n) % n;
        const std::string& item = items_->Strings(i);
        if (!item.empty() && Lower(static_cast<unsigned char>(item[0])) == Lower(key)) {
            Choose(i);
            break;
        }
    }
    // A printable key is used up even when no item matches.
    key = 0;
}

void TComboBox::Dispatch(TMessage& message) {
    if (message.Msg == CM_WANTSPECIALKEY) {
        const auto key = static_cast<UINT>(message.WParam);
        // Claims these keys for the box before they are used for navigation. Return is claimed
        // only while the list is open, so otherwise it keeps its usual role in the form.
        if (key == VK_UP || key == VK_DOWN || (DroppedDown() && key == VK_RETURN)) {
            message.Result = 1;
            return;
        }
    }
    inherited::Dispatch(message);
}

} // namespace kw
