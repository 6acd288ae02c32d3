#pragma once
// The shell's folder dialog, modal over the runtime's windows.
#include <windows.h>

#include <string_view>

#include "../platform.h"

// Shows the dialog over `owner` (may be null) with `prompt` above the tree
// and an edit box, files listed too when `includeFiles`. The runtime has
// disabled its windows; once the dialog is closed, `windowsBack` enables
// them again, and then the foreground and the active window are given back
// as they were. The calling thread must have OLE started.
FolderChoice BrowseForFolderDialog(std::string_view prompt, bool includeFiles, HWND owner,
                                   PlatformCall windowsBack);
