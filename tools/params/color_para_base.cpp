/*
 * Saves and loads the drawing colour's block in one fixed order: kind, three colours, then the
 * shared tail. Archive errors travel as exceptions of type Err, and save and load turn them into
 * false.
 */
#include "tools/params/color_para_base.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "tools/params/tagged_record.h"

namespace JQ {

ColorParaBase::ColorParaBase() : ColorToneBlock(colorKindSolid) {
    color3.setRGB(65535, 65535, 65535);
}

bool ColorParaBase::save(ARCBase& arc) {
    try {
        arc.writeInt(kind);
        color1.save(arc);
        color2.save(arc);
        color3.save(arc);
        saveTail(arc);
        return true;
    } catch (Err) {
        return false;
    }
}

bool ColorParaBase::load(ARCBase& arc) {
    try {
        ColorParaBase read;
        arc.readInt(read.kind);
        read.color1.load(arc);
        read.color2.load(arc);
        read.color3.load(arc);
        // The tail checks the kind, so the kind must already be in place here.
        read.loadTail(arc);
        *this = std::move(read);
        return true;
    } catch (Err) {
        return false;
    }
}

bool ColorParaBase::writeTagged(ColorToneBlock& block, ARCBase& arc) {
    return writeTaggedRecord(block, block.kind, arc);
}

std::unique_ptr<ColorParaBase> ColorParaBase::readTagged(ARCBase& arc) {
    // The factory ignores the kind it is given, because one class serves them all.
    return readTaggedRecord<ColorParaBase>(
        arc, [](int32_t) { return std::make_unique<ColorParaBase>(); });
}

}  // namespace JQ
