// The bar's vocabulary: enumerations, the option set, the state after construction, the
// published properties and how a stored form keeps them.

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/stream/TextForm.h"

#include <algorithm>
#include <sstream>

namespace kw::test {
namespace {

// Pins the bar's vocabulary and its stored text form. Plain checks fix enum ordinals, one-byte
// sizes and option bits. The fixture then puts bars on a named form and compares their initial
// state, their published property list and the text WriteComponentText produces. WrittenNames
// reduces that text to the property names of one component, so the tests can check which names are
// written and in what order without parsing values. The classes must be registered and the
// components named before a form is written and read back.
static_assert(sizeof(TDockAlign) == 1 && sizeof(TDockBarStyle) == 1 && sizeof(TOption) == 1 &&
              sizeof(TkwDockBackStyle) == 1 && sizeof(TAlignChildren) == 1 &&
              sizeof(TParentType) == 1 && sizeof(T3DEffect) == 1);

// These numbers are a contract: inserting an enumerator in the middle shifts the later ones and
// fails here. The name tables are indexed by ordinal, so their sizes and one sample entry, index
// 10, are held as well.
TEST(DockBarTypes, OrdinalsFollowTheListedOrder) {
    EXPECT_EQ(static_cast<int>(dkFloat), 0);
    EXPECT_EQ(static_cast<int>(dkTop), 1);
    EXPECT_EQ(static_cast<int>(dkBottom), 2);
    EXPECT_EQ(static_cast<int>(dkLeft), 3);
    EXPECT_EQ(static_cast<int>(dkRight), 4);
    // The bar's Align relies on the dock values sharing their ordinals with TAlign.
    EXPECT_EQ(static_cast<int>(dkTop), static_cast<int>(alTop));
    EXPECT_EQ(static_cast<int>(dkBottom), static_cast<int>(alBottom));
    EXPECT_EQ(static_cast<int>(dkLeft), static_cast<int>(alLeft));
    EXPECT_EQ(static_cast<int>(dkRight), static_cast<int>(alRight));
    EXPECT_EQ(static_cast<int>(kwdWin97), 3);
    EXPECT_EQ(static_cast<int>(kwdGradient), 4);
    EXPECT_EQ(static_cast<int>(acAcross), 0);
    EXPECT_EQ(static_cast<int>(acDown), 1);
    EXPECT_EQ(static_cast<int>(acSide), 2);
    EXPECT_EQ(static_cast<int>(acTop), 3);
    EXPECT_EQ(static_cast<int>(ptCoolbar), 1);
    EXPECT_EQ(static_cast<int>(kw3Disabled), 8);
    EXPECT_EQ(kDockAlignNames.Names.size(), 5u);
    EXPECT_EQ(kOptionNames.Names.size(), 14u);
    EXPECT_EQ(kOptionNames.Names[10], "opSizeable");
}

// Each option takes the bit of its ordinal, and the default set is checked twice, member by member
// and as a whole mask. The true rows add up to 0x007 + 0x0E0 + 0xD00 = 0xDE7.
TEST(DockBarTypes, EachOptionHasItsBitAndTheDefaultSetIs0DE7) {
    struct Case {
        TOption option;
        uint32_t mask;
        bool inDefault;
    };
    const Case cases[] = {
        {opAllowFloat, 0x001, true},      {opAllowSideDock, 0x002, true},
        {opAllowTopBtmDock, 0x004, true}, {opAutoHide, 0x008, false},
        {opAutoSave, 0x010, false},       {opAutoAlign, 0x020, true},
        {opAutoSize, 0x040, true},        {opCaption, 0x080, true},
        {opCloseBox, 0x100, true},        {opLock, 0x200, false},
        {opSizeable, 0x400, true},        {opDblClkDock, 0x800, true},
        {opShareRow, 0x1000, false},      {opOverflow, 0x2000, false},
    };
    uint32_t all = 0;
    for (const Case& c : cases) {
        // The option's ordinal indexes its name, so a failed check inside the loop reports which
        // option it concerns.
        SCOPED_TRACE(kOptionNames.Names[static_cast<size_t>(c.option)]);
        EXPECT_EQ(TOptions{c.option}.Mask(), c.mask);
        EXPECT_EQ(kDefaultOptions.Contains(c.option), c.inDefault);
        // Collecting the masks proves that the table covers the whole range: a row missing from
        // the cases would leave its bit clear and the total would differ from 0x3FFF.
        all |= c.mask;
    }
    EXPECT_EQ(all, 0x3FFFu); // bits 14 and 15 belong to no option
    EXPECT_EQ(kDefaultOptions.Mask(), 0x0DE7u);
}

class DockBarModelTest : public DockBarTest {
  protected:
    // The base SetUp creates the form, so it must run before SetName. Naming the form and
    // registering both groups of classes prepares for the tests that write the form as text and
    // create its components again from that text.
    void SetUp() override {
        DockBarTest::SetUp();
        RegisterControlClasses();
        RegisterDockBarClasses();
        form->SetName("Form1");
    }

