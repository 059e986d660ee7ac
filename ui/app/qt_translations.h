#pragma once
// Qt's own texts (standard buttons, the file dialogs) in Japanese like the rest of the program.

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

// Loads qtbase_ja from the folder (Qt's installed translations unless given) and installs it in
// the application, which owns it. Answers the translator, or null when the file is missing or
// does not read: Qt then keeps its English texts. A second call answers the translator already
// installed.
QTranslator* installQtTranslations(
    QCoreApplication& app,
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
// Whether the running application holds Qt's Japanese texts.
bool qtTranslationsInstalled();
