/*
 * Shell calls that do nothing: shortcuts and program starts return false, folder browsing returns
 * empty text.
 */
#include "runtime.h"

bool CreateShortcut(std::string_view, std::string_view, std::string_view, std::string_view,
                    std::string_view) {
  return false;
}
bool RunProgram(std::string_view, bool, int32_t) { return false; }
Text BrowseForFolder(std::string_view, bool) { return Text(); }
