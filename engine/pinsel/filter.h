#pragma once
// The pixel filter every operation that rewrites pixels through the engine shares: the Filter
// menu's corrections and effects, the filter brushes and the adjustment layers. A filter carries
// its parameters, a progress gate with a periodic preview and an archive form. The filter
// compositor calls run, which checks the target and then calls the concrete class's apply.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/pinsel/pinsel_obj.h"

namespace JQ::Pinsel {

// Channel layouts a filter handles natively (the layout mask's bits, by channel count).
enum LayoutBit : int32_t {
    layoutGrey = 2,
    layoutRGB = 4,
    layoutFour = 8,
    layoutOther = 16,
    layoutAll = -1,
};

// Merge kinds a kernel returns to writeBackTile.
enum FilterMerge : int32_t {
    mergeNothing = 0,
    mergeColourAndTransparency = 1,  // colour weighted by the new transparency, under the mask
    mergeColour = 2,                 // colour under the mask
    mergeTransparency = 3,           // transparency under the mask
    mergeReplace = 4,                // colour and transparency replace the tiles as they are
    mergeCoverage = 5,               // transparency accumulates as coverage, colour by its share
};

// End markers of the archive form.
inline constexpr int32_t kFilterMarkerExtended = 99999998;
inline constexpr int32_t kFilterMarkerPlain = 99999999;

class Filter : public Obj {
  public:
    // 0 or 1: the filter works on the target itself; 2 or more: the compositor runs it on a
    // flattened RGB copy reduced by this factor in each direction. Archived.
    uint8_t samplingFactor = 1;
    int32_t colourModel = 0;      // 0 the target's channels; 1-10 convert tiles to that model
    uint8_t progressShown = 0;    // gate of the progress operations; not archived
    uint8_t periodicPreview = 1;  // preview from progressStep every previewInterval
    int32_t previewInterval = 500;
    int32_t lastPreview = 0;  // clock value of the last periodic preview
    BoundRect bounds;
    uint8_t running = 0;
    std::span<FBitmap* const> masks;  // the current run's mask list
    FBitmap* target = nullptr;        // the current run's bitmap
    FColorList channels;              // the current target's channel colours
    // Read from an archive's in-line extension block and written back into its chunk.
    std::vector<uint8_t> extensionData;

    Filter() { resetDefaults(); }
    // Reads the base part of the archive form (throws 100005 on a wrong marker).
    explicit Filter(ARCBase& archive);
    virtual ~Filter() = default;
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    void resetDefaults();

    // The name the archive form carries: the class name without its namespace. The factory
    // rebuilds only the built-in names.
    virtual const char* className() const { return "Filter"; }

    virtual void write(ARCBase& archive);
    // Begins a run: restarts the preview clock.
    bool begin(DocImageState* doc, Engine& engine) override;
    virtual void showAbout() {}
    virtual bool isReady(int32_t) { return true; }
    // The untyped parameter block (null and 0 without one).
    virtual uint8_t* getParams(int32_t* size);
    // Replaces the block with a copy of data (null removes it).
    virtual void setParams(const void* data, int32_t size);
    virtual void apply(Engine&, std::span<FBitmap* const> /*masks*/, const BoundRect* /*area*/) {}
    virtual bool flagA() { return false; }
    virtual bool flagB() { return false; }
    virtual bool skipsTransparentFor(Engine&) { return skipsTransparent(); }
    // True: the drivers skip tiles where the target's transparency is zero.
    virtual bool skipsTransparent() { return true; }
    virtual bool needsTransparencyFor(Engine&) { return needsTransparency(); }
    virtual bool needsTransparency() { return false; }
    virtual int32_t layoutMaskFor(Engine&) { return layoutMask(); }
    virtual int32_t layoutMask() { return layoutAll; }
    virtual int32_t valueA() { return 0; }
    // The filter's title (null: none).
    virtual const char* displayName() { return text; }
    virtual void preview(FBitmap::Progress&) {}
    // The compositor's request to grow an area to what the filter reads.
    virtual void growArea(BoundRect&) {}
    // The class parameters and the class end marker.
    virtual void writeParams(ARCBase&) {}

    // True: the drivers cut the work to the selection's bounding rectangle. False: the work is
    // laid over the whole target (a pattern anchored to the layer, not to the selection), and
    // the selection only masks what is written back.
    virtual bool clipToSelection() { return true; }
    // A kind number asked of every filter; -1 unless the filter says otherwise.
    virtual int32_t moduleKind() { return -1; }

    // Whether a layer whose opacity is uniformly 0 is skipped by the compositor.
    virtual bool skipsEmptyLayers() { return false; }
    virtual void setHasSourceRecord(bool) {}

    // Applies the filter over the engine's current target through the masks (area null: the
    // whole target). Library errors end the run quietly.
    void run(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect* area);

    // The progress gate: with progressShown clear each returns false and touches nothing.
    bool progressBegin(FBitmap::Progress& progress, int32_t total);
    // Previews when more than previewInterval ms passed since the last one.
    bool progressStep(FBitmap::Progress& progress, int32_t count);
    bool progressEnd(FBitmap::Progress& progress);

    // True when the target's channel count has no bit in layoutMaskFor (an empty list always).
    bool layoutUnsupported(Engine& engine, FBitmap& bitmap);

    // Merges one processed tile at p into the target by merge kind (FilterMerge): colour C and
    // transparency A are the previous tiles and receive the merge, S and A2 are the kernel's
    // results, M the tile mask; then records undo, writes and invalidates (only the area's part
    // of the tile when an area is given). Built with the tile drivers.
    void writeBackTile(int32_t kind, TileList& colour, PixBlk16& transparency,
                       const TileList& result, const PixBlk16& resultTransparency,
                       const PixBlk16& mask, FBitmap& bitmap, FBitmap* transparencyPlane,
                       IntPoint p, const BoundRect* area);

  protected:
    // Reads a class end marker: 99999998 skips its chunk, 99999999 ends, others throw 100005.
    static void readEndMarker(ARCBase& archive);
    // Writes the class end marker for the archive's level.
    static void writeEndMarker(ARCBase& archive);

  private:
    std::unique_ptr<uint8_t[]> params_;
    int32_t paramSize_ = 0;
};

// Softens a coverage or selection bitmap in place with a blur of the radius; false on failure.
using FeatherMaskFn = bool (*)(DocImageState* doc, FBitmap& bitmap, int32_t radius);
bool featherMask(DocImageState* doc, FBitmap& bitmap, int32_t radius);
// Installs the softening (null: softening fails).
void installFeatherMask(FeatherMaskFn fn);
bool featherMaskInstalled();

}  // namespace JQ::Pinsel
