/*
 * Turns the argument list into an Options value in one pass from left to right, and holds the help
 * text. Options that take a value consume the next argument as well, and an argument that matches
 * nothing raises EArgumentError. When an option is repeated, or several modes are given, the last
 * one wins.
 */
#include "demo/Options.h"

namespace kw::demo {

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Parsing starts at index 0, so the caller leaves the program's name out; it would be refused
    // as an unknown argument. --help does not end the loop, and a bad argument after it still
    // raises.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw EArgumentError(a + " needs a value");
            // `i` is captured by reference, so the loop skips the value taken here. For {"--out",
            // "shots"}, i goes from 0 to 1, "shots" is returned, and the loop's own step to 2 ends
            // the parse.
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            o.Help = true;
        else if (a == "--headless")
            o.Mode = RunMode::Headless;
        else if (a == "--live")
            o.Mode = RunMode::Live;
        else if (a == "--desktop")
            o.Mode = RunMode::Desktop;
        else if (a == "--out")
            o.OutDir = value();
        else if (a == "--form")
            o.FormFile = value();
        else if (a == "--ini-dir")
            o.IniDir = value();
        else if (a == "--fresh")
            o.Fresh = true;
        else if (a == "--scale") {
            const std::string& v = value();
            // Comparing the whole string refuses "02" and "2x" too, and leaves exactly one digit
            // for the subtraction below: '2' - '0' gives 2.
            if (v != "1" && v != "2" && v != "3")
                throw EArgumentError("--scale wants 1, 2 or 3, not '" + v + "'");
            o.Scale = v[0] - '0';
        } else
            throw EArgumentError("unknown argument '" + a + "' (try --help)");
    }
    return o;
}

std::string UsageText() {
    // The default folder and the scale range are written out here by hand, so a change to
    // Options::OutDir or to the --scale check has to be repeated in this text.
    return "usage: kwdemo [--headless | --live | --desktop] [--out DIR] [--form FILE]\n"
           "              [--ini-dir DIR] [--fresh] [--scale N]\n"
           "\n"
           "Shows a form with dock bars in every look and background: a bar at the top\n"
           "with separators, a gradient bar on the left, a tiled bar at the bottom and a\n"
           "floating bar. Drag bars by their borders to another edge or into the middle,\n"
           "double-click a bar or a floating bar's title to float it or dock it back.\n"
           "The bars keep their places between runs, in kwdemo.ini in the user's\n"
           "configuration folder ($KW_INI_DIR, else $XDG_CONFIG_HOME, else ~/.config).\n"
           "\n"
           "  (no option)   live on the X11 desktop when $DISPLAY is set, else headless\n"
           "  --headless    play a short built-in tour and write a screenshot after each\n"
           "                step, printing the file names; the tour starts from the form's\n"
           "                places and ends by starting the form again with the saved ones\n"
           "  --live        live on the X11 desktop: the form and each floating bar are\n"
           "                windows of their own; fails without a display\n"
           "  --desktop     live, the whole screen in one X11 window; fails without a display\n"
           "  --out DIR     where the headless screenshots go (default: out/demo)\n"
           "  --form FILE   read this stored form instead of the built-in one (any form\n"
           "                with dock bars; the tour plays what the form allows)\n"
           "  --ini-dir DIR keep the bars' places in DIR/kwdemo.ini instead\n"
           "  --fresh       start from the form's places, not the saved ones\n"
           "  --scale N     headless screenshots at N device pixels per pixel (1, 2 or 3)\n"
           "  --help        this text\n";
}

} // namespace kw::demo
