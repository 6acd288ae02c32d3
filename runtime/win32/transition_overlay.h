#pragma once
// The picture of a window during its zoom-and-fade: a layered, top-most,
// click-through popup that shows the window's snapshot scaled into a screen
// rectangle at an opacity, while the real window stays out of sight.
#include <windows.h>

#include "../geometry.h"
#include "dib_surface.h"

class TransitionOverlay {
 public:
  // Makes the popup, hidden until the first frame.
  explicit TransitionOverlay(HINSTANCE instance);
  TransitionOverlay(const TransitionOverlay&) = delete;
  TransitionOverlay& operator=(const TransitionOverlay&) = delete;
  // The popup goes with it.
  ~TransitionOverlay();

  // The window as it stood when the transition began; the caller draws it
  // once, before the first frame.
  DibSurface& snapshot() { return snapshot_; }
  // Readies the hidden popup for a first frame in `screenRect`: the system
  // sets a window up for per-pixel opacity at its first layered update,
  // which so need not wait for the snapshot.
  void prepare(Rect screenRect);
  // Shows the snapshot scaled into `screenRect` at `alpha` (0..255); an
  // empty rectangle shows nothing.
  void show(int alpha, Rect screenRect);

 private:
  HWND hwnd_ = nullptr;
  DibSurface snapshot_;
  DibSurface frame_;  // the snapshot scaled for the frame on screen
};
