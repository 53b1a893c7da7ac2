/*
 * Turns a script into commands and plays them on a running designer, mostly by injecting mouse and
 * keyboard input at positions read from the live windows, then comparing what the designer shows
 * with what the script expects. RunDesignScript drives it: the whole text is parsed first, then
 * the application starts, then TDesignPlayer executes the commands in order, and a screenshot may
 * follow. A command that cannot be carried out throws and ends the play, while a failed
 * expectation is logged and counted and the play goes on. The command line and its help texts are
 * handled here too.
 */
#include "tools/kwdesign/DesignScript.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/HintWindow.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/present/Presenter.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "tools/CommandLine.h"
#include "tools/PointerCommands.h"
#include "tools/PropertyText.h"
#include "tools/RuntimeProperties.h"
#include "tools/StateDump.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/DesignerApp.h"
#include "tools/kwdesign/Prompt.h"
#include "tools/kwdesign/PropertyWindow.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace kw {

namespace {

// A first word listed here makes a designer command; any other word goes to ParseScript. The word
// is lowered before the search, so entries must be lower case. A new verb also needs its form
// checked in ParseDesignScript and a branch in ExecuteDesign, where a verb without a branch does
// nothing and reports nothing.
const char* const kDesignVerbs[] = {
    "rclick",
    "key",
    "type",
    "palette",
    "click-on",
    "rclick-on",
    "dblclick-on",
    "inspect",
    "expand",
    "dropdown",
    "pick",
    "menu",
    "new",
    "open",
    "expect-selection",
    "expect-modified",
    "expect-caption",
    "expect-message",
    "expect-value",
    "expect-menu",
    "answer",
    "expect-prompt",
    "expect-file",
    "filter",
    "expect-hint",
    "expect-status",
    "wheel",
};

// Carriage returns go as well as blanks, so a script with CR LF line ends parses like one with LF
// alone.
std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// The line without its comment: '#' at the start or after a blank.
std::string StripComment(const std::string& line) {
    // A '#' inside a word stays: "pick a#b" is kept whole, while "type a #b" is cut to "type a ".
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// Splits at runs of white space and knows no quotes, so a name holding a blank becomes two words.
// Verbs that take free text read Rest instead.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

int ToInt(const std::string& s, int line) {
    const std::optional<int> v = TryStrToInt(s);
    if (!v)
        throw EScriptError("'" + s + "' is not a number", line);
    return *v;
}

// The comma added at the end flushes the last item, so no extra step is needed after the loop.
// Items are trimmed and empty ones dropped: "A, ,B" gives A and B, and "," gives an empty list.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> items;
    std::string item;
    for (char ch : s + ",") {
        if (ch == ',') {
            if (!Trim(item).empty())
                items.push_back(Trim(item));
            item.clear();
        } else {
            item += ch;
        }
    }
    return items;
}

std::optional<UINT> KeyCode(const std::string& name) {
    static const std::map<std::string, UINT> keys = {
        {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT}, {"UP", VK_UP},        {"DOWN", VK_DOWN},
        {"DELETE", VK_DELETE}, {"DEL", VK_DELETE},  {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
        {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},  {"TAB", VK_TAB},      {"BACKSPACE", VK_BACK},
        {"HOME", VK_HOME},     {"END", VK_END},     {"SPACE", VK_SPACE},  {"PAGEUP", VK_PRIOR},
        {"PAGEDOWN", VK_NEXT}, {"F1", VK_F1},       {"F2", VK_F2},        {"F9", VK_F9},
        {"APPS", VK_APPS},
    };
    const std::string upper = UpperCase(name);
    if (auto it = keys.find(upper); it != keys.end())
        return it->second;
    // The virtual-key codes of letters and digits equal their upper-case ASCII characters, so "z"
    // becomes 'Z' and needs no entry in the table.
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        return static_cast<UINT>(upper[0]);
    return std::nullopt;
}

// Handles the messages waiting in the queue. Call it between two steps when the second reads a
// state or position that the first may have changed.
void Drain() {
    ProcessPendingMessages();
}

// The point is in screen coordinates; callers convert client positions first.
void ClickAt(TPoint p, MouseButton button = MouseButton::Left) {
    InjectClick(p.X, p.Y, button);
}

} // namespace

// Gives one command for each line that holds one. Verb is filled for the designer's own verbs and
// left empty for a runner command, which sits in Base; Execute chooses by that. The first bad line
// throws with its number, so a script with a mistake near its end plays nothing at all.
std::vector<TDesignCommand> ParseDesignScript(std::string_view text) {
    std::vector<TDesignCommand> commands;
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        const std::string line = Trim(StripComment(raw));
        if (line.empty())
            continue;
        // For a line of one word this is npos, and substr(0, npos) then takes the whole line.
        const size_t space = line.find_first_of(" \t");
        const std::string word = LowerCase(line.substr(0, space));
        TDesignCommand cmd;
        cmd.Line = lineNo;
        if (std::find(std::begin(kDesignVerbs), std::end(kDesignVerbs), word) !=
            std::end(kDesignVerbs)) {
            cmd.Verb = word;
            // Rest keeps the blanks between words, which matter to verbs such as type and pick;
            // Words is the same text split up.
            cmd.Rest = space == std::string::npos ? "" : Trim(line.substr(space));
            cmd.Words = Words(cmd.Rest);
            const size_t n = cmd.Words.size();
            // These checks are what lets ExecuteDesign index w[0] and w[1] without testing the
            // size. Loosening a form here means adding a test there.
            auto need = [&](bool ok, const char* form) {
                if (!ok)
                    throw EScriptError(std::string("expected: ") + form, lineNo);
            };
            if (word == "rclick")
                need(n == 2, "rclick X Y");
            else if (word == "key")
                need(n == 1, "key [ctrl+][shift+][alt+]KEY");
            else if (word == "type")
                need(!cmd.Rest.empty(), "type TEXT");
            else if (word == "palette" || word == "inspect" || word == "expand" || word == "pick" ||
                     word == "open" || word == "filter")
                need(n >= 1, "a name after the command");
            else if (word.ends_with("click-on"))
                need(n == 1 || n == 3, "click-on NAME [DX DY]");
            else if (word == "menu" || word == "expect-menu" || word == "expect-selection" ||
                     word == "expect-caption" || word == "expect-message" || word == "answer" ||
                     word == "expect-prompt" || word == "expect-hint" || word == "expect-status")
                need(!cmd.Rest.empty(), "a text after the command");
            else if (word == "wheel")
                need(n == 1 && TryStrToInt(cmd.Words[0]), "wheel NOTCHES");
            else if (word == "expect-modified")
                need(n == 1, "expect-modified True|False");
            else if (word == "expect-file")
                need(n == 2 &&
                         (SameText(cmd.Words[1], "exists") || SameText(cmd.Words[1], "missing")),
                     "expect-file FILE exists|missing");
            else if (word == "expect-value")
                need(cmd.Rest.find('=') != std::string::npos, "expect-value PROP = TEXT");
            // Offsets and coordinates are tried now, so that a bad number is reported before
            // anything is played. The address comparison skips the component name: in "click-on
            // Button1 4 6" only 4 and 6 are checked. It works because w is a reference into Words,
            // not a copy.
            for (const std::string& w : cmd.Words)
                if (word == "rclick" || (word.ends_with("click-on") && &w != &cmd.Words[0]))
                    ToInt(w, lineNo);
            if (word == "key") {
                // Takes the modifiers off to look at the key alone: "ctrl+shift+z" leaves "z". The
                // size test keeps a bare "ctrl+" from shrinking to nothing, so it is reported as
                // an unknown key.
                std::string key = cmd.Words[0];
                for (const char* mod : {"ctrl+", "shift+", "alt+"})
                    while (key.size() > std::string_view(mod).size() &&
                           SameText(key.substr(0, std::string_view(mod).size()), mod))
                        key = key.substr(std::string_view(mod).size());
                if (!KeyCode(key))
                    throw EScriptError("unknown key '" + key + "'", lineNo);
            }
        } else {
            std::vector<TScriptCommand> base;
            // ParseScript sees this one line and cannot know where it stands in the script, so
            // both its errors and its command are given lineNo.
            try {
                base = ParseScript(line);
            } catch (const EScriptError& e) {
                throw EScriptError(e.what(), lineNo);
            }
            if (base.empty())
                continue;
            cmd.Base = base.front();
            cmd.Base.Line = lineNo;
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

// Stops at the first command that throws. Failed expectations do not throw, so one run can report
// several of them.
void TDesignPlayer::Play(const std::vector<TDesignCommand>& commands) {
    for (const TDesignCommand& cmd : commands)
        Execute(cmd);
}

void TDesignPlayer::Execute(const TDesignCommand& cmd) {
    try {
        if (cmd.Verb.empty())
            ExecuteBase(cmd.Base);
        else
            ExecuteDesign(cmd);
        // Lets the designer act on the injected input before the next command looks at it. It
        // stands here and not in ExecuteDesign because some branches there return early.
        Drain();
    } catch (const EScriptError&) {
        // An EScriptError already carries its line and passes unchanged; other exceptions are
        // given the line of the command.
        throw;
    } catch (const std::exception& e) {
        throw EScriptError(e.what(), cmd.Line);
    }
}

// Looks at the form's own name before its components, so a script can address the form as well.
// With no form open the search fails with the same error as for an unknown name.
TComponent& TDesignPlayer::Need(std::string_view name) const {
    TCustomForm* form = app_.Surface().Form();
    if (form && SameText(form->Name(), name))
        return *form;
    if (TComponent* c = form ? form->FindComponent(name) : nullptr)
        return *c;
    throw EConvertError("the form being designed has no component named " + std::string(name));
}

// Compares exactly, case included, so callers bring both texts to one spelling first. Branches
// that look for a part of a text call it only after their own test has failed, to log and count
// the failure.
void TDesignPlayer::Check(int line, const std::string& what, const std::string& expected,
                          const std::string& actual) {
    if (expected == actual)
        return;
    ++failures_;
    log_ << "line " << line << ": expect " << what << " = " << expected << " failed: actual "
         << actual << "\n";
}

void TDesignPlayer::ExecuteBase(const TScriptCommand& cmd) {
    // Pointer commands are tried first and are finished when this returns true; the switch sees
    // what is left.
    if (PlayPointerCommand(cmd))
        return;
    switch (cmd.Op) {
    case TScriptOp::Set: {
        // Only the first dot splits: "Button1.Font.Size" names the component Button1 and its
        // property path Font.Size.
        const size_t dot = cmd.Path.find('.');
        TComponent& c = Need(cmd.Path.substr(0, dot));
        const TPropertyRef ref = ResolveProperty(c, cmd.Path.substr(dot + 1));
        // BeginChange runs while the old value is still in place and Modified after the new one is
        // assigned; keep the three calls in this order.
        app_.Surface().BeginChange(cmd.Path.substr(dot + 1));
        AssignProperty(*ref.Target, *ref.Info, cmd.Value, app_.Surface().Form());
        app_.Surface().Designer().Modified();
        break;
    }
    case TScriptOp::Expect: {
        const size_t dot = cmd.Path.find('.');
        TComponent& c = Need(cmd.Path.substr(0, dot));
        const std::string prop = cmd.Path.substr(dot + 1);
        // A property of the class itself wins over a runtime property of the same name, and a path
        // with a further dot is not taken for a runtime property.
        if (prop.find('.') == std::string::npos && !c.ClassType().FindProperty(prop) &&
            IsRuntimeProperty(prop)) {
            const std::string expected = CanonicalRuntimeText(prop, cmd.Value);
            const std::string actual =
                RuntimePropertyText(c, prop).value_or("(" + c.ClassName() + " is no control)");
            // Parent holds a component name, so case is ignored: when the two differ only in case,
            // the expected text is passed twice and Check finds them equal.
            Check(cmd.Line, cmd.Path, expected,
                  SameText(prop, "Parent") && SameText(expected, actual) ? expected : actual);
        } else {
            // The expected value is rewritten in the form FormatProperty would give, so two
            // spellings of one value compare equal.
            const TPropertyRef ref = ResolveProperty(c, prop);
            Check(cmd.Line, cmd.Path,
                  CanonicalPropertyText(*ref.Info, cmd.Value, app_.Surface().Form()),
                  FormatProperty(*ref.Target, *ref.Info));
        }
        break;
    }
    case TScriptOp::Shot:
        MakePresenter(PresenterKind::Headless)->SaveScreenshot(cmd.Name);
        break;
    case TScriptOp::Save:
        app_.SaveForm(cmd.Name);
        break;
    case TScriptOp::Dump: {
        std::ofstream out(cmd.Name, std::ios::binary | std::ios::trunc);
        out << DumpState().Write();
        // Closing writes out what is still buffered, so a failure to write the last part shows in
        // the test that follows.
        out.close();
        if (!out)
            throw EFileError("cannot write " + cmd.Name);
        break;
    }
    default:
        throw EConvertError("'" + cmd.Text + "' is a runner command the designer does not take");
    }
}

// Relies on the word counts and numbers checked by ParseDesignScript. Errors thrown here carry no
// line of their own unless they come from ToInt; Execute adds it.
void TDesignPlayer::ExecuteDesign(const TDesignCommand& cmd) {
    const std::string& v = cmd.Verb;
    const std::vector<std::string>& w = cmd.Words;
    if (v == "rclick") {
        ClickAt({ToInt(w[0], cmd.Line), ToInt(w[1], cmd.Line)}, MouseButton::Right);
    } else if (v == "key") {
        std::string key = w[0];
        std::vector<UINT> mods;
        // Repeats until a pass strips nothing, so modifiers may come in any order here.
        // "ctrl+shift+z" ends with key "z" and mods holding VK_CONTROL, then VK_SHIFT.
        for (;;) {
            bool found = false;
            for (auto [prefix, vk] : {std::pair{"ctrl+", VK_CONTROL}, std::pair{"shift+", VK_SHIFT},
                                      std::pair{"alt+", VK_MENU}}) {
                const size_t len = std::string_view(prefix).size();
                if (key.size() > len && SameText(key.substr(0, len), prefix)) {
                    mods.push_back(vk);
                    key = key.substr(len);
                    found = true;
                }
            }
            if (!found)
                break;
        }
        // Modifiers go down in the order written and come up in reverse, around the key press. The
        // KeyCode result can be read at once because the parser refused keys without a code.
        for (UINT m : mods)
            InjectKey(m, true);
        InjectKeyPress(*KeyCode(key));
        for (auto it = mods.rbegin(); it != mods.rend(); ++it)
            InjectKey(*it, false);
    } else if (v == "type") {
        InjectText(cmd.Rest);
    } else if (v == "palette") {
        const TClassInfo* cls = FindClass(w[0]);
        TSpeedButton* button = cls ? app_.PaletteButton(*cls) : nullptr;
        if (!button)
            throw EConvertError(w[0] + " is not on the palette");
        // Messages still waiting are handled before the button's position is read, so the click
        // goes to where the button then is.
        Drain();
        ClickAt(button->ClientToScreen({button->Width() / 2, button->Height() / 2}));
    } else if (v.ends_with("click-on")) {
        // Need also finds components that are not controls; they have no rectangle to click, so
        // they are refused.
        auto* control = dynamic_cast<TControl*>(&Need(w[0]));
        if (!control)
            throw EConvertError(w[0] + " is not a control");
        const TRect r = ScreenRectOf(*control);
        // Offsets count from the control's top-left corner; without them its middle is taken. For
        // a control from 100 to 180 across and 50 to 74 down that is (140, 62), while "4 6" gives
        // (104, 56).
        const TPoint p = w.size() == 3
                             ? TPoint{r.Left + ToInt(w[1], cmd.Line), r.Top + ToInt(w[2], cmd.Line)}
                             : TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
        if (v == "rclick-on") {
            ClickAt(p, MouseButton::Right);
        } else {
            ClickAt(p);
            // The second click follows at the same point with no drain between, so that the pair
            // can count as a double click.
            if (v == "dblclick-on")
                ClickAt(p);
        }
    } else if (v == "inspect" || v == "expand") {
        // Events are on their own tab, a click away.
        if (app_.Inspector().IsEventPath(w[0]) != app_.Inspector().ShowsEvents()) {
            ClickAt(app_.Inspector().TabPoint(app_.Inspector().IsEventPath(w[0])));
            Drain();
        }
        const int row = app_.Inspector().RowOf(w[0]);
        if (row < 0)
            throw EConvertError("the inspector shows no property " + w[0]);
        TPropertyWindow& inspector = app_.Inspector();
        // Scrolled into view by the scroll bar's arrows, as a user would.
        for (int guard = 0; !inspector.RowVisible(row) && guard < 500; ++guard)
            ClickAt(inspector.ScrollArrowPoint(row >= inspector.TopRow()));
        if (!inspector.RowVisible(row))
            throw EConvertError("the inspector cannot show the row " + w[0]);
        if (v == "expand") {
            const TPropertyRow& r = inspector.Rows()[static_cast<size_t>(row)];
            TPoint p = inspector.NamePoint(row);
            // Shifts the click left of the name point, ten pixels less for each level of nesting:
            // -23 at depth 0, -13 at depth 1, -3 at depth 2. The numbers depend on where NamePoint
            // lies and on how the inspector indents its rows, so they must change together.
            p.X += r.Depth * 10 + 7 - 30;
            ClickAt(p);
        } else {
            // A click on the name selects the row and its value, ready to be typed over.
            ClickAt(inspector.NamePoint(row));
        }
    } else if (v == "dropdown") {
        // The button belongs to the row being edited, so a script has to select one first, for
        // example with inspect.
        if (app_.Inspector().EditedRow() < 0)
            throw EConvertError("no inspector row is being edited");
        ClickAt(app_.Inspector().DropButtonPoint());
    } else if (v == "pick") {
        TDropDownList* list = app_.Inspector().DropDown();
        // Needs a list already opened, as by dropdown. The value must equal an item exactly, case
        // included.
        if (!list->IsOpen())
            throw EConvertError("no drop-down list is open");
        const auto& items = list->List()->Items();
        const auto it = std::find(items.begin(), items.end(), cmd.Rest);
        if (it == items.end())
            throw EConvertError("the drop-down list has no value " + cmd.Rest);
        const int index = static_cast<int>(it - items.begin());
        // Scrolls no further than needed. An item above the top becomes the top row; one below the
        // last visible row becomes that last row. With 8 rows visible and the top at 0, item 10
        // moves the top to 3, which shows rows 3 to 10. The rectangle is read only after this,
        // since scrolling moves it.
        list->List()->SetTopIndex(std::min(list->List()->TopIndex(), index));
        if (index >= list->List()->TopIndex() + list->List()->VisibleRows())
            list->List()->SetTopIndex(index - list->List()->VisibleRows() + 1);
        const TRect r = list->List()->ItemRect(index);
        ClickAt(list->List()->ClientToScreen({r.Left + r.Width() / 2, r.Top + r.Height() / 2}));
    } else if (v == "menu") {
        TPopupMenu* menu = app_.VerbMenu();
        if (!menu->IsOpen())
            throw EConvertError("no popup menu is open");
        for (int i = 0; i < menu->Count(); ++i) {
            const std::string& caption = menu->Items(i).Caption();
            // The caption may be written with its access marks or without them; the first item
            // that matches is clicked.
            if (caption == cmd.Rest || StripAccessMarks(caption) == cmd.Rest) {
                const TRect r = menu->ItemScreenRect(i);
                ClickAt({r.Left + 8, r.Top + r.Height() / 2});
                return;
            }
        }
        throw EConvertError("the menu has no item " + cmd.Rest);
    } else if (v == "new" || v == "open") {
        // The file box takes the name, then the command's button is clicked.
        if (v == "open")
            app_.FileEdit()->SetText(cmd.Rest);
        // The buttons are found by component name, so these two names must stay the same as in the
        // main window.
        auto* button = dynamic_cast<TSpeedButton*>(
            app_.MainWindow()->FindComponent(v == "new" ? "NewButton" : "OpenButton"));
        // For open, the name was set in the file box just above; what that queued is handled
        // before the click.
        Drain();
        ClickAt(button->ClientToScreen({button->Width() / 2, button->Height() / 2}));
    } else if (v == "answer") {
        TPrompt* prompt = app_.Prompt();
        if (!prompt)
            throw EConvertError("no question is open");
        const auto& answers = prompt->Answers();
        // As with the menu, an answer may be written with or without its access marks. Its index
        // is what AnswerPoint takes.
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == cmd.Rest || StripAccessMarks(answers[i]) == cmd.Rest) {
                ClickAt(prompt->AnswerPoint(static_cast<int>(i)));
                return;
            }
        throw EConvertError("the question has no answer " + cmd.Rest);
    } else if (v == "expect-prompt") {
        TPrompt* prompt = app_.Prompt();
        const std::string actual = prompt ? prompt->Text() : "(none)";
        // Two tests in one: "none" fails when a question is open, and any other text fails unless
        // the question contains it. "expect-prompt Save" is met by "Save changes?".
        if (SameText(cmd.Rest, "none") ? prompt != nullptr
                                       : actual.find(cmd.Rest) == std::string::npos)
            Check(cmd.Line, "question", cmd.Rest, actual);
    } else if (v == "wheel") {
        // The script counts notches: "wheel -2" sends -2 * WHEEL_DELTA.
        InjectMouseWheel(ToInt(w[0], cmd.Line) * WHEEL_DELTA);
    } else if (v == "expect-hint") {
        const THintWindow* hint = ShownHintWindow();
        // The whole hint must match, not a part of it. No hint reads as "none", so "expect-hint
        // none" checks that none is shown.
        Check(cmd.Line, "hint", cmd.Rest, hint ? hint->HintText() : "none");
    } else if (v == "expect-status") {
        const std::string& actual = app_.StatusText();
        // "none" asks for an empty status line; any other text need only be a part of it.
        if (SameText(cmd.Rest, "none") ? !actual.empty()
                                       : actual.find(cmd.Rest) == std::string::npos)
            Check(cmd.Line, "status", cmd.Rest, actual);
    } else if (v == "filter") {
        // The box clicked, emptied from its end by Backspace, the text typed.
        ClickAt(app_.Inspector().FilterPoint());
        // End puts the caret behind the text, so each Backspace has a character to take. The count
        // n is read once before the loop, because the filter text shrinks as the keys take effect.
        InjectKeyPress(VK_END);
        for (size_t i = 0, n = app_.Inspector().FilterText().size(); i < n; ++i)
            InjectKeyPress(VK_BACK);
        // "filter none" stops after the emptying, which leaves the filter box clear.
        if (!SameText(cmd.Rest, "none"))
            InjectText(cmd.Rest);
    } else if (v == "expect-file") {
        std::error_code ec;
        // The form with an error code does not throw; a path that cannot be examined counts as
        // missing.
        const bool exists = std::filesystem::exists(w[0], ec);
        Check(cmd.Line, "file " + w[0], LowerCase(w[1]), exists ? "exists" : "missing");
    } else if (v == "expect-selection") {
        // Both sides are joined with ", ", so the script's own spacing does not matter, but the
        // order of the names and their case do. A lone comma as the list expects an empty
        // selection.
        std::string actual;
        for (TComponent* c : app_.Surface().Selection())
            actual += (actual.empty() ? "" : ", ") + c->Name();
        std::string expected;
        for (const std::string& name : SplitList(cmd.Rest))
            expected += (expected.empty() ? "" : ", ") + name;
        Check(cmd.Line, "selection", expected, actual);
    } else if (v == "expect-modified") {
        Check(cmd.Line, "modified", SameText(w[0], "True") ? "True" : "False",
              app_.Surface().IsModified() ? "True" : "False");
    } else if (v == "expect-caption") {
        Check(cmd.Line, "caption", cmd.Rest, app_.MainWindow()->Caption());
    } else if (v == "expect-message") {
        const std::string& actual = app_.Inspector().Message();
        if (actual.find(cmd.Rest) == std::string::npos)
            Check(cmd.Line, "message", cmd.Rest, actual);
    } else if (v == "expect-value") {
        // The first '=' splits, so the value may hold more of them: "Caption = a=b" expects a=b. A
        // property without a row gives a text that is compared like a value, so it normally counts
        // as a failed expectation and does not end the play as inspect would.
        const size_t eq = cmd.Rest.find('=');
        const std::string prop = Trim(cmd.Rest.substr(0, eq));
        const int row = app_.Inspector().RowOf(prop);
        Check(cmd.Line, "inspector " + prop, Trim(cmd.Rest.substr(eq + 1)),
              row < 0 ? "(no such row)" : app_.Inspector().ValueText(row));
    } else if (v == "expect-menu") {
        TPopupMenu* menu = app_.VerbMenu();
        // A closed menu reads as "(closed)", which a script can expect like any item. Captions are
        // compared with their access marks here, unlike in the menu command.
        std::string actual = menu->IsOpen() ? "" : "(closed)";
        for (int i = 0; menu->IsOpen() && i < menu->Count(); ++i)
            actual += (actual.empty() ? "" : ", ") + menu->Items(i).Caption();
        std::string expected;
        for (const std::string& item : SplitList(cmd.Rest))
            expected += (expected.empty() ? "" : ", ") + item;
        Check(cmd.Line, "menu", expected, actual);
    }
}

// Reads the arguments from left to right; a repeated single-valued option keeps its last value,
// while --package collects them all. Throws EUsageError for an unknown option, a lacking value or
// a second form.
TDesignOptions ParseDesignCommandLine(const std::vector<std::string>& args) {
    TDesignOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i on makes the loop pass over the value, which is taken as it stands even if it
        // begins with a dash.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw EUsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--package") {
            o.Packages.push_back(value());
        } else if (a == "--ini") {
            o.IniFile = value();
        } else if (a == "--script") {
            o.ScriptPath = value();
        } else if (a == "--shot") {
            o.ShotPath = value();
        } else if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--version") {
            o.Version = true;
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--desktop") {
            o.Desktop = true;
        } else if (a == "--strict") {
            o.Strict = true;
        } else if (a == "--root-class") {
            o.RootClass = value();
        } else if (a == "--screen") {
            const std::string& s = value();
            // "800x600" splits at index 3 into 800 and 600. Without an 'x' both numbers stay empty
            // and the test below refuses the text, as it does sizes under 320 or 240.
            const size_t x = s.find('x');
            const std::optional<int> w =
                x == std::string::npos ? std::nullopt : TryStrToInt(s.substr(0, x));
            const std::optional<int> h =
                x == std::string::npos ? std::nullopt : TryStrToInt(s.substr(x + 1));
            if (!w || !h || *w < 320 || *h < 240)
                throw EUsageError("--screen wants WIDTHxHEIGHT, at least 320x240: " + s);
            o.ScreenWidth = *w;
            o.ScreenHeight = *h;
        } else if (!a.empty() && a[0] == '-') {
            throw EUsageError("unknown option " + a);
        } else if (o.FormPath.empty()) {
            o.FormPath = a;
        } else {
            throw EUsageError("one form at a time: " + a);
        }
    }
    // A script or a screenshot implies a headless run, whatever other options were given. This
    // comes after the loop so that their order does not matter.
    if (!o.ScriptPath.empty() || !o.ShotPath.empty())
        o.Headless = true;
    return o;
}

