/*
 * Picks one face and makes fonts in it by pixel size, caching each size in entries_. face() finds
 * the first candidate that the screen has and keeps it. entry() creates the GDI font and its line
 * height on the first request for a size. gdipFont builds the GDI+ font from that GDI font only
 * when it is asked for, and release() frees both kinds.
 */
#include "ui_fonts.h"

namespace {

// In order of preference: the system's own Chinese UI face, the older one,
// and the free face that Wine setups commonly have.
constexpr const wchar_t* kFaces[] = {L"Microsoft YaHei", L"微软雅黑", L"SimSun", L"宋体",
                                     L"WenQuanYi Micro Hei"};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning zero stops the enumeration at the first match.
  return 0;
}

bool FaceExists(HDC dc, const wchar_t* face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  // Copied with its terminator within LF_FACESIZE, so a longer name is cut short.
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

UiFonts::~UiFonts() { release(); }

void UiFonts::release() {
  for (Entry& e : entries_) {
    if (e.gdip) gdip::Release()(e.gdip);
    if (e.gdi) DeleteObject(e.gdi);
  }
  entries_.clear();
}

const wchar_t* UiFonts::face() {
  if (face_) return face_;
  // Set before the search, so a search that finds nothing is not repeated.
  face_ = L"";  // empty: the system picks a face for the character set
  HDC screen = GetDC(nullptr);
  for (const wchar_t* candidate : kFaces)
    if (FaceExists(screen, candidate)) {
      face_ = candidate;
      break;
    }
  ReleaseDC(nullptr, screen);
  return face_;
}

// The returned reference holds only until a new size is added, because push_back can move the
// vector's elements.
UiFonts::Entry& UiFonts::entry(int pixels) {
  for (Entry& e : entries_)
    if (e.pixels == pixels) return e;
  Entry e;
  e.pixels = pixels;
  // The negative height asks for the characters' own height in pixels, not the cell's.
  e.gdi = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, face());
  if (!e.gdi) e.gdi = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, e.gdi);
  TEXTMETRICW metrics{};
  // When the metrics fail, the height is a third more than the size: 12 pixels give 16.
  e.lineHeight = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : pixels + pixels / 3;
  SelectObject(dc, old);
  DeleteDC(dc);
  entries_.push_back(e);
  return entries_.back();
}

HFONT UiFonts::gdiFont(int pixels) { return entry(pixels).gdi; }

gdip::GpFont* UiFonts::gdipFont(int pixels) {
  Entry& e = entry(pixels);
  const gdip::Api* api = gdip::Get();
  // Made once per size from the GDI font selected into a scratch DC; a failed attempt stays null
  // and is tried again at the next call.
  if (!e.gdip && api) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, e.gdi);
    if (api->CreateFontFromDC(dc, &e.gdip) != gdip::kOk) e.gdip = nullptr;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return e.gdip;
}

int UiFonts::lineHeight(int pixels) { return entry(pixels).lineHeight; }
