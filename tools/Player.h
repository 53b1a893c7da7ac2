#pragma once
// TPlayer: one run of the scenario runner. It sets the window system up, reads a stored
// form and shows it, plays script commands as a user and the window system would, checks
// expectations, and writes dumps, screenshots and stored forms.

#include "kwdock/core/Geometry.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Types.h"
#include "tools/CommandLine.h"
#include "tools/Json.h"
#include "tools/Script.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TComponent;
class TCustomForm;
class TDesignState;
class TEventLog;
class TComponentWatch;
class TScriptFile;

class TPlayer {
  public:
    // Resets the window system (screen size as the options say, caption text drawn),
    // sets the INI folder and registers the classes stored forms may name. Failed
    // expectations are reported on `log`.
    TPlayer(const TPlayOptions& options, std::ostream& log);
    ~TPlayer();
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Reads the options' form file (or the text), shows the form and drains the queue.
    // Raises EFileError or EReadError. A data module or a frame is shown in a form of the
    // runner's; the warnings of a lenient read go to the log.
    void LoadFile(const std::string& path);
    void LoadText(const std::string& text);
    TCustomForm* Form() const;

    // Plays the commands in order. A failed expectation is reported and counted; a
    // command that cannot be carried out raises EScriptError with its line.
    void Play(const std::vector<TScriptCommand>& commands);
    // Reads and plays one line at a time, to the end of the file.
    void Play(TScriptFile& script);
    void Execute(const TScriptCommand& command);
    int Failures() const { return failures_; }
    // The script's file name, which failed expectations name with their line.
    void SetScriptName(std::string name) { scriptName_ = std::move(name); }
    // Errors handed to the application's exception handler, each printed on the log.
    int ReportedErrors() const { return reportedErrors_; }
    // Frees the form (and so saves bars with opAutoSave); the destructor does it otherwise.
    void FreeForm();

    // The component a script name means: a form by its name, else a component of the
    // first form that has one by that name; "Form.Component" picks the form.
    TComponent* FindByName(std::string_view name) const;
    // The value `expect` compares for NAME.PROP (published or run-time property).
    std::string ValueOf(std::string_view path) const;

    // The state dump with the event log and, in design mode, the designer's state.
    TJson Dump() const;
    // Each raises EFileError "cannot write FILE: why" when the file cannot be written.
    void WriteDump(const std::string& path) const;
    void WriteShot(const std::string& path) const;
    void SaveForm(const std::string& path) const;

  private:
    struct TTarget {
        TComponent* Component = nullptr;
        std::string Property; // the rest of the path after the component
    };
    TTarget ResolvePath(std::string_view path) const;
    // Values that are neither published nor stored: HitTest(X, Y), the run-time
    // properties, and in design mode the editors' commands and value lists.
    std::optional<std::string> ComputedText(const TTarget& target) const;
    // Screen.*, Metrics.*, Colors.* and Designer.* when no component has that name.
    std::optional<std::string> PseudoText(std::string_view path) const;
    // A point of the named component's window where the hit test gives `code`.
    TPoint Part(const TScriptCommand& cmd, LRESULT code) const;
    void PressKey(const std::string& key);
    void ExpectEvents(const TScriptCommand& cmd);
    void Fail(const TScriptCommand& cmd, const std::string& message);
    TComponent& Need(std::string_view name) const;
    void Adopt(TComponent* root);

    void Set(const TScriptCommand& cmd);
    void Expect(const TScriptCommand& cmd);
    void Activate(const TScriptCommand& cmd);
    void ShowOrHide(const TScriptCommand& cmd, bool show);
    void SystemCommand(const TScriptCommand& cmd, uintptr_t command);
    void Recreate(const TScriptCommand& cmd);
    void Destroy(const TScriptCommand& cmd);

    std::ostream& log_;
    std::string oldIniFolder_;
    bool iniFolderSet_ = false;
    ReadOptions readOptions_;
    std::vector<TReadWarning> warnings_;
    // The root read is a data module or a frame, shown in a form of the runner's own that
    // owns it.
    bool hosted_ = false;
    TComponentWatch* watch_; // tells when the form goes away, so it is not freed twice
    std::unique_ptr<TEventLog> events_;
    std::unique_ptr<TDesignState> design_; // with --design: the form's designer
    bool oldNewStyle_;
    std::string scriptName_;
    int failures_ = 0;
    int reportedErrors_ = 0;
};

// A text file's contents without a UTF-8 byte order mark; EFileError says why it cannot
// be read (a folder, a missing file).
std::string ReadTextFile(const std::string& path);
// The same with the byte order mark kept, as a stored form is read to be written back.
std::string ReadStoredFormFile(const std::string& path);

// A whole run: load, script, the dump and screenshot of the options, and the exit status
// (kExitOk, kExitExpectFailed, kExitError). Messages go to `log`.
int RunPlay(const TPlayOptions& options, std::ostream& log);

} // namespace kw
