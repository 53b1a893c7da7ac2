/*
 * Describes each test class as a table of named properties with getters, setters, defaults and
 * ranges, and implements the behaviour behind them. Controls form a tree through SetParent, and
 * colour and font run down it through SyncFromParent for the children that follow their parent.
 * GetChildren lists the components that are stored below another. Caption changes and Loaded calls
 * go to one shared log, and one shared counter tracks live controls and timers.
 * RegisterTestClasses has to run before the classes can be read by name.
 */
#include "StreamTestClasses.h"

#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/Picture.h"

#include <algorithm>

namespace kw::streamtest {

namespace {

// Changed in the constructors and destructors of TTestControl and TTestTimer. Forms, panels and
// buttons are counted once, through their base; a TTestBack is not counted.
int gLive = 0;

// The names stand in the order of the enumerators in the header, and the tables here have to
// change together with them.
const TEnumNames kAlignNames{"TTestAlign", {"taNone", "taTop", "taBottom", "taLeft", "taRight"}};
const TEnumNames kOptionNames{"TTestOptions",
                              {"toFloat", "toSideDock", "toAutoSize", "toLock", "toSave"}};
const TEnumNames kBackStyleNames{"TTestBackStyle", {"bsColor", "bsPicture", "bsTiled"}};

std::string Label(const TComponent& c) {
    // A component without a name yet is logged under its class name.
    return c.Name().empty() ? c.ClassName() : c.Name();
}

} // namespace

std::vector<std::string>& Log() {
    // Built at the first call and shared by every caller, who gets a reference and can therefore
    // clear it.
    static std::vector<std::string> log;
    return log;
}

int LiveCount() {
    return gLive;
}

std::string StateFlags(const TComponent& c) {
    // The letters are added in a fixed order, so a component that is both loading and reading
    // gives "LR".
    std::string s;
    if (c.ComponentState().Contains(csLoading))
        s += 'L';
    if (c.ComponentState().Contains(csReading))
        s += 'R';
    if (c.ComponentState().Contains(csDesigning))
        s += 'D';
    return s.empty() ? "-" : s;
}

// --- TTestBack ---

const TClassInfo& TTestBack::StaticClass() {
    return DescribeClass<TTestBack>("TTestBack", TPersistent::StaticClass(), [](auto& b) {
        b.Enum("Style", kBackStyleNames, &TTestBack::Style, &TTestBack::SetStyle).Default(0);
        // The range is stated here alone; SetOpacity stores whatever it is given.
        b.Int("Opacity", &TTestBack::Opacity, &TTestBack::SetOpacity).Range(0, 255).Default(255);
        // There is a getter but no setter: the picture is part of the object and is changed in
        // place, not exchanged.
        b.Object("Picture", &TTestBack::Picture);
    });
}

TTestBack::TTestBack() : picture_(std::make_unique<TPicture>()) {}
// Defined here, where TPicture is a complete type, because the header merely declares it and
// unique_ptr needs the full type to delete it.
TTestBack::~TTestBack() = default;

// --- TTestControl ---

const TClassInfo& TTestControl::StaticClass() {
    return DescribeClass<TTestControl>("TTestControl", TComponent::StaticClass(), [](auto& b) {
        using C = TTestControl;
        b.Creatable();
        b.Int("Left", &C::Left, &C::SetLeft);
        b.Int("Top", &C::Top, &C::SetTop);
        b.Int("Width", &C::Width, &C::SetWidth);
        b.Int("Height", &C::Height, &C::SetHeight);
        b.Str("Caption", &C::Caption, &C::SetCaption).DefaultString("");
        // The colour is stored only while the control has its own; one taken from the parent would
        // otherwise come back as a fixed colour. Font follows the same rule.
        b.Color("Color", &C::Color, &C::SetColor).Default(clBtnFace).Stored([](const TObject& o) {
            return !static_cast<const C&>(o).ParentColor();
        });
        b.Object("Font", &C::Font).Stored([](const TObject& o) {
            return !static_cast<const C&>(o).ParentFont();
        });
        // These defaults must agree with the values a new control starts with, because a value
        // equal to its default can be left out of the text.
        b.Bool("ParentColor", &C::ParentColor, &C::SetParentColor).Default(0);
        b.Bool("ParentFont", &C::ParentFont, &C::SetParentFont).Default(1);
        b.Bool("Visible", &C::Visible, &C::SetVisible).Default(1);
        b.Event("OnClick", [](C& c) -> TNotifyEvent& { return c.OnClick; });
    });
}

TTestControl::TTestControl(TComponent* owner)
    : TComponent(owner), font_(std::make_unique<TFont>()) {
    ++gLive;
    // A change made directly to the font comes back to the control this way. The callback holds a
    // plain this, which works because the control owns the font.
    font_->OnChange = [this](TObject*) { FontChanged(); };
}

TTestControl::~TTestControl() {
    --gLive;
}

void TTestControl::Destroy() {
    SetParent(nullptr);
    // Children are not owned through this list, so they are cut loose and not freed. The pointer
    // is cleared directly because SetParent(nullptr) would erase from children_ during the loop.
    for (TTestControl* c : children_)
        c->parent_ = nullptr;
    children_.clear();
    inherited::Destroy();
}

void TTestControl::SetCaption(const std::string& v) {
    // Setting the same caption again leaves no log line. The logged flags tell whether the change
    // came during loading.
    if (v == caption_)
        return;
    caption_ = v;
    Log().push_back("Caption " + Label(*this) + " " + StateFlags(*this));
}

void TTestControl::SetColor(TColor c) {
    // Both conditions count: setting the very colour taken from the parent still has to turn
    // ParentColor off.
    if (c == color_ && !parentColor_)
        return;
    color_ = c;
    parentColor_ = false;
    for (TTestControl* child : children_)
        if (child->parentColor_)
            child->SyncFromParent();
}

void TTestControl::SetParentColor(bool v) {
    if (v == parentColor_)
        return;
    parentColor_ = v;
    // Turning the flag off keeps the last inherited colour; turning it on fetches the parent's at
    // once.
    if (v)
        SyncFromParent();
}

void TTestControl::SetParentFont(bool v) {
    if (v == parentFont_)
        return;
    parentFont_ = v;
    if (v)
        SyncFromParent();
}

void TTestControl::FontChanged() {
    // A change that came from the parent must leave ParentFont on; any other change makes the font
    // the control's own.
    if (!syncingFont_)
        parentFont_ = false;
    for (TTestControl* child : children_)
        if (child->parentFont_)
            child->SyncFromParent();
}

void TTestControl::SyncFromParent() {
    if (!parent_)
        return;
    if (parentColor_) {
        // The field is set directly, since SetColor would clear parentColor_ and end the
        // inheritance.
        color_ = parent_->color_;
        for (TTestControl* child : children_)
            if (child->parentColor_)
                child->SyncFromParent();
    }
    if (parentFont_) {
        // Assign can trigger FontChanged, and this flag tells it that the parent is the source.
        syncingFont_ = true;
        font_->Assign(parent_->font_.get());
        syncingFont_ = false;
        for (TTestControl* child : children_)
            if (child->parentFont_)
                child->SyncFromParent();
    }
}

void TTestControl::SetParent(TTestControl* parent) {
    if (parent == parent_)
        return;
    // Walks up from the new parent before anything is changed. If A holds B and B holds C, putting
    // A into C meets A on the way up and throws, with the tree left intact.
    for (TTestControl* p = parent; p; p = p->parent_)
        if (p == this)
            throw EInvalidOperation("A control cannot be its own parent");
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        // Children are kept in the order in which they were given this parent, and GetChildren
        // returns them in that order.
        parent_->children_.push_back(this);
        SyncFromParent();
    }
}

