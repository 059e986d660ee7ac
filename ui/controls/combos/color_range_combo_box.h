#pragma once
// The colour-range list of the colour-range adjustment: twelve fixed rows, two of them separators,
// each other row a swatch whose pure-blue pixels take the row's background, then its name. The item
// index is the value the owner reads.

#include <QImage>
#include <QString>
#include <array>

#include "ui/controls/combos/separator_combo_box.h"

class FCATSColorComboBox : public SeparatorComboBox {
  public:
    static constexpr int kRowCount = 12;

    explicit FCATSColorComboBox(QWidget* parent = nullptr, uint32_t controlId = 0);

    // The row's name as the owner adds it, whether it is a separator, and its swatch (null for a
    // separator).
    static QString rowText(int row);
    static bool rowIsSeparator(int row);
    const QImage& swatch(int row) const;
    // Adds the twelve rows, as the owning dialog does.
    void addRows();

    bool isSeparatorItem(int index) const override;
    void drawItem(QPainter& painter, const ComboItemDraw& item) override;

  private:
    std::array<QImage, kRowCount> swatches_;
};
