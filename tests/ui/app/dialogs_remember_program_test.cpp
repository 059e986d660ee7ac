// Every dialog that keeps its values in the dialog-data store, as a user meets it in the running
// program: opened from its menu command, one value changed as a user changes it (a number typed
// over, a list's next row, a choice clicked) and OK pressed, the dialog opens again on the values
// it was confirmed with; after the program ended and started again on the same settings folders
// it still does. The dialogs whose values follow the document (画像ｻｲｽﾞ, 画像解像度) show the
// document's new values on reopening instead. Each dialog opens with the focus on its first
// number field, its text selected, so that a number typed and Return arrive; its drop-down lists
// drop below their fields.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "filters/filter_makers.h"
#include "filters/filter_table.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/colour/adjust/edit_adjustment_layer.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/view_filter_wiring.h"
#include "ui/view/zud_view.h"

namespace dialogs_remember_program_test {

using appuitest::pumpUntil;

constexpr int kRememberedWidth = 72, kRememberedHeight = 56;

// Values of a dialog's controls by control id: edits' texts, lists' rows, checked buttons.
using Values = std::map<QString, QString>;

Values valuesOf(const QDialog& dialog) {
    Values values;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        bool numbered = false;
        w->objectName().toInt(&numbered);
        if (!numbered) continue;
        const QString id = w->objectName();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            values[id] = edit->text();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            values[id] = QString::number(list->currentIndex());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            values[id] = button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    }
    return values;
}

std::string describe(const Values& values) {
    std::string out;
    for (const auto& [id, value] : values)
        out += id.toStdString() + "=" + value.toStdString() + " ";
    return out;
}

// The controls a user can reach with Tab, in that order.
std::vector<QWidget*> reachable(QDialog& dialog) {
    std::vector<QWidget*> out;
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
        bool numbered = false;
        w->objectName().toInt(&numbered);
        if (numbered && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            out.push_back(w);
        if (out.size() > 200) break;
    }
    return out;
}

std::string describeControls(QDialog& dialog) {
    std::string out;
    for (QWidget* w : reachable(dialog))
        out +=
            std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + " ";
    return out;
}

bool hasField(QDialog& dialog) {
    for (QWidget* w : reachable(dialog))
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly()) return true;
    return false;
}

bool isPreviewBox(const QWidget* w) {
    const auto* box = qobject_cast<const QCheckBox*>(w);
    return box && box->text().contains(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"));
}

// A number one step from the one shown, written as the field writes it.
QString nextNumber(const QString& text, int step) {
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    if (!isNumber) return {};
    const qsizetype point = text.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(text.trimmed().size() - point - 1);
    return QString::number(value + step, 'f', decimals);
}

// Changes one value as a user does: a number typed over (one up, else one down), else the next
// row of a list, else a choice not yet made, else a check box (the preview box aside). True
// when the dialog's values then differ from `before`.
bool changeOneValue(QDialog& dialog, const Values& before, int only) {
    std::vector<QWidget*> controls = reachable(dialog);
    if (only) std::erase_if(controls, [&](QWidget* w) { return w->objectName().toInt() != only; });
    auto settled = [&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Tab);
        QApplication::processEvents();
        return valuesOf(dialog) != before;
    };
    for (QWidget* w : controls)
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly())
            for (int step : {1, -1}) {
                // Away from the nearer end of the usual ranges (0..100, 0..255), so the number
                // typed is one the field keeps.
                if (edit->text().toDouble() >= 50) step = -step;
                const QString typed = nextNumber(edit->text(), step);
                if (typed.isEmpty()) break;
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, typed);
                if (settled(edit)) return true;
            }
    for (QWidget* w : controls)
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->count() > 1) {
            list->setFocus();
            QTest::keyClick(list,
                            list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
            if (settled(list)) return true;
        }
    // Tab reaches only a group's chosen button; the arrow keys and the mouse reach the others.
    for (QRadioButton* choice : dialog.findChildren<QRadioButton*>())
        if (choice->isVisible() && choice->isEnabled() && !choice->isChecked() &&
            (!only || choice->objectName().toInt() == only)) {
            choice->click();
            if (settled(choice)) return true;
        }
    for (QWidget* w : controls)
        if (auto* box = qobject_cast<QCheckBox*>(w); box && !isPreviewBox(box)) {
            box->click();
            if (settled(box)) return true;
        }
    return false;
}

