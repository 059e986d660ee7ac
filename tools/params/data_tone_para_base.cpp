/*
 * The shared source building is narrowed to a tone mask: solids are forced to RGB, the ramp is
 * built inverted, and textures keep the block's own scale. Records can be created only for
 * gradient and texture kinds, and reading applies that limit to both the tag and the loaded block.
 */
#include "tools/params/data_tone_para_base.h"

#include "tools/params/tagged_record.h"

namespace JQ {

DataToneParaBase::DataToneParaBase() {
    // The builder reaches the block through a virtual call, which works here because paraBlock is
    // already constructed. A failure leaves both solids null.
    buildSolidPair(false);
}

bool DataToneParaBase::setBlock(const ToneParaBase* from) {
    if (!from) return false;
    paraBlock.copyFieldsFrom(*from);
    paraBlock.toneOn = from->toneOn;
    return true;
}

bool DataToneParaBase::getBlock(ToneParaBase* to) const {
    if (!to) return false;
    to->copyFieldsFrom(paraBlock);
    to->toneOn = paraBlock.toneOn;
    return true;
}

bool DataToneParaBase::setTexture(std::unique_ptr<FBitmap> image, float /*scale*/) {
    // Passing the stored scale back makes the base class's assignment leave it unchanged.
    return DataColorToneBase::setTexture(std::move(image), paraBlock.textureScale);
}

bool DataToneParaBase::buildSolid() {
    return buildSolidPair(false);
}

bool DataToneParaBase::buildGradient() {
    return buildRamp(true);
}

std::unique_ptr<DataToneParaBase> DataToneParaBase::create(int32_t kind) {
    if (kind != colorKindGradient && kind != colorKindTexture) return nullptr;
    return std::make_unique<DataToneParaBase>();
}

bool DataToneParaBase::writeTagged(DataToneParaBase& record, ARCBase& arc) {
    return writeTaggedRecord(record, record.paraBlock.kind, arc);
}

std::unique_ptr<DataToneParaBase> DataToneParaBase::readTagged(ARCBase& arc) {
    // The tag is checked before the block is read and the block's kind after it, so a record
    // tagged 2 whose block says 1 gives null.
    auto record = readTaggedRecord<DataToneParaBase>(arc, &DataToneParaBase::create);
    // The block carries its own kind, which the writer tags it with: one that the record cannot
    // hold would not read back.
    if (record && !create(record->toneBlock().kind)) return nullptr;
    return record;
}

}  // namespace JQ
