/*
 * Translates the fields of a recorded command into engine settings. Each buildEngine creates a new
 * engine, limits the sizes and strengths from the record and hands ownership to the caller; no
 * pixels are touched here. registerSurfaceFilterMakers passes the command classes on to the
 * factory.
 */
#include "filters/surface/surface_commands.h"

#include <algorithm>

#include "filters/filter_factory.h"
#include "filters/surface/curve_command.h"

std::unique_ptr<FilterThornWithData> CFilterThorn::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterThornWithData>();
    // The kernel is built only to borrow its clamping, so the stored size and strength match what
    // it will use when it runs.
    const ThornKernel clamped(record.fields[1], record.fields[2], record.fields[3]);
    engine->cellSize = clamped.cellSize();
    engine->strength = clamped.strength();
    engine->direction = record.fields[3];
    return engine;
}

std::unique_ptr<FilterMozaicWithData> CFilterMozaic::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterMozaicWithData>();
    const int32_t mode = record.fields[1];
    int32_t c = record.fields[2];
    int32_t n = record.fields[3];
    const int32_t turned = record.fields[4] != 0 ? 3 : 0;
    int32_t orientation = turned;
    switch (mode) {
        case 0:
            engine->shapeKind = kMozaicSquare;
            engine->shapeVariant = 0;
            // A cell taller than wide runs turned, its longer side along the engine's rows.
            orientation = c < n ? 3 : 0;
            // A record of 8 by 20 becomes c = 20, n = 8 with orientation 3; the rotate field plays
            // no part in this mode.
            if (c < n) std::swap(c, n);
            break;
        case 1:
        case 2:
        case 3:
            engine->shapeKind = kMozaicTriangle;
            engine->shapeVariant = mode - 1;
            n = c;
            break;
        case 4:
            engine->shapeKind = kMozaicHexagon;
            engine->shapeVariant = 0;
            n = c;
            break;
        case 5:
        case 6:
            engine->shapeKind = mode == 5 ? kMozaicPolygon : kMozaicGradation;
            engine->shapeVariant = 0;
            c = std::max(c, 1);
            n = std::max(n, 16);
            break;
        default:
            engine->shapeKind = kMozaicTriangle;
            engine->shapeVariant = 0;
            break;
    }
    engine->cellWidth = c <= 1 ? 1 : std::min(c, 250);
    engine->cellSize = n < 2 ? 1 : std::min(n, 250);
    // The flag is added after the switch because each case assigns shapeVariant outright and would
    // erase it.
    if (record.fields[5] != 0) engine->shapeVariant |= kMozaicPhaseFlag;
    engine->orientation = orientation;
    return engine;
}

void registerSurfaceFilterMakers() {
    registerFilterCommands<CFilterThorn, CFilterCurve, CFilterMozaic>();
}
