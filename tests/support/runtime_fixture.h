#pragma once
#include <gtest/gtest.h>

#include "test_window.h"

// Runs the test window's program on a fresh simulated machine.
class RuntimeFixture : public testing::Test {
 protected:
  void SetUp() override { Log() = TestLog{}; }
  // A started thread never reaches the user interface but through a call
  // carried over to it.
  void TearDown() override { EXPECT_EQ(sim.wrongThreadCalls(), std::vector<std::string>{}); }

  SimRunResult run(uint64_t limitMs = 3000) {
    sim.setTimeLimit(limitMs);
    return sim.run(TestProgramMain, TestTemplates);
  }
  const WindowView& window() const { return *sim.screen().window(kTestWindowId); }

  // The test window is 400 x 300, centred on 1920 x 1080.
  static constexpr Rect kPlace{760, 390, 400, 300};
  SimPlatform sim;
};
