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
    registerFilterMaker(CFilterCarpet::kCommandId, &CFilterCarpet::make);
    registerFilterMaker(CFilterWinding::kCommandId, &CFilterWinding::make);
    registerFilterMaker(CFilterRipples::kCommandId, &CFilterRipples::make);
    registerFilterMaker(CFilterSlash::kCommandId, &CFilterSlash::make);
    registerFilterMaker(CFilterBlind::kCommandId, &CFilterBlind::make);
    registerFilterMaker(CFilterMesh::kCommandId, &CFilterMesh::make);
    registerFilterMaker(CFilterCellophane::kCommandId, &CFilterCellophane::make);
    registerFilterMaker(CFilterGPen::kCommandId, &CFilterGPen::make);
    registerFilterMaker(CFilterNeonLight::kCommandId, &CFilterNeonLight::make);
}
