#pragma once
// The preset grids of the pen pages: C x 2 cells of 34 x 32 pixels, each the picture of one
// preset of the attached list, scrolled by rows through the page's scroll bar. A click picks the
// current preset (code 1 to the page); a right click opens the page's preset menu. The grid owns
// neither the list nor the scroll bar. Its top row stays within the list's rows whenever the
// count changes.

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "tools/params/brush/array_brush_para_base.h"

// One entry of a grid's context menu: command id and text; id 0 is a separator.
struct PenMenuEntry {
    int id;
    const char* text;
};

// Who runs the commands of a grid's menu (the page), and which of them it can run now.
class PenMenuOwner {
  public:
    virtual ~PenMenuOwner() = default;
    virtual void runPenCommand(int id) = 0;
    virtual bool penCommandEnabled(int /*id*/) const { return true; }
};

class CcPresetGrid : public QWidget {
  public:
    static constexpr int kCellWidth = 34;
    static constexpr int kCellHeight = 32;
    static constexpr int kVisibleRows = 2;
    static constexpr uint32_t kPicked = 1;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int controlId() const { return controlId_; }
    JQ::ArrayBrushParaBase* presetList() const { return list_; }

    void setScrollBar(QScrollBar* bar) { scrollBar_ = bar; }
    // Stores the list, recomputes rows and the scroll bar, repaints and tells the page (code 1).
    void setPresetList(JQ::ArrayBrushParaBase* list);
    // Inserts at index (appended for any index outside the list); false without list or record.
    bool insertPreset(std::unique_ptr<JQ::DataBrushParaBase> record, int32_t index);
    // The preset at index, the last one for an index outside the list; false on an empty list.
    bool removePreset(int32_t index);
    bool scrollToRow(int32_t row);
    // After the list's contents were replaced from a file.
    void refreshRows();
    // The current preset, or the list's working record; requires an attached list.
    JQ::DataBrushParaBase* currentPreset() const;
    // Picks a preset: false (nothing changed) outside the list or on the current one.
    bool selectPreset(int32_t index);

    // Setters of the current preset's values: nothing when unchanged.
    void setDiameter(int32_t v);
    void setStep(int32_t v);
    void setDensity(int32_t v);
    void setRotate(int32_t v);
    void setAmplitudeWidth(int32_t v);
    void setAmplitudeHeight(int32_t v);

    // The cell under a client point: -1 in gaps and outside.
    int cellAt(QPoint p) const;
    QRect cellRect(int cell) const;
    // The picture of one preset for a cell of the given side.
    virtual QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const = 0;
    // Whether cells carry the diameter.
    virtual bool showsDiameter() const { return true; }
    int menuId() const { return menuId_; }
    const std::vector<PenMenuEntry>& menuEntries() const { return menuEntries_; }

  protected:
    CcPresetGrid(QWidget* parent, int controlId, int columns, int menuId,
                 std::vector<PenMenuEntry> menuEntries);
    // One open menu per grid class.
    virtual bool& menuOpen() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void updateRows();
    void drawCell(QPainter& painter, int cell);
    void drawFrame(QPainter& painter);
    void repaintPreset(int32_t index);
    void openMenu(QPoint globalPos);

    JQ::ArrayBrushParaBase* list_ = nullptr;
    int32_t rows_ = 0;
    QPointer<QScrollBar> scrollBar_;
    int controlId_;
    int columns_;
    int menuId_;
    std::vector<PenMenuEntry> menuEntries_;
};

class CcBrushList : public CcPresetGrid {
  public:
    CcBrushList(QWidget* parent, int controlId);
    QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const override;

  protected:
    bool& menuOpen() const override;
};

class CcAirList : public CcPresetGrid {
  public:
    CcAirList(QWidget* parent, int controlId);
    QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const override;

  protected:
    bool& menuOpen() const override;
};

class CcHardList : public CcPresetGrid {
  public:
    CcHardList(QWidget* parent, int controlId);
    QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const override;

  protected:
    bool& menuOpen() const override;
};

class CcLineList : public CcPresetGrid {
  public:
    CcLineList(QWidget* parent, int controlId);
    QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const override;

  protected:
    bool& menuOpen() const override;
};

class CcBitmapList : public CcPresetGrid {
  public:
    CcBitmapList(QWidget* parent, int controlId);
    QImage presetPicture(const JQ::DataBrushParaBase& record, int side) const override;
    bool showsDiameter() const override { return false; }

  protected:
    bool& menuOpen() const override;
};

// Ids of the pen pages' preset commands.
enum PenCommand : int {
    kPenCmdResetSamples = 34861,
    kPenCmdRegisterBrush = 34862,
    kPenCmdDeleteBrush = 34859,
    kPenCmdToggleHandles = 34858,
    kPenCmdRegisterSelection = 34860,
    kPenCmdLoadSamples = 34929,
    kPenCmdSaveSamples = 34928,
    kPenCmdReplaceSamples = 34927,
};
