/*
 * Owns at most one graphic and passes its change notifications on as the picture's own. A new
 * graphic goes in through Replace, which unhooks the old one, hooks the new one and then notifies.
 * Callers fill the new graphic before handing it over, so an exception while loading or copying
 * leaves the old one in place. In streamed form the graphic's class name precedes its bytes, and
 * NewGraphicOfClass turns that name back into an object.
 */
#include "platform/gfx/Picture.h"

#include "platform/core/TypeInfo.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicError.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Metafile.h"

#include <algorithm>
#include <filesystem>

namespace kw {

namespace {

std::unique_ptr<TGraphic> NewGraphicOfClass(std::string_view name) {
    // These names must equal what ClassName returns, since SaveToData writes that. A graphic class
    // missing here can be saved but not loaded again.
    if (name == "TBitmap")
        return std::make_unique<TBitmap>();
    if (name == "TIcon")
        return std::make_unique<TIcon>();
    if (name == "TMetafile")
        return std::make_unique<TMetafile>();
    return nullptr;
}

std::unique_ptr<TGraphic> NewGraphicForExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".bmp" || ext == ".png")
        return std::make_unique<TBitmap>();
    if (ext == ".ico")
        return std::make_unique<TIcon>();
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

TPicture::~TPicture() {
    // The handler captured this picture, so it is removed before the members are destroyed.
    if (graphic_)
        graphic_->OnChange.Clear();
}

void TPicture::Changed() {
    OnChange(this);
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic) {
    if (graphic_)
        graphic_->OnChange.Clear();
    graphic_ = std::move(graphic);
    // The handler is attached only now, so changes made while the graphic was being filled stay
    // silent and listeners hear of one change.
    if (graphic_)
        graphic_->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    if (!graphic) {
        Replace(nullptr);
        return;
    }
    // Going on would copy the graphic only to destroy the original, which the caller still points
    // to.
    if (graphic == graphic_.get())
        return;
    std::unique_ptr<TGraphic> copy = graphic->NewEmpty();
    copy->Assign(graphic);
    Replace(std::move(copy));
}

// Returns the held graphic if it already is a T. Otherwise an empty T takes its place, so the
// former content is lost and listeners are told, even if the caller only meant to read. The
// reference lasts until the next Replace.
template <class T> T& TPicture::Force() {
    if (auto* g = dynamic_cast<T*>(graphic_.get()))
        return *g;
    auto made = std::make_unique<T>();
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

// A picture is unwrapped to its graphic, which may be null and then empties this one.
void TPicture::Assign(const TPersistent* source) {
    if (!source)
        SetGraphic(nullptr);
    else if (const auto* picture = dynamic_cast<const TPicture*>(source))
        SetGraphic(picture->Graphic());
    else if (const auto* graphic = dynamic_cast<const TGraphic*>(source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(source);
}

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
    if (graphic_)
        graphic_->SaveToFile(path);
}

std::vector<uint8_t> TPicture::SaveToData() const {
    // An empty graphic is saved like none at all, so its class is not kept: LoadFromData turns
    // empty data into no graphic.
    if (!graphic_ || graphic_->Empty())
        return {};
    const std::string& name = graphic_->ClassName();
    std::vector<uint8_t> out;
    // The length takes one byte, so a class name must not exceed 255 characters. For TBitmap the
    // data starts with 7 and the seven letters, and the graphic's bytes begin at offset 8.
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    const std::vector<uint8_t> bytes = graphic_->SaveToBytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

void TPicture::LoadFromData(std::span<const uint8_t> data) {
    if (data.empty()) {
        SetGraphic(nullptr);
        return;
    }
    const size_t length = data[0];
    // A length of 7 needs at least 8 bytes. Exactly 8 passes, and the graphic's own loader then
    // gets an empty span.
    if (length == 0 || length + 1 > data.size())
        throw EInvalidGraphic("Invalid picture data: truncated class name");
    const std::string name(data.begin() + 1, data.begin() + 1 + static_cast<ptrdiff_t>(length));
    std::unique_ptr<TGraphic> graphic = NewGraphicOfClass(name);
    if (!graphic)
        throw EInvalidGraphic("Invalid picture data: unknown graphic class '" + name + "'");
    graphic->LoadFromBytes(data.subspan(length + 1));
    Replace(std::move(graphic));
}

} // namespace kw
