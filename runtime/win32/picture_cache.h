#pragma once
// The pictures of one window's picture boxes, each decoded once straight to
// the size of its box, so that the 10 ms page animations repaint without
// decoding or filtering anew, and no full-size copy stays behind.
#include <cstdint>
#include <vector>

#include "../control_state.h"
#include "gdiplus_api.h"
#include "ole_on_demand.h"
#include "pictures_ahead.h"

class PictureCache {
 public:
  // For a window of `controls` controls, the window itself counted; takes
  // the pictures that `ahead` decodes before decoding them itself, which
  // needs `ole`.
  PictureCache(PicturesAhead& ahead, OleOnDemand& ole, size_t controls)
      : ahead_(ahead), ole_(ole), entries_(controls) {}

  // The control's picture at `width` x `height`; null when it has none, its
  // bytes do not decode, or the size is empty. A new picture or size is
  // decoded anew from the picture's bytes.
  gdip::GpImage* scaled(int control, const ControlState& state, int width, int height);
  // Frees every picture; needed before GDI+ stops.
  void clear() { entries_ = std::vector<Entry>(entries_.size()); }

 private:
  struct Entry {
    const uint8_t* bytes = nullptr;
    uint32_t version = 0;
    int width = 0, height = 0;
    DecodedPicture picture;             // what `image` shows; GDI+ reads it in place
    gdip::Owned<gdip::GpImage> image;   // null: undecodable; goes before `pixels`
  };
  PicturesAhead& ahead_;
  OleOnDemand& ole_;
  std::vector<Entry> entries_;  // by control number
};
