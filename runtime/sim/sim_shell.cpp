// Shell links, program starts and the folder dialog of the simulated machine.
#include <algorithm>
#include <string>
#include <tuple>

#include "sim_platform.h"

namespace {

// A link file holds its fields one after another, each ended by a zero byte.
constexpr std::string_view kLinkMark = "SimShellLink";
constexpr int kShowCommandOfLinks = 5;  // SW_SHOW, as the links are written

// The program part of a command line: quoted, or up to the first blank.
std::string_view ProgramOf(std::string_view commandLine) {
  if (!commandLine.empty() && commandLine[0] == '"') {
    const size_t end = commandLine.find('"', 1);
    return commandLine.substr(1, end == std::string_view::npos ? end : end - 1);
  }
  return commandLine.substr(0, commandLine.find(' '));
}

}  // namespace

bool SimPlatform::saveShellLink(std::string_view linkPath, const ShellLink& link) {
  std::string bytes;
  for (std::string_view field : {kLinkMark, std::string_view(link.target),
                                 std::string_view(link.description),
                                 std::string_view(link.arguments),
                                 std::string_view(link.workingFolder)}) {
    bytes.append(field);
    bytes.push_back('\0');
  }
  bytes += std::to_string(kShowCommandOfLinks);
  int handle = 0;
  if (files_.openForWriting(linkPath, &handle) != SimFileSystem::OpenResult::Ok) return false;
  SimFileSystem::OpenResult error = SimFileSystem::OpenResult::Ok;
  const size_t written =
      files_.write(handle, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
  files_.close(handle);
  return written == bytes.size();
}

std::optional<SimShellLink> SimPlatform::readShellLink(std::string_view path) const {
  std::optional<std::vector<uint8_t>> bytes = files_.readFile(path);
  if (!bytes) return std::nullopt;
  std::vector<std::string> fields(1);
  for (uint8_t b : *bytes) {
    if (b == 0) fields.emplace_back();
    else fields.back().push_back(static_cast<char>(b));
  }
  if (fields.size() != 6 || fields[0] != kLinkMark) return std::nullopt;
  return SimShellLink{fields[1], fields[2], fields[3], fields[4], std::stoi(fields[5])};
}

bool SimPlatform::startProgram(std::string_view commandLine, std::string_view currentFolder,
                               ShowMode show, bool wait, uint32_t readyTimeoutMs) {
  const bool started = !programStartsFail_ && files_.isFile(ProgramOf(commandLine)) &&
                       (currentFolder.empty() || files_.isFolder(currentFolder));
  programStarts_.push_back({now_, Text(commandLine), Text(currentFolder), show, wait,
                            readyTimeoutMs, started});
  if (!started) return false;
  // The caller is blocked, handling no events, while it waits.
  sleep(wait ? programRunTime_ : std::min(programRunTime_, readyTimeoutMs));
  return true;
}

void SimPlatform::answerNextFolderDialog(FolderChoice choice, uint32_t afterMs) {
  scriptedFolders_.emplace_back(std::move(choice), afterMs);
}

FolderChoice SimPlatform::browseForFolder(std::string_view prompt, bool includeFiles,
                                          WindowId owner,
                                          PlatformCall windowsBack) {
  const size_t index = folderDialogs_.size();
  folderDialogs_.push_back({now_, 0, Text(prompt), includeFiles, owner});
  FolderChoice answer;  // cancelled
  uint32_t after = 100;
  if (!scriptedFolders_.empty()) {
    std::tie(answer, after) = scriptedFolders_.front();
    scriptedFolders_.erase(scriptedFolders_.begin());
  }
  // The dialog's own loop: other events go on being handled until the user
  // answers.
  const uint64_t end = now_ + after;
  while (now_ < end) handleNextEvent(static_cast<uint32_t>(end - now_));
  folderDialogs_[index].closed = now_;
  windowsBack();
  // Here the machine gives the activation back to the owner.
  const WindowModel* ownerModel = model(owner);
  folderDialogs_[index].ownerEnabledAtActivation = ownerModel && ownerModel->enabled;
  record();
  return answer;
}
