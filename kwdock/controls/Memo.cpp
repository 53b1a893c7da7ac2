/*
 * Edits multi-line UTF-8 text held in lines_, with the caret kept as a line index and a byte
 * offset in that line. Rows() cuts the lines into display rows and caches them; painting, mouse
 * hits, vertical moves and scrolling all work on these rows. Typing and deleting change a copy of
 * the lines and hand it to Edit, whose store into lines_ leads to LinesChanged, where the caret is
 * clamped, the control's text is updated and the bars are refreshed. syncing_ marks updates made
 * by the memo itself, so that they are not taken for input.
 */
#include "kwdock/controls/Memo.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/core/Utf8.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

namespace {

const TEnumNames& ScrollStyleNames() {
    static const TEnumNames names{"TScrollStyle",
                                  {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
    return names;
}

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Gives the start of the character before i, or 0 at the start of the text. For a two-byte
// character at offset 0, a call with 2 skips the byte at 1 and returns 0.
int PrevChar(const std::string& s, int i) {
    while (i > 0 && IsContinuation(s[static_cast<size_t>(--i)])) {
    }
    return i;
}

// Gives the offset just after the character at i, and stays at the size of the string once there.
// Caret steps and row breaks use this pair so that they do not split a character.
int NextChar(const std::string& s, int i) {
    const int n = static_cast<int>(s.size());
    if (i < n)
        ++i;
    while (i < n && IsContinuation(s[static_cast<size_t>(i)]))
        ++i;
    return i;
}

// Counts bytes, with two for the line break after each line, the last one included; Edit takes
// that last break off again.
int TotalLength(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.size() + 2;
    return static_cast<int>(n);
}

} // namespace

const TClassInfo& TMemo::StaticClass() {
    return DescribeClass<TMemo>("TMemo", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishColor(b, clWindow);
        PublishCtl3D(b);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishFont(b);
        b.Object("Lines", [](TMemo& m) -> TPersistent* { return m.Lines(); });
        b.Int("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
        PublishParentColor(b);
        PublishParentCtl3D(b);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        b.Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(0);
        b.Enum("ScrollBars", ScrollStyleNames(), &TMemo::ScrollBars, &TMemo::SetScrollBars)
            .Default(static_cast<int>(ssNone));
        PublishShowHint(b);
        PublishTabOrder(b);
        PublishTabStop(b, true);
        PublishVisible(b);
        b.Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(1);
        b.Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(0);
        b.Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(1);
        b.Event("OnChange", &TMemo::OnChange);
        PublishOnClick(b);
        PublishOnDblClick(b);
        b.Event("OnKeyDown", &TWinControl::OnKeyDown);
        b.Event("OnKeyPress", &TWinControl::OnKeyPress);
        b.Event("OnKeyUp", &TWinControl::OnKeyUp);
        PublishOnMouseDown(b);
        PublishOnMouseMove(b);
        PublishOnMouseUp(b);
    });
}

TMemo::TMemo(TComponent* owner) : TCustomControl(owner), lines_(std::make_unique<TStrings>()) {
    controlStyle_ = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 185, 89);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    // From here on a change of the lines, whether made through Lines, SetText or Edit, is handled
    // in LinesChanged.
    lines_->OnChange = [this](TObject* sender) { LinesChanged(sender); };
}

void TMemo::SetLines(const TStrings* value) {
    lines_->Assign(value);
}

// New text goes to lines_ first and comes back here from LinesChanged with syncing_ set; only then
// is it stored in the base class. Without the flag the two would call each other without end.
void TMemo::SetText(const std::string& value) {
    if (syncing_) {
        inherited::SetText(value);
        return;
    }
    lines_->SetText(value);
}

void TMemo::LinesChanged(TObject*) {
    rowsValid_ = false;
    // The lines may have been replaced by shorter ones, so the caret is brought back into them.
    // With no lines both parts become 0.
    caretLine_ = std::clamp(caretLine_, 0, std::max(0, lines_->Count() - 1));
    const int length = lines_->Count() ? static_cast<int>(lines_->Strings(caretLine_).size()) : 0;
    caretCol_ = std::clamp(caretCol_, 0, length);
    syncing_ = true;
    SetText(lines_->Text());
    syncing_ = false;
    UpdateBars();
    Invalidate();
    if (!Loading())
        onChange_(this);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    if (value == scrollBars_)
        return;
    scrollBars_ = value;
    const bool vertical = value == ssVertical || value == ssBoth;
    const bool horizontal = value == ssHorizontal || value == ssBoth;
    // The bars have no owner and are freed by hand below when the style no longer asks for them.
    auto make = [this](TScrollBarKind kind) {
        auto* bar = new TScrollBar(nullptr);
        bar->SetKind(kind);
        bar->SetAlign(kind == sbVertical ? alRight : alBottom);
        bar->SetTabStop(false);
        bar->SetParent(this);
        bar->OnChange() = [this, bar](TObject*) {
            // UpdateBars sets the bar's range and position itself; those changes must not be read
            // back as scrolling by the user.
            if (syncing_)
                return;
            if (bar == vBar_) {
                topRow_ = bar->Position();
            } else {
                leftPixel_ = bar->Position();
            }
            Invalidate();
        };
        return bar;
    };
    if (vertical && !vBar_)
        vBar_ = make(sbVertical);
    if (!vertical && vBar_) {
        vBar_->Free();
        vBar_ = nullptr;
    }
    if (horizontal && !hBar_)
        hBar_ = make(sbHorizontal);
    if (!horizontal && hBar_) {
        hBar_->Free();
        hBar_ = nullptr;
        // Without a horizontal bar nothing could scroll the text back, so the shift to the left is
        // dropped.
        leftPixel_ = 0;
    }
    // The horizontal bar turns wrapping off, so its coming or going changes the rows even where
    // the width stays the same.
    rowsValid_ = false;
    UpdateBars();
    Invalidate();
}

void TMemo::SetWordWrap(bool value) {
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    rowsValid_ = false;
    UpdateBars();
    Invalidate();
}

// Insets the area for aligned children, so that the scroll bars sit inside the frame and do not
// cover it.
void TMemo::AdjustClientRect(TRect& rect) {
    inherited::AdjustClientRect(rect);
    InflateRect(rect, -kBorder, -kBorder);
}

void TMemo::Loaded() {
    inherited::Loaded();
    rowsValid_ = false;
    UpdateBars();
}

void TMemo::Resize() {
    rowsValid_ = false;
    UpdateBars();
    inherited::Resize();
}

// The text area is what the frame and the visible bars leave over; in a very small box it shrinks
// to empty, not to a negative size.
TRect TMemo::TextRect() const {
    TRect r = GetClientRect();
    InflateRect(r, -kBorder, -kBorder);
    if (vBar_ && vBar_->Visible())
        r.Right -= vBar_->Width();
    if (hBar_ && hBar_->Visible())
        r.Bottom -= hBar_->Height();
    r.Right = std::max(r.Left, r.Right);
    r.Bottom = std::max(r.Top, r.Bottom);
    return r;
}

// Never below 1, since VisibleRows and MouseDown divide by it.
int TMemo::RowHeight() const {
    TCanvas measure;
    measure.SetFont(*Font());
    return std::max(1, measure.TextHeight("Ag"));
}

int TMemo::VisibleRows() const {
    return std::max(1, TextRect().Height() / RowHeight());
}

// The cache is rebuilt when rowsValid_ is cleared or the usable width differs from the one it was
// made for. A rebuild reuses the same vector, so references to single rows do not outlive it. Each
// row is a line index with a start and an end offset in bytes, the end not included.
const std::vector<TMemo::Row>& TMemo::Rows() {
    const int avail = TextRect().Width() - 2 * kIndent;
    if (rowsValid_ && avail == rowsWidth_)
        return rows_;
    rows_.clear();
    rowsWidth_ = avail;
    rowsValid_ = true;
    const bool wrap = wordWrap_ && !hBar_ && avail > 0;
    TCanvas measure;
    measure.SetFont(*Font());
    for (int i = 0; i < lines_->Count(); ++i) {
        const std::string& line = lines_->Strings(i);
        const int length = static_cast<int>(line.size());
        // An empty line needs its own row here, as the loop below would give it none and the caret
        // could not stand on it.
        if (!wrap || length == 0) {
            rows_.push_back({i, 0, length});
            continue;
        }
        int start = 0;
        while (start < length) {
            // The longest run that fits, then back to the last space in it.
            int end = NextChar(line, start);
            while (end < length && measure.TextWidth(std::string_view(line).substr(
                                       static_cast<size_t>(start),
                                       static_cast<size_t>(NextChar(line, end) - start))) <= avail)
                end = NextChar(line, end);
            // With room for 7 equal characters, "one two three" first runs to offset 7; the search
            // finds the space at 7, and the row becomes 0 to 8. The next row is 8 to 13. A word
            // with no space in the row is cut where the room ends.
            if (end < length) {
                const size_t space = line.rfind(' ', static_cast<size_t>(end));
                // The space stays at the end of its row, even where it passes the edge.
                if (space != std::string::npos && static_cast<int>(space) >= start)
                    end = static_cast<int>(space) + 1;
            }
            rows_.push_back({i, start, end});
            start = end;
        }
    }
    // The result is never empty, so callers can clamp to size() - 1. This row stands for no line
    // at all when lines_ is empty, so Paint and OffsetInRow test the count before they read its
    // text.
    if (rows_.empty())
        rows_.push_back({0, 0, 0});
    return rows_;
}

int TMemo::RowCount() {
    return static_cast<int>(Rows().size());
}

// At a wrap the end of one row and the start of the next are the same offset, and the caret counts
// as being on the next. With rows 0 to 8 and 8 to 13, offset 8 is in the second row; offset 13 is
// too, as that row is the last of its line.
int TMemo::RowOfCaret() {
    const auto& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.line != caretLine_ || caretCol_ < r.start)
            continue;
        const bool last = i + 1 == rows.size() || rows[i + 1].line != r.line;
        if (caretCol_ < r.end || last)
            return static_cast<int>(i);
    }
    return 0;
}

