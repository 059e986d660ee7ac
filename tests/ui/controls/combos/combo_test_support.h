#pragma once
// Shared pieces of the combo box tests: a parent that records the selection notices with the box's
// selection at that moment, a fixed font, and one list row drawn through the box's own delegate.

#include "platform/controls/control_notify.h"
#include "ui/controls/combos/owner_draw_combo_box.h"

#include <gtest/gtest.h>
#include <QAbstractItemDelegate>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <vector>

struct ComboNotice {
    uint32_t controlId;
    uint32_t code;
    int selection;  // the box's current index when the parent heard of it
};

class ComboRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        const auto* box = dynamic_cast<QComboBox*>(hdr.window);
        notices.push_back({id, hdr.code, box != nullptr ? box->currentIndex() : -2});
    }
    std::vector<ComboNotice> notices;
};

inline QFont comboTestFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// A row of the list, as the popup draws it, on a white image.
inline QImage comboRowImage(OwnerDrawComboBox& box, int index, int width, bool selected) {
    QImage image(width, box.itemHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    if (selected) option.state |= QStyle::State_Selected;
    QPainter painter(&image);
    box.itemDelegate()->paint(&painter, option, box.model()->index(index, 0));
    return image;
}

// Text as the host draws it: from the top of its cell, in the given font.
inline void comboTestText(QPainter& painter, const QFont& font, int x, int top, const QString& text,
                          const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(x, top + QFontMetrics(font).ascent()), text);
}

// Equal pictures, or the first pixel that differs.
inline ::testing::AssertionResult sameComboImage(const QImage& drawn, const QImage& expected) {
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is "
                       << QString::number(a.pixel(x, y), 16).toStdString() << ", expected "
                       << QString::number(b.pixel(x, y), 16).toStdString();
    return ::testing::AssertionSuccess();
}
