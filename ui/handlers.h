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
