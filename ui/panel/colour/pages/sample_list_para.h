#pragma once
// The colour and tone sample lists: owning arrays of drawing-colour or tone records in display
// order, plus the list's own record, which keeps the block of a removed selected sample.

#include <memory>
#include <vector>

#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/pages/sample_list_model.h"

template <class Record, class Block>
class SampleListPara : public SampleListModel {
  public:
    bool write(JQ::ARCBase& arc) override;
    bool read(JQ::ARCBase& arc) override;
    bool readAppend(JQ::ARCBase& arc) override;

    int32_t count() const override { return static_cast<int32_t>(elements_.size()); }
    int32_t kindAt(int32_t index) const override;
    bool removeAt(int32_t index) override;
    void clear() override;
    void move(int32_t from, int32_t to) override;

    // A sample at a valid index, the own record for -1, else null.
    Record* elementAt(int32_t index);
    // Takes the record as the last sample; a list without selection selects sample 0.
    void append(std::unique_ptr<Record> record);
    // The own record takes the block's fields; nothing for null.
    void setOwnRecord(const Block* block);

  protected:
    const Record* sampleAt(int32_t index) const {
        return index >= 0 && index < count() ? elements_[static_cast<size_t>(index)].get()
                                             : nullptr;
    }

  private:
    bool readList(JQ::ARCBase& arc, bool takeStoredPlace);

    std::vector<std::unique_ptr<Record>> elements_;
    Record ownRecord_;
};

class CcColorSampleListPara final
    : public SampleListPara<JQ::DataColorParaBase, JQ::ColorParaBase> {
  public:
    // Solid colours fill the cell, gradients show their ramp, textures their image tiled.
    void drawSample(QPainter& painter, int32_t index, const QRect& cell) const override;
    void showInPopup(CPopupColorDlg& popup, int32_t index, QPoint at) const override;
};

class CcToneSampleListPara final : public SampleListPara<JQ::DataToneParaBase, JQ::ToneParaBase> {
  public:
    void drawSample(QPainter& painter, int32_t index, const QRect& cell) const override;
    void showInPopup(CPopupColorDlg& popup, int32_t index, QPoint at) const override;
};
