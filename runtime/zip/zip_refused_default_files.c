/* minizip opens an archive with stdio's fopen of an ANSI path when it is
   handed no file functions. The runtime always hands its own (they go
   through the platform); this stands in for that fallback, so that no path
   can be opened past the platform and no fopen is linked in. */
#include <string.h>

#include "ioapi.h"

static voidpf ZCALLBACK RefuseOpen(voidpf opaque, const void* path, int mode) {
  (void)opaque;
  (void)path;
  (void)mode;
  return NULL;
}

void zorvane_refused_default_files(zlib_filefunc64_def* functions) {
  memset(functions, 0, sizeof *functions);
  functions->zopen64_file = RefuseOpen;
}
