#include "runtime_core.h"

#include <algorithm>

#include "runtime.h"

namespace {
Runtime* g_current = nullptr;
constexpr int32_t kLeftButtonKeys = 1;  // the mouse-key state of a left press
constexpr int kPressEventOfLabel = 4, kPressEventOfArea = 3;
constexpr int kClickEvent = 0, kTickEvent = 0, kCreatedEvent = 0;
// How often what a value event's handler changed is drawn at most: 25 times
// a second, smooth to the eye, and the drawing takes a small share of the
// unpacking that raises the events.
constexpr int32_t kEventDrawingMs = 40;
}  // namespace

Runtime::Runtime(Platform& platform, TemplateSource templates)
    : platform_(platform), templateSource_(templates) {
  g_current = this;
  platform_.setSink(this);
}

Runtime::~Runtime() {
  platform_.setSink(nullptr);
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::Current() { return *g_current; }
Runtime* Runtime::CurrentOrNull() { return g_current; }

void Runtime::start() {
  platform_.startUp();
  templates_ = templateSource_ ? templateSource_() : nullptr;
  if (!templates_ || templates_->empty()) FatalRuntimeError("载入窗口模板数据段出错!");
}

void Runtime::addExitRoutine(void (*routine)()) {
  if (std::find(exitRoutines_.begin(), exitRoutines_.end(), routine) == exitRoutines_.end())
    exitRoutines_.push_back(routine);
}

void Runtime::runExitRoutines() {
  auto routines = std::move(exitRoutines_);
  exitRoutines_.clear();
  for (auto routine : routines) routine();
}

const WindowTemplate* Runtime::findTemplate(WindowId id) const {
  if (!templates_) return nullptr;
  for (const WindowTemplate& t : *templates_)
    if (t.id == id) return &t;
  return nullptr;
}

WindowModel* Runtime::loaded(WindowId id) {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->id == id) return it->get();
  return nullptr;
}

WindowModel* Runtime::alive(WindowId id) {
  WindowModel* w = loaded(id);
  return w && w->life == WindowLife::Open ? w : nullptr;
}

WindowModel* Runtime::stillOpen(WindowLoad load) {
  WindowModel* w = alive(load.id);
  return w && w->generation == load.generation ? w : nullptr;
}

WindowId Runtime::windowOfHandle(intptr_t handle) {
  if (handle == 0) return 0;
  for (auto& w : windows_)
    if (w->life == WindowLife::Open && platform_.windowHandleNumber(w->id) == handle) return w->id;
  return 0;
}

bool Runtime::anyWindowExists() const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [](const auto& w) { return w->life == WindowLife::Open; });
}

template <typename Done>
void Runtime::runUntil(Done done) {
  while (!done()) platform_.handleNextEvent(kWaitForever);
}

bool Runtime::loadWindow(WindowId id, bool modal) {
  const WindowTemplate* t = findTemplate(id);
  if (!t) return false;
  const bool markedVisible = t->visible;
  // A window loaded again first ends its earlier load the normal way; the
  // earlier model stays for whatever up the stack still holds it.
  if (WindowModel* earlier = alive(id)) closeWindow(*earlier);

  windows_.push_back(std::make_unique<WindowModel>());
  WindowModel& w = *windows_.back();
  w.id = id;
  w.generation = ++loads_;
  w.tmpl = t;
  w.modal = modal;
  ScreenSize screen = platform_.primaryScreen();
  w.rect = {(screen.width - t->width) / 2, (screen.height - t->height) / 2,
            t->width, t->height};
  // The window itself first, then its controls.
  w.controls.resize(t->controls.size() + 1);
  w.controls[0].caption = t->title;
  for (size_t i = 0; i < t->controls.size(); ++i)
    w.controls[i + 1] = ControlState::FromTemplate(t->controls[i]);
  const WindowLoad load = w.load();

  if (!platform_.createWindow(w)) {
    w.life = WindowLife::Destroyed;
    quitIfNoWindowLeft();  // the earlier load may have been the last window
    return false;
  }
  w.life = WindowLife::Open;
  raise(w, 0, kCreatedEvent);

  // The created handler may have closed the window or loaded it again.
  if (markedVisible && stillOpen(load)) showWindow(w, true, true);
  if (modal && stillOpen(load)) {
    for (size_t i = 0; i < windows_.size(); ++i) {
      WindowModel& other = *windows_[i];
      if (&other == &w || !other.exists()) continue;
      w.disabledByModal.emplace_back(other.load(), other.enabled);
      setEnabled(other, false);
    }
    runUntil([this, load] { return !stillOpen(load); });
  }
  return true;
}

