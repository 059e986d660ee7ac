#pragma once
// A brush record: the tip of a paint tool (shape, size, spacing, for some kinds an image). The
// tool records take their brush's tip form after buildTip; the pen pages edit the values. The
// kind is fixed by the class. Setters store without checks and never rebuild the tip.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

namespace Pinsel {
class FormPen;
}

class BrushParaBase;

enum BrushKind : int32_t {
    brushKindSoft = 1,
    brushKindAir = 2,
    brushKindBitmap = 3,
    brushKindHard = 4,
    brushKindLine = 5,
    brushKindImage = 6,
    brushKindFlood = 7,
};

// Largest diameter a stored brush may carry; the pen pages stop at 500.
constexpr int32_t kLargestBrushDiameter = 1000;

// The block size value of a kind (32, 16 or 20); 0 for an unknown kind.
int32_t brushBlockSize(int32_t kind);

class DataBrushParaBase {
  public:
    const int32_t kind;

    DataBrushParaBase(const DataBrushParaBase&) = delete;
    DataBrushParaBase& operator=(const DataBrushParaBase&) = delete;
    virtual ~DataBrushParaBase() = default;

    // The record's archive record; false when the archive fails (a malformed record leaves the
    // values as they were, but drops an image being replaced).
    virtual bool save(ARCBase&) { return true; }
    virtual bool load(ARCBase&) { return true; }
    // Takes the values of a block of this kind and its size; false for any other block.
    virtual bool setBlock(const BrushParaBase*) { return false; }
    // The block size value; with a block, writes size, kind and the values into it.
    virtual int32_t getBlock(BrushParaBase*) { return 0; }
    // The tip form, built on first use; null for kinds without one.
    virtual Pinsel::FormPen* form() { return nullptr; }
    // Replaces the image and hands back the previous one (the image hose's form may still show
    // it, so the caller disposes of it).
    virtual std::unique_ptr<FBitmap> setImage(std::unique_ptr<FBitmap> image) { return image; }
    virtual FBitmap* image() const { return nullptr; }
    virtual void setDiameter(int32_t) {}
    virtual int32_t diameter() const { return 0; }
    virtual void setFlatness(int32_t) {}
    virtual int32_t flatness() const { return 0; }
    virtual void setAngle(int32_t) {}
    virtual int32_t angle() const { return 0; }
    virtual void setStep(int32_t) {}
    virtual int32_t step() const { return 0; }
    virtual void setDensity(int32_t) {}
    virtual int32_t density() const { return 0; }
    virtual void setRotate(int32_t) {}
    virtual int32_t rotate() const { return 0; }
    virtual void setAmplitudeWidth(int32_t) {}
    virtual int32_t amplitudeWidth() const { return 0; }
    virtual void setAmplitudeHeight(int32_t) {}
    virtual int32_t amplitudeHeight() const { return 0; }
    virtual void setUseReferenceLayer(uint8_t) {}
    virtual uint8_t useReferenceLayer() const { return 0; }
    virtual void setEvaluationTarget(int32_t) {}
    virtual int32_t evaluationTarget() const { return 0; }
    // Shapes the tip form from the values where they changed since the last build.
    virtual void buildTip() {}

    // A record of kind 1 to 7 with its defaults; null for any other kind.
    static std::unique_ptr<DataBrushParaBase> create(int32_t kind);
    // int32 kind, then the record.
    static bool writeTagged(DataBrushParaBase& record, ARCBase& arc);
    // Null for an unknown kind (nothing more read) or a record that cannot be read.
    static std::unique_ptr<DataBrushParaBase> readTagged(ARCBase& arc);

  protected:
    explicit DataBrushParaBase(int32_t kind) : kind(kind) {}
};

}  // namespace JQ
