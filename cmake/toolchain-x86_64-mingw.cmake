# Cross build for x86-64 Windows with Debian's mingw-w64: the twin of the
# product that the Wine tests run where 32-bit programs cannot run. Not
# shipped.
set(ZORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(ZORVANE_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
