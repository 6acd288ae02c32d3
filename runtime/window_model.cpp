#include "window_model.h"

#include <algorithm>

namespace {
// Appends the controls on `parent`, back to front, each followed by its own.
void AppendStack(const std::vector<ControlState>& controls, int parent, std::vector<int>& order) {
  for (int i = static_cast<int>(controls.size()) - 1; i >= 1; --i) {
    if (controls[i].parent != parent || i == parent) continue;
    order.push_back(i);
    AppendStack(controls, i, order);
  }
}

Rect Intersect(Rect a, Rect b) {
  int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}
}  // namespace

Rect WindowModel::controlRect(int control) const {
  if (control <= 0) return {0, 0, rect.width, rect.height};
  const ControlState& c = controls[control];
  Rect r = c.place;
  for (int p = c.parent; p > 0; p = controls[p].parent) {
    // A skinned window control covers the whole window, whatever its size.
    if (controls[p].kind == ControlKind::SkinnedWindow) continue;
    r.left += controls[p].place.left;
    r.top += controls[p].place.top;
  }
  return r;
}

bool WindowModel::controlShown(int control) const {
  for (int i = control; i > 0; i = controls[i].parent)
    if (!controls[i].visible) return false;
  return true;
}

Rect WindowModel::hitRect(int control) const {
  Rect r = Intersect(controlRect(control), controlRect(0));
  for (int p = controls[control].parent; p > 0; p = controls[p].parent)
    if (controls[p].kind != ControlKind::SkinnedWindow)
      r = Intersect(r, controlRect(p));
  return r;
}

std::vector<int> WindowModel::backToFront() const {
  std::vector<int> order;
  AppendStack(controls, kNoParent, order);
  return order;
}

int WindowModel::controlAt(int x, int y) const {
  // A page may be listed before the controls on it; they still lie above it.
  const std::vector<int> order = backToFront();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int i = *it;
    if (!controls[i].isVisual() || !controlShown(i)) continue;
    if (hitRect(i).contains(x, y)) return i;
  }
  return -1;
}
