/*
 * Keeps a decoded icon image together with the file bytes it came from, and gives out integer
 * handles that FindIcon resolves back to the object. One shared registry maps each handle to a
 * non-owning pointer: Handle adds the entry and the destructor removes it. Loading, assigning and
 * clearing all go through SetImage, which drops the stored file and calls Changed, so a caller
 * with file bytes to keep must store them afterwards.
 */
#include "kwdock/gfx/Icon.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/DrawIcon.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/IcoCodec.h"

#include <algorithm>
#include <unordered_map>

namespace kw {

namespace {

struct IconRegistry {
    std::unordered_map<HICON, const TIcon*> icons;
    // Only counts up, so a stale handle cannot find a newer icon; starting at 1 leaves 0 to mean
    // that no handle was made.
    HICON next = 1;
};

IconRegistry& Icons() {
    static IconRegistry registry;
    return registry;
}

} // namespace

const TClassInfo& TIcon::StaticClass() {
    return DescribeClass<TIcon>("TIcon", TGraphic::StaticClass(), [](auto&) {});
}

const TIcon* FindIcon(HICON icon) {
    auto& reg = Icons();
    auto it = reg.icons.find(icon);
    return it == reg.icons.end() ? nullptr : it->second;
}

TIcon::TIcon() = default;

TIcon::~TIcon() {
    if (handle_)
        Icons().icons.erase(handle_);
}

HICON TIcon::Handle() const {
    if (!handle_) {
        auto& reg = Icons();
        handle_ = reg.next++;
        reg.icons.emplace(handle_, this);
    }
    return handle_;
}

void TIcon::SetImage(RgbaImage image) {
    // A wrong-sized alpha is replaced as well as an empty one: a 16 x 16 image needs 256 entries.
    // An empty image needs none and keeps its empty alpha.
    if (image.alpha.size() != static_cast<size_t>(image.pixels.Width()) * image.pixels.Height())
        image.alpha.assign(static_cast<size_t>(image.pixels.Width()) * image.pixels.Height(), 255);
    image_ = std::move(image);
    file_.clear();
    Changed();
}

void TIcon::Draw(TCanvas& canvas, const TRect& r) const {
    if (!Empty())
        DrawIconEx(canvas.Handle(), r.Left, r.Top, *this, r.Width(), r.Height(), 0, 0, DI_NORMAL);
}

void TIcon::LoadFromBytes(std::span<const uint8_t> data) {
    if (!LooksLikeIco(data))
        throw EInvalidGraphic("Icon image is not valid: not an icon file");
    SetImage(DecodeIco(data));
    file_.assign(data.begin(), data.end());
}

void TIcon::ReadData(std::span<const uint8_t> data) {
    // The bare icon file is tried first, then the length-prefixed one, then the empty picture:
    // with a 5-letter class name that is 1 + 5 + 4 = 10 bytes. Anything else reaches
    // LoadFromBytes, which raises.
    if (!LooksLikeIco(data)) {
        if (auto file = AfterLength(data))
            return LoadFromBytes(*file);
        // Another writer stores no icon as an empty picture: a class name and a zero length.
        if (!data.empty() && data[0] > 0 && data.size() == 1u + data[0] + 4 &&
            std::all_of(data.end() - 4, data.end(), [](uint8_t b) { return b == 0; }))
            return SetImage({});
    }
    LoadFromBytes(data);
}

std::vector<uint8_t> TIcon::SaveToBytes() const {
    if (Empty())
        return {};
    // The stored file is preferred because encoding would write just the one decoded image and
    // lose the others.
    if (!file_.empty())
        return file_;
    return EncodeIco(image_);
}

void TIcon::Assign(const TPersistent* source) {
    if (!source) {
        SetImage({});
        return;
    }
    const auto* icon = dynamic_cast<const TIcon*>(source);
    if (!icon) {
        TGraphic::Assign(source);
        return;
    }
    // Assigning an icon to itself must do nothing: SetImage would clear file_ before it could be
    // copied.
    if (icon != this) {
        SetImage(icon->image_);
        file_ = icon->file_;
    }
}

} // namespace kw
