/*
 * Gives book pages their shared behaviour: help ids and tool tips looked up by control id, layout
 * on resize, and focus handed back after a mouse release. Calls to the surrounding windows go
 * through one shared set of hooks, each tested before use.
 */
#include "ui/books/book_page.h"

#include <QMessageBox>
#include <QMouseEvent>

#include "platform/controls/control_id.h"
#include "ui/books/book_page_host.h"
#include "ui/books/book_texts.h"

BookPageHost& bookPageHost() {
    static BookPageHost host;
    return host;
}

BookPage::BookPage(QWidget* parent, int templateId) : QWidget(parent), templateId_(templateId) {
    platform::setControlId(*this, templateId);
}

uint32_t BookPage::helpIdAt(QPoint point) const {
    // Climbs from the innermost child towards the page, so a part without an id takes its nearest
    // parent's. Over bare page childAt gives null and the template's id answers.
    for (const QWidget* w = childAt(point); w && w != this; w = w->parentWidget()) {
        const int id = platform::controlIdOf(*w);
        if (id > 0) return bookControlHelpId(id);
    }
    return bookPageHelpId(templateId_);
}

void BookPage::applyToolTips() {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (const char* text = bookControlToolTip(platform::controlIdOf(*w)))
            w->setToolTip(QString::fromUtf8(text));
    }
}

void BookPage::giveFocusBack() {
    if (const auto& restore = bookPageHost().restoreMainFocus) restore();
}

void BookPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage(size());
}

void BookPage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    giveFocusBack();
    if (const auto& caption = bookPageHost().refreshCaption) caption();
}

void showBookMessage(const QString& text) {
    if (const auto& show = bookPageHost().showMessage) {
        show(text);
        return;
    }
    QMessageBox::information(nullptr, QString(), text, QMessageBox::Ok);
}
