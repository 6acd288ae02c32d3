#pragma once
// The blocks and pictures carried inside the executable, used where they lie.
#include "../runtime/byte_block.h"

ByteBlock PayloadArchive();        // ZIP archive holding Zorvane.exe
ByteBlock UninstallerImage();      // Uninstall.exe
ByteBlock UpdateLibraryImage();    // Update.dll
ByteBlock FinishHeaderPicture();   // header picture of the finish page
ByteBlock HeaderPicture();         // header picture at start
ByteBlock FinishPicture();         // the finish picture that fades in
ByteBlock DefaultIconPicture();    // the windows' icon
ByteBlock LicenceAgreementText();  // code page 936, CR LF lines
