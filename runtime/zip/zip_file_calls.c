/* How minizip's reader calls its file functions. minizip's ioapi.c holds
   these three beside stdio file functions, which the runtime never hands
   it: it always hands 64-bit functions of its own, which go through the
   platform. The Windows images take these instead of ioapi.c, so that none
   of stdio's file calls is linked or imported. */
#include "ioapi.h"

voidpf call_zopen64(const zlib_filefunc64_32_def* f, const void* filename, int mode) {
  return f->zfile_func64.zopen64_file(f->zfile_func64.opaque, filename, mode);
}

long call_zseek64(const zlib_filefunc64_32_def* f, voidpf stream, ZPOS64_T offset, int origin) {
  return f->zfile_func64.zseek64_file(f->zfile_func64.opaque, stream, offset, origin);
}

ZPOS64_T call_ztell64(const zlib_filefunc64_32_def* f, voidpf stream) {
  return f->zfile_func64.ztell64_file(f->zfile_func64.opaque, stream);
}
