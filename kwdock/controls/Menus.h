#pragma once
// TPopupMenu: the menu a control names as its PopupMenu, and that a program pops up at a
// point. Its items are drawn in a popup window: the pointer highlights, a click chooses,
// and the keyboard moves (Up, Down), chooses (Enter, or an item's access key, the letter
// after '&' in its caption) and closes (Escape). A caption "-" is a separator line.

#include "kwdock/core/Component.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kw {

class TMenuWindow;
class TBitmap;

class TMenuItem {
  public:
    explicit TMenuItem(std::string caption = {}) : caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value) { caption_ = std::move(value); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool IsLine() const { return caption_ == "-"; }
    // The access key as an upper-case letter or digit, or 0.
    char AccessKey() const;
    // Called when the item is chosen; the menu has closed by then.
    std::function<void()>& OnClick() { return onClick_; }
    // A picture before the caption: a copy of a button's glyph strip of `numGlyphs` images,
    // drawn in its up or (for a disabled item) disabled image; none takes it away.
    void SetGlyph(const TBitmap* glyph, int numGlyphs = 1);
    const TBitmap* Glyph() const { return glyph_.get(); }
    int NumGlyphs() const { return numGlyphs_; }

  private:
    std::string caption_;
    std::shared_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    bool enabled_ = true;
    std::function<void()> onClick_;
};

// The caption without its '&' marks ("&&" stays one '&'), and the index in that text of
// the character the first single '&' marks (-1 for none).
std::string StripAccessMarks(const std::string& caption, int* accessIndex = nullptr);

class TPopupMenu : public TComponent {
    KW_CLASS(TPopupMenu, TComponent)

  public:
    explicit TPopupMenu(TComponent* owner);
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }

    // The items, in order; the menu owns them.
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    TMenuItem& Add(const std::string& caption, std::function<void()> onClick = nullptr);
    void Clear();

    // Raises OnPopup (which may change the items), then shows the menu with its top-left
    // corner at the screen point. Without items nothing is shown.
    void Popup(int x, int y);
    // Closes the menu without a choice.
    void CloseUp();
    bool IsOpen() const;
    // The item under the pointer or picked by the keyboard, or -1; and where an item
    // lies in screen coordinates while the menu is open.
    int HotItem() const;
    TRect ItemScreenRect(int index) const;
    TNotifyEvent& OnPopup() { return onPopup_; }

  protected:
    void Destroy() override;

  private:
    bool autoPopup_ = true;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    TMenuWindow* window_ = nullptr; // made on the first Popup, owned by the menu
    TNotifyEvent onPopup_;
};

} // namespace kw
