/*
 * Builds the two window templates the runtime tests load, and the program that runs them. The
 * handlers bound in the test window's template append a line, or a tick time, to one file-scope
 * TestLog, which tests read and reset through Log(). TestProgramMain starts the runtime, registers
 * CountExitRoutine, loads the test window and then hands control to the message loop.
 */
#include "test_window.h"

namespace {

TestLog g_log;

void Record(std::string event) { g_log.events.push_back(std::move(event)); }

void OnClick() { Record("click"); }
void OnToggle() { Record("toggled to " + std::to_string(ReadProperty(TestCheckBox, prop::CheckTicked))); }
// Records the low 16 bits of the value, then the bits above them; for example 0x00140005 gives
// "link 5,20".
void OnLinkPressed(int32_t place, int32_t) {
  Record("link " + std::to_string(place & 0xFFFF) + "," + std::to_string(place >> 16));
}
void OnDisabledLabelPressed(int32_t, int32_t) { Record("disabled label"); }
void OnPagePressed(int32_t, int32_t) { Record("page"); }
void OnPicturePressed(int32_t, int32_t) { Record("picture"); }
// Stamps each tick with the running simulated machine's virtual clock rather than counting ticks.
void OnTick() { g_log.ticks.push_back(SimPlatform::Current()->now()); }

std::vector<WindowTemplate> MakeTemplates() {
  WindowTemplate w{.id = kTestWindowId, .name = "TestWindow", .title = "Test", .width = 400,
                   .height = 300, .visible = true};
  // The order of this list gives each control's index, counting from 1 after the window at 0. The
  // ControlRef constants in test_window.h and the label's parent 5, which is the page, depend on
  // that order.
  w.controls = {
      {.name = "button", .kind = ControlKind::Button, .place = {10, 10, 80, 30},
       .caption = "Go", .events = {{0, OnClick}}},
      {.name = "check", .kind = ControlKind::CheckBox, .place = {10, 50, 80, 20},
       .caption = "Tick", .ticked = true, .events = {{0, OnToggle}}},
      {.name = "link", .kind = ControlKind::Label, .place = {10, 80, 80, 20}, .caption = "Link",
       .textColour = 0x0088FF, .hoverColoursOn = true, .hoverColour = 0x0060C0,
       .pressedColour = 0x606060, .events = {{4, OnLinkPressed}}},
      {.name = "disabled", .kind = ControlKind::Label, .parent = 5, .place = {10, 10, 80, 20},
       .caption = "Off", .disabled = true, .hoverColoursOn = true,
       .events = {{4, OnDisabledLabelPressed}}},
      {.name = "page", .kind = ControlKind::GroupBox, .place = {0, 100, 200, 100},
       .events = {{3, OnPagePressed}}},
      {.name = "timer", .kind = ControlKind::Timer, .events = {{0, OnTick}}},
      {.name = "picture", .kind = ControlKind::PictureBox, .place = {200, 0, 200, 300},
       .events = {{3, OnPicturePressed}}},
      {.name = "progress", .kind = ControlKind::ProgressBar, .place = {10, 220, 180, 10}},
      {.name = "edit", .kind = ControlKind::EditBox, .place = {10, 240, 180, 24},
       .caption = "D:\\"},
      {.name = "skin", .kind = ControlKind::SkinnedWindow, .place = {0, 0, 48, 48}},
  };
  WindowTemplate second{.id = kSecondWindowId, .name = "SecondWindow", .title = "Second",
                        .width = 200, .height = 100, .visible = true};
  return {w, second};
}

}  // namespace

TestLog& Log() { return g_log; }

void CountExitRoutine() { ++g_log.exitRoutineCalls; }

const std::vector<WindowTemplate>* TestTemplates() {
  // Built on the first call only, so every call returns the same address.
  static const std::vector<WindowTemplate> templates = MakeTemplates();
  return &templates;
}

int32_t TestProgramMain() {
  StartRuntime();
  RegisterExitRoutine(CountExitRoutine);
  LoadStartWindow(TestWindow);
  RunMessageLoop();
  return 0;
}
