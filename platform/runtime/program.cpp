/*
 * Reads the program's folder, name and version numbers from the Qt application data, ends the
 * program at once after closing opened files, and keeps the exit status for the unload of the main
 * window.
 */
#include "runtime/program.h"
#include "runtime/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

int exitStatusAtUnload = 0;

int versionPart(int index)
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // A missing or non-numeric part reads as 0: version "2.1" gives Revision 0.
    return index < parts.size() ? parts[index].toInt() : 0;
}

} // namespace

namespace App {

QString Path()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString EXEName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int Major() { return versionPart(0); }
int Minor() { return versionPart(1); }
int Revision() { return versionPart(2); }

} // namespace App

void End(int exitStatus)
{
    Close();
    // _Exit flushes no C streams, so buffered output is written here first.
    std::fflush(nullptr);
    // Straight out: no destructors, no event loop, no window's unload.
    std::_Exit(exitStatus);
}

int ExitStatus() { return exitStatusAtUnload; }
void setExitStatus(int status) { exitStatusAtUnload = status; }
