// The first page, the licence panel and the way to the custom-install page
// and back.
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

namespace {
constexpr int32_t kFoldPeriod = 10;
}  // namespace

// The new page is in place before the fold's first tick, so the window
// unfolds onto it.
void OnCustomInstallLinkPressed(int32_t, int32_t) {
  WriteProperty(分组框EX1, prop::GroupVisible, 0);
  WriteProperty(时钟1, prop::TimerPeriod, kFoldPeriod);
  WriteProperty(分组框EX2, prop::GroupVisible, 1);
}

void OnBackClicked() {
  WriteProperty(分组框EX2, prop::GroupVisible, 0);
  WriteProperty(时钟1, prop::TimerPeriod, kFoldPeriod);
  WriteProperty(分组框EX1, prop::GroupVisible, 1);
}

void OnLicenceLinkPressed(int32_t, int32_t) {
  const bool open = ReadProperty(分组框EX3, prop::GroupVisible) == 1;
  WriteProperty(分组框EX3, prop::GroupVisible, open ? 0 : 1);
}

void OnLicenceCloseMarkPressed(int32_t, int32_t) {
  WriteProperty(分组框EX3, prop::GroupVisible, 0);
}

void OnAgreeToggled() {
  const int32_t disabled = ReadProperty(已阅读同意, prop::CheckTicked) == 1 ? 0 : 1;
  WriteProperty(立即安装, prop::ButtonDisabled, disabled);
  WriteProperty(自定义安装, prop::LabelDisabled, disabled);
}
