// Lumicraft: one application object on Qt's application; a second start hands its command
// line to the running instance and ends with the code of that hand-over.
#include <QApplication>

#include "program/start/program_start.h"
#include "ui/app/zud_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    CZudApp app;
    installProgram(app);
    const int code = app.Run();
    return app.secondInstanceExitCode().value_or(code);
}
