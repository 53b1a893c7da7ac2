/*
 * Runs a form-designer session: main window with file commands and component palette, object tree,
 * inspector, and one design surface holding the form being edited. New, opened and recovered forms
 * go in through SetSurface, which replaces the surface and wires its callbacks. From then on
 * SelectionChanged and FormModified carry the surface's state to the other windows. Commands that
 * would drop unsaved changes pass through ConfirmDiscard, whose continuation runs only once the
 * answer allows it. A timer restarted by each change writes the form's text to a recovery file,
 * which is offered again when that form is next opened.
 */
#include "tools/kwdesign/DesignerApp.h"

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/HintWindow.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/designer/PackageLibrary.h"
#include "kwdock/designer/Palette.h"
#include "kwdock/designer/StandardGlyphs.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/CaptionText.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Metrics.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/ObjectTree.h"
#include "tools/kwdesign/Prompt.h"
#include "tools/kwdesign/PropertyWindow.h"
#include "tools/kwdesign/StandardGlyphs.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace kw {

namespace {

// The tree, the inspector and new forms are placed below this height, so changing it shifts them
// too.
constexpr int kMainHeight = 120;
constexpr int kButtonSize = 28;
constexpr const char* kStandardPage = "Standard";

// The palette's first button: no class, so a click on the form selects.
void DrawPointerGlyph(TBitmap& glyph) {
    glyph.SetSize(24, 24);
    TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, 24, 24));
    c.Pen().SetColor(clBlack);
    // Each row starts at x = 7 and grows by two thirds of a pixel, rounded down, which gives a
    // slanted arrowhead: row 0 is drawn from 7 to 8, row 11 from 7 to 8 + 22 / 3 = 15.
    for (int i = 0; i < 12; ++i) {
        c.MoveTo(7, 5 + i);
        c.LineTo(8 + i * 2 / 3, 5 + i);
    }
}

} // namespace

// The order of the steps matters. Screen metrics are set before windows are sized from them,
// classes and packages are registered before the palette is filled, and the main window, tree and
// inspector exist before the first form, because SetSurface ends in SelectionChanged and
// FormModified, which use all three without a check.
TDesignerApp::TDesignerApp(const TDesignOptions& options, std::ostream& log) : log_(log) {
    ResetWindowSystem();
    strict_ = options.Strict;
    rootClass_ = options.RootClass;
    InstallCaptionTextPainter();
    SetSystemMetric(SM_CXSCREEN, options.ScreenWidth);
    SetSystemMetric(SM_CYSCREEN, options.ScreenHeight);
    RegisterControlClasses();
    RegisterComponents(kStandardPage,
                       {&TPanel::StaticClass(), &TSpeedButton::StaticClass(),
                        &TLabel::StaticClass(), &TEdit::StaticClass(), &TListBox::StaticClass(),
                        &TScrollBar::StaticClass(), &TTabControl::StaticClass()});
    RegisterStandardGlyphs();
    for (const TClassInfo* cls : StandardControlClasses())
        RegisterComponents(kStandardPage, {cls});
    RegisterStandardControlGlyphs();
    // Runs before BuildMainWindow because the palette's tabs are taken from the registered pages
    // there. The status label is not made yet, so a package that fails to load shows up only in
    // messages_ and the log.
    LoadPackages(options);
    verbMenu_ = new TPopupMenu(windows_.get());
    verbMenu_->SetName("VerbMenu");
    BuildMainWindow();
    // The object tree at the right of the screen, beside the form being designed.
    tree_ = std::make_unique<TObjectTree>(windows_.get(),
                                          Rect(options.ScreenWidth - 224, kMainHeight + 4,
                                               options.ScreenWidth - 4, kMainHeight + 4 + 360));
    // The tree reports a name, not a pointer, so the component is looked up in the form shown at
    // that moment. The form is compared first, since its own name is not among the components it
    // owns.
    tree_->OnSelect = [this](const std::string& name) {
        TCustomForm* form = surface_ ? surface_->Form() : nullptr;
        if (!form)
            return;
        if (TComponent* c = SameText(form->Name(), name) ? form : form->FindComponent(name))
            surface_->Select({c});
    };
    inspector_ =
        std::make_unique<TPropertyWindow>(Rect(0, kMainHeight + 4, 272, options.ScreenHeight - 8));
    // The path of the edited property becomes the name of the undo step, so it has to be given
    // before the property changes.
    inspector_->OnBeforeChange = [this](const std::string& path) { surface_->BeginChange(path); };
    inspector_->OnChanged = [this] { surface_->UpdateHandles(); };
    if (options.FormPath.empty()) {
        NewForm();
    } else {
        // A form that cannot be opened does not end the program: the error is reported,
        // startFailed_ records it, and an empty form takes its place, so there is a surface in
        // either case.
        try {
            OpenForm(options.FormPath);
        } catch (const std::exception& e) {
            // The path is put in front only when the message lacks it, so that the user sees which
            // file failed without reading its name twice.
            const std::string what = e.what();
            ReportError(what.find(options.FormPath) == std::string::npos
                            ? options.FormPath + ": " + what
                            : what);
            startFailed_ = true;
            NewForm();
        }
    }
    // What a handler raises ends at the window procedure, which hands it on here.
    Application->OnException() = [this](TObject*, const Exception& e) { ReportError(e.Message()); };
    ProcessPendingMessages();
    // OpenForm makes its own offer for a named file, so this one covers only the untitled form. It
    // is skipped after any startup failure, including a package that did not load.
    if (!startFailed_ && options.FormPath.empty())
        OfferRecovery();
}

