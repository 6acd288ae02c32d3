// The picture scaling of the Windows backend: what each target pixel is made
// of, and that nothing drifts over the sizes the installer draws.
#include "runtime/win32/row_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_names.h"

namespace {

using Pixels = std::vector<uint32_t>;

// Opaque grey of level `v`, premultiplied as the decoder gives it.
constexpr uint32_t Grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

// The rows are fed top to bottom, one per addRow, before take returns the target pixels. The
// source is row-major, with the row offset computed in size_t.
Pixels Scale(const Pixels& source, int sourceWidth, int sourceHeight, int targetWidth,
             int targetHeight) {
  RowScaler scaler(sourceWidth, sourceHeight, targetWidth, targetHeight);
  for (int y = 0; y < sourceHeight; ++y) scaler.addRow(&source[static_cast<size_t>(y) * sourceWidth]);
  return scaler.take();
}

struct ScaleCase {
  const char* what;
  int sourceWidth, sourceHeight;
  Pixels source;
  int targetWidth, targetHeight;
  Pixels expected;
};

class ScaledPixels : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledPixels, AreTheWeightedSourcePixels) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(Scale(c.source, c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight),
            c.expected);
}

// When halving, each channel is averaged separately. The two greys (0, 40, 20 and 60) give 30. The
// pair 0x80402010 and 0x40201008 gives 0x60, 0x30, 0x18 and 0x0C. Going from three to two, each
// target pixel covers 1.5 source pixels: (0 + 90 * 0.5) / 1.5 = 30 and (90 * 0.5 + 180) / 1.5 =
// 150. For 0, 1, 0, the share (1 * 0.5) / 1.5 is 0.33, which rounds to 0. Going from two to four,
// the target centres fall at source -0.25, 0.25, 0.75 and 1.25. With the edges clamped, these give
// 0, 50, 150 and 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledPixels,
    testing::Values(
        ScaleCase{"the same size copies every pixel", 3, 2,
                  {Grey(1), Grey(2), Grey(3), 0x80402010, 0, Grey(255)}, 3, 2,
                  {Grey(1), Grey(2), Grey(3), 0x80402010, 0, Grey(255)}},
        ScaleCase{"halving averages each two by two block, channel by channel", 4, 2,
                  {Grey(0), Grey(40), 0x80402010, 0x40201008,
                   Grey(20), Grey(60), 0x80402010, 0x40201008},
                  2, 1, {Grey(30), 0x6030180C}},
        ScaleCase{"three to two gives the middle pixel half to each side", 3, 1,
                  {Grey(0), Grey(90), Grey(180)}, 2, 1, {Grey(30), Grey(150)}},
        ScaleCase{"three rows to two mix as columns do", 1, 3,
                  {Grey(0), Grey(90), Grey(180)}, 1, 2, {Grey(30), Grey(150)}},
        ScaleCase{"a shared share rounds to the nearest level", 3, 1,
                  {Grey(0), Grey(1), Grey(0)}, 2, 1, {Grey(0), Grey(0)}},
        ScaleCase{"two to four interpolates between neighbours, edges held", 2, 1,
                  {Grey(0), Grey(200)}, 4, 1, {Grey(0), Grey(50), Grey(150), Grey(200)}},
        ScaleCase{"two rows to four interpolate as columns do", 1, 2,
                  {Grey(0), Grey(200)}, 1, 4, {Grey(0), Grey(50), Grey(150), Grey(200)}},
        ScaleCase{"one pixel fills any size", 1, 1, {0x80402010}, 3, 2,
                  Pixels(6, 0x80402010)},
        ScaleCase{"shrinking one way and growing the other", 4, 1,
                  {Grey(0), Grey(100), Grey(200), Grey(200)}, 2, 2,
                  {Grey(50), Grey(200), Grey(50), Grey(200)}}),
    NamedBy<&ScaleCase::what>());

struct SizeCase {
  const char* what;
  int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

class ScaledSizes : public testing::TestWithParam<SizeCase> {};

// A colour that covers the picture evenly stays exactly that colour.
TEST_P(ScaledSizes, KeepAFlatColourExactly) {
  const SizeCase& c = GetParam();
  // Every colour channel is below the alpha 0xC0, so the colour is a valid premultiplied pixel.
  const uint32_t colour = 0xC0806040;
  const Pixels source(static_cast<size_t>(c.sourceWidth) * c.sourceHeight, colour);
  EXPECT_EQ(Scale(source, c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight),
            Pixels(static_cast<size_t>(c.targetWidth) * c.targetHeight, colour));
}

// Premultiplied pixels stay premultiplied: no colour above its alpha, or the
// drawing would brighten the picture's soft edges.
TEST_P(ScaledSizes, KeepEveryColourWithinItsAlpha) {
  const SizeCase& c = GetParam();
  Pixels source(static_cast<size_t>(c.sourceWidth) * c.sourceHeight);
  // A fixed seed makes every run draw the same pixels. Each channel is taken modulo alpha + 1, so
  // it never exceeds the pixel's alpha.
  uint32_t seed = 12345;
  for (uint32_t& pixel : source) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t alpha = seed >> 24;
    pixel = alpha << 24;
    for (int channel = 0; channel < 3; ++channel) {
      seed = seed * 1103515245u + 12345u;
      pixel |= ((seed >> 16) % (alpha + 1)) << (8 * channel);
    }
  }
  const Pixels target = Scale(source, c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight);
  // ASSERT stops at the first bad pixel, so a failure prints one pixel instead of thousands.
  ASSERT_EQ(target.size(), static_cast<size_t>(c.targetWidth) * c.targetHeight);
  for (uint32_t pixel : target)
    for (int channel = 0; channel < 3; ++channel)
      ASSERT_LE((pixel >> (8 * channel)) & 0xFF, pixel >> 24) << std::hex << pixel;
}

// The first three sizes are the installer's own pictures. The odd sizes and the line-to-column
// case have no whole-number ratio between source and target.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledSizes,
    testing::Values(SizeCase{"the header into the installer window", 1920, 1200, 600, 300},
                    SizeCase{"the header into the start window", 1920, 1200, 1920, 1080},
                    SizeCase{"the finish header into its narrow box", 600, 300, 600, 230},
                    SizeCase{"an odd picture grown", 7, 5, 13, 11},
                    SizeCase{"an odd picture shrunk", 13, 11, 7, 5},
                    SizeCase{"a line to a column", 9, 1, 1, 9}),
    NamedBy<&SizeCase::what>());

}  // namespace
