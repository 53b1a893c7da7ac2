// The random test: for each form and seed, a run of generated commands with the
// invariants checked after each one. Every run goes in a child process, so that a crash,
// a hang or a sanitizer report is a failure like a broken invariant; a failing run is
// shortened to the shortest script that still fails the same way, which is written as a
// scenario-runner script next to its form.
//
//   kwmonkey [--form one|three|wrapped|rows|all] [--seeds A-B | --seed N] [--commands N]
//            [--out DIR] [--timeout SECONDS] [--shrink-trials N]

#include "Commands.h"
#include "kwdock/core/IniFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kw::monkey;

namespace {

// The choices from the command line, with the values used when an option is absent. The seed range
// includes both ends, the timeout is in seconds for one child process, and the trial limit counts
// the runs spent on shortening one failing script.
struct Settings {
    std::vector<std::string> forms;
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 3;
    int commands = 2000;
    fs::path out = "monkey-out";
    unsigned timeout = 300;
    int shrinkTrials = 300;
};

// The key identifies the kind of failure and must not vary from run to run, as Shrink compares it.
// The detail is for reading only. The index counts from 0.
struct Outcome {
    bool failed = false;
    std::string key;    // what failed: an invariant, a signal, a timeout, an exception
    std::string detail; // for the report
    size_t index = 0;   // the command it failed at (or that was running)
};

// The child's side: runs the commands, telling the parent on `report` which command runs
// and what broke; writes the runner lines to `script` when given.
[[noreturn]] void RunChild(const MonkeyForm& form, const std::vector<Command>& commands,
                           const fs::path& iniDir, const fs::path& script, bool quiet,
                           unsigned timeout, int report) {
    // Only the error output is silenced, so that hundreds of shortening runs do not repeat the
    // same report.
    if (quiet) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, 2);
    }
    ::alarm(timeout);
    // Each message goes out at once as one line with tabs between its fields: C with an index
    // before a command, F with index, key and detail for a failure, OK at the end. Nothing waits
    // in a buffer, so what was said before a crash still reaches the parent.
    auto say = [report](const std::string& text) {
        const std::string line = text + "\n";
        if (::write(report, line.data(), line.size()) < 0)
            std::_Exit(3);
    };
    kw::SetIniFolder(iniDir.string());
    std::ofstream lines;
    if (!script.empty())
        lines.open(script);
    {
        // The inner block destroys the world before OK is sent, so a crash while the form is taken
        // down counts as a failed run.
        World world(form);
        for (size_t i = 0; i < commands.size(); ++i) {
            // Said before the command runs: if the process dies, the last index the parent has
            // read is the command at fault.
            say("C\t" + std::to_string(i));
            std::string line;
            try {
                // A refused command changes nothing, so it gets neither a script line nor a check.
                if (!world.Apply(commands[i], line))
                    continue;
            } catch (const std::exception& e) {
                say("F\t" + std::to_string(i) + "\texception\t" + e.what());
                // Leaves without running destructors, because taking down a world that is already
                // broken could crash and hide the failure just reported.
                std::_Exit(1);
            }
            if (lines.is_open())
                lines << line << "\n" << std::flush;
            if (auto v = world.Check()) {
                say("F\t" + std::to_string(i) + "\t" + v->key + "\t" + v->detail +
                    " (after: " + line + ")");
                std::_Exit(1);
            }
        }
    }
    say("OK");
    std::exit(0); // a normal exit, so that the leak checker runs
}

