#pragma once
// How a sample box asks the user for a file: the box gives the dialog's words and the folder to
// start in; an empty answer means the user cancelled. Tests answer without a dialog.

#include <QString>

class QWidget;

struct SampleFileQuestion {
    bool save = false;
    QString title;
    QString filterDescription;  // "ｶﾗｰｻﾝﾌﾟﾙ(*.YRC)"
    QString pattern;            // "*.YRC"
    QString defaultExtension;   // "YRC"
    QString folder;
};

class SampleFileAsker {
  public:
    virtual ~SampleFileAsker() = default;
    virtual QString ask(QWidget* parent, const SampleFileQuestion& question) = 0;
};

// The framework's open and save dialogs (no read-only box; asking before overwriting).
SampleFileAsker& dialogFileAsker();
