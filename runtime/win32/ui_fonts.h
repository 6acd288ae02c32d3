#pragma once
// The one face every caption is drawn in, at the sizes asked for. The face
// is a Chinese one picked from what the system has; the fonts are made
// through GDI and handed to GDI+, so that GDI+ gets the system's font
// substitution as well (by family name alone it may find none).
#include <windows.h>

#include <vector>

#include "gdiplus_api.h"

class UiFonts {
 public:
  // No font is made before it is asked for.
  UiFonts() = default;
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;
  ~UiFonts();

  // The GDI font whose characters are `pixels` high, made on first use.
  HFONT gdiFont(int pixels);
  // The same font for GDI+; null while GDI+ is not running.
  gdip::GpFont* gdipFont(int pixels);
  // The height of one line of the font, in pixels.
  int lineHeight(int pixels);
  // Frees every font made; needed before GDI+ stops.
  void release();

 private:
  struct Entry {
    int pixels = 0;
    HFONT gdi = nullptr;
    gdip::GpFont* gdip = nullptr;
    int lineHeight = 0;
  };
  // The fonts of that size, made on first use.
  Entry& entry(int pixels);
  // The face name, picked at the first call; empty when none was found.
  const wchar_t* face();

  std::vector<Entry> entries_;
  const wchar_t* face_ = nullptr;  // one of the constant candidates, once picked
};
