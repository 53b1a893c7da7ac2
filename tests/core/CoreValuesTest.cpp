/*
 * Checks the core building blocks by comparing results with hand-worked values: rectangle
 * arithmetic, file names and strict integer parsing, list sorting, object assignment and property
 * descriptions. The small classes in the unnamed namespaces exist to drive the library's base
 * classes: Alpha, Beta and Gamma cover the ways an assignment can succeed or fail, and Basket is
 * described, registered, created by name and then read and written through its property table. The
 * tests share no objects, but registering Basket changes a registry that outlives the object
 * created from it, so that test unregisters the class when it ends.
 */
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/core/List.h"
#include "kwdock/core/Persistent.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"

#include <gtest/gtest.h>

using namespace kw;

// A rectangle from 10 to 30 holds x = 10 up to 29, so two rectangles that share an edge never both
// claim a point. An all-zero rectangle therefore holds nothing, not even its own corner.
TEST(Geometry, ContainmentExcludesRightAndBottomEdges) {
    const TRect r = Rect(10, 20, 30, 40);
    EXPECT_TRUE(PtInRect(r, Point(10, 20)));
    EXPECT_TRUE(PtInRect(r, Point(29, 39)));
    EXPECT_FALSE(PtInRect(r, Point(30, 25)));
    EXPECT_FALSE(PtInRect(r, Point(15, 40)));
    EXPECT_FALSE(PtInRect(TRect{}, Point(0, 0)));
    EXPECT_FALSE(PtInRect(Rect(5, 5, 2, 2), Point(3, 3))); // inverted holds nothing
}

TEST(Geometry, BoundsInflateOffsetIntersect) {
    TRect r = Bounds(4, 5, 10, 20);
    EXPECT_EQ(r, Rect(4, 5, 14, 25));
    EXPECT_EQ(r.Width(), 10);
    // A negative amount shrinks every side: 4,5,14,25 becomes 5,6,13,24, so the width falls by
    // two, from 10 to 8.
    InflateRect(r, -1, -1);
    EXPECT_EQ(r, Rect(5, 6, 13, 24));
    InflateRect(r, -5, -5); // may invert: nothing clamps
    EXPECT_EQ(r, Rect(10, 11, 8, 19));
    OffsetRect(r, -10, 1);
    EXPECT_EQ(r, Rect(0, 12, -2, 20));
    TRect i;
    // The two rectangles share only the edge x = 10. The overlap would run from 10 to 10, which is
    // empty, so the result is false.
    EXPECT_FALSE(IntersectRect(i, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_TRUE(IntersectRect(i, Rect(0, 0, 10, 10), Rect(5, -5, 20, 5)));
    // The overlap takes the larger left and top and the smaller right and bottom: max(0,5),
    // max(0,-5), min(10,20), min(10,5).
    EXPECT_EQ(i, Rect(5, 0, 10, 5));
}

TEST(Strings, FileNames) {
    struct Case {
        const char* in;
        const char* ini;
        const char* name;
    } cases[] = {
        {"/opt/app/Tool.exe", "/opt/app/Tool.ini", "Tool.exe"},
        {"/opt/app/tool", "/opt/app/tool.ini", "tool"},
        {"/opt/a.b/tool", "/opt/a.b/tool.ini", "tool"},
        {"rel/x.tar.gz", "rel/x.tar.ini", "x.tar.gz"},
        {"Tool", "Tool.ini", "Tool"},
    };
    // Only a dot after the last slash starts an extension, so "/opt/a.b/tool" gains ".ini" at its
    // end and keeps the dotted folder. With several dots only the last part is replaced:
    // "x.tar.gz" becomes "x.tar.ini".
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeFileExt(c.in, ".ini"), c.ini) << c.in;
        EXPECT_EQ(ExtractFileName(c.in), c.name) << c.in;
    }
    EXPECT_EQ(ExtractFileName(ChangeFileExt("/x/y/App.bin", ".ini")), "App.ini");
    EXPECT_FALSE(ApplicationExeName().empty());
    EXPECT_EQ(ApplicationExeName().front(), '/');
}

