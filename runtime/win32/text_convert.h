#pragma once
// Texts stay code page 936 inside the runtime; Windows is spoken to in UTF-16.
#include <optional>
#include <string>
#include <string_view>

#include "../text.h"

// The UTF-16 form of a code page 936 text; stray bytes become the
// replacement character.
std::wstring WideFromText(std::string_view text);

// The exact code page 936 form of a UTF-16 text, or nothing when a character
// has none. No best-fit stand-ins: "²" taken as "2" would name another file.
std::optional<Text> TextFromWide(std::wstring_view text);

// The code page 936 form with every character that 936 lacks written as
// "?", which no file name may hold; for what the user typed, so that it can
// fail as a path but never name another file.
Text TextFromWideMarked(std::wstring_view text);