// Runs the commands in a forked child and turns its messages and its way of ending into an
// Outcome. The folder for ini files is emptied before each run, so settings saved by one run
// cannot affect the next, and it carries this process's id so that programs running side by side
// do not share it.
Outcome Run(const Settings& settings, const MonkeyForm& form, const std::vector<Command>& commands,
            const fs::path& script, bool quiet) {
    const fs::path iniDir = settings.out / ("ini-" + std::to_string(::getpid()));
    fs::remove_all(iniDir);
    fs::create_directories(iniDir);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        RunChild(form, commands, iniDir, script, quiet, settings.timeout, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    // Reads until the child's end of the pipe is closed, by an exit or by a signal. This has to
    // come before waitpid: a child blocked on a full pipe would not end, and the parent would wait
    // for ever.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::remove_all(iniDir);

    Outcome o;
    bool ok = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("C\t", 0) == 0) {
            // Each C line replaces the index before it, so without an F line the last command
            // started is the one blamed.
            o.index = std::stoul(line.substr(2));
        } else if (line.rfind("F\t", 0) == 0) {
            std::istringstream f(line.substr(2));
            std::string index;
            std::getline(f, index, '\t');
            std::getline(f, o.key, '\t');
            std::getline(f, o.detail);
            o.index = std::stoul(index);
            o.failed = true;
        } else if (line == "OK") {
            ok = true;
        }
    }
    // A failure the child reported itself is more exact than its exit status, so it takes
    // precedence.
    if (o.failed)
        return o;
    if (WIFSIGNALED(status)) {
        o.failed = true;
        const int sig = WTERMSIG(status);
        // The alarm set in the child ends it with SIGALRM. That gets a key of its own, so a hang
        // is not mixed up with a crash while shortening.
        o.key = sig == SIGALRM ? "timeout" : "signal " + std::to_string(sig);
        o.detail = sig == SIGALRM ? "no end within " + std::to_string(settings.timeout) + " s"
                                  : std::string("killed by ") + strsignal(sig);
    } else if (!ok || WEXITSTATUS(status) != 0) {
        o.failed = true;
        o.key = "exit " + std::to_string(WEXITSTATUS(status));
        o.detail = ok ? "the run passed but the process failed at exit (a leak?)"
                      : "the run ended without a report";
    }
    return o;
}

