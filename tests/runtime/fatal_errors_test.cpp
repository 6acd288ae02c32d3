// The runtime's fatal errors for windows and controls that are not there.
#include "tests/support/case_names.h"
#include "tests/support/runtime_fixture.h"

namespace {

// One action, run at virtual time 50, and the message expected inside the runtime's fatal-error
// frame.
struct FatalCase {
  const char* what;
  void (*act)();
  const char* message;
};

class FatalErrors : public RuntimeFixture, public testing::WithParamInterface<FatalCase> {};

class FatalErrorsOfMemory : public RuntimeFixture {};

// Window 9 is not a window of the test program, and control 99 is absent from the loaded test
// window.
constexpr ControlRef kNeverLoaded{9, 1};
constexpr ControlRef kNoSuchControl{kTestWindowId, 99};

// Every case must end the process with -1 and exactly one fatal error, whose text is the fixed
// frame around the case's message.
TEST_P(FatalErrors, EndTheProcessWithMinusOneAndTheirText) {
  const FatalCase& c = GetParam();
  sim.at(50, c.act);
  SimRunResult result = run(1000);
  EXPECT_TRUE(result.exited) << c.what;
  EXPECT_EQ(result.exitCode, -1) << c.what;
  ASSERT_EQ(sim.fatalErrors().size(), 1u) << c.what;
  EXPECT_EQ(sim.fatalErrors()[0], std::string("运行时出错!\r\n\r\n错误信息：") + c.message + "\r\n");
}

// Reads and writes on a window never loaded share one message; a missing control, a handle request
// or a message send to an unloaded window give the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalErrors,
    testing::Values(
        FatalCase{"a window never loaded",
                  [] { ReadProperty(kNeverLoaded, prop::Height); },
                  "未载入欲访问窗口组件所在的窗口"},
        FatalCase{"writing to a window never loaded",
                  [] { WriteProperty(kNeverLoaded, prop::TimerPeriod, 10); },
                  "未载入欲访问窗口组件所在的窗口"},
        FatalCase{"a control that does not exist",
                  [] { ReadProperty(kNoSuchControl, prop::Height); },
                  "指定窗口或窗口组件不存在或尚未载入"},
        FatalCase{"the handle of a control that does not exist",
                  [] { GetWindowHandle(kNoSuchControl); },
                  "指定窗口或窗口组件不存在或尚未载入"},
        FatalCase{"a message to a window never loaded",
                  [] { SendWindowMessage(kNeverLoaded, 0xA1, 2, 0); },
                  "指定窗口或窗口组件不存在或尚未载入"}),
    NamedBy<&FatalCase::what>());

// A text whose memory cannot be had names the bytes it asked for: the text
// and its end mark.
TEST_F(FatalErrorsOfMemory, ATextTooLargeNamesItsBytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends the process on an allocation it cannot make";
#endif
  const size_t size = Text().max_size() / 2;
  sim.at(50, [size] {
    const char byte = 'x';
    // Never read: the allocation fails first.
    JoinTexts({std::string_view(&byte, size)});
  });
  SimRunResult result = run(1000);
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(sim.fatalErrors().size(), 1u);
  // With a requested size S, the message names S + 1 bytes.
  EXPECT_EQ(sim.fatalErrors()[0], "运行时出错!\r\n\r\n错误信息：分配 " + std::to_string(size + 1) +
                                      " 字节内存失败!\r\n");
}

// Builds its own SimPlatform instead of the fixture, so that the close and the paused handler are
// set up before sim.run starts the program.
TEST(FatalErrorsAfterTheWindow, KindPropertiesOfAGoneWindowAreFatalCommonOnesAreNot) {
  Log() = TestLog{};
  SimPlatform sim;
  int32_t commonRead = -1;
  // The handler pauses, the window goes meanwhile, and the handler goes on.
  sim.at(200, [&] {
    DelayWithEvents(200);
    commonRead = ReadProperty(TestWindow, prop::Height);  // common: harmless
    ReadProperty(TestTimer, prop::TimerPeriod);           // kind property: fatal
  });
  sim.systemClose(300, kTestWindowId);
  sim.setTimeLimit(2000);
  SimRunResult result = sim.run(TestProgramMain, TestTemplates);
  // The common Height read after the window went still gives 300; only the timer's kind property
  // read raises the single fatal error.
  EXPECT_EQ(commonRead, 300);
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_EQ(sim.fatalErrors().size(), 1u);
  EXPECT_EQ(sim.fatalErrors()[0], "运行时出错!\r\n\r\n错误信息：指定窗口尚未载入\r\n");
}

}  // namespace
