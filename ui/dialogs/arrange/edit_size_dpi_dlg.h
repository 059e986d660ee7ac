/*
 * Holds the resolution dialog's widgets and its link object. The constructor fills controls_ and
 * SizeLinkFields takes a copy; the dialog keeps its own so that enableBySize can reach the same
 * widgets.
 */
#pragma once
// The image-resolution dialog (template 157, "画像解像度"): the new image size by value or
// percentage, the resolution, keep aspect and fixed file size, with memory estimates.

#include <memory>

#include "app/dialog_params/edit_size_dpi_params.h"
#include "ui/dialogs/arrange/size_link_fields.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class CEditSizeDpiDlg : public ParamsDialog<EditSizeDpiParams> {
  public:
    // The two label ids also serve, in decimal form, as the object names by which the constructor
    // finds the labels.
    enum ControlId : int {
        kUnit = 1487,
        kWidthPercent = 1489,
        kWidth = 1483,
        kWidthLabel = 1480,
        kHeightPercent = 1493,
        kHeight = 1484,
        kHeightLabel = 1481,
        kResolution = 1485,
        kOldWidth = 2938,
        kOldHeight = 2939,
        kOldResolution = 2940,
        kEstimateNow = 2950,
        kEstimateAfter = 2952,
        kKeepAspect = 1490,
        kFixedFileSize = 1491,
    };
    explicit CEditSizeDpiDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    // Runs on every change of the resolution text, so it must cope with half-typed numbers.
    void onResolution();
    void enableBySize();

    std::unique_ptr<SizeLinkFields> fields_;
    SizeLinkFields::Controls controls_;
    QLineEdit* resolution_ = nullptr;
    QCheckBox* fixed_ = nullptr;
    // Width and height captions, greyed together with their fields.
    QLabel* labels_[2] = {};
    QLabel* oldResolution_ = nullptr;
    QLabel* estimateNow_ = nullptr;
    QLabel* estimateAfter_ = nullptr;
};
