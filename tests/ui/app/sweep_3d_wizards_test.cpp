// The two 3D wizards as a user meets them in the program: Tools > "ﾏｯﾋﾟﾝｸﾞ(&M)..." and
// "3D文字(&D)..." over an open picture, their two pages, and "完了" dropping the drawing onto the
// picture as a float in one undo step, with the engine's progress a row a step under the wait
// cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/forwarding_book_shell.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "tools/params/panel/command_panel.h"
#include "tools3d/scene/tool3d_mapping_data.h"
#include "tools3d/text/tool3d_string_data.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/program/program_panel.h"
#include "ui/tools3d/tool3d_mapping_dlg.h"
#include "ui/tools3d/tool3d_string_dlg.h"

namespace {

using appuitest::pumpUntil;

// Drives the mapping and text wizards through their menu commands and checks both what the dialogs
// show and what they leave in the document. Each test starts the program on a small picture, and
// runFromTheMenu then sends the command while a timer answers the wizard from inside that same
// call, so the checks after it see the finished result. Controls are found by numeric id. The
// wizards' values live in settings shared by the tests, so the fixture resets them first and the
// tests read them directly, even while a wizard is up.
constexpr uint32_t kMapping = 33703, kText = 33702;

// The program's own shell, with every progress call noted (and whether the wait cursor was up).
class ProgressNotes : public appuitest::ForwardingBookShell {
  public:
    // One progress call as it arrived. A total of 0 is the call that clears the bar.
    struct Call {
        int32_t total, done;
        bool waiting;
    };
    std::vector<Call> calls;

    // Samples the cursor before passing the call on, so the note shows the state the caller had
    // set up. overrideCursor is null when no override is active, hence the test before its shape
    // is read.
    void showProgress(int32_t total, int32_t done) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        calls.push_back({total, done, cursor && cursor->shape() == Qt::WaitCursor});
        ForwardingBookShell::showProgress(total, done);
    }
};

// Hidden widgets are passed over, because a closed dialog can stay among the top-level widgets
// until it is destroyed. Null means not up yet, and the poll in runFromTheMenu relies on that.
template <typename Wizard = Tool3DMappingDlg>
Wizard* openWizard() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = dynamic_cast<Wizard*>(w); wizard && wizard->isVisible()) return wizard;
    return nullptr;
}

// A control's object name is its id in decimal. Both name and class must match, so a wrong type
// gives null just as a wrong id does; asking for QWidget finds the control whatever its class.
template <typename T>
T* child(QWidget* parent, int id) {
    return parent->findChild<T*>(QString::number(id));
}

class Sweep3DWizardsProgram : public appuitest::ProgramTest {
  protected:
    // Settings outlive the wizard that changed them, even a cancelled one, so without this reset
    // one test's values would show up in the next one's dialog. The current and the last rendered
    // copies are both put back.
    void SetUp() override {
        ProgramTest::SetUp();
        currentMappingSettings() = Tool3DMappingData();
        lastRenderedMappingSettings() = Tool3DMappingData();
        currentStringSettings() = Tool3DStringData();
        lastRenderedStringSettings() = Tool3DStringData();
    }

    // The 120 x 90 size matters: the tests expect a dropped float to be centred on 60, 45. The
    // save is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::filesystem::path picture() {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(qRgb(20, 120, 40));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Runs the menu command; `onOpen` gets the wizard once it is up and answers it.
    template <typename Wizard = Tool3DMappingDlg>
    void runFromTheMenu(const std::function<void(Wizard&)>& onOpen, uint32_t command = kMapping) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        // The command does not return while its wizard is open, so the answer has to come from a
        // timer that the wizard's own event loop runs. For the same reason onOpen must close the
        // wizard, or routeCommand below never comes back.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            Wizard* wizard = openWizard<Wizard>();
            // Being visible is not enough. Waiting for the wizard to be the active modal widget
            // keeps onOpen from running while a message box is in front of it.
            if (!wizard || QApplication::activeModalWidget() != wizard) return;
            // Stopped before onOpen runs, because a click in there can open a message box with an
            // event loop of its own, and another tick would then call onOpen a second time.
            poll.stop();
            seen = true;
            onOpen(*wizard);
        });
        poll.start();
        // A failed ASSERT leaves only this helper, and the calling test goes on. The lambda refers
        // to locals, which is sound because the timer is one of them and ends with the function.
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(command));
        EXPECT_TRUE(seen) << "the wizard came up";
    }
};

