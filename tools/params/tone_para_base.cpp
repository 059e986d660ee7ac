/*
 * Stores the block as kind, flag byte, two colours and tail, in the same order for writing and
 * reading, and turns an Err thrown on the way into false.
 */
#include "tools/params/tone_para_base.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "tools/params/tagged_record.h"

namespace JQ {

ToneParaBase::ToneParaBase() : ColorToneBlock(colorKindGradient) {}

bool ToneParaBase::save(ARCBase& arc) {
    try {
        arc.writeInt(kind);
        arc.writeByte(toneOn);
        color1.save(arc);
        color2.save(arc);
        saveTail(arc);
        return true;
    } catch (Err) {
        return false;
    }
}

bool ToneParaBase::load(ARCBase& arc) {
    try {
        // Reading goes into a local block, so an Err midway leaves this object unchanged.
        ToneParaBase read;
        arc.readInt(read.kind);
        arc.readByte(read.toneOn);
        read.color1.load(arc);
        read.color2.load(arc);
        read.loadTail(arc);
        *this = std::move(read);
        return true;
    } catch (Err) {
        return false;
    }
}

std::unique_ptr<ToneParaBase> ToneParaBase::readTagged(ARCBase& arc) {
    // The tag's kind is ignored here; the block's own kind comes from the first integer that load
    // reads.
    return readTaggedRecord<ToneParaBase>(arc,
                                          [](int32_t) { return std::make_unique<ToneParaBase>(); });
}

}  // namespace JQ
