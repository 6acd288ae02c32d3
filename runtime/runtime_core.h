#pragma once
// The runtime's own state: loaded windows, loops, exit routines, boxes.
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform.h"
#include "window_model.h"

class Runtime : public EventSink {
 public:
  Runtime(Platform& platform, TemplateSource templates);
  ~Runtime() override;

  static Runtime& Current();
  static Runtime* CurrentOrNull();
  Platform& platform() { return platform_; }

  void start();
  void addExitRoutine(void (*routine)());
  void clearExitRoutines() { exitRoutines_.clear(); }
  void runExitRoutines();
  bool loadWindow(WindowId id, bool modal);
  void runMessageLoop();
  int quitCode() const { return quitCode_; }
  void delay(int32_t milliseconds);
  bool startThread(void (*routine)(void*), void* param);
  void waitForStartedThreads();

  WindowModel* loaded(WindowId id);  // its latest load, maybe destroyed
  WindowModel* alive(WindowId id);   // its latest load, not destroyed
  // That very load while it is open; null once it was destroyed or the
  // window was loaded again.
  WindowModel* stillOpen(WindowLoad load);
  WindowId windowOfHandle(intptr_t handle);  // 0 when none
  WindowModel& controlWindow(ControlRef ref, bool needsLiveWindow);
  void controlStateChanged(WindowModel& w, int control, Change change);
  void writeWindowProperty(WindowModel& w, int property, int32_t value);
  int32_t readWindowProperty(const WindowModel& w, int property);

  intptr_t sendWindowMessage(WindowModel& w, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
  int32_t playTransition(WindowModel& w, int mode);
  int32_t messageBox(MessageBoxModel model);
  // The system's folder dialog; every window of the program is disabled
  // while it is open.
  FolderChoice folderDialog(std::string_view prompt, bool includeFiles);
  void handlePendingEvents();
  // Raises a value event of a control while its window exists, and draws
  // what its handler changed unless it drew for an event a moment ago. False when the handler answered false; true when it
  // answered true, gave no answer, or was not reached.
  bool raiseValueEvent(ControlRef control, int event, int32_t value);

  // EventSink
  void onTimer(WindowId window, int control) override;
  void onPointerDown(WindowId window, int x, int y) override;
  void onPointerUp(WindowId window, int x, int y) override;
  void onPointerMove(WindowId window, int x, int y) override;
  void onPointerLeave(WindowId window) override;
  void onEditChanged(WindowId window, int control, Text text) override;
  void onWindowMoved(WindowId window, int left, int top) override;
  void onCloseCommand(WindowId window) override;
  void onMessageBoxClosed(int box, int result) override;

 private:
  struct OpenBox {
    int id;
    MessageBoxModel model;
    std::optional<int> result;
    OpenBox* outer;  // the box open before it, or null
  };

  const WindowTemplate* findTemplate(WindowId id) const;
  // The bound handler's answer; true when it gives none.
  bool raise(WindowModel& w, int control, int event, int32_t a = 0, int32_t b = 0);
  void showWindow(WindowModel& w, bool shown, bool activate);
  void setEnabled(WindowModel& w, bool enabled);
  // Ends a load the normal way: closeWindow gives back what it took and
  // stops its timers; destroyWindow also ends the loop when none is left.
  void closeWindow(WindowModel& w);
  void destroyWindow(WindowModel& w);
  void quitIfNoWindowLeft();
  // Counts a started thread out once its routine returned, on that thread.
  static void ThreadFinished(void* runtime);
  // Handles events until `done()` holds.
  template <typename Done>
  void runUntil(Done done);
  // Gives the hover or the pressed look (held by `holder`) to `control`
  // (-1: none); a control that gains or loses it is drawn again.
  void setLook(WindowModel& w, int WindowModel::*holder, int control);
  void setHover(WindowModel& w, int control) { setLook(w, &WindowModel::hoverControl, control); }
  void setPressed(WindowModel& w, int control) {
    setLook(w, &WindowModel::pressedControl, control);
  }
  bool anyWindowExists() const;

  Platform& platform_;
  TemplateSource templateSource_;
  const std::vector<WindowTemplate>* templates_ = nullptr;
  // Every load of the run, destroyed ones too: a loop, transition or pause up
  // the stack may still hold one, so no model is freed before the run ends.
  std::vector<std::unique_ptr<WindowModel>> windows_;
  uint64_t loads_ = 0;
  std::vector<void (*)()> exitRoutines_;
  // The open boxes, innermost first: each lives on the stack of the loop
  // that waits for it, so they close in the reverse order of opening.
  OpenBox* innermostBox_ = nullptr;
  int nextBoxId_ = 1;
  bool messageLoopEntered_ = false;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  std::atomic<int> runningThreads_{0};
  std::optional<uint32_t> lastEventDrawing_;  // when raiseValueEvent last drew
};
