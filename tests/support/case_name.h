#pragma once
// A readable, stable name made of a case's description, for test lists and
// for files named after cases.
#include <string>
#include <string_view>

// "a file held open, twice" -> "AFileHeldOpenTwice": ASCII letters and digits
// are kept, every other byte only separates words.
inline std::string CaseName(std::string_view description, size_t index = 0) {
  std::string name;
  bool wordStart = true;
  for (char c : description) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      wordStart = true;
      continue;
    }
    name.push_back(wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    wordStart = false;
  }
  return name.empty() ? "Case" + std::to_string(index) : name;
}
