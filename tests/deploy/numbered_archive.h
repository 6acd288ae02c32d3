#pragma once
// Archives of many small entries for the deployment tests, made by the ZIP
// writer of the unpacking tests (kept out of the fixtures' namespace).
#include <cstdint>
#include <vector>

// A ZIP archive of `entries` small files named "f0.dat", "f1.dat", ...
std::vector<uint8_t> NumberedArchive(int entries);