std::string DesignUsageText() {
    return "usage: kwdesign [--package PATH]... [--ini FILE] [--script FILE] [--shot OUT.png]\n"
           "                [--headless | --desktop] [--screen WxH] [--strict]\n"
           "                [--root-class TForm|TDataModule|TFrame] [FORM]\n"
           "       kwdesign --help | --version\n";
}

// Begins with the usage text, so the synopsis is kept in one place. The options, keys and exit
// statuses are written out by hand and need changing with the code they describe.
std::string DesignHelpText() {
    return DesignUsageText() +
           "\n"
           "The visual form designer: opens FORM (or a new form) with the component palette,\n"
           "the inspector and the design surface, live on the X11 desktop when there is a\n"
           "display.\n"
           "\n"
           "  --package PATH  a package library to load (repeatable; then the INI file's\n"
           "                  [Packages] Package1=, Package2=, ...)\n"
           "  --ini FILE      the designer's INI file (default kwdesign.ini)\n"
           "  --script FILE   play a script headless (the runner's commands and the\n"
           "                  designer's own)\n"
           "  --shot FILE     a PNG screenshot once the script has run (headless)\n"
           "  --headless      no X11 window\n"
           "  --desktop       live: the whole screen in one X11 window\n"
           "  --screen WxH    the screen's size for --desktop and headless runs\n"
           "  --strict        refuse a form with classes this program lacks (else they open\n"
           "                  as placeholders, with warnings)\n"
           "  --root-class C  the class of a root this program lacks\n"
           "  --help          this text;  --version  the version\n"
           "\n"
           "Keys: Ctrl+N new, Ctrl+O open, Ctrl+S save (the name in the file box), Ctrl+Z undo,\n"
           "Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+X/C/V cut, copy, paste, Ctrl+A select all,\n"
           "Tab / Shift+Tab next / previous component, Delete, arrows move (Ctrl: a grid step,\n"
           "Shift: size), F9 run the form.\n"
           "\n"
           "Exit status: 0 done; 1 a package or the form did not load, or an expectation of\n"
           "the script failed; 2 a bad command line or script line.\n";
}

