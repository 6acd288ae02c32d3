#include "picture_cache.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>

namespace {

using gdip::GpImage;
using gdip::Owned;

// A new bitmap in premultiplied 32-bit pixels, held by GDI+ itself.
Owned<GpImage> NewBitmap(int width, int height) {
  GpImage* bitmap = nullptr;
  if (gdip::Get()->CreateBitmapFromScan0(width, height, 0, gdip::kPixelFormat32bppPARGB, nullptr,
                                         &bitmap) != gdip::kOk)
    return nullptr;
  return Owned<GpImage>(bitmap);
}

// Draws `source` whole into a fresh bitmap of the given size.
Owned<GpImage> Redraw(GpImage* source, int width, int height, bool smooth) {
  const gdip::Api& api = *gdip::Get();
  UINT sourceWidth = 0, sourceHeight = 0;
  api.GetImageWidth(source, &sourceWidth);
  api.GetImageHeight(source, &sourceHeight);
  if (sourceWidth == 0 || sourceHeight == 0) return nullptr;
  Owned<GpImage> target = NewBitmap(width, height);
  if (!target) return nullptr;
  gdip::GpGraphics* raw = nullptr;
  if (api.GetImageGraphicsContext(target.get(), &raw) != gdip::kOk) return nullptr;
  Owned<gdip::GpGraphics> graphics(raw);
  api.SetInterpolationMode(raw, smooth ? gdip::kInterpolationHighQualityBicubic
                                       : gdip::kInterpolationNearest);
  api.SetPixelOffsetMode(raw, gdip::kPixelOffsetHighQuality);
  // Mirrored edges keep the filter from fading the border into nothing.
  gdip::GpImageAttributes* rawAttributes = nullptr;
  api.CreateImageAttributes(&rawAttributes);
  Owned<gdip::GpImageAttributes> attributes(rawAttributes);
  if (rawAttributes) api.SetImageAttributesWrapMode(rawAttributes, gdip::kWrapTileFlipXY, 0, FALSE);
  const gdip::Status drawn = api.DrawImageRectRectI(
      raw, source, 0, 0, width, height, 0, 0, static_cast<INT>(sourceWidth),
      static_cast<INT>(sourceHeight), gdip::kUnitPixel, rawAttributes, nullptr, nullptr);
  return drawn == gdip::kOk ? std::move(target) : nullptr;
}

}  // namespace

Owned<GpImage> DecodePicture(ByteBlock bytes) {
  const gdip::Api* api = gdip::Get();
  if (!api || bytes.size == 0) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size);
  if (!memory) return nullptr;
  if (void* place = GlobalLock(memory)) {
    std::memcpy(place, bytes.data, bytes.size);
    GlobalUnlock(memory);
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return nullptr;
  }
  GpImage* streamed = nullptr;
  Owned<GpImage> decoded;
  if (api->CreateBitmapFromStream(stream, &streamed) == gdip::kOk) {
    Owned<GpImage> viaStream(streamed);
    // A bitmap made from a stream reads it lazily; a copy stands alone.
    UINT width = 0, height = 0;
    api->GetImageWidth(streamed, &width);
    api->GetImageHeight(streamed, &height);
    if (width > 0 && height > 0)
      decoded = Redraw(streamed, static_cast<int>(width), static_cast<int>(height), false);
  }
  stream->Release();  // frees the memory too
  return decoded;
}

Owned<GpImage> ScaleImage(GpImage* image, int width, int height) {
  if (!gdip::Get() || !image || width <= 0 || height <= 0) return nullptr;
  return Redraw(image, width, height, true);
}

GpImage* PictureCache::scaled(int control, const ControlState& state, int width, int height) {
  if (state.picture.size == 0 || width <= 0 || height <= 0) return nullptr;
  Entry& e = entries_[control];
  if (e.bytes != state.picture.data || e.version != state.pictureVersion) {
    e.scaled.reset();
    e.decoded = DecodePicture(state.picture);
    e.bytes = state.picture.data;
    e.version = state.pictureVersion;
  }
  if (!e.decoded) return nullptr;
  if (!e.scaled || e.width != width || e.height != height) {
    e.scaled = ScaleImage(e.decoded.get(), width, height);
    e.width = width;
    e.height = height;
  }
  return e.scaled.get();
}