// Taken down from the outside in: handlers that capture this are cut off first, then the prompt
// and the running form go, then the messages still waiting are processed. Those may include queued
// shortcuts, which is why *alive_ turns false before them.
TDesignerApp::~TDesignerApp() {
    Application->OnException() = nullptr;
    *alive_ = false;
    prompt_.reset();
    if (TComponent* running = running_->Watched())
        running->Free();
    ProcessPendingMessages(); // forms released in the messages in hand
    FreeHintWindow();
    UnregisterStandardGlyphs();
    for (const TClassInfo* cls : StandardControlClasses())
        UnregisterComponentGlyph(*cls);
    // Everything made from a package's classes goes before the packages do.
    surface_.reset();
    inspector_.reset();
    windows_.reset();
    ResetWindowSystem();
    UnloadPackageLibraries();
    ResetDesignTime();
}

// Messages are kept in messages_ and written to the log in any case; the status label shows just
// the latest one and may not exist yet during startup.
void TDesignerApp::ReportError(const std::string& message) {
    messages_.push_back(message);
    log_ << "kwdesign: " << message << "\n";
    if (statusLabel_)
        statusLabel_->SetCaption(message);
}

// Packages named in the options load first, then those of the ini file. One that fails is reported
// and marks the start as failed, but the ones after it are still tried.
void TDesignerApp::LoadPackages(const TDesignOptions& options) {
    std::vector<std::string> paths = options.Packages;
    if (!options.IniFile.empty()) {
        const TIniFile ini(options.IniFile);
        // Keys are numbered from 1 and the first missing or empty one ends the list: with Package1
        // and Package3 but no Package2, only Package1 is read.
        for (int i = 1;; ++i) {
            const std::string path = ini.ReadString("Packages", "Package" + IntToStr(i), "");
            if (path.empty())
                break;
            paths.push_back(path);
        }
    }
    for (const std::string& path : paths) {
        try {
            LoadPackageLibrary(path);
        } catch (const std::exception& e) {
            ReportError(e.what());
            startFailed_ = true;
        }
    }
}

