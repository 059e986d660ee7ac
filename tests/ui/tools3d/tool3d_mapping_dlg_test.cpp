// The mapping wizard offscreen: pages, controls by id, the preview, presentation angles,
// disabled controls, Defaults, Cancel and the final picture; the colour tool's plain picture, the
// light colour swatch and the depth dial's drag through the colour-choice seam and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools3d/mapping/mapping_preset.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/tools3d/tool3d_mapping_dlg.h"

namespace {

class MappingWizard : public ::testing::Test {
  protected:
    void SetUp() override {
        currentMappingSettings() = Tool3DMappingData();
        lastRenderedMappingSettings() = Tool3DMappingData();
    }
    template <class T = QWidget>
    static T* byId(QWidget& dlg, int id) {
        return dlg.findChild<T*>(QString::number(id));
    }
};

TEST_F(MappingWizard, NextRendersTheCentredSphereAndFinishEnds) {
    Tool3DMappingDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.page(), 0);
    ASSERT_NE(byId(dlg, 3652), nullptr);
    EXPECT_FALSE(byId(dlg, 3652)->isVisible());
    EXPECT_TRUE(byId(dlg, 3637)->isVisible());
    EXPECT_FALSE(byId(dlg, 3635)->isEnabled());
    auto* next = byId<QPushButton>(dlg, 3636);
    next->click();
    EXPECT_EQ(dlg.page(), 1);
    EXPECT_EQ(next->text(), QStringLiteral("完了"));
    EXPECT_TRUE(byId(dlg, 3652)->isVisible());
    EXPECT_FALSE(byId(dlg, 3637)->isVisible());
    // The sphere in plain colour looks the same from every angle.
    EXPECT_FALSE(byId(dlg, 3658)->isEnabled());
    EXPECT_FALSE(byId(dlg, 3668)->isEnabled());
    // The preview's disc is centred in the frame (a grab of the dialog).
    const QImage grab = dlg.grab().toImage();
    const QRect frame = byId(dlg, 3652)->geometry();
    const int y = frame.top() + 2 + 192;
    int left = -1, right = -1;
    for (int x = frame.left() + 2; x < frame.left() + 2 + 384; ++x)
        if (qRed(grab.pixel(x, y)) > 40) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_NEAR(left - (frame.left() + 2), frame.left() + 2 + 383 - right, 2);
    EXPECT_TRUE(currentMappingSettings() == lastRenderedMappingSettings());
    next->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Return from a page-1 control goes on to page 2, and there Return finishes with the settings as
// the user left them: "初期設定" is never pressed.
TEST_F(MappingWizard, ReturnGoesOnAndThenFinishesKeepingTheSettings) {
    Tool3DMappingDlg dlg;
    dlg.show();
    byId<QRadioButton>(dlg, 3638)->click();
    byId(dlg, 3638)->setFocus();
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dlg.page(), 1);
    byId<QLineEdit>(dlg, 3654)->setText(QStringLiteral("70"));
    ASSERT_NE(dlg.focusWidget(), nullptr);
    EXPECT_EQ(dlg.focusWidget(), byId(dlg, 3636)) << "the focus left on a hidden control";
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(currentMappingSettings().forwardBack, 70);
    EXPECT_EQ(currentMappingSettings().primitive, 1);
}

// Each primitive's button, round mark and picture, fits its 128-pixel cell, so no picture
// runs under the next cell's button.
TEST_F(MappingWizard, EachPrimitivePictureFitsItsCell) {
    Tool3DMappingDlg dlg;
    dlg.show();
    for (int id = 3637; id <= 3644; ++id) {
        auto* radio = byId<QRadioButton>(dlg, id);
        ASSERT_NE(radio, nullptr) << id;
        EXPECT_EQ(radio->width(), 128) << id;
        EXPECT_LE(radio->sizeHint().width(), radio->width()) << id;
        EXPECT_LE(radio->sizeHint().height(), radio->height()) << id;
    }
}

