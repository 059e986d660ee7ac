/*
 * Keeps the samples as owned records in one template that serves both the colour and the tone
 * lists. Reading goes through readList, which hands each finished record to append; the selection
 * is an index into that array, with -1 for none. While nothing is selected the list's own record
 * stands in, and removeAt fills it when the selected sample goes.
 */
#include "ui/panel/colour/pages/sample_list_para.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace {

// The two records name their block accessor differently; these overloads give the template one
// name for both.
JQ::ColorParaBase& sampleBlockOf(JQ::DataColorParaBase& record) {
    return record.colorBlock();
}
JQ::ToneParaBase& sampleBlockOf(JQ::DataToneParaBase& record) {
    return record.toneBlock();
}

}  // namespace

template <class Record, class Block>
bool SampleListPara<Record, Block>::write(JQ::ARCBase& arc) {
    try {
        // readList takes the three numbers back in this same order.
        arc.writeInt(topRow);
        arc.writeInt(selected_);
        arc.writeInt(count());
    } catch (JQ::Err) {
        return false;
    }
    for (auto& element : elements_) {
        if (!Record::writeTagged(*element, arc)) return false;
    }
    return true;
}

template <class Record, class Block>
bool SampleListPara<Record, Block>::readList(JQ::ARCBase& arc, bool takeStoredPlace) {
    int32_t storedTop = 0;
    int32_t storedSelection = -1;
    int32_t storedCount = 0;
    try {
        arc.readInt(storedTop);
        arc.readInt(storedSelection);
        arc.readInt(storedCount);
    } catch (JQ::Err) {
        return false;
    }
    // Stored only after all three numbers were read, so a cut-off head leaves the place alone. It
    // must precede the elements: append turns a selection of -1 into 0, while a stored 3 stays 3.
    if (takeStoredPlace) {
        topRow = storedTop;
        selected_ = storedSelection;
    }
    // Elements are taken one by one as they read, so a count larger than the file allocates
    // nothing: the read simply ends at the first element that is not there.
    if (storedCount < 0) return false;
    for (int32_t i = 0; i < storedCount; ++i) {
        std::unique_ptr<Record> element = Record::readTagged(arc);
        if (!element) return false;
        append(std::move(element));
    }
    return true;
}

template <class Record, class Block>
bool SampleListPara<Record, Block>::read(JQ::ARCBase& arc) {
    return readList(arc, true);
}

template <class Record, class Block>
bool SampleListPara<Record, Block>::readAppend(JQ::ARCBase& arc) {
    return readList(arc, false);
}

template <class Record, class Block>
int32_t SampleListPara<Record, Block>::kindAt(int32_t index) const {
    if (index < 0 || index >= count()) return 0;
    return elements_[static_cast<size_t>(index)]->block().kind;
}

template <class Record, class Block>
Record* SampleListPara<Record, Block>::elementAt(int32_t index) {
    // -1 is also the value for no selection, so elementAt(selected()) still yields a record then.
    if (index == -1) return &ownRecord_;
    if (index < 0 || index >= count()) return nullptr;
    return elements_[static_cast<size_t>(index)].get();
}

template <class Record, class Block>
void SampleListPara<Record, Block>::append(std::unique_ptr<Record> record) {
    if (!record) return;
    elements_.push_back(std::move(record));
    // Selects the first sample, not the one just added, when nothing was selected.
    if (selected_ == -1) selected_ = 0;
}

template <class Record, class Block>
void SampleListPara<Record, Block>::setOwnRecord(const Block* block) {
    if (block) ownRecord_.setBlock(block);
}

template <class Record, class Block>
bool SampleListPara<Record, Block>::removeAt(int32_t index) {
    if (elements_.empty()) return false;
    if (index < 0 || index >= count()) index = count() - 1;
    auto at = elements_.begin() + index;
    if (index == selected_) {
        // The own record must take the fields before the erase below destroys the element.
        setOwnRecord(&sampleBlockOf(**at));
        selected_ = -1;
    }
    elements_.erase(at);
    return true;
}

template <class Record, class Block>
void SampleListPara<Record, Block>::clear() {
    while (!elements_.empty()) elements_.pop_back();
    topRow = 0;
    selected_ = -1;
}

// The target index counts after the sample is taken out: in A B C D, moving 0 to 2 gives B C A D.
template <class Record, class Block>
void SampleListPara<Record, Block>::move(int32_t from, int32_t to) {
    if (from < 0 || from >= count() || to < 0) return;
    std::unique_ptr<Record> taken = std::move(elements_[static_cast<size_t>(from)]);
    elements_.erase(elements_.begin() + from);
    // Moving 0 to 3 in a list of four leaves three, so 3 is past the end and the sample is
    // appended.
    if (to >= count()) {
        elements_.push_back(std::move(taken));
        if (selected_ == -1) selected_ = 0;
    } else {
        elements_.insert(elements_.begin() + to, std::move(taken));
        if (selected_ >= to) ++selected_;
    }
}

// The member bodies are in this file, so other files can link only against the pairs instantiated
// here.
template class SampleListPara<JQ::DataColorParaBase, JQ::ColorParaBase>;
template class SampleListPara<JQ::DataToneParaBase, JQ::ToneParaBase>;
