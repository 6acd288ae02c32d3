/*
 * Turns a failed installation step into what the user is shown. The two ReasonOf overloads fold
 * file-write errors and unpack failures into one FailureReason set, and ProgramNotWritten builds
 * the failure for a carried program that could not be written. The message is built from three
 * parts: what failed (chosen by step), why (chosen by reason), and what to do (chosen by reason,
 * step and whether the installed program runs). ReportInstallFailure stops 时钟3, fills zorvaneRuns
 * for a file in use, writes the status line to 正在 and shows the message in a box owned by 窗口ex.
 */
#include "install_failure.h"

#include "../runtime/path_names.h"
#include "../runtime/runtime.h"
#include "../ui/windows.h"

// Link and LeadsElsewhere both become LinkInProductFolder; any error not listed, FileError::None
// among them, falls to Other.
FailureReason ReasonOf(FileError error) {
  switch (error) {
    case FileError::NoFolder: return FailureReason::FolderMissing;
    case FileError::Denied: return FailureReason::Denied;
    case FileError::InUse: return FailureReason::InUse;
    case FileError::DiskFull: return FailureReason::DiskFull;
    case FileError::BadPath: return FailureReason::BadPath;
    case FileError::Link:
    case FileError::LeadsElsewhere: return FailureReason::LinkInProductFolder;
    default: return FailureReason::Other;
  }
}

// FileInUse joins InUse, so WhatToDo gives a locked unpacked file the same advice as a locked
// written file.
FailureReason ReasonOf(UnpackFailure failure) {
  switch (failure) {
    case UnpackFailure::ArchiveMissing: return FailureReason::ArchiveMissing;
    case UnpackFailure::ArchiveDamaged: return FailureReason::ArchiveDamaged;
    case UnpackFailure::FolderNotCreatable: return FailureReason::FolderNotCreatable;
    case UnpackFailure::FileInUse: return FailureReason::InUse;
    case UnpackFailure::Denied: return FailureReason::Denied;
    case UnpackFailure::DiskFull: return FailureReason::DiskFull;
    case UnpackFailure::UnsafeEntry: return FailureReason::UnsafeEntry;
    case UnpackFailure::LinkInDestination: return FailureReason::LinkInProductFolder;
    case UnpackFailure::UnusableFolderName: return FailureReason::UnusableFolderName;
    default: return FailureReason::Other;
  }
}

// file always keeps the full path; named is filled only for the two link errors, the only ones
// that yield LinkInProductFolder, which is the one reason whose text reads named here.
InstallFailure ProgramNotWritten(std::string_view path, FileError why) {
  InstallFailure failure{FailedStep::WritingProgram, ReasonOf(why), Text(path)};
  // A file that would land elsewhere: its folder leads there.
  if (why == FileError::Link) failure.named = TidyPath(path);
  if (why == FileError::LeadsElsewhere) failure.named = TidyPath(WithoutFinalSeparator(FolderPart(path)));
  return failure;
}

