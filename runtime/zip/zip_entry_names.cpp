#include "zip_entry_names.h"

#include <array>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` is `upper` but for the case of its ASCII letters.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != upper[i]) return false;
  return true;
}

// Windows opens a device for these names, with any extension and with blanks
// before the extension.
bool IsDeviceName(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN", "AUX", "NUL",
                                                             "CONIN$", "CONOUT$"};
  for (std::string_view device : kNames)
    if (EqualsIgnoringCase(base, device)) return true;
  return base.size() == 4 &&
         (EqualsIgnoringCase(base.substr(0, 3), "COM") ||
          EqualsIgnoringCase(base.substr(0, 3), "LPT")) &&
         base[3] >= '1' && base[3] <= '9';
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
  // A name of separators alone names the destination itself.
  bool anyName = false;
  // Component by component, stepping by whole characters so that a trail
  // byte 0x5C is never taken for a separator. The bytes must be well-formed
  // code page 936 text: a lead byte without its trail could swallow a
  // separator here that the conversion to UTF-16 gives back.
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size()) {
      const unsigned char c = static_cast<unsigned char>(name[i]);
      if (IsLeadByte(c)) {
        if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))
          return false;
        ++i;
        continue;
      }
      if (c == 0xFF) return false;
      if (!IsSeparator(name[i])) continue;
    }
    const std::string_view part = name.substr(start, i - start);
    if (!IsSafeComponent(part)) return false;
    anyName = anyName || !part.empty();
    start = i + 1;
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
