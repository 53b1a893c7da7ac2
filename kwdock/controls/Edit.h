#pragma once
// TEdit: a one-line text box. With the focus it shows a caret and takes typed characters,
// Backspace, Delete, the arrows, Home, End and the clipboard keys; each change of the text raises
// OnChange.

#include "kwdock/controls/Controls.h"

namespace kw {

class TEdit : public TCustomControl {
    KW_CLASS(TEdit, TCustomControl)

  public:
    // 121 x 21, white, sunken border.
    explicit TEdit(TComponent* owner);

    // The caret's place, in bytes from the start (0 .. the text's length).
    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // Up to this many bytes; 0 for no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value; }
    // Set by the user's edits, cleared by the program.
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    // Whole text replaced by the program: the caret goes to the end.
    void SetText(const std::string& value) override;
    // Selects the whole text (drawn highlighted): what is typed next replaces it,
    // Backspace and Delete remove it, a caret move ends the selection.
    void SelectAll();
    bool AllSelected() const { return allSelected_ && !Text().empty(); }
    // The clipboard (Ctrl+C / Ctrl+Insert, Ctrl+X / Shift+Delete, Ctrl+V / Shift+Insert):
    // copy and cut take the selection, paste puts the clipboard's first line at the caret
    // or in place of the selection, as much of it as MaxLength leaves room for.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    TNotifyEvent& OnChange() { return onChange_; }

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Dispatch(TMessage& message) override;

  private:
    static constexpr int kBorder = 2;
    static constexpr int kIndent = 2;
    void ReplaceText(const std::string& text, int caret);
    // The caret's offset (a character start) at a client x position.
    int OffsetAt(int x);

    int selStart_ = 0;
    bool allSelected_ = false;
    bool readOnly_ = false;
    int maxLength_ = 0;
    bool modified_ = false;
    TNotifyEvent onChange_;
};

} // namespace kw
