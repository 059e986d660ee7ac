// The monitor gamma of File > ICCﾌﾟﾛﾌｧｲﾙ設定 in the running program (offscreen): one stored
// gamma draws the picture the same way whether it was just chosen, came back after a preview of
// another gamma was cancelled, or was read at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/colour/icc/icc_dlg.h"
#include "ui/colour/icc/icc_settings_command.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/view/zud_view.h"

namespace display_gamma_program_test {

namespace fs = std::filesystem;

constexpr int kGrey = 100;

// The display's gamma curve for an 8-bit level, written here from its definition: the sRGB-like
// transfer (threshold 0.00304) raised to the gamma, as a 16-bit level whose high byte is shown.
int gammaShown(int level, double gamma) {
    const double b = level / 255.0;
    const double c = b < 0.00304 ? 12.92 * b : 1.055 * std::pow(b, 1 / 2.4) - 0.055;
    return int(std::pow(c, gamma) * 65535.0 + 0.5) >> 8;
}

class DisplayGamma : public appuitest::ProgramTest {
  protected:
    bool start() {
        const fs::path picture = files() / "grey.png";
        if (!fs::exists(picture)) {
            QImage grey(200, 150, QImage::Format_RGB32);
            grey.fill(qRgb(kGrey, kGrey, kGrey));
            if (!grey.save(QString::fromStdString(picture.string()))) return false;
            // The default colour-matching tables the settings' OK builds from, as installed.
            const fs::path env = fs::path(QCoreApplication::applicationDirPath().toStdString()) /
                                 ".." / ".." / "app" / "Env";
            std::error_code ec;
            fs::copy_file(env / "defaultCMM.ycm", folder / "env" / "defaultCMM.ycm",
                          fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
        if (!startProgram({picture.string()})) return false;
        app->setIccDialog([this] { return runIccSettings(app->m_pMainWnd); });
        return dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView()) != nullptr;
    }

    // The grey level the view shows in its middle once every tile is drawn.
    int shown() {
        auto* view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!view) return -1;
        view->grab();
        for (int i = 0; i < 1000 && view->drawProgressive(1000, false) > 0; ++i) {
        }
        const QImage image = view->grab().toImage();
        return qGreen(image.pixel(image.width() / 2, image.height() / 2));
    }

    // Runs the settings dialog; act works on it and answers whether to confirm it.
    void settings(const std::function<bool(CIccDlg&)>& act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CIccDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            ran = true;
            if (act(*dialog))
                dialog->accept();
            else
                dialog->reject();
        });
        app->OnCmdMsg(kCmdAppIccSettings, nullptr);
        ASSERT_TRUE(ran) << "the settings dialog did not open";
    }

    template <typename Item>
    static Item* item(CIccDlg& dialog, int id) {
        return dynamic_cast<Item*>(dialogItem(dialog, id));
    }
};

TEST_F(DisplayGamma, OneStoredGammaGivesOneDisplay) {
    const int want = gammaShown(kGrey, 2.2);
    ASSERT_TRUE(start());
    EXPECT_EQ(shown(), kGrey) << "no stored choice: no correction";

    // ｶﾞﾝﾏ at 2.2, the gamma the display starts with.
    settings([](CIccDlg& dialog) {
        item<QComboBox>(dialog, CIccDlg::idMonitorMode)->setCurrentIndex(1);
        item<QSlider>(dialog, CIccDlg::idGamma)->setValue(22);
        return true;
    });
    EXPECT_EQ(shown(), want) << "chosen";

    // Another gamma tried with the preview, then cancelled.
    int previewed = -1;
    settings([&](CIccDlg& dialog) {
        item<QCheckBox>(dialog, CIccDlg::idGammaPreview)->setChecked(true);
        item<QSlider>(dialog, CIccDlg::idGamma)->setValue(18);
        previewed = shown();
        return false;
    });
    EXPECT_EQ(previewed, gammaShown(kGrey, 1.8));
    EXPECT_EQ(shown(), want) << "after the cancelled preview";

    // Confirmed again unchanged, then read at the next start.
    settings([](CIccDlg&) { return true; });
    EXPECT_EQ(shown(), want) << "confirmed again";
    stop();
    ASSERT_TRUE(start());
    EXPECT_EQ(shown(), want) << "after a restart";
}

}  // namespace display_gamma_program_test
