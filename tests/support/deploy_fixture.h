#pragma once
// The installer on the simulated machine, with the deployment's progress
// handler and unpack step driven at chosen moments.
#include <functional>

#include "deploy/unpack_progress.h"
#include "deploy/unpack_step.h"
#include "installer_fixture.h"

// Paths as the installer forms them from the initial install folder "D:\"
// and the special folders, doubled separators and all.
inline constexpr const char* kProductFolder = "D:\\\\Zorvane\\";
inline constexpr const char* kProgram = "D:\\\\Zorvane\\Zorvane.exe";
inline constexpr const char* kUninstaller = "D:\\\\Zorvane\\Uninstall.exe";
inline constexpr const char* kUpdateLibrary = "D:\\\\Zorvane\\Update.dll";
inline constexpr const char* kDesktopLink = "C:\\Users\\Tester\\Desktop\\\\Zorvane.lnk";
inline constexpr const char* kProductStartMenu =
    "C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\\\Zorvane";
inline constexpr const char* kStartMenuLink =
    "C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\\\Zorvane\\Zorvane.lnk";
inline constexpr const char* kUninstallLink =
    "C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\\\Zorvane\\卸载.lnk";

class DeployFixture : public InstallerFixture {
 protected:
  void SetUp() override {
    InstallerFixture::SetUp();
    CurrentDeployment() = {};
  }

  // The window is up and the archive written by then.
  static constexpr uint64_t kAt = 1000;

  // The installer as the user starts it: 立即安装 is clicked at `time`.
  void clickInstall(uint64_t time) { sim.click(time, kInstallerWindowId, 296, 358); }

  // Each change of a control's caption from `from` on, with its time.
  std::vector<std::pair<uint64_t, Text>> captions(const char* control, uint64_t from) const {
    std::vector<std::pair<uint64_t, Text>> seen;
    for (const ScreenShot& shot : sim.screenHistory()) {
      const WindowView* w = shot.window(kInstallerWindowId);
      if (!w || !w->exists || shot.time < from) continue;
      const Text& caption = w->control(control).caption;
      if (seen.empty() || seen.back().second != caption) seen.emplace_back(shot.time, caption);
    }
    return seen;
  }

  const ControlView& shown(const char* control) const { return installerView().control(control); }
};
