// The two windows as their templates declare them: every control's kind,
// parent, place, size, initial state and event bindings, front to back. The
// controls are constant data; only the two windows' lists are made at run
// time, from them.
#include "../deploy/unpack_progress.h"
#include "../resources/carried_resources.h"
#include "handlers.h"
#include "windows.h"

namespace {

constexpr uint32_t kGrey = 0x606060, kWhite = 0xFFFFFF, kBlack = 0x000000,
                   kLinkBlue = 0x0088FF, kLinkHover = 0x0060C0;

// Each page constant is the 1-based position of that control in kInstallerControls, and so the
// index of its ControlRef in windows.h. It serves as a parent: 8 is 分组框EX5, 13 分组框EX4, 16 分组框EX2,
// 27 分组框EX3, 32 分组框EX1 and 35 窗口ex. Moving an entry without changing these constants moves its
// children to a different parent.
constexpr int kFinishPage = 8, kProgressPage = 13, kCustomPage = 16,
              kLicencePanel = 27, kWelcomePage = 32, kSkinnedWindow = 35;

constexpr int kPressed = 3;       // left button down on a picture or a page
constexpr int kLabelPressed = 4;  // left button down on a label
// The same code 0 means clicked, toggled or ticked, depending on the kind of control that binds
// it. Only the zip control uses 1, for its progress event.
constexpr int kClicked = 0, kToggled = 0, kTicked = 0, kProgress = 1;

// Every check box starts ticked, with grey text and no event bound.
constexpr ControlTemplate CheckBox(const char* name, int parent, Rect place,
                                   const char* caption) {
  return {.name = name, .kind = ControlKind::CheckBox, .parent = parent, .place = place,
          .caption = caption, .ticked = true, .textColour = kGrey};
}

// Puts the toggle handler into the first event slot of a plain check box. 已阅读同意 is the only check
// box built this way.
constexpr ControlTemplate CheckBox(const char* name, int parent, Rect place,
                                   const char* caption, PlainHandler onToggled) {
  ControlTemplate t = CheckBox(name, parent, place, caption);
  t.events[0] = {kToggled, onToggled};
  return t;
}

// A button binds its handler to the clicked code 0 and takes its text colour from the caller:
// white or grey in the list below.
constexpr ControlTemplate Button(const char* name, int parent, Rect place, const char* caption,
                                 uint32_t colour, PlainHandler onClicked) {
  return {.name = name, .kind = ControlKind::Button, .parent = parent, .place = place,
          .caption = caption, .textColour = colour, .events = {{kClicked, onClicked}}};
}

// A plain label binds no events. alignment and wrap go through unchanged, such as the 9 given to
// 正在.
constexpr ControlTemplate Label(const char* name, int parent, Rect place, const char* caption,
                                int alignment, bool wrap, uint32_t colour) {
  return {.name = name, .kind = ControlKind::Label, .parent = parent, .place = place,
          .caption = caption, .textColour = colour, .alignment = alignment, .wrap = wrap};
}

// A link is a centred label that also switches to hover and pressed colours. Without a handler, as
// with 安装位置, it only changes colour and binds no event.
constexpr ControlTemplate Link(const char* name, int parent, Rect place, const char* caption,
                               bool wrap, uint32_t colour, uint32_t hover, uint32_t pressed) {
  ControlTemplate t = Label(name, parent, place, caption, Centre, wrap, colour);
  t.hoverColoursOn = true;
  t.hoverColour = hover;
  t.pressedColour = pressed;
  return t;
}

// A press on a link arrives under the label press code 4, not the code 3 used by pictures and
// pages.
constexpr ControlTemplate Link(const char* name, int parent, Rect place, const char* caption,
                               bool wrap, uint32_t colour, uint32_t hover, uint32_t pressed,
                               PressHandler onPressed) {
  ControlTemplate t = Link(name, parent, place, caption, wrap, colour, hover, pressed);
  t.events[0] = {kLabelPressed, onPressed};
  return t;
}

// Timers take no parent, but still get a place. All four sit 26 by 26 along the top edge.
constexpr ControlTemplate Timer(const char* name, Rect place, PlainHandler onTick) {
  return {.name = name, .kind = ControlKind::Timer, .place = place,
          .events = {{kTicked, onTick}}};
}

// Pages are group boxes that catch left-button presses on themselves. Of the five pages, only
// 分组框EX1 starts visible.
constexpr ControlTemplate Page(const char* name, int parent, Rect place, bool visible,
                               PressHandler onPressed) {
  return {.name = name, .kind = ControlKind::GroupBox, .parent = parent, .place = place,
          .visible = visible, .events = {{kPressed, onPressed}}};
}

// Pictures have no parent and take their image from a carried block. 完成 starts at opacity 0 and
// logo at 255.
constexpr ControlTemplate Picture(const char* name, Rect place, CarriedBlockSource picture,
                                  int32_t opacity, PressHandler onPressed) {
  return {.name = name, .kind = ControlKind::PictureBox, .place = place, .opacity = opacity,
          .picture = picture, .events = {{kPressed, onPressed}}};
}

// A multi-line box also gets a vertical scroll bar. When carriedText is given, the text comes from
// a carried block, as 协议编辑框 does with an empty caption. The default nullptr leaves only the
// caption.
constexpr ControlTemplate EditBox(const char* name, int parent, Rect place, const char* text,
                                  uint32_t colour, bool multiLine,
                                  CarriedBlockSource carriedText = nullptr) {
  return {.name = name, .kind = ControlKind::EditBox, .parent = parent, .place = place,
          .caption = text, .carriedCaption = carriedText, .textColour = colour,
          .multiLine = multiLine, .verticalScroll = multiLine};
}

// Every skinned window gets the same 48 by 48 place at the origin and the caption Zorvane. Only
// the name and picture differ.
constexpr ControlTemplate SkinnedWindow(const char* name, CarriedBlockSource picture) {
  return {.name = name, .kind = ControlKind::SkinnedWindow, .place = {0, 0, 48, 48},
          .caption = "Zorvane", .picture = picture};
}

// StartWindow holds only its skin, which shows HeaderPicture, the same picture as logo.
constexpr ControlTemplate kStartControls[] = {SkinnedWindow("启动窗口ex", HeaderPicture)};

// The number beside each entry is its ControlRef index in windows.h and the value a child gives as
// its parent, so entries must keep this order. A parent can come after its children, as every page
// does.
constexpr ControlTemplate kInstallerControls[] = {
    /*  1 */ CheckBox("官网", kNoParent, {240, 304, 128, 26}, " 创建本站快捷方式"),
    /*  2 */ CheckBox("运行", kFinishPage, {248, 44, 112, 26}, " 运行Zorvane软件"),
    /*  3 */ Button("完成安装", kFinishPage, {328, 112, 188, 60}, "完成安装", kWhite,
                    OnFinishClicked),
    /*  4 */ Button("立即体验", kFinishPage, {88, 112, 188, 60}, "立即体验", kWhite,
                    OnTryNowClicked),
    /*  5 */ Label("标签EX2", kNoParent, {8, 0, 176, 26}, "Zorvane - 安装程序", TopCentre,
                   false, kWhite),
    /*  6 */ Timer("时钟4", {400, 0, 26, 26}, OnFadeInTimer),
    /*  7 */ Picture("完成", {99, 84, 400, 100}, FinishPicture, 0, OnFinishPicturePressed),
    /*  8 */ Page("分组框EX5", kNoParent, {0, 230, 600, 222}, false, OnFinishPagePressed),
    /*  9 */ Label("百分比", kProgressPage, {465, 36, 96, 24}, "100%", BottomCentre, false,
                   0x0FBDFF),
    /* 10 */ Timer("时钟3", {432, 0, 26, 26}, OnProgressCounterTimer),
    /* 11 */ {.name = "进度条EX1", .kind = ControlKind::ProgressBar, .parent = kProgressPage,
              .place = {40, 76, 520, 16}, .maximum = 100, .position = 0},
    /* 12 */ Label("正在", kProgressPage, {40, 26, 408, 48}, "正在写出文件...", 9, true, kBlack),
    /* 13 */ Page("分组框EX4", kNoParent, {0, 300, 600, 152}, false, OnProgressPagePressed),
    /* 14 */ Timer("时钟2", {528, 0, 26, 26}, OnGrowTimer),
    /* 15 */ Timer("时钟1", {496, 0, 26, 26}, OnShrinkTimer),
    /* 16 */ Page("分组框EX2", kSkinnedWindow, {0, 300, 600, 152}, false, OnCustomPagePressed),
    /* 17 */ Button("浏览", kCustomPage, {480, 40, 80, 32}, "浏览", kGrey, OnBrowseClicked),
    /* 18 */ EditBox("目录", kCustomPage, {40, 40, 424, 32}, "D:\\", kBlack, false),
    /* 19 */ Button("返回", kCustomPage, {480, 96, 80, 36}, "返回", kGrey, OnBackClicked),
    /* 20 */ Link("安装位置", kCustomPage, {31, 10, 80, 26}, "安装位置：", false, kLinkBlue,
                  kLinkHover, kGrey),
    /* 21 */ CheckBox("创建桌面快捷", kCustomPage, {40, 82, 120, 26}, "创建桌面快捷方式"),
    /* 22 */ Button("立即安装小", kCustomPage, {384, 96, 80, 36}, "立即安装", kWhite,
                    OnSmallInstallClicked),
    /* 23 */ {.name = "ZIP压缩1", .kind = ControlKind::ZipControl, .place = {464, 0, 26, 26},
              .events = {{kProgress, OnUnpackProgress}}},
    /* 24 */ Label("协议标题", kLicencePanel, {56, 1, 328, 24}, "Kestrune软件-用户使用协议",
                   Centre, true, kLinkBlue),
    /* 25 */ Link("协议关闭", kLicencePanel, {423, 5, 24, 16}, "×", true, 0xFF0000, 0x0000FF,
                  0xFF0000, OnLicenceCloseMarkPressed),
    /* 26 */ EditBox("协议编辑框", kLicencePanel, {8, 24, 432, 304}, "", kGrey, true,
                     LicenceAgreementText),
    /* 27 */ Page("分组框EX3", kNoParent, {75, 48, 448, 336}, false, OnLicencePanelPressed),
    /* 28 */ Link("自定义安装", kWelcomePage, {488, 114, 96, 26}, "自定义安装 >", false,
                  kLinkBlue, kLinkHover, kGrey, OnCustomInstallLinkPressed),
    /* 29 */ Link("用户使用许可协议", kWelcomePage, {120, 114, 104, 26}, "用户使用许可协议",
                  false, kLinkBlue, kLinkHover, kGrey, OnLicenceLinkPressed),
    /* 30 */ CheckBox("已阅读同意", kWelcomePage, {32, 114, 120, 26}, "已阅读并同意",
                      OnAgreeToggled),
    /* 31 */ Button("立即安装", kWelcomePage, {171, 32, 250, 53}, "立即安装", kWhite,
                    OnInstallClicked),
    /* 32 */ Page("分组框EX1", kNoParent, {0, 300, 600, 152}, true, OnWelcomePagePressed),
    /* 33 */ Link("关闭", kNoParent, {568, 3, 34, 26}, "×", false, kWhite, 0xFF0000, 0x00FF00,
                  OnCloseMarkPressed),
    /* 34 */ Picture("logo", {0, 0, 600, 300}, HeaderPicture, 255, OnHeaderPicturePressed),
    /* 35 */ SkinnedWindow("窗口ex", DefaultIconPicture),
};

// Builds the start window first, then the installer window. Each binds event 0 to its creation
// handler and copies its controls out of a constant array into its own list.
std::vector<WindowTemplate> MakeTemplates() {
  std::vector<WindowTemplate> windows(2);
  // The start window is 1920 by 1080 with no border. Its creation handler hides it and then loads
  // the installer window modally.
  windows[0] = {.id = kStartWindowId, .name = "StartWindow", .title = "Zorvane",
                .width = 1920, .height = 1080, .visible = true, .bordered = false,
                .events = {{0, OnStartWindowCreated}},
                .controls = {std::begin(kStartControls), std::end(kStartControls)}};
  // The installer window is 600 wide, the same width as logo and the pages. It is the only window
  // that sets modalOwnedByRuntime.
  windows[1] = {.id = kInstallerWindowId, .name = "InstallerWindow", .title = "Zorvane",
                .width = 600, .height = 450, .visible = true, .bordered = true,
                .modalOwnedByRuntime = true, .events = {{0, OnInstallerWindowCreated}},
                .controls = {std::begin(kInstallerControls), std::end(kInstallerControls)}};
  return windows;
}

}  // namespace

// Builds the templates once, on the first call, into a function-local static, and C++ runs that
// initialisation only once even across threads. Every call returns the same pointer, which stays
// valid until the program ends.
const std::vector<WindowTemplate>* InstallerTemplates() {
  static const std::vector<WindowTemplate> templates = MakeTemplates();
  return &templates;
}
