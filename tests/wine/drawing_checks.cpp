// Test program, run under Wine: what the Windows backend draws, pixel by
// pixel. Each kind of control, in each of its looks, changes no pixel
// outside its reach (runtime/win32/control_reach.h), which decides what a
// change repaints and which controls a paint draws; a paint of any strip of
// a window gives there the pixels that a paint of the whole gives. The
// picture decoder yields width x height pixels or none, and a picture whose
// decode ahead failed, or came short, is decoded again when first drawn.
//
//   drawing_checks.exe HEADER.jpg FINISH.png    the carried pictures
//
// Prints one line per check and "N passed, M failed"; exit code 0 only when
// nothing failed.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/win32/control_painter.h"
#include "runtime/win32/control_reach.h"
#include "runtime/win32/dib_surface.h"
#include "runtime/win32/gdiplus_api.h"
#include "runtime/win32/picture_cache.h"
#include "runtime/win32/picture_decoder.h"
#include "runtime/win32/pictures_ahead.h"
#include "tests/support/control_of_kind.h"

namespace {

int g_passed = 0, g_failed = 0;

void Report(const std::string& what, const std::string& failure) {
  if (failure.empty()) {
    std::printf("ok   %s\n", what.c_str());
    ++g_passed;
  } else {
    std::printf("FAIL %s: %s\n", what.c_str(), failure.c_str());
    ++g_failed;
  }
}

std::vector<uint8_t> ReadFileBytes(const wchar_t* path) {
  std::vector<uint8_t> bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(file, nullptr));
  DWORD got = 0;
  if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
  bytes.resize(got);
  CloseHandle(file);
  return bytes;
}

// Rows `first` to `first + count` of the 32-bit picture selected into
// `dc`, `width` pixels wide and `height` high, without their alpha.
std::vector<uint32_t> ReadRows(HDC dc, int width, int height, int first, int count) {
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * count);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(dc, static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), static_cast<UINT>(first),
            static_cast<UINT>(count), pixels.data(), &info, DIB_RGB_COLORS);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The pictures, as the templates' picture routines hand them out.
std::vector<uint8_t> g_header, g_finish;
ByteBlock Header() { return {g_header.data(), g_header.size()}; }
ByteBlock Finish() { return {g_finish.data(), g_finish.size()}; }

// --- Painting a model into pixels ---------------------------------------------------

constexpr int kWidth = 400, kHeight = 300;
constexpr uint32_t kUnpainted = 0x00FF00FF;  // what no paint leaves

// Paints `model` within `area` onto a surface of `kUnpainted`; its pixels.
class Canvas {
 public:
  explicit Canvas(size_t controls) : pictures_(ahead_, ole_, controls) {
    surface_.ensure(kWidth, kHeight);
  }
  std::vector<uint32_t> paint(const WindowModel& model, Rect area) {
    const RECT all{0, 0, kWidth, kHeight};
    HBRUSH unpainted = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    FillRect(surface_.dc(), &all, unpainted);
    DeleteObject(unpainted);
    PaintResources res{fonts_, pictures_};
    const RECT r{area.left, area.top, area.right(), area.bottom()};
    PaintWindowModel(surface_.dc(), model, r, res);
    return ReadRows(surface_.dc(), kWidth, kHeight, 0, kHeight);
  }
  // Frees what GDI+ holds, before it stops.
  void release() {
    pictures_.clear();
    fonts_.release();
  }

 private:
  OleOnDemand ole_;
  PicturesAhead ahead_;
  UiFonts fonts_;
  PictureCache pictures_;
  DibSurface surface_;
};

const WindowTemplate kWindow{1, "Drawn", "", kWidth, kHeight, true, true};

// Captions in the links' blue.
ControlState Control(ControlKind kind, int parent, Rect place, const char* caption = "") {
  ControlState c = ControlOfKind(kind, parent, place, caption);
  c.textColour = 0x0088FF;
  return c;
}

// A 400 x 300 window with a page over its lower half, and `control` alone on
// that page (1) or on the window.
enum { kPage = 1, kTested = 2 };
WindowModel WindowWith(ControlState control) {
  WindowModel m;
  m.tmpl = &kWindow;
  m.rect = {0, 0, kWidth, kHeight};
  m.controls.emplace_back();  // the window itself
  m.controls.push_back(Control(ControlKind::GroupBox, kNoParent, {0, 150, 400, 150}));
  m.controls.push_back(std::move(control));
  return m;
}

