#include "gdiplus_api.h"

#include "system_library.h"

namespace gdip {
namespace {

Api g_api;
bool g_running = false;
ULONG_PTR g_token = 0;

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn& slot) {
  slot = RoutineAs<Fn>(GetProcAddress(module, name));
  return slot != nullptr;
}

bool ResolveAll(HMODULE m) {
  Api& a = g_api;
  return Resolve(m, "GdiplusStartup", a.Startup) && Resolve(m, "GdiplusShutdown", a.Shutdown) &&
         Resolve(m, "GdipCreateFromHDC", a.CreateFromHDC) &&
         Resolve(m, "GdipDeleteGraphics", a.DeleteGraphics) &&
         Resolve(m, "GdipSetSmoothingMode", a.SetSmoothingMode) &&
         Resolve(m, "GdipSetTextRenderingHint", a.SetTextRenderingHint) &&
         Resolve(m, "GdipSetInterpolationMode", a.SetInterpolationMode) &&
         Resolve(m, "GdipSetPixelOffsetMode", a.SetPixelOffsetMode) &&
         Resolve(m, "GdipSetClipRectI", a.SetClipRectI) &&
         Resolve(m, "GdipResetClip", a.ResetClip) &&
         Resolve(m, "GdipCreateBitmapFromScan0", a.CreateBitmapFromScan0) &&
         Resolve(m, "GdipDisposeImage", a.DisposeImage) &&
         Resolve(m, "GdipDrawImageRectI", a.DrawImageRectI) &&
         Resolve(m, "GdipDrawImageRectRectI", a.DrawImageRectRectI) &&
         Resolve(m, "GdipCreateImageAttributes", a.CreateImageAttributes) &&
         Resolve(m, "GdipDisposeImageAttributes", a.DisposeImageAttributes) &&
         Resolve(m, "GdipSetImageAttributesColorMatrix", a.SetImageAttributesColorMatrix) &&
         Resolve(m, "GdipCreateSolidFill", a.CreateSolidFill) &&
         Resolve(m, "GdipDeleteBrush", a.DeleteBrush) &&
         Resolve(m, "GdipFillRectangleI", a.FillRectangleI) &&
         Resolve(m, "GdipCreatePen1", a.CreatePen1) && Resolve(m, "GdipDeletePen", a.DeletePen) &&
         Resolve(m, "GdipSetPenStartCap", a.SetPenStartCap) &&
         Resolve(m, "GdipSetPenEndCap", a.SetPenEndCap) &&
         Resolve(m, "GdipSetPenLineJoin", a.SetPenLineJoin) &&
         Resolve(m, "GdipDrawLinesI", a.DrawLinesI) &&
         Resolve(m, "GdipCreatePath", a.CreatePath) && Resolve(m, "GdipDeletePath", a.DeletePath) &&
         Resolve(m, "GdipAddPathArc", a.AddPathArc) &&
         Resolve(m, "GdipClosePathFigure", a.ClosePathFigure) &&
         Resolve(m, "GdipFillPath", a.FillPath) &&
         Resolve(m, "GdipCreateFontFromDC", a.CreateFontFromDC) &&
         Resolve(m, "GdipDeleteFont", a.DeleteFont) &&
         Resolve(m, "GdipCreateStringFormat", a.CreateStringFormat) &&
         Resolve(m, "GdipDeleteStringFormat", a.DeleteStringFormat) &&
         Resolve(m, "GdipSetStringFormatAlign", a.SetStringFormatAlign) &&
         Resolve(m, "GdipSetStringFormatLineAlign", a.SetStringFormatLineAlign) &&
         Resolve(m, "GdipSetStringFormatTrimming", a.SetStringFormatTrimming) &&
         Resolve(m, "GdipDrawString", a.DrawString) &&
         Resolve(m, "GdipMeasureString", a.MeasureString);
}

}  // namespace

bool Start() {
  if (g_running) return true;
  HMODULE module = LoadSystemLibrary("gdiplus.dll");
  if (!module || !ResolveAll(module)) return false;
  StartupInput input;
  g_running = g_api.Startup(&g_token, &input, nullptr) == kOk;
  return g_running;
}

void Stop() {
  if (!g_running) return;
  g_running = false;
  g_api.Shutdown(g_token);
}

const Api* Get() { return g_running ? &g_api : nullptr; }

}  // namespace gdip
