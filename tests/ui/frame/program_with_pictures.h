#pragma once
// The program (its application object in this process, private folders) started on small PNG
// pictures given on its command line, as a user starts it; its main frame.

#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/frame/zud_main_frame.h"

namespace frame_test {

class ProgramWithPictures : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // Writes a 16 x 16 picture per name and starts the program on them; the last one is active.
    void startOn(const std::vector<std::string>& names) {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        for (const std::string& name : names) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(qRgb(40, 120, 200));
            const QString path = QString::fromStdString((files() / name).string());
            ASSERT_TRUE(image.save(path));
            line << path;
        }
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setIccDialog([] { return false; });
        app->setArguments(line);
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->children().size(), names.size());
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
};

}  // namespace frame_test