QAbstractButton* buttonOf(QDialog& dialog, int id) {
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>(QString::number(id)))
        if (b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

// The dialog's drop-down lists that, opened, do not drop below their fields (each list is
// opened and closed again, nothing chosen).
std::vector<std::string> listsOverTheirFields(QDialog& dialog) {
    std::vector<std::string> over;
    for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
        if (!list->isVisible() || !list->isEnabled() || list->count() < 2) continue;
        list->showPopup();
        QAbstractItemView* view = list->view();
        if (!pumpUntil([&] { return view->isVisible(); }, 2000)) continue;
        const int fieldBottom = list->mapToGlobal(QPoint(0, list->height())).y();
        const QModelIndex first = list->model()->index(0, list->modelColumn());
        if (view->viewport()->mapToGlobal(view->visualRect(first).topLeft()).y() < fieldBottom - 1)
            over.push_back(list->objectName().toStdString());
        list->hidePopup();
        pumpUntil([&] { return !view->isVisible(); }, 2000);
    }
    return over;
}

// What one opening of a dialog showed and what was done with it.
struct Opening {
    int dialogs = 0;
    QString title;
    Values shown;      // as it opened
    Values confirmed;  // as OK found it
    bool changed = false;
    std::string controls;   // what Tab reaches
    bool hasField = false;  // a field to type into
    // Typing: the control that had the focus, whether it was a field with its text selected,
    // what was typed there and whether Return ended the dialog.
    QString focusId;
    bool focusOnSelectedField = false;
    QString typed;
    bool returnClosed = false;
    // Cancelled: its lists that lie over their fields when opened.
    std::vector<std::string> listsOver;
    std::vector<std::string> messages;
    // Pushed to its ends: OK never took the values, nor the bounds its messages named.
    bool refusedEnds = false;
    // Controls greyed as it opened (a field the chosen kind does not use).
    std::set<QString> greyed;
};

// How the driver answers a dialog: one value changed and OK; a number typed where the focus is
// and Return; Cancel; every value at the top or the bottom of what it takes, and OK.
enum class Answer { change, typeAndReturn, cancel, highest, lowest };

// Every field, list and check box (the preview box aside) at one end: a number far beyond the
// end typed into each field, each list on its last (first) row, each box on (off).
void pushToEnds(QDialog& dialog, bool high) {
    const QString typed = high ? QStringLiteral("99999999") : QStringLiteral("-99999999");
    for (QWidget* w : reachable(dialog)) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly()) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // A field that refuses the sign has 0 or more at its bottom.
            if (!high && !edit->text().startsWith(u'-')) {
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("0"));
            }
            QTest::keyClick(edit, Qt::Key_Tab);
        } else if (auto* list = qobject_cast<QComboBox*>(w);
                   list && list->count() > 1 && !list->isEditable()) {
            list->setFocus();
            QTest::keyClick(list, high ? Qt::Key_End : Qt::Key_Home);
        } else if (auto* box = qobject_cast<QCheckBox*>(w); box && !isPreviewBox(box)) {
            if (box->isChecked() != high) box->click();
        }
        QApplication::processEvents();
    }
}

// The largest (smallest) number a range message names, as written there.
QString boundIn(const std::string& message, bool high) {
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
    QString best;
    auto it = number.globalMatch(QString::fromStdString(message));
    while (it.hasNext()) {
        const QString n = it.next().captured();
        if (best.isEmpty() ||
            (high ? n.toDouble() > best.toDouble() : n.toDouble() < best.toDouble()))
            best = n;
    }
    return best;
}

