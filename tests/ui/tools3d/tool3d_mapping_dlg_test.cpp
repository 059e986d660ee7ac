// The mapping wizard offscreen: pages, controls by id, the preview, presentation angles,
// disabled controls, Defaults, Cancel and the final picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/3d/mapping/mapping_preset.h"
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

}  // namespace
