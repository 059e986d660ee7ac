#pragma once
// The 3D geometry dialog: shape, size, density, scatter with its ratio, a colour source that
// copies one of the drawing colours into the record, the light's position and a light-colour
// swatch that opens the colour choice.
//
// Switching the colour source to or from the picture's own colours always previews; between
// two drawing colours only a different colour does.

#include <QObject>
#include <array>
#include <cstdint>
#include <span>

#include "engine/bitmap/values/fcolor16.h"
#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<313>::dialogTable();

class Filter3DGeometryDlg : public FilterTableDialog<313> {
  public:
    static constexpr int kSwatchId = 3596;

    Filter3DGeometryDlg(CFilterDialog& command, std::span<int32_t> record,
                        QWidget* parent = nullptr);

    // The drawing colours a colour source copies (colour 1, colour 2, background colour).
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third);

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void onFieldChanged(const FilterField& field) override;
    void updateEnabling() override;

  private:
    void chooseLightColour();

    std::array<JQ::FColor16, 3> colours_{JQ::FColor16(0, 0, 0, 0xFFFF),
                                         JQ::FColor16(0, 0, 0, 0xFFFF),
                                         JQ::FColor16(0, 0, 0, 0xFFFF)};
};
