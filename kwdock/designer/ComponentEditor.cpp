/*
 * Keeps the table that maps classes to editor factories and supplies the two basic editors.
 * GetComponentEditor walks from a component's class up through its parents and calls the first
 * factory it finds, falling back to TDefaultEditor. Classes are compared by the address of their
 * TClassInfo, so a registered TClassInfo must outlive its entry.
 */
#include "kwdock/designer/ComponentEditor.h"

#include "kwdock/core/Component.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/FormDesigner.h"

#include <vector>

namespace kw {

namespace {

struct TEditorEntry {
    const TClassInfo* Class;
    TComponentEditorFactory Factory;
};

std::vector<TEditorEntry>& Editors() {
    static std::vector<TEditorEntry> editors;
    return editors;
}

// Matches this exact class only; GetComponentEditor does the climb to base classes. The pointer
// leads into the vector, so it holds only until the table changes.
const TComponentEditorFactory* FactoryFor(const TClassInfo& cls) {
    for (const TEditorEntry& e : Editors())
        if (e.Class == &cls)
            return &e.Factory;
    return nullptr;
}

// The event a double-click opens: the first of these names, else the first event.
const TPropInfo* DefaultEvent(const TClassInfo& cls) {
    const std::vector<const TPropInfo*> props = cls.Properties();
    // The names form the outer loop, so their order decides and not the order of the properties: a
    // class with OnClick and OnChange gets OnChange.
    for (const char* name : {"OnCreate", "OnChange", "OnClick"})
        for (const TPropInfo* p : props)
            if (p->Kind == TPropKind::Event && SameText(p->Name, name))
                return p;
    for (const TPropInfo* p : props)
        if (p->Kind == TPropKind::Event)
            return p;
    return nullptr;
}

} // namespace

TComponentEditor::TComponentEditor(TComponent* component, TFormDesigner* designer)
    : component_(component), designer_(designer) {}

int TComponentEditor::GetVerbCount() {
    return 0;
}

std::string TComponentEditor::GetVerb(int) {
    return {};
}

void TComponentEditor::ExecuteVerb(int) {}

void TComponentEditor::Edit() {
    if (GetVerbCount() > 0)
        ExecuteVerb(0);
}

void TDefaultEditor::Edit() {
    TComponent* c = Component();
    if (!c || !Designer())
        return;
    const TPropInfo* event = DefaultEvent(c->ClassType());
    if (!event)
        return;
    std::string handler = event->GetStr(*c);
    if (handler.empty()) {
        // A component without a name cannot give its handler one.
        if (c->Name().empty())
            return;
        std::string_view eventName = event->Name;
        // For a component Button1, OnClick gives the handler Button1Click. An event called just
        // "On" keeps its whole name, as nothing would be left.
        if (eventName.size() > 2 && SameText(eventName.substr(0, 2), "On"))
            eventName.remove_prefix(2);
        handler = c->Name() + std::string(eventName);
        event->SetStr(*c, handler);
        // Only binding a new handler changes the form; opening an existing one is not reported.
        Designer()->Modified();
    }
    Designer()->ShowMethod(handler);
}

void RegisterComponentEditor(const TClassInfo& cls, TComponentEditorFactory factory) {
    for (TEditorEntry& e : Editors())
        if (e.Class == &cls) {
            // Replacing in place keeps one entry per class, so the first match in FactoryFor is
            // the only one.
            e.Factory = std::move(factory);
            return;
        }
    Editors().push_back({&cls, std::move(factory)});
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component,
                                                     TFormDesigner* designer) {
    if (component)
        for (const TClassInfo* cls = &component->ClassType(); cls; cls = cls->Parent())
            if (const TComponentEditorFactory* f = FactoryFor(*cls))
                return (*f)(component, designer);
    return std::make_unique<TDefaultEditor>(component, designer);
}

void ClearComponentEditors() {
    Editors().clear();
}

void UnregisterComponentEditor(const TClassInfo& cls) {
    std::erase_if(Editors(), [&cls](const TEditorEntry& e) { return e.Class == &cls; });
}

std::vector<const TClassInfo*> ComponentEditorClasses() {
    std::vector<const TClassInfo*> classes;
    for (const TEditorEntry& e : Editors())
        classes.push_back(e.Class);
    return classes;
}

} // namespace kw