// --- Each kind of control in each look stays within its reach ----------------------------

struct Look {
  const char* name;
  std::function<void(WindowModel&)> set;
};

void CheckReach(Canvas& canvas, const std::string& kind,
                const std::function<ControlState()>& control, const std::vector<Look>& looks) {
  for (const Look& look : looks) {
    WindowModel m = WindowWith(control());
    look.set(m);
    m.controls[kTested].visible = false;
    const std::vector<uint32_t> without = canvas.paint(m, {0, 0, kWidth, kHeight});
    m.controls[kTested].visible = true;
    const std::vector<uint32_t> with = canvas.paint(m, {0, 0, kWidth, kHeight});
    const Rect reach = ControlReach(m, kTested);
    int changed = 0, outside = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * kWidth + x;
        if (with[i] == without[i]) continue;
        ++changed;
        if (reach.contains(x, y)) continue;
        if (++outside == 1) first = ", first at " + std::to_string(x) + "," + std::to_string(y);
      }
    std::string failure;
    if (changed == 0) failure = "it drew nothing";
    else if (outside > 0)
      failure = std::to_string(outside) + " of the " + std::to_string(changed) +
                " pixels it changed lie outside its reach" + first;
    Report(kind + ", " + look.name + ": every pixel it changes lies in its reach", failure);
  }
}

// The status line of the progress page with a long path: it wraps past
// the bottom of its box.
ControlState LongStatus(int parent, Rect place) {
  ControlState c = Control(ControlKind::Label, parent, place,
                           "正在释放文件...D:\\\\Zorvane\\一个很长的文件夹名\\另一个文件夹\\文件.txt");
  c.wrap = true;
  return c;
}

void CheckEachKindWithinItsReach(Canvas& canvas) {
  auto hover = [](WindowModel& m) { m.hoverControl = kTested; };
  auto pressed = [](WindowModel& m) { m.hoverControl = m.pressedControl = kTested; };
  auto disabled = [](WindowModel& m) { m.controls[kTested].disabled = true; };
  auto plain = [](WindowModel&) {};
  const std::vector<Look> all{{"plain", plain}, {"hovered", hover}, {"pressed", pressed},
                              {"disabled", disabled}};

  CheckReach(canvas, "a link", [] {
    ControlState c = Control(ControlKind::Label, kPage, {20, 20, 100, 26}, "自定义安装 >");
    c.hoverColoursOn = true;
    c.hoverColour = 0x0060C0;
    c.pressedColour = 0x606060;
    return c;
  }, all);
  // Captions taller than their box, each way they are laid out.
  CheckReach(canvas, "a mark in a low box",
             [] { return Control(ControlKind::Label, kPage, {300, 60, 24, 10}, "×"); },
             {{"plain", plain}});
  CheckReach(canvas, "a caption at the bottom of a low box", [] {
    ControlState c = Control(ControlKind::Label, kNoParent, {200, 100, 80, 8}, "100%");
    c.alignment = BottomCentre;
    return c;
  }, {{"plain", plain}});
  // A one-character caption is drawn as large as its box allows: 18 pixels.
  for (int alignment : {TopLeft, BottomRight})
    CheckReach(canvas, alignment == TopLeft ? "a large mark at the top of its box"
                                            : "a large mark at the bottom of its box",
               [alignment] {
                 ControlState c = Control(ControlKind::Label, kNoParent, {180, 60, 30, 18}, "安");
                 c.alignment = alignment;
                 return c;
               },
               {{"plain", plain}});
  CheckReach(canvas, "a wrapped caption longer than its box",
             [] { return LongStatus(kPage, {40, 26, 160, 24}); }, {{"plain", plain}});
  CheckReach(canvas, "a caption of two lines", [] {
    return Control(ControlKind::Label, kNoParent, {20, 40, 200, 20}, "第一行\r\n第二行");
  }, {{"plain", plain}});

  for (uint32_t text : {0xFFFFFFu, 0x606060u})
    CheckReach(canvas, text == 0xFFFFFF ? "a blue button" : "a grey button", [text] {
      ControlState c = Control(ControlKind::Button, kPage, {100, 40, 120, 48}, "立即安装");
      c.textColour = text;
      return c;
    }, all);
  CheckReach(canvas, "a low button",
             [] { return Control(ControlKind::Button, kPage, {100, 40, 80, 20}, "返回"); },
             {{"plain", plain}});

  for (bool ticked : {true, false})
    CheckReach(canvas, ticked ? "a ticked check box" : "an unticked check box", [ticked] {
      ControlState c = Control(ControlKind::CheckBox, kPage, {32, 100, 120, 26}, "已阅读并同意");
      c.ticked = ticked;
      return c;
    }, all);

  for (int32_t position : {0, 37, 100})
    CheckReach(canvas, "a progress bar at " + std::to_string(position), [position] {
      ControlState c = Control(ControlKind::ProgressBar, kPage, {40, 76, 320, 16});
      c.position = position;
      return c;
    }, {{"plain", plain}});
  CheckReach(canvas, "an edit box's frame",
             [] { return Control(ControlKind::EditBox, kPage, {40, 40, 300, 32}); },
             {{"plain", plain}});
  CheckReach(canvas, "a panel over the window",
             [] { return Control(ControlKind::GroupBox, kNoParent, {75, 48, 250, 200}); },
             {{"plain", plain}});

  for (int32_t opacity : {255, 128})
    CheckReach(canvas, opacity == 255 ? "a picture" : "a picture half faded in", [opacity] {
      ControlState c = Control(ControlKind::PictureBox, kNoParent, {50, 20, 300, 150});
      c.picture = Header();
      c.opacity = opacity;
      return c;
    }, {{"plain", plain}});
}

