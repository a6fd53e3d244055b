#pragma once

#include <QString>

#include <functional>

class QWindow;

namespace qrcodes {

// One question for the path to save a file to.
struct SaveAsRequest {
    QString title;
    QString filter;           // one file type: "PDF files (*.pdf)"
    QString defaultSuffix;    // without the dot: "pdf"
    QString folder;           // where the dialog starts
    QString fileName;         // the name it proposes (empty: none)
    QWindow* owner = nullptr; // the window the dialog belongs to
};

// Answers a request with the path the user chose, "" when they cancelled. Runs until they have.
using SaveAsAsker = std::function<QString(const SaveAsRequest& request)>;

// Qt's save-as dialog: the system's own where there is one, Qt's widget dialog elsewhere. Modal to
// the whole program (the main window takes no input while it is open) and kept above `owner`. The
// dialog adds the default suffix to a name without one and asks before that file is replaced.
// Blocks in a nested event loop.
QString askWithFileDialog(const SaveAsRequest& request);

// Replaces how the path is asked for (tests answer without a person); an empty asker restores
// askWithFileDialog. Returns the asker that was in place.
SaveAsAsker setSaveAsAsker(SaveAsAsker asker);

// Qt's question before an existing file is replaced, in its words; true when the user answers
// "Ja". Modal like the dialog.
bool confirmReplace(const QString& path, const SaveAsRequest& request);

// `path` with "." and the suffix added when its file name has no extension ("bericht" and
// "bericht." both give "bericht.pdf").
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The path to save to: asks with the installed asker, adds the default suffix to a name without
// extension and, when that names an existing file the dialog has not asked about (a name typed
// as "bericht."; a system dialog that leaves the name as typed), asks before replacing it. "Nein"
// goes back to the dialog. "" when the user cancelled.
QString chooseSavePath(SaveAsRequest request);

} // namespace qrcodes