// Answers the first dialog the program opens as told. Message boxes get their default button.
class DialogDriver {
  public:
    DialogDriver(Answer answer, int control) : answer_(answer), control_(control) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
        // A timer does not fire again while its own handler runs: messages that the dialog's OK
        // shows inside the handler are answered by another.
        messages_.setInterval(5);
        QObject::connect(&messages_, &QTimer::timeout, [this] { answerMessage(); });
        messages_.start();
    }
    Opening opening;

  private:
    bool answerMessage() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answeredBox_ || !box->isVisible()) return false;
        answeredBox_ = box;
        opening.messages.push_back(box->text().toStdString());
        if (box->defaultButton())
            box->defaultButton()->click();
        else
            box->reject();
        return true;
    }

    // OK until the dialog takes it: each range message's bound typed into the field it names
    // (the one with the focus). What OK found the last time is what was confirmed.
    void confirmAtEnds(QDialog& dialog, bool high) {
        QPointer<QDialog> alive(&dialog);
        for (int tries = 0; tries < 60; ++tries) {
            opening.confirmed = valuesOf(dialog);
            const size_t said = opening.messages.size();
            if (QAbstractButton* ok = buttonOf(dialog, 1))
                ok->click();
            else
                dialog.accept();
            QApplication::processEvents();
            if (!alive || !alive->isVisible()) return;
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!field) break;
            // A field that takes no sign refuses one, some without a word: its bottom is 0 or
            // above, and 0 brings the range message.
            QString bound = QStringLiteral("0");
            if (opening.messages.size() != said) {
                if (const QString named = boundIn(opening.messages.back(), high); !named.isEmpty())
                    bound = named;
            } else if (high || field->text() == bound) {
                break;
            }
            field->selectAll();
            QTest::keyClicks(field, bound);
        }
        opening.refusedEnds = true;
        if (alive) alive->reject();
    }

    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (answerMessage()) return;
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || dialog == answered_ || !dialog->isVisible()) return;
        if (answer_ == Answer::typeAndReturn && QApplication::activeWindow() != dialog &&
            ++waits_ < 200) {
            // The keys go to the active window: the window system's activation first.
            if (waits_ == 100) dialog->activateWindow();
            return;
        }
        answered_ = dialog;
        ++opening.dialogs;
        opening.title = dialog->windowTitle();
        opening.shown = valuesOf(*dialog);
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (!w->isEnabled()) opening.greyed.insert(w->objectName());
        opening.controls = describeControls(*dialog);
        opening.hasField = hasField(*dialog);
        if (answer_ == Answer::typeAndReturn) {
            typeAndReturn(*dialog);
            return;
        }
        if (answer_ == Answer::highest || answer_ == Answer::lowest) {
            pushToEnds(*dialog, answer_ == Answer::highest);
            confirmAtEnds(*dialog, answer_ == Answer::highest);
            return;
        }
        if (answer_ == Answer::change) {
            opening.changed = changeOneValue(*dialog, opening.shown, control_);
            opening.confirmed = valuesOf(*dialog);
            if (QAbstractButton* ok = buttonOf(*dialog, 1))
                ok->click();
            else
                dialog->accept();
            return;
        }
        opening.listsOver = listsOverTheirFields(*dialog);
        if (QAbstractButton* cancel = buttonOf(*dialog, 2))
            cancel->click();
        else
            dialog->reject();
    }

    void typeAndReturn(QDialog& dialog) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != &dialog) focus = &dialog;
        opening.focusId = focus->objectName();
        auto* field = qobject_cast<QLineEdit*>(focus);
        opening.focusOnSelectedField =
            field && !field->text().isEmpty() && field->selectedText() == field->text();
        opening.typed =
            field ? nextNumber(field->text(), field->text().toDouble() >= 50 ? -1 : 1) : QString();
        if (opening.typed.isEmpty()) opening.typed = QStringLiteral("7");
        QPointer<QDialog> alive(&dialog);
        QTest::keyClicks(focus, opening.typed);
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        opening.returnClosed = !alive || !alive->isVisible();
        if (alive && alive->isVisible()) alive->reject();
    }

    Answer answer_;
    int control_;
    QTimer timer_;
    QTimer messages_;
    QDialog* answered_ = nullptr;
    QPointer<QMessageBox> answeredBox_;
    int waits_ = 0;
};

