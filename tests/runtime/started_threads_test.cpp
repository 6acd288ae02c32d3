// A started thread runs outside the user-interface thread: what it may reach
// there, and how a fatal error on it ends the process.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

class StartedThreads : public RuntimeFixture {};

// Thread routine that raises a fatal runtime error at once.
void FailingThread(void*) { FatalRuntimeError("boom"); }

TEST_F(StartedThreads, AFatalErrorOnOneShowsTheBoxAndEndsWithoutTheInterfacesShutDown) {
  sim.at(100, [] { StartThread(FailingThread); });
  SimRunResult result = run(1000);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, -1);
  // The process ends at 100, the instant the thread was started, so no later interface work ran.
  EXPECT_EQ(result.endTime, 100u);
  EXPECT_EQ(sim.fatalErrors(), std::vector<Text>{"运行时出错!\r\n\r\n错误信息：boom\r\n"});
  // A count of zero shows that the exit routine was never called on the failing path.
  EXPECT_EQ(Log().exitRoutineCalls, 0);
  // The fixture's check: no shut-down (nor anything else of the interface)
  // ran on the thread.
}

void CarryingThread(void*) {
  // Both property calls are carried over to the interface thread, so the read sees the 40 just
  // written.
  WriteProperty(TestProgress, prop::ProgressPosition, 40);
  Log().events.push_back("read " + std::to_string(ReadProperty(TestProgress, prop::ProgressPosition)));
}

// One thread writes and reads a control; the other reports which thread it runs on. The log must
// show "read 40" and then "own". Meanwhile the simulation's own callbacks still run on the
// interface thread.
TEST_F(StartedThreads, ReachControlsThroughCallsCarriedOverToTheInterfaceThread) {
  bool onInterfaceThread = true;
  sim.at(100, [] { StartThread(CarryingThread); });
  sim.at(100, [] {
    StartThread([](void*) {
      Log().events.push_back(SimPlatform::Current()->onUserInterfaceThread() ? "ui" : "own");
    });
  });
  sim.at(200, [&] { onInterfaceThread = SimPlatform::Current()->onUserInterfaceThread(); });
  run(500);
  EXPECT_EQ(Log().events, (std::vector<std::string>{"read 40", "own"}));
  EXPECT_EQ(window().control("progress").position, 40);
  EXPECT_TRUE(onInterfaceThread);
}

// --- Calls that belong to the interface thread alone ---------------------------

struct WrongThreadCase {
  const char* what;
  // Interface-only call made from a started thread.
  void (*call)();
};

// Uses plain TestWithParam with a SimPlatform built in the test, so each case sets up and drives
// the run itself.
class InterfaceCallsFromAStartedThread : public testing::TestWithParam<WrongThreadCase> {};

// Copied here because the thread routine is a capture-less lambda and cannot carry the case
// itself.
WrongThreadCase g_case;

TEST_P(InterfaceCallsFromAStartedThread, AreRecordedAsFaults) {
  g_case = GetParam();
  // Clears the shared log by hand; no fixture does it for these tests.
  Log() = TestLog{};
  SimPlatform sim;
  // Answers the box opened by the "a message box" case, so the run does not stay in it.
  sim.answerNextMessageBox(1);
  sim.at(100, [] { StartThread([](void*) { g_case.call(); }); });
  sim.setTimeLimit(1000);
  sim.run(TestProgramMain, TestTemplates);
  // Any recorded wrong-thread call passes; an empty list means the call went unnoticed.
  EXPECT_NE(sim.wrongThreadCalls(), std::vector<std::string>{}) << g_case.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceCallsFromAStartedThread,
    testing::Values(
        WrongThreadCase{"loading a window", [] { LoadWindow(SecondWindow, false); }},
        WrongThreadCase{"a pause with events", [] { DelayWithEvents(50); }},
        WrongThreadCase{"a message box",
                        [] { SkinMessageBox("title", "text", {"OK"}, 0); }},
        WrongThreadCase{"a transition",
                        [] { SkinWindowCommand(TestSkin, kTransitionCommand, kZoomAndFade, kHideMode); }},
        WrongThreadCase{"ending the program", [] { ExitProgram(0); }}),
    NamedBy<&WrongThreadCase::what>());

}  // namespace
