#pragma once
// Texts stay code page 936 inside the runtime; Windows is spoken to in UTF-16.
#include <string>
#include <string_view>

#include "../text.h"

// The UTF-16 form of a code page 936 text; stray bytes become the
// replacement character.
std::wstring WideFromText(std::string_view text);

// The code page 936 form of a UTF-16 text; characters 936 lacks become "?".
Text TextFromWide(std::wstring_view text);
