/*
 * Turns a brush kind into its block size value and its record class. A record saves its values
 * without a kind, so the tagged form puts the kind in front and readTagged can create the right
 * class before loading.
 */
#include "tools/params/brush/data_brush_para_base.h"

#include "tools/params/brush/brush_kinds.h"
#include "tools/params/tagged_record.h"

namespace JQ {

// For a hard brush 16 is kind, size, diameter and closing 0 at four bytes each. A bitmap brush
// stays at 32 however large its image is. Loading and setBlock refuse any other size, so changing
// a number here makes stored blocks unreadable.
int32_t brushBlockSize(int32_t kind) {
    switch (kind) {
        case brushKindSoft:
        case brushKindAir:
        case brushKindBitmap:
            return 32;
        case brushKindHard:
        case brushKindLine:
            return 16;
        case brushKindImage:
        case brushKindFlood:
            return 20;
        default:
            return 0;
    }
}

std::unique_ptr<DataBrushParaBase> DataBrushParaBase::create(int32_t kind) {
    switch (kind) {
        case brushKindSoft:
            return std::make_unique<DataBrushParaSoft>();
        case brushKindAir:
            return std::make_unique<DataBrushParaAir>();
        case brushKindBitmap:
            return std::make_unique<DataBrushParaBitmap>();
        case brushKindHard:
            return std::make_unique<DataBrushParaHard>();
        case brushKindLine:
            return std::make_unique<DataBrushParaLine>();
        case brushKindImage:
            return std::make_unique<DataBrushParaImage>();
        case brushKindFlood:
            return std::make_unique<DataBrushParaFlood>();
        default:
            return nullptr;
    }
}

bool DataBrushParaBase::writeTagged(DataBrushParaBase& record, ARCBase& arc) {
    return writeTaggedRecord(record, record.kind, arc);
}

std::unique_ptr<DataBrushParaBase> DataBrushParaBase::readTagged(ARCBase& arc) {
    return readTaggedRecord<DataBrushParaBase>(arc, [](int32_t kind) { return create(kind); });
}

}  // namespace JQ
