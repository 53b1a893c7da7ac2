#include "tools/CommandLine.h"

#include "platform/core/Strings.h"

namespace kw {

namespace {

// Largest screen side accepted: the window system keeps coordinates in 16-bit halves.
constexpr int kMaxScreenSide = 16384;

void ParseScreen(const std::string& text, TPlayOptions& options) {
    const size_t x = text.find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : TryStrToInt(text.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : TryStrToInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide)
        throw EUsageError("--screen wants WIDTHxHEIGHT (1.." + std::to_string(kMaxScreenSide) +
                          "), not '" + text + "'");
    options.ScreenWidth = *w;
    options.ScreenHeight = *h;
}

} // namespace

TPlayOptions ParseCommandLine(const std::vector<std::string>& args) {
    TPlayOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        else if (arg == "--design")
            options.Design = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw EUsageError("unknown option " + arg);
        else if (!options.FormPath.empty())
            throw EUsageError("one form only: '" + options.FormPath + "' and '" + arg + "'");
        else
            options.FormPath = arg;
    }
    if (options.FormPath.empty())
        throw EUsageError("no form given");
    return options;
}

std::string UsageText() {
    return "usage: kwplay FORM [--script FILE] [--dump OUT.json] [--shot OUT.png] [--design]\n"
           "              [--ini-dir DIR] [--screen WxH]\n";
}

} // namespace kw
