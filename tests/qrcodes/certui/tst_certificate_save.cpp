// "Speichern" of a certificate through Qt's real save-as dialog (the widget dialog, as there is no
// system dialog under the offscreen platform), answered the way a person would: typing into the
// focused name field, clicking the save button or pressing Enter, answering the question before a
// file is replaced. The dialog runs its own event loop, so each step is taken from a timer.
#include "app/german_qt_texts.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/core/certificate_fonts.h"
#include "qrcodes/pdf_options.h"
#include "qrcodes/save_as_dialog.h"
#include "shell/busy.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"
#include "tests/qrcodes/certui/cert_fixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Answers the dialogs of one test step by step: each step runs once a modal dialog of its type is
// on the screen (and, for a step that types, has become the active window). Whatever is still open
// after a while is closed, so that a failed step ends the test instead of waiting for a person.
// The steps go with the object, at the end of the test.
class DialogScript : public QObject {
public:
    DialogScript() {
        auto* watchdog = new QTimer(this);
        connect(watchdog, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        watchdog->start(15000);
    }

    template <typename T> void whenShown(std::function<void(T*)> step, bool typesKeys = true) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, [poll, step, typesKeys] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || (typesKeys && !dialog->isActiveWindow()))
                return;
            poll->stop();
            poll->deleteLater();
            step(dialog);
        });
        poll->start(20);
    }
};

QPushButton* saveButton(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
}

// The name field: the dialog's focused line edit.
QLineEdit* nameField(QFileDialog* dialog) {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && dialog->isAncestorOf(field) ? field : nullptr;
}

// Types into the focused name field; false when the focus is elsewhere.
bool typeName(QFileDialog* dialog, const QString& name) {
    QLineEdit* field = nameField(dialog);
    if (field)
        QTest::keyClicks(field, name);
    return field != nullptr;
}