// Builds the main window from top to bottom: close and key handlers, recovery timer, file box,
// command buttons, status label and palette. It runs before any surface exists, so the handlers
// reach surface_ at the time they are called.
void TDesignerApp::BuildMainWindow() {
    main_ = new TForm(windows_.get(), TCustomForm::CreateNewTag{});
    main_->SetName("Designer");
    main_->SetBorderStyle(bsSingle);
    main_->SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), kMainHeight);
    main_->SetColor(clBtnFace);
    // Closing with unsaved changes takes two passes. The first is refused with caNone and asks the
    // question; the continuation sets closeConfirmed_ and calls Close again, which then goes
    // straight through. On Cancel nothing more happens and the window stays open.
    main_->OnClose() = [this](TObject*, TCloseAction& action) {
        if (closeConfirmed_ || !surface_ || !surface_->IsModified())
            return;
        action = caNone;
        ConfirmDiscard([this] {
            closeConfirmed_ = true;
            main_->Close();
        });
    };
    // The keys of the file commands and of undo work wherever the main window has them.
    main_->OnKeyDown() = [this](TObject*, UINT& key, TShiftState shift) {
        // Shortcuts pressed on the form arrive here as well, passed on by the OnShortcut handler
        // set in SetSurface, so a key added here works there once the surface reports it.
        if (key == VK_F9)
            Guarded([this] { RunForm(); });
        if (!shift.Contains(ssCtrl))
            return;
        // Ctrl+Shift+Z must be tested before plain Ctrl+Z, as the second test does not look at
        // Shift and would turn a redo into an undo.
        if (key == 'N')
            Guarded([this] { RequestNew(); });
        else if (key == 'O')
            Guarded([this] { RequestOpen(fileEdit_->Text()); });
        else if (key == 'S')
            Guarded([this] { SaveForm(fileEdit_->Text()); });
        else if (key == 'Z' && shift.Contains(ssShift))
            Guarded([this] { surface_->Redo(); });
        else if (key == 'Z')
            Guarded([this] { surface_->Undo(); });
        else if (key == 'Y')
            Guarded([this] { surface_->Redo(); });
    };
    // Starts disabled; FormModified arms it. The handler switches it off before writing, so each
    // arming leads to one write and not to a repeating one.
    recoveryTimer_ = new TTimer(main_);
    recoveryTimer_->SetEnabled(false);
    recoveryTimer_->SetInterval(kRecoveryDelay);
    recoveryTimer_->OnTimer() = [this](TObject*) {
        recoveryTimer_->SetEnabled(false);
        WriteRecovery();
    };

    fileEdit_ = new TEdit(main_);
    fileEdit_->SetName("FileName");
    fileEdit_->SetParent(main_);
    fileEdit_->SetBounds(4, 4, 200, 22);
    int x = 208;
    // Places the command buttons in a row, 50 pixels apart. The six calls below start at x = 208
    // and leave x at 508, so the status label begins at 516; another command moves the label along
    // by itself.
    auto command = [&](const std::string& name, const std::string& caption,
                       std::function<void()> action) {
        auto* b = new TSpeedButton(main_);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetHint(caption);
        b->SetShowHint(true);
        b->SetParent(main_);
        b->SetBounds(x, 4, 48, 22);
        x += 50;
        // Failures of a command, such as a missing file name, end in Guarded and are shown in the
        // status label instead of leaving the click handler.
        b->OnClick() = [this, action](TObject*) { Guarded(action); };
        return b;
    };
    command("NewButton", "New", [this] { RequestNew(); });
    command("OpenButton", "Open", [this] { RequestOpen(fileEdit_->Text()); });
    command("SaveButton", "Save", [this] { SaveForm(fileEdit_->Text()); });
    undoButton_ = command("UndoButton", "Undo", [this] { surface_->Undo(); });
    redoButton_ = command("RedoButton", "Redo", [this] { surface_->Redo(); });
    // Replaces the hint that command took from the caption, to mention the key.
    command("RunButton", "Run", [this] { RunForm(); })->SetHint("Run the form (F9)");
    statusLabel_ = new TLabel(main_);
    statusLabel_->SetParent(main_);
    statusLabel_->SetLeft(x + 8);
    statusLabel_->SetTop(8);
    statusLabel_->Font()->SetColor(clMaroon);

    palette_ = new TTabControl(main_);
    palette_->SetName("Palette");
    palette_->SetParent(main_);
    palette_->SetBounds(4, 30, main_->ClientWidth() - 8, main_->ClientHeight() - 34);
    std::vector<std::string> tabs;
    for (const TPalettePage& page : PalettePages())
        tabs.push_back(page.Name);
    palette_->SetTabs(tabs);
    palette_->OnChange() = [this](TObject*) { ShowPalettePage(palette_->TabIndex()); };
    // The tabs were set before OnChange was assigned, so the first page is filled by a direct
    // call.
    ShowPalettePage(palette_->TabIndex());
    main_->Show();
}

