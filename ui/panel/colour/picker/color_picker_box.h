#pragma once
// The colour picker page: one colour edited in RGB, HSV or CMYK through a plane, a component
// slider, a black slider and number edits, with a swatch, a history of eight colours and a
// button that adds the colour to the samples. Every change tells the parent (836, code 0).

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/controls/control_notify.h"
#include "tools/params/color_value.h"
#include "ui/panel/colour/box/colour_help.h"

class CcColorFrame;
class CcColorPickerFrame;
class FCustomColorSlider;
class QComboBox;
class QLabel;
class CcCmdButton;
class CcEditCtrl;
class QRadioButton;
namespace JQ {
class DataColorParaBase;
}

class CpColorPickerBox : public QWidget, public platform::NotifyReceiver, public ColourHelpPage {
  public:
    static constexpr int kDialogId = 836;
    static constexpr int kHistorySize = 8;

    // hideHistory: an embedding dialog shows no history swatches.
    explicit CpColorPickerBox(QWidget* parent, bool hideHistory = false);
    ~CpColorPickerBox() override;

    // Takes the colour (marked changed), shown in the current model or, with adoptModel, in
    // the colour's own; the parent is not told.
    void setColor(const JQ::ColorSpec& colour, bool adoptModel);
    // The record becomes a solid colour of the current colour.
    bool applyTo(JQ::DataColorParaBase* record);
    // The image view's left press: the colour goes to the front of the history when it changed.
    void pushHistory();
    void setBitDepth(int32_t bits);
    void refreshPlane();
    void setModel(int32_t model);

    // Where the add button puts a new sample record (none: the button does nothing).
    void setAddSample(std::function<void(std::unique_ptr<JQ::DataColorParaBase>)> add) {
        addSample_ = std::move(add);
    }
    bool hasAddSample() const { return bool(addSample_); }
    // The active document's bits per channel, 0 without a document (unset: none).
    void setActiveDepth(std::function<int32_t()> depth) { activeDepth_ = std::move(depth); }

    const JQ::ColorSpec& color() const { return colour_; }
    const std::array<JQ::ColorSpec, kHistorySize>& history() const { return history_; }
    int32_t model() const { return model_; }
    int32_t selectedComponent() const { return component_[size_t(model_)]; }
    bool display16() const { return display16_; }
    CcEditCtrl* edit(int index) const { return edits_[size_t(index)]; }
    CcColorPickerFrame* plane() const { return plane_; }
    FCustomColorSlider* componentSlider() const { return slider_; }
    // The help context of the control under the point.
    uint32_t helpHitTest(const QPoint& point) const override;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  private:
    void buildControls();
    void showValues();
    void editChanged(int index);
    void notifyChanged();
    void updateActiveDepth();
    // The selected component of the current model as the component slider holds it.
    int32_t componentValue();
    void paintComponentRamp(void* painter, const QRect& rect);
    void paintBlackRamp(void* painter, const QRect& rect);
    int32_t valueFormat() const;

    CcColorPickerFrame* plane_ = nullptr;
    FCustomColorSlider* slider_ = nullptr;
    FCustomColorSlider* blackSlider_ = nullptr;
    CcColorFrame* swatch_ = nullptr;
    std::array<CcColorFrame*, kHistorySize> historySwatches_{};
    QComboBox* combo_ = nullptr;
    std::array<QRadioButton*, 3> radios_{};
    QLabel* blackLabel_ = nullptr;
    std::array<CcEditCtrl*, 4> edits_{};
    std::array<QLabel*, 4> units_{};
    CcCmdButton* addButton_ = nullptr;

    JQ::ColorSpec colour_;
    std::array<JQ::ColorSpec, kHistorySize> history_{};
    std::array<int32_t, 3> component_{0, 0, 0};
    int32_t model_ = 0;
    bool changed_ = false;
    bool busy_ = false;
    bool hideHistory_ = false;
    bool display16_ = false;
    std::function<void(std::unique_ptr<JQ::DataColorParaBase>)> addSample_;
    std::function<int32_t()> activeDepth_;
};
