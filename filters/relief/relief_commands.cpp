/*
 * Lists the command types at compile time; a type left out gets no maker here.
 */
#include "filters/relief/relief_commands.h"

#include "filters/filter_factory.h"

void registerReliefFilterMakers() {
    registerFilterCommands<CFilterEmboss, CFilterDiffusion, CFilterWind, CFilterOilpicture,
                           CFilterSolarization>();
}