// --- A strip paints what the whole paints there ----------------------------------------

// A crowded window: captions that spill out of their boxes across the
// strips' edges, a picture under the page's top edge, a panel over it.
WindowModel Crowded() {
  WindowModel m = WindowWith(Control(ControlKind::Label, kPage, {20, 122, 80, 6}, "安装位置："));
  m.controls.push_back(LongStatus(kPage, {40, 60, 160, 24}));
  m.controls.push_back(Control(ControlKind::Button, kPage, {250, 100, 120, 40}, "立即安装"));
  ControlState box = Control(ControlKind::CheckBox, kPage, {240, 4, 128, 26}, "创建本站快捷方式");
  box.ticked = true;
  m.controls.push_back(std::move(box));
  m.controls.push_back(Control(ControlKind::Label, kNoParent, {300, 135, 30, 18}, "×"));
  m.controls.push_back(Control(ControlKind::GroupBox, kNoParent, {75, 30, 250, 100}));
  ControlState picture = Control(ControlKind::PictureBox, kNoParent, {0, 0, 400, 150});
  picture.picture = Header();
  m.controls.push_back(std::move(picture));
  return m;
}

void CheckStripsPaintAsTheWhole(Canvas& canvas) {
  const WindowModel m = Crowded();
  const std::vector<uint32_t> whole = canvas.paint(m, {0, 0, kWidth, kHeight});
  std::string failure;
  for (int top = 0; top < kHeight && failure.empty(); top += 10) {
    const std::vector<uint32_t> strip = canvas.paint(m, {0, top, kWidth, 10});
    for (int y = top; y < top + 10 && failure.empty(); ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = static_cast<size_t>(y) * kWidth + x;
        if (strip[i] == whole[i]) continue;
        failure = "the strip from row " + std::to_string(top) + " differs at " +
                  std::to_string(x) + "," + std::to_string(y);
        break;
      }
  }
  Report("each 10-row strip of a crowded window paints as the whole window does there", failure);
}

// --- Pictures --------------------------------------------------------------------

DecodedPicture FailingDecode(ByteBlock, int, int) { return {}; }

// A picture of one marked colour, its last row missing.
DecodedPicture ShortDecode(ByteBlock, int width, int height) {
  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * (height - 1), 0xFFFF00FF);
  return picture;
}

