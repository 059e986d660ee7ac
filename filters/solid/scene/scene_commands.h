#pragma once
// The lighting and 3D geometry commands' family registration.

#include "filters/solid/scene/geometry_command.h"
#include "filters/solid/scene/lighting_command.h"

// Registers the makers of these commands with the filter factory.
void registerSolidSceneFilterMakers();
