#pragma once
// The makers of the picture effect commands (stereogram to polar coordinates).

void registerThirdPictureFilterMakers();
