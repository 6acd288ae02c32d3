#pragma once
// The native edit controls behind a window's edit boxes: the kit draws the
// frame, a system edit inside it takes the typing. They are kept in step
// with the model: place, visibility, font and text.
#include <windows.h>

#include <vector>

#include "../window_model.h"
#include "window_host.h"

class EditBoxes {
 public:
  // None until create.
  explicit EditBoxes(WindowHost& host) : host_(host) {}

  // Takes note of the edit boxes of `model`, whose native edits will be
  // children of `parent`. Each is made by sync once its box first shows:
  // the system's edit control loads a library of its own, which a window
  // that opens on a page without one need not wait for.
  void create(HWND parent, const WindowModel& model);
  // Brings every native edit in line with the model; the text is set only
  // where it differs, so that no change notice loops back. Where controls
  // in front of an edit box cover it, the native edit is cut away, so that
  // the window's own drawing shows there and takes the presses.
  void sync(const WindowModel& model);
  // The control behind a native edit, or 0 when it is none of these.
  int controlOf(HWND edit) const;
  // The text colour of the control behind a native edit (0xRRGGBB).
  uint32_t colourOf(HWND edit) const;
  // The text of the control's native edit, in code page 936.
  Text text(int control) const;
  // True while the text is being set from the model: its change notices
  // are echoes, not typing.
  bool settingText() const { return settingText_; }
  // Draws the part within `area` of every shown edit onto `dc`, which stands
  // for the parent's client area, leaving out the parts cut away.
  void print(HDC dc, const RECT& area) const;
  // The same without the edits' scroll bars, which Wine leaves blank when
  // printed: they go on drawing those themselves.
  void printText(HDC dc, const RECT& area) const;
  // Takes the edits' scroll bars out of what `dc`, the parent's client
  // area, draws on.
  void clipOutScrollBars(HDC dc) const;
  // The edits' text within `area` (parent's client coordinates) was drawn
  // by the parent: it no longer waits for their own paint.
  void markDrawn(const RECT& area) const;

 private:
  struct Edit {
    int control = 0;
    HWND hwnd = nullptr;       // null until its box first shows
    uint32_t colour = 0;       // the text colour it was last drawn in
    std::vector<RECT> cutAway;  // in the edit's own coordinates
  };
  // Where `e` and its text part lie in the parent's client area; false when
  // it is not shown.
  bool shownPlace(const Edit& e, RECT* window, RECT* client) const;
  // Prints the `parts` (WM_PRINT's) of the shown edits within `area`.
  void printParts(HDC dc, const RECT& area, UINT parts) const;
  // Makes the native edit of `e`, hidden, at its box's place.
  void make(Edit& e, const WindowModel& model);
  // Gives the edit a region without `parts`, when they changed.
  void cutAway(Edit& e, std::vector<RECT> parts);
  // Sets the native text without reporting it back as typing.
  void setText(HWND edit, const std::wstring& text);

  WindowHost& host_;
  HWND parent_ = nullptr;
  std::vector<Edit> edits_;
  bool settingText_ = false;
};
