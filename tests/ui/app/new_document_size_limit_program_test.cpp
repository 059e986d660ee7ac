// File > New in the running program: a length typed in millimetres at a low resolution never
// makes a document wider or taller than 15000 pixels once the resolution is raised, and the
// dialog's confirmed settings come back the next time it opens; the memory estimate stands in its
// sunken frame.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "document/zud_doc.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"

namespace new_document_size_limit_program_test {

constexpr uint32_t kFileNew = 57600;
using Dlg = CNewDocSizeDlg;

void typeInto(QWidget& dialog, int id, const char* text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Picks the row of a list with the keyboard.
void chooseRow(QWidget& dialog, int id, int row) {
    auto* list = dialog.findChild<QComboBox*>(QString::number(id));
    ASSERT_NE(list, nullptr) << id;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
}

QString textOf(QWidget& dialog, int id) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    return edit ? edit->text() : QString();
}

class NewDocumentSizeLimit : public appuitest::ProgramTest {};

TEST_F(NewDocumentSizeLimit, RaisingTheResolutionAfterMillimetresHoldsTheLimit) {
    ASSERT_TRUE(startProgram());
    CMDIFrameWnd& main = *app->m_pMainWnd;
    constexpr int kMm = 1, kPixels = 0;
    // 140 mm at 2880 pixels per inch: trunc((2880 x 140 + 0.5) x 0.03937008) = 15874 pixels.
    struct Route {
        const char* why;
        int lengthEdit, unitList, otherEdit, otherUnitList;
        bool backToPixels;  // the unit switched back to pixels before OK
        int wantWidth, wantHeight;
    } const routes[] = {
        {"width, confirmed in mm", Dlg::kWidth, Dlg::kWidthUnit, Dlg::kHeight, Dlg::kHeightUnit,
         false, 15000, 100},
        {"height, switched to pixels first", Dlg::kHeight, Dlg::kHeightUnit, Dlg::kWidth,
         Dlg::kWidthUnit, true, 100, 15000},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.why);
        QString shownInPixels;
        const bool asked = appuitest::routeWithModal(main, kFileNew, [&](QWidget& dialog) {
            typeInto(dialog, Dlg::kResolution, "72");
            chooseRow(dialog, r.otherUnitList, kPixels);
            typeInto(dialog, r.otherEdit, "100");
            chooseRow(dialog, r.unitList, kMm);
            typeInto(dialog, r.lengthEdit, "140");
            typeInto(dialog, Dlg::kResolution, "2880");
            if (r.backToPixels) {
                chooseRow(dialog, r.unitList, kPixels);
                shownInPixels = textOf(dialog, r.lengthEdit);
            }
            auto* ok = dialog.findChild<QAbstractButton*>(QString::number(CZudDialog::kIdOk));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
        ASSERT_TRUE(asked);
        if (r.backToPixels) {
            EXPECT_EQ(shownInPixels, QStringLiteral("15000"));
        }
        auto* doc = dynamic_cast<CZudDoc*>(main.GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->state.getWidth(), r.wantWidth);
        EXPECT_EQ(doc->state.getHeight(), r.wantHeight);

        // The settings just confirmed open the dialog again.
        QString resolution;
        ASSERT_TRUE(appuitest::routeWithModal(main, kFileNew, [&](QWidget& dialog) {
            resolution = textOf(dialog, Dlg::kResolution);
        }));
        EXPECT_EQ(resolution, QStringLiteral("2880")) << "the stored settings were refused";
    }
}

TEST_F(NewDocumentSizeLimit, TheEstimateStandsInItsSunkenFrame) {
    ASSERT_TRUE(startProgram());
    bool asked = appuitest::routeWithModal(*app->m_pMainWnd, kFileNew, [&](QWidget& dialog) {
        auto* estimate = dialog.findChild<QLabel*>(QString::number(Dlg::kEstimate));
        auto* frame = dialog.findChild<QWidget*>(QString::number(Dlg::kEstimateFrame));
        ASSERT_NE(estimate, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isVisible()) << "the frame's control only marks the place";
        EXPECT_EQ(estimate->text(), QStringLiteral("画像の大きさ：約900KByte"));
        const QRect r = frame->geometry();
        EXPECT_TRUE(r.contains(estimate->geometry())) << "the frame holds the estimate";
        // Nothing else of the dialog lies under the frame.
        for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == estimate || other == frame || !other->isVisible()) continue;
            EXPECT_FALSE(r.intersects(other->geometry())) << other->objectName().toStdString();
        }
        // Button shadow along the top and left, button highlight along the bottom and right.
        const QImage drawn = dialog.grab().toImage();
        const QRgb shadow = qRgb(0x80, 0x80, 0x80), light = qRgb(0xFF, 0xFF, 0xFF);
        for (const QPoint p : {QPoint(r.center().x(), r.top()), QPoint(r.left(), r.center().y())})
            EXPECT_EQ(drawn.pixel(p) & 0xFFFFFF, shadow & 0xFFFFFF) << p.x() << "," << p.y();
        for (const QPoint p :
             {QPoint(r.center().x(), r.bottom()), QPoint(r.right(), r.center().y())})
            EXPECT_EQ(drawn.pixel(p) & 0xFFFFFF, light & 0xFFFFFF) << p.x() << "," << p.y();
    });
    EXPECT_TRUE(asked);
}

}  // namespace new_document_size_limit_program_test
