// The start routine, and a start without the tooltip component.
#include "haupt_fixture.h"

#include "frmStart.h"
#include "modDeklarationen.h"
#include "modMain.h"

#include "com/runtime.h"
#include "registry/registry.h"
#include "registry/settings.h"
#include "runtime/program.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <sys/stat.h>

using namespace haupttest;
using namespace modDeklarationen;

namespace {

// Starts the regsvr tool from the build directory with the given arguments and waits up to 30
// seconds. It returns the tool's exit code, or -1 when the tool does not finish in time or does
// not exit normally. Callers compare the result with 0, so both of those cases count as failure.
int Regsvr(const QStringList &arguments)
{
    QProcess regsvr;
    regsvr.start(testenv::buildDir() + QStringLiteral("/regsvr"), arguments);
    return regsvr.waitForFinished(30000) && regsvr.exitStatus() == QProcess::NormalExit ? regsvr.exitCode() : -1;
}

// Notes what the program-wide state held when the splash first showed.
class SplashWatch : public QObject {
public:
    // Once set, later Show events are ignored, so the flags below keep what held at the splash's
    // first showing.
    bool shown = false;
    bool soundsEmpty = false;
    bool picturesEmpty = false;
    // Starts false so that, if the splash never sends Unloaded, the test's expectation that the
    // main window was loaded fails.
    bool mainLoadedAtSplashEnd = false;
    // Starts true so that, if the splash never sends Unloaded, the expectation that the main
    // window was still hidden fails too.
    bool mainVisibleAtSplashEnd = true;

protected:
    // Installed on the application, so it sees events for every object. IsLoaded is checked before
    // Window() is compared, so only a loaded splash's window counts. Returning false lets each
    // event go on to its target.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shown && frmStart::Instance().IsLoaded()
            && watched == frmStart::Instance().Window()) {
            shown = true;
            // An empty sound string and a null picture at this moment show that resources were not
            // yet loaded when the splash appeared.
            soundsEmpty = strSnd101.isEmpty();
            picturesEmpty = picBmp101.isNull();
        }
        return false;
    }
};

// Answers the next message box with OK and writes its title and text to
// stderr, where a death test reads them.
void CloseNextMessageBox()
{
    // Parented to qApp and never stopped, the timer checks every 10 ms and answers each modal
    // message box that comes up, not only the first one.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Replacing newlines puts title and text on one stderr line, written as "[title]
            // text", which is the form the death-test patterns match.
            std::fprintf(stderr, "[%s] %s\n", qPrintable(box->windowTitle()), qPrintable(box->text().replace('\n', ' ')));
            // Flushed at once because the child process may end soon after the box is answered.
            std::fflush(stderr);
            box->accept();
        }
    });
    timer->start(10);
}

// Runs in a death-test child. If Load returns instead of ending the process, a line is printed and
// the child exits with 0, which cannot match the expected exit code 1.
void LoadWithoutPellwick()
{
    CoInitialize(nullptr);
    CloseNextMessageBox();
    frmHaupt::Instance().Load();
    std::fprintf(stderr, "the main window loaded\n");
    std::exit(0);
}

} // namespace

