// A press in the view with a tool that needs a part the current layer lacks, in the running
// program: the text-path tool offers a text layer, the auto mask a display mask. OK adds the
// part, Cancel adds nothing, and the press itself does nothing more.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <string>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

// Presses on an opened picture with two tools that need something the current layer does not have,
// and checks the message box raised and what its answer changes. start() opens the picture and
// sets doc and view, which click() and current() then use. A TitledAnswerer made before a click
// answers the box from a timer while that click is still being handled. Both tests refuse first,
// check that nothing was added, then accept at the same point.
constexpr int32_t kToolTextPath = 2740, kToolAutoMask = 2659, kToolBrush = 2600;

// Answers each message box with one button, keeping its title and text.
class TitledAnswerer {
  public:
    // A modal box keeps control inside the click that raised it, so the test cannot answer after
    // the click returns; the timer still fires in the box's own event loop. Every 5 ms it looks
    // for an active box, which must offer the given button, as button() returns null otherwise.
    explicit TitledAnswerer(QMessageBox::StandardButton button) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Read before the click closes the box. Titles and texts gather over several boxes,
            // while icon and buttons keep the last one's.
            titles.push_back(box->windowTitle().toStdString());
            texts.push_back(box->text().toStdString());
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(button)->click();
        });
        timer_.start();
    }
    std::vector<std::string> titles, texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

  private:
    QTimer timer_;
};

class SweepShellToolOffer : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(kToolBrush);
        ProgramTest::TearDown();
    }

    std::filesystem::path picture() {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(90, 120, 150));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    void click(int32_t x, int32_t y) {
        // Turns a document point into a view point by taking off both offsets: with o.x at -30 and
        // s.x at 5, x = 10 lands at 35. No zoom enters the sum, so the view must show the picture
        // at 1:1.
        const ViewPoint o = view->centringOffset();
        const ViewPoint s = view->scrollOrigin();
        const QPoint at(x - o.x - s.x, y - o.y - s.y);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }

    JQ::FBitmap* current() const {
        // Looked up anew at each call, since accepting an offer can change the current layer; null
        // without a folder or with an index outside its children.
        ZudDocImageState& s = doc->state;
        return s.folder && s.currentLayer >= 0 && s.currentLayer < s.folder->childCount()
                   ? s.folder->child(s.currentLayer)
                   : nullptr;
    }

    void start() {
        // The ASSERT macros need a void function, so the document and view go to members rather
        // than a return value.
        ASSERT_TRUE(startProgram({picture().string()}));
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    }

    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
};

TEST_F(SweepShellToolOffer, TheTextPathToolOffersATextLayer) {
    start();
    getCommandPanel().selectTool(kToolTextPath);
    ASSERT_NE(current(), nullptr);
    ASSERT_EQ(current()->path, nullptr);
    const int32_t layers = doc->state.folder->childCount();
    {
        // The block ends this answerer before the next is made; two alive at once would both react
        // to the same box.
        TitledAnswerer cancel(QMessageBox::Cancel);
        click(10, 10);
        ASSERT_EQ(cancel.texts.size(), 1u);
        EXPECT_EQ(cancel.titles[0], "ﾊﾟｽ文字");
        EXPECT_EQ(cancel.texts[0],
                  "カレントレイヤが文字レイヤでないと使用できません。\n文字レイヤを作成しますか？");
        EXPECT_EQ(cancel.icon, QMessageBox::Warning);
        EXPECT_EQ(cancel.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    EXPECT_EQ(doc->state.folder->childCount(), layers);
    EXPECT_FALSE(doc->IsModified());
    {
        TitledAnswerer ok(QMessageBox::Ok);
        click(10, 10);
        EXPECT_EQ(ok.texts.size(), 1u);
    }
    ASSERT_EQ(doc->state.folder->childCount(), layers + 1);
    ASSERT_NE(current(), nullptr);
    EXPECT_NE(current()->path, nullptr) << "the new current layer is a text layer";
}

TEST_F(SweepShellToolOffer, TheAutoMaskOffersADisplayMask) {
    start();
    getCommandPanel().selectTool(kToolAutoMask);
    ASSERT_NE(current(), nullptr);
    ASSERT_EQ(current()->mask, nullptr);
    {
        TitledAnswerer cancel(QMessageBox::Cancel);
        click(10, 10);
        ASSERT_EQ(cancel.texts.size(), 1u);
        EXPECT_EQ(cancel.titles[0], "ｵｰﾄﾏｽｸ");
        EXPECT_EQ(cancel.texts[0],
                  "オートマスクは、表示マスクがないと使用できません。\n表示マスクを作成しますか？");
        EXPECT_EQ(cancel.icon, QMessageBox::Warning);
    }
    EXPECT_EQ(current()->mask, nullptr);
    {
        TitledAnswerer ok(QMessageBox::Ok);
        click(10, 10);
        EXPECT_EQ(ok.texts.size(), 1u);
    }
    ASSERT_NE(current(), nullptr);
    EXPECT_NE(current()->mask, nullptr);
    EXPECT_EQ(doc->state.currentChannel, 0);
    // With the mask in place the press must raise no box; if one came, this answerer would record
    // it and close it with Cancel.
    TitledAnswerer none(QMessageBox::Cancel);
    click(12, 12);
    EXPECT_TRUE(none.texts.empty());
}

}  // namespace
