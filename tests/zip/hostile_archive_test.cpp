// Archives made to escape, to exhaust the disk or to pass damage off as
// data: whatever they hold, nothing outside the destination changes and no
// failure is reported as success.
#include <gtest/gtest.h>

#include "tests/support/case_names.h"
#include "hostile_archives.h"
#include "unpack_world.h"

// Failure messages name the case, not its bytes.
void PrintTo(const HostileArchive& c, std::ostream* os) { *os << c.what; }

namespace {

class Hostile : public testing::TestWithParam<HostileArchive> {};

TEST_P(Hostile, NothingOutsideTheDestinationEverChanges) {
  const HostileArchive& c = GetParam();
  const HostileVerdict verdict = UnpackHostile(c.archive);
  for (const std::string& fault : verdict.faults) ADD_FAILURE() << fault;
  const UnpackOutcome& o = verdict.outcome;
  switch (c.outcome) {
    case HostileArchive::Outcome::Fails:
      EXPECT_EQ(o.result, 0);
      EXPECT_EQ(o.failure, c.failure);
      break;
    case HostileArchive::Outcome::Succeeds:
      EXPECT_EQ(o.result, 1);
      EXPECT_EQ(o.failure, UnpackFailure::None);
      break;
    case HostileArchive::Outcome::Either:
      break;
  }
  if (c.writesNothing) {
    EXPECT_TRUE(verdict.destinationUnchanged);
  }
}

INSTANTIATE_TEST_SUITE_P(Archives, Hostile, testing::ValuesIn(HostileArchives()),
                         NamedBy<&HostileArchive::what>());

// A name whose second byte is "\" is one character: written as one file in
// the destination, with no folder made of its first byte.
TEST(HostileNames, ATrailByte5CIsNoSeparator) {
  SimPlatform sim;
  sim.files().putFile("C:\\Temp\\tmp.zip", MakeZip({{.name = "\x81\x5c.txt", .data = BytesOf("x")}}));
  ResetZipLog();
  EXPECT_EQ(RunUnpack(sim, PlainZip, "C:\\Temp\\tmp.zip", "D:\\Zorvane\\").result, 1);
  EXPECT_EQ(sim.files().list("D:\\Zorvane"), std::vector<Text>{"D:\\ZORVANE\\\x81\x5c.TXT"});
}

}  // namespace