// One dialog of the sweep: its menu command, the commands that make it applicable first, and
// whether its values come back after a restart (false: they follow the document, which the
// restart opens afresh from its file).
struct Case {
    uint32_t command;
    std::vector<uint32_t> before;
    bool afterRestart = true;
    const char* what = "";
    // the control to change, when not the first one found
    int control = 0;
    // false: the dialog keeps nothing, by its own rule (typing checks the focus and Return)
    bool keeps = true;
    // With a control named: only it is compared (the others follow the document).
    bool onlyControl = false;
    // A tool whose click on the picture opens the dialog, in place of the command.
    int32_t tool = 0;
    // Controls whose confirmed values do not come back by the dialog's own rule (they follow
    // the document, or always open as they were).
    std::vector<int> unkept = {};
};

// The Filter menu's dialogs whose OK ends without the OK flag, so that their block is never
// stored (the tone curve's runner sets it up without storing): they reopen as first stored.
const std::set<uint32_t> kNeverStored{
    33406,                                            // tone curve
    35153, 35147, 35148, 35151, 35157, 35158, 35149,  // blind, blot, bubble, carpet, cellophane,
    35156, 35161, 33438, 35160, 35145, 35155, 33455,  // pen, polar, mesh, metallic, mosaic, neon,
    35154, 35144, 33439, 35152,                       // pastel, ripples, scroll, slash, paving,
};                                                    // tile, winding

std::vector<Case> filterCases(bool storedOnly) {
    std::vector<Case> cases;
    for (const FilterTableRow& row : FilterTable) {
        const bool stored = !kNeverStored.contains(uint32_t(row.id));
        // Emboss keeps only a direction set on its pad, which no key reaches and no control
        // shows.
        if (row.id == 33428) continue;
        if (stored || !storedOnly)
            cases.push_back({.command = uint32_t(row.id),
                             .before = {},
                             .afterRestart = true,
                             .what = "filter",
                             .control = 0,
                             .keeps = stored,
                             .onlyControl = false,
                             .tool = 0});
    }
    return cases;
}

// The view's and the document's dialogs, in an order where each leaves the next applicable.
std::vector<Case> viewCases() {
    return {
        {33106, {}, true, "塗りつぶし"},
        {33505, {kDeselect}, true, "色域指定選択"},
        {33219, {}, false, "ｸﾞﾘｯﾄﾞ: the view's grid, which a new view starts anew"},
        {33108, {kSelectAll}, true, "境界線を描く"},
        {33511, {kSelectAll}, true, "境界をぼかす"},
        {33512, {kSelectAll}, true, "境界線"},
        {33513, {kSelectAll}, true, "拡張"},
        {33514, {kSelectAll}, true, "縮小"},
        {33307, {kSelectAll}, true, "角度指定回転"},
        {33312,
         {kSelectAll},
         true,
         "倍率指定拡大･縮小: the size is the selection's",
         1423,
         true,
         false,
         0,
         {1406, 1408, 1410, 1412}},
        {33515, {kSelectAll, kToFloat}, true, "ﾏｯﾃｨﾝｸﾞ"},
        {33109, {kDeselect}, false, "画像解像度: the picture's new width", 1483, true, true},
        {33110, {}, false, "画像ｻｲｽﾞ: the picture's new width", 1502, true, true},
        {35043, {}, true, "ICCﾌﾟﾛﾌｧｲﾙ設定"},
        {57600, {}, true, "新規作成"},
    };
}

// Dialogs with number fields that keep no block: only where the focus opens and Return count.
std::vector<Case> unkeptCases() {
    auto unkept = [](uint32_t command, const char* what) {
        return Case{.command = command,
                    .before = {},
                    .afterRestart = false,
                    .what = what,
                    .control = 0,
                    .keeps = false,
                    .onlyControl = false,
                    .tool = 0};
    };
    return {
        unkept(33209, "ｽﾞｰﾑ > ｶｽﾀﾑ"),     unkept(33009, "環境設定"),
        unkept(57605, "ﾍﾟｰｼﾞ設定"),       unkept(33704, "ﾌﾗｸﾀﾙ"),
        unkept(33705, "複数色ｸﾞﾗﾃﾞｰｼｮﾝ"), unkept(35140, "4色ｸﾞﾗﾃﾞｰｼｮﾝ"),
        unkept(35166, "渦巻き"),
    };
}

