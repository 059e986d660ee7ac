#pragma once
// One preset list of one brush kind: the records, the first visible row of the pen page's grid,
// the current preset (-1: none, the working record is in use) and the working record. Lists are
// read from outside files (pen presets, custom tools): counts are checked against the bytes
// left and a current index that names no record becomes -1.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"

namespace JQ {

class ArrayBrushParaBase {
  public:
    ArrayBrushParaBase(const ArrayBrushParaBase&) = delete;
    ArrayBrushParaBase& operator=(const ArrayBrushParaBase&) = delete;
    virtual ~ArrayBrushParaBase();

    // 1 soft, 2 air, 3 bitmap, 4 hard, 5 line.
    virtual int32_t kind() const = 0;
    // int32 top row, int32 current index, int32 count, then each record's tagged element.
    bool save(ARCBase& arc);
    // Top row and current index into the list, then the records appended; an element of another
    // kind is skipped. False at the first element that cannot be read (earlier ones stay).
    bool load(ARCBase& arc);
    // The same, the two ints read and dropped.
    bool loadAppend(ARCBase& arc);

    int32_t count() const { return static_cast<int32_t>(records_.size()); }
    bool setTopRow(int32_t row);
    int32_t topRow() const { return topRow_; }
    // No range check.
    bool setCurrent(int32_t index);
    int32_t current() const { return current_; }
    // The record at 0 <= index < count, the working record at -1, else null.
    DataBrushParaBase* at(int32_t index);
    bool append(std::unique_ptr<DataBrushParaBase> record);
    // Before the record at index, or at the end for any other index (the first record of a list
    // without current one becomes current). False (the record dropped) for null or another kind.
    bool insert(std::unique_ptr<DataBrushParaBase> record, int32_t index);
    // The record at index, the last for an index outside the list; false on an empty list.
    // Removing the current record moves its values into the working record first.
    bool removeAt(int32_t index);
    // Every record, the last first; top row and current index stay.
    bool clear();
    void setWorkingFromBlock(const BrushParaBase* block);

  protected:
    explicit ArrayBrushParaBase(int32_t kind);

  private:
    bool loadRecords(ARCBase& arc, bool intoList);

    std::vector<std::unique_ptr<DataBrushParaBase>> records_;
    int32_t topRow_ = 0;
    int32_t current_ = -1;
    std::unique_ptr<DataBrushParaBase> working_;
};

template <int32_t Kind>
class ArrayBrushParaOf : public ArrayBrushParaBase {
  public:
    ArrayBrushParaOf() : ArrayBrushParaBase(Kind) {}
    int32_t kind() const override { return Kind; }
};

using ArrayBrushParaSoft = ArrayBrushParaOf<brushKindSoft>;
using ArrayBrushParaAir = ArrayBrushParaOf<brushKindAir>;
using ArrayBrushParaBitmap = ArrayBrushParaOf<brushKindBitmap>;
using ArrayBrushParaHard = ArrayBrushParaOf<brushKindHard>;
using ArrayBrushParaLine = ArrayBrushParaOf<brushKindLine>;

}  // namespace JQ
