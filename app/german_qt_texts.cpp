/*
 * Makes Qt's own texts German: sets German as the default locale, then loads and installs Qt's
 * catalogue for it.
 */
#include "app/german_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installGermanQtTexts(QCoreApplication& application, QTranslator& translator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // QLocale() is the German default set just above, so the two steps must stay in this order.
    if (!translator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return application.installTranslator(&translator);
}