// The text tool's dialog, opened by the tool's click on the picture.
std::vector<Case> toolCases() {
    return {Case{.command = 0,
                 .before = {},
                 .afterRestart = true,
                 .what = "ﾃｷｽﾄ: the text tool's click",
                 .control = 0,
                 .keeps = true,
                 .onlyControl = false,
                 .tool = 2604,
                 // "実体表示" always opens off after the block is loaded.
                 .unkept = {1692}}};
}

class DialogsRemember : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        registerFilterCommandMakers();
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
        installViewFilterSeams();
        QImage image(kRememberedWidth, kRememberedHeight, QImage::Format_RGB32);
        std::mt19937 rng(5);
        for (int y = 0; y < kRememberedHeight; ++y)
            for (int x = 0; x < kRememberedWidth; ++x)
                image.setPixel(x, y, qRgb(int(rng() % 256), int(rng() % 256), int(rng() % 256)));
        picture = files() / "picture.png";
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    }
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
        registerFilterCommandMakers();
    }

    void start() {
        ASSERT_TRUE(startProgram({picture.string()}));
        frame = app->m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    }

    bool idle() {
        auto* doc = dynamic_cast<CZudDoc*>(frame->GetActiveDocument());
        return !QApplication::activeModalWidget() && (!doc || doc->busy == 0);
    }

    // The case's command as its menu item sends it, after the commands it needs.
    Opening open(const Case& c, Answer answer) {
        for (uint32_t command : c.before) {
            frame->routeCommand(command);
            pumpUntil([this] { return idle(); });
        }
        DialogDriver driver(answer, c.control);
        if (c.tool) {
            // The tool's click on the picture opens its dialog.
            getCommandPanel().selectTool(c.tool);
            auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
            EXPECT_NE(view, nullptr);
            if (view) {
                appuitest::sendDocumentMouse(*view, QEvent::MouseButtonPress, 10, 10);
                appuitest::sendDocumentMouse(*view, QEvent::MouseButtonRelease, 10, 10);
            }
        } else {
            EXPECT_TRUE(frame->queryCommand(c.command).enabled()) << c.what;
            frame->routeCommand(c.command);
        }
        EXPECT_TRUE(pumpUntil([this] { return idle(); }, 30000)) << c.what;
        return driver.opening;
    }

    // Each case changed and confirmed, then reopened; the program ended and started again, each
    // case reopened once more.
    void sweep(const std::vector<Case>& cases) {
        start();
        std::map<uint32_t, Values> confirmed;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.command) + " " + c.what);
            const Opening first = open(c, Answer::change);
            ASSERT_EQ(first.dialogs, 1) << (first.messages.empty() ? "" : first.messages[0]);
            ASSERT_TRUE(first.changed)
                << "nothing to change in " << first.title.toStdString() << ": " << first.controls;
            confirmed[c.command] = first.confirmed;
            Opening again = open(c, Answer::cancel);
            ASSERT_EQ(again.dialogs, 1);
            if (c.onlyControl) {
                const QString id = QString::number(c.control);
                EXPECT_EQ(again.shown[id].toStdString(), first.confirmed.at(id).toStdString())
                    << first.title.toStdString() << " reopened";
                continue;
            }
            EXPECT_EQ(describe(again.shown), describe(first.confirmed))
                << first.title.toStdString() << " reopened; it opened first with "
                << describe(first.shown);
        }
        stop();
        start();
        for (const Case& c : cases) {
            if (!c.afterRestart) continue;
            SCOPED_TRACE(std::to_string(c.command) + " " + c.what + " after a restart");
            const Opening after = open(c, Answer::cancel);
            ASSERT_EQ(after.dialogs, 1);
            EXPECT_EQ(describe(after.shown), describe(confirmed[c.command]))
                << after.title.toStdString();
        }
    }

    // The values of `values` whose controls OK left with a value of their own: a field that
    // still shows what was typed beyond its end holds the end it limited that to, unseen.
    // Left out too: what the case names as following the document or as not kept, and what is
    // greyed.
    static Values settled(const Values& values, const Values& confirmed, const Case& c,
                          const std::set<QString>& greyed) {
        static const QRegularExpression beyond(QStringLiteral("^-?9*$"));
        Values out;
        for (const auto& [id, value] : values)
            if (!beyond.match(confirmed.count(id) ? confirmed.at(id) : QString()).hasMatch() &&
                !greyed.contains(id) &&
                std::find(c.unkept.begin(), c.unkept.end(), id.toInt()) == c.unkept.end())
                out[id] = value;
        return out;
    }

    // Each case with every value at its top (or bottom) end and OK: it reopens on what OK took
    // and, after the program ended and started again, on what it reopened on before.
    void sweepEnds(const std::vector<Case>& cases, bool high) {
        start();
        std::map<uint32_t, Values> confirmed;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.command) + " " + c.what + (high ? " top" : " bottom"));
            const Opening first = open(c, high ? Answer::highest : Answer::lowest);
            ASSERT_EQ(first.dialogs, 1) << (first.messages.empty() ? "" : first.messages[0]);
            EXPECT_FALSE(first.refusedEnds)
                << first.title.toStdString() << " took no value at its ends: "
                << (first.messages.empty() ? "" : first.messages.back());
            const Opening again = open(c, Answer::cancel);
            ASSERT_EQ(again.dialogs, 1);
            std::set<QString> greyed = first.greyed;
            greyed.insert(again.greyed.begin(), again.greyed.end());
            EXPECT_EQ(describe(settled(again.shown, first.confirmed, c, greyed)),
                      describe(settled(first.confirmed, first.confirmed, c, greyed)))
                << first.title.toStdString() << " reopened";
            confirmed[c.command] = again.shown;
        }
        stop();
        start();
        for (const Case& c : cases) {
            if (!c.afterRestart) continue;
            SCOPED_TRACE(std::to_string(c.command) + " " + c.what + (high ? " top" : " bottom") +
                         " after a restart");
            const Opening after = open(c, Answer::cancel);
            ASSERT_EQ(after.dialogs, 1);
            EXPECT_EQ(describe(after.shown), describe(confirmed[c.command]))
                << after.title.toStdString();
        }
    }

    // The picture the program starts on carries this resolution.
    void pictureAt(int dpi) {
        QImage image(QString::fromStdString(picture.string()));
        const int perMetre = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    }

    // Each case opened, a number typed where the focus is and Return pressed: the focus was on a
    // field with its text selected, Return confirmed, and the dialog reopens with the number.
    void typeInto(const std::vector<Case>& cases) {
        start();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.command) + " " + c.what);
            const Opening typed = open(c, Answer::typeAndReturn);
            ASSERT_EQ(typed.dialogs, 1) << (typed.messages.empty() ? "" : typed.messages[0]);
            EXPECT_TRUE(typed.returnClosed) << typed.title.toStdString();
            const Opening again = open(c, Answer::cancel);
            ASSERT_EQ(again.dialogs, 1);
            EXPECT_TRUE(again.listsOver.empty())
                << typed.title.toStdString() << ": the list " << again.listsOver.front()
                << " lies over its field";
            // A dialog of lists and choices only has no number to type.
            if (!typed.hasField) continue;
            EXPECT_TRUE(typed.focusOnSelectedField)
                << typed.title.toStdString() << " opens with the focus on "
                << typed.focusId.toStdString() << " of " << typed.controls;
            // A case that names its control fills the other fields from the document.
            if (!c.keeps || (c.control && !c.onlyControl)) continue;
            EXPECT_EQ(again.shown.count(typed.focusId) ? again.shown.at(typed.focusId).toStdString()
                                                       : std::string("(none)"),
                      typed.typed.toStdString())
                << typed.title.toStdString() << ": the number typed into "
                << typed.focusId.toStdString();
        }
    }

    std::filesystem::path picture;
    CMDIFrameWnd* frame = nullptr;
};

