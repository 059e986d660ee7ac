/*
 * Makes the label and control pairs of the properties pages and gives the controls their ids.
 */
#include "ui/dialogs/doc_prop/prop_page_rows.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/controls/control_id.h"

void addPropRow(QGridLayout& grid, const QString& label, QWidget& control, int id) {
    // Qt counts an empty grid as one row, so the first pair lands in row 1.
    const int row = grid.rowCount();
    auto* caption = new QLabel(label, grid.parentWidget());
    // The buddy lets a mnemonic such as &T in the label move the focus to the control.
    caption->setBuddy(&control);
    grid.addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid.addWidget(&control, row, 1);
    platform::setControlId(control, id, label);
}

QLabel* makePropStatic(QWidget& page, int id) {
    auto* label = new QLabel(&page);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    platform::setControlId(*label, id, QString());
    return label;
}
