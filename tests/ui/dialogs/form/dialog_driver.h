#pragma once
// Drives a dialog on the dialog base offscreen with keys and clicks, on a store of its own, and
// collects the messages it shows (answered OK).

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "app/env/dialog_data.h"
#include "ui/dialogs/ddx/message_answerer.h"

template <class Dialog>
struct DialogDriver {
    DialogDataList store;
    Dialog dialog;
    std::vector<QString> messages;

    explicit DialogDriver(const typename Dialog::Params& start = {}) {
        setDialogAnswerer({[this](QWidget*, const QString& text) { messages.push_back(text); },
                           [](QWidget*, const QString&) { return true; }});
        dialog.setDialogStore(&store);
        dialog.params = start;
        dialog.setUp(false, false);
        dialog.show();
    }
    ~DialogDriver() { setDialogAnswerer({}); }

    template <class W = QWidget>
    W* item(int id) {
        return dialog.template findChild<W*>(QString::number(id));
    }
    QString text(int id) { return item<QLineEdit>(id)->text(); }
    void type(int id, const char* typed) {
        QLineEdit* e = item<QLineEdit>(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromUtf8(typed));
    }
    void choose(int id, int row) {
        auto* c = item<QComboBox>(id);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(c, Qt::Key_Down);
    }
    void click(int id) {
        QTest::mouseClick(item<QAbstractButton>(id), Qt::LeftButton, {}, QPoint(4, 4));
    }
    // Presses OK; true when the dialog closed confirmed.
    bool ok() {
        click(1);
        return dialog.ok == 1 && !dialog.isVisible();
    }
};
