#include "zip_entry_names.h"

#include <array>
#include <optional>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The name cut into its components, stepping by whole characters so that a
// trail byte 0x5C is never taken for a separator. Nothing when the bytes are
// no well-formed code page 936 text: a lead byte without its trail could
// swallow a separator here that the conversion to UTF-16 gives back.
std::optional<std::vector<std::string_view>> Components(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c)) {
      if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))
        return std::nullopt;
      ++i;
    } else if (c == 0xFF) {
      return std::nullopt;
    } else if (IsSeparator(name[i])) {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(name.substr(start));
  return parts;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these names, with any extension and with blanks
// before the extension.
bool IsDeviceName(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += Upper(c);
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN", "AUX", "NUL",
                                                             "CONIN$", "CONOUT$"};
  for (std::string_view device : kNames)
    if (upper == device) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

bool IsSafeComponent(std::string_view component) {
  // Empty between two separators is harmless (Windows reads one); at the
  // end it marks a folder entry.
  if (component.empty()) return true;
  if (component.back() == '.' || component.back() == ' ') return false;
  if (IsDeviceName(component)) return false;
  for (size_t i = 0; i < component.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(component[i]);
    if (IsLeadByte(c)) {
      ++i;  // a trail byte may be '|' or '\', and is no such character
      continue;
    }
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
      case '<': case '>': case '"': case '|': case '?': case '*': case ':':
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || IsSeparator(name[0])) return false;
  std::optional<std::vector<std::string_view>> parts = Components(name);
  if (!parts) return false;
  // A name of separators alone names the destination itself.
  bool anyName = false;
  for (std::string_view part : *parts) {
    if (!IsSafeComponent(part)) return false;
    anyName = anyName || !part.empty();
  }
  return anyName;
}

bool NamesFolder(std::string_view name) {
  bool last = false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      last = false;
      ++i;
    } else {
      last = IsSeparator(name[i]);
    }
  }
  return last;
}

Text EntryNameAsPath(std::string_view name) {
  Text path(name);
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    else if (path[i] == '/') path[i] = '\\';
  }
  return path;
}

std::string_view FolderPart(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
    else if (path[i] == '\\') cut = i + 1;
  }
  return path.substr(0, cut);
}
