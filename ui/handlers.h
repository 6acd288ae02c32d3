#pragma once
// Handlers bound to the windows' events.
#include <cstdint>

// Created events.
void OnStartWindowCreated();
void OnInstallerWindowCreated();

// The drag family: a left press on a picture or an empty spot of a page
// moves the installer window with the pointer.
void OnHeaderPicturePressed(int32_t place, int32_t keys);
void OnFinishPicturePressed(int32_t place, int32_t keys);
void OnWelcomePagePressed(int32_t place, int32_t keys);
void OnCustomPagePressed(int32_t place, int32_t keys);
void OnLicencePanelPressed(int32_t place, int32_t keys);
void OnProgressPagePressed(int32_t place, int32_t keys);
void OnFinishPagePressed(int32_t place, int32_t keys);

// The install buttons: both start the installation once the install folder
// holds a "\" (not the second byte of a character), and otherwise ask for one.
void OnInstallClicked();
void OnSmallInstallClicked();

// The progress counter, the tick of 时钟3: moves the bar on by one until it
// stands at 100.
void OnProgressCounterTimer();

// The page animations, one tick each. 时钟1 folds the window to its narrow
// height and switches the pages the install phase calls for, 时钟2 unfolds
// it to 450 and then unpacks (phase 1) or starts the fade (phase 2), 时钟4
// fades the finish picture in. A fold asked for while the window still
// unfolds takes over from the height reached; an unpacking waits, the window
// whole and 时钟2 ticking, while the close question is open.
void OnShrinkTimer();
void OnGrowTimer();
void OnFadeInTimer();

// The first page and the custom-install page. The page switches show their
// page at once and start the fold; the licence link opens or closes the
// licence panel, its close mark closes it; the agreement box enables the
// install button and the custom-install link exactly while it is ticked.
void OnCustomInstallLinkPressed(int32_t place, int32_t keys);
void OnBackClicked();
void OnLicenceLinkPressed(int32_t place, int32_t keys);
void OnLicenceCloseMarkPressed(int32_t place, int32_t keys);
void OnAgreeToggled();
// The folder dialog: a chosen folder, with one closing "\", becomes the
// install folder; a cancelled dialog changes nothing, and a folder whose
// name code page 936 cannot hold is refused with a message.
void OnBrowseClicked();

// The ways out. The close mark asks first and leaves only on " 是 "; both
// finish buttons start the program and make the website link as ticked,
// then close. Once a way out is under way, further presses are ignored.
void OnCloseMarkPressed(int32_t place, int32_t keys);
void OnFinishClicked();
void OnTryNowClicked();
// The finish steps up to, not including, the last pause and the exit.
void FinishAndClose();
// No way out taken yet: the state a run starts in.
void ResetWaysOut();
// Whether the user has confirmed leaving or pressed a finish button.
bool WayOutTaken();
// Whether the close mark's question "是否要退出安装程序？" waits for its answer.
bool CloseQuestionOpen();
