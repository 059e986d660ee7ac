/*
 * Offers a printer's papers in a drop-down list that can take over the place of a list already in
 * a dialog. Filling reads the papers from the printer directory into a vector, and each row stores
 * its index into that vector; lookups and selection go through that index.
 */
#include "ui/print/print_paper_combo_box.h"

#include <QLayout>
#include <memory>

#include "platform/controls/control_id.h"
#include "platform/print/printer_directory.h"

namespace {

// Printers name a paper in at most 64 characters.
constexpr int kPaperNameLength = 64;

}  // namespace

FPrintPaperComboBox::FPrintPaperComboBox(QWidget* parent) : QComboBox(parent) {}

bool FPrintPaperComboBox::attach(int controlId, QWidget* dialog) {
    if (!dialog) return false;
    // Controls are found by object name, which is the control number written as text.
    auto* old = dialog->findChild<QComboBox*>(QString::number(controlId));
    if (!old || old == this) return false;
    QWidget* holder = old->parentWidget();
    setParent(holder);
    setGeometry(old->geometry());
    // The layout hands back the item that held the old list; it is ours to delete.
    if (holder && holder->layout())
        std::unique_ptr<QLayoutItem> replaced(holder->layout()->replaceWidget(old, this));
    // Gives this list the number the old one had, so later lookups by it can find this one.
    platform::setControlId(*this, controlId, QString());
    // Reparenting hides a widget, so visibility is copied again here, before the old list is
    // itself hidden.
    setHidden(old->isHidden());
    setEnabled(old->isEnabled());
    old->hide();
    // deleteLater waits for the event loop; until then a search by number could still find the old
    // list under its name.
    old->setObjectName(QString());
    old->deleteLater();
    return true;
}

bool FPrintPaperComboBox::fill(const std::string& device, const std::string& port) {
    // Both are emptied before the directory is asked, so a failed fill leaves an empty list, not
    // the last printer's papers.
    clear();
    papers_.clear();
    const auto papers = platform::printerDirectory().papers(device, port);
    if (!papers) return false;
    for (const platform::PrinterPaper& paper : *papers) {
        const QString name = QString::fromStdString(paper.name).left(kPaperNameLength);
        papers_.push_back({name, paper.width, paper.height, paper.id});
        addItem(name, int(papers_.size() - 1));
    }
    return true;
}

const FPrintPaperComboBox::tagFPRINTPAPERINFO* FPrintPaperComboBox::itemAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    const int slot = itemData(index).toInt();
    return slot >= 0 && size_t(slot) < papers_.size() ? &papers_[size_t(slot)] : nullptr;
}

int FPrintPaperComboBox::selectedPaperId() const {
    const tagFPRINTPAPERINFO* paper = itemAt(currentIndex());
    return paper ? int(paper->paperId) : -1;
}

bool FPrintPaperComboBox::selectPaperId(int id) {
    // An id of 65545 keeps its low 16 bits and selects paper 9. With no match the selection stays
    // as it was.
    const uint16_t wanted = uint16_t(id & 0xFFFF);
    for (int i = 0; i < count(); ++i) {
        if (itemAt(i)->paperId != wanted) continue;
        setCurrentIndex(i);
        return true;
    }
    return false;
}