QPushButton* buttonOf(QMessageBox* box, QMessageBox::StandardButton which) {
    return qobject_cast<QPushButton*>(box->button(which));
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Counts the mouse presses that reach a window.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class CertificateSaveTest : public QObject {
    Q_OBJECT

private:
    QTranslator m_qtTexts;
    QTemporaryDir m_work;
    QString m_folder; // where the dialog starts
    QWindow m_owner;  // the program's window

    qrcodes::SaveAsRequest request() {
        return {QStringLiteral("Speichern unter"),
                QStringLiteral("PDF files (*.pdf)"),
                QStringLiteral("pdf"),
                m_folder,
                QString(),
                &m_owner};
    }

private slots:
    void initTestCase() {
        QVERIFY(installGermanQtTexts(*QCoreApplication::instance(), m_qtTexts));
        QVERIFY(m_work.isValid());
        QDir::setCurrent(m_work.path());
        CertFixture().installResources();
        QVERIFY(!qrcodes::registerCertificateFonts().isEmpty());
        m_owner.resize(800, 600);
        m_owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_owner));
        SharedScreenManager::instance()->setWindow(&m_owner);
    }

    void init() {
        m_folder = m_work.filePath(QString::fromLatin1(QTest::currentTestFunction()) + "_" +
                                   QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(m_folder));
        qrcodes::setSaveAsAsker({});
    }

    void defaultSuffix_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("no extension") << "/a/erika"
                                      << "/a/erika.pdf";
        QTest::newRow("trailing dot") << "/a/erika."
                                      << "/a/erika.pdf";
        QTest::newRow("pdf") << "/a/erika.pdf"
                             << "/a/erika.pdf";
        QTest::newRow("upper-case PDF") << "/a/erika.PDF"
                                        << "/a/erika.PDF";
        QTest::newRow("other extension") << "/a/bericht.2024"
                                         << "/a/bericht.2024";
        QTest::newRow("dot in a folder") << "/a.b/erika"
                                         << "/a.b/erika.pdf";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void defaultSuffix() {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(qrcodes::withDefaultSuffix(chosen, "pdf"), path);
    }

    // German, PDF only, in the given folder, the name field focused, the program's window
    // blocked; a typed name and a click on the save button save (the button does not wait for the
    // field to lose the focus).
    void typedNameAndSaveButton() {
        DialogScript script;
        PressCounter counter;
        m_owner.installEventFilter(&counter);
        QString title, folder, saveText, cancelText;
        QStringList filters;
        bool nameFieldFocused = false, blocksOwner = false, aboveOwner = false;
        script.whenShown<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            nameFieldFocused = nameField(dialog) != nullptr;
            blocksOwner = QGuiApplication::modalWindow() == dialog->windowHandle() &&
                          dialog->windowModality() == Qt::ApplicationModal;
            aboveOwner = dialog->windowHandle()->transientParent() == &m_owner;
            QTest::mouseClick(&m_owner, Qt::LeftButton, {}, QPoint(100, 100));
            QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
            cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
            typeName(dialog, "erika");
            saveText = saveButton(dialog)->text();
            QTest::mouseClick(saveButton(dialog), Qt::LeftButton);
        });
        const QString path = qrcodes::chooseSavePath(request());
        m_owner.removeEventFilter(&counter);
        QCOMPARE(path, m_folder + "/erika.pdf");
        QCOMPARE(title, QString("Speichern unter"));
        QCOMPARE(filters, QStringList{"PDF files (*.pdf)"});
        QCOMPARE(folder, m_folder);
        QVERIFY(nameFieldFocused);
        QCOMPARE(saveText, QString("S&peichern"));
        QCOMPARE(cancelText, QString("Abbrechen"));
        QVERIFY(blocksOwner);
        QVERIFY(aboveOwner);
        QCOMPARE(counter.presses, 0);
    }

    void keysOnly() {
        DialogScript script;
        script.whenShown<QFileDialog>([](QFileDialog* dialog) {
            typeName(dialog, "erika");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(qrcodes::chooseSavePath(request()), m_folder + "/erika.pdf");
    }

    void cancelled() {
        DialogScript script;
        script.whenShown<QFileDialog>([](QFileDialog* dialog) {
            typeName(dialog, "erika");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(qrcodes::chooseSavePath(request()), QString());
    }

    // An existing file is never replaced unasked, whichever way its name was typed; "Nein" goes
    // back to the dialog and leaves the file alone, "Ja" replaces it.
    void existingFileIsAskedAbout_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        for (const char* typed : {"erika", "erika.pdf", "erika."}) {
            QTest::addRow("%s, Nein", typed) << typed << false;
            QTest::addRow("%s, Ja", typed) << typed << true;
        }
    }

    void existingFileIsAskedAbout() {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        DialogScript script;
        const QString existing = m_folder + "/erika.pdf";
        QVERIFY(writeBytes(existing, "alte Fassung"));
        QString question, yes, no, nameAfterNo, selectedAfterNo;
        bool offersCompletions = true;
        script.whenShown<QFileDialog>([&](QFileDialog* dialog) {
            script.whenShown<QMessageBox>(
                [&](QMessageBox* box) {
                    question = box->text();
                    yes = buttonOf(box, QMessageBox::Yes)->text();
                    no = buttonOf(box, QMessageBox::No)->text();
                    if (replace) {
                        QTest::mouseClick(buttonOf(box, QMessageBox::Yes), Qt::LeftButton);
                        return;
                    }
                    script.whenShown<QFileDialog>(
                        [&](QFileDialog* again) {
                            nameAfterNo = again->findChild<QLineEdit*>()->text();
                            selectedAfterNo = again->findChild<QLineEdit*>()->selectedText();
                            again->reject();
                        },
                        false);
                    QTest::mouseClick(buttonOf(box, QMessageBox::No), Qt::LeftButton);
                },
                false);
            // In a real window, typing the start of a listed name opens a list of completions
            // under the field, which takes the next click outside it (on the save button) for
            // itself: the name field offers none.
            offersCompletions = !nameField(dialog) || nameField(dialog)->completer();
            typeName(dialog, typed);
            QTest::mouseClick(saveButton(dialog), Qt::LeftButton);
        });
        const QString path = qrcodes::chooseSavePath(request());
        QVERIFY2(!offersCompletions, "nothing in the way of the click on the save button");
        QCOMPARE(question, QString("Die Datei erika.pdf existiert bereits.\n"
                                   "Soll sie überschrieben werden?"));
        QCOMPARE(yes, QString("&Ja"));
        QCOMPARE(no, QString("&Nein"));
        QCOMPARE(path, replace ? existing : QString());
        QCOMPARE(nameAfterNo, replace ? QString() : typed);
        // After the program's own question the dialog opens anew: the name is proposed selected,
        // so that typing replaces it.
        if (!replace && typed.endsWith('.'))
            QCOMPARE(selectedAfterNo, typed);
        QCOMPARE(bytesOf(existing), QByteArray("alte Fassung"));
    }

    // A dialog that hands back the name as typed (a system dialog may): the ".pdf" added
    // afterwards still gets the question, and "Nein" asks again with that folder and name.
    void addedSuffixIsAskedAboutWithAnyDialog() {
        DialogScript script;
        QVERIFY(writeBytes(m_folder + "/alt.pdf", "alte Fassung"));
        QList<qrcodes::SaveAsRequest> asked;
        qrcodes::setSaveAsAsker([&](const qrcodes::SaveAsRequest& request) {
            asked << request;
            return asked.size() == 1 ? m_folder + "/alt" : QString();
        });
        script.whenShown<QMessageBox>(
            [](QMessageBox* box) {
                QTest::mouseClick(buttonOf(box, QMessageBox::No), Qt::LeftButton);
            },
            false);
        QCOMPARE(qrcodes::chooseSavePath(request()), QString());
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].folder, m_folder);
        QCOMPARE(asked[1].fileName, QString("alt"));
        QCOMPARE(bytesOf(m_folder + "/alt.pdf"), QByteArray("alte Fassung"));
    }

    // The first dialog of a run starts in the documents folder (the home folder without one),
    // later ones in the folder saved to last while it exists.
    void startFolder() {
        const QByteArray home = qgetenv("HOME");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        const QString fakeHome = m_work.filePath("home");
        QVERIFY(QDir().mkpath(fakeHome));
        qputenv("HOME", fakeHome.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (fakeHome + "/.config").toLocal8Bit());
        CertificateDialogs* dialogs = CertificateDialogs::instance();
        dialogs->forgetSaveFolder();
        const QString homeFolder = dialogs->saveAsStartFolder();
        QVERIFY(QDir().mkpath(fakeHome + "/Documents"));
        const QString documents = dialogs->saveAsStartFolder();
        const QString saved = m_work.filePath("Ablage");
        QVERIFY(QDir().mkpath(saved));
        dialogs->rememberSavedCertificate(saved + "/erika.pdf");
        const QString afterSave = dialogs->saveAsStartFolder();
        QVERIFY(QDir(saved).removeRecursively());
        const QString afterRemoval = dialogs->saveAsStartFolder();
        dialogs->forgetSaveFolder();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", configHome);
        QCOMPARE(homeFolder, fakeHome);
        QCOMPARE(documents, fakeHome + "/Documents");
        QCOMPARE(afterSave, saved);
        QCOMPARE(afterRemoval, fakeHome + "/Documents");
    }

    // The whole way: "Speichern" builds the certificate, the dialog opens above the program's
    // window, a typed name and the save button put the PDF there.
    void certificateSavedThroughTheDialog_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("existing file, Nein") << true;
    }

    void certificateSavedThroughTheDialog() {
        QFETCH(bool, existing);
        DialogScript script;
        const QString output = m_work.filePath(QStringLiteral("temp_") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(output));
        const QString target = m_folder + "/erika.pdf";
        if (existing)
            QVERIFY(writeBytes(target, "alte Fassung"));
        CertificateDialogs::instance()->forgetSaveFolder();
        QSignalSpy alerts(Feedback::instance(), &Feedback::alertRequested);
        PdfOptions options({{{"Anrede", "Frau"},
                             {"Vorname", "Erika"},
                             {"Nachname", "Mustermann"},
                             {"Strasse", "Hauptstraße"},
                             {"Hausnummer", "5"},
                             {"Ort", "Köln"},
                             {"Postleitzahl", "50667"}},
                            "Max",
                            "Muster",
                            QDate(2024, 3, 5),
                            {"7c9e6679-7425-40de-944b-e07fc1f90ae7"},
                            output},
                           nullptr);
        QSignalSpy finished(&options, &PdfOptions::choiceFinished);
        bool aboveOwner = false, busyWhileAsked = true, typed = false, asked = false;
        script.whenShown<QFileDialog>([&](QFileDialog* dialog) {
            aboveOwner = dialog->windowHandle()->transientParent() == &m_owner;
            busyWhileAsked = Busy::instance()->active();
            dialog->setDirectory(m_folder);
            if (existing) {
                script.whenShown<QMessageBox>(
                    [&](QMessageBox* box) {
                        asked = true;
                        script.whenShown<QFileDialog>([](QFileDialog* again) { again->reject(); },
                                                      false);
                        QTest::mouseClick(buttonOf(box, QMessageBox::No), Qt::LeftButton);
                    },
                    false);
            }
            typed = typeName(dialog, "erika");
            QTest::mouseClick(saveButton(dialog), Qt::LeftButton);
        });
        options.save_pdf();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QTRY_VERIFY(!Busy::instance()->active());
        QCOMPARE(alerts.size(), 0);
        QVERIFY(typed);
        QVERIFY(aboveOwner);
        QVERIFY(!busyWhileAsked);
        QCOMPARE(asked, existing);
        if (existing) {
            QCOMPARE(bytesOf(target), QByteArray("alte Fassung"));
            QVERIFY(QFile::exists(output + "/bescheinigung.pdf"));
        } else {
            QVERIFY(bytesOf(target).startsWith("%PDF-"));
            QVERIFY(!QFile::exists(output + "/bescheinigung.pdf"));
            QCOMPARE(CertificateDialogs::instance()->saveAsStartFolder(), m_folder);
        }
    }
};

QTEST_MAIN(CertificateSaveTest)
#include "tst_certificate_save.moc"
