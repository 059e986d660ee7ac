/*
 * Sources are derived from a block of drawing parameters on demand: the setters and block copies
 * change only the parameters, and a later rebuildSource makes the engine's sources from them.
 * Colour 3 is rebuilt on each such call whatever the kind, because the erase compositor borrows
 * that source through a raw pointer. Archive records are tagged with the block's kind, and reading
 * checks the kind again once the block is loaded.
 */
#include "tools/params/data_color_para_base.h"

#include "tools/params/tagged_record.h"

namespace JQ {

DataColorParaBase::DataColorParaBase() {
    try {
        source1 = makeSolidSource(paraBlock.color1, false);
        source2 = makeSolidSource(paraBlock.color2, false);
        source3 = makeSolidSource(paraBlock.color3, false);
    } catch (Err) {
        // A failure on one colour drops all three, so a new record has either a full set of solid
        // sources or none.
        source1.reset();
        source2.reset();
        source3.reset();
    }
}

DataColorParaBase::~DataColorParaBase() {
    erase.eraseSource = nullptr;
}

bool DataColorParaBase::setBlock(const ColorParaBase* from) {
    if (!from) return false;
    paraBlock.copyFieldsFrom(*from);
    paraBlock.color3 = from->color3;
    return true;
}

bool DataColorParaBase::getBlock(ColorParaBase* to) const {
    if (!to) return false;
    to->copyFieldsFrom(paraBlock);
    to->color3 = paraBlock.color3;
    return true;
}

bool DataColorParaBase::color3(ColorSpec& out) const {
    out = paraBlock.color3;
    return true;
}

bool DataColorParaBase::setColor3(const ColorSpec& c) {
    paraBlock.color3 = c;
    return true;
}

bool DataColorParaBase::rebuildSource() {
    // The erase result is kept and tested last, so a failed erase source does not stop the kind's
    // own source from being rebuilt.
    const bool erased = buildErase();
    return buildOfKind() && erased;
}

bool DataColorParaBase::buildSolid() {
    return buildSolidPair(true);
}

bool DataColorParaBase::buildErase() {
    // The borrowed pointer is cleared before source 3 is freed. If making the new source throws,
    // the compositor is left with null instead of a dangling pointer.
    erase.eraseSource = nullptr;
    source3.reset();
    try {
        source3 = makeSolidSource(paraBlock.color3, true);
    } catch (Err) {
        return false;
    }
    erase.eraseSource = source3.get();
    return true;
}

std::unique_ptr<DataColorParaBase> DataColorParaBase::create(int32_t kind) {
    if (kind < colorKindSolid || kind > colorKindFourth) return nullptr;
    return std::make_unique<DataColorParaBase>();
}

bool DataColorParaBase::writeTagged(DataColorParaBase& record, ARCBase& arc) {
    return writeTaggedRecord(record, record.paraBlock.kind, arc);
}

std::unique_ptr<DataColorParaBase> DataColorParaBase::readTagged(ARCBase& arc) {
    auto record = readTaggedRecord<DataColorParaBase>(arc, &DataColorParaBase::create);
    // The block carries its own kind, which the writer tags it with: one that the record cannot
    // hold would not read back.
    if (record && !create(record->colorBlock().kind)) return nullptr;
    return record;
}

}  // namespace JQ
