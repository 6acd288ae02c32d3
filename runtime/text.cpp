#include "text.h"

#include <algorithm>
#include <new>

#include "runtime.h"

namespace {
// A text of `size` bytes, held in one block of size + 1 bytes (the end mark
// included): the count that a failure names on every build.
Text TextOfSize(size_t size) {
#if defined(__cpp_exceptions)
  try {
    return Text(size, '\0');
  } catch (const std::bad_alloc&) {
    FatalAllocationError(size + 1);
  }
#else
  // Built without exceptions, the program's operator new ends it instead.
  return Text(size, '\0');
#endif
}

// Writes the decimal digits of `value` backwards, ending at `end`; returns
// where they start. 20 places hold any value.
char* DigitsBefore(char* end, uint64_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  return end;
}
}  // namespace

Text JoinTexts(std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  Text joined = TextOfSize(total);
  char* out = joined.data();
  for (std::string_view part : parts) out = std::copy(part.begin(), part.end(), out);
  return joined;
}

void FatalAllocationError(size_t bytes) {
  // No heap to build the message with: it is put together on the stack.
  char digits[24];
  char* d = DigitsBefore(digits + sizeof digits, bytes);
  char message[64] = "分配 ";
  std::string_view number(d, static_cast<size_t>(digits + sizeof digits - d));
  std::string_view tail = " 字节内存失败!";
  size_t at = std::char_traits<char>::length(message);
  std::copy(number.begin(), number.end(), message + at);
  std::copy(tail.begin(), tail.end(), message + at + number.size());
  FatalRuntimeError(std::string_view(message, at + number.size() + tail.size()));
}

void FreeText(Text& text) {
  text.clear();
  text.shrink_to_fit();
}

namespace {
unsigned char Folded(unsigned char c, bool ignoreCase) {
  return ignoreCase && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
}  // namespace

int FindInText(std::string_view searched, std::string_view sought, int start,
               bool ignoreCase) {
  if (sought.empty()) return searched.empty() ? -1 : 1;
  size_t at = start > 1 ? static_cast<size_t>(start - 1) : 0;
  while (at < searched.size() && searched.size() - at >= sought.size()) {
    size_t i = 0;
    while (i < sought.size()) {
      // The second byte of a double-byte character may look like a letter;
      // only single-byte letters have a case.
      if (static_cast<unsigned char>(sought[i]) & 0x80 && i + 1 < sought.size()) {
        if (searched[at + i] != sought[i] || searched[at + i + 1] != sought[i + 1]) break;
        i += 2;
        continue;
      }
      if (Folded(searched[at + i], ignoreCase) != Folded(sought[i], ignoreCase)) break;
      ++i;
    }
    if (i == sought.size()) return static_cast<int>(at) + 1;
    if (static_cast<unsigned char>(searched[at]) & 0x80) {
      if (at + 1 >= searched.size()) return -1;  // a lead byte with no trail
      at += 2;
    } else {
      at += 1;
    }
  }
  return -1;
}

Text ToText(int64_t value) {
  char digits[24];
  char* const end = digits + sizeof digits;
  // Negated as unsigned: the most negative value has no positive twin.
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* start = DigitsBefore(end, magnitude);
  if (value < 0) *--start = '-';
  return Text(start, end);
}

bool EndsWithSeparator(std::string_view text) {
  bool last = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(text[i]) && i + 1 < text.size()) {
      last = false;
      ++i;
    } else {
      last = text[i] == '\\';
    }
  }
  return last;
}