// Rebuilds the row of buttons for one page. The old buttons are freed and the list cleared first;
// the pointer button is added on every page, so an index outside the pages leaves just that one.
void TDesignerApp::ShowPalettePage(int index) {
    for (TSpeedButton* b : paletteButtons_)
        b->Free();
    paletteButtons_.clear();
    const TRect area = palette_->ClientRect();
    TRect inner = area;
    inner.Top += TTabControl::kTabHeight + 2;
    inner.Left += 4;
    auto add = [&](const TClassInfo* cls, const TBitmap& glyph) {
        auto* b = new TSpeedButton(palette_);
        b->SetParent(palette_);
        b->SetFlat(true);
        b->SetGroupIndex(1);
        // The number of buttons already in the list gives the position: with buttons 28 wide and a
        // gap of 2, the pointer sits at offset 0, the first class at 30 and the second at 60.
        b->SetBounds(inner.Left + static_cast<int>(paletteButtons_.size()) * (kButtonSize + 2),
                     inner.Top, kButtonSize, kButtonSize);
        b->SetGlyph(&glyph);
        b->SetHint(cls ? cls->Name() : "Pointer");
        b->SetShowHint(true);
        b->OnClick() = [this, cls](TObject*) { PickClass(cls); };
        paletteButtons_.push_back(b);
        return b;
    };
    TBitmap pointer;
    DrawPointerGlyph(pointer);
    pointerButton_ = add(nullptr, pointer);
    const auto& pages = PalettePages();
    if (index >= 0 && index < static_cast<int>(pages.size()))
        for (const TClassInfo* cls : pages[static_cast<size_t>(index)].Classes) {
            const TBitmap* glyph = ComponentGlyph(*cls);
            add(cls, glyph ? *glyph : DefaultComponentGlyph());
        }
    // The new buttons know nothing of an earlier pick, so the surface is asked for it. Its button
    // is found by the hint, which add set to the class name; index 0 is the pointer and is left
    // out of the search.
    const TClassInfo* picked = surface_ ? surface_->PickedClass() : nullptr;
    bool shown = false;
    for (size_t i = 1; i < paletteButtons_.size(); ++i)
        if (picked && paletteButtons_[i]->Hint() == picked->Name()) {
            paletteButtons_[i]->SetDown(true);
            shown = true;
        }
    if (!shown)
        pointerButton_->SetDown(true);
}

// Gives the index of the first page that lists exactly this class object, or -1 when it is on no
// page.
int TDesignerApp::PalettePageOf(const TClassInfo& cls) const {
    const auto& pages = PalettePages();
    for (size_t i = 0; i < pages.size(); ++i)
        for (const TClassInfo* c : pages[i].Classes)
            if (c == &cls)
                return static_cast<int>(i);
    return -1;
}

// Buttons exist only for the page being shown, so the class's page is brought up before
// paletteButtons_ is searched. This can therefore change the visible tab. A class on no page gives
// null.
TSpeedButton* TDesignerApp::PaletteButton(const TClassInfo& cls) {
    const int page = PalettePageOf(cls);
    if (page < 0)
        return nullptr;
    if (palette_->TabIndex() != page)
        palette_->SetTabIndex(page);
    for (TSpeedButton* b : paletteButtons_)
        if (b->Hint() == cls.Name())
            return b;
    return nullptr;
}

// A null class means going back to selecting. The label is cleared only if pickShown_ says it
// holds a pick's text, so that choosing the pointer does not wipe an error message.
void TDesignerApp::PickClass(const TClassInfo* cls) {
    if (surface_)
        surface_->SetPickedClass(cls);
    // The class picked stays named until it is placed.
    if (statusLabel_ && (cls || pickShown_))
        statusLabel_->SetCaption(cls ? cls->Name() + ": click on the form, or drag a rectangle"
                                     : std::string());
    pickShown_ = cls != nullptr;
    if (!cls && pointerButton_)
        pointerButton_->SetDown(true);
}