    // Names of the properties written at the top level of the named component's block,
    // in the order written (a nested object's dotted names count once, by their head).
    static std::vector<std::string> WrittenNames(const std::string& text, const std::string& name) {
        std::istringstream in(text);
        std::string line;
        std::string indent;
        bool inside = false;
        std::vector<std::string> out;
        while (std::getline(in, line)) {
            const size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            const std::string body = line.substr(first);
            if (!inside) {
                // Matching at position 0 with the colon included keeps "Bar1" from also matching
                // "Bar10". Until this header turns up, lines are skipped, whatever their depth.
                if (body.rfind("object " + name + ":", 0) == 0) {
                    inside = true;
                    indent = line.substr(0, first);
                }
                continue;
            }
            // Nested blocks close with an "end" of their own at a deeper indent, so only one at
            // the header's indent finishes the component.
            if (first == indent.size() && body == "end")
                break;
            // The component's own properties stand exactly two spaces deeper than its header. With
            // the header at indent 2 they are at 4, while those of a control inside it are at 6
            // and are passed over.
            if (first != indent.size() + 2 || body.rfind("object ", 0) == 0)
                continue;
            // A line without " = " carries no property assignment and is left out of the result.
            const size_t eq = body.find(" = ");
            if (eq == std::string::npos)
                continue;
            std::string prop = body.substr(0, eq);
            // "TitleFont.Name" becomes "TitleFont". Without a dot, find returns npos and substr
            // keeps the whole name.
            prop = prop.substr(0, prop.find('.'));
            // Comparing with the last entry merges only neighbouring repeats. A property that came
            // back later in the block would be listed twice and so upset an order check.
            if (out.empty() || out.back() != prop)
                out.push_back(prop);
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    }
};

// Passing false to NewBar gives the bar a parent but does not ask for its window, so Loaded has
// not run. The values below are therefore those left by construction, before any docking.
TEST_F(DockBarModelTest, NewBarHoldsItsInitialState) {
    TestBar* bar = NewBar(false);
    EXPECT_EQ(bar->Width(), 10);
    EXPECT_EQ(bar->Height(), 10);
    EXPECT_EQ(bar->FloatLeft(), 0);
    EXPECT_EQ(bar->FloatTop(), 0);
    EXPECT_EQ(bar->FloatWidth(), 0);
    EXPECT_EQ(bar->FloatHeight(), 0);
    EXPECT_EQ(bar->SpacesSize(), 10);
    EXPECT_EQ(bar->GapSize(), 0);
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Align(), alNone) << "Dock is stored but not applied before Loaded";
    EXPECT_EQ(bar->LastDock(), dkFloat);
    EXPECT_EQ(bar->SortOrientation(), 255);
    EXPECT_FALSE(bar->Initialized());
    EXPECT_EQ(bar->DockParent(), nullptr);
    EXPECT_EQ(bar->ParentForm(), nullptr);
    EXPECT_EQ(bar->Options(), kDefaultOptions);
    EXPECT_EQ(bar->Style(), kwdAuto);
    EXPECT_EQ(bar->BorderWidth(), 4);
    EXPECT_EQ(bar->BevelOuter(), bvNone);
    EXPECT_EQ(bar->Color(), clBtnFace);
    EXPECT_EQ(bar->TitleFont()->Name(), "Small Fonts");
    EXPECT_EQ(bar->TitleFont()->Size(), 7);
    EXPECT_EQ(bar->TitleFont()->Color(), clCaptionText);
    EXPECT_TRUE(bar->ControlList().Empty());
    ASSERT_NE(bar->Background(), nullptr);

