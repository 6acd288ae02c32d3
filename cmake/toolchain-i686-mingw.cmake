# Cross build for 32-bit x86 Windows with Debian's mingw-w64: the product.
set(ZORVANE_MINGW_TRIPLET i686-w64-mingw32)
set(ZORVANE_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
