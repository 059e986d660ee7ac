/*
 * One registerFilterCommands call adds the lighting and 3D geometry commands together.
 */
#include "filters/solid/scene/scene_commands.h"

#include "filters/filter_factory.h"

void registerSolidSceneFilterMakers() {
    registerFilterCommands<CFilterLighting, CFilter3DGeometry>();
}