// Every form being edited comes in here, and replacing surface_ frees the form before it.
void TDesignerApp::SetSurface(TOwnedPtr<TCustomForm> owned) {
    // The form is released from owned only after the surface has been built. If the constructor
    // throws, owned still holds the form and the old surface is still in place.
    TOwnedPtr<TDesignSurface> next(new TDesignSurface(owned.get()));
    TCustomForm* form = owned.release(); // the surface frees it from now on
    // The inspector has to let go of the old form's component before the assignment below frees
    // it.
    if (inspector_)
        inspector_->Inspect(nullptr, nullptr);
    surface_ = std::move(next);
    // These are connected after the surface is built, so whatever it did in its constructor went
    // unreported; the direct calls at the end of this method bring the inspector, tree, caption
    // and buttons up to date.
    surface_->OnSelectionChanged = [this] { SelectionChanged(); };
    surface_->OnModified = [this] { FormModified(); };
    surface_->OnContextMenu = [this](TComponent* c, TPoint p) { ContextMenu(c, p); };
    // After the key's message: a new form must not free the old one inside its own message.
    surface_->OnShortcut = [this](UINT key, bool ctrl, bool shift) {
        // The queued call holds its own copy of the shared alive_ flag, so it can check the flag
        // even after this object is gone, and touches this only if the flag is still true.
        Application->Queue([this, alive = alive_, key, ctrl, shift] {
            if (!*alive)
                return;
            // The key handler takes its key by reference and may change it, so it gets a local
            // copy, along with a shift state rebuilt from the two flags.
            UINT k = key;
            TShiftState state;
            if (ctrl)
                state.Include(ssCtrl);
            if (shift)
                state.Include(ssShift);
            main_->OnKeyDown()(main_, k, state);
        });
    };
    form->Show();
    SelectionChanged();
    FormModified();
}

void TDesignerApp::NewForm() {
    TOwnedPtr<TCustomForm> form(new TForm(nullptr, TCustomForm::CreateNewTag{}));
    // The surface accepts only a form that is already in design mode, so this comes before
    // SetSurface.
    form->SetDesigning(true);
    form->SetName("Form1");
    form->SetCaption("Form1");
    form->SetBounds(288, kMainHeight + 24, 480, 320);
    // Both are cleared before SetSurface, because FormModified builds the caption from fileName_
    // and arms the recovery timer when recoveryWritten_ is not empty.
    fileName_.clear();
    recoveryWritten_.clear();
    // The box must not offer the last form's name for saving the new one.
    if (fileEdit_)
        fileEdit_->SetText("");
    SetSurface(std::move(form));
}

// The file is read and checked in full before any state changes, so a file that cannot be read or
// holds no form leaves the current form and its name as they were.
void TDesignerApp::OpenForm(const std::string& path) {
    if (path.empty())
        throw EFileError("Type the name of the form's file first");
    ReadOptions read;
    read.Designing = true;
    // Without the strict option the reader is lenient, and what it warns about is written to the
    // log once the form is accepted.
    read.Lenient = !strict_;
    read.RootClass = rootClass_;
    std::vector<TReadWarning> warnings;
    read.Warnings = &warnings;
    TOwnedPtr<TComponent> root(ReadComponentTextFile(path, nullptr, read));
    if (!dynamic_cast<TCustomForm*>(root.get()))
        throw EReadError(path + " holds a " + root->ClassName() +
                         ", not a form (--root-class TForm opens it as one)");
    TOwnedPtr<TCustomForm> form(static_cast<TCustomForm*>(root.release()));
    // This must be empty before SetSurface. Otherwise FormModified would arm the timer, and
    // WriteRecovery, finding the fresh form unmodified, would delete the very recovery file that
    // OfferRecovery offers below.
    recoveryWritten_.clear();
    for (const TReadWarning& w : warnings)
        log_ << w.Text() << "\n";
    fileName_ = path;
    if (fileEdit_)
        fileEdit_->SetText(path);
    SetSurface(std::move(form));
    // Showing it on the surface is the designer's doing, not a change to save.
    RebaseStoredText(surface_->Form());
    OfferRecovery();
}

