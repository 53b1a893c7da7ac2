// Component editors chosen by class, the default editor's double-click, and the
// enumeration property editor.

#include "DesignerTestSupport.h"
#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/designer/PropertyEditor.h"

#include <string>
#include <vector>

namespace kw::test {
namespace {

// An editor that says which registration made it and counts the verbs it runs.
class NamedEditor : public TComponentEditor {
  public:
    // Inside the parentheses, name means the parameter, which hides the member of the same name;
    // the string is moved from there into the member.
    NamedEditor(TComponent* c, TFormDesigner* d, std::string name)
        : TComponentEditor(c, d), name(std::move(name)) {}
    int GetVerbCount() override { return 2; }
    // The index is appended to the name, so verb 1 of an editor named "n" reads "n1".
    std::string GetVerb(int index) override { return name + IntToStr(index); }
    void ExecuteVerb(int index) override { executed.push_back(index); }

    std::string name;
    std::vector<int> executed;
};

// The lambda keeps its own copy of the name, because the registry calls the factory long after
// this function has returned.
TComponentEditorFactory Named(const std::string& name) {
    return [name](TComponent* c, TFormDesigner* d) {
        return std::unique_ptr<TComponentEditor>(new NamedEditor(c, d, name));
    };
}

// Returns a copy of the name, so callers may pass an editor that lives only until the end of the
// expression, as the tests do with EditorFor's result.
std::string EditorName(TComponentEditor& e) {
    auto* named = dynamic_cast<NamedEditor*>(&e);
    if (named)
        return named->name;
    return dynamic_cast<TDefaultEditor*>(&e) ? "default" : "other";
}

class ComponentEditorTest : public DesignerTest {
  protected:
    void SetUp() override {
        // The base SetUp must come first: it creates the form that the designer and the panel are
        // built on.
        DesignerTest::SetUp();
        designer = std::make_unique<TFormDesigner>(form);
        panel = new TPanel(form);
        panel->SetName("Panel1");
        panel->SetParent(form);
    }
    void TearDown() override {
        // The designer works on the form, so it has to go before the base TearDown frees the form
        // and the panel the form owns.
        designer.reset();
        DesignerTest::TearDown();
    }

