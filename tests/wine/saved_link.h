/*
 * Creates the shell's own link object, loads the file through its IPersistFile side and copies
 * target, description, arguments, working folder and show command into one SavedLink.
 */
#pragma once
// Reads a shell link back through the shell itself, for the Windows test
// programs that check the links the runtime saved.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <optional>
#include <string>

struct SavedLink {
  std::wstring target, description, arguments, folder;
  int show = 0;
};

// Gives nullopt when the link object cannot be made or the file cannot be loaded; the getters'
// results go unchecked, so a field may come back empty.
inline std::optional<SavedLink> LoadLink(const std::wstring& path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return std::nullopt;
  IPersistFile* file = nullptr;
  std::optional<SavedLink> saved;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
    wchar_t text[MAX_PATH + 1] = {};
    SavedLink got;
    link->GetPath(text, MAX_PATH, nullptr, 0);
    got.target = text;
    // Clearing the first character keeps a getter that writes nothing from passing on the previous
    // field's text.
    text[0] = 0;
    link->GetDescription(text, MAX_PATH);
    got.description = text;
    text[0] = 0;
    link->GetArguments(text, MAX_PATH);
    got.arguments = text;
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH);
    got.folder = text;
    link->GetShowCmd(&got.show);
    saved = got;
  }
  // `file` stays null when QueryInterface fails, so it is released only when it was obtained.
  if (file) file->Release();
  link->Release();
  return saved;
}
