#pragma once
// A loaded window as the runtime keeps it, read by the platform when it draws.
#include <cstdint>
#include <vector>

#include "control_state.h"

enum class WindowLife { Creating, Open, Destroyed };

// One load of a window. A window loaded again gets a new generation, so code
// that resumes after a nested loop can tell whether the window it held is
// still the one on screen.
struct WindowLoad {
  WindowId id = 0;
  uint64_t generation = 0;
};

struct WindowModel {
  WindowId id = 0;
  uint64_t generation = 0;  // counts the loads of the run
  const WindowTemplate* tmpl = nullptr;
  WindowLife life = WindowLife::Creating;
  Rect rect;           // screen place; the height is the window's own
  bool shown = false;
  bool enabled = true;
  bool modal = false;  // owned by the runtime's hidden window
  std::vector<ControlState> controls;  // [0] is the window itself
  int hoverControl = -1;
  int pressedControl = -1;
  // Windows that a modal loop disabled, with the state to give back.
  std::vector<std::pair<WindowLoad, bool>> disabledByModal;

  WindowLoad load() const { return {id, generation}; }
  bool exists() const { return life != WindowLife::Destroyed; }
  // Place of a control within the window's client area.
  Rect controlRect(int control) const;
  // Shown when it and every parent up to the window are visible.
  bool controlShown(int control) const;
  // The part of a control that takes presses: clipped to its parents.
  Rect hitRect(int control) const;
  // Every control, back to front: the window's own from the last listed to
  // the first, each followed by the controls that lie on it.
  std::vector<int> backToFront() const;
  // The frontmost shown control at a client place, or -1.
  int controlAt(int x, int y) const;
};

struct MessageBoxModel {
  Text title;
  Text message;
  std::vector<Text> captions;
  WindowId owner = 0;  // 0: none
};
