#pragma once
// Archives made to break out of the destination, to exhaust the disk or to
// pass damage off as data; the unpacking tests run them, and they seed the
// fuzz target.
#include <string>
#include <vector>

#include "runtime/zip/zip_control.h"
#include "zip_writer.h"

struct HostileArchive {
  enum class Outcome { Fails, Succeeds, Either };
  std::string what;  // words; the test's name is made from them
  Bytes archive;
  Outcome outcome = Outcome::Fails;
  UnpackFailure failure = UnpackFailure::None;  // with Fails
  bool writesNothing = false;  // the destination must stay exactly as it was
};

std::vector<HostileArchive> HostileArchives();
