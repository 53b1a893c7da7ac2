#pragma once
// TPageControl with TTabSheet: pages of controls, one shown at a time below a row of
// tabs that carry the pages' captions; a click on a tab shows its page and raises
// OnChange.

#include "kwdock/controls/TabControl.h"

#include <vector>

namespace kw {

class TPageControl;

class TTabSheet : public TCustomControl {
    KW_CLASS(TTabSheet, TCustomControl)

  public:
    // Accepts child controls; its page control gives it its place.
    explicit TTabSheet(TComponent* owner);

    // The page control it is a page of (its parent), or null.
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* value);
    // Its place among its page control's pages; -1 without one.
    int PageIndex() const;
    // A hidden tab's page is never shown.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value) { imageIndex_ = value; }

  protected:
    void Paint() override;
    void Dispatch(TMessage& message) override;

  private:
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

class TPageControl : public TTabControl {
    KW_CLASS(TPageControl, TTabControl)

  public:
    // 289 x 193, no pages.
    explicit TPageControl(TComponent* owner);

    // The pages in child order.
    std::vector<TTabSheet*> Pages() const;
    int PageCount() const { return static_cast<int>(Pages().size()); }
    // The page shown; null when there is none. Setting a page that is not one of this
    // control's, or whose tab is hidden, is ignored.
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The next or previous page with a visible tab, round the end.
    void SelectNextPage(bool forward);

    // The tabs follow the pages' captions and TabVisible.
    void UpdateTabs();
    void Loaded() override;

  protected:
    void Dispatch(TMessage& message) override;
    void AlignControls(TControl* control, TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // The pages whose tabs show, in tab order.
    std::vector<TTabSheet*> TabPages() const;
    void ShowActive();

    TTabSheet* activePage_ = nullptr;
};

} // namespace kw
