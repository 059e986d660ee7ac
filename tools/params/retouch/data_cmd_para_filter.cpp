/*
 * Makes five filter pens act as one tool by forwarding each call to the pen that currentId
 * selects. That id is looked up afresh on each call, so changing it redirects later builds,
 * setters and block transfers without touching the values held by the other pens. A saved block is
 * a 12-byte group header ending in the pen id, followed by that pen's own complete block.
 */
#include "tools/params/retouch/data_cmd_para_filter.h"

#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaFilter::DataCmdParaFilter() : DataCmdParaBase(kToolId) {}

DataCmdParaFilter::~DataCmdParaFilter() = default;

DataCmdParaBase* DataCmdParaFilter::pen(int32_t id) {
    switch (id) {
        case DataCmdParaWater::kToolId:
            return &water;
        case DataCmdParaShoudo::kToolId:
            return &shoudo;
        case DataCmdParaSharp::kToolId:
            return &sharp;
        case DataCmdParaMono::kToolId:
            return &mono;
        case DataCmdParaMozaic::kToolId:
            return &mozaic;
        default:
            return nullptr;
    }
}

void DataCmdParaFilter::reset() {
    currentId = DataCmdParaWater::kToolId;
    water.reset();
    shoudo.reset();
    sharp.reset();
    mono.reset();
    mozaic.reset();
}

Pinsel::Cmd* DataCmdParaFilter::buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                                          DataColorParaBase* colour, DataToneParaBase* tone) {
    DataCmdParaBase* record = current();
    return record ? record->buildTool(pinsel, brush, colour, tone) : nullptr;
}

void DataCmdParaFilter::fillOptionBox(OptionBoxSeam& box) {
    if (DataCmdParaBase* record = current()) record->fillOptionBox(box);
    // Sent even when no pen matches, under the group's id and not the pen's.
    box.setFilterSubTool(kToolId, currentId);
}

bool DataCmdParaFilter::setBlock(const uint8_t* block, size_t available) {
    // The length is checked before any header field is read, so a short buffer is refused without
    // reading past its end.
    if (!block || available < static_cast<size_t>(kHeaderSize)) return false;
    if (blockToolId(block) != kToolId) return false;
    const int32_t declared = blockDeclaredSize(block);
    if (declared < kHeaderSize || static_cast<size_t>(declared) > available) return false;
    BlockReader r(block);
    const int32_t id = r.skip(8).int32();
    // The header alone is what getBlock writes for an id without a pen; it reads back only so.
    if (declared == kHeaderSize && pen(id)) return false;
    // The id must be set before current() is called, so that the remaining bytes go to the pen
    // named in the block. With a declared size of 32, that pen gets 20 bytes from offset 12.
    currentId = id;
    if (DataCmdParaBase* record = current())
        record->setBlock(block + kHeaderSize, static_cast<size_t>(declared - kHeaderSize));
    return true;
}

int32_t DataCmdParaFilter::getBlock(uint8_t* out) {
    DataCmdParaBase* record = current();
    // A null buffer asks a pen for its size only. This method honours the same convention, so a
    // caller can measure first, allocate, then call again to write.
    const int32_t size = kHeaderSize + (record ? record->getBlock(nullptr) : 0);
    if (out) {
        beginBlock(out, kToolId, size).int32(currentId);
        if (record) record->getBlock(out + kHeaderSize);
    }
    return size;
}

void DataCmdParaFilter::setOpacity(int32_t v) {
    if (DataCmdParaBase* record = current()) record->setOpacity(v);
}

void DataCmdParaFilter::setStrength(int32_t v) {
    // Only the blur and sharpen pens have a strength; with another pen current the value is
    // dropped, not kept for later.
    if (currentId == DataCmdParaWater::kToolId) water.setStrength(v);
    if (currentId == DataCmdParaSharp::kToolId) sharp.setStrength(v);
}

void DataCmdParaFilter::setBrightness(int32_t v) {
    if (currentId == DataCmdParaShoudo::kToolId) shoudo.setBrightness(v);
}

void DataCmdParaFilter::setSize(int32_t v) {
    if (currentId == DataCmdParaMozaic::kToolId) mozaic.setSize(v);
}

}  // namespace JQ
