#pragma once
// TDesignerApp: the kwdesign program's windows and what holds them together. The main
// window has the file commands and the component palette (one tab per palette page, a
// button with its glyph per class); the property inspector sits below it on the left,
// and the form being designed on a design surface to its right. A right-click on a
// component pops up its component editor's commands and the designer's own.
//
// Nothing is lost without a question: New, Open and closing ask Save / Don't save /
// Cancel while the form has unsaved changes, and a short idle after every change writes
// the form to a recovery file beside it (FILE.recover, untitled.dfm.recover in the
// current folder for a new form), which the next start on that form offers to take up
// and which saving removes.

#include "kwdock/core/Component.h"
#include "kwdock/core/ComponentWatch.h"
#include "kwdock/core/Geometry.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kw {

class TClassInfo;
class TComponent;
class TCustomForm;
class TDesignSurface;
class TEdit;
class TPropertyWindow;
class TLabel;
class TPopupMenu;
class TObjectTree;
class TPrompt;
class TSpeedButton;
class TTabControl;
class TTimer;

struct TDesignOptions {
    std::vector<std::string> Packages; // --package, in order
    std::string IniFile = "kwdesign.ini";
    std::string FormPath;   // a form to open; empty: a new form
    std::string ScriptPath; // run headless with this script
    std::string ShotPath;   // a screenshot once the script has run
    bool Headless = false;
    bool Desktop = false; // live: the whole screen in one X11 window (--desktop)
    bool Help = false;    // --help: print the help and stop
    bool Version = false; // --version: print the version and stop
    int ScreenWidth = 1024;
    int ScreenHeight = 768;
    // Forms of other programs open with placeholders (warnings in the log); --strict
    // refuses them. --root-class names the class of a root this program lacks.
    bool Strict = false;
    std::string RootClass;
};

class TDesignerApp {
  public:
    // Resets the window system to the options' screen, registers the platform's controls
    // on the "Standard" page, loads the packages (the command line's, then the INI
    // file's list) and shows the windows with a new form or the options' form.
    TDesignerApp(const TDesignOptions& options, std::ostream& log);
    // Closing the main window ends a live session (after the question when the form has
    // unsaved changes). Frees the form and the windows, then unloads the packages.
    ~TDesignerApp();
    TDesignerApp(const TDesignerApp&) = delete;
    TDesignerApp& operator=(const TDesignerApp&) = delete;

    // Messages shown to the user (a package that did not load, a file that did not open).
    const std::vector<std::string>& Messages() const { return messages_; }
    // A package named on the command line or in the INI file did not load, or the form
    // named on the command line could not be read: the program ends with an error.
    bool StartFailed() const { return startFailed_; }

    // Discard the form as it is, without asking.
    void NewForm();
    // Raises EFileError or EReadError; the form being designed stays.
    void OpenForm(const std::string& path);
    // Saves to the path (empty: the form's file); raises EFileError.
    void SaveForm(const std::string& path = {});
    const std::string& FileName() const { return fileName_; }
    // What the user's New and Open do: with unsaved changes, ask first.
    void RequestNew();
    void RequestOpen(const std::string& path);
    // F9: the form as it is now in a window of its own at run time (shown again when it
    // runs already); closing it frees it. The form running, or null.
    void RunForm();
    TCustomForm* RunningForm() const;
    // The question on screen, or null.
    TPrompt* Prompt() const;
    // Where the form's recovery file goes.
    std::string RecoveryPath() const;
    // The idle time after a change before the recovery file is written.
    static constexpr unsigned kRecoveryDelay = 2000;

    TDesignSurface& Surface() const { return *surface_; }
    TPropertyWindow& Inspector() const { return *inspector_; }
    TObjectTree& Tree() const { return *tree_; }
    TCustomForm* MainWindow() const { return main_; }
    TTabControl* Palette() const { return palette_; }
    TPopupMenu* VerbMenu() const { return verbMenu_; }
    TEdit* FileEdit() const { return fileEdit_; }
    // The palette button of a class (switching to its page), or null when not on the
    // palette.
    TSpeedButton* PaletteButton(const TClassInfo& cls);
    int PalettePageOf(const TClassInfo& cls) const;
    std::string Caption() const;
    // The status line beside the file commands: the class picked, or the last error.
    const std::string& StatusText() const;
    // Stretches the main window across the screen (once a live presenter has read the
    // real screen's size).
    void FitToScreen();

  private:
    void LoadPackages(const TDesignOptions& options);
    void ReportError(const std::string& message);
    void BuildMainWindow();
    void ShowPalettePage(int index);
    void PickClass(const TClassInfo* cls);
    void SetSurface(TOwnedPtr<TCustomForm> form);
    void SelectionChanged();
    void FormModified();
    void ContextMenu(TComponent* component, TPoint screen);
    void UpdateCaption();
    // Runs `then` at once when nothing would be lost, else after the user's answer
    // (Save, then `then`; Don't save; Cancel: nothing).
    void ConfirmDiscard(std::function<void()> then);
    void Ask(const std::string& text, std::vector<std::string> answers,
             std::function<void(int)> answered);
    void Guarded(const std::function<void()>& action);
    void WriteRecovery();
    void RemoveRecovery();
    void OfferRecovery();
    void Recover(const std::string& path);

    std::ostream& log_;
    std::vector<std::string> messages_;
    // Owns the main window and the verb menu: freed last, also when the constructor throws.
    TOwnedPtr<TComponent> windows_{new TComponent(nullptr)};
    TCustomForm* main_ = nullptr;
    TEdit* fileEdit_ = nullptr;
    TLabel* statusLabel_ = nullptr;
    TTabControl* palette_ = nullptr;
    std::vector<TSpeedButton*> paletteButtons_; // the pointer first, then the page's classes
    TSpeedButton* pointerButton_ = nullptr;
    TPopupMenu* verbMenu_ = nullptr;
    std::unique_ptr<TObjectTree> tree_; // its window is one of windows_
    std::unique_ptr<TPropertyWindow> inspector_;
    TOwnedPtr<TDesignSurface> surface_; // a component: freed by Free, never deleted
    std::string fileName_;
    bool startFailed_ = false;
    bool pickShown_ = false;      // the status line names the class picked
    bool closeConfirmed_ = false; // the user let the unsaved changes go
    std::unique_ptr<TPrompt> prompt_;
    TTimer* recoveryTimer_ = nullptr; // runs from a change until the idle delay is over
    std::string recoveryWritten_;     // the recovery file this session wrote, or empty
    TSpeedButton* undoButton_ = nullptr;
    TSpeedButton* redoButton_ = nullptr;
    TOwnedPtr<TComponentWatch> running_{new TComponentWatch()};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for queued calls
    bool strict_ = false;
    std::string rootClass_;
};

} // namespace kw
