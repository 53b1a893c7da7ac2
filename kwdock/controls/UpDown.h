#pragma once
// TUpDown: a pair of arrow buttons that step a Position between Min and Max; with an
// Associate (an edit box) it sits at the box's side and shows the position in it.

#include "kwdock/controls/Controls.h"

namespace kw {

enum class TUDOrientation : uint8_t { udHorizontal, udVertical };
using enum TUDOrientation;
enum class TUDAlignButton : uint8_t { udLeft, udRight };
using enum TUDAlignButton;
enum class TUDBtnType : uint8_t { btNext, btPrev };
using enum TUDBtnType;

using TUDClickEvent = TEvent<TObject*, TUDBtnType>;

class TUpDown : public TCustomControl {
    KW_CLASS(TUpDown, TCustomControl)

  public:
    // 17 x 25, vertical, 0 .. 100.
    explicit TUpDown(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Kept within Min .. Max; shown in the Associate.
    int Position() const { return position_; }
    void SetPosition(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    // Past Max steps to Min and past Min to Max.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool value) { wrap_ = value; }
    // Thousands shown with a separator: 1,000.
    bool Thousands() const { return thousands_; }
    void SetThousands(bool value);
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation value);
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton value);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* value);

    // One step up (btNext) or down (btPrev), as a click on that arrow.
    void Step(TUDBtnType button);
    TUDClickEvent& OnClick() { return onClick_; }
    TNotifyEvent& OnChanging() { return onChanging_; }
    void Loaded() override;

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // The half of the control that steps up (the top or the right one).
    TRect NextRect() const;
    TRect PrevRect() const;
    void PlaceBeside();
    void ShowPosition();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    bool thousands_ = true;
    TUDOrientation orientation_ = udVertical;
    TUDAlignButton alignButton_ = udRight;
    TWinControl* associate_ = nullptr;
    int pressed_ = -1; // the arrow held down: 0 next, 1 previous
    TUDClickEvent onClick_;
    TNotifyEvent onChanging_;
};

} // namespace kw