// An empty path means the name the form already has; with neither there is nothing to write to and
// it throws. A failed write also throws, before the recovery file, the name or the modified state
// are touched.
void TDesignerApp::SaveForm(const std::string& path) {
    const std::string target = path.empty() ? fileName_ : path;
    if (target.empty())
        throw EFileError("Type a file name to save the form to");
    WriteComponentTextFile(surface_->Form(), target);
    // Has to come before fileName_ changes, since the recovery path is made from it: when a new
    // form is saved as main.dfm, the file to remove is still untitled.dfm.recover.
    RemoveRecovery();
    fileName_ = target;
    if (fileEdit_)
        fileEdit_->SetText(target);
    surface_->SetModified(false);
}

// The cast holds because RunForm calls Watch only with a root it has checked to be a form. Null
// means that nothing is running.
TCustomForm* TDesignerApp::RunningForm() const {
    return static_cast<TCustomForm*>(running_->Watched());
}

// One form runs at a time: if one is still there it is shown again as it is, without later edits.
// Otherwise the design is written to text and read back, which gives a separate copy that the
// running form's actions cannot carry into the design.
void TDesignerApp::RunForm() {
    if (TCustomForm* running = RunningForm()) {
        running->Show();
        return;
    }
    // The form as it is now, read at run time: out of design mode, with no file written.
    TOwnedPtr<TComponent> root(ReadComponentText(WriteComponentText(surface_->Form()), nullptr));
    if (!dynamic_cast<TCustomForm*>(root.get()))
        throw EReadError("The stored text holds no form");
    // Freed by its close box, or by the designer at the end.
    auto* form = static_cast<TCustomForm*>(root.release());
    form->OnClose() = [](TObject*, TCloseAction& action) { action = caFree; };
    running_->Watch(form);
    form->Show();
}

// Runs the action now and turns a standard exception into a reported message. Wrapped actions are
// cut short where they threw, so their later steps do not run.
void TDesignerApp::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
}

// The prompt object stays in prompt_ after it is answered, until the next question or the
// destructor, so being open is what counts here.
TPrompt* TDesignerApp::Prompt() const {
    return prompt_ && prompt_->IsOpen() ? prompt_.get() : nullptr;
}

// The chosen answer reaches answered as an index into answers, and errors it raises are reported
// through Guarded. The main window, the inspector and the form are handed over as the windows to
// block, so the first two must already exist.
void TDesignerApp::Ask(const std::string& text, std::vector<std::string> answers,
                       std::function<void(int)> answered) {
    std::vector<HWND> blocked = {main_->Handle(), inspector_->Window()->Handle()};
    if (surface_ && surface_->Form())
        blocked.push_back(surface_->Form()->Handle());
    // Destroys the previous prompt before the new one is constructed; assignment alone would do it
    // in the opposite order.
    prompt_.reset();
    prompt_ = std::make_unique<TPrompt>(
        "kwdesign", text, std::move(answers), std::move(blocked),
        [this, answered](int index) { Guarded([&] { answered(index); }); });
}

// Calls then at once when there is nothing to lose, otherwise after Save or Don't save. Cancel
// drops it, and so does a call made while another question is open.
void TDesignerApp::ConfirmDiscard(std::function<void()> then) {
    if (Prompt())
        return; // one question at a time
    if (!surface_ || !surface_->IsModified()) {
        then();
        return;
    }
    const std::string name = fileName_.empty() ? std::string("the new form") : fileName_;
    Ask("Save the changes to " + name + "?", {"&Save", "Do&n't save", "Cancel"},
        [this, then](int answer) {
            if (answer == 0) {
                // A form that has a file is saved under that name and not the one in the box,
                // which may already hold the name of the file to open next. If saving throws, then
                // is not reached and the form stays.
                SaveForm(fileName_.empty() ? fileEdit_->Text() : fileName_);
                then();
            } else if (answer == 1) {
                RemoveRecovery();
                then();
            }
        });
}

void TDesignerApp::RequestNew() {
    ConfirmDiscard([this] { NewForm(); });
}

void TDesignerApp::RequestOpen(const std::string& path) {
    // Checked before the question, so the user is not asked about changes for an open that cannot
    // take place.
    if (path.empty())
        throw EFileError("Type the name of the form's file first");
    ConfirmDiscard([this, path] { OpenForm(path); });
}

