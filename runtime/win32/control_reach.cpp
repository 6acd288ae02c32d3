#include "control_reach.h"

#include <algorithm>

namespace {

// Far beyond any window, yet safe to add to and to hand to the system.
constexpr int kFar = 1 << 24;
constexpr Rect kUnbounded{-kFar, -kFar, 2 * kFar, 2 * kFar};
// How far a one-line caption can reach above or below its box: a line of the
// largest caption font (18 pixels), its leading and antialiased edge included.
constexpr int kLineReach = 36;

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
      return {kUnbounded.left, box.top - kLineReach, kUnbounded.width,
              box.height + 2 * kLineReach};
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

void ControlReaches::reset(const WindowModel& model) {
  reaches_.resize(model.controls.size());
  for (size_t i = 0; i < reaches_.size(); ++i)
    reaches_[i] = ControlReach(model, static_cast<int>(i));
}

ChangedArea ControlReaches::changed(const WindowModel& model, int control) {
  if (reaches_.size() != model.controls.size()) reset(model);
  if (control <= 0 || control >= static_cast<int>(reaches_.size())) {
    reset(model);
    return {kUnbounded, kUnbounded};
  }
  const Rect before = reaches_[control];
  // The controls on this one moved with it: every reach is taken anew.
  reset(model);
  const int parent = model.controls[control].parent;
  if (parent > 0 && !model.controlShown(parent)) return {};
  return {before, reaches_[control]};
}
