#pragma once
// The form in which windows and their controls are declared: kind, parent,
// place, size, initial state and event bindings, front to back.
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "byte_block.h"
#include "geometry.h"
#include "text.h"

enum class ControlKind {
  Window,         // 窗口: the window itself
  Timer,          // 时钟
  ZipControl,     // ZIP压缩
  SkinnedWindow,  // 窗口EX
  Button,         // 按钮EX
  Label,          // 标签EX
  PictureBox,     // 图片框EX
  CheckBox,       // 选择框EX
  ProgressBar,    // 进度条EX
  EditBox,        // 编辑框EX
  GroupBox,       // 分组框EX
};

using WindowId = int;

// A window together with one of its controls; control 0 is the window itself.
struct ControlRef {
  WindowId window = 0;
  int control = 0;
  bool operator==(const ControlRef&) const = default;
};

using PlainHandler = void (*)();
using PressHandler = void (*)(int32_t place, int32_t keys);
using ValueHandler = void (*)(int32_t value);
// A value handler that answers: false asks whoever raised the event to stop.
using AnsweringValueHandler = bool (*)(int32_t value);
using EventHandler =
    std::variant<PlainHandler, PressHandler, ValueHandler, AnsweringValueHandler>;

constexpr int kUnbound = -1;  // an event number that no event has

// An event number and its handler; a slot left as it is binds nothing.
struct EventBinding {
  int event = kUnbound;
  EventHandler handler;
};

// Templates are constant data: each control or window has this many slots
// for the events it binds (no one binds more than one so far).
constexpr int kEventSlots = 2;

// Where a carried block lies, asked for when a window loads.
using CarriedBlockSource = ByteBlock (*)();

// Label text alignment in a 3 x 3 grid; any other value counts as TopLeft.
enum Alignment { TopLeft = 0, TopCentre, TopRight, MiddleLeft, Centre,
                 MiddleRight, BottomLeft, BottomCentre, BottomRight };

constexpr int kNoParent = 0;  // parent index 0: the window itself

// One control as declared: constant data, with the carried blocks it shows
// named by where they lie.
struct ControlTemplate {
  const char* name;
  ControlKind kind;
  int parent = kNoParent;  // index of the parent control in the same window
  Rect place;
  std::string_view caption;  // caption, edit text or title text
  CarriedBlockSource carriedCaption = nullptr;  // a carried text instead of it
  bool visible = true;
  bool disabled = false;
  bool ticked = false;
  uint32_t textColour = 0x000000;
  bool hoverColoursOn = false;
  uint32_t hoverColour = 0, pressedColour = 0;
  int alignment = TopLeft;
  bool wrap = false;
  bool multiLine = false;
  bool verticalScroll = false;
  int32_t opacity = 255;
  int32_t maximum = 100;
  int32_t position = 0;
  CarriedBlockSource picture = nullptr;  // a carried picture
  EventBinding events[kEventSlots];
};

struct WindowTemplate {
  WindowId id;
  const char* name;
  std::string_view title;
  int width = 0, height = 0;
  bool visible = true;
  bool bordered = false;  // drawn by its skinned window control either way
  bool modalOwnedByRuntime = false;
  EventBinding events[kEventSlots];       // event 0: created
  std::vector<ControlTemplate> controls;  // front to back; index = position + 1
};

// Where the runtime reads its window templates from; null when the template
// data cannot be read.
using TemplateSource = const std::vector<WindowTemplate>* (*)();
