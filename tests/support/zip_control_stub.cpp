/*
 * Fakes UnpackArchive with state kept in file-scope variables, which persist across calls and
 * tests until ResetZipControlStub clears them. Each call records itself and makes the destination
 * folder. Then, for each scripted event, it waits entryMs, writes a two-byte file, sets the last
 * path and raises the progress event. The scripted failure and result apply only once every event
 * has gone through.
 */
#include "zip_control_stub.h"

#include "runtime/runtime.h"
#include "runtime/runtime_core.h"
#include "runtime/sim/sim_platform.h"

namespace {
ScriptedUnpack g_script;
std::vector<UnpackCall> g_calls;
Text g_lastPath;
UnpackFailure g_failure = UnpackFailure::None;
Text g_failurePath;
constexpr int kProgressEvent = 1;
}  // namespace

void ScriptUnpack(ScriptedUnpack script) { g_script = std::move(script); }
const std::vector<UnpackCall>& UnpackCalls() { return g_calls; }
void SetLastUnpackedPath(Text path) { g_lastPath = std::move(path); }

void ResetZipControlStub() {
  g_script = {};
  g_calls.clear();
  g_lastPath.clear();
  g_failure = UnpackFailure::None;
  g_failurePath.clear();
}

int32_t UnpackArchive(ControlRef zip, std::string_view archive, std::string_view destination,
                      std::optional<ByteBlock>) {
  // Pushed first, so the loop below can append each raised value and the stop flag to back().
  g_calls.push_back({Text(archive), Text(destination), {}, false});
  SimFileSystem& files = SimPlatform::Current()->files();
  files.makeFolders(destination);
  for (const auto& [value, path] : g_script.events) {
    Runtime::Current().platform().sleep(g_script.entryMs);
    // An empty path writes no file, yet it still becomes the last path.
    if (!path.empty()) files.putFile(path, {'M', 'Z'});
    g_lastPath = path;
    g_calls.back().raised.push_back(value);
    const bool goOn = Runtime::Current().raiseValueEvent(zip, kProgressEvent, value);
    g_calls.back().stoppedByHandler = !goOn;
    // Stopped, as the real control, by the handler or by a window closed
    // meanwhile: no further entry, and no failure.
    if (!goOn || !WindowExists(zip.window)) {
      g_failure = UnpackFailure::None;
      g_failurePath.clear();
      return 1;
    }
  }
  g_failure = g_script.failure;
  g_failurePath = g_script.failurePath;
  return g_script.result;
}

Text GetLastUnpackedPath(ControlRef) { return g_lastPath; }

UnpackFailure LastUnpackFailure() { return g_failure; }

Text LastUnpackFailurePath() { return g_failurePath; }
