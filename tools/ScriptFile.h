#pragma once
// A script file read a line at a time: what it holds at once is one line and one command,
// whatever the file's size.

#include "tools/Script.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kw {

// Longer lines are an error, so that a file without line breaks is not read whole.
inline constexpr size_t kMaxScriptLine = size_t{1} << 20;

class TScriptFile {
  public:
    // Raises EFileError when the file cannot be opened or is a folder.
    explicit TScriptFile(const std::string& path);

    // The next command, or nothing at the end. Raises EScriptError for a line that is not
    // a command or is longer than kMaxScriptLine, and EFileError when reading fails.
    std::optional<TScriptCommand> Next();
    // Back to the first line, for a file that can be read twice (not a pipe); false
    // otherwise.
    bool Rewind();
    // A plain file: Rewind can read it again.
    bool Rereadable() const { return rereadable_; }

  private:
    std::ifstream in_;
    bool rereadable_ = false;
    int line_ = 0;
    std::vector<char> buffer_; // one line, its break replaced by a terminating zero
};

} // namespace kw