    std::unique_ptr<TFormDesigner> designer;
    TPanel* panel = nullptr;
};

TEST_F(ComponentEditorTest, TheNearestRegisteredClassInTheChainGivesTheEditor) {
    auto* button = new TSpeedButton(form);
    EXPECT_EQ(EditorName(*designer->EditorFor(panel)), "default");

    RegisterComponentEditor(TCustomPanel::StaticClass(), Named("panels"));
    // TPanel has no editor of its own yet, so the lookup climbs to TCustomPanel. The button and
    // the form do not descend from that class and keep the default editor.
    EXPECT_EQ(EditorName(*designer->EditorFor(panel)), "panels");
    EXPECT_EQ(EditorName(*designer->EditorFor(button)), "default");
    EXPECT_EQ(EditorName(*designer->EditorFor(form)), "default");

    RegisterComponentEditor(TPanel::StaticClass(), Named("TPanel"));
    // Both TPanel and its ancestor are registered now, and the class closest to the component
    // wins.
    EXPECT_EQ(EditorName(*designer->EditorFor(panel)), "TPanel");
    // A later registration for a class replaces the earlier one.
    RegisterComponentEditor(TPanel::StaticClass(), Named("TPanel again"));
    auto editor = designer->EditorFor(panel);
    EXPECT_EQ(EditorName(*editor), "TPanel again");
    EXPECT_EQ(editor->Component(), panel);
    EXPECT_EQ(editor->Designer(), designer.get());
}

TEST_F(ComponentEditorTest, TheBaseEditorsDoubleClickRunsTheFirstVerb) {
    NamedEditor editor(panel, designer.get(), "n");
    editor.Edit();
    // The editor offers two verbs, but a double-click runs index 0 alone.
    EXPECT_EQ(editor.executed, std::vector<int>{0});

    TComponentEditor plain(panel, designer.get());
    EXPECT_EQ(plain.GetVerbCount(), 0);
    EXPECT_EQ(plain.GetVerb(0), "");
    plain.Edit(); // no verb to run
    EXPECT_EQ(designer->ModifiedCount(), 0);
}

TEST_F(ComponentEditorTest, TheDefaultEditorsDoubleClickOpensTheDefaultEventsHandler) {
    struct Case {
        const char* what;
        TComponent* component;
        const char* event;
        const char* handler;
    };
    auto* timer = new TTimer(form);
    timer->SetName("Timer1");
    // A handler's name is the component's name followed by the event's name without its "On":
    // Panel1 and OnClick give Panel1Click, Timer1 and OnTimer give Timer1Timer.
    const Case cases[] = {
        {"OnClick comes first", panel, "OnClick", "Panel1Click"},
        {"else the first event", timer, "OnTimer", "Timer1Timer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one designer, so each measures its change from the count the previous
        // case left.
        const int modifiedBefore = designer->ModifiedCount();
        const TPropInfo* event = c.component->ClassType().FindProperty(c.event);
        ASSERT_NE(event, nullptr);
        TDefaultEditor editor(c.component, designer.get());
        EXPECT_EQ(editor.GetVerbCount(), 0);
        editor.Edit();
        EXPECT_EQ(event->GetStr(*c.component), c.handler);
        EXPECT_EQ(designer->ShownMethod(), c.handler);
        EXPECT_EQ(designer->ModifiedCount(), modifiedBefore + 1);
        // Again: the handler is there already, so it is only shown.
        editor.Edit();
        EXPECT_EQ(event->GetStr(*c.component), c.handler);
        EXPECT_EQ(designer->ModifiedCount(), modifiedBefore + 1);
    }
}

TEST_F(ComponentEditorTest, TheDefaultEditorLeavesABoundHandlerAndANamelessComponentAlone) {
    // With a handler bound beforehand, the double-click shows that name and does not create
    // Panel1Click.
    panel->OnClick().Bind("SharedClick");
    TDefaultEditor(panel, designer.get()).Edit();
    EXPECT_EQ(panel->OnClick().HandlerName(), "SharedClick");
    EXPECT_EQ(designer->ShownMethod(), "SharedClick");

    // Handler names start with the component's name, so without one no handler is made. The count
    // of zero below also covers the panel above, whose binding did not go through the designer.
    auto* nameless = new TPanel(form);
    TDefaultEditor(nameless, designer.get()).Edit();
    EXPECT_EQ(nameless->OnClick().HandlerName(), "");
    EXPECT_EQ(designer->ModifiedCount(), 0);
    TDefaultEditor(nullptr, designer.get()).Edit(); // nothing to edit
}

class EnumPropertyTest : public ComponentEditorTest {
  protected:
    // Looks the property up on TPanel, so the name must be one that TPanel or an ancestor
    // publishes.
    const TPropInfo& Prop(const char* name) {
        const TPropInfo* p = TPanel::StaticClass().FindProperty(name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }
};

TEST_F(EnumPropertyTest, ListsEveryValueNameAndShowsTheCurrentOne) {
    TEnumProperty editor(designer.get(), panel, Prop("Align"));
    // Compares addresses: the editor must return the shared description of the enumeration, not an
    // equal copy.
    EXPECT_EQ(editor.GetPropType(), &AlignNames());
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& v) { values.push_back(v); });
    EXPECT_EQ(values, AlignNames().Names);
    EXPECT_EQ(editor.GetValue(), "alNone");
    EXPECT_TRUE(editor.GetAttributes().Contains(paValueList));
}

TEST_F(EnumPropertyTest, SetsByNameAndTellsTheDesignerOfAChangeOnly) {
    TEnumProperty editor(designer.get(), panel, Prop("Align"));
    // Names are matched without regard to case, while GetValue returns the declared spelling.
    editor.SetValue("albottom");
    EXPECT_EQ(panel->Align(), alBottom);
    EXPECT_EQ(editor.GetValue(), "alBottom");
    EXPECT_EQ(designer->ModifiedCount(), 1);
    // Setting the value the property already has must not mark the form as modified.
    editor.SetValue("alBottom");
    EXPECT_EQ(designer->ModifiedCount(), 1);

    EXPECT_THROW(editor.SetValue("alMiddle"), EPropertyError);
    // A rejected name leaves both the property and the modified count as they were.
    EXPECT_EQ(panel->Align(), alBottom);
    EXPECT_EQ(designer->ModifiedCount(), 1);
}

TEST_F(EnumPropertyTest, TheBaseEditorShowsNumbersAndTextAndTakesNothing) {
    TPropertyEditor width(designer.get(), panel, Prop("BevelWidth"));
    EXPECT_EQ(width.GetValue(), "1");
    EXPECT_EQ(width.GetPropType(), nullptr);
    // The base editor ignores the new text without an error, so BevelWidth keeps its 1.
    width.SetValue("7");
    EXPECT_EQ(panel->BevelWidth(), 1);
    std::vector<std::string> values;
    width.GetValues([&](const std::string& v) { values.push_back(v); });
    EXPECT_TRUE(values.empty());

    panel->SetCaption("Hello");
    EXPECT_EQ(TPropertyEditor(designer.get(), panel, Prop("Caption")).GetValue(), "Hello");
    // Font is neither a number nor text, so the base editor shows a fixed placeholder.
    EXPECT_EQ(TPropertyEditor(designer.get(), panel, Prop("Font")).GetValue(), "(unknown)");
    // An ordinal that has no name in the enumeration comes back as its number in text form.
    EXPECT_EQ(GetEnumName(AlignNames(), 9), "9");
}

} // namespace
} // namespace kw::test