void Runtime::runMessageLoop() {
  if (!anyWindowExists()) return;
  messageLoopEntered_ = true;
  runUntil([this] { return quitPosted_; });
}

void Runtime::handlePendingEvents() {
  // Bounded, so that a stream of new messages cannot hold the caller forever.
  for (int i = 0; i < 10000 && platform_.handleNextEvent(0); ++i) {
  }
}

void Runtime::delay(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const uint32_t end = platform_.tickCount() + static_cast<uint32_t>(milliseconds);
  handlePendingEvents();
  handlePendingEvents();
  for (;;) {
    const uint32_t now = platform_.tickCount();
    // Signed difference: right across the wrap of the tick count.
    if (static_cast<int32_t>(now - end) > 0) return;
    platform_.handleNextEvent(end - now + 1);
    handlePendingEvents();
  }
}

bool Runtime::startThread(void (*routine)(void*), void* param) {
  ++runningThreads_;
  const bool started = platform_.startThread({routine, param}, {ThreadFinished, this});
  if (!started) --runningThreads_;
  return started;
}

void Runtime::ThreadFinished(void* runtime) {
  Runtime& rt = *static_cast<Runtime*>(runtime);
  --rt.runningThreads_;
  rt.platform_.wake();
}

void Runtime::waitForStartedThreads() {
  runUntil([this] { return runningThreads_.load() == 0; });
}

WindowModel& Runtime::controlWindow(ControlRef ref, bool needsLiveWindow) {
  WindowModel* w = loaded(ref.window);
  if (!w) FatalRuntimeError("未载入欲访问窗口组件所在的窗口");
  if (ref.control < 0 || ref.control >= static_cast<int>(w->controls.size()))
    FatalRuntimeError("指定窗口或窗口组件不存在或尚未载入");
  if (needsLiveWindow && w->life != WindowLife::Open) FatalRuntimeError("指定窗口尚未载入");
  return *w;
}

void Runtime::controlStateChanged(WindowModel& w, int control, Change change) {
  if (change == Change::None || w.life != WindowLife::Open) return;
  if (change == Change::Timer) {
    platform_.setTimer(w.id, control, static_cast<uint32_t>(w.controls[control].period));
    return;
  }
  if (change == Change::Visibility || change == Change::Look) {
    // A control that is hidden or disabled loses its hover and pressed look.
    if (w.hoverControl >= 0 &&
        (!w.controlShown(w.hoverControl) || w.controls[w.hoverControl].disabled))
      setHover(w, -1);
  }
  platform_.controlChanged(w.id, control);
}

int32_t Runtime::readWindowProperty(const WindowModel& w, int property) {
  switch (property) {
    case prop::Left: return w.rect.left;
    case prop::Top: return w.rect.top;
    case prop::Width: return w.rect.width;
    case prop::Height: return w.rect.height;
    case prop::Visible: return w.shown ? 1 : 0;
    case prop::Disabled: return w.enabled ? 0 : 1;
    default: return ReadIntegerProperty(w.controls[0], property);
  }
}

