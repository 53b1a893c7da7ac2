#pragma once
// TPlayer: one run of the scenario runner. It sets the window system up, reads a stored
// form and shows it, plays script commands as a user and the window system would, checks
// expectations, and writes dumps, screenshots and stored forms.

#include "platform/stream/TextForm.h"
#include "tools/CommandLine.h"
#include "tools/Json.h"
#include "tools/Script.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TComponent;
class TCustomForm;
class TFormWatch;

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
    // Raises EFileError or EReadError; a stored form whose root is not a form is an
    // EReadError too.
    void LoadFile(const std::string& path);
    void LoadText(const std::string& text);
    TCustomForm* Form() const;

    // Plays the commands in order. A failed expectation is reported and counted; a
    // command that cannot be carried out raises EScriptError with its line.
    void Play(const std::vector<TScriptCommand>& commands);
    void Execute(const TScriptCommand& command);
    int Failures() const { return failures_; }
    // Errors handed to the application's exception handler, each printed on the log.
    int ReportedErrors() const { return reportedErrors_; }
    // Frees the form (and so saves bars with opAutoSave); the destructor does it otherwise.
    void FreeForm();

    // The component a script name means: a form by its name, else a component of the
    // first form that has one by that name; "Form.Component" picks the form.
    TComponent* FindByName(std::string_view name) const;
    // The value `expect` compares for NAME.PROP (published or run-time property).
    std::string ValueOf(std::string_view path) const;

    void WriteDump(const std::string& path) const;
    void WriteShot(const std::string& path) const;
    void SaveForm(const std::string& path) const;

  private:
    struct TTarget {
        TComponent* Component = nullptr;
        std::string Property; // the rest of the path after the component
    };
    TTarget ResolvePath(std::string_view path) const;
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
    TFormWatch* watch_; // tells when the form goes away, so it is not freed twice
    int failures_ = 0;
    int reportedErrors_ = 0;
};

// A whole run: load, script, the dump and screenshot of the options, and the exit status
// (kExitOk, kExitExpectFailed, kExitError). Messages go to `log`.
int RunPlay(const TPlayOptions& options, std::ostream& log);

} // namespace kw
