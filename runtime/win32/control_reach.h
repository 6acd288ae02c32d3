#pragma once
// Where each control of a window can leave pixels when it is drawn, so that a
// change repaints only there and a paint draws only the controls that reach
// its area: a step of the 10 ms page animations then draws a strip of a few
// controls, not the whole window. Plain arithmetic over the model: the native
// tests check it too.
#include "../window_model.h"

// The area, in client coordinates, that `control` can draw on: its box, or
// for a caption, which may spill past its box, every column and the rows of
// its box, widened as far as a line of caption taller than the box would
// spill (a caption that wraps or breaks lines: every row); always within every
// parent page, and not clipped to the window, whose height the animations
// change. Empty for a control that draws nothing; unbounded for the window
// itself (0) and its skinned window control.
Rect ControlReach(const WindowModel& model, int control);

// True when the two areas share a pixel.
bool Overlaps(Rect a, Rect b);

// What to repaint after a change of one control: where it could draw when
// last told of, and where it can now. Either may be empty.
struct ChangedArea {
  Rect before, now;
};

// Remembers where each control of one window could draw, so that a control
// that moved or shrank is repainted where it was as well.
class ControlReaches {
 public:
  // Takes the model as it stands, drawn whole.
  void reset(const WindowModel& model);
  // The areas to repaint now that `control` changed (0: the window as a
  // whole); nothing for a control on a hidden page, which repaints its area
  // itself once it shows or, having just been hidden, has done so already.
  ChangedArea changed(const WindowModel& model, int control);

 private:
  std::vector<Rect> reaches_;  // per control, as last told
};
