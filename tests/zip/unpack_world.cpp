/*
 * Drives ZIP unpacking in the simulated machine and judges what a hostile archive does to it. The
 * window template binds both ZIP controls' progress events to handlers that append each value,
 * with the last unpacked path, to one shared log. RunUnpack passes its arguments through a global
 * into a process that opens the window, calls UnpackArchive once and exits, then returns the
 * values logged during that run. UnpackHostile prepares the disk and snapshots it, then unpacks
 * with a hook that reads each entry as its event arrives. It then checks the disk, the result, the
 * values and a reference reading of the same bytes, collecting broken promises as faults.
 */
#include "unpack_world.h"

#include <map>
#include <optional>

#include "reference_reading.h"

namespace {

// Events pile up across runs until ResetZipLog, which is why RunUnpack counts only those logged
// after its own start.
ZipLog g_log;

// The index is taken before the push and counts from the last reset, so stopAtEvent and
// pauseAtEvent refer to that numbering; their -1 default never matches. Returning false at
// stopAtEvent is the answer that may stop the unpacking.
bool OnAnsweringProgress(int32_t value) {
  const int index = static_cast<int>(g_log.events.size());
  g_log.events.push_back({value, GetLastUnpackedPath(AnsweringZip)});
  if (g_log.during) g_log.during(index);
  if (index == g_log.pauseAtEvent) DelayWithEvents(g_log.pauseMs);
  return index != g_log.stopAtEvent;
}

// Logs like the answering handler, but with no pause and no answer to give.
void OnPlainProgress(int32_t value) {
  const int index = static_cast<int>(g_log.events.size());
  g_log.events.push_back({value, GetLastUnpackedPath(PlainZip)});
  if (g_log.during) g_log.during(index);
}

std::vector<WindowTemplate> MakeTemplates() {
  WindowTemplate w{.id = kZipWindowId, .name = "ZipWindow", .title = "Zip", .width = 300,
                   .height = 200, .visible = true};
  w.controls = {
      {.name = "answering", .kind = ControlKind::ZipControl,
       .events = {{kUnpackProgressEvent, OnAnsweringProgress}}},
      {.name = "plain", .kind = ControlKind::ZipControl,
       .events = {{kUnpackProgressEvent, OnPlainProgress}}},
  };
  return {w};
}

// UnpackThenExit takes no arguments, so its inputs and its outcome travel through this global.
struct Call {
  ControlRef zip;
  Text archive, destination;
  std::optional<ByteBlock> expected;
  UnpackOutcome outcome;
} g_call;

// Every outcome field is read right after UnpackArchive returns and before ExitProgram ends the
// process, which is why no return statement follows.
int32_t UnpackThenExit() {
  StartRuntime();
  LoadStartWindow(ZipWindow);
  g_call.outcome.result =
      UnpackArchive(g_call.zip, g_call.archive, g_call.destination, g_call.expected);
  g_call.outcome.failure = LastUnpackFailure();
  g_call.outcome.failurePath = LastUnpackFailurePath();
  g_call.outcome.lastPathAfter = GetLastUnpackedPath(g_call.zip);
  ExitProgram(0);
}

}  // namespace

ZipLog& ZipEvents() { return g_log; }
void ResetZipLog() { g_log = ZipLog{}; }

const std::vector<WindowTemplate>* ZipTemplates() {
  // Built on the first call and kept, so every run is handed the same templates.
  static const std::vector<WindowTemplate> templates = MakeTemplates();
  return &templates;
}

int32_t ZipWindowProgram() {
  StartRuntime();
  LoadStartWindow(ZipWindow);
  RunMessageLoop();
  return 0;
}

UnpackOutcome RunUnpack(SimPlatform& sim, ControlRef zip, std::string_view archive,
                        std::string_view destination, std::optional<ByteBlock> expected) {
  g_call = Call{zip, Text(archive), Text(destination), expected, {}};
  // The -2 stays only if the process ends before UnpackArchive returns, and UnpackHostile reports
  // any result other than 1 or 0.
  g_call.outcome.result = -2;  // not reached
  const size_t before = g_log.events.size();
  sim.run(UnpackThenExit, ZipTemplates);
  for (size_t i = before; i < g_log.events.size(); ++i)
    g_call.outcome.values.push_back(g_log.events[i].value);
  return g_call.outcome;
}

