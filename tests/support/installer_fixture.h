#pragma once
// Runs the whole installer on the simulated machine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/install_phase.h"
#include "app/installer_main.h"
#include "resources/carried_resources.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_platform.h"
#include "ui/windows.h"

inline std::vector<uint8_t> Bytes(ByteBlock block) {
  return std::vector<uint8_t>(block.data, block.data + block.size);
}

// The simulated machine with a record of every height written to the
// installer window, one entry a write (the screen record keeps changes only),
// and of the times links were saved.
class InstallerSim : public SimPlatform {
 public:
  struct HeightWrite {
    uint64_t time;
    int height;
  };
  void placeWindow(WindowId window, Rect rect) override {
    if (window == kInstallerWindowId) heightWrites_.push_back({now(), rect.height});
    SimPlatform::placeWindow(window, rect);
  }
  // The heights written at `from` or later, in order.
  std::vector<int> heightsFrom(uint64_t from) const {
    std::vector<int> out;
    for (const HeightWrite& w : heightWrites_)
      if (w.time >= from) out.push_back(w.height);
    return out;
  }
  const std::vector<HeightWrite>& heightWrites() const { return heightWrites_; }

  // Saves as the machine does, noting the time.
  bool saveShellLink(std::string_view linkPath, const ShellLink& link) override {
    linkSaves_.emplace_back(Text(linkPath), now());
    return SimPlatform::saveShellLink(linkPath, link);
  }
  // When the link at `path` was last saved; nothing when it never was.
  std::optional<uint64_t> linkSaved(std::string_view path) const {
    for (auto it = linkSaves_.rbegin(); it != linkSaves_.rend(); ++it)
      if (it->first == path) return it->second;
    return std::nullopt;
  }

 private:
  std::vector<HeightWrite> heightWrites_;
  std::vector<std::pair<Text, uint64_t>> linkSaves_;
};

class InstallerFixture : public testing::Test {
 protected:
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
  const ControlView& shown(const char* control) const {
    return installerView().control(control);
  }

  // The user presses (or clicks) the middle of a control, found where it
  // is drawn when the press is taken. A press due while the program is
  // blocked is taken late, and a click's release follows it, not the time
  // asked for: else the release would come first and the click never end.
  void pressOn(uint64_t time, std::string control) { touch(time, std::move(control), false); }
  void clickOn(uint64_t time, std::string control) { touch(time, std::move(control), true); }
  // Both of them: a press at `time`, and for a click its release 50 ms after.
  void touch(uint64_t time, std::string control, bool click) {
    sim.at(time, [this, control, click] {
      const Rect r = sim.screen().window(kInstallerWindowId)->control(control).rect;
      sim.press(sim.now(), kInstallerWindowId, r.left + r.width / 2, r.top + r.height / 2);
      if (click) sim.release(sim.now() + 50);
    });
  }

  static constexpr const char* kTempArchive = "C:\\Users\\Tester\\AppData\\Local\\Temp\\tmp.zip";
  InstallerSim sim;
};
