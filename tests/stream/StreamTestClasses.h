/*
 * Declares components whose getters, setters and event members stand behind the properties that
 * the stream code reads and writes. Two relations run side by side: the owner is given to the
 * constructor, while the parent is set later and decides nesting, colour and font. Buddy and
 * Target are plain references to other components, kept valid through Notification. Log and
 * LiveCount let a test see what happened and what is still alive.
 */
#pragma once
// Small components for the stored-form tests and the reader's fuzz target: a form, a
// panel and a button that nest by parentage, a non-visual timer, a nested background
// object with a picture, and fonts, colours, sets, enums, events and references.

#include "kwdock/core/Component.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Set.h"
#include "kwdock/gfx/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kw {
// Declarations are enough for the unique_ptr members, provided that the classes holding them
// define their destructors in the .cpp file.
class TFont;
class TPicture;
} // namespace kw

namespace kw::streamtest {

// Order matters: the name tables in the .cpp file list the same values in the same sequence,
// starting at 0.
enum class TTestAlign : uint8_t { taNone, taTop, taBottom, taLeft, taRight };
enum class TTestOption : uint8_t { toFloat, toSideDock, toAutoSize, toLock, toSave };
using TTestOptions = TSet<TTestOption>;
enum class TTestBackStyle : uint8_t { bsColor, bsPicture, bsTiled };

// What the components did, in order ("Loaded Panel1 L-" ...); tests clear it.
std::vector<std::string>& Log();
// Components of these classes that are alive.
int LiveCount();
// "L" for csLoading, "R" for csReading, "D" for csDesigning, "-" for none.
std::string StateFlags(const TComponent& c);

// A part of a panel and not a component: it has no place in the tree and is owned by the panel
// that made it.
class TTestBack : public TPersistent {
    KW_CLASS(TTestBack, TPersistent)

  public:
    TTestBack();
    ~TTestBack() override;
    TTestBackStyle Style() const { return style_; }
    void SetStyle(TTestBackStyle s) { style_ = s; }
    int Opacity() const { return opacity_; }
    void SetOpacity(int v) { opacity_ = v; }
    // The object keeps ownership, so callers may change the picture but must not delete it.
    TPicture* Picture() { return picture_.get(); }

  private:
    TTestBackStyle style_ = TTestBackStyle::bsColor;
    int opacity_ = 255;
    std::unique_ptr<TPicture> picture_;
};

// Base of the form, panel and button. It keeps both directions of the parent link in step, and
// passes its colour and font to the children that follow them.
class TTestControl : public TComponent {
    KW_CLASS(TTestControl, TComponent)

  public:
    explicit TTestControl(TComponent* owner);
    ~TTestControl() override;

    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    int Top() const { return top_; }
    void SetTop(int v) { top_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    // The font can be changed through this pointer even on a const control; such a change turns
    // ParentFont off.
    TFont* Font() const { return font_.get(); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // Events are public members, so the class description can hand out a reference to them.
    TNotifyEvent OnClick;

    TTestControl* Parent() const { return parent_; }
    void SetParent(TTestControl* parent);
    const std::vector<TTestControl*>& Controls() const { return children_; }

    // True even while parent_ is null: it tells that this kind of component is placed by
    // parentage, not that it has a parent now.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return parent_; }
    void SetParentComponent(TComponent* parent) override;
    std::vector<TComponent*> GetChildren(TComponent* root) const override;
    void Loaded() override;

  protected:
    // Unlinks the control from its parent and its children before the inherited part runs.
    void Destroy() override;

  private:
    void FontChanged();
    void SyncFromParent();

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    // On from the start, so a new control takes over the font of the first parent it is given.
    bool parentFont_ = true;
    // Set while the parent's font is being copied, so that the copy is not taken for a change by
    // the user.
    bool syncingFont_ = false;
    bool visible_ = true;
    // Neither this pointer nor the list below owns anything. SetParent changes both together, so a
    // control is in the list of its parent and in no other.
    TTestControl* parent_ = nullptr;
    std::vector<TTestControl*> children_;
};

class TTestForm : public TTestControl {
    KW_CLASS(TTestForm, TTestControl)

  public:
    explicit TTestForm(TComponent* owner);
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int v) { clientWidth_ = v; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int v) { clientHeight_ = v; }
    TNotifyEvent OnCreate;

    // Forms stand at the top, although the parent functions are inherited from TTestControl.
    bool HasParent() const override { return false; }
    std::vector<TComponent*> GetChildren(TComponent* root) const override;

  private:
    // Stored as given and not derived from Width and Height, so setting one pair leaves the other
    // alone.
    int clientWidth_ = 0, clientHeight_ = 0;
};

class TTestPanel : public TTestControl {
    KW_CLASS(TTestPanel, TTestControl)

