#pragma once
// GDI+ through its flat interface, loaded from the system folder at run
// time: gdiplus.dll is not one of the system's known libraries, so a static
// import would let a file of that name beside the program load instead.
// Only what the runtime draws with is declared here.
#include <windows.h>

#include <memory>

namespace gdip {

// Objects of GDI+, only ever held by pointer.
struct GpGraphics;
struct GpImage;  // bitmaps too
struct GpBrush;
struct GpPen;
struct GpFont;
struct GpStringFormat;
struct GpPath;
struct GpImageAttributes;

// A routine's result; kOk is success.
using Status = int;
// A colour: alpha in the top byte, then red, green, blue.
using ARGB = DWORD;
constexpr Status kOk = 0;

// The plain structures the routines take, laid out as GDI+ has them.
struct RectF {
  float x, y, width, height;
};
struct PointI {
  INT x, y;
};
struct ColorMatrix {
  float m[5][5];
};
struct StartupInput {
  UINT32 version = 1;
  void* debugEventCallback = nullptr;
  BOOL suppressBackgroundThread = FALSE;
  BOOL suppressExternalCodecs = FALSE;
};

// Enumeration values of the flat interface.
constexpr int kUnitPixel = 2;
constexpr int kSmoothingAntiAlias = 4;
constexpr int kTextAntiAliasGridFit = 3;
constexpr int kInterpolationNearest = 5;
constexpr int kPixelOffsetHalf = 4;
constexpr int kCombineReplace = 0;
constexpr int kFillAlternate = 0;
constexpr int kPixelFormat32bppPARGB = 0x000E200B;
constexpr int kColorAdjustDefault = 0, kColorMatrixFlagsDefault = 0;
constexpr int kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2;
constexpr int kFormatNoWrap = 0x1000, kFormatNoClip = 0x4000;
constexpr int kTrimmingNone = 0;
constexpr int kLineCapRound = 2, kLineJoinRound = 2;

// The routines, each the GDI+ routine of the same name with the "Gdip"
// prefix (GdiplusStartup and GdiplusShutdown for the first two).
struct Api {
  Status(WINAPI* Startup)(ULONG_PTR* token, const StartupInput* input, void* output);
  void(WINAPI* Shutdown)(ULONG_PTR token);

  Status(WINAPI* CreateFromHDC)(HDC dc, GpGraphics** graphics);
  Status(WINAPI* DeleteGraphics)(GpGraphics* graphics);
  Status(WINAPI* SetSmoothingMode)(GpGraphics* graphics, int mode);
  Status(WINAPI* SetTextRenderingHint)(GpGraphics* graphics, int hint);
  Status(WINAPI* SetInterpolationMode)(GpGraphics* graphics, int mode);
  Status(WINAPI* SetPixelOffsetMode)(GpGraphics* graphics, int mode);
  Status(WINAPI* SetClipRectI)(GpGraphics* graphics, INT x, INT y, INT w, INT h, int combine);

  Status(WINAPI* CreateBitmapFromScan0)(INT w, INT h, INT stride, INT format, BYTE* scan0,
                                        GpImage** bitmap);
  Status(WINAPI* DisposeImage)(GpImage* image);
  Status(WINAPI* DrawImageRectI)(GpGraphics* graphics, GpImage* image, INT x, INT y, INT w,
                                 INT h);
  Status(WINAPI* DrawImageRectRectI)(GpGraphics* graphics, GpImage* image, INT dx, INT dy,
                                     INT dw, INT dh, INT sx, INT sy, INT sw, INT sh, int unit,
                                     const GpImageAttributes* attributes, void* abort,
                                     void* abortData);

  Status(WINAPI* CreateImageAttributes)(GpImageAttributes** attributes);
  Status(WINAPI* DisposeImageAttributes)(GpImageAttributes* attributes);
  Status(WINAPI* SetImageAttributesColorMatrix)(GpImageAttributes* attributes, int adjust,
                                                BOOL enable, const ColorMatrix* colour,
                                                const ColorMatrix* grey, int flags);

  Status(WINAPI* CreateSolidFill)(ARGB colour, GpBrush** brush);
  Status(WINAPI* DeleteBrush)(GpBrush* brush);
  Status(WINAPI* FillRectangleI)(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT w,
                                 INT h);
  Status(WINAPI* CreatePen1)(ARGB colour, float width, int unit, GpPen** pen);
  Status(WINAPI* DeletePen)(GpPen* pen);
  Status(WINAPI* SetPenStartCap)(GpPen* pen, int cap);
  Status(WINAPI* SetPenEndCap)(GpPen* pen, int cap);
  Status(WINAPI* SetPenLineJoin)(GpPen* pen, int join);
  Status(WINAPI* DrawLinesI)(GpGraphics* graphics, GpPen* pen, const PointI* points, INT count);

  Status(WINAPI* CreatePath)(int fillMode, GpPath** path);
  Status(WINAPI* DeletePath)(GpPath* path);
  Status(WINAPI* AddPathArc)(GpPath* path, float x, float y, float w, float h, float start,
                             float sweep);
  Status(WINAPI* ClosePathFigure)(GpPath* path);
  Status(WINAPI* FillPath)(GpGraphics* graphics, GpBrush* brush, GpPath* path);

  Status(WINAPI* CreateFontFromDC)(HDC dc, GpFont** font);
  Status(WINAPI* DeleteFont)(GpFont* font);
  Status(WINAPI* CreateStringFormat)(INT attributes, LANGID language, GpStringFormat** format);
  Status(WINAPI* DeleteStringFormat)(GpStringFormat* format);
  Status(WINAPI* SetStringFormatAlign)(GpStringFormat* format, int align);
  Status(WINAPI* SetStringFormatLineAlign)(GpStringFormat* format, int align);
  Status(WINAPI* SetStringFormatTrimming)(GpStringFormat* format, int trimming);
  Status(WINAPI* DrawString)(GpGraphics* graphics, const WCHAR* text, INT length,
                             const GpFont* font, const RectF* layout,
                             const GpStringFormat* format, const GpBrush* brush);
  Status(WINAPI* MeasureString)(GpGraphics* graphics, const WCHAR* text, INT length,
                                const GpFont* font, const RectF* layout,
                                const GpStringFormat* format, RectF* bounds, INT* fitted,
                                INT* lines);
};

// Loads gdiplus.dll from the system folder, resolves the table and starts
// GDI+. False when any of that fails; drawing then does nothing.
bool Start();
// Stops GDI+; every object made with it must be gone by then.
void Stop();
// The table while GDI+ runs, else null.
const Api* Get();

// Frees each kind of object with its own routine of the table; after Stop
// there is nothing left to free them with, and the process is ending.
struct Release {
  void operator()(GpGraphics* p) const { if (const Api* a = Get()) a->DeleteGraphics(p); }
  void operator()(GpImage* p) const { if (const Api* a = Get()) a->DisposeImage(p); }
  void operator()(GpBrush* p) const { if (const Api* a = Get()) a->DeleteBrush(p); }
  void operator()(GpPen* p) const { if (const Api* a = Get()) a->DeletePen(p); }
  void operator()(GpFont* p) const { if (const Api* a = Get()) a->DeleteFont(p); }
  void operator()(GpStringFormat* p) const { if (const Api* a = Get()) a->DeleteStringFormat(p); }
  void operator()(GpPath* p) const { if (const Api* a = Get()) a->DeletePath(p); }
  void operator()(GpImageAttributes* p) const { if (const Api* a = Get()) a->DisposeImageAttributes(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Release>;

}  // namespace gdip
