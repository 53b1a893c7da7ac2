#pragma once
// TPicture: holds at most one graphic of any kind (bitmap, icon, metafile, PNG, JPEG),
// copies them on assignment, loads files by extension and keeps its graphic in stored
// forms as the platform's IDE does: the graphic's class name, then its stream.

#include "kwdock/core/Events.h"
#include "kwdock/core/Persistent.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kw {

class TGraphic;
class TBitmap;
class TIcon;
class TMetafile;

class TPicture : public TPersistent {
    KW_CLASS(TPicture, TPersistent)

  public:
    TPicture();
    ~TPicture() override;

    // The graphic held, or nullptr.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of `graphic`; nullptr holds none.
    void SetGraphic(const TGraphic* graphic);
    // The graphic as that kind; a graphic of another kind (or none) is first replaced by
    // an empty one of this kind.
    TBitmap& Bitmap();
    TIcon& Icon();
    TMetafile& Metafile();

    int Width() const;
    int Height() const;

    // From a picture (its graphic copied, none cleared), a graphic (copied) or nothing.
    void Assign(const TPersistent* source) override;

    // .bmp and .png make a bitmap, .ico an icon, .kwm and .emf a metafile, .jpg and .jpeg
    // a JPEG image. A file that does not load leaves the picture as it was.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    // For stored forms: the graphic's class name (one length byte, then the name), then
    // the graphic's stream (TGraphic::WriteData); nothing at all when there is no graphic
    // or an empty one.
    std::vector<uint8_t> SaveToData() const;
    // Reads what SaveToData wrote, with any of the graphic classes stored forms name
    // (TPngImage, TPNGObject, TPortableNetworkGraphic and TJPEGImage besides the three);
    // empty data clears. EInvalidGraphic when malformed, the picture left as it was.
    void LoadFromData(std::span<const uint8_t> data);

    TNotifyEvent OnChange;

  protected:
    void AssignTo(TPersistent* dest) const override;
    virtual void Changed();

  private:
    void Replace(std::unique_ptr<TGraphic> graphic);
    template <class T> T& Force();

    std::unique_ptr<TGraphic> graphic_; // its OnChange reaches Changed
};

} // namespace kw
