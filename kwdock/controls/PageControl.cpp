/*
 * Shows one page of controls at a time under a row of tabs. The pages are the TTabSheet children:
 * Pages lists them all in child order, TabPages only those with a tab, and tab numbers index the
 * second list. Changes of caption, TabVisible or children lead to UpdateTabs, which rebuilds the
 * tabs and moves activePage_ off a page that lost its tab. ShowActive then brings the selected tab
 * and each page's visibility into line with activePage_.
 */
#include "kwdock/controls/PageControl.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>

namespace kw {

// TTabSheet

const TClassInfo& TTabSheet::StaticClass() {
    return DescribeClass<TTabSheet>("TTabSheet", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishCaption(b);
        PublishEnabled(b);
        PublishFont(b);
        b.Int("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
        PublishParentFont(b);
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
        b.Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(1);
        PublishMouseEvents(b);
    });
}

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents,
                     csSetCaption,      csOpaque,       csDoubleClicks};
    SetColor(clBtnFace);
    // Shown by its page control when it becomes the active page.
    SetVisible(false);
}

TPageControl* TTabSheet::PageControl() const {
    return dynamic_cast<TPageControl*>(Parent());
}

void TTabSheet::SetPageControl(TPageControl* value) {
    SetParent(value);
}

int TTabSheet::PageIndex() const {
    TPageControl* pages = PageControl();
    if (!pages)
        return -1;
    // Counts pages with hidden tabs too, so the result can differ from the tab's number.
    const auto list = pages->Pages();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TTabSheet::SetTabVisible(bool value) {
    if (value == tabVisible_)
        return;
    tabVisible_ = value;
    if (TPageControl* pages = PageControl())
        pages->UpdateTabs();
}

void TTabSheet::Paint() {
    TCanvas& c = *Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(GetClientRect());
}

void TTabSheet::Dispatch(TMessage& message) {
    inherited::Dispatch(message);
    if (message.Msg == CM_TEXTCHANGED)
        if (TPageControl* pages = PageControl())
            pages->UpdateTabs();
}

// TPageControl

const TClassInfo& TPageControl::StaticClass() {
    return DescribeClass<TPageControl>("TPageControl", TTabControl::StaticClass(), [](auto& b) {
        b.Creatable();
        b.Component(
            "ActivePage", [](const TPageControl& p) -> TComponent* { return p.ActivePage(); },
            [](TPageControl& p, TComponent* c) { p.SetActivePage(dynamic_cast<TTabSheet*>(c)); });
        PublishParentShowHint(b);
        PublishPopupMenu(b);
        PublishShowHint(b);
    });
}

TPageControl::TPageControl(TComponent* owner) : TTabControl(owner) {
    controlStyle_.Exclude(csAcceptsControls); // controls go on its pages
}

std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* page = dynamic_cast<TTabSheet*>(Controls(i)))
            pages.push_back(page);
    return pages;
}

std::vector<TTabSheet*> TPageControl::TabPages() const {
    std::vector<TTabSheet*> pages = Pages();
    std::erase_if(pages, [](const TTabSheet* p) { return !p->TabVisible(); });
    return pages;
}

void TPageControl::UpdateTabs() {
    if (Destroying())
        return;
    std::vector<std::string> captions;
    const std::vector<TTabSheet*> pages = TabPages();
    for (const TTabSheet* page : pages)
        captions.push_back(page->Caption());
    SetTabs(std::move(captions));
    if (activePage_ && !activePage_->TabVisible()) {
        // The active page lost its tab: the next one with a tab takes its place.
        TTabSheet* next = pages.empty() ? nullptr : pages.front();
        // PageIndex is compared because the active page is no longer in the tab list. With A, B, C
        // and B losing its tab, the list is A, C, and C follows since 2 > 1. If C loses its tab
        // instead, no later page is found and the first one, A, stays.
        for (TTabSheet* page : pages)
            if (page->PageIndex() > activePage_->PageIndex()) {
                next = page;
                break;
            }
        activePage_ = next;
    }
    ShowActive();
}

