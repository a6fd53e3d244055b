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

    // Qt 6.4's catalogue lacks the save-as dialog's labels; the program brings them.
    void saveAsDialogLabelsReadGerman() {
        QTranslator qt;
        QTranslator own;
        QVERIFY(installGermanQtTexts(*QCoreApplication::instance(), qt));
        QVERIFY(installOwnGermanTexts(*QCoreApplication::instance(), own));
        QCOMPARE(QCoreApplication::translate("FileDialog", "File name"), QString("Dateiname"));
        QCOMPARE(QCoreApplication::translate("FileDialog", "Filter"), QString("Dateityp"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QString("Speichern"));
    }
};

QTEST_GUILESS_MAIN(GermanQtTextsTest)
#include "tst_german_qt_texts.moc"
