// Feeds arbitrary text to the scenario runner as a script: it must parse or fail with
// EScriptError naming a line, and a script that parses is played on a form with a dock
// bar, where each command is carried out or fails with EScriptError. Commands that write
// files are left out, and a long script is played only in part.

#include "tools/CommandLine.h"
#include "tools/Player.h"
#include "tools/Script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace kw;

namespace {

const char* const kForm = R"(object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  object ToolBar1: TkwDockBar
    GapSize = 2
    Dock = dkTop
    object NewButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
    end
    object kwSpace1: TkwSpace
      Left = 46
      Top = 4
    end
    object SaveButton: TSpeedButton
      Left = 58
      Top = 4
    end
  end
  object Document: TPanel
    Align = alClient
  end
end
)";

constexpr size_t kMaxCommands = 64;
// Long drags and waits are valid but slow to play; the parser's bounds are fuzzed all the
// same, and playing shortened ones keeps the inputs a second in the thousands.
constexpr int kMaxSteps = 16;
constexpr int kMaxWait = 2000;

void Shorten(TScriptCommand& c) {
    switch (c.Op) {
    case TScriptOp::Drag:
    case TScriptOp::DragCaption:
    case TScriptOp::DragEdge:
        if (!c.Numbers.empty())
            c.Numbers.back() = std::min(c.Numbers.back(), kMaxSteps);
        break;
    case TScriptOp::Wait:
        c.Numbers[0] = std::min(c.Numbers[0], kMaxWait);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TScriptCommand> script;
    try {
        script = ParseScript(text);
    } catch (const EScriptError& e) {
        if (e.Line() < 1) {
            std::fprintf(stderr, "a script error names no line: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    std::vector<TScriptCommand> played;
    for (const TScriptCommand& c : script) {
        if (c.Op == TScriptOp::Shot || c.Op == TScriptOp::Dump || c.Op == TScriptOp::Save)
            continue;
        if (played.size() == kMaxCommands)
            break;
        played.push_back(c);
        Shorten(played.back());
    }
    std::ostringstream log;
    TPlayOptions options;
    options.IniDir = "/nonexistent/kw-script-fuzz"; // a bar that saves cannot write anywhere
    TPlayer player(options, log);
    player.LoadText(kForm);
    try {
        player.Play(played);
    } catch (const EScriptError&) {
    }
    return 0;
}
