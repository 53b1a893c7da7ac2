// INI files: parsing a file of bars, one read (a fresh parse each time) and one locked,
// flushed, atomic write. Files go to a temporary folder.

#include "kwdock/core/IniFile.h"
#include "kwdock/core/IniText.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kw {
namespace {

// The text of an application with `bars` saved bars.
std::string BarsText(int bars) {
    std::string text;
    for (int b = 0; b < bars; ++b) {
        text += "[ToolBar" + std::to_string(b) + "]\n";
        for (const char* key : {"FloatLeft", "FloatTop", "FloatWidth", "FloatHeight", "Dock"})
            text += std::string(key) + "=" + std::to_string(b * 7) + "\n";
        text += "\n";
    }
    return text;
}

// A temporary INI folder for one benchmark, removed afterwards.
class TTempFolder {
  public:
    TTempFolder() {
        char pattern[] = "/tmp/kw-ini-bench-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
        SetIniFolder(path_);
    }
    ~TTempFolder() {
        SetIniFolder("");
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    bool Ok() const { return !path_.empty(); }

  private:
    std::string path_;
};

void BM_ParseText(benchmark::State& state) {
    const std::string text = BarsText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TIniText ini(text);
        benchmark::DoNotOptimize(ini.Find("ToolBar0", "Dock"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseText)->Arg(1)->Arg(20)->Arg(500);

void BM_ReadInteger(benchmark::State& state) {
    TTempFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const int bars = static_cast<int>(state.range(0));
    TIniFile ini("Bench.ini");
    for (int b = 0; b < bars; ++b)
        ini.WriteInteger("ToolBar" + std::to_string(b), "Dock", b);
    const std::string last = "ToolBar" + std::to_string(bars - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadInteger(last, "Dock", -1));
}
BENCHMARK(BM_ReadInteger)->Arg(1)->Arg(20);

void BM_WriteInteger(benchmark::State& state) {
    TTempFolder folder;
    if (!folder.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    TIniFile ini("Bench.ini");
    int value = 0;
    for (auto _ : state)
        ini.WriteInteger("ToolBar1", "FloatLeft", ++value); // a new value: a real rewrite
}
BENCHMARK(BM_WriteInteger);

} // namespace
} // namespace kw
