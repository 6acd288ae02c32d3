/*
 * Owns a 32-bit top-down DIB section in its own memory DC: ensure makes it, release undoes it, and
 * makeOpaque fills in alpha.
 */
#include "dib_surface.h"

DibSurface::~DibSurface() { release(); }

void DibSurface::release() {
  if (dc_) {
    // The first bitmap goes back in before the DC is deleted, so the DIB is unselected when
    // deleted below.
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = 0;
}

bool DibSurface::ensure(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // The same size keeps the surface, and its pixels are not cleared.
  if (dc_ && width == width_ && height == height_) return true;
  release();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = bitmap_ ? CreateCompatibleDC(nullptr) : nullptr;
  // Either step failing releases whatever was made, leaving the surface empty.
  if (!dc_) {
    release();
    return false;
  }
  oldBitmap_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void DibSurface::makeOpaque() {
  if (!pixels_) return;
  GdiFlush();  // GDI may still hold drawing to this bitmap in its batch
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  for (size_t i = 0; i < count; ++i) pixels_[i] |= 0xFF000000u;
}
