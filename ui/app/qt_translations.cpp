/*
 * Loads one Qt translation and makes it a named child of the application; that name is how both
 * functions later find it.
 */
#include "ui/app/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace {

constexpr char kQtTranslationName[] = "qtbase_ja";

}  // namespace

QTranslator* installQtTranslations(QCoreApplication& app, const QString& folder) {
    const QString name = QString::fromLatin1(kQtTranslationName);
    if (auto* installed = app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return installed;
    auto translator = std::make_unique<QTranslator>();
    // On failure the unique_ptr frees the translator, and nothing has been installed.
    if (!translator->load(name, folder) || translator->isEmpty()) return nullptr;
    // Without this name a second call would miss the translator and install another.
    translator->setObjectName(name);
    translator->setParent(&app);
    QTranslator* shown = translator.release();
    QCoreApplication::installTranslator(shown);
    return shown;
}

bool qtTranslationsInstalled() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->findChild<QTranslator*>(QString::fromLatin1(kQtTranslationName),
                                               Qt::FindDirectChildrenOnly) != nullptr;
}