// Finds the character edge nearest to x, measured from the start of the row. With characters 7
// wide and x = 10 the edges 0, 7 and 14 are 10, 3 and 4 away, so the result is one character in.
// On a tie the earlier edge wins.
int TMemo::OffsetInRow(const Row& row, int x) {
    if (lines_->Count() == 0)
        return 0;
    TCanvas measure;
    measure.SetFont(*Font());
    const std::string& line = lines_->Strings(row.line);
    const std::string_view part = std::string_view(line).substr(
        static_cast<size_t>(row.start), static_cast<size_t>(row.end - row.start));
    int best = row.start;
    int bestDistance = std::abs(x);
    for (int i = row.start; i < row.end;) {
        i = NextChar(line, i);
        const int w = measure.TextWidth(part.substr(0, static_cast<size_t>(i - row.start)));
        if (std::abs(w - x) < bestDistance) {
            best = i;
            bestDistance = std::abs(w - x);
        }
    }
    // A wrapped row ends before its break: the caret there belongs to the next row.
    const bool wrappedEnd = row.end < static_cast<int>(line.size());
    // For a row from 0 to 8, offset 8 would show the caret one row down, so a click past the end
    // gives 7, before the trailing space.
    if (wrappedEnd && best == row.end)
        best = PrevChar(line, best);
    return best;
}

