#pragma once
// Resamples a picture of premultiplied 32-bit pixels to another size while
// its rows arrive top to bottom, so that the full-size picture is never held
// whole: shrinking averages the source area that each target pixel covers,
// growing interpolates linearly between the two nearest source pixels. Plain
// arithmetic, no system calls: the native tests check it too.
#include <cstdint>
#include <vector>

class RowScaler {
 public:
  // For a `sourceWidth` x `sourceHeight` picture to become `targetWidth` x
  // `targetHeight`; every size is at least 1.
  RowScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

  // Takes the next source row: `sourceWidth` pixels of four 8-bit channels,
  // each colour channel no larger than the alpha one.
  void addRow(const uint32_t* row);
  // The target pixels, top row first, channels as in the source; complete
  // once every source row was added.
  std::vector<uint32_t> take() { return std::move(target_); }

 private:
  // Which source pixels make each target pixel along one axis: `count[j]`
  // of them from `first[j]`, their weights (out of 1 << 16) from `offset[j]`.
  struct Taps {
    std::vector<uint32_t> first, count, offset, weight;
  };
  static Taps MakeTaps(uint32_t source, uint32_t target);

  const uint32_t targetWidth_, targetHeight_;
  const Taps across_, down_;
  uint32_t nextRow_ = 0;                  // the source row addRow takes next
  uint32_t firstOpen_ = 0, nextOpen_ = 0; // target rows still summing: [first, next)
  // Their sums per channel, target row j in slot j % ringRows_: no more rows
  // than that share one source row.
  const uint32_t ringRows_;
  std::vector<uint32_t> sums_;
  std::vector<uint32_t> acrossRow_;       // the row being added, scaled across
  std::vector<uint32_t> target_;
};
