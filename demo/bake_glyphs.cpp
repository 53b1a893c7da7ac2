// kwdemo_bake SOURCE OUTPUT IMAGES: makes the demo's stored form from its hand-written
// source, with the pictures in it as data. Run it after changing forms/main-source.dfm
// or images/*.png:
//   build/default/demo/kwdemo_bake demo/forms/main-source.dfm demo/forms/main.dfm demo/images
// A speed button named <Name>Button gets <name>.png as its glyph; a bar whose background
// shows a picture gets <barname>.png. Names are matched in lower case; other components
// and missing files are left alone. Labels are sized to their text. The source is read as
// the designer reads it and written with the stored-form writer, as the designer saves.

#include "demo/DemoForm.h"
#include "demo/SavedPlaces.h"
#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/StdCtrls.h"
#include "kwdock/core/Strings.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace kw;

// Loads `file` from `dir` into `picture` when it is there; says what it did.
bool LoadInto(TPicture& picture, const fs::path& dir, const std::string& file) {
    const fs::path path = dir / file;
    if (!fs::exists(path))
        return false;
    picture.LoadFromFile(path.string());
    if (!picture.Graphic())
        throw EFileError("kwdemo_bake: " + path.string() + " did not load");
    return true;
}

// The same for a bitmap (a speed button's glyph).
bool LoadInto(TBitmap& bitmap, const fs::path& dir, const std::string& file) {
    const fs::path path = dir / file;
    if (!fs::exists(path))
        return false;
    bitmap.LoadFromFile(path.string());
    if (bitmap.Empty())
        throw EFileError("kwdemo_bake: " + path.string() + " did not load");
    return true;
}

int Bake(const std::string& source, const std::string& output, const fs::path& images) {
    ResetWindowSystem();
    demo::RegisterDemoClasses();
    // The bars save their places: not the user's, and not into the baked form.
    const demo::EmptyIniFolder noSavedPlaces;
    ReadOptions options;
    options.Designing = true;
    TComponent* root = ReadComponentTextFile(source, nullptr, options);
    int glyphs = 0;
    int backgrounds = 0;
    try {
        for (int i = 0; i < root->ComponentCount(); ++i) {
            TComponent* c = root->Components(i);
            const std::string name = LowerCase(c->Name());
            if (auto* button = dynamic_cast<TSpeedButton*>(c)) {
                const std::string suffix = "button";
                if (name.size() > suffix.size() && name.ends_with(suffix) &&
                    LoadInto(*button->Glyph(), images,
                             name.substr(0, name.size() - suffix.size()) + ".png"))
                    ++glyphs;
            } else if (auto* bar = dynamic_cast<TkwDockBar*>(c)) {
                if (bar->Background()->Style() != kwdSolid &&
                    bar->Background()->Style() != kwdGradient &&
                    LoadInto(*bar->Background()->Picture(), images, name + ".png"))
                    ++backgrounds;
            } else if (auto* label = dynamic_cast<TLabel*>(c); label && label->AutoSize()) {
                // A label measures its text only once it has been read.
                label->SetAutoSize(false);
                label->SetAutoSize(true);
            }
        }
        // Written in the writer's own layout, not as the source spells it.
        ForgetStoredText(root);
        WriteComponentTextFile(root, output);
    } catch (...) {
        root->Free();
        throw;
    }
    root->Free();
    std::cout << "kwdemo_bake: " << glyphs << " glyphs and " << backgrounds
              << " backgrounds written into " << output << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kwdemo_bake SOURCE.dfm OUTPUT.dfm IMAGES_DIR\n";
        return 2;
    }
    try {
        return Bake(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "kwdemo_bake: " << e.what() << '\n';
        return 1;
    }
}
