#include "filters/filter_makers.h"

#include "filters/records/filter_point_commands.h"
#include "filters/third/commands/third_painter_makers.h"
#include "filters/third/commands/third_pattern_makers.h"

// One line per family of filter commands.
void registerFilterCommandMakers() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPointFilterMakers();
    registerThirdPainterFilterMakers();
    registerThirdPatternFilterMakers();
}