TEST(Strings, StrictIntegers) {
    EXPECT_EQ(TryStrToInt(" 42 "), 42);
    EXPECT_EQ(TryStrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(TryStrToInt("+7"), 7);
    // Blanks are accepted around a number but not inside it, and the whole text must be used up.
    // The value 2147483648 is one past the largest int, and the twenty nines exceed 64 bits too,
    // so a parser that only narrows a wider result would still be caught.
    for (const char* bad : {"", "-", "2147483648", "0x10", "12abc", "1 2", "99999999999999999999"})
        EXPECT_FALSE(TryStrToInt(bad).has_value()) << bad;
}

namespace {
struct Item {
    int key;
    int id;
};
} // namespace

TEST(List, SortIsThePlatformQuicksort) {
    // Equal keys come out in the order this exact procedure leaves them.
    std::vector<Item> items = {{1, 0}, {0, 1}, {1, 2}, {0, 3}, {1, 4}};
    TList<Item> list;
    for (auto& i : items)
        list.Add(&i);
    // The comparison needs only the sign of the difference. The keys here are small, so the
    // subtraction cannot overflow.
    list.Sort([](Item* a, Item* b) { return a->key - b->key; });
    std::vector<int> ids;
    for (Item* i : list)
        ids.push_back(i->id);
    // Traced by hand through the procedure: pivot id 2; swaps 0<->4 and 2<->3; then the
    // left range 0..2 and then the range 3..4.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 4, 0, 2}));

    std::vector<Item> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({(i * 7919) % 101, i});
    // The list holds pointers into the vector, so the vector must be full first: a later push_back
    // could move the items and leave the pointers dangling. With 200 items and 101 possible keys,
    // many keys occur twice.
    TList<Item> big;
    for (auto& i : many)
        big.Add(&i);
    big.Sort([](Item* a, Item* b) { return a->key - b->key; });
    for (int i = 1; i < big.Count(); ++i)
        EXPECT_LE(big[i - 1]->key, big[i]->key);
    // Valid indexes run from 0 to 199, so 200 is the first one past the end.
    EXPECT_THROW(big.Items(200), EListError);
    EXPECT_THROW(big.Delete(-1), EListError);
}

namespace {
class Alpha : public TPersistent {
    KW_CLASS(Alpha, TPersistent)
  public:
    int value = 0;
    void Assign(const TPersistent* source) override {
        // The cast gives null both for another class and for a null source. Both cases go on to
        // the inherited method, which asks the source to convert itself or raises the error.
        if (auto* a = dynamic_cast<const Alpha*>(source)) {
            value = a->value;
            return;
        }
        inherited::Assign(source);
    }
};
class Beta : public TPersistent {
    KW_CLASS(Beta, TPersistent)
  public:
    int value = 0;

  protected:
    // Beta knows how to put itself into an Alpha.
    void AssignTo(TPersistent* dest) const override {
        if (auto* a = dynamic_cast<Alpha*>(dest)) {
            // The factor of ten marks the path: a result of 40 from a value of 4 can only have
            // come through here, not from a plain copy.
            a->value = value * 10;
            return;
        }
        inherited::AssignTo(dest);
    }
};
class Gamma : public TPersistent {
    KW_CLASS(Gamma, TPersistent)
};
const TClassInfo& Alpha::StaticClass() {
    // The empty function adds no properties of its own, so the description carries just the name
    // and the parent. The name given here is the one that appears in conversion errors.
    return DescribeClass<Alpha>("Alpha", TPersistent::StaticClass(), [](auto&) {});
}
const TClassInfo& Beta::StaticClass() {
    return DescribeClass<Beta>("Beta", TPersistent::StaticClass(), [](auto&) {});
}
const TClassInfo& Gamma::StaticClass() {
    return DescribeClass<Gamma>("Gamma", TPersistent::StaticClass(), [](auto&) {});
}
} // namespace

TEST(Persistent, AssignFallsBackToAssignToThenRaisesTheConversionError) {
    Alpha a, a2;
    Beta b;
    Gamma g;
    a2.value = 3;
    a.Assign(&a2);
    EXPECT_EQ(a.value, 3);
    b.value = 4;
    // Alpha does not know Beta, so the call passes from Alpha::Assign to the inherited one and
    // from there to Beta::AssignTo, which writes 4 * 10 into a.
    a.Assign(&b);
    EXPECT_EQ(a.value, 40);
    try {
        // Gamma takes nothing and Alpha offers no AssignTo, so both routes are exhausted and the
        // error names the source first, then the target.
        g.Assign(&a);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a Alpha to a Gamma");
    }
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
    EXPECT_TRUE(a.InheritsFrom(TPersistent::StaticClass()));
    EXPECT_FALSE(a.InheritsFrom(Beta::StaticClass()));
    EXPECT_EQ(b.ClassName(), "Beta");
}

namespace {
enum class Fruit : uint8_t { Apple, Pear, Plum };
using Fruits = TSet<Fruit>;
// The names stand in the order of the enumerators, because a property works with the ordinal
// number: 0 is Apple, 2 is Plum.
const TEnumNames kFruitNames{"TFruit", {"Apple", "Pear", "Plum"}};

class Basket : public TComponent {
    KW_CLASS(Basket, TComponent)
  public:
    using TComponent::TComponent;
    Fruit Kind() const { return kind_; }
    void SetKind(Fruit f) { kind_ = f; }
    Fruits Content() const { return content_; }
    void SetContent(Fruits f) { content_ = f; }
    uint16_t Size() const { return size_; }
    void SetSize(uint16_t s) { size_ = s; }

  private:
    Fruit kind_ = Fruit::Pear;
    Fruits content_{Fruit::Apple};
    uint16_t size_ = 10;
};
const TClassInfo& Basket::StaticClass() {
    return DescribeClass<Basket>("TBasket", TComponent::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Enum("Kind", kFruitNames, &Basket::Kind, &Basket::SetKind);
        // A set's default is a bit mask, one bit per ordinal, so 1 means just Apple. It has to
        // agree with the initial value of content_, as does the 10 for size_; otherwise a new
        // object would already count as changed.
        b.SetOf("Content", kFruitNames, &Basket::Content, &Basket::SetContent).Default(1);
        b.Int("Size", &Basket::Size, &Basket::SetSize).Default(10);
    });
}
} // namespace

