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

// What to repaint after a change of one control: where it was drawn when
// last told of, and where it is drawn now. Either may be empty.
struct ChangedArea {
  Rect before, now;
};

// Remembers where each control of one window is drawn (its reach while it
// shows), so that a control that moved, shrank or hid is repainted where it
// was as well, and one that stays out of sight repaints nothing.
class ControlReaches {
 public:
  // Takes the model as it stands, drawn whole.
  void reset(const WindowModel& model);
  // The areas to repaint now that `control` changed (0: the window as a
  // whole). A page's area holds everything on it, so the controls on a page
  // that shows or hides need nothing of their own.
  ChangedArea changed(const WindowModel& model, int control);

 private:
  // The control's reach while it and its pages show, else nothing.
  static Rect drawnArea(const WindowModel& model, int control);

  std::vector<Rect> drawn_;  // per control, as last told
};
