#include "row_scaler.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhole = 1u << 16;

// The rows of the first window's header are scaled before its first frame
// can show: that loop is built for speed, the rest of the program for size.
#if defined(__GNUC__) && !defined(__clang__)
#define FOR_SPEED __attribute__((optimize("O2")))
#else
#define FOR_SPEED
#endif

}  // namespace

RowScaler::Taps RowScaler::MakeTaps(uint32_t source, uint32_t target) {
  Taps taps;
  // Adds a tap whose share of the target pixel, counted from its first tap,
  // reaches `upTo` out of `scale`: rounding the running total keeps the
  // weights adding up to exactly kWhole.
  uint64_t before = 0;
  auto tap = [&](uint64_t upTo, uint64_t scale) {
    const uint64_t total = (upTo * kWhole + scale / 2) / scale;
    taps.weight.push_back(static_cast<uint32_t>(total - before));
    before = total;
  };
  for (uint32_t j = 0; j < target; ++j) {
    const size_t start = taps.weight.size();
    before = 0;
    uint32_t first = 0;
    if (target <= source) {
      // In 1/target of a source pixel, target pixel j covers
      // [j * source, (j + 1) * source) and source pixel i [i * target, (i + 1) * target).
      const uint64_t from = uint64_t{j} * source, to = from + source;
      first = static_cast<uint32_t>(from / target);
      for (uint64_t i = first; i * target < to; ++i) tap(std::min((i + 1) * target, to) - from, source);
    } else {
      // Its centre, in source pixels, is num / den - 0.5: between two source
      // pixels, or at an edge one.
      const uint64_t num = uint64_t{2 * j + 1} * source, den = uint64_t{2} * target;
      if (num <= target) {
        tap(1, 1);
      } else if ((num - target) / den >= source - 1) {
        first = source - 1;
        tap(1, 1);
      } else {
        first = static_cast<uint32_t>((num - target) / den);
        tap(den - (num - target) % den, den);
        tap(den, den);
      }
    }
    taps.first.push_back(first);
    taps.count.push_back(static_cast<uint32_t>(taps.weight.size() - start));
    taps.offset.push_back(static_cast<uint32_t>(start));
  }
  return taps;
}

RowScaler::RowScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : targetWidth_(static_cast<uint32_t>(targetWidth)),
      targetHeight_(static_cast<uint32_t>(targetHeight)),
      across_(MakeTaps(static_cast<uint32_t>(sourceWidth), targetWidth_)),
      down_(MakeTaps(static_cast<uint32_t>(sourceHeight), targetHeight_)),
      // Shrinking, a source row is part of two target rows at most; growing,
      // of those whose centres lie within a source row of it.
      ringRows_(targetHeight <= sourceHeight ? 2 : 2 * targetHeight_ / sourceHeight + 2),
      sums_(size_t{ringRows_} * targetWidth_ * 4),
      acrossRow_(size_t{targetWidth_} * 4) {
  target_.reserve(size_t{targetWidth_} * targetHeight_);
}

FOR_SPEED void RowScaler::addRow(const uint32_t* row) {
  const uint32_t y = nextRow_++;
  // Across: each channel summed with its weights, kept to 8 more bits than
  // it has so that the sums down the rows lose nothing visible. A channel
  // stays within 255 << 8, and so every sum below within 32 bits.
  const auto* bytes = reinterpret_cast<const uint8_t*>(row);
  uint32_t* out = acrossRow_.data();
  for (uint32_t x = 0; x < targetWidth_; ++x, out += 4) {
    const uint32_t* weight = &across_.weight[across_.offset[x]];
    const uint8_t* p = bytes + 4 * size_t{across_.first[x]};
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (uint32_t k = 0, n = across_.count[x]; k < n; ++k, p += 4) {
      s0 += p[0] * weight[k];
      s1 += p[1] * weight[k];
      s2 += p[2] * weight[k];
      s3 += p[3] * weight[k];
    }
    out[0] = (s0 + 0x80) >> 8;
    out[1] = (s1 + 0x80) >> 8;
    out[2] = (s2 + 0x80) >> 8;
    out[3] = (s3 + 0x80) >> 8;
  }
  const size_t rowSize = acrossRow_.size();
  // Down: the row starts the target rows that begin with it, and joins every
  // open one.
  for (; nextOpen_ < targetHeight_ && down_.first[nextOpen_] <= y; ++nextOpen_)
    std::fill_n(&sums_[nextOpen_ % ringRows_ * rowSize], rowSize, 0u);
  for (uint32_t j = firstOpen_; j < nextOpen_; ++j) {
    const uint32_t weight = down_.weight[down_.offset[j] + (y - down_.first[j])];
    uint32_t* sums = &sums_[j % ringRows_ * rowSize];
    for (size_t i = 0; i < rowSize; ++i) sums[i] += acrossRow_[i] * weight;
  }
  // A target row whose last source row this was is done.
  for (; firstOpen_ < nextOpen_ && down_.first[firstOpen_] + down_.count[firstOpen_] - 1 == y;
       ++firstOpen_) {
    const uint32_t* sums = &sums_[firstOpen_ % ringRows_ * rowSize];
    for (uint32_t x = 0; x < targetWidth_; ++x) {
      uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c) pixel |= ((sums[4 * x + c] + (1u << 23)) >> 24) << (8 * c);
      target_.push_back(pixel);
    }
  }
}
