/*
 * Writes a shortcut by creating the shell's link object in process and setting its target, a plain
 * show command and whichever of description, arguments and working folder are non-empty. It then
 * saves the link through the same object's IPersistFile interface; every text goes through
 * WideFromText first.
 */
#include "shell_link.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "com_ref.h"
#include "text_convert.h"

bool SaveShellLinkFile(std::string_view linkPath, const ShellLink& link) {
  if (linkPath.empty()) return false;
  ComRef<IShellLinkW> shellLink;
  // Fails when the thread has no COM started or the class cannot be made.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(shellLink.put()))))
    return false;
  ComRef<IPersistFile> file;
  if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))))
    return false;
  // The setters' answers do not decide: the saved file is the result.
  shellLink->SetPath(WideFromText(link.target).c_str());
  shellLink->SetShowCmd(SW_SHOW);
  if (!link.description.empty()) shellLink->SetDescription(WideFromText(link.description).c_str());
  if (!link.arguments.empty()) shellLink->SetArguments(WideFromText(link.arguments).c_str());
  if (!link.workingFolder.empty())
    shellLink->SetWorkingDirectory(WideFromText(link.workingFolder).c_str());
  return SUCCEEDED(file->Save(WideFromText(linkPath).c_str(), TRUE));
}
