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