  public:
    // Used for both the initial value and the described default, so an untouched panel counts as
    // having default options.
    static constexpr TTestOptions kDefaultOptions{TTestOption::toFloat, TTestOption::toSideDock,
                                                  TTestOption::toAutoSize};
    explicit TTestPanel(TComponent* owner);
    ~TTestPanel() override;

    TTestAlign Align() const { return align_; }
    void SetAlign(TTestAlign a) { align_ = a; }
    TTestOptions Options() const { return options_; }
    void SetOptions(TTestOptions o) { options_ = o; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v) { borderWidth_ = v; }
    // A 16-bit property, narrower than the other numbers here.
    uint16_t Spaces() const { return spaces_; }
    void SetSpaces(uint16_t v) { spaces_ = v; }
    TTestBack* Background() { return background_.get(); }
    TFont* TitleFont() { return titleFont_.get(); }
    TComponent* Buddy() const { return buddy_; }
    // Accepts null to clear the reference. The buddy is not owned and can be any component.
    void SetBuddy(TComponent* c);
    TNotifyEvent OnDocked;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TTestAlign align_ = TTestAlign::taNone;
    TTestOptions options_ = kDefaultOptions;
    int borderWidth_ = 4;
    uint16_t spaces_ = 10;
    std::unique_ptr<TTestBack> background_;
    std::unique_ptr<TFont> titleFont_;
    TComponent* buddy_ = nullptr;
};

class TTestButton : public TTestControl {
    KW_CLASS(TTestButton, TTestControl)

  public:
    explicit TTestButton(TComponent* owner);
    ~TTestButton() override;
    bool Down() const { return down_; }
    void SetDown(bool v) { down_ = v; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    TPicture* Glyph() { return glyph_.get(); }
    const std::vector<uint8_t>& Data() const { return data_; }
    // Taken by value and moved in, so a caller that passes a temporary pays for no second copy.
    void SetData(std::vector<uint8_t> d) { data_ = std::move(d); }

  private:
    bool down_ = false;
    int groupIndex_ = 0;
    std::unique_ptr<TPicture> glyph_;
    std::vector<uint8_t> data_;
};

// Placed by ownership alone, without a parent; a form that is the root lists it after its
// controls. It keeps its settings but runs no clock of its own.
class TTestTimer : public TComponent {
    KW_CLASS(TTestTimer, TComponent)

  public:
    explicit TTestTimer(TComponent* owner);
    ~TTestTimer() override;
    int Interval() const { return interval_; }
    void SetInterval(int v) { interval_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    TComponent* Target() const { return target_; }
    void SetTarget(TComponent* c);
    TNotifyEvent OnTimer;
    void Loaded() override;

  protected:
    // Needed because the target can be freed before the timer is.
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // These start values match the defaults in the class description, 1000 and enabled, and have
    // to be changed together with them.
    int interval_ = 1000;
    bool enabled_ = true;
    TComponent* target_ = nullptr;
};

// Registers the classes above for reading by name (once; later calls do nothing).
void RegisterTestClasses();

} // namespace kw::streamtest
