#pragma once
// OLE on the user interface thread, started the first time something there
// needs it: the shell's link object, the folder dialog, a picture decoded
// there. The first window needs none of it, and starting OLE before it would
// hold it back (by some 14 ms under Wine).
#include <ole2.h>

class OleOnDemand {
 public:
  // Starts OLE on the calling thread unless it runs already; false when it
  // cannot start.
  bool ensure() {
    if (!started_) started_ = SUCCEEDED(OleInitialize(nullptr));
    return started_;
  }
  // Once nothing that used it is left.
  void stop() {
    if (started_) OleUninitialize();
    started_ = false;
  }

 private:
  bool started_ = false;
};
