#pragma once
// A tool record whose option fields are one block type: setBlock and getBlock walk the block's
// field list; the record's setters write single fields of values.

#include "engine/pinsel/cmd.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/records/block_fields.h"

namespace JQ {

template <class Block>
class DataCmdParaFields : public DataCmdParaBase {
  public:
    static constexpr int32_t kBlockSize = Block::kSize;

    Block values;

    bool setBlock(const uint8_t* block, size_t available) override {
        return readFieldsBlock(values, toolId, block, available);
    }
    int32_t getBlock(uint8_t* out) override { return writeFieldsBlock(values, toolId, out); }

  protected:
    explicit DataCmdParaFields(int32_t toolId) : DataCmdParaBase(toolId) {}
};

}  // namespace JQ
