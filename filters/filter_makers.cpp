#include "filters/filter_makers.h"

#include "filters/light/light_commands.h"
#include "filters/records/filter_point_commands.h"
#include "filters/strokes/stroke_commands.h"

// One line per family of filter commands.
void registerFilterCommandMakers() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPointFilterMakers();
    registerLightFilterMakers();
    registerStrokeFilterMakers();
}
