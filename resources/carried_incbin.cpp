/*
 * Each CARRIED line defines one accessor that returns the bytes lying between the linker symbols
 * name_begin and name_end; they are declared extern "C", so the build must provide those exact
 * unmangled names. The size is end minus begin, and nothing is copied.
 */
#include "carried_resources.h"

#define CARRIED(function, name)                                  \
  extern "C" const uint8_t name##_begin[];                       \
  extern "C" const uint8_t name##_end[];                         \
  ByteBlock function() {                                         \
    return {name##_begin, static_cast<size_t>(name##_end - name##_begin)}; \
  }

CARRIED(PayloadArchive, carried_payload_archive)
CARRIED(UninstallerImage, carried_uninstaller)
CARRIED(UpdateLibraryImage, carried_update_library)
CARRIED(FinishHeaderPicture, carried_finish_header)
CARRIED(HeaderPicture, carried_header)
CARRIED(FinishPicture, carried_finish)
CARRIED(DefaultIconPicture, carried_icon)
CARRIED(LicenceAgreementText, carried_licence)
