#pragma once
// A run of constant bytes held elsewhere (a carried block or a caller's copy).
#include <cstddef>
#include <cstdint>

struct ByteBlock {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
