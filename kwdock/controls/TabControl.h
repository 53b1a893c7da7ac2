#pragma once
// TTabControl: a row of tabs over a framed page; a click on a tab selects it and raises
// OnChange. The page is the client area, where the program shows what the tab stands for.

#include "kwdock/controls/Controls.h"

#include <string>
#include <vector>

namespace kw {

class TTabControl : public TCustomControl {
    KW_CLASS(TTabControl, TCustomControl)

  public:
    // 289 x 193, no tabs, accepts child controls.
    explicit TTabControl(TComponent* owner);

    const std::vector<std::string>& Tabs() const { return tabs_; }
    void SetTabs(std::vector<std::string> tabs);
    // -1 with no tabs; otherwise a tab's index.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int value);
    // The tab at a client point, or -1.
    int IndexOfTabAt(TPoint point);
    TRect TabRect(int index);
    static constexpr int kTabHeight = 20;
    TNotifyEvent& OnChange() { return onChange_; }

  protected:
    // Selects a tab without OnChange (a page control following its pages).
    void SelectTab(int value);
    void Paint() override;
    void AdjustClientRect(TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  private:
    std::vector<std::string> tabs_;
    int tabIndex_ = -1;
    TNotifyEvent onChange_;
};

} // namespace kw
