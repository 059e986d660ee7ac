// The lighting effects and 3D geometry commands on the shared picture, one thread each.
#include <vector>

#include "bench/filters/filter_command_bench.h"
#include "filters/solid/scene/scene_commands.h"

namespace {

// A lamp block in pixels of the 4000 x 3000 picture.
LightingSource sceneBenchLamp(int32_t kind, int32_t x, int32_t y, int32_t height, float tilt,
                              float azimuth) {
    LightingSource lamp;
    lamp.kind = kind;
    lamp.posX = x;
    lamp.posY = y;
    lamp.posZ = height;
    lamp.tilt = tilt;
    lamp.azimuth = azimuth;
    lamp.wingAngle = 50;
    lamp.widthPixels = 900;
    return lamp;
}

void BM_LightingFourLamps(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        LightingParams record = LightingParams::defaults();
        record.lamps.push_back(sceneBenchLamp(kLightingSpot, -1000, 600, 1500, 20, 135));
        record.lamps.push_back(sceneBenchLamp(kLightingSpot, 900, -500, 1200, 0, 0));
        record.lamps.push_back(sceneBenchLamp(kLightingParallel, 0, 1200, 1000, 30, 180));
        record.lamps.push_back(sceneBenchLamp(kLightingPoint, 1500, 1000, 800, 0, 0));
        return CFilterLighting::apply(record);
    });
}
BENCHMARK(BM_LightingFourLamps)->Unit(benchmark::kMillisecond);

// The default 3D record (size 24, density 5, scattered) with the shape type given.
void BM_Geometry(benchmark::State& state) {
    const auto type = static_cast<int32_t>(state.range(0));
    runFilterCommandBench(state, [type] {
        CFilter3DGeometry::Record record = CFilter3DGeometry::defaultRecord();
        record.fields[1] = type;
        return CFilter3DGeometry::apply(record);
    });
}
BENCHMARK(BM_Geometry)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
