#pragma once
// The pictures that the templates' picture boxes show from the start,
// decoded to the size of their box on a thread of its own while the
// user-interface thread sets the system up, so that a window's first paint
// finds them ready instead of waiting for the decoder.
#include <windows.h>

#include <vector>

#include "../window_template.h"
#include "picture_decoder.h"

// How a picture is decoded: DecodeScaledPicture, or a stand-in in tests.
using PictureDecoder = DecodedPicture (*)(ByteBlock bytes, int width, int height);

class PicturesAhead {
 public:
  explicit PicturesAhead(PictureDecoder decode = DecodeScaledPicture) : decode_(decode) {}
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;
  // Waits for the thread, which only decodes.
  ~PicturesAhead();

  // Starts decoding the pictures of the shown picture boxes of `templates`
  // (a picture box not yet faded in waits for its first paint, as do the
  // backdrops of skinned windows); the templates' picture bytes must stay
  // put. Only the first call counts.
  void start(const std::vector<WindowTemplate>& templates);
  // Hands over the picture decoded ahead for `bytes` at `width` x `height`,
  // waiting for it while the thread is still at work; false when it was
  // not decoded ahead, its decode failed, or it was handed over already.
  bool take(ByteBlock bytes, int width, int height, DecodedPicture& picture);

 private:
  struct Job {
    ByteBlock bytes;
    int width = 0, height = 0;
    DecodedPicture decoded;  // written by the thread before `done_`
    bool taken = false;
  };
  static DWORD WINAPI Run(void* self);

  const PictureDecoder decode_;
  std::vector<Job> jobs_;  // fixed once the thread runs
  HANDLE thread_ = nullptr;
  HANDLE done_ = nullptr;  // set when the thread has decoded every job
};
