#include "text_convert.h"

#include <windows.h>

namespace {
constexpr UINT kChinese = 936;
}

std::wstring WideFromText(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kChinese, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(kChinese, 0, text.data(), size, wide.data(), length);
  return wide;
}

Text TextFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(kChinese, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  Text narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kChinese, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}
