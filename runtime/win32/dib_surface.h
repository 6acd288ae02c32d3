#pragma once
// A 32-bit top-down DIB section selected into its own memory DC: the back
// buffer of a window, a transition's snapshot and its frames.
#include <windows.h>

#include <cstdint>

class DibSurface {
 public:
  // Empty until ensure.
  DibSurface() = default;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;
  ~DibSurface();

  // Makes the surface `width` x `height`, keeping it when it already is;
  // false when the system refuses or the size is empty.
  bool ensure(int width, int height);
  // Null until ensure succeeded.
  HDC dc() const { return dc_; }
  // The size made; 0 x 0 before.
  int width() const { return width_; }
  int height() const { return height_; }
  // Sets every pixel's alpha to 255: GDI leaves it undefined, and a layered
  // window reads it.
  void makeOpaque();

 private:
  // Back to empty.
  void release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  uint32_t* pixels_ = nullptr;  // the DIB's own memory, top row first
  int width_ = 0, height_ = 0;
};
