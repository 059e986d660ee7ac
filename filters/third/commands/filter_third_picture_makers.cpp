#include "filters/third/commands/filter_third_picture_makers.h"

#include "filters/third/commands/filter_stereoview_command.h"

void registerThirdPictureFilterMakers() {
    registerStereoviewFilterMaker();
}
