/*
 * Each path helper walks the path one character at a time, taking a lead byte and its trail byte
 * together so that a trail byte is never read as a separator; the views returned point into the
 * caller's path.
 */
#include "path_names.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

Text TidyPath(std::string_view path) {
  Text tidy;
  bool afterSeparator = false;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      tidy += path.substr(i++, 2);
      afterSeparator = false;
      continue;
    }
    const bool separator = IsSeparator(path[i]);
    // A network path's leading pair is no doubled separator.
    if (separator && afterSeparator && i > 1) continue;
    tidy += separator ? '\\' : path[i];
    afterSeparator = separator;
  }
  return tidy;
}

std::string_view FolderPart(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    else if (path[i] == '\\') cut = i + 1;
  }
  return path.substr(0, cut);
}

std::string_view LastName(std::string_view path) {
  size_t start = 0, end = 0;  // the last name seen
  bool inName = false;
  for (size_t i = 0; i < path.size(); ++i) {
    const bool separator = IsSeparator(path[i]);
    // The end moves only inside a name, so "a\b\\" gives "b".
    if (!separator && !inName) start = i;
    inName = !separator;
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    if (inName) end = i + 1;
  }
  return path.substr(start, end - start);
}

std::string_view WithoutFinalSeparator(std::string_view path) {
  if (!EndsWithSeparator(path)) return path;
  const std::string_view cut = path.substr(0, path.size() - 1);
  // "D:\" and "\" stay as given.
  if (cut.empty() || EndsWithSeparator(cut) || cut.back() == ':') return path;
  return cut;
}

std::string_view NameEndingInBlankOrDot(std::string_view path) {
  bool endsBadly = false;  // the current name's last character is a blank or a dot
  // Running to i == size judges the last name as well; "a.\b" gives "a.".
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      if (endsBadly) return path.substr(0, i);
      continue;
    }
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      endsBadly = false;
      continue;
    }
    endsBadly = path[i] == ' ' || path[i] == '.';
  }
  return {};
}
