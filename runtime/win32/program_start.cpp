#include "program_start.h"

#include <windows.h>

#include <string>

#include "text_convert.h"

bool StartProgram(std::string_view commandLine, std::string_view currentFolder, ShowMode show,
                  bool wait, uint32_t readyTimeoutMs) {
  if (commandLine.empty()) return false;
  // CreateProcessW may write into the command line.
  std::wstring line = WideFromText(commandLine);
  const std::wstring folder = WideFromText(currentFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  // No program name apart: the system takes it from the quoted start of the
  // line, so a folder with blanks still names the one program.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  if (wait) WaitForSingleObject(process.hProcess, INFINITE);
  else WaitForInputIdle(process.hProcess, readyTimeoutMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
