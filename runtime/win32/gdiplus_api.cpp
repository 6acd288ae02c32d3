/*
 * Loads gdiplus.dll, fills the routine table by name, starts GDI+ and hands the table out only
 * while it runs. Start resolves every routine before it calls Startup, and does nothing more once
 * GDI+ is running. Stop clears the running flag before Shutdown, so Get, and the Release deleters
 * built on it, give null from then on.
 */
#include "gdiplus_api.h"

#include <cstring>

#include "system_library.h"

namespace gdip {
namespace {

Api g_api;
bool g_running = false;
// The token that Startup hands back, which Shutdown must be given.
ULONG_PTR g_token = 0;

// Each routine of the table: its name in the library and its member.
struct Routine {
  const char* name;
  void* member;
};
// Each member pointer points into g_api, so resolving writes straight into the table that Get
// returns.
const Routine kRoutines[] = {
    {"GdiplusStartup", &g_api.Startup},
    {"GdiplusShutdown", &g_api.Shutdown},
    {"GdipCreateFromHDC", &g_api.CreateFromHDC},
    {"GdipDeleteGraphics", &g_api.DeleteGraphics},
    {"GdipSetSmoothingMode", &g_api.SetSmoothingMode},
    {"GdipSetTextRenderingHint", &g_api.SetTextRenderingHint},
    {"GdipSetInterpolationMode", &g_api.SetInterpolationMode},
    {"GdipSetPixelOffsetMode", &g_api.SetPixelOffsetMode},
    {"GdipSetClipRectI", &g_api.SetClipRectI},
    {"GdipCreateBitmapFromScan0", &g_api.CreateBitmapFromScan0},
    {"GdipDisposeImage", &g_api.DisposeImage},
    {"GdipDrawImageRectI", &g_api.DrawImageRectI},
    {"GdipDrawImageRectRectI", &g_api.DrawImageRectRectI},
    {"GdipCreateImageAttributes", &g_api.CreateImageAttributes},
    {"GdipDisposeImageAttributes", &g_api.DisposeImageAttributes},
    {"GdipSetImageAttributesColorMatrix", &g_api.SetImageAttributesColorMatrix},
    {"GdipCreateSolidFill", &g_api.CreateSolidFill},
    {"GdipDeleteBrush", &g_api.DeleteBrush},
    {"GdipFillRectangleI", &g_api.FillRectangleI},
    {"GdipCreatePen1", &g_api.CreatePen1},
    {"GdipDeletePen", &g_api.DeletePen},
    {"GdipSetPenStartCap", &g_api.SetPenStartCap},
    {"GdipSetPenEndCap", &g_api.SetPenEndCap},
    {"GdipSetPenLineJoin", &g_api.SetPenLineJoin},
    {"GdipDrawLinesI", &g_api.DrawLinesI},
    {"GdipCreatePath", &g_api.CreatePath},
    {"GdipDeletePath", &g_api.DeletePath},
    {"GdipAddPathArc", &g_api.AddPathArc},
    {"GdipClosePathFigure", &g_api.ClosePathFigure},
    {"GdipFillPath", &g_api.FillPath},
    {"GdipCreateFontFromDC", &g_api.CreateFontFromDC},
    {"GdipDeleteFont", &g_api.DeleteFont},
    {"GdipCreateStringFormat", &g_api.CreateStringFormat},
    {"GdipDeleteStringFormat", &g_api.DeleteStringFormat},
    {"GdipSetStringFormatAlign", &g_api.SetStringFormatAlign},
    {"GdipSetStringFormatLineAlign", &g_api.SetStringFormatLineAlign},
    {"GdipSetStringFormatTrimming", &g_api.SetStringFormatTrimming},
    {"GdipDrawString", &g_api.DrawString},
    {"GdipMeasureString", &g_api.MeasureString},
};

bool ResolveAll(HMODULE module) {
  for (const Routine& r : kRoutines) {
    const FARPROC address = GetProcAddress(module, r.name);
    // One missing routine fails the whole start. Members filled before it stay set but are never
    // handed out, since g_running stays false.
    if (!address) return false;
    // The address as the member's own pointer type: the same bits on Windows.
    std::memcpy(r.member, &address, sizeof address);
  }
  return true;
}

}  // namespace

bool Start() {
  if (g_running) return true;
  HMODULE module = LoadSystemLibrary("gdiplus.dll");
  if (!module || !ResolveAll(module)) return false;
  StartupInput input;
  // GDI+ counts as running only when Startup returns kOk. After a failure, a later Start loads the
  // library and resolves the table again.
  g_running = g_api.Startup(&g_token, &input, nullptr) == kOk;
  return g_running;
}

void Stop() {
  // A second Stop, or a Stop without a successful Start, does nothing, so Shutdown is never called
  // with a token that Startup did not give.
  if (!g_running) return;
  g_running = false;
  g_api.Shutdown(g_token);
}

const Api* Get() { return g_running ? &g_api : nullptr; }

}  // namespace gdip
