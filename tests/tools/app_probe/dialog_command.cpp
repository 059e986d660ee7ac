/*
 * Opens one dialog by its numeric id and plays command-line actions on it with simulated keys and
 * clicks. makeDialogRun() supplies a DialogRun that hides the kind of dialog; an optional block or
 * record is loaded before open(), then the actions run in argument order against its window(). The
 * first ok that the dialog accepts prints the result and ends the run. A bad argument stops it at
 * once with the usage code.
 */
#include "tests/tools/app_probe/dialog_command.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/app_probe/app_probe.h"
#include "tests/tools/app_probe/dialog_runs.h"
#include "ui/dialogs/ddx/message_answerer.h"

namespace app_probe {

namespace {

// Covers both an explicit cancel and actions that run out with no accepted ok, so a caller sees
// the two as one outcome.
constexpr int exitCancelled = 3;

int dialogUsage(const char* why) {
    std::fprintf(stderr, "app_probe dialog: %s\n", why);
    return exitUsage;
}

// Two digits make one byte, so "0aff" appends 10 and 255, and an odd length is refused. Empty text
// succeeds with no bytes. After a refusal the bytes read so far stay in out, so use it only on
// true.
bool hexBytes(const char* text, std::vector<uint8_t>& out) {
    const size_t n = std::strlen(text);
    if (n % 2) return false;
    for (size_t i = 0; i < n; i += 2) {
        const char pair[3] = {text[i], text[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(pair, &end, 16);
        if (*end) return false;
        out.push_back(uint8_t(v));
    }
    return true;
}

bool fileBytes(const char* path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// "ID:VALUE" into its parts.
bool idAndValue(const char* text, int& id, std::string& value) {
    const char* colon = std::strchr(text, ':');
    if (!colon) return false;
    long n = 0;
    if (!parseInt(std::string(text, colon).c_str(), 1, 65535, n)) return false;
    id = int(n);
    // The split is at the first colon: "12:a:b" gives 12 and "a:b", and "12:" gives an empty
    // value.
    value = colon + 1;
    return true;
}

QWidget* controlOf(QWidget& window, int id) {
    return window.findChild<QWidget*>(QString::number(id));
}

// Edit text typed over, list row chosen with the keys, check or radio button clicked to the state.
bool setControl(QWidget& control, const std::string& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->setFocus();
        edit->selectAll();
        // Delete clears the selected text on its own, so an empty value empties the field; typing
        // alone would send no key for it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(value));
        return true;
    }
    // A text field: "\n" in the value breaks a line.
    if (auto* field = qobject_cast<QPlainTextEdit*>(&control)) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // The separator is the two characters backslash and n, not a line feed: a\nb is typed as
        // "a", Return, "b".
        const QStringList lines = QString::fromStdString(value).split(QStringLiteral("\\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, lines[i]);
        }
        return true;
    }
    long n = 0;
    if (auto* list = qobject_cast<QComboBox*>(&control)) {
        // The last row is count() - 1; for an empty list that is -1, below the lower bound, so no
        // row fits.
        if (!parseInt(value.c_str(), 0, list->count() - 1, n)) return false;
        list->setFocus();
        // Home gives a known starting row, so the number of Down keys equals the row index: 2 is
        // Home, Down, Down.
        QTest::keyClick(list, Qt::Key_Home);
        for (long i = 0; i < n; ++i) QTest::keyClick(list, Qt::Key_Down);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        if (!button->isCheckable() || !parseInt(value.c_str(), 0, 1, n)) return false;
        // A click toggles a check box, so one already in the wanted state is left alone. The click
        // lands 4 pixels from the left edge, near the mark even when the control is wider than its
        // label.
        if (button->isChecked() != (n == 1))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        return true;
    }
    return false;
}

// Prints "state ID ENABLED CHECKED TEXT": an enabled, checked box 40 labelled Grid gives "state 40
// 1 1 Grid". Line feeds turn back into the form setControl() splits, which keeps the output on one
// line.
void printState(QWidget& control, int id) {
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        text = edit->text();
    else if (auto* field = qobject_cast<QPlainTextEdit*>(&control))
        text = field->toPlainText().replace(u'\n', QStringLiteral("\\n"));
    else if (auto* list = qobject_cast<QComboBox*>(&control))
        text = list->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        text = button->text();
    else
        text = control.accessibleName();
    const auto* button = qobject_cast<QAbstractButton*>(&control);
    std::printf("state %d %d %d %s\n", id, control.isEnabled() ? 1 : 0,
                button && button->isChecked() ? 1 : 0, text.toUtf8().constData());
}

}  // namespace

int dialogCommand(int argc, char** argv) {
    if (argc < 1) return dialogUsage("a dialog id is needed");
    long id = 0;
    if (!parseInt(argv[0], 1, 65535, id)) return dialogUsage("the dialog id is a number");
    // Offscreen unless the caller chose a platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    char name[] = "app_probe";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    // Made after the QApplication, because widgets need one, and destroyed before it as the later
    // local. The argc and argv locals come earlier still, since QApplication keeps using them.
    std::unique_ptr<DialogRun> run = makeDialogRun(int(id));
    if (!run) return dialogUsage("no dialog has that id");
    int first = 1;
    if (argc > 1) {
        std::vector<uint8_t> bytes;
        bool given = false;
        if (const char* f = optionValue(argv[1], "block")) {
            if (!fileBytes(f, bytes)) return dialogUsage("the block file cannot be read");
            given = true;
        } else if (const char* hex = optionValue(argv[1], "record")) {
            if (!hexBytes(hex, bytes)) return dialogUsage("the record is hexadecimal bytes");
            given = true;
        }
        if (given) {
            first = 2;
            if (!run->load(bytes)) {
                std::fprintf(stderr, "app_probe dialog: the block of %zu bytes is refused\n",
                             bytes.size());
                return exitRefused;
            }
        }
    }
    // Every message is shown on stdout and answered OK (a question: yes).
    setDialogAnswerer({[](QWidget*, const QString& text) {
                           std::printf("message %s\n", text.toUtf8().constData());
                       },
                       [](QWidget*, const QString& text) {
                           std::printf("message %s\n", text.toUtf8().constData());
                           return true;
                       }});
    run->open();
    for (int i = first; i < argc; ++i) {
        const char* a = argv[i];
        int control = 0;
        std::string value;
        if (const char* v = optionValue(a, "set")) {
            if (!idAndValue(v, control, value)) return dialogUsage("set=ID:VALUE");
            QWidget* w = controlOf(run->window(), control);
            if (!w) return dialogUsage("set: no control has that id");
            if (!setControl(*w, value)) return dialogUsage("set: a value the control cannot take");
        } else if (const char* c = optionValue(a, "click")) {
            long n = 0;
            if (!parseInt(c, 1, 65535, n)) return dialogUsage("click=ID");
            auto* b = qobject_cast<QAbstractButton*>(controlOf(run->window(), int(n)));
            if (!b) return dialogUsage("click: no button has that id");
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        } else if (const char* s = optionValue(a, "state")) {
            long n = 0;
            if (!parseInt(s, 1, 65535, n)) return dialogUsage("state=ID");
            QWidget* w = controlOf(run->window(), int(n));
            if (!w) return dialogUsage("state: no control has that id");
            printState(*w, int(n));
        } else if (std::strcmp(a, "ok") == 0) {
            // A refused ok is not an error: the loop goes on, so "ok set=5:10 ok" can correct a
            // field and confirm on the second try.
            if (run->ok()) {
                std::printf("%s\n", run->result().c_str());
                return exitOk;
            }
        } else if (std::strcmp(a, "cancel") == 0) {
            return exitCancelled;
        } else {
            return dialogUsage("actions: set=ID:VALUE click=ID state=ID ok cancel");
        }
        std::fflush(stdout);
    }
    // Never confirmed.
    return exitCancelled;
}

}  // namespace app_probe
