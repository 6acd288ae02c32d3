/*
 * Names each window and each of its controls as a ControlRef, a pair of window id and index, so
 * handlers can address them directly. Index 0 stands for the window itself. A control's index is
 * its 1-based position in that window's list in window_templates.cpp, so this list and
 * kInstallerControls must keep the same order. InstallerTemplates gives the templates these refs
 * point into.
 */
#pragma once
// The installer's two windows and every control on them, by template name.
#include <vector>

#include "../runtime/window_template.h"

// MakeTemplates gives the two windows these ids, and the first field of every ControlRef below
// must match one of them.
constexpr WindowId kStartWindowId = 1;
constexpr WindowId kInstallerWindowId = 2;

// Each window addressed as itself.
inline constexpr ControlRef StartWindow{kStartWindowId, 0};
inline constexpr ControlRef InstallerWindow{kInstallerWindowId, 0};

// StartWindow
inline constexpr ControlRef 启动窗口ex{kStartWindowId, 1};

// InstallerWindow, front to back.
inline constexpr ControlRef 官网{kInstallerWindowId, 1};
inline constexpr ControlRef 运行{kInstallerWindowId, 2};
inline constexpr ControlRef 完成安装{kInstallerWindowId, 3};
inline constexpr ControlRef 立即体验{kInstallerWindowId, 4};
inline constexpr ControlRef 标签EX2{kInstallerWindowId, 5};
inline constexpr ControlRef 时钟4{kInstallerWindowId, 6};
inline constexpr ControlRef 完成{kInstallerWindowId, 7};
inline constexpr ControlRef 分组框EX5{kInstallerWindowId, 8};
inline constexpr ControlRef 百分比{kInstallerWindowId, 9};
inline constexpr ControlRef 时钟3{kInstallerWindowId, 10};
// Index 11 is the bar with maximum 100 that OnProgressCounterTimer counts up and stops at.
inline constexpr ControlRef 进度条EX1{kInstallerWindowId, 11};
inline constexpr ControlRef 正在{kInstallerWindowId, 12};
inline constexpr ControlRef 分组框EX4{kInstallerWindowId, 13};
inline constexpr ControlRef 时钟2{kInstallerWindowId, 14};
inline constexpr ControlRef 时钟1{kInstallerWindowId, 15};
inline constexpr ControlRef 分组框EX2{kInstallerWindowId, 16};
inline constexpr ControlRef 浏览{kInstallerWindowId, 17};
inline constexpr ControlRef 目录{kInstallerWindowId, 18};
inline constexpr ControlRef 返回{kInstallerWindowId, 19};
inline constexpr ControlRef 安装位置{kInstallerWindowId, 20};
inline constexpr ControlRef 创建桌面快捷{kInstallerWindowId, 21};
inline constexpr ControlRef 立即安装小{kInstallerWindowId, 22};
inline constexpr ControlRef ZIP压缩1{kInstallerWindowId, 23};
inline constexpr ControlRef 协议标题{kInstallerWindowId, 24};
inline constexpr ControlRef 协议关闭{kInstallerWindowId, 25};
inline constexpr ControlRef 协议编辑框{kInstallerWindowId, 26};
inline constexpr ControlRef 分组框EX3{kInstallerWindowId, 27};
inline constexpr ControlRef 自定义安装{kInstallerWindowId, 28};
inline constexpr ControlRef 用户使用许可协议{kInstallerWindowId, 29};
inline constexpr ControlRef 已阅读同意{kInstallerWindowId, 30};
inline constexpr ControlRef 立即安装{kInstallerWindowId, 31};
inline constexpr ControlRef 分组框EX1{kInstallerWindowId, 32};
inline constexpr ControlRef 关闭{kInstallerWindowId, 33};
inline constexpr ControlRef logo{kInstallerWindowId, 34};
// 窗口ex is the last and hindmost control. Through kSkinnedWindow = 35 it is also the parent of
// 分组框EX2.
inline constexpr ControlRef 窗口ex{kInstallerWindowId, 35};

// The templates of both windows.
const std::vector<WindowTemplate>* InstallerTemplates();