void TMemo::SetCaretPos(TPoint value) {
    MoveCaret(value.Y, value.X);
}

// Clamps the position, then scrolls to it. Unless keepColumnX is set, the remembered x for
// vertical moves is forgotten, even when the caret does not move.
void TMemo::MoveCaret(int line, int col, bool keepColumnX) {
    line = std::clamp(line, 0, std::max(0, lines_->Count() - 1));
    const int length = lines_->Count() ? static_cast<int>(lines_->Strings(line).size()) : 0;
    col = std::clamp(col, 0, length);
    if (!keepColumnX)
        caretX_ = -1;
    if (line == caretLine_ && col == caretCol_)
        return;
    caretLine_ = line;
    caretCol_ = col;
    ScrollToCaret();
    Invalidate();
}

void TMemo::ScrollToCaret() {
    // Scrolls no further than needed: with 5 visible rows and top row 0, a caret in row 7 gives
    // top row 3.
    const int row = RowOfCaret();
    if (row < topRow_)
        SetTopRow(row);
    else if (row >= topRow_ + VisibleRows())
        SetTopRow(row - VisibleRows() + 1);
    // With a horizontal bar lines are not wrapped, so the caret's x can be measured from the start
    // of the line. With a width of 170 and no shift yet, a caret at 250 gives a shift of 80.
    if (hBar_ && lines_->Count()) {
        TCanvas measure;
        measure.SetFont(*Font());
        const int x = measure.TextWidth(std::string_view(lines_->Strings(caretLine_))
                                            .substr(0, static_cast<size_t>(caretCol_)));
        const int width = TextRect().Width() - 2 * kIndent;
        if (x < leftPixel_)
            leftPixel_ = x;
        else if (x > leftPixel_ + width)
            leftPixel_ = x - width;
        UpdateBars();
    }
}

