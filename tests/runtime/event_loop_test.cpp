// Timers, pauses, threads and the process's end, on the virtual clock.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

class Timers : public RuntimeFixture {};

// The timer starts at 100 with a 10 ms period, so it ticks at 110 to 140; the write of 0 at 145
// stops it before 150.
TEST_F(Timers, ATenMillisecondTimerTicksEveryTenVirtualMilliseconds) {
  sim.at(100, [] { WriteProperty(TestTimer, prop::TimerPeriod, 10); });
  sim.at(145, [] { WriteProperty(TestTimer, prop::TimerPeriod, 0); });
  run(1000);
  EXPECT_EQ(Log().ticks, (std::vector<uint64_t>{110, 120, 130, 140}));
}

// One second write to a running timer, and the ticks logged from 120 up to the end of the run at
// 170.
struct PeriodCase {
  const char* what;
  int32_t secondWrite;                // at 125, to a timer started at 100 with 10
  std::vector<uint64_t> ticksFrom120; // ticks from 120 to 170
};

class TimerPeriodWrites : public RuntimeFixture, public testing::WithParamInterface<PeriodCase> {};

// The tick at 120 comes before the write at 125, so every case starts with it; run(170) makes 170
// the last time at which a tick can be logged.
TEST_P(TimerPeriodWrites, FollowTheirRule) {
  const PeriodCase& c = GetParam();
  sim.at(100, [] { WriteProperty(TestTimer, prop::TimerPeriod, 10); });
  sim.at(125, [&] { WriteProperty(TestTimer, prop::TimerPeriod, c.secondWrite); });
  run(170);
  std::vector<uint64_t> from120;
  for (uint64_t t : Log().ticks)
    if (t >= 120) from120.push_back(t);
  EXPECT_EQ(from120, c.ticksFrom120) << c.what;
}

// Writing the same period keeps the 10 ms rhythm. Writing 20 restarts the timer from 125, giving
// ticks at 145 and 165. Writing 0 or a negative value stops it, leaving only the tick at 120.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerPeriodWrites,
    testing::Values(PeriodCase{"the same period neither restarts nor delays", 10, {120, 130, 140, 150, 160, 170}},
                    PeriodCase{"a new period starts afresh from the write", 20, {120, 145, 165}},
                    PeriodCase{"a negative period stops", -1, {120}},
                    PeriodCase{"0 stops", 0, {120}}),
    NamedBy<&PeriodCase::what>());

// Writing 0 to a stopped timer does nothing. Writing 10 and then -1 in the same action stops the
// timer again before any tick, and the -1 reads back as 0.
TEST_F(Timers, ANegativeWriteReadsBackAsZeroAndAStoppedTimerIgnoresZero) {
  int32_t afterNegative = -99;
  sim.at(100, [&] {
    WriteProperty(TestTimer, prop::TimerPeriod, 0);
    WriteProperty(TestTimer, prop::TimerPeriod, 10);
    WriteProperty(TestTimer, prop::TimerPeriod, -1);
    afterNegative = ReadProperty(TestTimer, prop::TimerPeriod);
  });
  run(300);
  EXPECT_EQ(afterNegative, 0);
  EXPECT_TRUE(Log().ticks.empty());
}

// --- DelayWithEvents ---------------------------------------------------------

struct DelayCase {
  // `tickBase` is the simulated tick count at virtual time 0; `returnsAfter` is the virtual
  // milliseconds from the call at 100 to its return.
  const char* what;
  uint32_t tickBase;
  int32_t count;
  uint64_t returnsAfter;
  size_t ticksInside;  // of a 10 ms timer started just before
};

class Delays : public RuntimeFixture, public testing::WithParamInterface<DelayCase> {};

// A 10 ms timer started just before the pause keeps ticking during it. For a count of 200, the
// pause returns at 301 after 20 ticks, at 110 to 300.
TEST_P(Delays, ReturnOnceMoreThanTheCountHasPassedWhileEventsGoOn) {
  const DelayCase& c = GetParam();
  sim.setTickBase(c.tickBase);
  uint64_t returned = 0;
  size_t ticksInside = 0;
  sim.at(100, [&] {
    WriteProperty(TestTimer, prop::TimerPeriod, 10);
    DelayWithEvents(c.count);
    returned = sim.now();
    ticksInside = Log().ticks.size();
  });
  run(2000);
  EXPECT_EQ(returned - 100, c.returnsAfter) << c.what;
  EXPECT_EQ(ticksInside, c.ticksInside) << c.what;
}