void CheckDecoder() {
  struct Case {
    const char* what;
    ByteBlock bytes;
    int width, height;
  };
  for (const Case& c : {Case{"the header JPEG", Header(), 600, 300},
                        Case{"the finish PNG", Finish(), 400, 100},
                        Case{"the header JPEG grown", Header(), 2000, 1300}}) {
    const DecodedPicture picture = DecodeScaledPicture(c.bytes, c.width, c.height);
    std::string failure;
    if (!picture.whole(c.width, c.height))
      failure = std::to_string(picture.pixels.size()) + " pixels";
    else if ((picture.pixels.back() >> 24) == 0 && c.bytes.data == g_header.data())
      failure = "its last pixel is not opaque";
    Report(std::string(c.what) + " decodes to " + std::to_string(c.width) + " x " +
               std::to_string(c.height) + " pixels, every one",
           failure);
  }
  const std::vector<uint8_t> junk(4096, 0x5A);
  const DecodedPicture none = DecodeScaledPicture({junk.data(), junk.size()}, 50, 50);
  Report("bytes of no picture decode to no pixels", none.pixels.empty() ? "" : "some pixels");
}

// The header picture as a window's picture box shows it from the start.
std::vector<WindowTemplate> HeaderWindow() {
  ControlTemplate picture{"logo", ControlKind::PictureBox, kNoParent, {0, 0, 600, 300}};
  picture.picture = Header;
  return {WindowTemplate{1, "Header", "", 600, 300, true, true, false, {}, {picture}}};
}

// Row `y` of `image` drawn at its size.
std::vector<uint32_t> DrawnRow(gdip::GpImage* image, int width, int height, int y) {
  DibSurface surface;
  surface.ensure(width, height);
  const gdip::Api* api = gdip::Get();
  gdip::GpGraphics* g = nullptr;
  if (!image || api->CreateFromHDC(surface.dc(), &g) != gdip::kOk)
    return std::vector<uint32_t>(static_cast<size_t>(width));
  api->DrawImageRectI(g, image, 0, 0, width, height);
  api->DeleteGraphics(g);
  return ReadRows(surface.dc(), width, height, y, 1);
}

void CheckPicturesAhead() {
  const std::vector<WindowTemplate> templates = HeaderWindow();
  ControlState state = ControlState::FromTemplate(templates[0].controls[0]);
  const DecodedPicture reference = DecodeScaledPicture(Header(), 600, 300);
  OleOnDemand ole;
  for (auto [what, decode] : {std::pair{"failed", &FailingDecode},
                              std::pair{"came a row short", &ShortDecode}}) {
    PicturesAhead ahead(decode);
    ahead.start(templates);
    PictureCache cache(ahead, ole, 2);
    gdip::GpImage* image = cache.scaled(1, state, 600, 300);
    std::string failure;
    if (!image) {
      failure = "it shows no picture";
    } else {
      // What the decoder makes, drawn through GDI+ as the window draws it.
      DecodedPicture copy = reference;
      gdip::GpImage* bitmap = nullptr;
      gdip::Get()->CreateBitmapFromScan0(600, 300, 600 * 4, gdip::kPixelFormat32bppPARGB,
                                         reinterpret_cast<BYTE*>(copy.pixels.data()), &bitmap);
      for (int y : {0, 299})
        if (failure.empty() && DrawnRow(image, 600, 300, y) != DrawnRow(bitmap, 600, 300, y))
          failure = "its row " + std::to_string(y) + " is not the picture's";
      gdip::Get()->DisposeImage(bitmap);
    }
    Report(std::string("a picture whose decode ahead ") + what +
               " is decoded again when first drawn, whole",
           failure);
    cache.clear();
  }
  ole.stop();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: drawing_checks.exe HEADER.jpg FINISH.png\n");
    return 2;
  }
  g_header = ReadFileBytes(argv[1]);
  g_finish = ReadFileBytes(argv[2]);
  if (g_header.empty() || g_finish.empty() || !gdip::Start()) {
    std::fprintf(stderr, "drawing_checks: no pictures or no GDI+\n");
    return 2;
  }
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  {
    Canvas canvas(16);
    CheckEachKindWithinItsReach(canvas);
    CheckStripsPaintAsTheWhole(canvas);
    canvas.release();
  }
  CheckDecoder();
  CheckPicturesAhead();
  if (com) CoUninitialize();
  gdip::Stop();
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}
