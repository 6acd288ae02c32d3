#pragma once
// Picture file bytes (JPEG, PNG, BMP, GIF...) decoded by the system's imaging
// component and scaled to the size they are drawn at while the rows arrive,
// so that no full-size copy of a large picture is kept or made by us.
#include <cstdint>
#include <vector>

#include "../byte_block.h"

// Premultiplied 32-bit pixels (B, G, R, A bytes), top row first; `width` x
// `height` of them, none when the bytes do not decode.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Whether it holds the whole picture at that size.
  bool whole(int w, int h) const {
    return w > 0 && h > 0 && width == w && height == h &&
           pixels.size() == size_t{static_cast<unsigned>(w)} * static_cast<unsigned>(h);
  }
};

// Decodes `bytes` scaled to `width` x `height` (both at least 1). Needs COM
// on the calling thread.
DecodedPicture DecodeScaledPicture(ByteBlock bytes, int width, int height);
