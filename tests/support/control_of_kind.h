#pragma once
// A control built by hand, for the tests that draw or measure small window
// models of their own.
#include "runtime/control_state.h"

inline ControlState ControlOfKind(ControlKind kind, int parent, Rect place,
                                  const char* caption = "") {
  ControlState c;
  c.kind = kind;
  c.parent = parent;
  c.place = place;
  c.caption = caption;
  return c;
}
