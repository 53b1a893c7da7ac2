/*
 * Drives property values through text and back on a test component whose class description has one
 * property for each builder call used here. The fixture owns a small tree, a root with two named
 * children, and the tests work on the first child. A path is resolved to an object and a property
 * description, text is assigned through them, and the value is formatted again. The root goes
 * along with each assignment because a component reference is given as a name to be found in that
 * tree.
 */
#include "tools/PropertyText.h"

#include "kwdock/core/Component.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Color.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

enum class TSide : uint8_t { sdNone, sdTop, sdLeft };
enum class TFlag : uint8_t { fgA, fgB, fgC };
using TFlags = TSet<TFlag>;
// Names carry no numbers, so their position is the link to the enum: sdLeft has value 2 and is the
// third name. Keep both lists in the order of the enums above.
const TEnumNames kSideNames{"TSide", {"sdNone", "sdTop", "sdLeft"}};
const TEnumNames kFlagNames{"TFlags", {"fgA", "fgB", "fgC"}};

// Gives the gadget a nested object with a property of its own, so that a dotted path such as
// Look.Side has somewhere to lead.
class TLook : public TPersistent {
    KW_CLASS(TLook, TPersistent)

  public:
    TSide Side() const { return side_; }
    void SetSide(TSide v) { side_ = v; }

  private:
    TSide side_ = TSide::sdNone;
};

const TClassInfo& TLook::StaticClass() {
    return DescribeClass<TLook>("TLook", TPersistent::StaticClass(), [](auto& b) {
        b.Enum("Side", kSideNames, &TLook::Side, &TLook::SetSide);
    });
}

// One property of every kind.
class TGadget : public TComponent {
    KW_CLASS(TGadget, TComponent)

  public:
    using TComponent::TComponent;
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    int Cursor() const { return cursor_; }
    void SetCursor(int v) { cursor_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    TSide Side() const { return side_; }
    void SetSide(TSide v) { side_ = v; }
    TFlags Flags() const { return flags_; }
    void SetFlags(TFlags v) { flags_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    // There is no setter. The object is a member of the gadget, so the pointer is never null and
    // text reaches it only through its own properties; assigning to Look itself is an error.
    TLook* Look() { return &look_; }
    TComponent* Buddy() const { return buddy_; }
    void SetBuddy(TComponent* v) { buddy_ = v; }
    std::vector<uint8_t> Data() const { return data_; }
    // Copies the bytes, because a span only views memory that belongs to the caller.
    void SetData(std::span<const uint8_t> v) { data_.assign(v.begin(), v.end()); }
    TNotifyEvent& OnPing() { return onPing_; }

  private:
    int size_ = 0;
    int cursor_ = 0;
    bool flag_ = false;
    TSide side_ = TSide::sdNone;
    TFlags flags_;
    TColor color_ = clBlack;
    std::string caption_;
    TLook look_;
    // Refers to another gadget without owning it; in the fixture both belong to the root.
    TComponent* buddy_ = nullptr;
    std::vector<uint8_t> data_;
    TNotifyEvent onPing_;
};

const TClassInfo& TGadget::StaticClass() {
    // The order of these calls is the order the listing test expects, after the inherited Name and
    // Tag. A property added here needs its name in that list too.
    return DescribeClass<TGadget>("TGadget", TComponent::StaticClass(), [](auto& b) {
        // The upper limit is what makes the text 101 an error further down. Cursor has no range,
        // so the negative -21 can be assigned.
        b.Int("Size", &TGadget::Size, &TGadget::SetSize).Range(0, 100);
        b.Int("Cursor", &TGadget::Cursor, &TGadget::SetCursor);
        b.Bool("Flag", &TGadget::Flag, &TGadget::SetFlag);
        b.Enum("Side", kSideNames, &TGadget::Side, &TGadget::SetSide);
        b.SetOf("Flags", kFlagNames, &TGadget::Flags, &TGadget::SetFlags);
        b.Color("Color", &TGadget::Color, &TGadget::SetColor);
        b.Str("Caption", &TGadget::Caption, &TGadget::SetCaption);
        b.Object("Look", &TGadget::Look);
        b.Component("Buddy", &TGadget::Buddy, &TGadget::SetBuddy);
        b.Binary("Data", &TGadget::Data, &TGadget::SetData);
        b.Event("OnPing", &TGadget::OnPing);
    });
}

class PropertyTextTest : public ::testing::Test {
  protected:
    PropertyTextTest() {
        // The root has no owner and must be freed by the fixture. The children get it as their
        // owner, and they need names because Buddy is assigned by name.
        root_ = new TGadget(nullptr);
        root_->SetName("Root");
        gadget_ = new TGadget(root_);
        gadget_->SetName("Gadget1");
        other_ = new TGadget(root_);
        other_->SetName("Other");
    }
    ~PropertyTextTest() override { root_->Free(); }

    // Sets the property from text and gives how it reads back.
    std::string RoundTrip(const std::string& path, const std::string& text) {
        // Target is the object holding the last part of the path: for Look.Side it is the TLook,
        // not the gadget. Both calls below must therefore use Target.
        const TPropertyRef ref = ResolveProperty(*gadget_, path);
        AssignProperty(*ref.Target, *ref.Info, text, root_);
        return FormatProperty(*ref.Target, *ref.Info);
    }

    TGadget* root_;
    TGadget* gadget_;
    TGadget* other_;
};

TEST_F(PropertyTextTest, ValuesReadAndShowInStoredFormSyntax) {
    // Each entry is a path, the text assigned and the text expected back. They differ where the
    // input is not in stored form: sdleft gets its declared case, [fgC, fgA] comes back in enum
    // order, -21 as a name and 0A0b in capitals. The entries share one gadget, so a later one
    // overwrites an earlier one.
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"Size", {"42", "42"}},
        {"Cursor", {"crHandPoint", "crHandPoint"}}, // an integer with a name
        {"Cursor", {"-21", "crHandPoint"}},
        {"Flag", {"true", "True"}},
        {"Side", {"sdleft", "sdLeft"}},
        {"Flags", {"[fgC, fgA]", "[fgA, fgC]"}},
        {"Flags", {"[]", "[]"}},
        {"Color", {"clRed", "clRed"}},
        {"Color", {"$00010203", "$00010203"}},
        {"Caption", {"'it''s'#13'x'", "'it''s'#13'x'"}},
        {"Look.Side", {"sdTop", "sdTop"}},
        {"Buddy", {"Other", "Other"}},
        {"Buddy", {"nil", "nil"}},
        {"Data", {"{0A0b}", "{0A0B}"}},
    };
    for (const auto& [path, io] : cases)
        EXPECT_EQ(RoundTrip(path, io.first), io.second) << path << " = " << io.first;
    // Looks at the values themselves, since reading and writing text could share a mistake and
    // still agree with each other.
    EXPECT_EQ(gadget_->Look()->Side(), TSide::sdTop);
    EXPECT_EQ(gadget_->Data(), (std::vector<uint8_t>{0x0A, 0x0B}));
}

