// The game's entry point: the application object, the start routine, and
// the event loop until the main window is unloaded.
#include "frmHaupt.h"
#include "modMain.h"

#include "com/runtime.h"
#include "runtime/program.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt's own messages while it starts its platform are held back. When no
// display is reachable, one line of ours says what the player needs to
// know; any other failure (a platform plugin that cannot be loaded, a
// library it lacks) keeps Qt's lines, which name the cause, and adds ours.
QStringList heldBack;
bool noDisplay = false;

// What the X11 platform says when it cannot reach the X server.
bool saysNoDisplay(const QMessageLogContext &context, const QString &message)
{
    return qstrcmp(context.category, "qt.qpa.xcb") == 0 && message.startsWith(QLatin1String("could not connect to display"));
}

void holdBackWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    noDisplay = noDisplay || saysNoDisplay(context, message);
    heldBack.append(qFormatLogMessage(type, context, message));
    if (type != QtFatalMsg)
        return;
    if (noDisplay) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "murvel: Murvel braucht eine grafische Anzeige, doch keine ist erreichbar (DISPLAY %s).\n",
                     display.isEmpty() ? "ist nicht gesetzt" : ("= " + display).constData());
    } else {
        for (const QString &line : std::as_const(heldBack))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        std::fprintf(stderr, "murvel: Qt kann die grafische Oberfläche nicht starten (QT_QPA_PLATFORM %s); "
                             "die Zeilen darüber nennen den Grund.\n",
                     platform.isEmpty() ? "ist nicht gesetzt" : ("= " + platform).constData());
    }
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char **argv)
{
    const QtMessageHandler qtsOwn = qInstallMessageHandler(holdBackWhileConnecting);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtsOwn);
    for (const QString &message : std::exchange(heldBack, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QCoreApplication::setApplicationVersion(QStringLiteral(MURVEL_VERSION));
    // The splash closes before the main window shows; only the main
    // window's unload ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&frmHaupt::Instance(), &Form::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    CoInitialize(nullptr);
    modMain::Main();
    const int status = QApplication::exec();
    CoUninitialize();
    // A failure that unloaded the main window ends the program as a failure.
    return status != 0 ? status : ExitStatus();
}
