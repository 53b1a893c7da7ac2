/*
 * Owns one graphic and passes its change notifications on as the picture's own. Assigning, loading
 * and asking for a certain kind all end in Replace, which swaps the graphic and moves the handler.
 * A new graphic is copied or loaded completely before that call, so an exception on the way leaves
 * the picture as it was, and listeners are told once, after the swap. Stored data names the
 * graphic's class, which decides what object reads the remaining bytes.
 */
#include "kwdock/gfx/Picture.h"

#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/gfx/JpegImage.h"
#include "kwdock/gfx/Metafile.h"
#include "kwdock/gfx/PngImage.h"

#include <algorithm>
#include <filesystem>

namespace kw {

namespace {

// The graphic classes a stored picture may name, matched as class names are, in any case.
std::unique_ptr<TGraphic> NewGraphicOfClass(std::string_view name) {
    if (SameText(name, "TBitmap"))
        return std::make_unique<TBitmap>();
    if (SameText(name, "TIcon"))
        return std::make_unique<TIcon>();
    if (SameText(name, "TMetafile"))
        return std::make_unique<TMetafile>();
    if (SameText(name, "TPngImage"))
        return std::make_unique<TPngImage>();
    if (SameText(name, "TPNGObject"))
        return std::make_unique<TPNGObject>();
    if (SameText(name, "TPortableNetworkGraphic"))
        return std::make_unique<TPortableNetworkGraphic>();
    if (SameText(name, "TJPEGImage"))
        return std::make_unique<TJPEGImage>();
    // LoadFromData turns this into an error that quotes the name.
    return nullptr;
}

// Letters, digits and underscores, with no digit first: TIcon passes, 9Icon and an empty name do
// not. The ranges are compared directly, so the locale has no say.
bool IsPrintableIdent(std::string_view name) {
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

std::unique_ptr<TGraphic> NewGraphicForExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The parameter is unsigned because tolower is undefined for negative char values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A .png file becomes a TBitmap here, while stored data naming TPngImage makes a TPngImage.
    if (ext == ".bmp" || ext == ".png")
        return std::make_unique<TBitmap>();
    if (ext == ".ico")
        return std::make_unique<TIcon>();
    if (ext == ".jpg" || ext == ".jpeg")
        return std::make_unique<TJPEGImage>();
    if (ext == ".kwm" || ext == ".emf")
        return std::make_unique<TMetafile>();
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
}

} // namespace

const TClassInfo& TPicture::StaticClass() {
    return DescribeClass<TPicture>("TPicture", TPersistent::StaticClass(), [](auto& b) {
        b.Binary("Data", &TPicture::SaveToData, &TPicture::LoadFromData);
    });
}

TPicture::TPicture() = default;

// The handler captures this, so it is removed before the picture's members go away.
TPicture::~TPicture() {
    if (graphic_)
        graphic_->OnChange.Clear();
}

void TPicture::Changed() {
    OnChange(this);
}

// Takes ownership of the graphic. The handler is attached only here, so changes made while a new
// graphic was being filled do not reach the picture's listeners. Changed runs even when null
// replaces null.
void TPicture::Replace(std::unique_ptr<TGraphic> graphic) {
    if (graphic_)
        graphic_->OnChange.Clear();
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    if (!graphic) {
        Replace(nullptr);
        return;
    }
    // Setting the graphic already held does nothing and notifies nobody.
    if (graphic == graphic_.get())
        return;
    // NewEmpty lets the source choose the class of the copy, so this code needs no list of kinds.
    std::unique_ptr<TGraphic> copy = graphic->NewEmpty();
    copy->Assign(graphic);
    Replace(std::move(copy));
}

// A held graphic derived from T is accepted too. The returned reference is good only until the
// next Replace destroys that object.
template <class T> T& TPicture::Force() {
    if (auto* g = dynamic_cast<T*>(graphic_.get()))
        return *g;
    auto made = std::make_unique<T>();
    // Moving the unique_ptr leaves the object where it is, so this reference outlives the move.
    T& ref = *made;
    Replace(std::move(made));
    return ref;
}

TBitmap& TPicture::Bitmap() {
    return Force<TBitmap>();
}
TIcon& TPicture::Icon() {
    return Force<TIcon>();
}
TMetafile& TPicture::Metafile() {
    return Force<TMetafile>();
}

int TPicture::Width() const {
    return graphic_ ? graphic_->Width() : 0;
}
int TPicture::Height() const {
    return graphic_ ? graphic_->Height() : 0;
}

void TPicture::Assign(const TPersistent* source) {
    // Null is handled first and clears the picture; a source picture holding no graphic has the
    // same effect through SetGraphic.
    if (!source)
        SetGraphic(nullptr);
    else if (const auto* picture = dynamic_cast<const TPicture*>(source))
        SetGraphic(picture->Graphic());
    else if (const auto* graphic = dynamic_cast<const TGraphic*>(source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(source);
}

// Lets a graphic be assigned from a picture: the held graphic is handed to dest, whose own Assign
// does the conversion.
void TPicture::AssignTo(TPersistent* dest) const {
    if (graphic_ && dynamic_cast<TGraphic*>(dest))
        dest->Assign(graphic_.get());
    else
        TPersistent::AssignTo(dest);
}

void TPicture::LoadFromFile(const std::string& path) {
    std::unique_ptr<TGraphic> graphic = NewGraphicForExtension(path);
    graphic->LoadFromFile(path);
    Replace(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& path) const {
    // With no graphic, no file is written and no error is raised.
    if (graphic_)
        graphic_->SaveToFile(path);
}

std::vector<uint8_t> TPicture::SaveToData() const {
    if (!graphic_ || graphic_->Empty())
        return {};
    const std::string& name = graphic_->ClassName();
    std::vector<uint8_t> out;
    // One byte holds the length, so a class name may have at most 255 characters. For TBitmap the
    // byte is 7 and the graphic's stream starts at offset 8.
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    const std::vector<uint8_t> bytes = graphic_->WriteData();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

void TPicture::LoadFromData(std::span<const uint8_t> data) {
    if (data.empty()) {
        SetGraphic(nullptr);
        return;
    }
    const size_t length = data[0];
    // Cut to the bytes present, so the view stays inside data even when the length byte claims
    // more; that claim is tested after the name check. A length of 0 gives an empty name, which is
    // refused.
    const std::string_view name(reinterpret_cast<const char*>(data.data()) + 1,
                                std::min(length, data.size() - 1));
    // Binary that is not a class name is never quoted: it would make the message unreadable.
    if (!IsPrintableIdent(name))
        throw EInvalidGraphic(
            "Invalid picture data: it does not start with the name of a graphic class");
    // Must come before the subspan below, whose offset may not pass the end. Equality is allowed
    // and hands ReadData an empty span.
    if (length + 1 > data.size())
        throw EInvalidGraphic("Invalid picture data: truncated class name");
    std::unique_ptr<TGraphic> graphic = NewGraphicOfClass(name);
    if (!graphic)
        throw EInvalidGraphic("Invalid picture data: unknown graphic class '" + std::string(name) +
                              "'");
    graphic->ReadData(data.subspan(length + 1));
    Replace(std::move(graphic));
}

} // namespace kw
