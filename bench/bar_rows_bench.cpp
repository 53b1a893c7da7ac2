// What shared dock rows cost: 50 bars of 40 tools (23 x 22, no gap) with opShareRow, two to
// a row in 25 rows at the top of a form 1920 pixels wide (the width of a 1080p screen).
// Restore reads every bar's saved row and offset from the INI file and lays the rows out;
// RelayoutRows, ResizeRows and ShrinkRows lay out a restored layout again: as a realignment
// of the form, as the form one pixel narrower and wider again, and as the form 200 pixels
// narrower (the second bar of every row shrinks, and lays its tools out anew) and wider.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kw;

namespace {

constexpr int kBars = 50;
constexpr int kTools = 40;
constexpr int kWidth = 1920;

// The saved place of bar i (928 pixels long): two bars a row, the second from 960 on.
int SavedRow(int i) {
    return i / 2;
}
int SavedPos(int i) {
    return (i % 2 == 0 ? 0 : 960) + i % 30;
}

// An INI folder of the benchmark's own with the saved places, removed at the end.
class SavedLayout {
  public:
    SavedLayout() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-rows-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        SetIniFolder(folder_);
        SetApplicationExeName("/opt/RowsBench");
        TIniFile ini(folder_ + "/RowsBench.ini");
        for (int i = 0; i < kBars; ++i)
            ini.WriteIntegers("Bar" + std::to_string(i), {{"Dock", static_cast<int>(dkTop)},
                                                          {"DockRow", SavedRow(i)},
                                                          {"DockPos", SavedPos(i)}});
    }
    ~SavedLayout() {
        SetIniFolder("");
        SetApplicationExeName("");
        std::filesystem::remove_all(folder_);
    }
    SavedLayout(const SavedLayout&) = delete;
    SavedLayout& operator=(const SavedLayout&) = delete;

  private:
    std::string folder_;
};

// The form with its 50 bars docked at the top, all in row 0 until restored.
struct RowsRig {
    TForm* form = nullptr;
    std::vector<TkwDockBar*> bars;

    RowsRig() {
        form = new TForm(nullptr, TCustomForm::CreateNewTag{});
        form->SetBounds(0, 0, 200, 200);
        form->SetClientWidth(kWidth);
        form->SetClientHeight(1000);
        form->DisableAlign();
        for (int i = 0; i < kBars; ++i) {
            auto* bar = new TkwDockBar(form);
            bar->SetName("Bar" + std::to_string(i));
            bar->SetOptions(bar->Options() + opShareRow);
            bar->SetParent(form);
            bar->DisableAlign();
            for (int t = 0; t < kTools; ++t) {
                auto* button = new TSpeedButton(form);
                button->SetBounds(t * 25, 0, 23, 22);
                button->SetParent(bar);
            }
            bar->EnableAlign();
            bars.push_back(bar);
        }
        form->EnableAlign();
        form->Show();
        ProcessPendingMessages();
    }
    ~RowsRig() { form->Free(); }
    RowsRig(const RowsRig&) = delete;
    RowsRig& operator=(const RowsRig&) = delete;

    // Every bar in its saved row, at its saved offset.
    bool Restored() const {
        const int h = bars[0]->Height();
        for (int i = 0; i < kBars; ++i) {
            const TkwDockBar* b = bars[static_cast<size_t>(i)];
            if (b->DockRow() != SavedRow(i) || b->Left() != SavedPos(i) ||
                b->Top() != SavedRow(i) * h)
                return false;
        }
        return true;
    }
};

void Restore(benchmark::State& state) {
    ResetWindowSystem();
    {
        const SavedLayout saved;
        RowsRig rig;
        for (auto _ : state) {
            state.PauseTiming();
            for (TkwDockBar* b : rig.bars) {
                b->SetDockRow(0);
                b->SetDockPos(0);
            }
            ProcessPendingMessages();
            state.ResumeTiming();
            rig.form->DisableAlign();
            for (TkwDockBar* b : rig.bars)
                b->IniRead();
            rig.form->EnableAlign();
            ProcessPendingMessages();
        }
        if (!rig.Restored())
            state.SkipWithError("a bar is not at its saved place");
    }
    ResetWindowSystem();
}

void Relayout(benchmark::State& state, int narrowBy) {
    ResetWindowSystem();
    {
        const SavedLayout saved;
        RowsRig rig;
        for (TkwDockBar* b : rig.bars)
            b->IniRead();
        ProcessPendingMessages();
        if (!rig.Restored())
            state.SkipWithError("a bar is not at its saved place");
        const int width = rig.form->Width();
        bool narrower = true;
        for (auto _ : state) {
            if (narrowBy > 0) {
                rig.form->SetWidth(narrower ? width - narrowBy : width);
                narrower = !narrower;
            } else {
                rig.form->Realign();
            }
            ProcessPendingMessages();
        }
    }
    ResetWindowSystem();
}

void RelayoutRows(benchmark::State& state) {
    Relayout(state, 0);
}
void ResizeRows(benchmark::State& state) {
    Relayout(state, 1);
}
void ShrinkRows(benchmark::State& state) {
    Relayout(state, 200);
}

} // namespace

BENCHMARK(Restore)->Unit(benchmark::kMillisecond);
BENCHMARK(RelayoutRows)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkRows)->Unit(benchmark::kMillisecond);
