#pragma once
// The random test's commands: what a user or a program can do to a form with dock bars,
// drawn from a seeded generator, carried out on the window system and the bars directly,
// and written down as a scenario-runner line for replay.

#include "MonkeyForms.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kw {
class TCustomForm;
class TComponent;
class TComponentWatch;
} // namespace kw

namespace kw::monkey {

enum class Op : uint8_t {
    Move,
    Down,
    Up,
    Click,
    DblClick,
    Drag,
    Wait,
    SetDock,
    SetOptions,
    SetVisible,
    SetBorderWidth,
    SetGapSize,
    SetSpacesSize,
    SetDockHeight,
    SetDockWidth,
    SetFloatLeft,
    SetFloatTop,
    SetFloatWidth,
    SetFloatHeight,
    SetStyle,
    SetDockRow,
    SetDockPos,
    ActivateOther,
    HideForm,
    ShowForm,
    Minimize,
    Restore,
    Recreate,
    Destroy,
    Key,
};

// A point given relative to something that may have moved by the time it is used: the
// screen rectangle of a named control (a floating bar's: its window), the title bar of a
// named form or floating bar, or the screen. Fractions are in thousandths and may lie a
// little outside the rectangle.
struct Spot {
    enum Kind : uint8_t { Screen, Control, Caption } kind = Screen;
    std::string name;
    int fx = 500;
    int fy = 500;
};

struct Command {
    Op op = Op::Move;
    std::string name; // the component set, recreated or destroyed
    Spot at;          // pointer commands; a drag's start
    Spot to;          // a drag's end
    int steps = 8;
    int64_t value = 0; // the value set, the milliseconds waited, the key (an index)
};

// A deterministic generator (the same numbers on every platform and library).
class Random {
  public:
    // Neighbouring seeds give unrelated sequences.
    explicit Random(uint64_t seed) : state_(seed) { state_ = Next() ^ 0x2545F4914F6CDD1Dull; }
    uint64_t Next();
    // A number in [lo, hi].
    int64_t Range(int64_t lo, int64_t hi);
    bool Chance(int percent) { return Range(0, 99) < percent; }
    template <class T> const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Range(0, static_cast<int64_t>(v.size()) - 1))];
    }

  private:
    uint64_t state_;
};

std::vector<Command> Generate(const MonkeyForm& form, uint64_t seed, int count);

// A broken invariant: a key that stays the same while the script is shortened, and the
// details for the report.
struct Violation {
    std::string key;
    std::string detail;
};

// The form under test, loaded from its stored form on a fresh window system.
class World {
  public:
    explicit World(const MonkeyForm& form);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Carries the command out, or gives false when it cannot be (what it names is gone or
    // has no window); `line` receives the runner line of what was done.
    bool Apply(const Command& command, std::string& line);
    std::optional<Violation> Check() const;

  private:
    TComponent* Find(const std::string& name) const;
    bool Resolve(const Spot& spot, int& x, int& y) const;

    TCustomForm* form_ = nullptr;
    TComponentWatch* watch_ = nullptr; // hears when the form goes
    bool buttonHeld_ = false;
};

} // namespace kw::monkey