    // The floating window exists from construction, owned by the bar and hidden, even though the
    // bar starts with Dock at dkTop. Its bounds are still empty.
    TDockForm* dock = bar->DockForm();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->Owner(), bar);
    EXPECT_EQ(dock->FDockBar, bar);
    EXPECT_FALSE(dock->FInNCActivate);
    EXPECT_EQ(dock->BorderStyle(), bsSingle);
    EXPECT_TRUE(dock->BorderIcons().Empty());
    EXPECT_FALSE(dock->AutoScroll());
    EXPECT_FALSE(dock->VertScrollBar().Visible());
    EXPECT_FALSE(dock->HorzScrollBar().Visible());
    EXPECT_FALSE(dock->Visible());
    EXPECT_EQ(dock->BoundsRect(), Rect(0, 0, 0, 0));
}

TEST_F(DockBarModelTest, PublishedPropertiesComeInTheirStoredOrder) {
    // The platform's own come first, then the bar's in declaration order.
    const std::vector<std::string> ahead = {"Name",   "Tag",    "Left", "Top",        "Width",
                                            "Height", "Cursor", "Hint", "HelpContext"};
    const std::vector<std::string> own = {
        "BorderWidth", "Caption",     "Color",       "Ctl3D",       "DragCursor", "DragMode",
        "Enabled",     "FloatHeight", "FloatLeft",   "FloatTop",    "FloatWidth", "Font",
        "Locked",      "Options",     "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
        "PopupMenu",   "ShowHint",    "Style",       "TabOrder",    "TabStop",    "TitleFont",
        "Visible",     "SpacesSize",  "OnHide",      "OnShow",      "OnPaint",    "OnClick",
        "OnDblClick",  "OnDragDrop",  "OnDragOver",  "OnEndDrag",   "OnEnter",    "OnExit",
        "OnMouseDown", "OnMouseMove", "OnMouseUp",   "OnResize",    "Dock",       "DockHeight",
        "DockWidth",   "OnDocked",    "Background",  "GapSize"};
    // The platform's controls have no drag-and-drop events to publish.
    const std::set<std::string> platformLacks = {"OnDragDrop", "OnDragOver", "OnEndDrag"};

    // The list comes from the class's type information, not from an instance, so no bar is needed
    // to examine it.
    std::vector<std::string> published;
    for (const TPropInfo* p : TkwDockBar::StaticClass().Properties())
        published.push_back(p->Name);

    std::vector<std::string> expected = ahead;
    // A drag-and-drop event drops out of the expected list only while it is truly unpublished.
    // Should the platform gain one, its place in the order is checked without editing this test.
    for (const std::string& n : own)
        if (!platformLacks.count(n) || Has(published, n))
            expected.push_back(n);
    // Published names that the expected list lacks are filtered out, so additional properties do
    // not fail the comparison. A missing, misplaced or doubled name still does.
    std::vector<std::string> listed;
    for (const std::string& n : published)
        if (std::find(expected.begin(), expected.end(), n) != expected.end())
            listed.push_back(n);
    EXPECT_EQ(listed, expected);
    // Not published: the panel's alignment, bevels, border style and repaint setting.
    for (const char* hidden : {"Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth",
                               "BorderStyle", "FullRepaint"})
        EXPECT_FALSE(Has(published, hidden)) << hidden;
}

TEST_F(DockBarModelTest, StoredFormLeavesOutDefaultsAndAlwaysWritesPlacement) {
    TestBar* bar = NewBar();
    bar->SetName("Bar1");
    const std::vector<std::string> names = WrittenNames(WriteComponentText(form), "Bar1");
    // An empty list would let the omitted checks below pass without proving anything, for instance
    // if the component's block was not found.
    ASSERT_FALSE(names.empty());
    for (const char* omitted : {"Options", "SpacesSize", "BorderWidth"})
        EXPECT_FALSE(Has(names, omitted)) << omitted;
    for (const char* written : {"Style", "Dock", "DockHeight", "DockWidth", "GapSize", "FloatLeft",
                                "FloatTop", "FloatWidth", "FloatHeight"})
        EXPECT_TRUE(Has(names, written)) << written;

    // Each of the three leaves its default: Options goes from 0xDE7 to 0x5E7, SpacesSize from 10
    // to 12 and BorderWidth from 4 to 2. That alone must make them appear in the text.
    bar->SetOptions(Without(bar->Options(), opDblClkDock));
    bar->SetSpacesSize(12);
    bar->SetBorderWidth(2);
    const std::vector<std::string> changed = WrittenNames(WriteComponentText(form), "Bar1");
    for (const char* now : {"Options", "SpacesSize", "BorderWidth"})
        EXPECT_TRUE(Has(changed, now)) << now;
}

TEST_F(DockBarModelTest, WrittenPropertiesFollowTheDeclarationOrder) {
    TestBar* bar = NewBar();
    bar->SetName("Bar1");
    // Options and SpacesSize are omitted at their defaults, so both are changed here to get them
    // into the output. BorderWidth deliberately stays at 4.
    bar->SetOptions(Without(bar->Options(), opCaption));
    bar->SetSpacesSize(12);
    bar->SetGapSize(3);
    const std::vector<std::string> names = WrittenNames(WriteComponentText(form), "Bar1");
    const std::vector<std::string> order = {"BorderWidth", "FloatHeight", "FloatLeft", "FloatTop",
                                            "FloatWidth",  "Options",     "Style",     "SpacesSize",
                                            "Dock",        "DockHeight",  "DockWidth", "GapSize"};
    std::vector<std::string> seen;
    for (const std::string& n : names)
        if (std::find(order.begin(), order.end(), n) != order.end())
            seen.push_back(n);
    // The first entry, BorderWidth, is skipped because it still has its default and is not
    // written. The other eleven names must appear exactly once and in this order.
    EXPECT_EQ(seen, std::vector<std::string>(order.begin() + 1, order.end()));
}

TEST_F(DockBarModelTest, StoredFormWithBarAndSpacersReadsBack) {
    TestBar* bar = NewBar();
    bar->SetName("Bar1");
    auto buttons = ThreeButtons(bar);
    buttons[0]->SetName("Button1");
    TkwSpace* space = NewSpace(bar, 200);
    space->SetName("Space1");
    bar->SetGapSize(2);
    // The spacer was added while SpacesSize was 10, so this change must reach a control already on
    // the bar. The 8 x 8 spacer read back below confirms the size.
    bar->SetSpacesSize(8);
    bar->SetStyle(kwdWin97);
    bar->SetOptions(Without(bar->Options(), opCloseBox));
    bar->SetCaption("Tools");
    ProcessPendingMessages();
    const std::string text = WriteComponentText(form);

    // The owning pointer frees the second form when the test ends. The original form stays alive
    // beside it, so lookups go through root and not through the fixture's form.
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    ASSERT_NE(root, nullptr);
    auto* read = dynamic_cast<TkwDockBar*>(root->FindComponent("Bar1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GapSize(), 2);
    EXPECT_EQ(read->SpacesSize(), 8);
    EXPECT_EQ(read->Style(), kwdWin97);
    EXPECT_EQ(read->Options(), Without(kDefaultOptions, opCloseBox));
    EXPECT_EQ(read->Caption(), "Tools");
    // The caption is stored once, on the bar, yet the floating window of the bar read back must
    // show it too.
    EXPECT_EQ(read->DockForm()->Caption(), "Tools");
    EXPECT_EQ(read->Dock(), dkTop);
    EXPECT_EQ(read->Align(), alTop) << "Loaded places the bar";
    auto* readSpace = dynamic_cast<TkwSpace*>(root->FindComponent("Space1"));
    ASSERT_NE(readSpace, nullptr);
    EXPECT_EQ(readSpace->Parent(), read);
    EXPECT_EQ(readSpace->Width(), 8);
    EXPECT_EQ(readSpace->Height(), 8);
    // Three buttons and one spacer. Only the first button was given a name, so the count also
    // shows that unnamed controls survive the round trip.
    EXPECT_EQ(read->ControlCount(), 4);
}

TEST_F(DockBarModelTest, AutoStyleReadsBackAsAutoWhateverTheLook) {
    TestBar* bar = NewBar();
    bar->SetName("Bar1");
    // The look is a global setting, so it is saved here and put back after the loop. The checks in
    // between are EXPECTs, which let the test run on to the restoring line when one fails.
    const bool before = NewStyleControls();
    for (bool newStyle : {false, true}) {
        SetNewStyleControls(newStyle);
        EXPECT_EQ(bar->Style(), kwdAuto);
        EXPECT_NE(WriteComponentText(form).find("Style = kwdAuto"), std::string::npos);
    }
    SetNewStyleControls(before);
}

} // namespace
} // namespace kw::test
