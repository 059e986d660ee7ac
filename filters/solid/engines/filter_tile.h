#pragma once
// The tile engine: the picture cut into squares, triangles, diamonds or hexagons, every tile
// moved by its own random offset over a background laid first (a colour, the inverted source,
// the source itself, or cleared opacity). Bands of c = s + 1 rows (s + 2 for an even diamond);
// margins of 2c let tiles and their offsets reach across the band's edges.

#include <array>
#include <cstdint>

#include "filters/third/base/effect_engine.h"

// The engine's shape codes (the dialog lists square first; the engine numbers differ).
enum TileShape : int32_t { kTileTriangle = 0, kTileSquare = 1, kTileDiamond = 2, kTileHexagon = 3 };

// The engine's background codes.
enum TileBackground : int32_t {
    kTileFillColour1 = 0,
    kTileFillColour2 = 1,
    kTileFillBackColour = 2,
    kTileInvert = 3,
    kTileKeep = 4,
    kTileClear = 5,
};

class FilterTile : public EffectBandEngine {
  public:
    using Colour = std::array<uint16_t, 4>;

    int32_t tileSize = 32;
    int32_t moveWidth = 100;
    int32_t backgroundMode = kTileFillBackColour;
    int32_t tileShape = kTileHexagon;
    Colour tileColour1{}, tileColour2{}, tileBackColour{};
    std::array<uint16_t, 3> fillColour{};
    int32_t bandCounter = 0;
    int32_t oddSize = 33;
    int32_t rowPitch = 33;

    FilterTile() : EffectBandEngine("タイル") {}
    // Sets the size (2..200) and the odd size with it.
    void setTileSize(int32_t size);
    // The band layout; restarts the band count and seeds the random numbers from the clock.
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override {
        return tileBand(band);
    }
    // Background, then the band's tiles. False (nothing drawn) unless the layer has 3 channels.
    bool tileBand(const EffectBand& band);

    // The row widths of a diamond and a hexagon of size s, row j.
    static int32_t diamondRowWidth(int32_t s, int32_t j);
    static int32_t hexagonRowWidth(int32_t s, int32_t j);

  private:
    struct Offset {
        int32_t dx = 0, dy = 0;
    };
    Offset drawOffset() const;
    void fillBackground(const EffectBand& band);
    // Copies source columns x0..x1 of band row y to the offset place, inside the region only.
    void copyRow(const EffectBand& band, int32_t y, int32_t x0, int32_t x1, Offset o) const;
    // The offset place of (x, y) becomes the mean of what is there and the source pixel.
    void blendPixel(const EffectBand& band, int32_t x, int32_t y, Offset o) const;
    bool rowInside(const EffectBand& band, int32_t y) const;
    void squares(const EffectBand& band);
    void triangles(const EffectBand& band);
    void diamonds(const EffectBand& band);
    void hexagons(const EffectBand& band);
    void diamond(const EffectBand& band, int32_t centre, int32_t top);
    void hexagon(const EffectBand& band, int32_t centre, int32_t top);
    void triangleRow(const EffectBand& band, int32_t y, int32_t centre, int32_t w, Offset o) const;
};

class FilterTileWithData : public FilterTile {
  public:
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
};
