// The filter command families' probe rows: each family registers its classes here.
#include "tests/tools/engine_probe/filter_blur_relief_command_rows.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/filter_light_stroke_command_rows.h"
#include "tests/tools/engine_probe/filter_notch_hue_command_rows.h"
#include "tests/tools/engine_probe/filter_point_command_rows.h"
#include "tests/tools/engine_probe/filter_scene_command_rows.h"
#include "tests/tools/engine_probe/filter_solid_command_rows.h"
#include "tests/tools/engine_probe/filter_surface_command_rows.h"
#include "tests/tools/engine_probe/filter_third_painter_command_rows.h"
#include "tests/tools/engine_probe/filter_third_pattern_command_rows.h"
#include "tests/tools/engine_probe/filter_third_picture_command_rows.h"
#include "tests/tools/engine_probe/filter_third_twopass_command_rows.h"
#include "tests/tools/engine_probe/filter_tone_command_row.h"

namespace engine_probe {

// findProbeCommandClass calls this on every lookup, so the static flag is what keeps the rows from
// being appended again each time. A new family needs its header included above and its call added
// to the list below, or its names are not found.
void registerProbeCommandClasses() {
    static bool done = false;
    if (done) return;
    // Set before the families run, so a lookup made during registration returns here instead of
    // recursing.
    done = true;
    // The order matters only when two rows share a name: the lookup scans from the front, so the
    // row registered first wins.
    registerProbePointCommands();
    registerProbeSurfaceCommands();
    registerProbeBlurReliefCommands();
    registerProbeLightStrokeCommands();
    registerProbeThirdTwoPassCommands();
    registerProbeThirdPictureCommands();
    registerProbeThirdPainterCommands();
    registerProbeThirdPatternCommands();
    registerProbeSceneCommands();
    registerProbeSolidCommands();
    registerProbeNotchHueCommands();
    registerProbeToneCommand();
}

}  // namespace engine_probe
