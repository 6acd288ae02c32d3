#pragma once
// The pictures of one window's picture boxes, decoded once per picture
// version and scaled once to their box, so that the 10 ms page animations
// repaint without decoding or filtering anew.
#include <cstdint>
#include <map>

#include "../control_state.h"
#include "gdiplus_api.h"

class PictureCache {
 public:
  // The control's picture stretched to `width` x `height`; null when it has
  // none, its bytes do not decode, or the size is empty.
  gdip::GpImage* scaled(int control, const ControlState& state, int width, int height);
  // Frees every picture; needed before GDI+ stops.
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    const uint8_t* bytes = nullptr;
    uint32_t version = 0;
    gdip::Owned<gdip::GpImage> decoded;  // null: undecodable
    gdip::Owned<gdip::GpImage> scaled;
    int width = 0, height = 0;
  };
  std::map<int, Entry> entries_;
};

// Decodes picture file bytes (JPEG, PNG, BMP, GIF...) into a bitmap that no
// longer needs the bytes; null when they do not decode.
gdip::Owned<gdip::GpImage> DecodePicture(ByteBlock bytes);

// A copy of `image` stretched to `width` x `height` with a smooth filter.
gdip::Owned<gdip::GpImage> ScaleImage(gdip::GpImage* image, int width, int height);