TEST_F(Sweep3DWizardsProgram, PagesFromTheMenuAndFinishDropAFloatWithProgressUnderTheWaitCursor) {
    ASSERT_TRUE(startProgram({picture().string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* layer = getPinsel().target;  // the command's current layer
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kMapping).enabled());
    EXPECT_FALSE(doc->IsModified());
    const int32_t undoBefore = doc->state.undo.undoCount();

    ProgressNotes notes;
    // The bar shows at once rather than after a second, so a small picture shows it too.
    struct DelayBack {
        int32_t before = getPinsel().progressDelay;
        // Runs on every way out of the test, including the early return of a failed ASSERT, so the
        // changed delay does not reach later tests.
        ~DelayBack() { getPinsel().progressDelay = before; }
    } delayBack;
    // Set only after delayBack exists, since that object reads the old value when it is
    // constructed.
    getPinsel().progressDelay = 0;
    runFromTheMenu<Tool3DMappingDlg>([](Tool3DMappingDlg& wizard) {
        auto* back = child<QPushButton>(&wizard, 3635);
        auto* next = child<QPushButton>(&wizard, 3636);
        ASSERT_TRUE(back && next);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("ﾏｯﾋﾟﾝｸﾞ"));
        EXPECT_EQ(wizard.page(), 0);
        EXPECT_FALSE(back->isEnabled());
        EXPECT_EQ(next->text(), QStringLiteral("次へ(&N) >"));
        EXPECT_TRUE(next->isDefault());
        // 3637 shows on the first page only and 3652 is hidden there, so their visibility tells
        // whether the pages were really swapped and not just the page number.
        EXPECT_TRUE(child<QWidget>(&wizard, 3637)->isVisible());
        EXPECT_FALSE(child<QWidget>(&wizard, 3652)->isVisible());
        next->click();
        EXPECT_EQ(wizard.page(), 1);
        EXPECT_TRUE(back->isEnabled());
        EXPECT_EQ(next->text(), QStringLiteral("完了"));
        EXPECT_FALSE(child<QWidget>(&wizard, 3637)->isVisible());
        // The sphere under a plain colour looks the same from every angle; a plain colour has no
        // mapping type and nothing to tile.
        for (int id : {3656, 3657, 3658, 3659, 3660, 3661, 3662, 3663, 3664, 3668})
            EXPECT_FALSE(child<QWidget>(&wizard, id)->isEnabled()) << id;
        for (int id : {3653, 3654, 3655, 3669, 3777, 3780, 3783})
            EXPECT_TRUE(child<QWidget>(&wizard, id)->isEnabled()) << id;
        // Page 2's three groups under their captions.
        const struct {
            int id;
            const char* text;
        } captions[] = {{3770, "視点の設定"}, {3771, "光源の設定"}, {3772, "その他の設定"}};
        for (const auto& c : captions) {
            auto* label = child<QLabel>(&wizard, c.id);
            // A missing caption is noted and skipped instead of asserted: returning from the
            // lambda here would miss the last click, the one that closes the wizard.
            if (!label) {
                ADD_FAILURE() << "no caption " << c.id;
                continue;
            }
            EXPECT_TRUE(label->isVisible()) << c.id;
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        }
        for (int id : {3773, 3774, 3775}) {
            QWidget* line = child<QWidget>(&wizard, id);
            EXPECT_TRUE(line && line->isVisible()) << "no etched line " << id;
        }
        // Back shows page 1 again, next page 2, and the same button finishes.
        back->click();
        EXPECT_EQ(wizard.page(), 0);
        EXPECT_EQ(next->text(), QStringLiteral("次へ(&N) >"));
        next->click();
        next->click();
    });

    ASSERT_EQ(layer->childCount(), 1) << "the sphere floats on the picture's layer";
    const JQ::FBitmap* sphere = layer->child(0);
    EXPECT_EQ(doc->state.undo.undoCount(), undoBefore + 1);
    EXPECT_TRUE(doc->IsModified());
    // Side 72 for a 120 x 90 picture: the sphere's band is centred on the picture.
    EXPECT_NEAR(sphere->offset.x + sphere->width / 2.0, 60, 1.5);
    // The offset is the float's top left corner, so adding half its size gives its centre. Half of
    // 90 is 45, and 1.5 pixels leave room for rounding to whole pixels.
    EXPECT_NEAR(sphere->offset.y + sphere->height / 2.0, 45, 1.5);

    // The engine's bar (shown at once here) moves a step for each of the sphere's rows, reaches
    // its end and is cleared; all under the wait cursor.
    ASSERT_GE(notes.calls.size(), 2u) << "no progress shown for the final picture";
    // For example, a float 70 rows high must give 71 calls: 70 steps and the final one with total
    // 0.
    ASSERT_EQ(notes.calls.size(), size_t(sphere->height) + 1) << "a call a row, and the clearing";
    int32_t done = 0;
    // Stops one short of the end because the last call is the clearing. With done starting at 0,
    // the first step must already be above 0 and each later one above the one before it.
    for (size_t i = 0; i + 1 < notes.calls.size(); ++i) {
        EXPECT_EQ(notes.calls[i].total, 1000) << i;
        EXPECT_GT(notes.calls[i].done, done) << i;
        done = notes.calls[i].done;
    }
    EXPECT_GE(done, 999) << "the bar reaches its end";
    EXPECT_EQ(notes.calls.back().total, 0) << "cleared at the end";
    // The clearing call is included, so the wait cursor must last until the bar has gone.
    for (const ProgressNotes::Call& call : notes.calls) EXPECT_TRUE(call.waiting);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again";

    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    EXPECT_EQ(layer->childCount(), 0) << "one undo takes the sphere away";
}

