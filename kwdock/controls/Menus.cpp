/*
 * Runs a popup menu: a component holds the items, and a window made on first use draws them and
 * turns mouse and key input into a choice. Popup raises its event, then Open measures the items
 * and shows the window. Painting, hit testing and ItemScreenRect take their places from ItemRect,
 * so they agree on one layout. The window reads the items from the menu by index, so the menu must
 * outlive it, and Clear closes it before dropping them. A choice by pointer, Enter or access key
 * ends in Choose, which closes the window before it runs the handler.
 */
#include "kwdock/controls/Menus.h"

#include "kwdock/controls/ButtonGlyph.h"
#include "kwdock/controls/PopupWindow.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>
#include <cctype>

namespace kw {

namespace {
constexpr int kItemHeight = 20;
constexpr int kLineHeight = 8;
constexpr int kTextIndent = 20;
constexpr int kRightSpace = 24;
constexpr int kFrame = 3;
} // namespace

std::string StripAccessMarks(const std::string& caption, int* accessIndex) {
    std::string text;
    int access = -1;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A single '&' is dropped and the character after it kept, so "&&" yields one '&'. A '&'
        // at the very end has nothing to mark and stays as text. "Fi&le" gives "File" with index
        // 2, the length of the text before the 'l' is added.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && access < 0)
                access = static_cast<int>(text.size());
        }
        text += caption[i];
    }
    if (accessIndex)
        *accessIndex = access;
    return text;
}

void TMenuItem::SetGlyph(const TBitmap* glyph, int numGlyphs) {
    if (!glyph || glyph->Empty()) {
        glyph_.reset();
        return;
    }
    glyph_ = std::make_shared<TBitmap>();
    glyph_->Assign(glyph);
    numGlyphs_ = std::clamp(numGlyphs, 1, 4);
}

char TMenuItem::AccessKey() const {
    int index = -1;
    const std::string text = StripAccessMarks(caption_, &index);
    if (index < 0)
        return 0;
    // The index was taken just before its character was appended, so it lies inside text. The cast
    // to unsigned char keeps toupper defined for bytes above 127.
    return static_cast<char>(
        std::toupper(static_cast<unsigned char>(text[static_cast<size_t>(index)])));
}

// The window a popup menu shows its items in.
class TMenuWindow : public TPopupWindow {
    KW_CLASS(TMenuWindow, TPopupWindow)

  public:
    TMenuWindow(TComponent* owner, TPopupMenu& menu) : TPopupWindow(owner), menu_(menu) {
        SetColor(clMenu);
    }

    void Open(int x, int y) {
        hot_ = -1;
        TCanvas& c = *Canvas();
        c.SetFont(*Font());
        // An item, a line and an item need 6 + 20 + 8 + 20 = 54 pixels of height. A caption 50
        // pixels wide needs 50 + 20 + 24 = 94, and the frame makes it 100; 80 is the least width
        // before the frame.
        int width = 80;
        int height = 2 * kFrame;
        for (int i = 0; i < menu_.Count(); ++i) {
            const TMenuItem& item = menu_.Items(i);
            height += item.IsLine() ? kLineHeight : kItemHeight;
            width = std::max(width, c.TextWidth(StripAccessMarks(item.Caption())) + kTextIndent +
                                        kRightSpace);
        }
        SetBounds(x, y, width + 2 * kFrame, height);
        PopupAt(x, y);
        Invalidate();
    }

    int Hot() const { return hot_; }

    // Adds up the heights of the items above: after an item and a line, the third starts at 3 + 20
    // + 8 = 31. An index outside the menu yields an empty rectangle.
    TRect ItemRect(int index) const {
        int top = kFrame;
        for (int i = 0; i < menu_.Count(); ++i) {
            const int h = menu_.Items(i).IsLine() ? kLineHeight : kItemHeight;
            if (i == index)
                return Rect(kFrame, top, Width() - kFrame, top + h);
            top += h;
        }
        return {};
    }

  protected:
    void Paint() override {
        TCanvas& c = *Canvas();
        TRect r = GetClientRect();
        Frame3D(c, r, cl3DLight, cl3DDkShadow, 1);
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
        c.Brush().SetColor(clMenu);
        c.FillRect(r);
        c.SetFont(*Font());
        for (int i = 0; i < menu_.Count(); ++i) {
            const TMenuItem& item = menu_.Items(i);
            const TRect ir = ItemRect(i);
            if (item.IsLine()) {
                // Dark above light, one pixel apart, looks like a groove; in the 8-pixel row the
                // lines fall on offsets 3 and 4.
                const int y = ir.Top + ir.Height() / 2 - 1;
                c.Pen().SetColor(clBtnShadow);
                c.MoveTo(ir.Left + 1, y);
                c.LineTo(ir.Right - 1, y);
                c.Pen().SetColor(clBtnHighlight);
                c.MoveTo(ir.Left + 1, y + 1);
                c.LineTo(ir.Right - 1, y + 1);
                continue;
            }
            const bool hot = i == hot_;
            c.Brush().SetColor(hot ? clHighlight : clMenu);
            c.FillRect(ir);
            int access = -1;
            const std::string text = StripAccessMarks(item.Caption(), &access);
            const TColor color = !item.Enabled() ? clGrayText : hot ? clHighlightText : clMenuText;
            c.Font().SetColor(color);
            // The row is already filled, so the text goes over it with a clear brush; the style
            // turns solid again before the next row is filled.
            c.Brush().SetStyle(bsClear);
            if (const TBitmap* glyph = item.Glyph()) {
                const TSize g = GlyphImageSize(*glyph, item.NumGlyphs());
                DrawGlyphImage(c, *glyph, item.NumGlyphs(),
                               item.Enabled() ? TButtonState::bsUp : TButtonState::bsDisabled,
                               ir.Left + (kTextIndent - g.cx) / 2,
                               ir.Top + (ir.Height() - g.cy) / 2);
            }
            const int x = ir.Left + kTextIndent;
            const int y = ir.Top + (kItemHeight - c.TextHeight("Ag")) / 2;
            c.TextOut(x, y, text);
            c.Brush().SetStyle(bsSolid);
            if (access >= 0) {
                // The access key is underlined.
                const int left =
                    x + c.TextWidth(std::string_view(text).substr(0, static_cast<size_t>(access)));
                const int right =
                    x +
                    c.TextWidth(std::string_view(text).substr(0, static_cast<size_t>(access) + 1));
                const int base = y + c.TextHeight("Ag") - 1;
                c.Pen().SetColor(color);
                c.MoveTo(left, base);
                c.LineTo(right, base);
            }
        }
    }

