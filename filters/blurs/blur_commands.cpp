/*
 * Passes the four blur command classes to the factory's registration template.
 */
#include "filters/blurs/blur_commands.h"

#include "filters/filter_factory.h"

void registerBlurFilterMakers() {
    registerFilterCommands<CFilterBlur, CFilterMirrage, CFilterMotionBlur, CFilterDash>();
}
