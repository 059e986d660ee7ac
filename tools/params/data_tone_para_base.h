#pragma once
// The tone record: its block and the tone mask sources. The tone source is null while the tone
// is off; the gradient runs over the inverted colours, so the default tone fades full to none.

#include <memory>

#include "tools/params/data_color_tone_base.h"
#include "tools/params/tone_para_base.h"

namespace JQ {

class DataToneParaBase : public DataColorToneBase {
  public:
    DataToneParaBase();

    bool setBlock(const ToneParaBase* from);
    bool getBlock(ToneParaBase* to) const;

    // Uses the stored texture scale; the argument is ignored.
    bool setTexture(std::unique_ptr<FBitmap> image, float scale) override;
    FBitmap* toneSource() const { return paraBlock.toneOn ? sourceOfKind() : nullptr; }

    // Always RGB sources.
    bool buildSolid() override;
    bool buildGradient() override;

    ColorToneBlock& block() override { return paraBlock; }
    const ColorToneBlock& block() const override { return paraBlock; }
    ToneParaBase& toneBlock() { return paraBlock; }

    // Only the tone pages' kinds, 2 and 3; null else.
    static std::unique_ptr<DataToneParaBase> create(int32_t kind);
    static bool writeTagged(DataToneParaBase& record, ARCBase& arc);
    static std::unique_ptr<DataToneParaBase> readTagged(ARCBase& arc);

  private:
    ToneParaBase paraBlock;
};

}  // namespace JQ
