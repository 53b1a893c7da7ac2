/*
 * Edits and draws one line of UTF-8 text, with the caret held as a byte offset and the selection
 * as a single flag: the whole text or nothing. Typing, deleting, cutting and pasting each build a
 * new string and caret, then hand both to ReplaceText, which applies MaxLength, marks the text
 * modified and raises onChange_. SetText is the program's way in and does neither of the first
 * two. The helpers at the top step by whole characters, so that edits don't split a multi-byte
 * one.
 */
#include "kwdock/controls/Edit.h"

#include "kwdock/controls/Clipbrd.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

namespace {

bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF; any other byte starts
    // a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int PrevChar(const std::string& s, int i) {
    // The index drops before each test, so at least one byte is stepped over unless it is already
    // 0. In the bytes 61 C3 A9, offset 3 goes past A9, stops at C3 and gives 1.
    while (i > 0 && IsContinuation(s[static_cast<size_t>(--i)])) {
    }
    return i;
}

// At the end of the text this returns the length unchanged, so a loop that steps with it needs its
// own end test.
int NextChar(const std::string& s, int i) {
    const int n = static_cast<int>(s.size());
    if (i < n)
        ++i;
    while (i < n && IsContinuation(s[static_cast<size_t>(i)]))
        ++i;
    return i;
}

// Encodes one code point in one to four bytes, six bits to each continuation byte. U+20AC takes
// the third branch and becomes E2 82 AC.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

const TClassInfo& TEdit::StaticClass() {
    return DescribeClass<TEdit>("TEdit", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishColor(b, clWindow);
        PublishEnabled(b);
        PublishFont(b);
        b.Int("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
        PublishParentColor(b);
        PublishParentFont(b);
        PublishPopupMenu(b);
        b.Bool("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(0);
        PublishTabOrder(b);
        PublishTabStop(b, true);
        b.Str("Text", &TEdit::Text, &TEdit::SetText);
        PublishVisible(b);
        b.Event("OnChange", &TEdit::OnChange);
        b.Event("OnEnter", &TEdit::OnEnter);
        b.Event("OnExit", &TEdit::OnExit);
        PublishMouseEvents(b);
    });
}

TEdit::TEdit(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 121, 21);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

// An equal value returns early: caret and selection stay as they are and onChange_ is not raised.
void TEdit::SetText(const std::string& value) {
    if (value == Text())
        return;
    inherited::SetText(value);
    selStart_ = static_cast<int>(value.size());
    allSelected_ = false;
    Invalidate();
    onChange_(this);
}

// Clamps to the text's length but does not move the value to a character start; the key and mouse
// handlers pass offsets that come from PrevChar, NextChar or OffsetAt, or are one of the two ends.
void TEdit::SetSelStart(int value) {
    value = std::clamp(value, 0, static_cast<int>(Text().size()));
    // With everything selected the caret already stands at the end, so pressing End or Right gives
    // the same offset; the flag test lets that still end the selection.
    if (value == selStart_ && !allSelected_)
        return;
    selStart_ = value;
    allSelected_ = false;
    Invalidate();
}

// The flag may be set on an empty text, but AllSelected() then reports false, so the editing code
// asks that method and not the flag.
void TEdit::SelectAll() {
    allSelected_ = true;
    selStart_ = static_cast<int>(Text().size());
    Invalidate();
}

void TEdit::ReplaceText(const std::string& text, int caret) {
    // Too long a result is refused whole, not cut. The limit counts bytes: with MaxLength 3,
    // typing U+00E9 (two bytes) after "ab" would make 4 and changes nothing.
    if (maxLength_ > 0 && static_cast<int>(text.size()) > maxLength_)
        return;
    inherited::SetText(text);
    selStart_ = caret;
    allSelected_ = false;
    modified_ = true;
    Invalidate();
    // Raised last, so a handler sees the new text, caret and modified flag together.
    onChange_(this);
}

void TEdit::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(); // the caret shows with the focus only
        break;
    }
    inherited::Dispatch(message);
}

void TEdit::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    // Two frames of one pixel each make up kBorder, which OffsetAt subtracts; the two places must
    // change together.
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(r);
    c.SetFont(*Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    // A fixed sample gives the line the same height and position whatever the text holds, even
    // when it is empty.
    const int textTop = r.Top + (r.Height() - c.TextHeight("Ag")) / 2;
    if (AllSelected()) {
        c.Brush().SetColor(clHighlight);
        c.FillRect(Bounds(r.Left + kIndent, textTop, c.TextWidth(Text()), c.TextHeight("Ag")));
        c.Font().SetColor(clHighlightText);
    }
    // A clear brush keeps TextRect from painting over the highlight drawn above; the solid style
    // is put back afterwards.
    c.Brush().SetStyle(bsClear);
    c.TextRect(r, r.Left + kIndent, textTop, Text());
    c.Brush().SetStyle(bsSolid);
    if (Focused()) {
        const int x = r.Left + kIndent + c.TextWidth(std::string_view(Text()).substr(0, selStart_));
        c.Pen().SetColor(clWindowText);
        c.MoveTo(x, textTop);
        c.LineTo(x, textTop + c.TextHeight("Ag"));
    }
}

