#include "control_reach.h"

#include <algorithm>

namespace {

// Far beyond any window, yet safe to add to and to hand to the system.
constexpr int kFar = 1 << 24;
constexpr Rect kUnbounded{-kFar, -kFar, 2 * kFar, 2 * kFar};
// The most rows one line of caption can take: a line of the largest caption
// font (18 pixels), with room for its leading and antialiased edges.
constexpr int kLineHeight = 36;

Rect Intersect(Rect a, Rect b) {
  const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Rect Widened(Rect r, int dx, int dy) {
  return {r.left - dx, r.top - dy, r.width + 2 * dx, r.height + 2 * dy};
}

// Where the control itself draws, before its parents clip it.
Rect OwnReach(const WindowModel& model, int control) {
  const ControlState& c = model.controls[control];
  const Rect box = model.controlRect(control);
  switch (c.kind) {
    case ControlKind::Window:
    case ControlKind::SkinnedWindow:
      return kUnbounded;  // the window's face
    case ControlKind::PictureBox:
      return box;  // scaled to its box already, and copied there
    case ControlKind::GroupBox:
    case ControlKind::ProgressBar:
    case ControlKind::EditBox:
      return Widened(box, 1, 1);  // an antialiased edge at most
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::CheckBox: {
      // Captions are drawn unclipped, a one-line one with room to the sides.
      const bool lines = (c.kind == ControlKind::Label && c.wrap) ||
                         c.caption.find_first_of("\r\n") != Text::npos;
      if (lines) return kUnbounded;
      // A line taller than its box spills out of it, whichever way it is
      // aligned; a box of a line's height or more holds it.
      const int spill = std::max(0, kLineHeight - box.height);
      return {kUnbounded.left, box.top - spill, kUnbounded.width, box.height + 2 * spill};
    }
    default:
      return {};
  }
}

}  // namespace

Rect ControlReach(const WindowModel& model, int control) {
  if (control <= 0 || control >= static_cast<int>(model.controls.size())) return kUnbounded;
  Rect reach = OwnReach(model, control);
  // The painter clips every control to its parent pages.
  for (int p = model.controls[control].parent; p > 0; p = model.controls[p].parent)
    if (model.controls[p].kind != ControlKind::SkinnedWindow)
      reach = Intersect(reach, model.controlRect(p));
  return reach;
}

bool Overlaps(Rect a, Rect b) {
  const Rect common = Intersect(a, b);
  return common.width > 0 && common.height > 0;
}

Rect ControlReaches::drawnArea(const WindowModel& model, int control) {
  if (control > 0 && !model.controlShown(control)) return {};
  return ControlReach(model, control);
}

void ControlReaches::reset(const WindowModel& model) {
  drawn_.clear();  // keeps its storage for the next time
  for (size_t i = 0; i < model.controls.size(); ++i)
    drawn_.push_back(drawnArea(model, static_cast<int>(i)));
}

ChangedArea ControlReaches::changed(const WindowModel& model, int control) {
  if (control <= 0 || control >= static_cast<int>(model.controls.size())) {
    reset(model);
    return {kUnbounded, kUnbounded};
  }
  if (drawn_.size() != model.controls.size()) reset(model);
  const Rect before = drawn_[control];
  // The controls on this one moved, showed or hid with it: every area is
  // taken anew.
  reset(model);
  return {before, drawn_[control]};
}
