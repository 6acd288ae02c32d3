#include "unpack_step.h"

#include <optional>

#include "../resources/carried_resources.h"
#include "../runtime/runtime.h"
#include "../runtime/zip/zip_control.h"
#include "../ui/windows.h"
#include "archive_writer.h"
#include "install_failure.h"
#include "unpack_progress.h"

namespace {

// Why the deployment did not come through, or nothing when it did. Only
// the steps of 100 having run to their end count as success, whatever the
// control answered: else the window would stay on the progress page with
// nothing said.
std::optional<InstallFailure> FailureOf(int32_t result, std::string_view archive) {
  const DeploymentOutcome& outcome = CurrentDeployment();
  if (outcome.failure) return outcome.failure;
  if (result != 1) {
    InstallFailure failure{FailedStep::Unpacking, ReasonOf(LastUnpackFailure())};
    Text path = LastUnpackFailurePath();
    if (path == archive) failure.step = FailedStep::ReadingArchive;
    if (failure.reason == FailureReason::LinkInProductFolder ||
        failure.reason == FailureReason::UnusableFolderName)
      failure.named = std::move(path);
    else
      failure.file = std::move(path);
    return failure;
  }
  if (!outcome.finished) return InstallFailure{FailedStep::Unpacking, FailureReason::ArchiveDamaged};
  return std::nullopt;
}

}  // namespace

void UnpackIntoProductFolder() {
  // The worker must have closed the archive before it is opened.
  WaitForStartedThreads();
  if (!WindowExists(kInstallerWindowId)) return;

  Text tempFolder = GetSpecialFolder(kTempFolder);
  Text archive = JoinTexts({tempFolder, "\\tmp.zip"});
  FreeText(tempFolder);
  Text installFolder = ReadTextProperty(目录, prop::EditText);
  Text productFolder = JoinTexts({installFolder, "\\Zorvane\\"});
  FreeText(installFolder);

  std::optional<InstallFailure> failure;
  const std::optional<FileError> archiveWrite = ArchiveWriteOutcome();
  if (archiveWrite != FileError::None) {
    // An archive left by an earlier run is no archive of this one.
    failure = InstallFailure{FailedStep::WritingArchive,
                             ReasonOf(archiveWrite.value_or(FileError::Other))};
  } else {
    CurrentDeployment() = {};
    // Only the archive this installer carries is unpacked, whatever stands
    // under its name in the temporary folder by now.
    const int32_t result = UnpackArchive(ZIP压缩1, archive, productFolder, PayloadArchive());
    if (WindowExists(kInstallerWindowId)) failure = FailureOf(result, archive);
  }
  FreeText(archive);
  FreeText(productFolder);
  if (failure) ReportInstallFailure(*failure);
}