// The name follows fileName_: main.dfm gives main.dfm.recover, and a form without a name gives
// untitled.dfm.recover in the current directory.
std::string TDesignerApp::RecoveryPath() const {
    return (fileName_.empty() ? std::string("untitled.dfm") : fileName_) + ".recover";
}

void TDesignerApp::WriteRecovery() {
    if (!surface_)
        return;
    // The form can be back at its saved state by the time the timer fires, for instance after an
    // undo; a recovery file would then offer changes that no longer exist.
    if (!surface_->IsModified()) {
        RemoveRecovery();
        return;
    }
    const std::string path = RecoveryPath();
    // The form goes by another name than when the last recovery file was written, so that one is
    // removed before it is left behind.
    if (!recoveryWritten_.empty() && recoveryWritten_ != path)
        RemoveRecovery();
    // Written whole to a side file first, so a crash while writing keeps the last one.
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << surface_->CurrentText();
    // Closing flushes the stream, so a full disk shows in the test of out below; testing earlier
    // could miss it and let a cut-off file replace the good one.
    out.close();
    std::error_code ec;
    if (out)
        std::filesystem::rename(part, path, ec);
    if (!out || ec) {
        std::filesystem::remove(part, ec);
        ReportError("Cannot write the recovery file " + path);
        return;
    }
    recoveryWritten_ = path;
}

// Stops a write still waiting, then removes both the file last written and the one the current
// name leads to, which may differ. Errors are ignored, as often there is no such file.
void TDesignerApp::RemoveRecovery() {
    if (recoveryTimer_)
        recoveryTimer_->SetEnabled(false);
    std::error_code ec;
    for (const std::string& path : {recoveryWritten_, RecoveryPath()})
        if (!path.empty())
            std::filesystem::remove(path, ec);
    recoveryWritten_.clear();
}

// Does nothing when there is no recovery file for the current name. Later, or any answer but the
// first two, leaves the file where it is.
void TDesignerApp::OfferRecovery() {
    const std::string path = RecoveryPath();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    const std::string name = fileName_.empty() ? std::string("a new form") : fileName_;
    Ask("Changes to " + name + " were not saved when kwdesign last ended. Recover them?",
        {"&Recover", "&Discard", "&Later"}, [this, path](int answer) {
            if (answer == 0) {
                Recover(path);
            } else if (answer == 1) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            }
        });
}

// The recovered form replaces the one shown while fileName_ stays, so the next save goes to the
// original file and not to the recovery file.
void TDesignerApp::Recover(const std::string& path) {
    TOwnedPtr<TComponent> root(ReadComponentTextFile(path, nullptr, {.Designing = true}));
    if (!dynamic_cast<TCustomForm*>(root.get()))
        throw EReadError(path + " holds no form");
    SetSurface(TOwnedPtr<TCustomForm>(static_cast<TCustomForm*>(root.release())));
    // It differs from the saved file, and this session now keeps it up to date.
    surface_->SetModified(true);
    // Set after SetSurface, so that from now on a save, a discard or a return to the saved state
    // also removes this file.
    recoveryWritten_ = path;
}

// Fits the windows to changed screen metrics by the constructor's rules: on a screen 1024 wide, a
// tree 220 wide goes to 1024 - 220 - 4 = 800. The main window comes first because the palette
// takes its width from it.
void TDesignerApp::FitToScreen() {
    main_->SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), kMainHeight);
    tree_->Window()->SetLeft(GetSystemMetrics(SM_CXSCREEN) - tree_->Window()->Width() - 4);
    palette_->SetWidth(main_->ClientWidth() - 8);
}

const std::string& TDesignerApp::StatusText() const {
    return statusLabel_->Caption();
}

std::string TDesignerApp::Caption() const {
    std::string caption =
        "kwdesign - " + (fileName_.empty() ? std::string("(new form)") : fileName_);
    if (surface_ && surface_->IsModified())
        caption += " *";
    return caption;
}

void TDesignerApp::UpdateCaption() {
    main_->SetCaption(Caption());
}

