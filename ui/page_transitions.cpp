// The page animations: the window folds its page area away, switches pages
// out of sight at the narrow height and unfolds again; then the finish
// picture fades in.
#include "../app/install_phase.h"
#include "../deploy/unpack_step.h"
#include "../resources/carried_resources.h"
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

namespace {

constexpr int32_t kStarted = 10, kStopped = 0;
constexpr double kHeightStep = 10, kOpacityStep = 5;
constexpr int32_t kFullHeight = 450, kNarrowHeight = 300, kFinishNarrowHeight = 230;
constexpr int32_t kFinishHeaderHeight = 230;
constexpr int32_t kFullOpacity = 255;

// The step as the animations have always computed it: in double precision,
// truncated toward zero, low 32 bits kept.
int32_t Stepped(int32_t value, double step) {
  const auto whole = static_cast<int64_t>(static_cast<double>(value) + step);
  return static_cast<int32_t>(static_cast<uint32_t>(whole));
}

// Adds `step` to an integer property and reads back what the control kept.
int32_t StepProperty(ControlRef control, int property, double step) {
  WriteProperty(control, property, Stepped(ReadProperty(control, property), step));
  return ReadProperty(control, property);
}

// An installation folds onto the progress page and unpacks even when the
// progress counter reached 100, and so phase 2, before its unpacking began.
int32_t FoldPhase() { return InstallPhase >= 1 && !UnpackingBegun ? 1 : InstallPhase; }

bool Running(ControlRef timer) { return ReadProperty(timer, prop::TimerPeriod) != kStopped; }

}  // namespace

void OnShrinkTimer() {
  // A fold started while the window still unfolds takes over from the
  // height reached: the two would otherwise undo each other's steps.
  WriteProperty(时钟2, prop::TimerPeriod, kStopped);
  const int32_t height = StepProperty(InstallerWindow, prop::Height, -kHeightStep);
  if (FoldPhase() == 2) {
    if (height > kFinishNarrowHeight) return;
    WriteProperty(时钟1, prop::TimerPeriod, kStopped);
    WriteProperty(InstallerWindow, prop::Height, kFinishNarrowHeight);
    WriteProperty(logo, prop::Height, kFinishHeaderHeight);
    WriteProperty(logo, prop::PicturePicture, FinishHeaderPicture());
    WriteProperty(分组框EX4, prop::GroupVisible, 0);
    WriteProperty(分组框EX5, prop::GroupVisible, 1);
    WriteProperty(时钟2, prop::TimerPeriod, kStarted);
    return;
  }
  if (height > kNarrowHeight) return;
  WriteProperty(时钟1, prop::TimerPeriod, kStopped);
  WriteProperty(InstallerWindow, prop::Height, kNarrowHeight);
  if (FoldPhase() == 1) {
    WriteProperty(分组框EX1, prop::GroupVisible, 0);
    WriteProperty(分组框EX2, prop::GroupVisible, 0);
    WriteProperty(分组框EX3, prop::GroupVisible, 0);
    WriteProperty(分组框EX4, prop::GroupVisible, 1);
  }
  WriteProperty(时钟2, prop::TimerPeriod, kStarted);
}

void OnGrowTimer() {
  // A fold asked for meanwhile takes over at its first tick; until then the
  // window stands still, so that it never reaches full height on a page that
  // is about to be folded away.
  if (Running(时钟1)) {
    WriteProperty(时钟2, prop::TimerPeriod, kStopped);
    return;
  }
  // A window that is whole already (it waits, below) is not moved again.
  if (ReadProperty(InstallerWindow, prop::Height) != kFullHeight) {
    if (StepProperty(InstallerWindow, prop::Height, kHeightStep) < kFullHeight) return;
    WriteProperty(InstallerWindow, prop::Height, kFullHeight);
  }
  const bool unpacks = FoldPhase() == 1 && !UnpackingBegun;
  // An unpacking begun inside the close question's loop would hold back a
  // " 是 " until it ended, having installed everything: the window waits,
  // ticking, for the answer instead.
  if (unpacks && CloseQuestionOpen()) return;
  WriteProperty(时钟2, prop::TimerPeriod, kStopped);
  if (FoldPhase() == 2) {
    WriteProperty(时钟4, prop::TimerPeriod, kStarted);
  } else if (unpacks && !WayOutTaken()) {
    // Once the user has confirmed leaving, the fold that goes on behind the
    // closing window installs nothing.
    UnpackingBegun = true;
    UnpackIntoProductFolder();
  }
}

void OnFadeInTimer() {
  if (StepProperty(完成, prop::PictureOpacity, kOpacityStep) < kFullOpacity) return;
  WriteProperty(时钟4, prop::TimerPeriod, kStopped);
  WriteProperty(完成, prop::PictureOpacity, kFullOpacity);
}
