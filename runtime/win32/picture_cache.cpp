#include "picture_cache.h"

#include "picture_decoder.h"

namespace {

// A GDI+ bitmap over `pixels`, which must outlive it.
gdip::Owned<gdip::GpImage> BitmapOver(std::vector<uint32_t>& pixels, int width, int height) {
  const gdip::Api* api = gdip::Get();
  gdip::GpImage* bitmap = nullptr;
  if (!api || pixels.empty() ||
      api->CreateBitmapFromScan0(width, height, width * 4, gdip::kPixelFormat32bppPARGB,
                                 reinterpret_cast<BYTE*>(pixels.data()), &bitmap) != gdip::kOk)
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
    e.pixels = std::move(decoded.pixels);
    e.image = BitmapOver(e.pixels, width, height);
    e.bytes = state.picture.data;
    e.version = state.pictureVersion;
    e.width = width;
    e.height = height;
  }
  return e.image.get();
}
