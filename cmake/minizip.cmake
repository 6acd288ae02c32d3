# minizip's reader (unzip.c, natively with ioapi.c) from Debian's zlib
# source package, one target for both builds, over zlib: the system's
# natively, Debian's static one for mingw-w64 (libz-mingw-w64-dev) in the
# cross build, so that the product needs no zlib1.dll. It reads through file
# functions of ours; minizip's own Windows file layer (iowin32.c) is not
# built.
#
# scripts/install-deps.sh fetches the sources (scripts/fetch-minizip.sh);
# the configure step only looks for them.
if(DEFINED ENV{ZORVANE_DEPS_DIR})
  set(deps_default "$ENV{ZORVANE_DEPS_DIR}")
else()
  set(deps_default "${CMAKE_SOURCE_DIR}/build/_deps")
endif()
set(ZORVANE_DEPS_DIR "${deps_default}" CACHE PATH
    "Folder into which scripts/fetch-minizip.sh unpacked the zlib sources")

set(zlib_tree ${ZORVANE_DEPS_DIR}/zlib)
set(minizip_dir ${zlib_tree}/contrib/minizip)
if(NOT EXISTS ${minizip_dir}/unzip.c OR NOT EXISTS ${minizip_dir}/ioapi.c)
  message(FATAL_ERROR
    "No minizip sources in ${minizip_dir}.\n"
    "Run scripts/install-deps.sh, or scripts/fetch-minizip.sh ${ZORVANE_DEPS_DIR}, "
    "and configure again (ZORVANE_DEPS_DIR names another folder).")
endif()
file(STRINGS ${zlib_tree}/.zorvane-source-version zlib_source_version LIMIT_COUNT 1)
if(NOT zlib_source_version)
  set(zlib_source_version "of unknown version")
endif()
message(STATUS "minizip: from Debian's zlib source package ${zlib_source_version} (${zlib_tree})")

if(WIN32)
  find_library(ZORVANE_ZLIB_STATIC NAMES libz.a REQUIRED)
  find_path(ZORVANE_ZLIB_INCLUDE zlib.h REQUIRED)
  add_library(zorvane_zlib INTERFACE)
  target_include_directories(zorvane_zlib SYSTEM INTERFACE ${ZORVANE_ZLIB_INCLUDE})
  target_link_libraries(zorvane_zlib INTERFACE ${ZORVANE_ZLIB_STATIC})
else()
  find_package(ZLIB REQUIRED)
  add_library(zorvane_zlib INTERFACE)
  target_link_libraries(zorvane_zlib INTERFACE ZLIB::ZLIB)
endif()

add_library(zorvane_minizip STATIC
  ${minizip_dir}/unzip.c
  ${CMAKE_SOURCE_DIR}/runtime/zip/zip_refused_default_files.c)
if(WIN32)
  # Only the three calls of ioapi.c that the reader makes: its stdio file
  # functions would import stdio's file calls, unused, into the images.
  target_sources(zorvane_minizip PRIVATE ${CMAKE_SOURCE_DIR}/runtime/zip/zip_file_calls.c)
else()
  # The tests hand the reader stdio's functions for the build machine's files.
  target_sources(zorvane_minizip PRIVATE ${minizip_dir}/ioapi.c)
endif()
# The reader's fallback to stdio's fopen of an ANSI path is cut off: it is
# never taken, and with it gone no fopen reaches the product.
set_source_files_properties(${minizip_dir}/unzip.c PROPERTIES
  COMPILE_DEFINITIONS fill_fopen64_filefunc=zorvane_refused_default_files)
target_compile_options(zorvane_minizip PRIVATE -ffunction-sections -fdata-sections)
# Before any system copy of minizip's headers.
target_include_directories(zorvane_minizip SYSTEM BEFORE PUBLIC ${minizip_dir})
target_link_libraries(zorvane_minizip PUBLIC zorvane_zlib)
# No traditional PKWARE decryption: encrypted entries are refused anyway.
target_compile_definitions(zorvane_minizip PUBLIC NOUNCRYPT)
# Other people's code: its warnings are not ours to fix.
target_compile_options(zorvane_minizip PRIVATE -w)
# Keeps the build folder's path out of the images that link it.
target_compile_options(zorvane_minizip PRIVATE -ffile-prefix-map=${zlib_tree}=zlib)
