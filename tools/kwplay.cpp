// kwplay: loads a stored form, plays a script on it, checks it and writes what it shows.

#include "tools/CommandLine.h"
#include "tools/Player.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kw::TPlayOptions options;
    try {
        options = kw::ParseCommandLine(args);
    } catch (const kw::EUsageError& e) {
        std::cerr << "kwplay: " << e.what() << "\n" << kw::UsageText();
        return kw::kExitError;
    }
    if (options.Help) {
        std::cout << kw::HelpText();
        return kw::kExitOk;
    }
    if (options.Version) {
        std::cout << kw::VersionText();
        return kw::kExitOk;
    }
    return kw::RunPlay(options, std::cerr);
}