namespace {

// named is shown whole for a link, but only its last name for an unusable folder name; Other
// leaves the switch and gets the generic sentence.
Text Why(const InstallFailure& f) {
  switch (f.reason) {
    case FailureReason::ArchiveMissing: return "找不到安装数据，它可能已被其他程序删除。";
    case FailureReason::ArchiveDamaged: return "安装数据已损坏。";
    case FailureReason::UnsafeEntry: return "安装数据中有文件会写到安装目录以外，安装已停止。";
    case FailureReason::LinkInProductFolder:
      return JoinTexts({"安装目录中的 ", f.named, " 是指向其他位置的链接，安装已停止。"});
    case FailureReason::UnusableFolderName:
      return JoinTexts({"安装目录中的文件夹名“", LastName(f.named),
                        "”以空格或句点结尾，Windows 无法使用这样的名称。"});
    case FailureReason::FolderNotCreatable: return "无法创建安装目录。";
    case FailureReason::FolderMissing: return "目标文件夹不存在。";
    case FailureReason::BadPath: return "文件路径无效。";
    case FailureReason::InUse: return "文件正在被其他程序使用。";
    case FailureReason::Denied: return "没有写入权限。";
    case FailureReason::DiskFull: return "磁盘空间不足。";
    case FailureReason::Other: break;
  }
  return "发生了意外错误。";
}

// inProductFolder is true for Unpacking and WritingProgram, where another install folder can help;
// the archive steps work in the temporary folder, so Denied while WritingArchive gets only the
// administrator advice.
std::string_view WhatToDo(const InstallFailure& f) {
  const bool inProductFolder =
      f.step != FailedStep::WritingArchive && f.step != FailedStep::ReadingArchive;
  switch (f.reason) {
    case FailureReason::ArchiveDamaged:
    case FailureReason::UnsafeEntry: return "请重新下载安装程序后再试。";
    case FailureReason::InUse:
      // Zorvane is named only when it runs; another installer may be
      // writing the archive.
      if (f.zorvaneRuns) return "请关闭 Zorvane 后重新运行安装程序。";
      // Without the installed program running, an archive-writing step blames another installer;
      // any other step blames some program holding the file.
      return f.step == FailedStep::WritingArchive ? "请关闭其他正在运行的安装程序后再试。"
                                                  : "请关闭正在使用该文件的程序后重新运行安装程序。";
    case FailureReason::Denied:
      return inProductFolder ? "请以管理员身份重新运行安装程序，或选择其他安装目录。"
                             : "请以管理员身份重新运行安装程序。";
    case FailureReason::DiskFull: return "请清理磁盘空间后重新运行安装程序。";
    case FailureReason::LinkInProductFolder:
      return "请删除该链接后重新运行安装程序，或选择其他安装目录。";
    // These three advise another install folder only inside the product folder; in the archive
    // steps they fall through to the plain rerun advice.
    case FailureReason::FolderNotCreatable:
    case FailureReason::UnusableFolderName:
    case FailureReason::BadPath:
      if (inProductFolder) return "请重新运行安装程序，并选择其他安装目录。";
      break;
    default: break;
  }
  return "请重新运行安装程序。";
}

}  // namespace

Text FailureStatusLine(const InstallFailure& f) {
  switch (f.step) {
    case FailedStep::WritingArchive: return "安装失败：无法写出安装数据";
    case FailedStep::ReadingArchive: return "安装失败：无法读取安装数据";
    case FailedStep::Unpacking: return "安装失败：无法释放程序文件";
    // Only the last name of the file is shown, keeping the status line short.
    case FailedStep::WritingProgram: return JoinTexts({"安装失败：无法写入 ", LastName(f.file)});
  }
  return "安装失败";
}

Text FailureMessage(const InstallFailure& f) {
  Text what;
  switch (f.step) {
    case FailedStep::WritingArchive:
      what = "安装程序无法在临时文件夹中写出安装数据（tmp.zip）。";
      break;
    case FailedStep::ReadingArchive:
      what = "安装程序无法读取临时文件夹中的安装数据（tmp.zip）。";
      break;
    case FailedStep::Unpacking:
      // An Unpacking failure that names no file gets the general sentence.
      what = f.file.empty() ? Text("无法将 Zorvane 的程序文件释放到安装目录。")
                            : JoinTexts({"无法将文件 ", LastName(f.file), " 释放到安装目录。"});
      break;
    case FailedStep::WritingProgram:
      what = JoinTexts({"无法写入文件 ", LastName(f.file), "。"});
      break;
  }
  // The why and what-to-do sentences follow each other with no separator; only the first line is
  // split off by CR LF.
  return JoinTexts({what, "\r\n", Why(f), WhatToDo(f)});
}

// The failure is taken by value so zorvaneRuns can be filled without touching the caller's copy.
void ReportInstallFailure(InstallFailure failure) {
  // Stopped first: the box lets timers tick, and the bar is to stay where
  // the installation stopped.
  WriteProperty(时钟3, prop::TimerPeriod, 0);
  // The running check is made only for InUse; the program path is built from the current text of
  // 目录, so zorvaneRuns stays false for every other reason.
  if (failure.reason == FailureReason::InUse) {
    Text installFolder = ReadTextProperty(目录, prop::EditText);
    Text program = JoinTexts({installFolder, "\\Zorvane\\Zorvane.exe"});
    FreeText(installFolder);
    failure.zorvaneRuns = ProgramIsRunning(program);
    FreeText(program);
  }
  Text status = FailureStatusLine(failure);
  WriteProperty(正在, prop::LabelCaption, status);
  FreeText(status);
  Text message = FailureMessage(failure);
  // One button; the box blocks until closed, so this call returns only after the user has
  // dismissed it.
  SkinMessageBox("提示:", message, {Text("确定")}, GetWindowHandle(窗口ex));
  FreeText(message);
}