TEST_F(DialogsRemember, TheFilterMenusDialogsReopenOnTheirConfirmedValuesAlsoAfterARestart) {
    sweep(filterCases(true));
}

TEST_F(DialogsRemember, TheViewsAndDocumentsDialogsReopenOnTheirConfirmedValues) {
    sweep(viewCases());
}

TEST_F(DialogsRemember, TheTextToolsDialogReopensOnItsConfirmedValues) {
    sweep(toolCases());
}

// The view's and the document's dialogs whose values are kept, without those whose top end
// makes a picture of 15000 pixels a side.
std::vector<Case> keptViewCases(bool high) {
    std::vector<Case> cases = viewCases();
    std::erase_if(cases, [high](const Case& c) {
        return c.onlyControl || (high && (c.command == 57600 || c.command == 33312));
    });
    return cases;
}

TEST_F(DialogsRemember, TheFilterMenusDialogsKeepTheEndsOfTheirValuesAcrossARestart) {
    sweepEnds(filterCases(true), true);
    stop();
    sweepEnds(filterCases(true), false);
}

TEST_F(DialogsRemember, TheViewsAndToolsDialogsKeepTheEndsOfTheirValuesAcrossARestart) {
    for (const bool high : {true, false}) {
        // The tool first: the last view case makes a new picture, which may be 1 pixel.
        std::vector<Case> cases = toolCases();
        const std::vector<Case> view = keptViewCases(high);
        cases.insert(cases.end(), view.begin(), view.end());
        sweepEnds(cases, high);
        stop();
    }
}

