#pragma once
// Stored forms in the text layout: a component (normally a form) with everything it
// writes as its children, "object Name: TClass ... end", nested by parentage.

#include <functional>
#include <string>

namespace kw {

class TComponent;

struct ReadOptions {
    // Everything created (and the root) gets csDesigning before its properties are read.
    bool Designing = false;
    // An existing root to read into instead of creating one; its class must be the
    // form's class. On an error it is kept (properties already read stay set).
    TComponent* Root = nullptr;
    // Called with the root once everything is read, before the first Loaded: to attach
    // handlers that hear what loading raises.
    std::function<void(TComponent* root)> BeforeLoaded = nullptr;
};

// The text of `root` and its children: each component's published properties in
// declaration order under their stored rules. Strings are written in ASCII (#nnn codes);
// a form whose names hold letters beyond ASCII starts with a UTF-8 byte order mark.
std::string WriteComponentText(TComponent* root);
// Raises EFileError when the file cannot be written.
void WriteComponentTextFile(TComponent* root, const std::string& path);

// Creates the form's root with `owner` (may be null) and its components with the root
// as their owner, sets their properties in file order while they are loading, binds
// their events by name, resolves component references, sets parents from the nesting
// and calls Loaded on each in creation order. Strings whose bytes are not UTF-8 are
// converted from StoredFormCodePage() (CodePage.h). On any error everything it created is
// freed and EReadError says what was wrong and on which line.
TComponent* ReadComponentText(const std::string& text, TComponent* owner,
                              const ReadOptions& options = {});
// Raises EFileError when the file cannot be opened, EReadError as above.
TComponent* ReadComponentTextFile(const std::string& path, TComponent* owner,
                                  const ReadOptions& options = {});

} // namespace kw
