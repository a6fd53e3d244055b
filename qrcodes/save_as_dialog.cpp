#include "qrcodes/save_as_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>

namespace qrcodes {
namespace {

SaveAsAsker installedAsker;

// Modal to the whole program, so that the main window (a Qt Quick window, not a widget that could
// be the dialog's parent) takes no input, and kept above that window by the window manager. The
// dialog's own window is created first so that it can be tied to the owner; a system dialog takes
// the owner from there too.
void belongTo(QWidget& dialog, QWindow* owner) {
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!owner)
        return;
    dialog.winId();
    dialog.windowHandle()->setTransientParent(owner);
}

} // namespace

QString askWithFileDialog(const SaveAsRequest& request) {
    QFileDialog dialog(nullptr, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    // Qt's widget dialog lists completions under the name field as soon as the typed name is the
    // start of a file's name, and that list takes the next click outside it for itself: a click
    // on "Speichern" would only close it. Without it, one click saves (a system dialog has no
    // widgets here and keeps its own completion).
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        field->setCompleter(nullptr);
    belongTo(dialog, request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

SaveAsAsker setSaveAsAsker(SaveAsAsker asker) {
    return std::exchange(installedAsker, std::move(asker));
}

bool confirmReplace(const QString& path, const SaveAsRequest& request) {
    // Qt's file dialog asks with this text; its German catalogue has it.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(path).fileName());
    QMessageBox box(QMessageBox::Warning, request.title, question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    belongTo(box, request.owner);
    return box.exec() == QMessageBox::Yes;
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return path;
    return path + (name.endsWith(QLatin1Char('.')) ? suffix : QLatin1Char('.') + suffix);
}

QString chooseSavePath(SaveAsRequest request) {
    for (;;) {
        const QString chosen =
            installedAsker ? installedAsker(request) : askWithFileDialog(request);
        if (chosen.isEmpty())
            return {};
        const QString path = withDefaultSuffix(chosen, request.defaultSuffix);
        if (path == chosen || !QFileInfo::exists(path) || confirmReplace(path, request))
            return path;
        // "Nein": back to the dialog, in that folder and with the name as typed.
        const QFileInfo typed(chosen);
        request.folder = typed.absolutePath();
        request.fileName = typed.fileName();
    }
}

} // namespace qrcodes
