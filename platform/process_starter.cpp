/*
 * Starts a program by its absolute path in the current working folder, detached, with that folder
 * as its working folder.
 */
#include "platform/process_starter.h"

#include <QDir>
#include <QProcess>

namespace platform {

bool startProgram(const QString& programName) {
    const QDir workingFolder = QDir::current();
    return QProcess::startDetached(workingFolder.absoluteFilePath(programName), {},
                                   workingFolder.absolutePath());
}

} // namespace platform
