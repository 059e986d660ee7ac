/*
 * Keeps the presets of one brush kind in order, with a current index and a separate working record
 * for when no preset is current. Saving writes three int32 and then the tagged records. Both loads
 * share one reader that appends to the list and differ only in whether the stored row and index
 * are taken over. New records, loaded or added by a caller, pass through insert(), which is where
 * the kind is enforced.
 */
#include "tools/params/brush/array_brush_para_base.h"

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

namespace {

// The smallest tagged element: its kind and one int32 (line and hard records).
constexpr int64_t kSmallestBrushElement = 8;

}  // namespace

// The kind comes as an argument because the pure virtual kind() cannot be used while the base is
// still being constructed.
ArrayBrushParaBase::ArrayBrushParaBase(int32_t kind) : working_(DataBrushParaBase::create(kind)) {}

ArrayBrushParaBase::~ArrayBrushParaBase() {
    working_.reset();
    clear();
}

// The count goes out ahead of the records, so a false return can leave a started list in the
// archive.
bool ArrayBrushParaBase::save(ARCBase& arc) {
    try {
        arc.writeInt(topRow_);
        arc.writeInt(current_);
        arc.writeInt(count());
        for (const auto& record : records_)
            if (!DataBrushParaBase::writeTagged(*record, arc)) return false;
        return true;
    } catch (Err) {
        return false;
    }
}

bool ArrayBrushParaBase::load(ARCBase& arc) {
    return loadRecords(arc, true);
}

bool ArrayBrushParaBase::loadAppend(ARCBase& arc) {
    return loadRecords(arc, false);
}

bool ArrayBrushParaBase::loadRecords(ARCBase& arc, bool intoList) {
    bool complete = false;
    try {
        int32_t row = 0;
        int32_t index = 0;
        int32_t stored = 0;
        arc.readInt(row);
        arc.readInt(index);
        arc.readInt(stored);
        if (stored < 0) throwError(errMalformed);
        // The grid's first shown row; the grid's scroll bar keeps a row beyond the list in it.
        if (row < 0) throwError(errMalformed);
        // Asks for the least space that many records could take, in 64 bits so the product cannot
        // overflow. A count of 1000 needs 8000 bytes left, or the load ends before a record is
        // made.
        arc.require(static_cast<int64_t>(stored) * kSmallestBrushElement);
        if (intoList) {
            topRow_ = row;
            // With 3 records stored, -1 to 2 are kept and anything else becomes -1.
            current_ = index < -1 || index >= stored ? -1 : index;
        }
        complete = true;
        for (int32_t i = 0; i < stored && complete; ++i) {
            // An element of another kind is still read in full before it is dropped, which leaves
            // the archive at the start of the next one.
            std::unique_ptr<DataBrushParaBase> record = DataBrushParaBase::readTagged(arc);
            if (!record)
                complete = false;
            else if (record->kind == kind())
                append(std::move(record));
        }
    } catch (Err) {
        complete = false;
    }
    // Skipped kinds or a failed read can leave fewer records than were stored, so the index is
    // tested again: loading into an empty list, index 4 of 5 with only 3 appended becomes -1.
    if (current_ >= count()) current_ = -1;
    return complete;
}

bool ArrayBrushParaBase::setTopRow(int32_t row) {
    topRow_ = row;
    return true;
}

bool ArrayBrushParaBase::setCurrent(int32_t index) {
    current_ = index;
    return true;
}

DataBrushParaBase* ArrayBrushParaBase::at(int32_t index) {
    // -1 is also the value of current() without a preset, so at(current()) gives the record in use
    // in both cases.
    if (index == -1) return working_.get();
    if (index < 0 || index >= count()) return nullptr;
    return records_[static_cast<size_t>(index)].get();
}

bool ArrayBrushParaBase::append(std::unique_ptr<DataBrushParaBase> record) {
    return insert(std::move(record), -1);
}

bool ArrayBrushParaBase::insert(std::unique_ptr<DataBrushParaBase> record, int32_t index) {
    if (!record || record->kind != kind()) return false;
    if (index >= 0 && index < count()) {
        records_.insert(records_.begin() + index, std::move(record));
        // Keeps the index on the same record: with 2 current, inserting at 1 makes it 3. An index
        // of -1 is not moved.
        if (current_ >= index) ++current_;
        return true;
    }
    records_.push_back(std::move(record));
    if (current_ == -1) current_ = 0;
    return true;
}

bool ArrayBrushParaBase::removeAt(int32_t index) {
    if (records_.empty()) return false;
    if (index < 0 || index >= count()) index = count() - 1;
    if (index == current_) {
        // The values in use stay in use: the working record takes them over.
        std::unique_ptr<BrushParaBase> block = BrushParaBase::create(kind());
        // Values pass between records through a plain block. This has to happen before the erase
        // below, which destroys the record.
        records_[static_cast<size_t>(index)]->getBlock(block.get());
        current_ = -1;
        setWorkingFromBlock(block.get());
    }
    records_.erase(records_.begin() + index);
    return true;
}

bool ArrayBrushParaBase::clear() {
    while (!records_.empty()) records_.pop_back();
    return true;
}

// A kind outside the five gives null, so the caller has to test the result.
std::unique_ptr<ArrayBrushParaBase> createBrushList(int32_t kind) {
    switch (kind) {
        case brushKindSoft:
            return std::make_unique<ArrayBrushParaSoft>();
        case brushKindAir:
            return std::make_unique<ArrayBrushParaAir>();
        case brushKindBitmap:
            return std::make_unique<ArrayBrushParaBitmap>();
        case brushKindHard:
            return std::make_unique<ArrayBrushParaHard>();
        case brushKindLine:
            return std::make_unique<ArrayBrushParaLine>();
        default:
            return nullptr;
    }
}

// Does nothing for a null block or when the list has no working record.
void ArrayBrushParaBase::setWorkingFromBlock(const BrushParaBase* block) {
    if (block && working_) working_->setBlock(block);
}

}  // namespace JQ
