#pragma once
// The soft, air, hard and line pen pages: a preset grid, the current preset's preview and value
// rows (diameter; on the soft page step and density; on the air page strength). Picking a preset
// copies it into the tool's brush; editing a value changes the current preset and the tool's
// brush together; the tool is rebuilt so the next stroke paints with it. The four pages differ
// only by their tables.

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/controls/control_notify.h"
#include "ui/panel/pen/cc_brush_list.h"

class CcEditCtrl;
class CcTipView;
class CcAirView;
class FCustomSimpleSlider2;
class FCustomSpin;
class QLabel;
class QScrollBar;
class PenPageHost;

namespace JQ {
class ArrayBrushParaBase;
class DataBrushParaBase;
}  // namespace JQ

enum class PenValue { diameter, step, density };

struct PenValueRow {
    PenValue value;
    int labelId;
    const char* label;
    int editId;
    int controlId;  // slider, or the spin when spin is set
    bool spin;
    int unitId;  // 0: no unit label
    const char* unit;
    int editMin, editMax;
    int controlMin, controlMax, controlStart;
};

struct PenPageTable {
    int dialogId;
    int32_t kind;
    int gridId, scrollBarId, viewId;
    std::vector<PenValueRow> rows;
    bool handles;  // the preview turns and squeezes (soft, air)
    // The diameter slider's release leaves the focus in the panel (hard, line).
    bool diameterKeepsFocus;
};

class CpPenTipPage : public QWidget, public platform::NotifyReceiver, public PenMenuOwner {
  public:
    ~CpPenTipPage() override;

    int dialogId() const { return table_.dialogId; }
    int helpContext() const { return 0x20000 + table_.dialogId; }
    void setHost(PenPageHost* host) { host_ = host; }

    // Takes the tool's brush and shows the list when it is of the page's kind.
    void attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list);
    // Copies the current preset's values into the tool's brush.
    void syncToolBrush();

    CcPresetGrid* grid() const { return grid_; }
    CcTipView* preview() const { return view_; }
    JQ::DataBrushParaBase* toolBrush() const { return brush_; }
    bool updating() const { return updating_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void runPenCommand(int id) override;
    bool penCommandEnabled(int id) const override;

  protected:
    CpPenTipPage(QWidget* parent, PenPageTable table);
    // Makes the controls around the subclass's grid and preview and lays them out.
    void build(CcPresetGrid* grid, CcTipView* view);

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct RowControls {
        QLabel* label = nullptr;
        CcEditCtrl* edit = nullptr;
        FCustomSimpleSlider2* slider = nullptr;
        FCustomSpin* spin = nullptr;
        QLabel* unit = nullptr;
    };

    void layOut();
    void onPicked();
    void onHandlesReleased();
    void onEditChanged(size_t row);
    void onControlValue(size_t row, int32_t position, bool rebuild, bool restoreFocus);
    void showValues(const JQ::DataBrushParaBase& p);
    void setControlPosition(size_t row, int32_t value);
    void registerBrush();
    void deleteBrush();
    void afterPresetFiles(bool changed);
    void reinstall();

    static int32_t valueOf(const JQ::DataBrushParaBase& r, PenValue v);
    static void setValueOf(JQ::DataBrushParaBase& r, PenValue v, int32_t value);
    void setPresetValue(PenValue v, int32_t value);

    PenPageTable table_;
    CcPresetGrid* grid_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CcTipView* view_ = nullptr;
    std::vector<RowControls> rows_;
    JQ::DataBrushParaBase* brush_ = nullptr;
    PenPageHost* host_ = nullptr;
    bool updating_ = false;
};

class CpPenBrushBox : public CpPenTipPage {
  public:
    explicit CpPenBrushBox(QWidget* parent);
};

class CpPenAirBox : public CpPenTipPage {
  public:
    explicit CpPenAirBox(QWidget* parent);
};

class CpPenHardBox : public CpPenTipPage {
  public:
    explicit CpPenHardBox(QWidget* parent);
};

class CpPenLineBox : public CpPenTipPage {
  public:
    explicit CpPenLineBox(QWidget* parent);
};
