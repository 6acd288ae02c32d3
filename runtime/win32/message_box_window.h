#pragma once
// The skinned message box: a popup centred on the screen with a title bar,
// the wrapped message and one button per caption, in the kit's look. Its
// answer goes to the sink: the 1-based button, or 0 when it is closed.
#include <windows.h>

#include "window_procedure.h"

#include <string>
#include <vector>

#include "../window_model.h"
#include "dib_surface.h"
#include "window_host.h"

class MessageBoxWindow final : public RoutedWindow {
 public:
  // Box number `box` of the runtime, owned by `owner` (may be null).
  MessageBoxWindow(WindowHost& host, int box, const MessageBoxModel& model, HWND owner);
  // Closes the box, handing activation back to its owner.
  ~MessageBoxWindow();

  // Shows the box, active; false when the system refuses the window.
  bool open();
  // The runtime's number of the box.
  int box() const { return box_; }

 private:
  // Presses, keys and closing become the box's answer.
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Sizes the box to its message and buttons and places the parts.
  void layOut();
  // Draws the box through the back buffer.
  void paint();
  // The button under a client point: 0.. for the captions, the caption
  // count for the close mark, -1 for none.
  int partAt(int x, int y) const;
  // Redraws when the part under the pointer changes.
  void setHover(int part);
  // Reports `result` once; later presses change nothing.
  void answer(int result);

  WindowHost& host_;
  const int box_;
  const std::wstring title_, message_;
  std::vector<std::wstring> captions_;
  HWND owner_;
  int width_ = 0, height_ = 0;
  Rect messageRect_, closeRect_;
  std::vector<Rect> buttons_;  // one per caption
  int hover_ = -1, pressed_ = -1;
  bool trackingLeave_ = false;
  bool answered_ = false;
  DibSurface backBuffer_;
};
