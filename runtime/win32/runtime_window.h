#pragma once
// The native window behind one runtime window: made hidden at the model's
// place, painted from the model, its edit boxes kept in step, and its
// messages turned into events for the sink.
#include <windows.h>

#include "window_procedure.h"

#include <memory>

#include "../window_model.h"
#include "control_reach.h"
#include "dib_surface.h"
#include "edit_boxes.h"
#include "picture_cache.h"
#include "transition_overlay.h"
#include "window_host.h"

class RuntimeWindow final : public RoutedWindow {
 public:
  // For `model`, which the runtime keeps; nothing is made before create.
  RuntimeWindow(WindowHost& host, const WindowModel& model);
  ~RuntimeWindow();

  // Makes the native window, hidden; false when the system refuses.
  bool create();
  // The native window goes; the object may outlive it.
  void destroy();
  // Null once destroyed.
  HWND hwnd() const { return hwnd_; }
  WindowId id() const { return id_; }

  // Shows (activating it or not) or hides the window.
  void show(bool shown, bool activate);
  // Moves and sizes the window to `rect` and repaints it at once.
  void place(Rect rect);
  // Lets the window take input, or not.
  void enable(bool enabled);
  // A control's state changed (0: the whole window): resync the edit boxes
  // and redraw where the control could draw before and can now.
  void controlChanged(int control);
  // Draws what changed now, without taking a message from the queue.
  void drawChanges();
  // Starts the control's timer with the period, or stops it at 0.
  void setTimer(int control, uint32_t periodMs);
  // The system's move loop, as for a press on the caption at the pointer;
  // returns when the button is released.
  void beginDrag();
  // One frame of a transition; the first one takes the snapshot and puts
  // the real window out of sight.
  void transitionFrame(int alpha, Rect screenRect);
  // Removes the transition's picture and shows the real window again.
  void endTransition();
  // Frees the decoded pictures; needed before GDI+ stops.
  void releasePictures() { pictures_.clear(); }

 private:
  // Turns one window message into events for the sink.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the model through the back buffer.
  void paint();
  // Marks `area` of the client for the next paint; an empty one is skipped.
  void invalidate(Rect area);
  // Reports a move and watches for the pointer leaving.
  void pointerMoved(LPARAM lParam);
  // Whether the pointer is over the window or one of its edit boxes.
  bool pointerOver() const;
  // Reports that the pointer left, and stops watching for it.
  void pointerLeft();
  // The hand over a link with hover colours; false: the usual arrow.
  bool setLinkCursor();
  // The window as it stands, edit boxes included, into `target`.
  void takeSnapshot(DibSurface& target);

  WindowHost& host_;
  const WindowModel* model_;  // null once the window is destroyed
  const WindowId id_;
  EditBoxes edits_;
  ControlReaches reaches_;  // what a control's change repaints
  PictureCache pictures_;
  DibSurface backBuffer_;
  std::unique_ptr<TransitionOverlay> overlay_;  // while a transition runs
  bool trackingLeave_ = false;  // a leave notice is asked for
};
