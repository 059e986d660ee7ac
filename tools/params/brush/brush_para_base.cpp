/*
 * Frames a block's values for the archive and picks the block class for a kind. save and load
 * handle the header, leave the values to the derived template, and turn a thrown Err into false.
 * Tagged reading needs the extra leading kind, because the block must exist before its own load
 * can check the header.
 */
#include "tools/params/brush/brush_para_base.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/tagged_record.h"

namespace JQ {

BrushParaBase::BrushParaBase(int32_t kind) : size(brushBlockSize(kind)), kind(kind) {}

bool BrushParaBase::save(ARCBase& arc) {
    try {
        arc.writeInt(kind);
        arc.writeInt(size);
        saveValues(arc);
        // loadValues reads this closing 0 without comparing it, so a record cut off just before it
        // fails and the old values stay.
        arc.writeInt(0);
        return true;
    } catch (Err) {
        return false;
    }
}

bool BrushParaBase::load(ARCBase& arc) {
    try {
        int32_t readKind = 0;
        int32_t readSize = 0;
        arc.readInt(readKind);
        arc.readInt(readSize);
        if (readKind != kind || readSize != brushBlockSize(kind)) throwError(errMalformed);
        // Comes after the header check, so a record of another kind costs no image, and before the
        // read, so the old and new images are not held together.
        dropImage();
        loadValues(arc);
        size = readSize;
        return true;
    } catch (Err) {
        return false;
    }
}

std::unique_ptr<BrushParaBase> BrushParaBase::create(int32_t kind) {
    switch (kind) {
        case brushKindSoft:
        case brushKindAir:
            return std::make_unique<BrushParaShape>(kind);
        case brushKindBitmap:
            return std::make_unique<BrushParaBitmap>(kind);
        case brushKindHard:
        case brushKindLine:
            return std::make_unique<BrushParaDiameter>(kind);
        case brushKindImage:
            return std::make_unique<BrushParaImage>(kind);
        case brushKindFlood:
            return std::make_unique<BrushParaFlood>(kind);
        default:
            return nullptr;
    }
}

bool BrushParaBase::writeTagged(BrushParaBase& block, ARCBase& arc) {
    return writeTaggedRecord(block, block.kind, arc);
}

std::unique_ptr<BrushParaBase> BrushParaBase::readTagged(ARCBase& arc) {
    return readTaggedRecord<BrushParaBase>(arc, [](int32_t kind) { return create(kind); });
}

}  // namespace JQ