// Removes ever smaller pieces of the script while it still fails the same way.
std::vector<Command> Shrink(const Settings& settings, const MonkeyForm& form,
                            std::vector<Command> commands, const Outcome& first) {
    // Tries the script without one piece at a time, beginning with halves. A candidate is kept
    // only if it fails with the first key, so a different fault met on the way cannot take over.
    // It stops when single commands can no longer be left out or the trials are used up, so the
    // result may not be the shortest possible.
    int trials = 0;
    size_t parts = 2;
    while (commands.size() >= 2 && trials < settings.shrinkTrials) {
        // Rounded up so that the pieces cover the whole script: 10 commands in 4 parts give pieces
        // of 3, 3, 3 and 1.
        const size_t chunk = (commands.size() + parts - 1) / parts;
        bool reduced = false;
        for (size_t start = 0; start < commands.size() && trials < settings.shrinkTrials;
             start += chunk) {
            std::vector<Command> candidate(commands.begin(),
                                           commands.begin() + static_cast<long>(start));
            candidate.insert(candidate.end(),
                             commands.begin() +
                                 static_cast<long>(std::min(commands.size(), start + chunk)),
                             commands.end());
            ++trials;
            const Outcome o = Run(settings, form, candidate, {}, true);
            if (o.failed && o.key == first.key) {
                // Commands after the failing one did not run, so they go too: a failure at index 4
                // keeps 5 commands.
                candidate.resize(std::min(candidate.size(), o.index + 1));
                commands = std::move(candidate);
                // One piece is gone, so one part fewer keeps the pieces about the same size; the
                // search then starts again from the front.
                parts = std::max<size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            // As many parts as commands means that each single command was tried without success,
            // so finer pieces are not possible.
            if (parts >= commands.size())
                break;
            parts = std::min(commands.size(), parts * 2);
        }
    }
    return commands;
}

// "5-9" gives seeds 5 to 9 and "7" gives just 7. A part that is empty or does not start with a
// number makes stoull throw, and a range that runs backwards is refused.
bool ParseSeeds(const std::string& text, Settings& s) {
    const size_t dash = text.find('-');
    try {
        s.firstSeed = std::stoull(text.substr(0, dash));
        s.lastSeed = dash == std::string::npos ? s.firstSeed : std::stoull(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return s.firstSeed <= s.lastSeed;
}

// Gives back exit status 2 for main to return, apart from 1 for failing runs and 0 for success.
int Usage() {
    std::cerr << "usage: kwmonkey [--form one|three|wrapped|rows|all] [--seeds A-B | --seed N]\n"
                 "                [--commands N] [--out DIR] [--timeout SECONDS]\n"
                 "                [--shrink-trials N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    std::string formName = "all";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text.
        const bool hasValue = i + 1 < argc;
        try {
            if (a == "--form" && hasValue)
                formName = argv[++i];
            else if ((a == "--seeds" || a == "--seed") && hasValue) {
                if (!ParseSeeds(argv[++i], s))
                    return Usage();
            } else if (a == "--commands" && hasValue)
                s.commands = std::stoi(argv[++i]);
            else if (a == "--out" && hasValue)
                s.out = argv[++i];
            else if (a == "--timeout" && hasValue)
                s.timeout = static_cast<unsigned>(std::stoul(argv[++i]));
            else if (a == "--shrink-trials" && hasValue)
                s.shrinkTrials = std::stoi(argv[++i]);
            else
                return Usage();
        } catch (const std::exception&) {
            return Usage();
        }
    }
    if (s.commands < 0 || s.commands > 1000000)
        return Usage();
    // These point into the list that MonkeyForms() gives, so that list must outlive the loop
    // below.
    std::vector<const MonkeyForm*> forms;
    for (const MonkeyForm& f : MonkeyForms())
        if (formName == "all" || formName == f.Name)
            forms.push_back(&f);
    if (forms.empty())
        return Usage();
    fs::create_directories(s.out);

    int failures = 0;
    for (const MonkeyForm* form : forms)
        for (uint64_t seed = s.firstSeed; seed <= s.lastSeed; ++seed) {
            const std::vector<Command> commands = Generate(*form, seed, s.commands);
            const Outcome o = Run(s, *form, commands, {}, false);
            if (!o.failed)
                continue;
            ++failures;
            std::cout << "monkey: form " << form->Name << " seed " << seed << ": FAILED at command "
                      << o.index + 1 << ": " << o.key << ": " << o.detail << std::endl;
            // Keeps the commands up to and including the failing one, since those after it had no
            // part in the failure.
            std::vector<Command> shortest(
                commands.begin(),
                commands.begin() + static_cast<long>(std::min(commands.size(), o.index + 1)));
            shortest = Shrink(s, *form, std::move(shortest), o);
            const std::string stem = form->Name + "-seed" + std::to_string(seed);
            const fs::path dfm = s.out / (form->Name + ".dfm");
            const fs::path script = s.out / (stem + ".kws");
            std::ofstream(dfm) << form->Text;
            // Runs the shortened commands once more, because the script lines exist only when
            // Apply has resolved each point on a live form. It also shows whether the short script
            // still fails.
            const Outcome last = Run(s, *form, shortest, script, true);
            std::cout << "monkey:   shortest script (" << shortest.size() << " commands"
                      << (last.failed ? "" : ", which no longer fails alone")
                      << "): " << script.string()
                      << "\nmonkey:   " << (last.failed ? last.key + ": " + last.detail : "")
                      << "\nmonkey:   replay: kwplay " << dfm.string() << " --script "
                      << script.string() << " --ini-dir EMPTY_FOLDER" << std::endl;
        }
    const uint64_t seeds = s.lastSeed - s.firstSeed + 1;
    std::cout << "monkey: " << forms.size() << " form(s) x " << seeds << " seed(s) x " << s.commands
              << " commands: " << (failures ? std::to_string(failures) + " failed" : "all passed")
              << std::endl;
    return failures ? 1 : 0;
}
