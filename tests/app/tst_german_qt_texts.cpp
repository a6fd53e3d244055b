#include "app/german_qt_texts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

class GermanQtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void standardButtonsReadGerman() {
        QTranslator translator;
        QVERIFY(installGermanQtTexts(*QCoreApplication::instance(), translator));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QString("Speichern"));
        QCOMPARE(QLocale().language(), QLocale::German);
    }
};

QTEST_GUILESS_MAIN(GermanQtTextsTest)
#include "tst_german_qt_texts.moc"