TEST(TypeInfo, PropertiesInDeclarationOrderWithDefaultsAndRanges) {
    const TClassInfo& cls = Basket::StaticClass();
    std::vector<std::string> names;
    for (const TPropInfo* p : cls.Properties())
        names.push_back(p->Name);
    // Inherited properties come first, then the class's own in the order they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Kind", "Content", "Size"}));
    const TPropInfo* size = cls.FindProperty("size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->MaxValue, 65535);

    // Creation by name looks the class up under its described name "TBasket", so registration has
    // to come before it.
    RegisterClass(cls);
    TOwnedPtr<TComponent> basket(CreateComponentByName("TBasket", nullptr));
    ASSERT_TRUE(basket);
    EXPECT_TRUE(cls.FindProperty("Kind")->ShouldStore(*basket)); // no default: always
    EXPECT_FALSE(cls.FindProperty("Content")->ShouldStore(*basket));
    EXPECT_FALSE(size->ShouldStore(*basket));
    size->SetOrd(*basket, 12);
    // Bits 1 and 2 are set and bit 0 is clear, which replaces Apple with Pear and Plum.
    cls.FindProperty("Content")->SetOrd(*basket, 0b110);
    EXPECT_TRUE(size->ShouldStore(*basket));
    EXPECT_EQ(static_cast<Basket&>(*basket).Content(), (Fruits{Fruit::Pear, Fruit::Plum}));
    EXPECT_THROW(CreateComponentByName("TNoSuchThing", nullptr), EClassNotFound);
    UnregisterClass(cls);
}
