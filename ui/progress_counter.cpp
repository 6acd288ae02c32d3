#include "../app/install_phase.h"
#include "../runtime/runtime.h"
#include "handlers.h"
#include "windows.h"

// The count is the bar's position, whatever last wrote it: the unpacking's
// progress events move it too, and the counter goes on from there.
void OnProgressCounterTimer() {
  const int32_t position = ReadProperty(进度条EX1, prop::ProgressPosition);
  WriteProperty(进度条EX1, prop::ProgressPosition, static_cast<int32_t>(position + 1.0));

  // The bar keeps what it can hold: 101 stays 100.
  Text number = ToText(ReadProperty(进度条EX1, prop::ProgressPosition));
  Text caption = JoinTexts({number, "%"});
  FreeText(number);
  WriteProperty(百分比, prop::LabelCaption, caption);
  FreeText(caption);

  if (ReadProperty(进度条EX1, prop::ProgressPosition) < 100) return;
  WriteProperty(时钟3, prop::TimerPeriod, 0);
  InstallPhase = 2;
  // A fold that has not yet reached its unpacking must go on to it: the
  // count only stands in for the unpacking's progress.
  if (UnpackingBegun) WriteProperty(时钟1, prop::TimerPeriod, 0);
}