TEST_F(MappingWizard, APrimitiveBringsItsPresentationAnglesAndDefaultsKeepIt) {
    Tool3DMappingDlg dlg;
    dlg.show();
    byId<QRadioButton>(dlg, 3638)->click();
    EXPECT_EQ(currentMappingSettings().primitive, 1);
    EXPECT_EQ(byId<QLineEdit>(dlg, 3657)->text(), QStringLiteral("-15"));
    EXPECT_EQ(byId<QLineEdit>(dlg, 3660)->text(), QStringLiteral("20"));
    byId<QPushButton>(dlg, 3636)->click();
    EXPECT_TRUE(byId(dlg, 3658)->isEnabled());
    // Typed values are clamped to the control's range.
    byId<QLineEdit>(dlg, 3654)->setText(QStringLiteral("150"));
    EXPECT_EQ(currentMappingSettings().forwardBack, 100);
    byId<QLineEdit>(dlg, 3657)->setText(QStringLiteral("-99"));
    EXPECT_EQ(currentMappingSettings().horizontalAngle, -45);
    byId<QPushButton>(dlg, 3633)->click();
    EXPECT_EQ(currentMappingSettings().primitive, 1);
    EXPECT_EQ(currentMappingSettings().forwardBack, 50);
    EXPECT_EQ(currentMappingSettings().horizontalAngle, -15);
    // Back returns to page 1; Cancel keeps what was changed.
    byId<QLineEdit>(dlg, 3663)->setText(QStringLiteral("7"));
    byId<QPushButton>(dlg, 3635)->click();
    EXPECT_EQ(dlg.page(), 0);
    byId<QPushButton>(dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(currentMappingSettings().mappingType, 7);
}

TEST_F(MappingWizard, ReopeningWithTheSameSettingsStillRendersTheFirstPreview) {
    {
        Tool3DMappingDlg dlg;
        byId<QPushButton>(dlg, 3636)->click();
    }
    Tool3DMappingDlg dlg;
    EXPECT_EQ(lastRenderedMappingSettings().primitive, -1);
    byId<QPushButton>(dlg, 3636)->click();
    EXPECT_TRUE(currentMappingSettings() == lastRenderedMappingSettings());
}

TEST_F(MappingWizard, APictureFileBecomesThePictureAndItsThumbnail) {
    // 20 x 10: the left half red, the right half blue.
    QImage picture(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QString path = QDir::temp().filePath(
        QStringLiteral("mapping_wizard_%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(picture.save(path));
    currentMappingSettings().textureSource = 0;
    currentMappingSettings().texturePath = path.toStdString();
    Tool3DMappingDlg dlg;
    dlg.show();
    QFile::remove(path);
    EXPECT_EQ(currentMappingSettings().textureWidth, 20);
    EXPECT_EQ(currentMappingSettings().textureHeight, 10);
    ASSERT_NE(currentMappingSettings().texturePixels, nullptr);
    EXPECT_EQ((*currentMappingSettings().texturePixels)[0], 255);
    EXPECT_EQ((*currentMappingSettings().texturePixels)[19 * 4 + 2], 255);
    // The thumbnail: the picture's rows centred, black above and below.
    const QImage grab = dlg.grab().toImage();
    const QRect frame = byId(dlg, 3651)->geometry();
    const QPoint origin = frame.topLeft() + QPoint(2, 2);
    const int w = frame.width() - 5, h = frame.height() - 5;
    EXPECT_EQ(grab.pixel(origin + QPoint(w / 4, h / 2)), qRgb(255, 0, 0));
    EXPECT_EQ(grab.pixel(origin + QPoint(3 * w / 4, h / 2)), qRgb(0, 0, 255));
    EXPECT_EQ(grab.pixel(origin + QPoint(w / 2, 2)), qRgb(0, 0, 0));
    // A file picture unlocks the mapping type.
    byId<QPushButton>(dlg, 3636)->click();
    EXPECT_TRUE(byId(dlg, 3664)->isEnabled());
}

TEST_F(MappingWizard, TheFileButtonLoadsAPresetFromTheEnvFolder) {
    const QString env = QDir::temp().filePath(
        QStringLiteral("mapping_wizard_env_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(env);
    ::setenv("LUMICRAFT_ENV", env.toUtf8().constData(), 1);
    Tool3DMappingData saved;
    saved.primitive = 6;
    saved.forwardBack = 70;
    saved.lightStrength = 33;
    ParamFileData file;
    file.description = kMappingPresetTitle;
    file.sets.addSet() = mappingPresetSet(saved);
    ASSERT_EQ(file.write((env + QStringLiteral("/PLATE.Y3M")).toStdString()), 1);
    Tool3DMappingDlg dlg;
    dlg.show();
    byId<QPushButton>(dlg, 3636)->click();
    QTimer::singleShot(0, [] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        window->findChild<QLineEdit*>()->setText(QStringLiteral("PLATE"));
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("読込")) b->click();
    });
    byId<QPushButton>(dlg, 3634)->click();
    ::unsetenv("LUMICRAFT_ENV");
    QDir(env).removeRecursively();
    EXPECT_EQ(currentMappingSettings().primitive, 6);
    EXPECT_EQ(currentMappingSettings().forwardBack, 70);
    EXPECT_EQ(byId<QLineEdit>(dlg, 3783)->text(), QStringLiteral("33"));
    EXPECT_EQ(currentMappingSettings().textureWidth, 10);  // the colour picture rebuilt
    EXPECT_TRUE(currentMappingSettings() == lastRenderedMappingSettings());
}

TEST_F(MappingWizard, TheFinalPictureIsPlacedInTheDocument) {
    Tool3DMappingDlg dlg;
    dlg.setDocumentSize(1000, 500);
    const auto layer = dlg.renderBitmap();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->offset.x, 206);
    EXPECT_EQ(layer->offset.y, -44);
    dlg.setDocumentSize(1, 1);
    EXPECT_EQ(dlg.renderBitmap(), nullptr);
}

// A colour-choice dialog that notes where it started and answers with `answer` (none: cancel).
struct MappingFakeChooser {
    std::vector<ColorSpec> starts;
    std::optional<ColorSpec> answer;
    void install() {
        setColorChooser([this](QWidget*, const ColorSpec& start) {
            starts.push_back(start);
            return answer;
        });
    }
    ~MappingFakeChooser() { setColorChooser({}); }
};

void mappingMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

TEST_F(MappingWizard, TheColourToolButtonMakesAPlainPictureOfTheChosenColour) {
    currentMappingSettings().textureSource = 0;
    currentMappingSettings().texturePath = "/nonexistent/none.png";
    MappingFakeChooser chooser;
    chooser.install();
    QTimer::singleShot(0, [] {
        // The file that has gone: its message answered.
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    Tool3DMappingDlg dlg;
    dlg.setDrawingColors(JQ::FColor16(0x1200, 0x3400, 0x5600, 0xFFFF),
                         JQ::FColor16(0, 0, 0, 0xFFFF));
    dlg.show();
    // Cancelled: nothing changes. Started from the drawing colour while the picture is a file's.
    byId<QPushButton>(dlg, 3649)->click();
    ASSERT_EQ(chooser.starts.size(), 1u);
    EXPECT_EQ(chooser.starts[0].red, 0x1200);
    EXPECT_EQ(chooser.starts[0].blue, 0x5600);
    EXPECT_EQ(currentMappingSettings().textureSource, 0);
    // Chosen: the plain picture of that colour, its thumbnail, the picture controls off.
    chooser.answer = ColorSpec::rgb(0xA0FF, 0x4000, 0x20FF);
    byId<QPushButton>(dlg, 3649)->click();
    const Tool3DMappingData& s = currentMappingSettings();
    EXPECT_EQ(s.textureSource, 1);
    EXPECT_EQ(s.textureColor[0], 0xA0FF);
    EXPECT_EQ(s.textureColor[1], 0x4000);
    EXPECT_EQ(s.textureColor[2], 0x20FF);
    ASSERT_EQ(s.textureWidth, 10);
    ASSERT_NE(s.texturePixels, nullptr);
    EXPECT_EQ((*s.texturePixels)[0], 0xA0);
    EXPECT_EQ((*s.texturePixels)[2], 0x20);
    const QRect frame = byId(dlg, 3651)->geometry();
    const QImage grab = dlg.grab().toImage();
    EXPECT_EQ(grab.pixel(frame.center()), qRgb(0xA0, 0x40, 0x20));
    byId<QPushButton>(dlg, 3636)->click();
    EXPECT_FALSE(byId(dlg, 3664)->isEnabled());
    EXPECT_FALSE(byId(dlg, 3668)->isEnabled());
    // The next choice starts from the plain colour.
    byId<QPushButton>(dlg, 3635)->click();
    byId<QPushButton>(dlg, 3649)->click();
    ASSERT_EQ(chooser.starts.size(), 3u);
    EXPECT_EQ(chooser.starts[2].red, 0xA0FF);
}

TEST_F(MappingWizard, AClickOnTheSwatchChoosesTheLightColour) {
    MappingFakeChooser chooser;
    chooser.answer = ColorSpec::rgb(0x80FF, 0xFF00, 0x10FF);
    chooser.install();
    Tool3DMappingDlg dlg;
    dlg.show();
    byId<QPushButton>(dlg, 3636)->click();
    const QRect swatch = byId(dlg, 3786)->geometry();
    mappingMouse(dlg, QEvent::MouseButtonPress, swatch.center(), Qt::LeftButton);
    EXPECT_TRUE(chooser.starts.empty()) << "the colour is chosen on release";
    mappingMouse(dlg, QEvent::MouseButtonRelease, swatch.center(), Qt::NoButton);
    ASSERT_EQ(chooser.starts.size(), 1u);
    EXPECT_EQ(chooser.starts[0].red, 0xFFFF);  // the default light is white
    const Tool3DMappingData& s = currentMappingSettings();
    EXPECT_EQ(s.lightColor.red, 0x80FF);
    EXPECT_EQ(s.lightColor.green, 0xFF00);
    EXPECT_EQ(s.lightColor.blue, 0x10FF);
    // The swatch shows the high bytes, one pixel in from its edge.
    const QImage grab = dlg.grab().toImage();
    EXPECT_EQ(grab.pixel(swatch.center()), qRgb(0x80, 0xFF, 0x10));
    EXPECT_EQ(grab.pixel(swatch.topLeft() + QPoint(1, 1)), qRgb(0x80, 0xFF, 0x10));
    // Cancelled: the light stays.
    chooser.answer.reset();
    mappingMouse(dlg, QEvent::MouseButtonPress, swatch.center(), Qt::LeftButton);
    mappingMouse(dlg, QEvent::MouseButtonRelease, swatch.center(), Qt::NoButton);
    EXPECT_EQ(currentMappingSettings().lightColor.red, 0x80FF);
}

TEST_F(MappingWizard, DraggingTheDepthMarkerPastTheTopShows90AndStores89) {
    Tool3DMappingDlg dlg;
    dlg.show();
    byId<QPushButton>(dlg, 3636)->click();
    // The depth dial: the position dial's diameter (four fifths of its frame's smaller side),
    // its upper half from the top left of frame 3667; straight above the centre is 90.
    const QRect positionFrame = byId(dlg, 3666)->geometry();
    const int diameter = std::min(positionFrame.width(), positionFrame.height()) * 4 / 5;
    const QRect depthFrame = byId(dlg, 3667)->geometry();
    const QPoint top(depthFrame.left() + diameter / 2, depthFrame.top() + 2);
    auto* edit = byId<QLineEdit>(dlg, 3780);
    mappingMouse(dlg, QEvent::MouseButtonPress, top, Qt::LeftButton);
    mappingMouse(dlg, QEvent::MouseMove, top + QPoint(0, -1), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("90"));
    EXPECT_EQ(currentMappingSettings().lightDepth, 89.0);
    mappingMouse(dlg, QEvent::MouseButtonRelease, top, Qt::NoButton);
    EXPECT_EQ(edit->text(), QStringLiteral("89"));
    EXPECT_EQ(currentMappingSettings().lightDepth, 89.0);
    // The left end of the base line is 0.
    const QPoint left(depthFrame.left() + 1, depthFrame.top() + diameter / 2 - 1);
    mappingMouse(dlg, QEvent::MouseButtonPress, left, Qt::LeftButton);
    mappingMouse(dlg, QEvent::MouseButtonRelease, left, Qt::NoButton);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(currentMappingSettings().lightDepth, 0.0);
}

}  // namespace