TEST(Start, TheSplashShowsFirstThenTheMainWindowAppearsInStateZeroWithTheSettingsRead)
{
    // Registers the library so that this start gets past the component check that the death tests
    // below exercise.
    ASSERT_EQ(Regsvr({testenv::buildDir() + QStringLiteral("/libpellwick.so")}), 0);
    // Hand-edited settings: none of them usable.
    SaveSetting(App::EXEName(), QStringLiteral("Options"), QStringLiteral("Sound"), QStringLiteral("an"));
    // Together with the lines around it, these stored values are all unusable; the expectations
    // further down show what the start reads in their place.
    SaveSetting(App::EXEName(), QStringLiteral("Options"), QStringLiteral("Help"), QStringLiteral("-1"));
    SaveSetting(App::EXEName(), QStringLiteral("Options"), QStringLiteral("StdSize"), QStringLiteral("7"));
    CoInitialize(nullptr);

    // The filter has to be installed before Main runs, or the splash's first Show would pass
    // unseen.
    SplashWatch watch;
    qApp->installEventFilter(&watch);
    // The main window's state is taken at the moment the splash unloads: it must already be loaded
    // but not yet visible.
    QObject::connect(&frmStart::Instance(), &Form::Unloaded, &watch, [&watch] {
        watch.mainLoadedAtSplashEnd = frmHaupt::Instance().IsLoaded();
        watch.mainVisibleAtSplashEnd = frmHaupt::Instance().Visible();
    });
    modMain::Main();
    // Removed before watch leaves scope, so the application keeps no pointer to a destroyed
    // filter.
    qApp->removeEventFilter(&watch);

    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(watch.soundsEmpty && watch.picturesEmpty) << "the splash shows before anything loads";
    EXPECT_TRUE(watch.mainLoadedAtSplashEnd);
    EXPECT_FALSE(watch.mainVisibleAtSplashEnd) << "the splash closes before the main window shows";
    EXPECT_FALSE(frmStart::Instance().IsLoaded());

    frmHaupt &h = frmHaupt::Instance();
    EXPECT_TRUE(h.Visible());
    EXPECT_EQ(h.Modus(), mdKeinSpiel);
    // The stored values "an", "-1" and "7" come back as 1, 1 and 2.
    EXPECT_EQ(bytSound, 1);
    EXPECT_EQ(bytHelp, 1);
    EXPECT_EQ(bytStdSize, 2);
    // The grid's size follows bytStdSize, which was read from the settings.
    EXPECT_EQ(h.Grid->Groesse(), 2);
    EXPECT_EQ(strScoreFile, App::Path() + QStringLiteral("/Score.hsc"));
    EXPECT_EQ(strHelpFile, App::Path() + QStringLiteral("/Hilfe.chm"));
    EXPECT_TRUE(strSnd110.isEmpty());
    EXPECT_FALSE(strSnd111.isEmpty());
    EXPECT_FALSE(picMüll[0].isNull());
    EXPECT_FALSE(picMüll[1].isNull());
    EXPECT_FALSE(picBmp105.isNull());
    Grab(h.Window(), QStringLiteral("start_hauptfenster"));
    // Unloaded so that later tests do not start with the main window already open.
    h.Unload();
}

TEST(StartDeathTest, WithoutPellwickRegisteredTheProgramSaysHowToRegisterItAndEnds)
{
    // With the threadsafe style the child re-runs the test binary up to this test instead of
    // forking the process that already runs Qt.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern needs murvel's own stderr line first, then the "[title] text" line written by
    // CloseNextMessageBox, and an exit status of 1.
    EXPECT_EXIT(LoadWithoutPellwick(), ::testing::ExitedWithCode(1),
                "murvel: Pellwick \\([^ ]*/libpellwick\\.so\\) cannot be created \\(error 0x[0-9a-f]{8}\\): it is not "
                "registered.*\\[Murvel: Pellwick fehlt\\] .*Pellwick.*nicht registriert.*regsvr .*libpellwick.so");
}

TEST(StartDeathTest, WithPellwicksLibraryGoneTheProgramSaysSoAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The registration points at a copy that no longer exists. If registering the copy fails, the
    // child exits with 3, which the expected status 1 does not match.
    EXPECT_EXIT(
        {
            // Registered from a copy that is then removed.
            QTemporaryDir folder;
            const QString copy = folder.filePath(QStringLiteral("libpellwick.so"));
            QFile::copy(testenv::buildDir() + QStringLiteral("/libpellwick.so"), copy);
            if (Regsvr({copy}) != 0)
                std::exit(3);
            QFile::remove(copy);
            LoadWithoutPellwick();
        },
        ::testing::ExitedWithCode(1), "\\[Murvel: Pellwick fehlt\\] .*Pellwick.*Bibliothek fehlt.*regsvr .*libpellwick.so");
}