void TTestControl::SetParentComponent(TComponent* parent) {
    // A null parent passes and detaches the control, while a component that is not a control is
    // refused by name.
    auto* control = dynamic_cast<TTestControl*>(parent);
    if (parent && !control)
        throw EInvalidOperation(Label(*parent) + " cannot hold controls");
    SetParent(control);
}

std::vector<TComponent*> TTestControl::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result;
    for (TTestControl* c : children_)
        if (c->Owner() == root)
            result.push_back(c);
    return result;
}

void TTestControl::Loaded() {
    // Logged before the inherited call, so the flags are those on entry.
    Log().push_back("Loaded " + Label(*this) + " " + StateFlags(*this));
    inherited::Loaded();
}

// --- TTestForm ---

const TClassInfo& TTestForm::StaticClass() {
    return DescribeClass<TTestForm>("TTestForm", TTestControl::StaticClass(), [](auto& b) {
        using C = TTestForm;
        b.Creatable();
        b.Int("ClientWidth", &C::ClientWidth, &C::SetClientWidth);
        b.Int("ClientHeight", &C::ClientHeight, &C::SetClientHeight);
        // Described again because a form starts with ParentFont off, unlike the other controls.
        b.Bool("ParentFont", &C::ParentFont, &C::SetParentFont).Default(0);
        b.Event("OnCreate", [](C& c) -> TNotifyEvent& { return c.OnCreate; });
    });
}

TTestForm::TTestForm(TComponent* owner) : TTestControl(owner) {
    SetParentFont(false);
}

std::vector<TComponent*> TTestForm::GetChildren(TComponent* root) const {
    std::vector<TComponent*> result = TTestControl::GetChildren(root);
    // As the root, a form also lists owned components that have no parent, such as timers.
    // Controls answer true to HasParent, so they are not listed twice.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                result.push_back(Components(i));
    return result;
}