std::string DesignVersionText() {
    return std::string("kwdesign ") + KW_VERSION + "\n";
}

// Returns the exit status. Without a script the command list is empty and playing it does nothing,
// so a screenshot of the designer as started is still possible.
int RunDesignScript(const TDesignOptions& options, std::ostream& log) {
    std::vector<TDesignCommand> script;
    if (!options.ScriptPath.empty()) {
        std::ifstream in(options.ScriptPath, std::ios::binary);
        if (!in) {
            log << "kwdesign: cannot open " << options.ScriptPath << "\n";
            return kExitError;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Parsed before the application is created, so a bad line ends the run without starting
        // the designer.
        try {
            script = ParseDesignScript(text.str());
        } catch (const EScriptError& e) {
            log << options.ScriptPath << ":" << e.Line() << ": " << e.what() << "\n";
            return kExitError;
        }
    }
    TDesignerApp app(options, log);
    if (app.StartFailed())
        return kExitStartFailed;
    TDesignPlayer player(app, log);
    int status = kExitOk;
    // An error ends the play with kExitError, and the test after it then leaves that status alone:
    // kExitExpectFailed is given only when every command ran and at least one expectation failed.
    try {
        player.Play(script);
    } catch (const EScriptError& e) {
        log << options.ScriptPath << ":" << e.Line() << ": " << e.what() << "\n";
        status = kExitError;
    }
    if (status == kExitOk && player.Failures() > 0) {
        log << player.Failures() << " expectation" << (player.Failures() == 1 ? "" : "s")
            << " failed\n";
        status = kExitExpectFailed;
    }
    // Taken even when the script failed, which shows the screen as the last command left it. A
    // picture that cannot be saved replaces the earlier status with kExitError.
    if (!options.ShotPath.empty()) {
        try {
            MakePresenter(PresenterKind::Headless)->SaveScreenshot(options.ShotPath);
        } catch (const std::exception& e) {
            log << e.what() << "\n";
            status = kExitError;
        }
    }
    return status;
}

} // namespace kw