// Measures ever longer prefixes until one passes the target, then takes the nearer edge. With
// characters 6 pixels wide, x = 12 gives target 8, between 6 and 12, and the result is 1; x = 13
// gives 9, a tie, and goes to 2. A click left of the text gives 0, one past its end the full
// length.
int TEdit::OffsetAt(int x) {
    TCanvas& c = *Canvas();
    c.SetFont(*Font());
    const std::string& s = Text();
    const int target = x - kBorder - kIndent;
    int best = 0;
    for (int i = 0; i <= static_cast<int>(s.size()); i = NextChar(s, i)) {
        const int w = c.TextWidth(std::string_view(s).substr(0, static_cast<size_t>(i)));
        if (w > target) {
            const int before =
                c.TextWidth(std::string_view(s).substr(0, static_cast<size_t>(best)));
            return target - before < w - target ? best : i;
        }
        best = i;
        // NextChar stays at the length once there, so without this break the loop would not end.
        if (i == static_cast<int>(s.size()))
            break;
    }
    return static_cast<int>(s.size());
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused())
        SetFocus();
    // Other buttons leave caret and selection alone, so a right click keeps the whole text
    // selected.
    if (button == mbLeft)
        SetSelStart(OffsetAt(x));
    inherited::MouseDown(button, shift, x, y);
}

void TEdit::CopyToClipboard() {
    if (AllSelected())
        Clipboard()->SetAsText(Text());
}

void TEdit::CutToClipboard() {
    if (readOnly_ || !AllSelected())
        return;
    CopyToClipboard();
    ReplaceText("", 0);
}

void TEdit::PasteFromClipboard() {
    if (readOnly_ || !Clipboard()->HasFormat(CF_TEXT))
        return;
    // One line: what follows a line break has no place in a one-line box.
    std::string text = Clipboard()->AsText();
    // Without a line break find_first_of gives npos and substr keeps the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    // With everything selected the remaining text is empty and the caret 0, so the join below
    // replaces the selection without a case of its own.
    const std::string s = AllSelected() ? std::string() : Text();
    const int caret = AllSelected() ? 0 : selStart_;
    if (maxLength_ > 0) {
        // As much as fits, cut at a character start.
        const int room = std::max(0, maxLength_ - static_cast<int>(s.size()));
        if (static_cast<int>(text.size()) > room) {
            // Backs up from the limit to a character start. With 2 bytes of room and 61 C3 A9 to
            // paste, byte 2 is a continuation, so the cut moves to 1 and only the "a" goes in.
            int cut = room;
            while (cut > 0 && IsContinuation(text[static_cast<size_t>(cut)]))
                --cut;
            text.resize(static_cast<size_t>(cut));
        }
    }
    // Without a selection an empty paste changes nothing and raises no event; with one it still
    // removes the selected text.
    if (text.empty() && !AllSelected())
        return;
    ReplaceText(s.substr(0, static_cast<size_t>(caret)) + text +
                    s.substr(static_cast<size_t>(caret)),
                caret + static_cast<int>(text.size()));
}

// The inherited call comes first and may change the key through the reference. Setting the key to
// 0 marks it as used; keys not handled here keep their value.
void TEdit::KeyDown(UINT& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    const std::string& s = Text();
    const bool ctrl = shift.Contains(ssCtrl);
    const bool shifted = shift.Contains(ssShift);
    if ((ctrl && key == 'C') || (ctrl && key == VK_INSERT)) {
        CopyToClipboard();
        key = 0;
        return;
    }
    // Tested before the switch, or Shift+Delete would run as a plain Delete.
    if ((ctrl && key == 'X') || (shifted && key == VK_DELETE)) {
        CutToClipboard();
        key = 0;
        return;
    }
    if ((ctrl && key == 'V') || (shifted && key == VK_INSERT)) {
        PasteFromClipboard();
        key = 0;
        return;
    }
    switch (key) {
    case VK_LEFT:
        SetSelStart(PrevChar(s, selStart_));
        break;
    case VK_RIGHT:
        SetSelStart(NextChar(s, selStart_));
        break;
    case VK_HOME:
        SetSelStart(0);
        break;
    case VK_END:
        SetSelStart(static_cast<int>(s.size()));
        break;
    case VK_DELETE:
        if (!readOnly_ && AllSelected()) {
            ReplaceText("", 0);
        } else if (!readOnly_ && selStart_ < static_cast<int>(s.size())) {
            const int next = NextChar(s, selStart_);
            ReplaceText(s.substr(0, static_cast<size_t>(selStart_)) +
                            s.substr(static_cast<size_t>(next)),
                        selStart_);
        }
        break;
    default:
        return;
    }
    key = 0;
}

void TEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    // A key of 0 after the inherited call has already been used up.
    if (key == 0 || readOnly_)
        return;
    const bool printable = key >= U' ' && key != 0x7F;
    if (key != U'\b' && !printable)
        return; // Enter, Escape, Tab and control codes are for the owner of the box
    // Backspace gives an empty replacement here, so it clears the text.
    if (AllSelected()) {
        // The selection goes; a typed character takes its place.
        const std::string typed = printable ? Utf8(key) : std::string();
        ReplaceText(typed, static_cast<int>(typed.size()));
        key = 0;
        return;
    }
    const std::string s = Text();
    if (key == U'\b') {
        if (selStart_ > 0) {
            const int prev = PrevChar(s, selStart_);
            ReplaceText(s.substr(0, static_cast<size_t>(prev)) +
                            s.substr(static_cast<size_t>(selStart_)),
                        prev);
        }
        // Backspace is used up even at the start of the text, where there is nothing to remove.
        key = 0;
        return;
    }
    const std::string typed = Utf8(key);
    ReplaceText(s.substr(0, static_cast<size_t>(selStart_)) + typed +
                    s.substr(static_cast<size_t>(selStart_)),
                selStart_ + static_cast<int>(typed.size()));
    key = 0;
}

} // namespace kw
