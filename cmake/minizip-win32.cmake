# minizip's reader for the cross build, from Debian's zlib source package,
# against Debian's static zlib for mingw-w64 (libz-mingw-w64-dev).
#
# The sources are fetched into the build folder at configure time when they
# are missing; ZORVANE_MINIZIP_SOURCE_DIR may name an unpacked zlib source
# tree instead.
set(ZORVANE_MINIZIP_SOURCE_DIR "" CACHE PATH "Unpacked zlib source tree holding contrib/minizip")

if(ZORVANE_MINIZIP_SOURCE_DIR)
  set(zlib_tree ${ZORVANE_MINIZIP_SOURCE_DIR})
else()
  set(zlib_tree ${CMAKE_BINARY_DIR}/_deps/zlib)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-minizip.sh ${CMAKE_BINARY_DIR}/_deps
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Could not fetch the minizip sources (scripts/fetch-minizip.sh)")
  endif()
endif()

set(minizip_dir ${zlib_tree}/contrib/minizip)
if(NOT EXISTS ${minizip_dir}/unzip.c)
  message(FATAL_ERROR "No minizip sources in ${minizip_dir}")
endif()

# The static zlib, so that the product needs no zlib1.dll.
find_library(ZORVANE_ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(ZORVANE_ZLIB_INCLUDE zlib.h REQUIRED)

add_library(minizip_win32 STATIC
  ${minizip_dir}/ioapi.c
  ${minizip_dir}/unzip.c
  ${minizip_dir}/iowin32.c)
target_include_directories(minizip_win32 SYSTEM PUBLIC ${minizip_dir} ${ZORVANE_ZLIB_INCLUDE})
target_link_libraries(minizip_win32 PUBLIC ${ZORVANE_ZLIB_STATIC})
# Other people's code: its warnings are not ours to fix.
target_compile_options(minizip_win32 PRIVATE -w)
# Keeps the build folder's path out of the images that link it.
target_compile_options(minizip_win32 PRIVATE -ffile-prefix-map=${zlib_tree}=zlib)
