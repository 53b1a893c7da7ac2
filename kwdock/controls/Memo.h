#pragma once
// TMemo: a box of several lines of text. With the focus it shows a caret and takes typed
// characters, Enter, Backspace, Delete, the arrows, Home, End and the page keys; long
// lines wrap at words (WordWrap) or scroll sideways; scroll bars show when ScrollBars asks.

#include "kwdock/controls/Controls.h"
#include "kwdock/core/StringList.h"

#include <memory>

namespace kw {

class TScrollBar;

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

class TMemo : public TCustomControl {
    KW_CLASS(TMemo, TCustomControl)

  public:
    // 185 x 89, white, sunken border, wrapping, a tab stop.
    explicit TMemo(TComponent* owner);

    // The lines; every change repaints and raises OnChange.
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(const TStrings* value);
    // The lines joined by "\r\n"; setting it replaces them.
    void SetText(const std::string& value) override;
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    // Lines wider than the box go on in the next row, broken at a space; a horizontal
    // scroll bar turns it off.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // Enter starts a new line (else it is left to the form); Tab is typed (else it moves on).
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value) { wantReturns_ = value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }
    // Up to this many bytes in all; 0 for no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value; }
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }

    // The caret: a line and a byte offset in it.
    TPoint CaretPos() const { return {caretCol_, caretLine_}; }
    void SetCaretPos(TPoint value);
    // The first row shown (rows are lines, or their wrapped parts).
    int TopRow() const { return topRow_; }
    int RowCount();
    int VisibleRows() const;
    TScrollBar* VerticalBar() const { return vBar_; }
    TScrollBar* HorizontalBar() const { return hBar_; }
    TNotifyEvent& OnChange() { return onChange_; }

  protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Dispatch(TMessage& message) override;
    void AdjustClientRect(TRect& rect) override;
    void Loaded() override;

  private:
    struct Row {
        int line;
        int start; // bytes into the line
        int end;
    };
    static constexpr int kBorder = 2;
    static constexpr int kIndent = 2;

    void LinesChanged(TObject* sender);
    // The text area inside the border and the scroll bars.
    TRect TextRect() const;
    int RowHeight() const;
    const std::vector<Row>& Rows();
    int RowOfCaret();
    int OffsetInRow(const Row& row, int x);
    void MoveCaret(int line, int col, bool keepColumnX = false);
    void ScrollToCaret();
    void SetTopRow(int row);
    void UpdateBars();
    void Edit(std::vector<std::string> lines, int line, int col);
    void InsertText(const std::string& text);

    std::unique_ptr<TStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool readOnly_ = false;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    int maxLength_ = 0;
    bool modified_ = false;
    int caretLine_ = 0;
    int caretCol_ = 0;
    int caretX_ = -1; // the column's x kept across Up and Down; -1 when not kept
    int topRow_ = 0;
    int leftPixel_ = 0; // sideways scroll without word wrap
    bool syncing_ = false;
    std::vector<Row> rows_;
    bool rowsValid_ = false;
    int rowsWidth_ = -1;
    TScrollBar* vBar_ = nullptr; // children of the memo, not stored with it
    TScrollBar* hBar_ = nullptr;
    TNotifyEvent onChange_;
};

} // namespace kw