// The last allowed top row is the one that still fills the view; text shorter than the view stays
// at 0.
void TMemo::SetTopRow(int row) {
    row = std::clamp(row, 0, std::max(0, RowCount() - VisibleRows()));
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateBars();
    Invalidate();
}

void TMemo::UpdateBars() {
    syncing_ = true;
    // The top row is clamped here and not left to the bar, because the memo can scroll without a
    // vertical bar.
    topRow_ = std::clamp(topRow_, 0, std::max(0, RowCount() - VisibleRows()));
    if (vBar_) {
        // The old page size is cleared first, so that it is never paired with the new range; the
        // position comes last, when range and page are both set. For 20 rows with 5 visible, the
        // range 0 to 19 and page 5 put the last page at 19 - 5 + 1 = 15.
        vBar_->SetPageSize(0);
        vBar_->SetParams(0, 0, std::max(0, RowCount() - 1));
        vBar_->SetPageSize(VisibleRows());
        vBar_->SetLargeChange(VisibleRows());
        vBar_->SetPosition(topRow_);
    }
    if (hBar_) {
        TCanvas measure;
        measure.SetFont(*Font());
        // Each line is measured on every call, so with a horizontal bar the cost of an update
        // grows with the whole text.
        int widest = 0;
        for (const std::string& line : lines_->Items())
            widest = std::max(widest, measure.TextWidth(line));
        const int page = std::max(1, TextRect().Width() - 2 * kIndent);
        hBar_->SetPageSize(0);
        hBar_->SetParams(0, 0, std::max(0, widest + 1));
        hBar_->SetPageSize(page);
        hBar_->SetSmallChange(8);
        hBar_->SetLargeChange(page);
        hBar_->SetPosition(leftPixel_);
        // The bar may have limited the position to its new range, so the shift in use is read back
        // from it.
        leftPixel_ = hBar_->Position();
    }
    syncing_ = false;
}

void TMemo::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(r);
    const TRect text = TextRect();
    c.SetFont(*Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    const int height = RowHeight();
    const auto& rows = Rows();
    // RowOfCaret goes through the same cache, so its index fits the rows fetched above.
    const int caretRow = RowOfCaret();
    for (int i = topRow_; i < static_cast<int>(rows.size()); ++i) {
        const int y = text.Top + (i - topRow_) * height;
        // The test is on the row's top, so a last row that fits only in part is still drawn, cut
        // off by the text area.
        if (y >= text.Bottom)
            break;
        const Row& row = rows[static_cast<size_t>(i)];
        if (lines_->Count() == 0)
            break;
        const std::string& line = lines_->Strings(row.line);
        const std::string_view part = std::string_view(line).substr(
            static_cast<size_t>(row.start), static_cast<size_t>(row.end - row.start));
        const int x = text.Left + kIndent - leftPixel_;
        c.TextRect(text, x, y, part);
        if (Focused() && i == caretRow) {
            const int cx = x + c.TextWidth(part.substr(
                                   0, static_cast<size_t>(std::max(0, caretCol_ - row.start))));
            // The caret is a plain line and is not clipped by TextRect, so it is left out when
            // scrolled past either side and cut at the bottom.
            if (cx >= text.Left && cx < text.Right) {
                c.Pen().SetColor(clWindowText);
                c.MoveTo(cx, y);
                c.LineTo(cx, std::min(y + height, static_cast<int>(text.Bottom)));
            }
        }
    }
    // The loop draws nothing for an empty memo, so the caret is drawn here at the place where the
    // first character will go.
    if (Focused() && lines_->Count() == 0) {
        c.Pen().SetColor(clWindowText);
        c.MoveTo(text.Left + kIndent, text.Top);
        c.LineTo(text.Left + kIndent, text.Top + height);
    }
    c.Brush().SetStyle(bsSolid);
}

void TMemo::Dispatch(TMessage& message) {
    switch (message.Msg) {
    // Result 1 claims the key for the memo. Enter and Tab are claimed only when WantReturns or
    // WantTabs is set; otherwise they go on to the inherited handler.
    case CM_WANTSPECIALKEY: {
        const auto key = static_cast<UINT>(message.WParam);
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
            (key == VK_RETURN && wantReturns_) || (key == VK_TAB && wantTabs_)) {
            message.Result = 1;
            return;
        }
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(); // the caret shows with the focus only
        break;
    case CM_FONTCHANGED:
        // A new font changes the breaks but not the width, so the width test in Rows would not
        // notice it.
        rowsValid_ = false;
        UpdateBars();
        Invalidate();
        break;
    }
    inherited::Dispatch(message);
}

void TMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused())
        SetFocus();
    if (button == mbLeft) {
        const TRect text = TextRect();
        const auto& rows = Rows();
        // With rows 13 high and top row 4, a click 30 pixels below the text top gives row 4 + 30 /
        // 13 = 6. Clicks above or below the text go to the nearest existing row.
        const int row = std::clamp(topRow_ + (y - text.Top) / RowHeight(), 0,
                                   static_cast<int>(rows.size()) - 1);
        // Copied, because moving the caret can scroll and rebuild the cached rows.
        const Row r = rows[static_cast<size_t>(row)];
        MoveCaret(r.line, OffsetInRow(r, x - text.Left - kIndent + leftPixel_));
    }
    inherited::MouseDown(button, shift, x, y);
}

// The one way for typing and deleting to store their result. The caret passed in is meant for the
// new lines, not the old ones.
void TMemo::Edit(std::vector<std::string> lines, int line, int col) {
    // Lines "ab" and "c" count 4 + 3 - 2 = 5 bytes. A result over the limit is refused whole, with
    // text and caret unchanged; a limit of 0 means none.
    if (maxLength_ > 0 && TotalLength(lines) - 2 > maxLength_)
        return;
    // Set before the lines are stored, so that LinesChanged clamps the new caret against the new
    // lines and an OnChange handler sees both together.
    caretLine_ = line;
    caretCol_ = col;
    modified_ = true;
    lines_->SetItems(std::move(lines));
    if (lines_->Count() == 0) {
        // An empty box still has a line to type in.
        caretLine_ = caretCol_ = 0;
    }
    ScrollToCaret();
    Invalidate();
}

// Only a text that is exactly "\n" splits the line: "abcd" with the caret at 2 becomes "ab" and
// "cd", with the caret at the start of "cd". Other text goes in at the caret, which moves on by
// its size in bytes.
void TMemo::InsertText(const std::string& text) {
    std::vector<std::string> lines = lines_->Items();
    if (lines.empty())
        lines.emplace_back();
    std::string& line = lines[static_cast<size_t>(caretLine_)];
    if (text == "\n") {
        // The tail is taken and cut off before the insert, which may move the vector's storage and
        // leave the reference to the line invalid.
        std::string rest = line.substr(static_cast<size_t>(caretCol_));
        line.erase(static_cast<size_t>(caretCol_));
        lines.insert(lines.begin() + caretLine_ + 1, std::move(rest));
        Edit(std::move(lines), caretLine_ + 1, 0);
        return;
    }
    line.insert(static_cast<size_t>(caretCol_), text);
    Edit(std::move(lines), caretLine_, caretCol_ + static_cast<int>(text.size()));
}