// --- TTestPanel ---

const TClassInfo& TTestPanel::StaticClass() {
    return DescribeClass<TTestPanel>("TTestPanel", TTestControl::StaticClass(), [](auto& b) {
        using C = TTestPanel;
        b.Creatable();
        b.Enum("Align", kAlignNames, &C::Align, &C::SetAlign).Default(0);
        b.SetOf("Options", kOptionNames, &C::Options, &C::SetOptions)
            .Default(kDefaultOptions.Mask());
        b.Int("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Range(0, 100).Default(4);
        b.Int("Spaces", &C::Spaces, &C::SetSpaces).Default(10);
        b.Object("Background", &C::Background);
        b.Object("TitleFont", &C::TitleFont);
        b.Component("Buddy", &C::Buddy, &C::SetBuddy);
        b.Event("OnDocked", [](C& c) -> TNotifyEvent& { return c.OnDocked; });
    });
}

TTestPanel::TTestPanel(TComponent* owner)
    : TTestControl(owner), background_(std::make_unique<TTestBack>()),
      titleFont_(std::make_unique<TFont>()) {
    // The title font starts out different from a plain TFont, so its starting values are
    // particular to this class.
    titleFont_->SetName("Small Fonts");
    titleFont_->SetHeight(-9);
}

TTestPanel::~TTestPanel() = default;

void TTestPanel::SetBuddy(TComponent* c) {
    if (c == buddy_)
        return;
    // The old buddy is released before the new one is asked to report its end, so at most one such
    // link is held through this property.
    if (buddy_)
        buddy_->RemoveFreeNotification(this);
    buddy_ = c;
    if (buddy_)
        buddy_->FreeNotification(this);
}

void TTestPanel::Notification(TComponent* component, TOperation operation) {
    // The buddy is being freed: forget it without calling it again.
    if (operation == opRemove && component == buddy_)
        buddy_ = nullptr;
    inherited::Notification(component, operation);
}

// --- TTestButton ---

const TClassInfo& TTestButton::StaticClass() {
    return DescribeClass<TTestButton>("TTestButton", TTestControl::StaticClass(), [](auto& b) {
        using C = TTestButton;
        b.Creatable();
        b.Bool("Down", &C::Down, &C::SetDown).Default(0);
        b.Int("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
        b.Object("Glyph", &C::Glyph);
        // The bytes are copied out of the span, so the button does not depend on the reader's
        // buffer.
        b.Binary(
            "Data", [](const C& c) { return c.Data(); },
            [](C& c, std::span<const uint8_t> d) {
                c.SetData({d.begin(), d.end()});
            });
    });
}

TTestButton::TTestButton(TComponent* owner)
    : TTestControl(owner), glyph_(std::make_unique<TPicture>()) {}

TTestButton::~TTestButton() = default;

// --- TTestTimer ---

const TClassInfo& TTestTimer::StaticClass() {
    return DescribeClass<TTestTimer>("TTestTimer", TComponent::StaticClass(), [](auto& b) {
        using C = TTestTimer;
        b.Creatable();
        b.Bool("Enabled", &C::Enabled, &C::SetEnabled).Default(1);
        b.Int("Interval", &C::Interval, &C::SetInterval).Range(0, 3600000).Default(1000);
        b.Component("Target", &C::Target, &C::SetTarget);
        b.Event("OnTimer", [](C& c) -> TNotifyEvent& { return c.OnTimer; });
    });
}

TTestTimer::TTestTimer(TComponent* owner) : TComponent(owner) {
    ++gLive;
}

TTestTimer::~TTestTimer() {
    --gLive;
}

void TTestTimer::SetTarget(TComponent* c) {
    if (c == target_)
        return;
    // The same exchange as for a panel's buddy; a null target just ends the link.
    if (target_)
        target_->RemoveFreeNotification(this);
    target_ = c;
    if (target_)
        target_->FreeNotification(this);
}

void TTestTimer::Notification(TComponent* component, TOperation operation) {
    // Clears the pointer before the target is gone, so Target() gives null afterwards.
    if (operation == opRemove && component == target_)
        target_ = nullptr;
    inherited::Notification(component, operation);
}

void TTestTimer::Loaded() {
    Log().push_back("Loaded " + Label(*this) + " " + StateFlags(*this));
    inherited::Loaded();
}

void RegisterTestClasses() {
    RegisterClass(TTestControl::StaticClass());
    RegisterClass(TTestForm::StaticClass());
    RegisterClass(TTestPanel::StaticClass());
    RegisterClass(TTestButton::StaticClass());
    RegisterClass(TTestTimer::StaticClass());
}

} // namespace kw::streamtest
