#pragma once
// Stored forms in the text layout: a component (normally a form) with everything it
// writes as its children, "object Name: TClass ... end", nested by parentage.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kw {

class TComponent;

// Something a lenient read put up with: a class or property this program lacks, a
// handler that is not registered. Each is listed once, at its first line.
struct TReadWarning {
    std::string File; // empty for text read from memory
    int Line = 0;
    std::string Message;

    // "form.dfm:12: warning: ..." as compilers print them.
    std::string Text() const;
};

struct ReadOptions {
    // Everything created (and the root) gets csDesigning before its properties are read.
    bool Designing = false;
    // An existing root to read into instead of creating one; its class must be the
    // form's class. On an error it is kept (properties already read stay set).
    TComponent* Root = nullptr;
    // Called with the root once everything is read, before the first Loaded: to attach
    // handlers that hear what loading raises.
    std::function<void(TComponent* root)> BeforeLoaded = nullptr;
    // Reads forms of other programs: a root class that is not registered becomes a form, a
    // data module or a frame (by the properties it has, or RootClass), an unknown class a
    // placeholder (TUnknownControl when it has bounds, else TUnknownComponent) that keeps
    // its properties and children, and a property that cannot be read is kept as written.
    // Each such substitution is a warning. When false, each is an error.
    bool Lenient = false;
    // The registered class to read a root of an unregistered class into (TForm,
    // TDataModule, TFrame); empty to tell from its properties.
    std::string RootClass = {};
    // The file name the warnings name.
    std::string FileName = {};
    // Receives the warnings, in the order of their lines; may be null.
    std::vector<TReadWarning>* Warnings = nullptr;
    // The pixels the form's pictures may decode in all; a picture past it is an error
    // (a warning when lenient) that names its property.
    int64_t PixelBudget = int64_t{64} << 20;
};

// The text of `root` and its children: each component's published properties in
// declaration order under their stored rules. Strings are written in ASCII (#nnn codes);
// a form whose names hold letters beyond ASCII starts with a UTF-8 byte order mark.
// Components that were read are written as they were read, byte for byte (each property
// in its place and spelling, what no class knows as written, the file's line breaks and
// encoding); only a property that changed since is written anew, and one the file lacked
// is added when it changed or its class always writes it.
std::string WriteComponentText(TComponent* root);
// Takes what `root` and the components it owns hold now as what was read, so that a later
// write rewrites only what changes from here: for a runner that shows a read form (which
// makes it visible and may place it) and writes back only what its script changed.
void RebaseStoredText(TComponent* root);
// Drops what was kept of the text `root` and the components it owns were read from: the
// next write is in this writer's own layout, as for components made in code.
void ForgetStoredText(TComponent* root);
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
