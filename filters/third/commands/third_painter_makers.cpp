/*
 * Registers the swirl and band painter commands with the filter factory in a single template call.
 */
#include "filters/third/commands/third_painter_makers.h"

#include "filters/filter_factory.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"

void registerThirdPainterFilterMakers() {
    // The class list decides what gets registered; including a command's header above is not
    // enough, and a new command needs both.
    registerFilterCommands<CFilterCarpet, CFilterWinding, CFilterRipples, CFilterSlash,
                           CFilterBlind, CFilterMesh, CFilterCellophane, CFilterGPen,
                           CFilterNeonLight>();
}