void Runtime::writeWindowProperty(WindowModel& w, int property, int32_t value) {
  if (w.life != WindowLife::Open) return;
  switch (property) {
    case prop::Left: w.rect.left = value; break;
    case prop::Top: w.rect.top = value; break;
    case prop::Width: w.rect.width = std::clamp(value, 0, kMaxHeight); break;
    case prop::Height:
      // The top edge stays; only the bottom edge moves.
      w.rect.height = std::clamp(value, 0, kMaxHeight);
      break;
    case prop::Visible: showWindow(w, value != 0, false); return;
    case prop::Disabled: setEnabled(w, value == 0); return;
    default: WriteIntegerProperty(w.controls[0], property, value); return;
  }
  platform_.placeWindow(w.id, w.rect);
}

void Runtime::showWindow(WindowModel& w, bool shown, bool activate) {
  w.shown = shown;
  platform_.showWindow(w.id, shown, activate);
}

void Runtime::setEnabled(WindowModel& w, bool enabled) {
  if (!enabled) {
    setPressed(w, -1);
    setHover(w, -1);
  }
  w.enabled = enabled;
  if (w.exists()) platform_.enableWindow(w.id, enabled);
}

void Runtime::closeWindow(WindowModel& w) {
  if (w.life != WindowLife::Open) return;
  for (auto [load, wasEnabled] : w.disabledByModal)
    if (WindowModel* other = stillOpen(load)) setEnabled(*other, wasEnabled);
  w.disabledByModal.clear();
  for (OpenBox* box = innermostBox_; box; box = box->outer)
    if (box->model.owner == w.id && !box->result) box->result = 0;
  for (size_t i = 1; i < w.controls.size(); ++i)
    if (w.controls[i].kind == ControlKind::Timer && w.controls[i].period > 0)
      platform_.setTimer(w.id, static_cast<int>(i), 0);
  w.life = WindowLife::Destroyed;
  w.shown = false;
  w.hoverControl = w.pressedControl = -1;
  platform_.destroyWindow(w.id);
}

void Runtime::destroyWindow(WindowModel& w) {
  closeWindow(w);
  quitIfNoWindowLeft();
}

void Runtime::quitIfNoWindowLeft() {
  if (messageLoopEntered_ && !anyWindowExists()) {
    quitPosted_ = true;
    quitCode_ = 0;
  }
}

bool Runtime::raise(WindowModel& w, int control, int event, int32_t a, int32_t b) {
  const auto& events = control == 0 ? w.tmpl->events : w.controls[control].tmpl->events;
  for (const EventBinding& binding : events) {
    if (binding.event != event) continue;
    if (auto h = std::get_if<PlainHandler>(&binding.handler)) (*h)();
    else if (auto h = std::get_if<PressHandler>(&binding.handler)) (*h)(a, b);
    else if (auto h = std::get_if<ValueHandler>(&binding.handler)) (*h)(a);
    else if (auto h = std::get_if<AnsweringValueHandler>(&binding.handler)) return (*h)(a);
    return true;
  }
  return true;
}

bool Runtime::raiseValueEvent(ControlRef ref, int event, int32_t value) {
  WindowModel* w = alive(ref.window);
  if (!w || ref.control <= 0 || ref.control >= static_cast<int>(w->controls.size()) ||
      !w->controls[ref.control].tmpl)
    return true;
  const WindowLoad load = w->load();
  const bool answer = raise(*w, ref.control, event, value);
  // The event comes from inside a long call that handles no event: what
  // the handler changed would not show before that call ends. Not at every
  // event, though: small entries raise them far faster than the screen
  // shows them, and drawing each would hold the unpacking up several times
  // over; what an event in between changed is drawn with a later one.
  const uint32_t now = platform_.tickCount();
  const bool frameGone = !lastEventDrawing_ ||
                         static_cast<int32_t>(now - *lastEventDrawing_) >= kEventDrawingMs;
  if (stillOpen(load) && frameGone) {
    platform_.drawChanges(load.id);
    lastEventDrawing_ = platform_.tickCount();
  }
  return answer;
}

