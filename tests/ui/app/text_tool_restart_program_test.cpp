// The text tool's dialog after a restart, as a user meets it: on a picture of some resolution,
// the tool's click opens the dialog, the user types a size at the end of what the field takes
// there (in points or in pixels) and sets every other control, OK; the program ends and starts
// again on the same picture and settings folders, and the tool's click shows what was confirmed,
// the text included.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/view/zud_view.h"

namespace text_tool_restart_program_test {

using appuitest::pumpUntil;

constexpr int32_t kToolText = 2604;

// What the dialog shows, by control id: fields' texts, lists' rows, checked buttons.
using Shown = std::map<std::string, std::string>;

Shown shownBy(QWidget& dialog) {
    Shown shown;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        bool numbered = false;
        w->objectName().toInt(&numbered);
        if (!numbered) continue;
        const std::string id = w->objectName().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            shown[id] = edit->text().toStdString();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            shown[id] = text->toPlainText().toStdString();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            shown[id] = list->currentText().toStdString();
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            shown[id] = button->isChecked() ? "on" : "off";
    }
    return shown;
}

std::string describe(const Shown& shown) {
    std::string out;
    for (const auto& [id, value] : shown) out += id + "=" + value.substr(0, 24) + " ";
    return out;
}

// One confirmation: the picture's resolution and what the user sets.
struct Settings {
    const char* why;
    int dpi;
    int unit;  // row of the unit list: 0 points, 1 pixels
    const char* size;
    const char* lineSpacing;
    const char* charSpacing;
    const char* opacity;
    int alignment;  // 0..5
    bool styled;    // bold, italic and anti-alias on
    int colour;     // row of the colour list
    bool newLayer;
    QString text;
};

void typeOver(QWidget& dialog, int id, const QString& typed) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

void setAll(QWidget& dialog, const Settings& s) {
    auto* unit = dialog.findChild<QComboBox*>(QString::number(StringPropDlg::kUnit));
    ASSERT_NE(unit, nullptr);
    unit->setFocus();
    if (unit->currentIndex() != s.unit)
        QTest::keyClick(unit, s.unit > unit->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(unit->currentIndex(), s.unit);
    typeOver(dialog, StringPropDlg::kSize, QString::fromLatin1(s.size));
    typeOver(dialog, StringPropDlg::kLineSpacing, QString::fromLatin1(s.lineSpacing));
    typeOver(dialog, StringPropDlg::kCharSpacing, QString::fromLatin1(s.charSpacing));
    typeOver(dialog, StringPropDlg::kOpacity, QString::fromLatin1(s.opacity));
    auto button = [&](int id) { return dialog.findChild<QAbstractButton*>(QString::number(id)); };
    button(StringPropDlg::kAlignFirst + s.alignment)->click();
    for (int id :
         {int(StringPropDlg::kBold), int(StringPropDlg::kItalic), int(StringPropDlg::kAntiAlias)})
        if (button(id)->isChecked() != s.styled) button(id)->click();
    auto* colour = dialog.findChild<QComboBox*>(QString::number(StringPropDlg::kColorList));
    ASSERT_NE(colour, nullptr);
    colour->setCurrentIndex(s.colour);
    button(s.newLayer ? StringPropDlg::kNewLayer : StringPropDlg::kCurrentLayer)->click();
    auto* text = dialog.findChild<QPlainTextEdit*>(QString::number(StringPropDlg::kText));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->selectAll();
    text->insertPlainText(s.text);
}

class TextToolRestart : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        if (app) getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    std::filesystem::path pictureAt(int dpi) {
        const std::filesystem::path path = files() / ("at" + std::to_string(dpi) + ".png");
        if (std::filesystem::exists(path)) return path;
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        const int perMetre = int(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // The program started on the picture, its view ready for the tool.
    void startOn(int dpi) {
        ASSERT_TRUE(startProgram({pictureAt(dpi).string()}));
        frame = app->m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CZudView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        const DocImageState* state = view->getDocState();
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->resolution, dpi);
    }

    // The tool's click; the dialog it opens gets the action, then OK (confirm) or Cancel.
    // What the dialog showed when it opened, and as OK found it.
    struct Opening {
        int dialogs = 0;
        Shown opened, confirmed;
        std::vector<std::string> messages;
    };
    Opening click(const std::function<void(QWidget&)>& action, bool confirm) {
        Opening o;
        QPointer<QWidget> answered;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                o.messages.push_back(box->text().toStdString());
                box->reject();
                return;
            }
            auto* dialog = dynamic_cast<StringPropDlg*>(modal);
            if (!dialog || dialog == answered || !dialog->isVisible()) return;
            answered = dialog;
            ++o.dialogs;
            o.opened = shownBy(*dialog);
            if (action) action(*dialog);
            o.confirmed = shownBy(*dialog);
            const int button = confirm ? StringPropDlg::kIdOk : StringPropDlg::kIdCancel;
            dialog->findChild<QAbstractButton*>(QString::number(button))->click();
        });
        timer.start();
        getCommandPanel().selectTool(kToolText);
        appuitest::sendDocumentMouse(*view, QEvent::MouseButtonPress, 5, 5);
        appuitest::sendDocumentMouse(*view, QEvent::MouseButtonRelease, 5, 5);
        pumpUntil([] { return !QApplication::activeModalWidget(); }, 20000);
        return o;
    }

    CMDIFrameWnd* frame = nullptr;
    CZudView* view = nullptr;
};