    void PopupMouse(UINT msg, TPoint point) override {
        const int index = IndexAt(point);
        // Moving and pressing only highlight; the release of either button chooses, so a press can
        // still be dragged to another item. IndexAt gives -1 off the items and on lines and
        // disabled items, which clears the highlight.
        if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN) {
            SetHot(index);
            return;
        }
        if ((msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) && index >= 0)
            Choose(index);
    }

    void PopupKey(UINT key) override {
        switch (key) {
        case VK_UP:
            Step(-1);
            break;
        case VK_DOWN:
            Step(1);
            break;
        case VK_RETURN:
            if (hot_ >= 0)
                Choose(hot_);
            break;
        }
    }

    void PopupChar(char32_t ch) override {
        if (ch > 0x7F)
            return;
        // Upper case on both sides makes the match ignore case. AccessKey gives 0 for items
        // without a mark, so a zero key must not match. Of items that share a key, the first that
        // can be chosen wins.
        const char key = static_cast<char>(std::toupper(static_cast<int>(ch)));
        for (int i = 0; i < menu_.Count(); ++i)
            if (menu_.Items(i).AccessKey() == key && key != 0 && Choosable(i)) {
                Choose(i);
                return;
            }
    }

  private:
    bool Choosable(int index) const {
        const TMenuItem& item = menu_.Items(index);
        return !item.IsLine() && item.Enabled();
    }

    int IndexAt(TPoint point) const {
        for (int i = 0; i < menu_.Count(); ++i)
            if (PtInRect(ItemRect(i), point))
                return Choosable(i) ? i : -1;
        return -1;
    }

    void SetHot(int index) {
        if (index == hot_)
            return;
        hot_ = index;
        Invalidate();
    }

    void Step(int delta) {
        const int count = menu_.Count();
        int index = hot_;
        for (int n = 0; n < count; ++n) {
            // Wraps at both ends and skips lines and disabled items: with 3 items, Up from 0 gives
            // (0 - 1 + 3) % 3 = 2. With nothing highlighted, Down starts at the first item and Up
            // at the last. The loop tries count places, so a menu with nothing to choose keeps its
            // highlight as it is.
            index = index < 0 ? (delta > 0 ? 0 : count - 1) : (index + delta + count) % count;
            if (Choosable(index)) {
                SetHot(index);
                return;
            }
        }
    }

    void Choose(int index) {
        // The handler runs once the menu is closed; it may change or free the menu.
        std::function<void()> action = menu_.Items(index).OnClick();
        CloseUp();
        if (action)
            action();
    }

    TPopupMenu& menu_;
    int hot_ = -1;
};

const TClassInfo& TMenuWindow::StaticClass() {
    return DescribeClass<TMenuWindow>("TMenuWindow", TPopupWindow::StaticClass(), [](auto&) {});
}

const TClassInfo& TPopupMenu::StaticClass() {
    return DescribeClass<TPopupMenu>("TPopupMenu", TComponent::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(1);
        b.Event("OnPopup", &TPopupMenu::OnPopup);
    });
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

void TPopupMenu::Destroy() {
    // The window was made without an owner, so it is freed here, while the items it refers to
    // still exist.
    if (window_) {
        window_->CloseUp();
        window_->Free();
        window_ = nullptr;
    }
    inherited::Destroy();
}

// The items sit behind unique_ptr, so the returned reference outlasts later calls to Add and ends
// with Clear.
TMenuItem& TPopupMenu::Add(const std::string& caption, std::function<void()> onClick) {
    items_.push_back(std::make_unique<TMenuItem>(caption));
    items_.back()->OnClick() = std::move(onClick);
    return *items_.back();
}

void TPopupMenu::Clear() {
    CloseUp();
    items_.clear();
}

void TPopupMenu::Popup(int x, int y) {
    // The handler comes first, so the empty test and Open see the items it leaves.
    onPopup_(this);
    if (items_.empty())
        return;
    if (!window_)
        window_ = new TMenuWindow(nullptr, *this);
    window_->Open(x, y);
}

void TPopupMenu::CloseUp() {
    if (window_)
        window_->CloseUp();
}

bool TPopupMenu::IsOpen() const {
    return window_ && window_->IsOpen();
}

int TPopupMenu::HotItem() const {
    return IsOpen() ? window_->Hot() : -1;
}

TRect TPopupMenu::ItemScreenRect(int index) const {
    if (!IsOpen())
        return {};
    TRect r = window_->ItemRect(index);
    const TPoint origin = window_->ClientOrigin();
    OffsetRect(r, origin.X, origin.Y);
    return r;
}

} // namespace kw
