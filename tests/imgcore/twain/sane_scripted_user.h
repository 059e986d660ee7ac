#pragma once
// A user at the scanner dialogs of our SANE source manager, driven by a timer: the source list
// of the setup (ｿｰｽの選択) and the source's window (ｽｷｬﾝ, 閉じる), found by their object names.
// Message boxes that come up are kept and closed. Shared by the library's tests and the program's.
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>

#include "imgcore/twain/w32twain.h"

// What the user does in the dialog on screen: Esc, pick test:0 and 選択 in the source list, or
// press ｽｷｬﾝ or 閉じる in the source's window.
enum class ScanAct { Esc, Pick, Scan, Close };

class ScriptedScanUser {
  public:
    // main: the program's window, which is never answered.
    explicit ScriptedScanUser(const QWidget* main) : m_main(main) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(5);
    }
    // The acts of the next command, in order.
    void expect(std::deque<ScanAct> acts) {
        m_acts = std::move(acts);
        m_messages.clear();
        m_gaveUp = false;
        m_clock.start();
    }
    size_t left() const { return m_acts.size(); }
    // The dialog for the next act never came; the running source was told to quit.
    bool gaveUp() const { return m_gaveUp; }
    const QStringList& messages() const { return m_messages; }

  private:
    void tick() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                m_messages << box->text();
                box->reject();
                return;
            }
        if (m_acts.empty()) return;
        const ScanAct act = m_acts.front();
        const bool inList = act == ScanAct::Esc || act == ScanAct::Pick;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == m_main) continue;
            auto* list = qobject_cast<QInputDialog*>(w);
            if (!list && !button(*w, "saneScan")) continue;
            // Esc goes to whichever of the two is up; the other acts to their own.
            if (act != ScanAct::Esc && inList != (list != nullptr)) continue;
            m_acts.pop_front();
            perform(act, *w, list);
            return;
        }
        if (m_clock.elapsed() > 20000) {
            m_gaveUp = true;
            m_acts.clear();
            W32Twain::postQuit();
        }
    }

    static QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QLatin1String(name));
    }

    static void perform(ScanAct act, QWidget& w, QInputDialog* list) {
        switch (act) {
            case ScanAct::Esc: {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&w, &press);
                break;
            }
            case ScanAct::Pick:
                list->setTextValue(QStringLiteral("test:0"));
                w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                break;
            case ScanAct::Scan:
                button(w, "saneScan")->click();
                break;
            case ScanAct::Close:
                button(w, "saneClose")->click();
                break;
        }
    }

    const QWidget* m_main;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::deque<ScanAct> m_acts;
    QStringList m_messages;
    bool m_gaveUp = false;
};