const QString kLongText(1023, u'w');
const QString kLines = QStringLiteral("文字の\n二行目 abc");

// Sizes at the ends of what the field takes, worked by hand from 8 and 2000 pixels:
// tenths = pixels x 720 / dpi, rounded (300 dpi: 19.2 and 4800; 96 dpi: 60 and 15000;
// 2400 dpi: 2.4 and 600, whose 2 tenths are 6.67 pixels, 7 when stored).
const Settings kRounds[] = {
    {"5.0 points at 300 dpi", 300, 0, "5.0", "0", "0", "100", 0, false, 0, false, "abc"},
    {"7.0 points at 96 dpi", 96, 0, "7.0", "0", "0", "100", 0, false, 0, false, "abc"},
    {"the smallest points at 300 dpi", 300, 0, "1.9", "-20", "200", "0", 5, true, 2, true, kLines},
    {"the largest points at 300 dpi", 300, 0, "480.0", "200", "-20", "100", 0, false, 0, false,
     "W"},
    {"the smallest points at 96 dpi", 96, 0, "6.0", "200", "200", "1", 3, true, 1, false,
     kLongText},
    {"the largest points at 96 dpi", 96, 0, "1500.0", "-20", "-20", "99", 4, false, 2, true, "W"},
    {"the smallest points at 2400 dpi", 2400, 0, "0.2", "0", "0", "50", 1, true, 0, true, kLines},
    {"the largest points at 2400 dpi", 2400, 0, "60.0", "0", "0", "50", 2, false, 1, false, "W"},
    {"the smallest points at 72 dpi", 72, 0, "8.0", "-20", "200", "0", 5, true, 2, true, kLines},
    {"the largest points at 72 dpi", 72, 0, "2000.0", "200", "-20", "100", 0, false, 0, false, "W"},
    {"the smallest pixels at 300 dpi", 300, 1, "8", "-20", "-20", "0", 2, true, 1, true, kLines},
    {"the largest pixels at 300 dpi", 300, 1, "2000", "200", "200", "100", 3, false, 2, false, "W"},
    {"the smallest pixels at 2400 dpi", 2400, 1, "8", "7", "-7", "3", 4, true, 0, true, kLines},
};

// The view keeps its record for the run, and a run in this process leaves it to the next: so
// the store a round confirmed is put back for the start after next, when the view holds the
// following round's settings, and only a loaded block can show the round's own.
TEST_F(TextToolRestart, WhatTheDialogAcceptedComesBackAtEveryResolutionAndUnit) {
    std::vector<Settings> rounds(std::begin(kRounds), std::end(kRounds));
    rounds.push_back({"what the view holds at the last check", 72, 0, "12.0", "1", "1", "77", 1,
                      false, 1, false, "last"});
    const std::filesystem::path store = folder / "env" / "DialogPos.dat";
    std::vector<Shown> confirmed(rounds.size());
    std::vector<std::string> stored(rounds.size() + 2);
    for (size_t k = 0; k < rounds.size() + 2; ++k) {
        startOn(k < rounds.size() ? rounds[k].dpi : 72);
        if (k >= 2) {
            SCOPED_TRACE(rounds[k - 2].why);
            const Opening again = click(nullptr, false);
            ASSERT_EQ(again.dialogs, 1);
            EXPECT_EQ(describe(again.opened), describe(confirmed[k - 2]));
            EXPECT_EQ(again.opened.at("1702"), confirmed[k - 2].at("1702"));
        }
        if (k < rounds.size()) {
            const Settings& s = rounds[k];
            SCOPED_TRACE(s.why);
            const Opening done = click([&](QWidget& dialog) { setAll(dialog, s); }, true);
            ASSERT_EQ(done.dialogs, 1);
            EXPECT_TRUE(done.messages.empty()) << done.messages.front();
            // What was typed is what the dialog held at OK.
            EXPECT_EQ(done.confirmed.at("1690"), s.size);
            EXPECT_EQ(done.confirmed.at("1702"), s.text.toStdString());
            confirmed[k] = done.confirmed;
        }
        stop();
        stored[k] = appuitest::readFile(store);
        if (k >= 1) appuitest::writeFile(store, stored[k - 1]);
    }
}

// The block the program stored for 5.0 points typed on a 300-dpi picture, in the dialog store's
// file as a tiny writer here lays it out: the header, one entry for the dialog with no position.
TEST_F(TextToolRestart, AStoredSmallSizeOfAFinerPictureOpensAsStored) {
    const std::string block = appuitest::readFile(LUMICRAFT_TEXT_TOOL_BLOCK);
    ASSERT_EQ(block.size(), 1120u);
    std::string file("Corvane\0vqz\0\0\0\0\0\x01\0", 18);
    file.resize(32, '\0');
    auto i32 = [&file](int32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(char(uint32_t(v) >> (8 * i)));
    };
    i32(1);
    i32(StringPropDlg::kTemplateId);
    i32(0xFFFF);
    i32(0xFFFF);
    i32(int32_t(block.size()));
    file += block;
    appuitest::writeFile(folder / "env" / "DialogPos.dat", file);

    startOn(300);
    const Opening opened = click(nullptr, false);
    ASSERT_EQ(opened.dialogs, 1);
    EXPECT_EQ(opened.opened.at("1690"), "5.0");
    EXPECT_EQ(opened.opened.at("1705"), "points");
    EXPECT_EQ(opened.opened.at("1702"), "xyz");
}

}  // namespace text_tool_restart_program_test
