# What every cross build with Debian's mingw-w64 shares; the toolchain files
# set ZORVANE_MINGW_TRIPLET and ZORVANE_MINGW_PROCESSOR, then include this.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ZORVANE_MINGW_PROCESSOR})
set(CMAKE_C_COMPILER ${ZORVANE_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZORVANE_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${ZORVANE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every object gets its own sections so that the linker can drop what no one
# calls, and no source path of this machine reaches the images: the same
# sources give the same bytes wherever they are built.
get_filename_component(_zorvane_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections -ffile-prefix-map=${_zorvane_root}=.")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections -ffile-prefix-map=${_zorvane_root}=.")
