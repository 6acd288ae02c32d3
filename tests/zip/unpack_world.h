#pragma once
// A simulated machine whose one window holds two ZIP controls, for driving
// the unpacking: one bound to a handler that may answer false, one to a
// handler that returns nothing (as the installer binds its own).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_platform.h"
#include "runtime/zip/zip_control.h"
#include "zip_writer.h"

constexpr WindowId kZipWindowId = 1;
inline constexpr ControlRef ZipWindow{kZipWindowId, 0};
inline constexpr ControlRef AnsweringZip{kZipWindowId, 1};
inline constexpr ControlRef PlainZip{kZipWindowId, 2};

struct ProgressEvent {
  int32_t value = 0;
  Text path;  // GetLastUnpackedPath inside the handler
  bool operator==(const ProgressEvent&) const = default;
};

// What the handlers saw and how they behave; cleared by ResetZipLog.
struct ZipLog {
  std::vector<ProgressEvent> events;
  int stopAtEvent = -1;   // the answering handler answers false at this event
  int pauseAtEvent = -1;  // and pauses (events go on) at this one
  int32_t pauseMs = 0;
  // Runs inside every event's handler (both controls), with the event's
  // index: what another program does meanwhile.
  std::function<void(int)> during;
};
ZipLog& ZipEvents();
void ResetZipLog();

const std::vector<WindowTemplate>* ZipTemplates();
// Opens the window and runs the message loop (for tests that script times).
int32_t ZipWindowProgram();

struct UnpackOutcome {
  int32_t result = 0;
  UnpackFailure failure = UnpackFailure::Other;
  std::vector<int32_t> values;
  Text lastPathAfter;  // GetLastUnpackedPath once the call has returned
  Text failurePath;    // LastUnpackFailurePath once the call has returned
};

// Runs one unpacking in a process of its own on `sim`: the window opens,
// UnpackArchive runs (with `expected`, which must outlive the call), the
// process ends.
UnpackOutcome RunUnpack(SimPlatform& sim, ControlRef zip, std::string_view archive,
                        std::string_view destination,
                        std::optional<ByteBlock> expected = std::nullopt);

// The machine that hostile archives meet: an earlier installation in the
// destination, files beside it, and a disk with a few megabytes left.
struct HostileWorld {
  static constexpr const char* kArchive = "C:\\Users\\Tester\\AppData\\Local\\Temp\\\\tmp.zip";
  static constexpr const char* kDestination = "C:\\Program Files\\Zorvane\\";
  static constexpr uint64_t kRoomLeft = 1u << 20;
};

struct HostileVerdict {
  UnpackOutcome outcome;
  std::vector<std::string> faults;  // promises broken, in words; empty when sound
  bool destinationUnchanged = false;
};

// Unpacks `archive` (as tmp.zip) into the hostile world and checks what must
// hold for any input: nothing outside the destination changes, no temporary
// file stays, a failure is never reported as success, the values rise and
// 100 comes last and only after success; and against a reference reading of
// the same bytes (reference_reading.h), every entry written is what the
// reference reads, and "damaged" is said only where the reference fails too.
HostileVerdict UnpackHostile(const Bytes& archive);
