#pragma once
// What every brush kind does the same way over its own values: the record (the values alone),
// taking a block of its kind and size, and filling a block. Images are copied both ways.

#include <memory>
#include <utility>

#include "engine/bitmap/runtime/jq_err.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"

namespace JQ {

template <class Values>
class DataBrushParaWith : public DataBrushParaBase {
  public:
    using cmdPara = BrushParaOf<Values>;
    Values values;

    bool save(ARCBase& arc) override {
        try {
            values.save(arc);
            return true;
        } catch (Err) {
            return false;
        }
    }

    bool load(ARCBase& arc) override {
        if constexpr (requires { values.image; }) values.image.reset();
        try {
            Values read;
            read.load(arc);
            takeValues(std::move(read));
            return true;
        } catch (Err) {
            return false;
        }
    }

    bool setBlock(const BrushParaBase* block) override {
        if (!block || block->kind != kind || block->size != brushBlockSize(kind)) return false;
        const auto* own = dynamic_cast<const cmdPara*>(block);
        if (!own) return false;
        takeValues(copyValues(own->values));
        return true;
    }

    // A block of another kind or class is not written.
    int32_t getBlock(BrushParaBase* block) override {
        if (!block) return brushBlockSize(kind);
        auto* own = dynamic_cast<cmdPara*>(block);
        if (!own || block->kind != kind) return brushBlockSize(kind);
        block->size = brushBlockSize(kind);
        own->values = copyValues(values);
        return block->size;
    }

  protected:
    explicit DataBrushParaWith(int32_t kind) : DataBrushParaBase(kind) {}
    // The new values replace the old; the built values stay, so the next build reshapes.
    virtual void takeValues(Values&& v) { values = std::move(v); }
    static Values copyValues(const Values& v) {
        if constexpr (requires { v.image; }) {
            return v.copy();
        } else {
            return v;
        }
    }
};

}  // namespace JQ
