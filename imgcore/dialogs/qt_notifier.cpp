/*
 * Puts notices and yes/no questions to the user in Qt message boxes, or writes them to standard
 * error where no box can be shown. show() and ask() both check this first, then go through
 * notifierRunBox(), which blocks until the box is closed. A question that cannot be shown is
 * answered with its default. QtNotifierInstall makes the one shared notifier the current one and
 * hands back the previous one when it is destroyed.
 */
#include "imgcore/dialogs/qt_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

namespace {

bool notifierCanShowBoxes() {
    // Widgets need a full QApplication and its own thread; a plain QCoreApplication fails this
    // cast and so counts as unable to show boxes.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// The window a box belongs to: the active one (a menu's or tooltip's own window gives way to
// the window it belongs to), else the modal one.
QWidget* notifierBoxOwner() {
    QWidget* owner = QApplication::activeWindow();
    // Climbs from a submenu through its parent menus to the window that opened them. A popup
    // without a parent ends the loop and is replaced by the modal widget, which may be null; the
    // box then has no owner.
    while (owner && owner->windowType() == Qt::Popup && owner->parentWidget())
        owner = owner->parentWidget()->window();
    if (!owner || owner->windowType() == Qt::Popup) owner = QApplication::activeModalWidget();
    return owner;
}

QMessageBox::Icon notifierIcon(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::Error:
            return QMessageBox::Critical;
        case NoticeKind::Warning:
            return QMessageBox::Warning;
        case NoticeKind::Info:
            break;
    }
    // Info arrives here, as would a value outside the listed kinds.
    return QMessageBox::Information;
}

void notifierNameButton(QMessageBox& box, QMessageBox::StandardButton which, const char* text,
                        int id) {
    QAbstractButton* button = box.button(which);
    // The box has only the buttons it was asked for, so the caller can name all three kinds and
    // the absent ones are skipped.
    if (!button) return;
    button->setText(QString::fromUtf8(text));
    button->setAccessibleName(QString::fromUtf8(text));
    // The id serves only as the object's name; it does not change what exec() returns.
    button->setObjectName(QString::number(id));
}

int notifierRunBox(NoticeKind kind, const char* caption, const char* text,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
    QMessageBox box(notifierIcon(kind), QString::fromUtf8(caption ? caption : ""),
                    QString::fromUtf8(text ? text : ""), buttons, notifierBoxOwner());
    notifierNameButton(box, QMessageBox::Ok, "OK", IDOK_BUTTON);
    notifierNameButton(box, QMessageBox::Yes, "はい", IDYES_BUTTON);
    notifierNameButton(box, QMessageBox::No, "いいえ", IDNO_BUTTON);
    box.setDefaultButton(byDefault);
    // The result is Qt's StandardButton value, not one of the ids given above, which is why ask()
    // compares it with QMessageBox::Yes.
    return box.exec();
}

void notifierToStandardError(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}

}  // namespace

void QtNotifier::show(NoticeKind kind, const char* caption, const char* text) {
    if (!notifierCanShowBoxes()) return notifierToStandardError(caption, text);
    notifierRunBox(kind, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtNotifier::ask(NoticeKind kind, const char* caption, const char* text,
                     DefaultAnswer byDefault) {
    if (!notifierCanShowBoxes()) {
        notifierToStandardError(caption, text);
        // Nobody can answer here, so the caller's default decides and the code does not wait.
        return byDefault == DefaultAnswer::Yes;
    }
    const QMessageBox::StandardButton preset =
        byDefault == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No;
    // Any result other than Yes counts as no.
    return notifierRunBox(kind, caption, text, QMessageBox::Yes | QMessageBox::No, preset) ==
           QMessageBox::Yes;
}

QtNotifier& qtNotifier() {
    // Built on first use and the same object from then on, which lets the uninstall step recognise
    // it by address.
    static QtNotifier notifier;
    return notifier;
}

// What install() returns is kept, because the destructor passes it back to install().
QtNotifierInstall::QtNotifierInstall() : previous_(Notifier::install(&qtNotifier())) {}

QtNotifierInstall::~QtNotifierInstall() {
    // Another install made meanwhile stays; only our own is taken back.
    if (&Notifier::current() == &qtNotifier()) Notifier::install(previous_);
}