TEST_F(PropertyTextTest, CanonicalTextMakesSpellingsOfOneValueEqual) {
    const TPropInfo& flags = *TGadget::StaticClass().FindProperty("Flags");
    EXPECT_EQ(CanonicalPropertyText(flags, "[fgB,fgA]", root_), "[fgA, fgB]");
    const TPropInfo& color = *TGadget::StaticClass().FindProperty("Color");
    // Red is the lowest byte of a colour, so $000000FF and clRed are the same value.
    EXPECT_EQ(CanonicalPropertyText(color, "$000000FF", root_), "clRed");
    // Nothing is set by it.
    EXPECT_EQ(gadget_->Flags(), TFlags{});
}

TEST_F(PropertyTextTest, UnsetReferencesAndHandlersShowAsNilNestedObjectsByClass) {
    // Needs a fresh gadget: no handler is assigned and the byte vector is empty.
    EXPECT_EQ(FormatProperty(*gadget_, *TGadget::StaticClass().FindProperty("OnPing")), "nil");
    EXPECT_EQ(FormatProperty(*gadget_, *TGadget::StaticClass().FindProperty("Data")), "{}");
    EXPECT_EQ(FormatProperty(*gadget_, *TGadget::StaticClass().FindProperty("Look")), "(TLook)");
}

TEST_F(PropertyTextTest, ListingFlattensNestedObjectsInDeclarationOrder) {
    const auto props = ListProperties(*gadget_);
    std::vector<std::string> names;
    for (const auto& [name, text] : props)
        names.push_back(name);
    // Look has no entry of its own; Look.Side stands in its place between Caption and Buddy.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Size", "Cursor", "Flag", "Side",
                                               "Flags", "Color", "Caption", "Look.Side", "Buddy",
                                               "Data", "OnPing"}));
}

TEST_F(PropertyTextTest, WrongValuesAndPathsAreConvertErrorsThatSayWhy) {
    // Each text fails for its own reason, among them a wrong type, a missing bracket or brace, an
    // unknown name, an open quote, and a second number left over in "1 2".
    const std::pair<std::string, std::string> bad[] = {
        {"Size", "'ten'"},    {"Size", "101"},         {"Flag", "yes"},     {"Side", "sdBottom"},
        {"Flags", "fgA"},     {"Flags", "[fgA, fgZ]"}, {"Color", "clNope"}, {"Caption", "plain"},
        {"Buddy", "Nobody"},  {"Data", "12"},          {"Look", "sdTop"},   {"Size", "1 2"},
        {"Caption", "'open"},
    };
    for (const auto& [path, text] : bad) {
        // Stands outside the expectation on purpose: these paths are good, so the error has to
        // come from the assignment.
        const TPropertyRef ref = ResolveProperty(*gadget_, path);
        EXPECT_THROW(AssignProperty(*ref.Target, *ref.Info, text, root_), EConvertError)
            << path << " = " << text;
    }
    EXPECT_THROW(ResolveProperty(*gadget_, "Nope"), EConvertError);
    // Size is a number, so a path cannot go on through it.
    EXPECT_THROW(ResolveProperty(*gadget_, "Size.Side"), EConvertError);
    EXPECT_THROW(ResolveProperty(*gadget_, "Look.Nope"), EConvertError);
    // Refused text must leave the old value alone. "1 2" would show a 1 here if the number were
    // stored before the rest was checked.
    EXPECT_EQ(gadget_->Size(), 0);
}

} // namespace
} // namespace kw
