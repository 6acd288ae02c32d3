/*
 * Rectangles given as a top-left corner and a size, and the size of a screen.
 */
#pragma once

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  /* Half-open: a point on right() or bottom() lies outside. */
  bool contains(int x, int y) const {
    return x >= left && y >= top && x < right() && y < bottom();
  }
  bool operator==(const Rect&) const = default;
};

struct ScreenSize {
  int width = 0, height = 0;
};
