#pragma once
// The simulated machine, painting the installer window as the Windows
// backend does: a control's change marks where it was and is drawn (its
// reach); what is marked is painted when the loop takes its next event,
// when a height step shows and when the runtime has the changes drawn at
// once. A paint draws every control that reaches the marks as the model
// stands then; the rest keeps the look it was drawn with.
#include <vector>

#include "installer_fixture.h"
#include "runtime/win32/control_reach.h"

class PaintingSim : public InstallerSim {
 public:
  // How a control looked when it was last drawn.
  struct Look {
    bool hover = false, pressed = false;
    Text caption;
  };

  const Look& drawn(ControlRef control) const { return looks_[control.control]; }
  // Every caption `control` was drawn with, in order, repeats left out.
  const std::vector<Text>& drawnCaptions(ControlRef control) const {
    return captions_[control.control];
  }

  bool createWindow(const WindowModel& model) override {
    if (model.id == kInstallerWindowId) {
      installer_ = &model;
      reaches_.reset(model);
      looks_.assign(model.controls.size(), {});
      captions_.assign(model.controls.size(), {});
      shownHeight_ = model.rect.height;
      mark({0, 0, model.rect.width, model.rect.height});
    }
    return InstallerSim::createWindow(model);
  }
  void controlChanged(WindowId window, int control) override {
    if (window == kInstallerWindowId && installer_) {
      const ChangedArea area = reaches_.changed(*installer_, control);
      mark(area.before);
      mark(area.now);
    }
    InstallerSim::controlChanged(window, control);
  }
  void placeWindow(WindowId window, Rect rect) override {
    InstallerSim::placeWindow(window, rect);
    if (window != kInstallerWindowId || !installer_) return;
    // A grow uncovers a strip; a height step is painted at once.
    const int before = shownHeight_;
    shownHeight_ = rect.height;
    if (rect.height > before) mark({0, before, rect.width, rect.height - before});
    paint();
  }
  void drawChanges(WindowId window) override {
    if (window == kInstallerWindowId) paint();
  }
  bool handleNextEvent(uint32_t timeoutMs) override {
    paint();
    return InstallerSim::handleNextEvent(timeoutMs);
  }

 private:
  // Marks `area` for the next paint; what lies below the window's bottom
  // edge is not marked.
  void mark(Rect area) {
    area.height = std::min(area.bottom(), shownHeight_) - area.top;
    if (area.width > 0 && area.height > 0) marked_.push_back(area);
  }
  void paint() {
    if (!installer_ || marked_.empty()) return;
    const WindowModel& m = *installer_;
    for (int i = 1; i < static_cast<int>(m.controls.size()); ++i) {
      if (!m.controls[i].isVisual() || !m.controlShown(i)) continue;
      const Rect reach = ControlReach(m, i);
      bool reached = false;
      for (const Rect& area : marked_) reached = reached || Overlaps(reach, area);
      if (!reached) continue;
      looks_[i] = {m.hoverControl == i, m.pressedControl == i, m.controls[i].caption};
      if (captions_[i].empty() || captions_[i].back() != m.controls[i].caption)
        captions_[i].push_back(m.controls[i].caption);
    }
    marked_.clear();
  }

  const WindowModel* installer_ = nullptr;
  ControlReaches reaches_;
  int shownHeight_ = 0;
  std::vector<Rect> marked_;
  std::vector<Look> looks_;
  std::vector<std::vector<Text>> captions_;
};