void Runtime::onTimer(WindowId window, int control) {
  WindowModel* w = alive(window);
  if (!w || control <= 0 || control >= static_cast<int>(w->controls.size())) return;
  const ControlState& c = w->controls[control];
  if (c.kind != ControlKind::Timer || c.period <= 0) return;
  raise(*w, control, kTickEvent);
}

void Runtime::setLook(WindowModel& w, int WindowModel::*holder, int control) {
  const int old = w.*holder;
  if (old == control) return;
  w.*holder = control;
  if (old >= 0) platform_.controlChanged(w.id, old);
  if (control >= 0) platform_.controlChanged(w.id, control);
}

void Runtime::onPointerDown(WindowId window, int x, int y) {
  WindowModel* w = alive(window);
  if (!w || !w->enabled || !w->shown) return;
  const int hit = w->controlAt(x, y);
  // A disabled control swallows the press: nothing behind it receives it.
  const bool taken = hit >= 0 && !w->controls[hit].disabled;
  setPressed(*w, taken ? hit : -1);
  if (!taken) return;
  const Rect r = w->controlRect(hit);
  const int32_t place = ((y - r.top) << 16) | ((x - r.left) & 0xFFFF);
  switch (w->controls[hit].kind) {
    case ControlKind::Label: raise(*w, hit, kPressEventOfLabel, place, kLeftButtonKeys); break;
    case ControlKind::GroupBox:
    case ControlKind::PictureBox: raise(*w, hit, kPressEventOfArea, place, kLeftButtonKeys); break;
    default: break;
  }
}

void Runtime::onPointerUp(WindowId window, int x, int y) {
  WindowModel* w = alive(window);
  if (!w) return;
  const int pressed = w->pressedControl;
  if (pressed < 0) return;
  setPressed(*w, -1);
  if (!w->enabled || w->controlAt(x, y) != pressed) return;
  ControlState& c = w->controls[pressed];
  if (c.disabled) return;
  if (c.kind == ControlKind::Button) {
    raise(*w, pressed, kClickEvent);
  } else if (c.kind == ControlKind::CheckBox) {
    c.ticked = !c.ticked;
    platform_.controlChanged(w->id, pressed);
    raise(*w, pressed, kClickEvent);
  }
}

void Runtime::onPointerMove(WindowId window, int x, int y) {
  WindowModel* w = alive(window);
  if (!w || !w->enabled) return;
  const int hit = w->controlAt(x, y);
  setHover(*w, hit >= 0 && !w->controls[hit].disabled ? hit : -1);
}

void Runtime::onPointerLeave(WindowId window) {
  if (WindowModel* w = alive(window)) setHover(*w, -1);
}

void Runtime::onEditChanged(WindowId window, int control, Text text) {
  WindowModel* w = alive(window);
  if (!w || control <= 0 || control >= static_cast<int>(w->controls.size())) return;
  if (w->controls[control].kind == ControlKind::EditBox)
    w->controls[control].caption = std::move(text);
}

void Runtime::onWindowMoved(WindowId window, int left, int top) {
  if (WindowModel* w = alive(window)) {
    w->rect.left = left;
    w->rect.top = top;
  }
}

void Runtime::onCloseCommand(WindowId window) {
  if (WindowModel* w = alive(window)) destroyWindow(*w);
}

void Runtime::onMessageBoxClosed(int box, int result) {
  for (OpenBox* b = innermostBox_; b; b = b->outer)
    if (b->id == box && !b->result) b->result = result;
}

intptr_t Runtime::sendWindowMessage(WindowModel& w, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) {
  (void)lParam;  // the drag starts where the pointer is
  // The press on the caption is the one message the handlers send; no other
  // reaches the window.
  if (message != WM_NCLBUTTONDOWN_MESSAGE || wParam != HTCAPTION_AREA) return 0;
  const WindowLoad load = w.load();
  platform_.beginWindowDrag(load.id);
  // The move loop took the button's release; no control keeps its press.
  if (WindowModel* still = stillOpen(load)) setPressed(*still, -1);
  return 0;
}

