#pragma once
// The whole program in this process over private folders: started with a command line as a
// user's start would be, through the program's own start-up, and ended (its documents and
// windows with it) by stop() or the test's end.

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"

namespace appuitest {

// Routes the command; the action is done on the modal window it opens, which it must end. False
// when no modal window came up.
inline bool routeWithModal(CMDIFrameWnd& frame, uint32_t command,
                           const std::function<void(QWidget&)>& action) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen = true;
        action(*modal);
        if (QApplication::activeModalWidget() == modal) modal->close();
    });
    frame.routeCommand(command);
    return seen;
}

class ProgramTest : public PrivateFoldersTest {
  protected:
    void TearDown() override {
        stop();
        PrivateFoldersTest::TearDown();
    }

    // Starts the program with the arguments (its name and "-nosplash" added); false when its
    // start-up failed.
    bool startProgram(const std::vector<std::string>& arguments = {}) {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        for (const std::string& a : arguments) line << QString::fromStdString(a);
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        return app->InitInstance();
    }

    void stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
    }

    std::unique_ptr<CZudApp> app;
};

}  // namespace appuitest
