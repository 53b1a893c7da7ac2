#pragma once
// TSplitter: a bar between two aligned controls; dragging it resizes the control it is
// aligned against (the one just left of a left-aligned splitter, above a top-aligned one,
// and so on), never below MinSize and never so far that the rest of the parent gets less.

#include "kwdock/controls/Controls.h"

namespace kw {

class TSplitter : public TGraphicControl {
    KW_CLASS(TSplitter, TGraphicControl)

  public:
    // 3 x 100, aligned left, the sizing cursor.
    explicit TSplitter(TComponent* owner);

    int MinSize() const { return minSize_; }
    void SetMinSize(int value) { minSize_ = std::max(1, value); }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool value);
    // The control a drag resizes now, or null.
    TControl* FindControl() const;
    // After a drag has resized the neighbour.
    TNotifyEvent& OnMoved() { return onMoved_; }

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Dispatch(TMessage& message) override;

  private:
    bool Horizontal() const { return Align() == alTop || Align() == alBottom; }
    void ApplySize(int size);

    int minSize_ = 30;
    bool beveled_ = false;
    TControl* control_ = nullptr; // the neighbour while dragging
    int downAt_ = 0;              // the pointer along the drag axis at the press (parent)
    int startSize_ = 0;           // the neighbour's size at the press
    int maxSize_ = 0;
    TNotifyEvent onMoved_;
};

} // namespace kw
