#pragma once
// Readable, stable names for parameterised cases, made from their words:
// "bad crc behind the data" becomes "BadCrcBehindTheData".
#include <cctype>
#include <string>
#include <string_view>

inline std::string CaseName(std::string_view words) {
  std::string name;
  bool start = true;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      start = false;
    } else {
      start = true;
    }
  }
  return name.empty() ? "Unnamed" : name;
}