namespace {

using Snapshot = std::map<std::string, SimFileSystem::Entry>;

// A key counts as below only if it is the folder itself or continues with a backslash, so a
// sibling whose name merely begins with the folder's name is not excluded.
bool Below(const std::string& key, const std::string& folderKey) {
  return key == folderKey || key.rfind(folderKey + "\\", 0) == 0;
}

// Every file and folder of the machine but those in `excluded`.
Snapshot Take(const SimFileSystem& files, const std::string& excluded) {
  Snapshot snapshot = files.snapshot();
  if (!excluded.empty())
    std::erase_if(snapshot, [&](const auto& entry) { return Below(entry.first, excluded); });
  return snapshot;
}

// Puts a read-only program and a settings file inside the destination, and files beside it, above
// it, at the drive root, in the system folder and on a second drive. The capacity then leaves
// exactly kRoomLeft, 1048576 bytes, free.
void Prepare(SimFileSystem& files, const Bytes& archive) {
  files.putFile(HostileWorld::kArchive, archive);
  files.putFile("C:\\Program Files\\Zorvane\\Zorvane.exe", BytesOf("the earlier copy"));
  files.setReadOnly("C:\\Program Files\\Zorvane\\Zorvane.exe", true);
  files.putFile("C:\\Program Files\\Zorvane\\data\\settings.ini", BytesOf("[kept]"));
  files.putFile("C:\\Program Files\\Zorvane Data\\keep.txt", BytesOf("beside"));
  files.putFile("C:\\Program Files\\keep.txt", BytesOf("above"));
  files.putFile("C:\\keep.txt", BytesOf("root"));
  files.putFile("C:\\Windows\\System32\\kernel32.dll", BytesOf("system"));
  files.putFile("D:\\keep.txt", BytesOf("other drive"));
  files.setCapacity(files.usedBytes() + HostileWorld::kRoomLeft);
}

// What an event's path held when the event came: the entry just written.
struct Written {
  bool folder = false;
  std::optional<Bytes> data;
};

// The unpacking held against the reference reading of the same bytes: every
// entry it wrote reads the same there, it succeeds only where the reference
// reads every entry, and it calls the archive damaged only where the
// reference cannot read it either.
void CompareWithReference(const Bytes& archive, const UnpackOutcome& o,
                          const std::vector<Written>& seen, std::vector<std::string>& faults) {
  // A success leaves one extra event, the final 100. For example, three entries and success give
  // four events, and written is 3.
  const bool ended = o.result == 1 && !o.values.empty() && o.values.back() == 100;
  const size_t written = seen.size() - (ended ? 1 : 0);  // one event per entry, then 100
  const bool damaged = o.failure == UnpackFailure::ArchiveDamaged;
  // Nothing written, no success and no damage claim leave nothing to compare.
  if (written == 0 && !damaged && !ended) return;
  // Asks for one entry past those written, because the damage check below looks at the first entry
  // that was not written.
  const ReferenceReading reference = ReadByReference(archive, written + 1);
  for (size_t i = 0; i < written; ++i) {
    const std::string entry = "entry " + std::to_string(i);
    if (!reference.opened || i >= reference.entries.size() || !reference.entries[i].data) {
      faults.push_back(entry + " written, which the reference cannot read");
      continue;
    }
    const ReferenceEntry& e = reference.entries[i];
    // Folders are compared by kind only; files are compared by their bytes.
    if (e.folder ? !seen[i].folder : seen[i].data != e.data)
      faults.push_back(entry + " written otherwise than the reference reads it");
  }
  // A success must mean the reference finds exactly as many entries as were written.
  if (ended && reference.count != written)
    faults.push_back("success after " + std::to_string(written) + " of " +
                     std::to_string(reference.count) + " entries");
  // A damage claim is a fault when the reference reads the very entry the unpacking stopped at.
  if (damaged && reference.opened && written < reference.entries.size() &&
      reference.entries[written].data)
    faults.push_back("damaged at entry " + std::to_string(written) + ", which the reference reads");
}

}  // namespace

HostileVerdict UnpackHostile(const Bytes& archive) {
  SimPlatform sim;
  SimFileSystem& files = sim.files();
  Prepare(files, archive);
  // Written without the closing separator, because Below adds one itself.
  const std::string destination = "C:\\PROGRAM FILES\\ZORVANE";
  const Snapshot outsideBefore = Take(files, destination);
  const Snapshot allBefore = Take(files, "");

  ResetZipLog();
  std::vector<Written> seen;
  // Runs inside the handler while the unpacking waits on the event, so the read sees the entry
  // just written before any later entry can change it.
  ZipEvents().during = [&](int) {
    const Text& path = ZipEvents().events.back().path;
    seen.push_back({files.isFolder(path), files.readFile(path)});
  };
  HostileVerdict verdict;
  // Expected as it is, as the installer expects its own archive.
  verdict.outcome = RunUnpack(sim, AnsweringZip, HostileWorld::kArchive, HostileWorld::kDestination,
                              ByteBlock{archive.data(), archive.size()});
  const UnpackOutcome& o = verdict.outcome;
  std::vector<std::string>& faults = verdict.faults;

  // Only when the snapshots differ does it name each path added, changed or removed.
  const Snapshot outsideAfter = Take(files, destination);
  if (outsideAfter != outsideBefore) {
    for (const auto& [key, state] : outsideAfter)
      if (!outsideBefore.count(key) || !(outsideBefore.at(key) == state))
        faults.push_back("changed outside the destination: " + key);
    for (const auto& [key, state] : outsideBefore)
      if (!outsideAfter.count(key)) faults.push_back("removed outside the destination: " + key);
  }
  // Compares the whole machine, destination included, so it is true only if nothing changed
  // anywhere.
  verdict.destinationUnchanged = Take(files, "") == allBefore;
  // Searches every path on the machine, inside and outside the destination, for the temporary-name
  // marker.
  for (const auto& [key, entry] : files.snapshot())
    if (key.find("~ZORVANE") != std::string::npos) faults.push_back("temporary file left: " + key);

  if (o.result != 1 && o.result != 0) faults.push_back("result " + std::to_string(o.result));
  // A result of 1 must come with UnpackFailure::None, and every other result must come with some
  // failure.
  if ((o.result == 1) != (o.failure == UnpackFailure::None))
    faults.push_back("result " + std::to_string(o.result) + " with failure " +
                     std::to_string(static_cast<int>(o.failure)));
  for (size_t i = 0; i < o.values.size(); ++i) {
    if (i > 0 && o.values[i] < o.values[i - 1]) faults.push_back("values fall");
    if (o.values[i] < 0 || o.values[i] > 100) faults.push_back("value out of range");
    // Any 100 that is not the last value is a fault, even if the values never fall.
    if (o.values[i] == 100 && i + 1 != o.values.size()) faults.push_back("100 before the end");
  }
  const bool ended = !o.values.empty() && o.values.back() == 100;
  if (o.result == 1 && !ended) faults.push_back("success without 100");
  if (o.result != 1 && ended) faults.push_back("100 after a failure");
  CompareWithReference(archive, o, seen, faults);
  return verdict;
}