// The pause ends once more than the count has passed, so 200 returns after 201, and counts of 0 or
// less return at once. The last two cases start the tick count near its 32-bit top: with
// 0xFFFFFFFF - 199 at time 0, the count of 100 from time 100 reaches the wrap exactly at 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, Delays,
    testing::Values(DelayCase{"zero returns at once", 0, 0, 0, 0},
                    DelayCase{"negative returns at once", 0, -5, 0, 0},
                    DelayCase{"a positive count", 0, 200, 201, 20},
                    DelayCase{"across the wrap of the tick count", 0xFFFFFF00u, 500, 501, 50},
                    DelayCase{"ending exactly at the wrap", 0xFFFFFFFFu - 199, 100, 101, 10}),
    NamedBy<&DelayCase::what>());

// The pause begun at 100 keeps handling events, so the action at 150 runs inside it. The inner
// pause ends at 201, and the outer one then returns at 401, its own end.
TEST_F(Delays, NestedPausesEachEndAtTheirOwnTime) {
  uint64_t inner = 0, outer = 0;
  sim.at(100, [&] {
    DelayWithEvents(300);
    outer = sim.now();
  });
  sim.at(150, [&] {
    DelayWithEvents(50);
    inner = sim.now();
  });
  run(2000);
  EXPECT_EQ(inner, 201u);
  EXPECT_EQ(outer, 401u);
}

// --- Threads and the window's end ---------------------------------------------

int g_threadRuns = 0;
// Counts its runs in a global so that the test can see the thread ran before the wait returned.
void CountingThread(void*) { ++g_threadRuns; }

// With a thread delay of 300, the wait begun at 100 returns at 400; the timer goes on ticking
// meanwhile, at least 29 times.
TEST_F(Delays, WaitingForStartedThreadsHandlesEventsUntilTheyEnd) {
  g_threadRuns = 0;
  sim.setThreadDelay(300);
  uint64_t waited = 0;
  int runsSeen = -1;
  sim.at(100, [&] {
    WriteProperty(TestTimer, prop::TimerPeriod, 10);
    StartThread(CountingThread);
    WaitForStartedThreads();
    waited = sim.now();
    runsSeen = g_threadRuns;
  });
  run(1000);
  EXPECT_EQ(waited, 400u);
  EXPECT_EQ(runsSeen, 1);
  EXPECT_GE(Log().ticks.size(), 29u);  // ticks went on during the wait
}

// The system closes the window at 300, inside the 500 ms pause. On resuming, the handler finds it
// gone: the IfOpen read gives no value and the guarded write is skipped, so no fatal error is
// raised.
TEST_F(Delays, AHandlerResumingAfterItsWindowWentTouchesNothingOfIt) {
  bool stillThere = true;
  std::optional<Text> text = Text("unread");
  sim.at(100, [&] {
    DelayWithEvents(500);
    stillThere = WindowExists(kTestWindowId);
    text = ReadTextPropertyIfOpen(TestEdit, prop::EditText);
    if (stillThere) WriteProperty(TestProgress, prop::ProgressPosition, 50);
  });
  sim.systemClose(300, kTestWindowId);
  SimRunResult result = run(2000);
  EXPECT_FALSE(stillThere);
  EXPECT_FALSE(text.has_value());
  EXPECT_TRUE(sim.fatalErrors().empty());
  // The loop quits once the last window has gone.
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
}

// --- Exit ------------------------------------------------------------------------

TEST_F(Delays, ExitProgramRunsEachRegisteredRoutineOnceWithTheGivenCode) {
  // A second registration of an already registered routine adds no second call, so ExitProgram(7)
  // runs it once.
  sim.at(100, [] {
    RegisterExitRoutine(CountExitRoutine);  // already registered at start
    ExitProgram(7);
  });
  SimRunResult result = run(1000);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_EQ(Log().exitRoutineCalls, 1);
}

TEST_F(Delays, AFatalErrorSkipsTheExitRoutinesAndEndsWithMinusOne) {
  sim.at(100, [] { FatalRuntimeError("boom"); });
  SimRunResult result = run(1000);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(Log().exitRoutineCalls, 0);
  ASSERT_EQ(sim.fatalErrors().size(), 1u);
  // The runtime frames the message "boom" in its fixed fatal-error text, ends with -1 and runs no
  // exit routine.
  EXPECT_EQ(sim.fatalErrors()[0], "运行时出错!\r\n\r\n错误信息：boom\r\n");
}

TEST_F(Delays, ClosingTheLastWindowQuitsTheLoopWithZeroAfterTheExitRoutines) {
  sim.systemClose(100, kTestWindowId);
  SimRunResult result = run(1000);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  // The system close at 100 ends the run at that same virtual time.
  EXPECT_EQ(result.endTime, 100u);
  EXPECT_EQ(Log().exitRoutineCalls, 1);
}

}  // namespace
