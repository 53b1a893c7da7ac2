/*
 * Turns the program's arguments into a TPlayOptions and builds the usage, help and version texts.
 * ParseCommandLine walks the arguments from left to right and hands the values of --screen and
 * --set to two helpers, which check them and write into the same options object. A bad argument
 * ends parsing with an EUsageError, so the caller gets complete options or none. Settings are
 * collected as text pairs in the order given; TPlayer's constructor applies them later.
 */
#include "tools/CommandLine.h"

#include "kwdock/core/Strings.h"
#include "tools/Script.h"

namespace kw {

namespace {

std::string Trimmed(const std::string& s) {
    // For an empty or blank string both searches give npos, and a alone then decides the result.
    // For " a b " a is 1 and b is 3, so substr(1, 3) gives "a b".
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Largest screen side accepted: the window system keeps coordinates in 16-bit halves.
constexpr int kMaxScreenSide = 16384;

void ParseScreen(const std::string& text, TPlayOptions& options) {
    // Splits at the first x of either case: "800x600" has x = 3 and gives 800 and 600. A missing x
    // makes both halves nullopt, so it fails in the same test as a half that is not a number.
    const size_t x = text.find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : TryStrToInt(text.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : TryStrToInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide)
        throw EUsageError("--screen wants WIDTHxHEIGHT (1.." + std::to_string(kMaxScreenSide) +
                          "), not '" + text + "'");
    options.ScreenWidth = *w;
    options.ScreenHeight = *h;
}

void ParseSetting(const std::string& text, TPlayOptions& options) {
    // The first '=' divides, so a value may hold further ones. "Metrics.SM_CXFRAME = 5" gives the
    // path "Metrics.SM_CXFRAME" and the value "5".
    const size_t eq = text.find('=');
    const std::string path = eq == std::string::npos ? std::string() : Trimmed(text.substr(0, eq));
    const std::string value =
        eq == std::string::npos ? std::string() : Trimmed(text.substr(eq + 1));
    // Without a dot the group is the whole path, so "Screen=1" would pass the group test; the
    // separate test for a dot refuses it. What follows the dot is not checked here.
    const std::string group = path.substr(0, path.find('.'));
    if (path.find('.') == std::string::npos || value.empty() ||
        !(SameText(group, "Screen") || SameText(group, "Metrics") || SameText(group, "Colors")))
        throw EUsageError(
            "--set wants Screen.PROP=VALUE, Metrics.SM_...=N or Colors.clName=COLOUR, "
            "not '" +
            text + "'");
    options.Settings.emplace_back(path, value);
}

} // namespace

TPlayOptions ParseCommandLine(const std::vector<std::string>& args) {
    TPlayOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option or a form. arg stays bound to the option itself, which the message
        // names.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw EUsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--script")
            options.ScriptPath = value();
        else if (arg == "--dump")
            options.DumpPath = value();
        else if (arg == "--shot")
            options.ShotPath = value();
        else if (arg == "--ini-dir")
            options.IniDir = value();
        else if (arg == "--screen")
            ParseScreen(value(), options);
        else if (arg == "--scale") {
            const auto n = TryStrToInt(value());
            // value() has moved i, so args[i] in the message is the text given for the scale, not
            // "--scale".
            if (!n || *n < 1 || *n > 3)
                throw EUsageError("--scale wants 1, 2 or 3, not '" + args[i] + "'");
            options.Scale = *n;
        } else if (arg == "--design")
            options.Design = true;
        else if (arg == "--strict")
            options.Strict = true;
        else if (arg == "--root-class")
            options.RootClass = value();
        else if (arg == "--set")
            ParseSetting(value(), options);
        else if (arg == "--help" || arg == "-h")
            options.Help = true;
        else if (arg == "--version")
            options.Version = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw EUsageError("unknown option " + arg);
        else if (!options.FormPath.empty())
            throw EUsageError("one form only: '" + options.FormPath + "' and '" + arg + "'");
        else
            options.FormPath = arg;
    }
    // --help and --version are complete without a form. They are plain flags, so the arguments
    // beside them are still checked.
    if (options.FormPath.empty() && !options.Help && !options.Version)
        throw EUsageError("no form given");
    return options;
}

std::string UsageText() {
    return "usage: kwplay FORM [--script FILE] [--dump OUT.json] [--shot OUT.png] [--design]\n"
           "              [--ini-dir DIR] [--screen WxH] [--scale N] [--set NAME.PROP=VALUE]...\n"
           "              [--strict] [--root-class TForm|TDataModule|TFrame]\n"
           "       kwplay --help | --version\n";
}

std::string HelpText() {
    return UsageText() +
           "\n"
           "Loads a stored form, shows it headless, plays the script on it, checks its\n"
           "expectations and writes what it shows.\n"
           "\n"
           "  --script FILE   the script to play (one command a line, # comments)\n"
           "  --dump FILE     a JSON dump of every component, window and event at the end\n"
           "  --shot FILE     a PNG screenshot at the end\n"
           "  --design        read the form in design mode (the designer's commands and state)\n"
           "  --ini-dir DIR   folder for the bars' INI file (default: $KW_INI_DIR, else\n"
           "                  $XDG_CONFIG_HOME, else ~/.config)\n"
           "  --screen WxH    the screen's size (default 1024x768)\n"
           "  --scale N       device pixels per logical pixel of the screenshots (1, 2 or 3)\n"
           "  --set N.P=V     a setting before the form loads: Screen.NewStyleControls=False,\n"
           "                  Metrics.SM_CXFRAME=5, Colors.clBtnFace=$00C0C0C0\n"
           "  --strict        refuse classes and properties this program lacks (by default\n"
           "                  they are kept as placeholders and listed as warnings)\n"
           "  --root-class C  read a root whose class is not registered as C (TForm,\n"
           "                  TDataModule or TFrame; by default told from its properties)\n"
           "  --help          this text;  --version  the version\n"
           "\n"
           "Exit status: 0 every expectation held, 1 one failed, 2 bad command line, form or\n"
           "script line. NAME is a component, Form.Component, or Bar.DockForm for a bar's\n"
           "floating window; Screen, Metrics, Colors and (with --design) Designer name the\n"
           "settings and the designer.\n"
           "\n"
           "Script commands:\n" +
           ScriptCommandHelp();
}

std::string VersionText() {
    return std::string("kwplay ") + KW_VERSION + "\n";
}

} // namespace kw
