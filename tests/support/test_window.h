#pragma once
// A small window of every kind of control, bound to handlers that record what
// reaches them, for driving the runtime on the simulated machine.
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_platform.h"

constexpr WindowId kTestWindowId = 1;
inline constexpr ControlRef TestWindow{kTestWindowId, 0};
inline constexpr ControlRef TestButton{kTestWindowId, 1};
inline constexpr ControlRef TestCheckBox{kTestWindowId, 2};
inline constexpr ControlRef TestLink{kTestWindowId, 3};
inline constexpr ControlRef TestDisabledLabel{kTestWindowId, 4};
inline constexpr ControlRef TestPage{kTestWindowId, 5};
inline constexpr ControlRef TestTimer{kTestWindowId, 6};
inline constexpr ControlRef TestPicture{kTestWindowId, 7};
inline constexpr ControlRef TestProgress{kTestWindowId, 8};
inline constexpr ControlRef TestEdit{kTestWindowId, 9};
inline constexpr ControlRef TestSkin{kTestWindowId, 10};

// A second, empty window (200 x 100, visible), loaded only by the tests that
// need two windows.
constexpr WindowId kSecondWindowId = 2;
inline constexpr ControlRef SecondWindow{kSecondWindowId, 0};

// What the handlers saw, in order; cleared by each test.
struct TestLog {
  std::vector<std::string> events;
  std::vector<uint64_t> ticks;  // virtual times of the timer's ticks
  int exitRoutineCalls = 0;
};
TestLog& Log();

// Loads the test window (400 x 300, centred) and runs the message loop.
int32_t TestProgramMain();
const std::vector<WindowTemplate>* TestTemplates();
void CountExitRoutine();
