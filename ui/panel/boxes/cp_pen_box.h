#pragma once
// The pen box: the page of the current tool's brush kind (soft, air, bitmap, hard, line, image
// hose, flood), all pages stacked and one shown. It also lends the pages the layout of their common
// control rows.

#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>

#include "tools/params/panel/command_panel.h"
#include "ui/panel/pen/pen_page_host.h"

class CpPenTipPage;
class CpPenFloodBox;
class CpPenBitmapBox;
class CpPenImageBox;

class CpPenBox : public QWidget, public JQ::CommandPanelBoxes, public PenPageHost {
  public:
    static constexpr int kBoxId = 832;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 138;
    static constexpr int kHelpContext = 0x10000;

    // The pen sample commands are offered when the model has a way to ask for their files.
    CpPenBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);
    ~CpPenBox() override;

    // Shows the page of the brush's kind with the brush and list; no brush hides every page.
    void toolChanged(int32_t toolId, JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list);
    void penToolChanged(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) override;
    void reinstallTool() override;
    bool penSampleFilesAvailable() const override;
    bool importPenPresets() override { return model_.importPenPresets(); }
    bool exportPenPresets() override { return model_.exportPenPresets(); }
    bool replacePenPresets() override { return model_.replacePenPresets(); }
    bool resetPenPresets() override { return model_.resetPenPresets(); }

    // The page of a brush kind 1..7 (null for a kind without a page).
    QWidget* pageOfKind(int32_t kind) const;
    // The page shown, or null.
    QWidget* shownPage() const;
    JQ::DataBrushParaBase* currentBrush() const { return brush_; }
    JQ::ArrayBrushParaBase* currentList() const { return list_; }

    // The pages' common rows, placed at origin-relative client pixels with the panel's font.
    // A control id the page lacks is skipped.
    static void placePresetList(QWidget& page, int listId, int scrollBarId, QPoint origin = {});
    static void placePreview(QWidget& page, int previewId, QPoint origin = {});
    static void placeDiameterRow(QWidget& page, int labelId, int editId, int unitId, int sliderId,
                                 QPoint origin = {});
    static void placeStepRow(QWidget& page, int labelId, int sliderId, int editId,
                             QPoint origin = {});
    static void placeDensityRow(QWidget& page, int labelId, int editId, int spinId, int percentId,
                                QPoint origin = {});

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    JQ::CCommandPanel& model_;

  private:
    // Indexed by brush kind - 1.
    std::array<QWidget*, 7> pages_{};
    CpPenTipPage* tipPages_[4] = {};
    CpPenFloodBox* floodPage_ = nullptr;
    CpPenBitmapBox* bitmapPage_ = nullptr;
    CpPenImageBox* imagePage_ = nullptr;
    JQ::DataBrushParaBase* brush_ = nullptr;
    JQ::ArrayBrushParaBase* list_ = nullptr;
};
