#pragma once
// The pen page of the magic wand and the paint can: which pixels the fill compares, and whether
// it reads the reference layer. Each tool keeps its own flood record.

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class PenPageHost;

namespace JQ {
class ArrayBrushParaBase;
class DataBrushParaBase;
}  // namespace JQ

class CpPenFloodBox : public QWidget {
  public:
    static constexpr int kDialogId = 857;
    static constexpr int kTargetComboId = 2934;
    static constexpr int kReferenceCheckId = 2935;

    explicit CpPenFloodBox(QWidget* parent);
    int helpContext() const { return 0x20000 + kDialogId; }
    void setHost(PenPageHost* host) { host_ = host; }

    // Shows the record's target and reference flag; the list is not used.
    void attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list);

    // The combo entry of a stored evaluation target, -1 for an unknown value; and back.
    static int entryOfTarget(int32_t target);
    static int32_t targetOfEntry(int entry);

    QComboBox* targetCombo() const { return combo_; }
    QCheckBox* referenceCheck() const { return check_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void onTargetChosen(int entry);
    void onReferenceClicked(bool checked);

    QComboBox* combo_ = nullptr;
    QCheckBox* check_ = nullptr;
    JQ::DataBrushParaBase* brush_ = nullptr;
    PenPageHost* host_ = nullptr;
    bool updating_ = false;
};
