#pragma once
// Stands in for the ZIP control in the deployment tests: an unpacking makes
// its destination folder, raises the scripted progress events (writing a
// small file at each event's path) and ends with the scripted result; like
// the real one it stops with 1 when the handler answers false or the
// control's window is gone after an event.
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/zip/zip_control.h"

struct ScriptedUnpack {
  std::vector<std::pair<int32_t, Text>> events;  // value, full path last written
  int32_t result = 1;
  UnpackFailure failure = UnpackFailure::None;
  Text failurePath;  // what the failure is about
  uint32_t entryMs = 0;  // how long writing an entry takes, before its event
};

struct UnpackCall {
  Text archive, destination;
  std::vector<int32_t> raised;  // the values raised, in order
  bool stoppedByHandler = false;
};

// The script of every later unpacking; the calls made so far.
void ScriptUnpack(ScriptedUnpack script);
const std::vector<UnpackCall>& UnpackCalls();
// The last-reported path, as an unpacking would have left it.
void SetLastUnpackedPath(Text path);
// Forgets script, calls and path.
void ResetZipControlStub();
