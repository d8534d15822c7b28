/*
 * Tries two folders in turn for Qt's base texts in Chinese and keeps the first translator that
 * both loads and installs.
 */
#include "mainwindow/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

QTranslator* InstallQtChineseTranslations(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QString& folder :
         {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            // The application takes ownership before the unique_ptr lets go; on the failing path
            // the unique_ptr deletes the translator.
            translator->setParent(&app);
            return translator.release();
        }
    }
    return nullptr;
}
