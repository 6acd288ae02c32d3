#pragma once
// Names the cases of a parameterised table after their descriptions, so that
// CTest lists them readably, the same on every build, and `ctest -R` can pick
// one out.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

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
