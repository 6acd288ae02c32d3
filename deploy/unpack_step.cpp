#include "unpack_step.h"

void UnpackIntoProductFolder() {}
