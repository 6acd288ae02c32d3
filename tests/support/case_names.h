#pragma once
// Names the cases of a parameterised table after their descriptions, so that
// CTest lists them readably, the same on every build, and `ctest -R` can pick
// one out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

// "a file held open, twice" -> "AFileHeldOpenTwice": ASCII letters and digits
// are kept, every other byte only separates words.
inline std::string CaseName(std::string_view description, size_t index) {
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

// The name generator of a table whose cases describe themselves in `Field`:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::Values(...),
//                            NamedBy<&SomeCase::what>());
template <auto Field>
struct NamedBy {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.*Field, info.index);
  }
};
