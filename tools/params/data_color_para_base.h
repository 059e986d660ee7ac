#pragma once
// The drawing-colour record the command panel owns: its block and the sources built from it,
// plus the background colour's source and the erase compositor that paints it.

#include <memory>

#include "engine/pinsel/compose_erase.h"
#include "tools/params/color_para_base.h"
#include "tools/params/data_color_tone_base.h"

namespace JQ {

class DataColorParaBase : public DataColorToneBase {
  public:
    // Default block; sources 1 to 3 as RGB solid colours; the erase compositor gets its erase
    // colour only from buildErase.
    DataColorParaBase();
    ~DataColorParaBase() override;

    // Every field of the block (the texture image copied only for the texture kind); false
    // for null. Sources are not rebuilt.
    bool setBlock(const ColorParaBase* from);
    bool getBlock(ColorParaBase* to) const;

    bool color3(ColorSpec& out) const;
    bool setColor3(const ColorSpec& c);
    void color1As16(FColor16& out) const { out = colorAs16(paraBlock.color1); }
    void color2As16(FColor16& out) const { out = colorAs16(paraBlock.color2); }
    void color3As16(FColor16& out) const { out = colorAs16(paraBlock.color3); }

    FBitmapSimpleColor* solidSource3() const { return source3.get(); }
    Pinsel::ComposeErase& eraseCompose() { return erase; }
    // The source of the block's kind; null for a kind with none (or one not built).
    FBitmap* colorSource() const { return sourceOfKind(); }
    FBitmapSimpleColor* eraseSource() const { return source3.get(); }

    // buildErase, then the kind's source.
    bool rebuildSource() override;
    // Sources 1 and 2 again; a CMYK colour gives an ink source.
    bool buildSolid() override;
    // Source 3 again, handed to the erase compositor as its erase colour.
    bool buildErase();

    ColorToneBlock& block() override { return paraBlock; }
    const ColorToneBlock& block() const override { return paraBlock; }
    ColorParaBase& colorBlock() { return paraBlock; }

    // A default record for kinds 1 to 4 (its kind is 1 until a block is loaded); null else.
    static std::unique_ptr<DataColorParaBase> create(int32_t kind);
    static bool writeTagged(DataColorParaBase& record, ARCBase& arc);
    // Null for a kind create refuses (nothing more read) or a record that cannot be read.
    static std::unique_ptr<DataColorParaBase> readTagged(ARCBase& arc);

  private:
    std::unique_ptr<FBitmapSimpleColor> source3;
    Pinsel::ComposeErase erase;  // erase colour points at source3, not owned
    ColorParaBase paraBlock;
};

}  // namespace JQ