void TPageControl::ShowActive() {
    const std::vector<TTabSheet*> pages = TabPages();
    const auto it = std::find(pages.begin(), pages.end(), activePage_);
    SelectTab(it == pages.end() ? -1 : static_cast<int>(it - pages.begin()));
    // Runs over all pages, not just those with tabs, so a page whose tab was hidden is hidden as
    // well.
    for (TTabSheet* page : Pages())
        page->SetVisible(page == activePage_);
    Realign();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Null passes and leaves no page shown. OnChange is not raised in this method; MouseDown and
    // SelectNextPage raise it after calling here.
    if (page && (page->Parent() != this || !page->TabVisible()))
        return;
    if (page == activePage_)
        return;
    activePage_ = page;
    ShowActive();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    const std::vector<TTabSheet*> pages = Pages();
    // The index counts pages with hidden tabs as well. One out of range becomes null, which shows
    // no page.
    SetActivePage(index >= 0 && index < static_cast<int>(pages.size())
                      ? pages[static_cast<size_t>(index)]
                      : nullptr);
}

void TPageControl::SelectNextPage(bool forward) {
    const std::vector<TTabSheet*> pages = TabPages();
    if (pages.empty())
        return;
    const auto it = std::find(pages.begin(), pages.end(), activePage_);
    const int n = static_cast<int>(pages.size());
    // Adding n - 1 steps back without going negative: with 3 tabs, back from 0 gives (0 + 2) % 3 =
    // 2, and forward from 2 gives 0. With no active page, forward starts from -1 and lands on the
    // first tab, back starts from 0 and lands on the last.
    const int at = it == pages.end() ? (forward ? -1 : 0) : static_cast<int>(it - pages.begin());
    SetActivePage(pages[static_cast<size_t>((at + (forward ? 1 : n - 1)) % n)]);
    OnChange()(this);
}

void TPageControl::Loaded() {
    inherited::Loaded();
    // Pages added while loading do not become active by themselves, so an ActivePage set by then
    // is kept; without one, the first page with a tab is taken.
    if (!activePage_) {
        const std::vector<TTabSheet*> pages = TabPages();
        activePage_ = pages.empty() ? nullptr : pages.front();
    }
    UpdateTabs();
}

void TPageControl::Dispatch(TMessage& message) {
    inherited::Dispatch(message);
    if (message.Msg != CM_CONTROLCHANGE && message.Msg != CM_CONTROLLISTCHANGE)
        return;
    // WParam holds a TControl pointer, so it goes back to that type before dynamic_cast tests for
    // a page.
    auto* page = dynamic_cast<TTabSheet*>(reinterpret_cast<TControl*>(message.WParam));
    if (!page || Destroying())
        return;
    const bool inserted = message.LParam != 0;
    // An insertion is acted on at CM_CONTROLCHANGE and a removal at CM_CONTROLLISTCHANGE, so
    // neither rebuilds the tabs under both messages.
    if (message.Msg == CM_CONTROLCHANGE && inserted) {
        // A new page: the first becomes the active one, the others wait hidden.
        if (!activePage_ && page->TabVisible() && !Loading())
            activePage_ = page;
        UpdateTabs();
    } else if (message.Msg == CM_CONTROLLISTCHANGE && !inserted) {
        if (page == activePage_) {
            const std::vector<TTabSheet*> pages = TabPages();
            activePage_ = pages.empty() ? nullptr : pages.front();
        }
        UpdateTabs();
    }
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Forgets the active page when it is removed, so activePage_ is not left pointing at it.
    if (operation == opRemove && component == activePage_)
        activePage_ = nullptr;
}

void TPageControl::AlignControls(TControl* control, TRect& rect) {
    TRect page = GetClientRect();
    AdjustClientRect(page);
    // Hidden pages are sized too, so a page has its place before it is shown. Pages already in
    // place are left alone.
    for (TTabSheet* sheet : Pages())
        if (sheet->BoundsRect() != page)
            sheet->SetBoundsRect(page);
    inherited::AlignControls(control, rect);
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        const int index = IndexOfTabAt({x, y});
        // The tab number indexes this list, not Pages: with pages A, B, C and B's tab hidden, tab
        // 1 is C. A click on the active page's tab does not raise OnChange here.
        const std::vector<TTabSheet*> pages = TabPages();
        if (index >= 0 && index < static_cast<int>(pages.size()) &&
            pages[static_cast<size_t>(index)] != activePage_) {
            SetActivePage(pages[static_cast<size_t>(index)]);
            OnChange()(this);
        }
    }
    inherited::MouseDown(button, shift, x, y);
}

} // namespace kw