// A registry that is there but cannot be read at all stops the start with
// its own message, naming the file and the reason, before the splash; a
// named pipe in its place does not hang the start.
TEST(StartDeathTest, AnUnreadableRegistryIsNamedWithItsReasonAndTheProgramEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString file = registry::storePath();
    QFile::remove(file);
    // A folder now stands where the registry file belongs, so reading it must fail with "it is a
    // folder".
    ASSERT_TRUE(QDir().mkpath(file));
    // The comma expression arms the box answerer and then runs Main, both inside the child.
    EXPECT_EXIT((CloseNextMessageBox(), modMain::Main()), ::testing::ExitedWithCode(1),
                "cannot read [^ ]*/murvel/registry\\.reg: it is a folder.*\\[Murvel: Registrierung unlesbar\\] Die Registrierungsdatei „.*/murvel/registry.reg“ kann nicht "
                "gelesen werden \\(it is a folder\\)\\.  Das Programm wird beendet!");
    ASSERT_TRUE(QDir(file).removeRecursively());
    // No process opens the pipe for writing. The expected message shows that the start refuses a
    // file that is not plain.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EXIT((CloseNextMessageBox(), modMain::Main()), ::testing::ExitedWithCode(1),
                "kann nicht gelesen werden \\(it is not a plain file\\)");
    // Removed so that later tests do not find the pipe at the registry path.
    QFile::remove(file);
}

// Without a display the game says in one line what it needs, and ends with
// a failure status instead of Qt's abort.
TEST(Start, WithoutADisplayOneLineSaysSoAndTheStatusIsOne)
{
    // One pass runs with no display variable set at all, and one with only DISPLAY set to a value.
    // Both must give the same single line and status 1.
    for (const QString &display : {QString(), QStringLiteral(":7391")}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing these variables keeps the test's own session from handing the child a display
        // or a platform choice.
        for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess murvel;
        murvel.setProcessEnvironment(environment);
        murvel.start(testenv::buildDir() + QStringLiteral("/murvel"));
        // Each failure message names the display case through the streamed value.
        ASSERT_TRUE(murvel.waitForFinished(60000)) << display.toStdString();
        EXPECT_EQ(murvel.exitStatus(), QProcess::NormalExit) << display.toStdString();
        EXPECT_EQ(murvel.exitCode(), 1) << display.toStdString();
        const QString output = QString::fromLocal8Bit(murvel.readAllStandardError());
        // Exactly one newline in stderr means that one line is all that is printed there.
        EXPECT_EQ(output.count(QLatin1Char('\n')), 1) << output.toStdString();
        EXPECT_TRUE(output.startsWith(QStringLiteral("murvel: Murvel braucht eine grafische Anzeige"))) << output.toStdString();
        // Nothing may be written to standard output either.
        EXPECT_TRUE(murvel.readAllStandardOutput().isEmpty());
    }
}

// A platform plugin that cannot be loaded is no missing display: Qt's own
// lines, which name the plugin, stay, and a line of ours follows them.
TEST(Start, APlatformThatCannotStartKeepsQtsLinesAndTheStatusIsOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplugin"));
    QProcess murvel;
    murvel.setProcessEnvironment(environment);
    murvel.start(testenv::buildDir() + QStringLiteral("/murvel"));
    ASSERT_TRUE(murvel.waitForFinished(60000));
    EXPECT_EQ(murvel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(murvel.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(murvel.readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("Could not find the Qt platform plugin \"nosuchplugin\""))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("no Qt platform plugin could be initialized"))) << output.toStdString();
    // Our own line must come last, after Qt's lines about the plugin.
    EXPECT_TRUE(output.endsWith(QStringLiteral("\nmurvel: Qt kann die grafische Oberfläche nicht starten (QT_QPA_PLATFORM = "
                                               "nosuchplugin); die Zeilen darüber nennen den Grund.\n")))
        << output.toStdString();
    // This failure must not be reported with the missing-display message.
    EXPECT_FALSE(output.contains(QStringLiteral("grafische Anzeige"))) << output.toStdString();
}
