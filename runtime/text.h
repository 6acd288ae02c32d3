#pragma once
// Texts of the runtime: bytes in code page 936, owned by whoever holds them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

using Text = std::string;

// Joins the parts in order into a new text. Ends the process with a fatal
// error when the memory for it cannot be had.
Text JoinTexts(std::initializer_list<std::string_view> parts);

// Ends the process with the runtime's fatal error for `bytes` of memory that
// could not be had ("分配 N 字节内存失败!"), built without the heap.
[[noreturn]] void FatalAllocationError(size_t bytes);

// Releases a text handed back by the runtime. Literals and empty texts need
// nothing; a handed-back text is emptied so that no stale copy is used.
void FreeText(Text& text);

// 1-based byte position of the first occurrence of `sought` in `searched`,
// or -1. Steps by whole characters of code page 936, so a trail byte never
// starts a match. An empty `sought` gives 1 unless `searched` is empty.
int FindInText(std::string_view searched, std::string_view sought,
               int start = 1, bool ignoreCase = true);

// Decimal digits of the value, with a leading '-' when negative.
Text ToText(int64_t value);

// True for the first byte of a double-byte character of code page 936.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Whether the last character (not a trail byte) is "\".
bool EndsWithSeparator(std::string_view text);
