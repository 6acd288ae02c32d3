#include "carried_resources.h"

#include <windows.h>

#include "carried_win32_ids.h"

namespace {

// A carried block lies in the executable's own resource data, mapped with
// the image: the block points at it there and nothing is copied or freed.
ByteBlock CarriedBlock(int id) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(self, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), static_cast<size_t>(SizeofResource(self, found))};
}

}  // namespace

ByteBlock PayloadArchive() { return CarriedBlock(CARRIED_PAYLOAD_ARCHIVE_ID); }
ByteBlock UninstallerImage() { return CarriedBlock(CARRIED_UNINSTALLER_ID); }
ByteBlock UpdateLibraryImage() { return CarriedBlock(CARRIED_UPDATE_LIBRARY_ID); }
ByteBlock FinishHeaderPicture() { return CarriedBlock(CARRIED_FINISH_HEADER_ID); }
ByteBlock HeaderPicture() { return CarriedBlock(CARRIED_HEADER_ID); }
ByteBlock FinishPicture() { return CarriedBlock(CARRIED_FINISH_ID); }
ByteBlock DefaultIconPicture() { return CarriedBlock(CARRIED_ICON_ID); }
ByteBlock LicenceAgreementText() { return CarriedBlock(CARRIED_LICENCE_ID); }