void TMemo::KeyDown(UINT& key, TShiftState shift) {
    // The inherited call comes first, so a handler that sets the key to 0 stops the memo's own
    // action.
    inherited::KeyDown(key, shift);
    const bool ctrl = shift.Contains(ssCtrl);
    const std::string line = lines_->Count() ? lines_->Strings(caretLine_) : std::string();
    // Moves by display rows, not by lines, and aims at the x where the vertical run began. From x
    // = 70 through a row only 20 wide, the caret stops at its end but returns to about 70 on the
    // next long row.
    const auto verticalMove = [&](int delta) {
        const auto& rows = Rows();
        const int row = RowOfCaret();
        const int target = std::clamp(row + delta, 0, static_cast<int>(rows.size()) - 1);
        TCanvas measure;
        measure.SetFont(*Font());
        const Row& from = rows[static_cast<size_t>(row)];
        if (caretX_ < 0)
            caretX_ = measure.TextWidth(std::string_view(line).substr(
                static_cast<size_t>(from.start), static_cast<size_t>(caretCol_ - from.start)));
        const Row to = rows[static_cast<size_t>(target)];
        const int keep = caretX_;
        MoveCaret(to.line, OffsetInRow(to, keep), true);
        caretX_ = keep;
    };
    switch (key) {
    case VK_LEFT:
        if (caretCol_ > 0)
            MoveCaret(caretLine_, PrevChar(line, caretCol_));
        else if (caretLine_ > 0)
            MoveCaret(caretLine_ - 1, static_cast<int>(lines_->Strings(caretLine_ - 1).size()));
        break;
    case VK_RIGHT:
        if (caretCol_ < static_cast<int>(line.size()))
            MoveCaret(caretLine_, NextChar(line, caretCol_));
        else if (caretLine_ + 1 < lines_->Count())
            MoveCaret(caretLine_ + 1, 0);
        break;
    case VK_UP:
        verticalMove(-1);
        break;
    case VK_DOWN:
        verticalMove(1);
        break;
    case VK_PRIOR:
        verticalMove(-VisibleRows());
        break;
    case VK_NEXT:
        verticalMove(VisibleRows());
        break;
    case VK_HOME:
        if (ctrl)
            MoveCaret(0, 0);
        else
            MoveCaret(caretLine_, Rows()[static_cast<size_t>(RowOfCaret())].start);
        break;
    case VK_END:
        if (ctrl) {
            const int last = std::max(0, lines_->Count() - 1);
            MoveCaret(last, lines_->Count() ? static_cast<int>(lines_->Strings(last).size()) : 0);
        } else {
            const Row& row = Rows()[static_cast<size_t>(RowOfCaret())];
            // In a wrapped row from 0 to 8, End stops at 7, since offset 8 belongs to the next
            // row.
            const bool wrapped = row.end < static_cast<int>(line.size());
            MoveCaret(caretLine_, wrapped ? PrevChar(line, row.end) : row.end);
        }
        break;
    case VK_DELETE:
        // A read-only memo still uses up the key, as the break leads to the reset at the end.
        if (readOnly_ || lines_->Count() == 0)
            break;
        if (caretCol_ < static_cast<int>(line.size())) {
            std::vector<std::string> lines = lines_->Items();
            const int next = NextChar(line, caretCol_);
            lines[static_cast<size_t>(caretLine_)].erase(static_cast<size_t>(caretCol_),
                                                         static_cast<size_t>(next - caretCol_));
            Edit(std::move(lines), caretLine_, caretCol_);
        } else if (caretLine_ + 1 < lines_->Count()) {
            std::vector<std::string> lines = lines_->Items();
            lines[static_cast<size_t>(caretLine_)] += lines[static_cast<size_t>(caretLine_ + 1)];
            lines.erase(lines.begin() + caretLine_ + 1);
            Edit(std::move(lines), caretLine_, caretCol_);
        }
        break;
    default:
        return;
    }
    // Reached by every handled key, moved or not; other keys return above with their value
    // unchanged.
    key = 0;
}

void TMemo::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    if (key == 0 || readOnly_)
        return;
    if (key == U'\r' || key == U'\n') {
        // Without WantReturns the key keeps its value and nothing is inserted; Tab below works in
        // the same way with WantTabs.
        if (wantReturns_) {
            InsertText("\n");
            key = 0;
        }
        return;
    }
    if (key == U'\t') {
        if (wantTabs_) {
            InsertText("\t");
            key = 0;
        }
        return;
    }
    if (key == U'\b') {
        if (lines_->Count() == 0)
            return;
        std::vector<std::string> lines = lines_->Items();
        std::string& line = lines[static_cast<size_t>(caretLine_)];
        // Backspace removes one whole character, whatever its number of bytes.
        if (caretCol_ > 0) {
            const int prev = PrevChar(line, caretCol_);
            line.erase(static_cast<size_t>(prev), static_cast<size_t>(caretCol_ - prev));
            Edit(std::move(lines), caretLine_, prev);
        } else if (caretLine_ > 0) {
            // The length is taken before the lines are joined, because it is the caret's offset at
            // the seam: "ab" and "cd" become "abcd" with the caret at 2.
            const int col = static_cast<int>(lines[static_cast<size_t>(caretLine_ - 1)].size());
            lines[static_cast<size_t>(caretLine_ - 1)] += line;
            lines.erase(lines.begin() + caretLine_);
            Edit(std::move(lines), caretLine_ - 1, col);
        }
        key = 0;
        return;
    }
    // Other control characters, and 0x7F (delete), are not inserted and keep their value.
    if (key < U' ' || key == 0x7F)
        return;
    std::string typed;
    AppendUtf8(typed, static_cast<uint32_t>(key));
    InsertText(typed);
    key = 0;
}

} // namespace kw
