#pragma once
// TDesignerApp: the kwdesign program's windows and what holds them together. The main
// window has the file commands and the component palette (one tab per palette page, a
// button with its glyph per class); the property inspector sits below it on the left,
// and the form being designed on a design surface to its right. A right-click on a
// component pops up its component editor's commands and the designer's own.

#include "kwdock/core/Component.h"
#include "kwdock/core/Geometry.h"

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
class TSpeedButton;
class TTabControl;

struct TDesignOptions {
    std::vector<std::string> Packages; // --package, in order
    std::string IniFile = "kwdesign.ini";
    std::string FormPath;   // a form to open; empty: a new form
    std::string ScriptPath; // run headless with this script
    std::string ShotPath;   // a screenshot once the script has run
    bool Headless = false;
    bool Desktop = false; // live: the whole screen in one X11 window (--desktop)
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
    // Closing the main window ends a live session; with unsaved changes the first close
    // only says so. Frees the form and the windows, then unloads the packages.
    ~TDesignerApp();
    TDesignerApp(const TDesignerApp&) = delete;
    TDesignerApp& operator=(const TDesignerApp&) = delete;

    // Messages shown to the user (a package that did not load, a file that did not open).
    const std::vector<std::string>& Messages() const { return messages_; }

    void NewForm();
    // Raises EFileError or EReadError; the form being designed stays.
    void OpenForm(const std::string& path);
    // Saves to the path (empty: the form's file); raises EFileError.
    void SaveForm(const std::string& path = {});
    const std::string& FileName() const { return fileName_; }

    TDesignSurface& Surface() const { return *surface_; }
    TPropertyWindow& Inspector() const { return *inspector_; }
    TCustomForm* MainWindow() const { return main_; }
    TTabControl* Palette() const { return palette_; }
    TPopupMenu* VerbMenu() const { return verbMenu_; }
    TEdit* FileEdit() const { return fileEdit_; }
    // The palette button of a class (switching to its page), or null when not on the
    // palette.
    TSpeedButton* PaletteButton(const TClassInfo& cls);
    int PalettePageOf(const TClassInfo& cls) const;
    std::string Caption() const;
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
    std::unique_ptr<TPropertyWindow> inspector_;
    TOwnedPtr<TDesignSurface> surface_; // a component: freed by Free, never deleted
    std::string fileName_;
    bool closeWarned_ = false; // a close with unsaved changes was refused once
    bool strict_ = false;
    std::string rootClass_;
};

} // namespace kw
