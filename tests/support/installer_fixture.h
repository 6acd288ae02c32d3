#pragma once
// Runs the whole installer on the simulated machine.
#include <gtest/gtest.h>

#include "app/install_phase.h"
#include "app/installer_main.h"
#include "resources/carried_resources.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_platform.h"
#include "ui/windows.h"

inline std::vector<uint8_t> Bytes(ByteBlock block) {
  return std::vector<uint8_t>(block.data, block.data + block.size);
}

class InstallerFixture : public testing::Test {
 protected:
  void SetUp() override { InstallPhase = 0; }
  // The worker never reaches the user interface but through a call carried
  // over to it.
  void TearDown() override { EXPECT_EQ(sim.wrongThreadCalls(), std::vector<std::string>{}); }

  // Runs until the process ends, nothing is left to happen, or `limitMs`.
  SimRunResult runInstaller(uint64_t limitMs = 5000) {
    sim.setTimeLimit(limitMs);
    return sim.run(InstallerMain, InstallerTemplates);
  }

  const WindowView& installerView() const {
    const WindowView* view = sim.screen().window(kInstallerWindowId);
    EXPECT_NE(view, nullptr);
    return *view;
  }

  static constexpr const char* kTempArchive = "C:\\Users\\Tester\\AppData\\Local\\Temp\\tmp.zip";
  SimPlatform sim;
};