// The inspector shows the first component selected, or nothing for an empty selection, while the
// tree gets the whole list.
void TDesignerApp::SelectionChanged() {
    if (!surface_)
        return;
    const auto& s = surface_->Selection();
    inspector_->Inspect(s.empty() ? nullptr : s.front(), &surface_->Designer());
    tree_->Show(surface_->Form(), s);
    // The surface can drop its picked class by itself, so the palette follows here: the pointer
    // goes down again and the text naming the class is cleared.
    if (!surface_->PickedClass() && pointerButton_ && !pointerButton_->Down())
        pointerButton_->SetDown(true);
    if (!surface_->PickedClass() && pickShown_) {
        statusLabel_->SetCaption("");
        pickShown_ = false;
    }
}

// Runs for each reported change and once for every new surface. It brings the inspector, tree,
// caption and the undo and redo buttons in line with the surface, then sets the recovery timer
// going again.
void TDesignerApp::FormModified() {
    inspector_->Refresh();
    tree_->Show(surface_->Form(), surface_->Selection());
    UpdateCaption();
    const std::string undo = surface_->UndoName();
    const std::string redo = surface_->RedoName();
    undoButton_->SetEnabled(surface_->CanUndo());
    undoButton_->SetHint(undo.empty() ? std::string("Undo") : "Undo " + undo);
    redoButton_->SetEnabled(surface_->CanRedo());
    redoButton_->SetHint(redo.empty() ? std::string("Redo") : "Redo " + redo);
    // Every change restarts the wait for an idle moment.
    recoveryTimer_->SetEnabled(false);
    // An unmodified form arms the timer too if a recovery file was written, because WriteRecovery
    // is what removes that file again.
    if (surface_->IsModified() || !recoveryWritten_.empty())
        recoveryTimer_->SetEnabled(true);
}

// Fills the shared popup menu anew for one component. The editor made here supplies only the verb
// captions and is gone when the method returns, so each item fetches its own when chosen.
void TDesignerApp::ContextMenu(TComponent* component, TPoint screen) {
    verbMenu_->Clear();
    const std::string name = component->Name();
    TDesignSurface* surface = surface_.get();
    // Items remember the component's name instead of its address, because undo and redo reload the
    // form and the component may be another object, or gone, when the item is chosen. If it is
    // gone the verb does nothing.
    auto find = [this, name]() -> TComponent* {
        TCustomForm* form = surface_ ? surface_->Form() : nullptr;
        if (!form)
            return nullptr;
        return SameText(form->Name(), name) ? form : form->FindComponent(name);
    };
    // Unlike Guarded, which runs its action at once, this returns a wrapped copy for the menu to
    // call later.
    auto guarded = [this](std::function<void()> f) {
        return [this, f] {
            try {
                f();
            } catch (const std::exception& e) {
                ReportError(e.what());
            }
        };
    };
    const std::unique_ptr<TComponentEditor> editor = surface->Designer().EditorFor(component);
    for (int i = 0; i < editor->GetVerbCount(); ++i)
        verbMenu_->Add(editor->GetVerb(i), guarded([this, find, i] {
                           if (TComponent* c = find()) {
                               // The step has to be named before the verb runs, so that the change
                               // it reports appears on the undo stack under the verb's caption.
                               surface_->BeginChange(
                                   StripAccessMarks(surface_->Designer().EditorFor(c)->GetVerb(i)));
                               surface_->Designer().EditorFor(c)->ExecuteVerb(i);
                           }
                       }));
    if (editor->GetVerbCount() > 0)
        verbMenu_->Add("-");
    // The form is the root that holds everything else, so deleting and reordering are disabled
    // when it is the component clicked.
    const bool isForm = component == surface->Form();
    verbMenu_->Add("&Delete", guarded([this] { surface_->DeleteSelection(); })).SetEnabled(!isForm);
    verbMenu_->Add("Bring to &Front", guarded([this] { surface_->BringToFront(); }))
        .SetEnabled(!isForm);
    verbMenu_->Add("Send to &Back", guarded([this] { surface_->SendToBack(); }))
        .SetEnabled(!isForm);
    verbMenu_->Popup(screen.X, screen.Y);
}

} // namespace kw