TEST_F(Sweep3DWizardsProgram, CancelPlacesNothingAndKeepsTheChangedSettings) {
    ASSERT_TRUE(startProgram({picture().string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* layer = getPinsel().target;  // the command's current layer
    runFromTheMenu<Tool3DMappingDlg>([](Tool3DMappingDlg& wizard) {
        // Moves to the second page, where the size field is checked and filled in.
        child<QPushButton>(&wizard, 3636)->click();
        child<QLineEdit>(&wizard, 3654)->setText(QStringLiteral("80"));
        child<QPushButton>(&wizard, 2)->click();
    });
    EXPECT_EQ(layer->childCount(), 0);
    EXPECT_FALSE(doc->IsModified());
    // The field writes to the shared settings as its text changes, not when the wizard finishes,
    // so there is nothing for Cancel to take back.
    EXPECT_EQ(currentMappingSettings().forwardBack, 80) << "Cancel keeps what was changed";
}

TEST_F(Sweep3DWizardsProgram, APictureFileThatHasGoneIsToldAndTheDrawingColourStandsIn) {
    ASSERT_TRUE(startProgram({picture().string()}));
    getCommandPanel().colour().colorBlock().color1.setRGB(0xC800, 0x1E00, 0x3C00);
    Tool3DMappingData& s = currentMappingSettings();
    s.textureSource = 0;
    s.texturePath = (files() / "gone.png").string();
    // Pure red, unlike the drawing colour set above, so the later checks can tell that the colour
    // was really replaced.
    s.textureColor[0] = 0xFFFF;
    s.textureColor[1] = s.textureColor[2] = 0;
    // Has to exist before the command runs, because the message box blocks the command until it is
    // answered.
    appuitest::QuestionAnswerer answer(QMessageBox::Ok);
    std::vector<uint8_t> shown;
    runFromTheMenu<Tool3DMappingDlg>([&](Tool3DMappingDlg&) {
        // The first pixel is copied while the wizard is up, since the settings let go of the
        // pixels afterwards. If there are none, shown stays empty and the comparison below fails
        // without reading through null.
        if (s.texturePixels) shown.assign(s.texturePixels->begin(), s.texturePixels->begin() + 4);
        child<QPushButton>(openWizard(), 2)->click();
    });
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], "ﾃｸｽﾁｬﾌｧｲﾙ'gone.png'が読めません。\n再設定してください。");
    EXPECT_EQ(s.textureSource, 0) << "the file stays chosen";
    // The settings hold 16 bits a channel and the picture 8, so 0xC800 here is 0xC8 in the pixel
    // compared below.
    EXPECT_EQ(s.textureColor[0], 0xC800);
    EXPECT_EQ(s.textureColor[1], 0x1E00);
    EXPECT_EQ(s.textureColor[2], 0x3C00);
    // While the wizard was up, its picture was the drawing colour.
    EXPECT_EQ(shown, (std::vector<uint8_t>{0xC8, 0x1E, 0x3C, 0xFF}));
    // And it is not held once the wizard has gone.
    EXPECT_EQ(s.texturePixels, nullptr);
}

TEST_F(Sweep3DWizardsProgram, TextPagesFromTheMenuAndFinishDropTheLettersAsAFloat) {
    ASSERT_TRUE(startProgram({picture().string()}));
    auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* layer = getPinsel().target;
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kText).enabled());
    const int32_t undoBefore = doc->state.undo.undoCount();

    ProgressNotes notes;
    struct DelayBack {
        int32_t before = getPinsel().progressDelay;
        ~DelayBack() { getPinsel().progressDelay = before; }
    } delayBack;
    getPinsel().progressDelay = 0;
    runFromTheMenu<Tool3DStringDlg>(
        [](Tool3DStringDlg& wizard) {
            auto* back = child<QPushButton>(&wizard, 3684);
            auto* next = child<QPushButton>(&wizard, 3685);
            auto* text = child<QLineEdit>(&wizard, 3687);
            ASSERT_TRUE(back && next && text);
            EXPECT_EQ(wizard.windowTitle(), QStringLiteral("3D文字"));
            EXPECT_EQ(text->text(), QStringLiteral("Lumicraft"));
            EXPECT_FALSE(back->isEnabled());
            EXPECT_EQ(next->text(), QStringLiteral("次へ(&N) >"));
            // An empty text cannot go on.
            text->setText(QString());
            EXPECT_FALSE(next->isEnabled());
            text->setText(QStringLiteral("Lu"));
            EXPECT_TRUE(next->isEnabled());
            next->click();
            EXPECT_TRUE(back->isEnabled());
            EXPECT_EQ(next->text(), QStringLiteral("完了"));
            // A plain colour has no mapping type and nothing to tile.
            for (int id : {3709, 3710, 3711, 3715})
                EXPECT_FALSE(child<QWidget>(&wizard, id)->isEnabled()) << id;
            for (int id : {3701, 3704, 3707, 3724, 3727, 3730})
                EXPECT_TRUE(child<QWidget>(&wizard, id)->isEnabled()) << id;
            next->click();
        },
        kText);

    ASSERT_EQ(layer->childCount(), 1) << "the letters float on the picture's layer";
    const JQ::FBitmap* letters = layer->child(0);
    EXPECT_EQ(doc->state.undo.undoCount(), undoBefore + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(currentStringSettings().text, "Lu");
    // Centred on the picture.
    EXPECT_NEAR(letters->offset.x + letters->width / 2.0, 60, 3);
    EXPECT_NEAR(letters->offset.y + letters->height / 2.0, 45, 3);
    // Two calls are the least that can show a bar: one step and the clearing. Unlike the sphere's
    // test, this one does not tie the count to the float's height.
    ASSERT_GE(notes.calls.size(), 2u) << "no progress shown for the final render";
    EXPECT_EQ(notes.calls.back().total, 0) << "cleared at the end";
    for (const ProgressNotes::Call& call : notes.calls) EXPECT_TRUE(call.waiting);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again";

    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    EXPECT_EQ(layer->childCount(), 0) << "one undo takes the letters away";
}

