/*
 * Registers the pattern commands, from maze to notch, with the filter factory in a single template
 * call.
 */
#include "filters/third/commands/third_pattern_makers.h"

#include "filters/filter_factory.h"
#include "filters/third/commands/cfilter_notch.h"
#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_woodcut_command.h"

void registerThirdPatternFilterMakers() {
    // Each class named here needs its full definition from the headers above; dropping a name
    // leaves that command out of this registration.
    registerFilterCommands<CFilterMaze, CFilterLineGradation, CFilterBumpy, CFilterWoodcut,
                           CFilterPileup, CFilterShake, CFilterGlass, CFilterStainedGlass,
                           CFilterNotch>();
}
