#pragma once

void UnpackIntoProductFolder();
