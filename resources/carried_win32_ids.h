/* Resource numbers of the carried blocks, shared by carried_win32.rc.in and
   carried_win32.cpp. Plain defines: the resource compiler reads this too. */
#pragma once

#define CARRIED_PAYLOAD_ARCHIVE_ID 101
#define CARRIED_UNINSTALLER_ID 102
#define CARRIED_UPDATE_LIBRARY_ID 103
#define CARRIED_FINISH_HEADER_ID 104
#define CARRIED_HEADER_ID 105
#define CARRIED_FINISH_ID 106
#define CARRIED_ICON_ID 107
#define CARRIED_LICENCE_ID 108
