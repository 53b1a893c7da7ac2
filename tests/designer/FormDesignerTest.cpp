// The designer host: unique names on the designed form, the selection, change reports,
// and references that do not outlive what they name.

#include "kwdock/designer/FormDesigner.h"

#include "DesignerTestSupport.h"
#include "kwdock/controls/ExtCtrls.h"

namespace kw::test {
namespace {

using FormDesignerTest = DesignerTest;

TComponent* Named(TComponent* owner, const char* name) {
    auto* c = new TPanel(owner);
    c->SetName(name);
    return c;
}

TEST_F(FormDesignerTest, UniqueNameTakesTheSmallestFreeNumber) {
    TFormDesigner designer(form);
    EXPECT_EQ(designer.Form(), form);
    EXPECT_EQ(designer.UniqueName("Panel"), "Panel1");
    Named(form, "Panel1");
    Named(form, "PANEL2");
    Named(form, "Panel4");
    EXPECT_EQ(designer.UniqueName("Panel"), "Panel3");
    // The form's own name is taken too; components of other owners are not.
    form->SetName("Box1");
    TPanel other(nullptr);
    Named(&other, "Label1");
    EXPECT_EQ(designer.UniqueName("Box"), "Box2");
    EXPECT_EQ(designer.UniqueName("Label"), "Label1");
}

TEST_F(FormDesignerTest, TheSelectionFollowsSelectCallsAndForgetsFreedComponents) {
    TFormDesigner designer(form);
    EXPECT_EQ(designer.Selection(), nullptr);
    TComponent* a = Named(form, "A1");
    TComponent* b = Named(form, "B1");
    designer.SelectComponent(a);
    EXPECT_EQ(designer.Selection(), a);
    designer.SelectComponent(b);
    EXPECT_EQ(designer.Selection(), b);
    a->Free(); // no longer selected: nothing changes
    EXPECT_EQ(designer.Selection(), b);
    b->Free();
    EXPECT_EQ(designer.Selection(), nullptr);

    designer.SelectComponent(form);
    designer.SelectComponent(nullptr);
    EXPECT_EQ(designer.Selection(), nullptr);
    EXPECT_EQ(designer.Form(), form); // deselecting the form still follows the form
    designer.SelectComponent(Named(form, "C1"));
    FreeAndNil(form);
    EXPECT_EQ(designer.Form(), nullptr);
    EXPECT_EQ(designer.Selection(), nullptr);
    EXPECT_EQ(designer.UniqueName("C"), "C1");
}

TEST_F(FormDesignerTest, EveryModifiedCallIsCounted) {
    TFormDesigner designer(form);
    EXPECT_EQ(designer.ModifiedCount(), 0);
    designer.Modified();
    designer.Modified();
    EXPECT_EQ(designer.ModifiedCount(), 2);
}

} // namespace
} // namespace kw::test
