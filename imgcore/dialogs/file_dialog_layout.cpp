// The layout of the open and save dialogs: the embedded file dialog stands where the
// template's control 1119 is; its list area and its name and type fields are lined up with
// the template, and its OK and Cancel buttons move to the template's places 1048 and 1049.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "imgcore/dialogs/embedded_file_dialog.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/w32_window.h"

namespace {

constexpr int kLayoutFrame = 1041;        // the frame around the standard controls
constexpr int kLayoutPanelsFrame = 2001;  // the frame of the panels below
constexpr int kLayoutPreviewSlot = 1050;  // the open dialog's preview corner
constexpr int kLayoutOkPlace = 1048;
constexpr int kLayoutCancelPlace = 1049;
constexpr int kLayoutPreviewGap = 4;  // pixels between the preview and the list area

QRect layoutRectOf(QWidget* host, int id) {
    QWidget* w = findControl(host, id);
    return w ? w->geometry() : QRect();
}

QRect layoutRectIn(QWidget* host, QWidget* w) {
    return QRect(w->mapTo(host, QPoint(0, 0)), w->size());
}

// Takes a widget out of the grid; its row, or -1 when the grid does not hold it.
int layoutTakeFromGrid(QGridLayout& grid, QWidget* w) {
    const int index = grid.indexOf(w);
    if (index < 0) return -1;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid.getItemPosition(index, &row, &column, &rows, &columns);
    grid.removeWidget(w);
    return row;
}

}  // namespace

int JQFileDialog::layout() {
    QWidget* host = widgetOf(window());
    EmbeddedFileDialog* fd = fileDialog_;
    auto* grid = fd ? qobject_cast<QGridLayout*>(fd->layout()) : nullptr;
    if (!host || !grid || !findControl(host, kLayoutFrame)) return 0;
    auto* list = fd->findChild<QWidget*>(QStringLiteral("splitter"));
    auto* nameLabel = fd->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    auto* typeLabel = fd->findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    QWidget* nameField = fd->nameEdit();
    auto* typeList = fd->findChild<QWidget*>(QStringLiteral("fileTypeCombo"));
    QDialogButtonBox* buttons = fd->buttonBox();
    if (!list || !nameLabel || !typeLabel || !nameField || !typeList || !buttons) return 0;

    // The list area starts under the folder list in the open dialog, leaving the column below
    // "Look in" to the preview; the name and type rows follow it, reach its right edge and
    // keep their labels beside them. The buttons leave for the template's places.
    const int columns = grid->columnCount();
    const int first = open_ ? 1 : 0;
    layoutTakeFromGrid(*grid, buttons);
    const int listRow = layoutTakeFromGrid(*grid, list);
    grid->addWidget(list, listRow, first, 1, columns - first);
    const int labelWidth = std::max(nameLabel->sizeHint().width(), typeLabel->sizeHint().width());
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{nameLabel, nameField},
                                std::pair<QLabel*, QWidget*>{typeLabel, typeList}}) {
        layoutTakeFromGrid(*grid, label);
        const int row = layoutTakeFromGrid(*grid, field);
        label->setFixedWidth(labelWidth);
        auto* line = new QHBoxLayout;
        line->addWidget(label);
        line->addWidget(field, 1);
        grid->addLayout(line, row, first, 1, columns - first);
    }
    grid->activate();

    // The frame reaches as far right of the list area as the reference lies right of the
    // frame's left edge, and down to the panels' frame less four dialog units.
    const POINT base = W32Window(window()).dialogBaseUnits();
    const int fourUnits = ::dialogToPixels(base, POINT{4, 0}).x;
    const QRect frame = layoutRectOf(host, kLayoutFrame);
    const QRect listArea = layoutRectIn(host, list);
    const int reference = open_ ? layoutRectOf(host, kLayoutPreviewSlot).left() : listArea.left();
    const int listRight = listArea.left() + listArea.width();
    int right = frame.left() + frame.width();
    if (right < listRight) {
        right = listRight + reference - frame.left();
    } else {
        // The list area (with the file dialog) ends that far inside the frame instead.
        fd->resize(fd->width() + right + frame.left() - reference - listRight, fd->height());
        grid->activate();
    }
    const int bottom = layoutRectOf(host, kLayoutPanelsFrame).top() - fourUnits;
    findControl(host, kLayoutFrame)
        ->setGeometry(frame.left(), frame.top(), right - frame.left(),
                      std::max(frame.height(), bottom - frame.top()));

    // The button places end at the frame's right edge; the buttons take them.
    QRect places;
    for (int id : {kLayoutOkPlace, kLayoutCancelPlace}) {
        QWidget* place = findControl(host, id);
        if (!place) continue;
        place->move(right - place->width(), place->y());
        places = places.united(place->geometry());
    }
    if (!places.isEmpty()) {
        buttons->setParent(host);
        buttons->setOrientation(Qt::Vertical);
        buttons->setGeometry(places);
        buttons->show();
    }
    // As wide as the frame with the same margin on both sides.
    host->resize(right + frame.left(), host->height());
    return 0;
}

void JQFileDialog::keepPreviewBesideList(QWidget* panel) {
    QWidget* host = widgetOf(window());
    auto* grid = fileDialog_ ? qobject_cast<QGridLayout*>(fileDialog_->layout()) : nullptr;
    auto* list =
        fileDialog_ ? fileDialog_->findChild<QWidget*>(QStringLiteral("splitter")) : nullptr;
    if (!host || !grid || !list || !panel) return;
    const int overlap =
        panel->geometry().right() + kLayoutPreviewGap - layoutRectIn(host, list).left();
    if (overlap <= 0) return;
    grid->setColumnMinimumWidth(0, grid->cellRect(0, 0).width() + overlap + 1);
    grid->activate();
}
