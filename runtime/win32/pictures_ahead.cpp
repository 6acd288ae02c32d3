#include "pictures_ahead.h"

#include <objbase.h>

namespace {

// Whether a template's control shows from the start: it and every parent
// visible.
bool ShownFromStart(const WindowTemplate& t, const ControlTemplate& c) {
  if (!c.visible) return false;
  if (c.parent <= 0 || c.parent > static_cast<int>(t.controls.size())) return true;
  return ShownFromStart(t, t.controls[c.parent - 1]);
}

}  // namespace

PicturesAhead::~PicturesAhead() {
  if (thread_) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (done_) CloseHandle(done_);
}

void PicturesAhead::start(const std::vector<WindowTemplate>& templates) {
  if (done_) return;
  for (const WindowTemplate& t : templates)
    for (const ControlTemplate& c : t.controls) {
      const ByteBlock picture = c.picture ? c.picture() : ByteBlock{};
      if (c.kind != ControlKind::PictureBox || c.opacity <= 0 || picture.size == 0 ||
          c.place.width <= 0 || c.place.height <= 0 || !ShownFromStart(t, c))
        continue;
      bool known = false;
      for (const Job& job : jobs_)
        known = known || (job.bytes.data == picture.data && job.bytes.size == picture.size &&
                          job.width == c.place.width && job.height == c.place.height);
      if (!known) jobs_.push_back({picture, c.place.width, c.place.height, {}, false});
    }
  done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!jobs_.empty() && done_) thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  if (!thread_) jobs_.clear();  // nothing comes: the windows decode for themselves
}

DWORD WINAPI PicturesAhead::Run(void* self) {
  auto* ahead = static_cast<PicturesAhead*>(self);
  // The decoder's objects live in this thread's apartment and go with it.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  for (Job& job : ahead->jobs_) job.decoded = ahead->decode_(job.bytes, job.width, job.height);
  // The pictures are plain pixels: the window takes them before the
  // apartment's teardown, which unloads the imaging component.
  SetEvent(ahead->done_);
  if (com) CoUninitialize();
  return 0;
}

bool PicturesAhead::take(ByteBlock bytes, int width, int height, DecodedPicture& picture) {
  for (Job& job : jobs_) {
    if (job.taken || job.bytes.data != bytes.data || job.bytes.size != bytes.size ||
        job.width != width || job.height != height)
      continue;
    WaitForSingleObject(done_, INFINITE);
    job.taken = true;
    // One that failed here the window decodes once more itself, rather
    // than leave the picture blank for the run.
    if (!job.decoded.whole(width, height)) return false;
    picture = std::move(job.decoded);
    return true;
  }
  return false;
}
