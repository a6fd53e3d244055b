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

    // The save-as dialog and the question before a file is replaced speak German from Qt's
    // own catalogue; the program has no texts of its own for them.
    void saveAsDialogTextsReadGerman() {
        QTranslator translator;
        QVERIFY(installGermanQtTexts(*QCoreApplication::instance(), translator));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QString("Datei&name:"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Save"), QString("S&peichern"));
        QCOMPARE(QCoreApplication::translate("QFileDialog",
                                             "%1 already exists.\nDo you want to replace it?"),
                 QString("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QString("&Nein"));
    }
};

QTEST_GUILESS_MAIN(GermanQtTextsTest)
#include "tst_german_qt_texts.moc"
