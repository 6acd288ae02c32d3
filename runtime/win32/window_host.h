#pragma once
// What the platform lends to the native windows it makes: where events go,
// the fonts, the pictures decoded ahead, OLE, and the hidden window that
// owns modal windows.
#include <windows.h>

#include "../platform.h"
#include "ole_on_demand.h"
#include "pictures_ahead.h"
#include "ui_fonts.h"

struct WindowHost {
  HINSTANCE instance = nullptr;
  EventSink* sink = nullptr;  // null while no runtime listens
  HWND owner = nullptr;       // the hidden top-level owner window
  HICON icon = nullptr;       // the program's own icon, if it carries one
  UiFonts fonts;
  PicturesAhead picturesAhead;
  OleOnDemand ole;
};
