#include "text_convert.h"

#include <windows.h>

namespace {

constexpr UINT kChinese = 936;

// Converts without best fit; `lacking` tells whether a character had to be
// written as the default one.
Text Narrow(std::wstring_view text, bool* lacking) {
  *lacking = false;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  // Measured first with no buffer; the flag from this pass is reset, and only the writing pass's
  // flag is reported.
  const int length = WideCharToMultiByte(kChinese, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                         nullptr, 0, nullptr, &usedDefault);
  if (length <= 0) {
    *lacking = true;
    return {};
  }
  Text narrow(static_cast<size_t>(length), '\0');
  usedDefault = FALSE;
  WideCharToMultiByte(kChinese, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length,
                      "?", &usedDefault);
  *lacking = usedDefault != FALSE;
  return narrow;
}

}  // namespace

std::wstring WideFromText(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Measured, then written at that length; a failed measure gives an empty text.
  const int length = MultiByteToWideChar(kChinese, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(kChinese, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<Text> TextFromWide(std::wstring_view text) {
  bool lacking = false;
  Text narrow = Narrow(text, &lacking);
  if (lacking) return std::nullopt;
  return narrow;
}

Text TextFromWideMarked(std::wstring_view text) {
  bool lacking = false;
  return Narrow(text, &lacking);
}