// A document may carry a resolution beyond what the resolution fields take (here from its
// file): the dialogs that keep the document's resolution in their block keep their values.
TEST_F(DialogsRemember, TheViewsAndToolsDialogsKeepTheirValuesOnAFinePicture) {
    pictureAt(4000);
    std::vector<Case> cases = toolCases();
    const std::vector<Case> view = keptViewCases(false);
    cases.insert(cases.end(), view.begin(), view.end());
    sweepEnds(cases, false);
}

// An adjustment layer's editor runs the Filter menu's window over the layer's own values: its
// OK leaves the menu's remembered values as they were, in this run and the next.
TEST_F(DialogsRemember, EditingAnAdjustmentLayerLeavesTheMenusValues) {
    const Case menu{.command = 33410,
                    .before = {},
                    .afterRestart = true,
                    .what = "単一色相に変換",
                    .control = 1674,
                    .keeps = true,
                    .onlyControl = true,
                    .tool = 0};
    start();
    const Opening confirmed = open(menu, Answer::change);
    ASSERT_TRUE(confirmed.changed);
    const QString hue = confirmed.confirmed.at(QStringLiteral("1674"));

    // A "hls1" layer of hue 40 degrees, edited to 41 and confirmed.
    auto hls = std::make_unique<JQ::Pinsel::FilterHLS>();
    hls->mode = 1;
    hls->hue = 4000;
    auto layer = std::make_unique<JQ::FBitmapFilterPixBlk>(8, 8, 1);
    layer->setFilter(new JQ::Pinsel::AdjustmentFilter(std::move(hls)), true);
    std::unique_ptr<JQ::FBitmap> plane(JQ::FBitmap::createPlane(8, 8, 1, 16, nullptr));
    plane->setName(JQ::String("hls1"));
    layer->appendPlane(false);
    if (JQ::FBitmap* old = layer->plane(0)) {
        layer->setPlane(0, nullptr, false);
        delete old;
    }
    layer->setPlane(0, plane.release(), true);
    {
        DialogDriver editor(Answer::change, 1674);
        EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 1);
        ASSERT_EQ(editor.opening.dialogs, 1);
        EXPECT_EQ(editor.opening.shown.at(QStringLiteral("1674")).toStdString(), "40");
        EXPECT_NE(editor.opening.confirmed.at(QStringLiteral("1674")), hue);
    }

    Opening again = open(menu, Answer::cancel);
    EXPECT_EQ(again.shown[QStringLiteral("1674")].toStdString(), hue.toStdString());
    stop();
    start();
    Opening after = open(menu, Answer::cancel);
    EXPECT_EQ(after.shown[QStringLiteral("1674")].toStdString(), hue.toStdString())
        << "after a restart";
}

TEST_F(DialogsRemember, ANumberTypedAtTheOpeningFocusAndReturnArriveInTheFilterDialogs) {
    typeInto(filterCases(false));
}

TEST_F(DialogsRemember, ANumberTypedAtTheOpeningFocusAndReturnArriveInTheViewsDialogs) {
    typeInto(viewCases());
}

TEST_F(DialogsRemember, ANumberTypedAtTheOpeningFocusAndReturnArriveInTheOtherDialogs) {
    typeInto(unkeptCases());
}

}  // namespace dialogs_remember_program_test
