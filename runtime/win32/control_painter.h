#pragma once
// Draws a window as the runtime's model has it: the window's white ground
// and its controls back to front, each clipped to the window and its parents.
#include <windows.h>

#include "../window_model.h"
#include "picture_cache.h"
#include "ui_fonts.h"

// What painting draws with, kept by the window between paints.
struct PaintResources {
  UiFonts& fonts;
  PictureCache& pictures;
};

// Paints `model` onto `dc` in client coordinates, limited to `area`. The
// native edit boxes are not drawn: they paint themselves.
void PaintWindowModel(HDC dc, const WindowModel& model, const RECT& area, PaintResources& res);

// Makes the fonts that painting `model` draws its shown captions in, so that
// this can be done while something else is awaited.
void PrepareFonts(const WindowModel& model, UiFonts& fonts);

// The pixel size of a control's caption font; edit boxes use it too.
int CaptionFontPixels(const ControlState& c);
