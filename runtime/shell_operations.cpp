// Shell links, program starts and the folder dialog: what the runtime adds
// to the machine's own operations.
#include <algorithm>

#include "platform.h"
#include "runtime.h"
#include "runtime_core.h"

bool CreateShortcut(std::string_view linkPath, std::string_view target,
                    std::string_view description, std::string_view arguments,
                    std::string_view workingFolder) {
  if (linkPath.empty()) return false;
  // A "." anywhere, in a folder name too, counts as the name's extension
  // (no character of code page 936 has "." as its second byte).
  const Text name = linkPath.find('.') == std::string_view::npos ? JoinTexts({linkPath, ".lnk"})
                                                                 : Text(linkPath);
  const ShellLink link{Text(target), Text(description), Text(arguments), Text(workingFolder)};
  return Runtime::Current().platform().saveShellLink(name, link);
}

namespace {

// The folder of the program that `commandLine` starts: the quoted path at its
// start, or else its text up to the first blank, cut at its last "\" (or
// "/"). Code page 936 has "\" as the second byte of some characters, so the
// search steps over whole characters. A root keeps its "\", since "C:" alone
// names that drive's current folder; a program named without a folder gives
// the empty text.
Text ProgramFolderOf(std::string_view commandLine) {
  std::string_view program;
  if (!commandLine.empty() && commandLine[0] == '"') {
    const size_t end = commandLine.find('"', 1);
    program = commandLine.substr(1, end == std::string_view::npos ? end : end - 1);
  } else {
    program = commandLine.substr(0, commandLine.find_first_of(" \t"));
  }
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < program.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(program[i])) && i + 1 < program.size()) {
      ++i;
      continue;
    }
    if (program[i] == '\\' || program[i] == '/') last = i;
  }
  if (last == std::string_view::npos) return Text();
  Text folder(program.substr(0, last));
  if (folder.empty() || folder.back() == ':') folder.push_back('\\');
  return folder;
}

}  // namespace

bool RunProgram(std::string_view commandLine, bool wait, int32_t showMode) {
  static constexpr ShowMode kModes[] = {ShowMode::Hide,       ShowMode::Normal,
                                        ShowMode::Minimised,  ShowMode::Maximised,
                                        ShowMode::NoActivate, ShowMode::Minimise};
  const ShowMode show = kModes[std::clamp(showMode, 1, 6) - 1];
  // Without waiting for its end, a program gets one second to be ready for
  // input before the caller goes on.
  constexpr uint32_t kReadyTimeoutMs = 1000;
  // The program starts in its own folder, not in the installer's (often
  // Downloads), where a planted library would be found by its name.
  const Text folder = ProgramFolderOf(commandLine);
  return Runtime::Current().platform().startProgram(commandLine, folder, show, wait,
                                                    kReadyTimeoutMs);
}

bool ProgramIsRunning(std::string_view path) {
  return !path.empty() && Runtime::Current().platform().programRunning(path);
}

Text BrowseForFolder(std::string_view prompt, bool includeFiles, NoFolderChosen* why) {
  FolderChoice choice = Runtime::Current().folderDialog(prompt, includeFiles);
  NoFolderChosen reason = NoFolderChosen::Cancelled;
  switch (choice.outcome) {
    case FolderChoice::Outcome::Chosen:
      if (!choice.path.empty()) return choice.path;
      reason = NoFolderChosen::NoPath;
      break;
    case FolderChoice::Outcome::Cancelled: reason = NoFolderChosen::Cancelled; break;
    case FolderChoice::Outcome::NoPath: reason = NoFolderChosen::NoPath; break;
    case FolderChoice::Outcome::NotRepresentable: reason = NoFolderChosen::NotRepresentable; break;
  }
  if (why) *why = reason;
  return Text();
}