int32_t Runtime::playTransition(WindowModel& w, int mode) {
  const WindowLoad load = w.load();
  const WindowId id = load.id;
  const Rect start = w.rect;
  if (start.width <= 0 || start.height <= 0) return 0;
  const int peak = std::min(static_cast<int>(std::min(start.width, start.height) / 1.5), 255);
  const int step = peak / 6;
  if (step <= 0) return 0;
  auto frame = [&](int alpha, bool drawn) {
    const int inset = peak - alpha;
    if (drawn)
      platform_.drawTransitionFrame(id, alpha, {start.left + inset, start.top + inset,
                                                start.width - 2 * inset,
                                                start.height - 2 * inset});
    handlePendingEvents();
    platform_.sleep(10);
    handlePendingEvents();
    // A handler in between may have closed the window or loaded it again.
    return stillOpen(load) != nullptr;
  };
  if (mode == kShowMode) {
    if (!frame(step, true)) return 0;
    showWindow(w, true, false);
    for (int alpha = step; alpha < peak; alpha += step)
      if (!frame(alpha, true)) return 0;
    // Last, the window drawn normally, fully opaque.
    platform_.drawTransitionFrame(id, 255, start);
    platform_.endTransition(id);
    handlePendingEvents();
    platform_.sleep(10);
    handlePendingEvents();
  } else if (mode == kHideMode) {
    // A hidden window stays hidden: its frames draw nothing.
    const bool drawn = w.shown;
    for (int alpha = peak; alpha > 0; alpha -= step)
      if (!frame(alpha, drawn)) return 0;
    ScreenSize screen = platform_.primaryScreen();
    w.rect.left = screen.width + 100;
    w.rect.top = screen.height + 100;
    platform_.placeWindow(id, w.rect);
    if (drawn) platform_.endTransition(id);
  }
  return 0;
}

FolderChoice Runtime::folderDialog(std::string_view prompt, bool includeFiles) {
  // The dialog belongs to the window the user works in: the last opened one
  // that is on screen and takes input.
  WindowId owner = 0;
  std::vector<std::pair<WindowId, bool>> disabled;
  for (auto& w : windows_) {
    if (!w->exists()) continue;
    if (w->shown && w->enabled) owner = w->id;
    disabled.emplace_back(w->id, w->enabled);
    setEnabled(*w, false);
  }
  // The platform enables them again between the dialog's end and giving
  // the activation back, which must find the owner enabled.
  bool givenBack = false;
  auto windowsBack = [&] {
    if (givenBack) return;
    givenBack = true;
    for (auto [id, wasEnabled] : disabled)
      if (WindowModel* w = alive(id); w && wasEnabled && !w->enabled) setEnabled(*w, true);
  };
  FolderChoice choice = platform_.browseForFolder(prompt, includeFiles, owner, CallOf(windowsBack));
  windowsBack();  // in case the platform did not
  return choice;
}

int32_t Runtime::messageBox(MessageBoxModel model) {
  OpenBox box{nextBoxId_++, std::move(model), std::nullopt, innermostBox_};
  std::vector<std::pair<WindowLoad, bool>> disabled;
  for (size_t i = 0; i < windows_.size(); ++i) {
    WindowModel& w = *windows_[i];
    if (!w.exists()) continue;
    disabled.emplace_back(w.load(), w.enabled);
    setEnabled(w, false);
  }
  innermostBox_ = &box;
  platform_.openMessageBox(box.id, box.model);
  runUntil([&box] { return box.result.has_value(); });
  platform_.closeMessageBox(box.id);
  innermostBox_ = box.outer;
  // Give back only what the box took: a window that another loop enabled or
  // disabled meanwhile keeps that state.
  for (auto [load, wasEnabled] : disabled)
    if (WindowModel* w = stillOpen(load); w && wasEnabled && !w->enabled) setEnabled(*w, true);
  return *box.result;
}
