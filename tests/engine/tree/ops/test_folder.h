#pragma once
// A bounded folder whose channels are the primaries of one colour model (RGB unless told), with
// nothing of its own: the tree operation tests, the composite probe and benchmark lay layers in
// it until the layer tree's own folders exist.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor_value.h"

namespace treeopstest {

class TestGroup : public JQ::FBitmap {
  public:
    TestGroup(int32_t w, int32_t h, int32_t model = JQ::FColorValue::modelRgb)
        : FBitmap(w, h, 0), model_(model) {}
    int32_t kind() const override { return JQ::kindGroup; }
    bool isGroup() const override { return true; }
    uint16_t defaultValue() const override { return 0; }
    void updateChannelList() override { channelColors.setPrimaries(model_); }
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t) override {
        return std::make_unique<TestGroup>(w, h, model_).release();
    }

  private:
    int32_t model_;
};

}  // namespace treeopstest
