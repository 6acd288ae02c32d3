#include "picture_cache.h"

#include "picture_decoder.h"

namespace {

// A GDI+ bitmap over the pixels of `picture`, which must outlive it; null
// unless it holds the whole picture at that size, which GDI+ reads.
gdip::Owned<gdip::GpImage> BitmapOver(DecodedPicture& picture, int width, int height) {
  const gdip::Api* api = gdip::Get();
  gdip::GpImage* bitmap = nullptr;
  if (!api || !picture.whole(width, height) ||
      api->CreateBitmapFromScan0(width, height, width * 4, gdip::kPixelFormat32bppPARGB,
                                 reinterpret_cast<BYTE*>(picture.pixels.data()),
                                 &bitmap) != gdip::kOk)
    return nullptr;
  return gdip::Owned<gdip::GpImage>(bitmap);
}

}  // namespace

gdip::GpImage* PictureCache::scaled(int control, const ControlState& state, int width,
                                    int height) {
  if (state.picture.size == 0 || width <= 0 || height <= 0 || control < 0 ||
      static_cast<size_t>(control) >= entries_.size())
    return nullptr;
  Entry& e = entries_[control];
  if (e.bytes != state.picture.data || e.version != state.pictureVersion || e.width != width ||
      e.height != height) {
    e.image.reset();  // before the pixels it shows
    DecodedPicture decoded;
    if (!ahead_.take(state.picture, width, height, decoded)) {
      ole_.ensure();  // the imaging component is a COM object
      decoded = DecodeScaledPicture(state.picture, width, height);
    }
    e.picture = std::move(decoded);
    e.image = BitmapOver(e.picture, width, height);
    e.bytes = state.picture.data;
    e.version = state.pictureVersion;
    e.width = width;
    e.height = height;
  }
  return e.image.get();
}