TEST_F(Sweep3DWizardsProgram, TextWithAFaceNotInTheListIsToldAndStaysOnItsFirstPage) {
    ASSERT_TRUE(startProgram({picture().string()}));
    // Set before the command, so the wizard opens with a face name it cannot find.
    currentStringSettings().faceName = "No Such Face";
    appuitest::QuestionAnswerer answer(QMessageBox::Ok);
    int32_t page = -1;
    runFromTheMenu<Tool3DStringDlg>(
        [&](Tool3DStringDlg& wizard) {
            child<QPushButton>(&wizard, 3685)->click();
            // The Back button is disabled on the first page, so its state tells which page is up.
            // The starting value of -1 would remain if this were never reached.
            page = child<QPushButton>(&wizard, 3684)->isEnabled() ? 1 : 0;
            child<QPushButton>(&wizard, 2)->click();
        },
        kText);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], "ﾌｫﾝﾄ名が正しくありません。\nﾌｫﾝﾄ名を選び直してください。");
    EXPECT_EQ(page, 0);
}

TEST_F(Sweep3DWizardsProgram, MappingFieldsCarryTheirRangesAndReadTypedNumbersAsTheFieldsDo) {
    ASSERT_TRUE(startProgram({picture().string()}));
    runFromTheMenu<Tool3DMappingDlg>([](Tool3DMappingDlg& wizard) {
        child<QPushButton>(&wizard, 3636)->click();
        // Each row gives the edit field, its paired slider or spin, the range, the longest text
        // and the slider's snap value. The length fits the widest number in the range: 3 for 100
        // or -45, 4 for -359, 2 for 20 or 89.
        const struct {
            int edit, pair, lo, hi, limit, snapValue;
            bool slider;
        } rows[] = {{3654, 3655, 1, 100, 3, 50, true}, {3657, 3658, -45, 45, 3, 0, true},
                    {3660, 3661, -45, 45, 3, 0, true}, {3663, 3664, 1, 20, 2, 10, true},
                    {3783, 3784, 1, 100, 3, 50, true}, {3777, 3778, -359, 359, 4, 0, false},
                    {3780, 3781, 0, 89, 2, 0, false}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.edit);
            auto* edit = child<QLineEdit>(&wizard, r.edit);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->maxLength(), r.limit);
            if (r.slider) {
                auto* slider = child<FCustomSimpleSlider>(&wizard, r.pair);
                ASSERT_NE(slider, nullptr);
                EXPECT_EQ(slider->minimum, r.lo);
                EXPECT_EQ(slider->maximum, r.hi);
                EXPECT_EQ(slider->lineStep, 1);
                EXPECT_EQ(slider->pageStep, 10);
                EXPECT_EQ(slider->snap, 1);
                EXPECT_EQ(slider->snapValue, r.snapValue);
            } else {
                auto* spin = child<FCustomSpin>(&wizard, r.pair);
                ASSERT_NE(spin, nullptr);
                EXPECT_EQ(spin->minimum, r.lo);
                EXPECT_EQ(spin->maximum, r.hi);
            }
        }
        // Typed numbers: clamped to the field's range; the size, mapping type and strength read
        // unsigned, the angles signed; what does not read as a number counts as 0.
        Tool3DMappingData& s = currentMappingSettings();
        // The rows run in order on one wizard. 150 is cut to 100, while the empty text and x count
        // as 0 and are raised to the lowest value, 1. The pointer to member lets one loop check
        // different settings.
        const struct {
            int edit, pair;
            const char* typed;
            int want;
            int32_t Tool3DMappingData::*setting;
        } typed[] = {
            {3654, 3655, "150", 100, &Tool3DMappingData::forwardBack},
            {3654, 3655, "", 1, &Tool3DMappingData::forwardBack},
            {3663, 3664, "-5", 1, &Tool3DMappingData::mappingType},
            {3783, 3784, "x", 1, &Tool3DMappingData::lightStrength},
            {3783, 3784, "70", 70, &Tool3DMappingData::lightStrength},
        };
        for (const auto& t : typed) {
            SCOPED_TRACE(t.typed);
            child<QLineEdit>(&wizard, t.edit)->setText(QString::fromUtf8(t.typed));
            EXPECT_EQ(s.*t.setting, t.want);
            // The paired slider must follow the text and show the clamped value, not the typed
            // one.
            EXPECT_EQ(child<FCustomSimpleSlider>(&wizard, t.pair)->value[0], t.want);
        }
        // Four characters, so the text fits the field's length limit whole and it is the range
        // that turns -400 into -359.
        child<QLineEdit>(&wizard, 3777)->setText(QStringLiteral("-400"));
        EXPECT_EQ(s.lightPosition, -359.0);
        EXPECT_EQ(child<FCustomSpin>(&wizard, 3778)->value, -359);
        child<QLineEdit>(&wizard, 3780)->setText(QStringLiteral("95"));
        EXPECT_EQ(s.lightDepth, 89.0);
        child<QLineEdit>(&wizard, 3780)->setText(QStringLiteral("-"));
        // 0 lies inside this field's range of 0 to 89, so it stays as it is, whereas in the fields
        // that start at 1 an unreadable text ends as 1.
        EXPECT_EQ(s.lightDepth, 0.0) << "a lone sign reads as 0";
        EXPECT_EQ(child<FCustomSpin>(&wizard, 3781)->value, 0);
        // Closes the wizard so that the command can return.
        child<QPushButton>(&wizard, 2)->click();
    });
}

}  // namespace
