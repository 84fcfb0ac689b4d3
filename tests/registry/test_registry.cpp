// The per-user registry file and the runtime's settings on it.
#include "registry/registry.h"
#include "registry/settings.h"
#include "runtime/error.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using registry::Key;

namespace {

// Each test gets a registry of its own.
class Registry : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a fresh temporary folder, so the registry path resolves inside it
    // and no test touches the real one; the old value is kept in m_saved for TearDown.
    void SetUp() override
    {
        // A fatal failure here skips the test body, so nothing runs before the variable is set.
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }
    // The place the tests expect the registry in; the lock file, the ".new" copy and the
    // "damaged-" backups are named from it.
    QString file() const { return m_dir.path() + "/murvel/registry.reg"; }
    QByteArray fileBytes() const
    {
        QFile f(file());
        // A missing or unopenable file reads as an empty array, just like an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray &bytes) const
    {
        // The murvel folder does not exist in a fresh temporary folder, so it is made first; the
        // bytes go straight to disk, past the registry code, as another writer or a damaged file
        // would leave them.
        QDir().mkpath(m_dir.path() + "/murvel");
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Puts the file back as a new file, so this process reads it afresh
    // instead of trusting what it wrote.
    void rereadFromFile() const
    {
        const QByteArray bytes = fileBytes();
        QFile f(file() + ".new");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // ::rename is used because QFile::rename refuses to overwrite an existing file; the
        // replaced file is a new file in the folder, as a rewrite by another process would leave
        // it.
        ASSERT_EQ(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(file()).constData()), 0);
    }
    // Deleted with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// A registry file that exists and cannot be read stays as it is.
class RegistryDeathTest : public Registry {};

} // namespace

// Walks one key through its whole life: absent, filled, read under other case, overwritten,
// emptied and removed with what lies beneath it.
TEST_F(Registry, KeysAndValuesRoundTripThroughTheFile)
{
    // The path follows XDG_CONFIG_HOME as SetUp left it.
    EXPECT_EQ(registry::storePath(), file());
    const Key k = Key::currentUser("Software\\Murvel Test\\Options");
    // Before the first write nothing exists, and a missing value is an empty optional, not an
    // empty string.
    EXPECT_FALSE(k.exists());
    EXPECT_FALSE(k.value("Sound").has_value());

    ASSERT_TRUE(k.setValue("Sound", "1"));
    // A null name stands for the key's default value, which the file writes as @=, as the check of
    // the file's start in a later test shows.
    ASSERT_TRUE(k.setValue(QString(), "default text"));
    // Quotes, backslashes, CR LF and non-ASCII letters in both the name and the text must come
    // back unchanged from the file's quoting.
    ASSERT_TRUE(k.setValue("Odd \"name\"\\", "line 1\r\nline 2 \"quoted\" \\ Größe"));
    EXPECT_TRUE(k.exists());
    // Setting a value makes every parent key as well, so Software now exists.
    EXPECT_TRUE(Key::currentUser("Software").exists());
    EXPECT_EQ(k.value("Sound"), "1");
    EXPECT_EQ(k.value(), "default text");
    EXPECT_EQ(k.value("Odd \"name\"\\"), "line 1\r\nline 2 \"quoted\" \\ Größe");
    // Each key is a section headed by its full path in brackets.
    EXPECT_TRUE(fileBytes().contains("[HKEY_CURRENT_USER\\Software\\Murvel Test\\Options]"));

    // Names compare without case but keep the case they were given.
    EXPECT_EQ(Key::currentUser("SOFTWARE\\murvel test\\OPTIONS").value("sound"), "1");
    // The stored case "Murvel Test" comes back, not the case of the lookup just before.
    EXPECT_EQ(Key::currentUser("Software").subKeyNames(), QStringList{"Murvel Test"});
    EXPECT_TRUE(k.valueNames().contains("Sound"));

    // A value set again replaces the old one.
    ASSERT_TRUE(k.setValue("SOUND", "0"));
    // "SOUND" and "Sound" name the same value, so the earlier "1" is gone.
    EXPECT_EQ(k.value("Sound"), "0");

    ASSERT_TRUE(k.removeValue("Sound"));
    EXPECT_FALSE(k.value("Sound").has_value());
    // removeValue answers whether something was removed, so the second call is false.
    EXPECT_FALSE(k.removeValue("Sound"));

    // Empty keys exist too; removing a key takes everything beneath it.
    ASSERT_TRUE(Key::currentUser("Software\\Murvel Test\\Empty").create());
    EXPECT_TRUE(Key::currentUser("Software\\Murvel Test\\Empty").exists());
    // Removing the key takes Options and Empty with it.
    ASSERT_TRUE(Key::currentUser("Software\\Murvel Test").remove());
    EXPECT_FALSE(k.exists());
    // Removing a key that is no longer there answers false.
    EXPECT_FALSE(Key::currentUser("Software\\Murvel Test").remove());
    // The parent stays, though it now holds no value and no subkey.
    EXPECT_TRUE(Key::currentUser("Software").exists());
}

TEST_F(Registry, ClassesRootIsSoftwareClassesOfTheUser)
{
    // classesRoot maps onto the user's Software\Classes; fullPath below reports the mapped path,
    // not a classes-root name.
    ASSERT_TRUE(Key::classesRoot("CLSID\\{1}").setValue(QString(), "x"));
    EXPECT_EQ(Key::currentUser("Software\\Classes\\CLSID\\{1}").value(), "x");
    EXPECT_EQ(Key::classesRoot("CLSID\\{1}").fullPath(), "HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\{1}");
}

TEST_F(Registry, RefusesUnusableNames)
{
    // A double backslash makes an empty segment in the path, which is refused.
    EXPECT_FALSE(Key::currentUser("Software\\\\Gap").setValue("a", "b"));
    // Keys are stored one per line as section headers, so a key name with a line break is refused.
    EXPECT_FALSE(Key::currentUser("Software\\Line\nBreak").create());
    // The root itself cannot be removed.
    EXPECT_FALSE(Key::currentUser().remove());
    // UTF-8 cannot carry a lone surrogate, so it would not read back.
    const QString lone(QChar(0xD800));
    EXPECT_FALSE(Key::currentUser("Software").setValue(lone, "b"));
    EXPECT_FALSE(Key::currentUser("Software").setValue("a", "x" + lone));
    EXPECT_FALSE(Key::currentUser("Software\\" + lone).create());
    // None of the refused calls may have created the file.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(Registry, EveryValueWrittenReadsBackFromTheFileAsItWas)
{
    // U+FEFF at the start of a key name, a value name and a text checks that a reader does not
    // take it for a byte-order mark and drop it.
    const QString bom(QChar(0xFEFF));
    ASSERT_TRUE(Key::currentUser().setValue("Wurzel", "am Stamm"));
    ASSERT_TRUE(Key::currentUser().setValue(QString(), "Standard der Wurzel"));
    ASSERT_TRUE(Key::currentUser("Software\\" + bom + "Ast").setValue(bom + "Name", bom + "Text"));
    ASSERT_TRUE(Key::currentUser("Software").setValue("leer", QString()));
    ASSERT_TRUE(Key::currentUser("Software\\Other").setValue("next", "write")); // the write after them

    // Every value below is read from disk, not from what this process kept.
    rereadFromFile();
    EXPECT_EQ(Key::currentUser().value("Wurzel"), "am Stamm");
    EXPECT_EQ(Key::currentUser().value(), "Standard der Wurzel");
    EXPECT_EQ(Key::currentUser("Software\\" + bom + "Ast").value(bom + "Name"), bom + "Text");
    EXPECT_EQ(Key::currentUser("Software\\" + bom + "Ast").valueNames(), QStringList{bom + "Name"});
    // "Other" was written last but is expected first, so the list does not follow write order.
    EXPECT_EQ(Key::currentUser("Software").subKeyNames(), QStringList({"Other", bom + "Ast"}));
    // An empty text reads back as a present value, not as a missing one.
    EXPECT_EQ(Key::currentUser("Software").value("leer"), QString());
    // The file opens with the format line "MURVEL-REGISTRY 1" and a blank line, then the root's
    // section, with its default value ahead of the named one.
    EXPECT_TRUE(fileBytes().startsWith("MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER]\n@=\"Standard der Wurzel\"\n"
                                       "\"Wurzel\"=\"am Stamm\"\n\n"));

    // Removing both root values leaves the root with nothing to write.
    ASSERT_TRUE(Key::currentUser().removeValue("Wurzel"));
    ASSERT_TRUE(Key::currentUser().removeValue(QString()));
    EXPECT_FALSE(fileBytes().contains("[HKEY_CURRENT_USER]")) << "a root without values writes no section";
}

TEST_F(Registry, AFileThatIsThereButCannotBeReadIsNeverReplaced)
{
    QDir().mkpath(m_dir.path() + "/murvel");
    // A link to itself: opening it fails, for root too.
    ASSERT_EQ(::symlink("registry.reg", QFile::encodeName(file()).constData()), 0);
    // A file that cannot be read is not taken for an empty registry: the write and the create both
    // fail, and exists answers false.
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    EXPECT_FALSE(Key::currentUser("Software\\A").create());
    EXPECT_FALSE(Key::currentUser("Software\\A").exists());
    // The link still points at itself, so no plain file took its place.
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), file()) << "the link is still there";
    // This removes the link itself, which points nowhere readable.
    QFile::remove(file());

    // A folder in the file's place.
    QDir().mkpath(file() + "/inside");
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    // The folder and what is inside it are left as they were.
    EXPECT_TRUE(QFileInfo(file() + "/inside").isDir());
}

// In the child process: tries to write and says whether it was written.
void writeAndReport()
{
    // The bool of setValue prints as 0 or 1 for the regex to match; std::exit(0) is needed because
    // EXPECT_EXIT fails when the child returns into the test instead of exiting.
    std::fprintf(stderr, "written=%d\n", Key::currentUser("Software\\A").setValue("v", "1"));
    std::exit(0);
}

TEST_F(RegistryDeathTest, AFileThePlayerMayNotReadIsNeverReplaced)
{
    // A valid file, so the only obstacle left is the missing read permission.
    const QByteArray before = "MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Old]\n\"a\"=\"1\"\n";
    writeFile(before);
    testenv::openToOthers(m_dir.path());
    // The folder is open to every user, so the unprivileged child can enter it and could write in
    // it; only reading the file is denied.
    QFile::setPermissions(m_dir.path() + "/murvel", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // Write bits only: the file could be opened for writing but not for reading.
    QFile::setPermissions(file(), QFileDevice::WriteOwner | QFileDevice::WriteOther);
    // Permissions bind root too here: the write runs as an ordinary user.
    EXPECT_EXIT((testenv::withoutRootRights(), writeAndReport()), testing::ExitedWithCode(0),
                "cannot read .*registry.reg: Permission denied; nothing was written\n.*written=0");
    // Read permission comes back so fileBytes can show that the content is untouched.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileBytes(), before);
}

// A pipe, a device or a file larger than any real registry is not read
// (without waiting for a writer) and never replaced.
TEST_F(Registry, APipeADeviceOrAHugeFileIsNotReadAndNeverReplaced)
{
    QDir().mkpath(m_dir.path() + "/murvel");
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    // unreadableReason answers with a text that this test compares word for word.
    EXPECT_EQ(registry::unreadableReason(), "it is not a plain file");
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    EXPECT_FALSE(Key::currentUser("Software\\A").exists());
    // The FIFO is still there and still not a plain file.
    EXPECT_TRUE(QFileInfo(file()).exists() && !QFileInfo(file()).isFile());
    QFile::remove(file());

    // A link to a device is refused like the FIFO, so the check judges what the link points to.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(file()).constData()), 0);
    EXPECT_EQ(registry::unreadableReason(), "it is not a plain file");
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), "/dev/zero");
    QFile::remove(file());

    QByteArray huge = "MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Old]\n\"a\"=\"1\"\n";
    // Five MiB of newlines takes the file past the limit of 4194304 bytes, which is 4 * 1024 *
    // 1024.
    huge += QByteArray(5 * 1024 * 1024, '\n');
    writeFile(huge);
    EXPECT_EQ(registry::unreadableReason(), "it is larger than 4194304 bytes");
    // Even the valid section at the file's start is not read: the size alone rejects the file.
    EXPECT_FALSE(Key::currentUser("Software\\Old").exists());
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    EXPECT_EQ(fileBytes(), huge);

    writeFile("MURVEL-REGISTRY 1\n");
    // A file holding just the format line is readable: the reason is an empty string.
    EXPECT_EQ(registry::unreadableReason(), QString());
}

// The message names what really failed, not another program's lock.
TEST_F(Registry, AFailedWriteSaysWhatReallyFailed)
{
    QDir().mkpath(file() + ".lock"); // the lock file cannot be made
    // gtest collects everything written to stderr from here until GetCapturedStderr.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Key::currentUser("Software\\A").setValue("v", "1"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot create the lock file"), std::string::npos) << said;
    // "Is a directory" is the system's error text for the folder standing where the lock file
    // should be.
    EXPECT_NE(said.find("Is a directory; nothing was written"), std::string::npos) << said;
    // The message must not blame another program for the failure.
    EXPECT_EQ(said.find("locked by another program"), std::string::npos) << said;
}

TEST_F(RegistryDeathTest, AReadOnlyFolderIsNamedAsTheCause)
{
    // The file is made first, so only the lock file is left for the child to create.
    ASSERT_TRUE(Key::currentUser("Software\\Old").setValue("a", "1"));
    // A lock file may remain from the write above; removing it makes the child create one, which
    // the read-only folder refuses.
    QFile::remove(file() + ".lock");
    testenv::openToOthers(m_dir.path());
    // Others may read the file, so the read succeeds and making the lock is what fails.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QFile::setPermissions(m_dir.path() + "/murvel", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Permissions bind root too here: the write runs as an ordinary user.
    EXPECT_EXIT((testenv::withoutRootRights(), writeAndReport()), testing::ExitedWithCode(0),
                "cannot create the lock file .*registry.reg.lock: Permission denied; nothing was written\n.*written=0");
    // Write permission comes back so the temporary folder can be deleted afterwards.
    QFile::setPermissions(m_dir.path() + "/murvel", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The registry path is taken from XDG_CONFIG_HOME at each call, not kept from the first one.
TEST_F(Registry, EachConfigFolderHoldsItsOwnRegistry)
{
    ASSERT_TRUE(Key::currentUser("Software\\A").setValue("v", "first"));
    QTemporaryDir other;
    // From here the registry lives in the other folder; the variable is set back before `other` is
    // destroyed.
    qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
    EXPECT_FALSE(Key::currentUser("Software\\A").exists());
    ASSERT_TRUE(Key::currentUser("Software\\A").setValue("v", "second"));
    EXPECT_TRUE(QFile::exists(other.path() + "/murvel/registry.reg"));
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    EXPECT_EQ(Key::currentUser("Software\\A").value("v"), "first");
}

TEST_F(Registry, SeesWhatAnotherProcessWrote)
{
    ASSERT_TRUE(Key::currentUser("Software\\Mine").setValue("a", "1"));
    // Another writer replaces the file behind this process's back.
    writeFile("MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Theirs]\n\"b\"=\"2\"\n");
    // The outside write is seen on the next read, with no reload call.
    EXPECT_EQ(Key::currentUser("Software\\Theirs").value("b"), "2");
    // A key that was only in the replaced content is gone.
    EXPECT_FALSE(Key::currentUser("Software\\Mine").exists());
    // A change is made to the file as it is now, not to a stale copy.
    ASSERT_TRUE(Key::currentUser("Software\\Mine").setValue("a", "3"));
    // The write kept the other writer's key, so it changed the file as read just now.
    EXPECT_EQ(Key::currentUser("Software\\Theirs").value("b"), "2");
}

TEST_F(Registry, ADamagedLineCostsOnlyItselfAndTheFileIsKeptBeforeItIsReplaced)
{
    // The garbage line sits between two values of one section, and another section follows.
    const QByteArray damaged = "MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Old]\n\"a\"=\"1\"\ngarbage line\n"
                               "\"b\"=\"2\"\n[HKEY_CURRENT_USER\\Software\\Later]\n@=\"3\"\n";
    writeFile(damaged);
    EXPECT_EQ(Key::currentUser("Software\\Old").value("a"), "1");
    EXPECT_EQ(Key::currentUser("Software\\Old").value("b"), "2");
    EXPECT_EQ(Key::currentUser("Software\\Later").value(), "3");
    // GetSetting on a damaged file still answers its default when the value is missing.
    EXPECT_EQ(GetSetting("murvel", "Options", "Sound", "1"), "1");
    EXPECT_EQ(fileBytes(), damaged); // reading changes nothing

    // The first write after damage replaces the file, so the damage must be kept aside first.
    ASSERT_TRUE(Key::currentUser("Software\\New").setValue("b", "2"));
    EXPECT_EQ(Key::currentUser("Software\\New").value("b"), "2");
    EXPECT_EQ(Key::currentUser("Software\\Old").value("a"), "1");
    EXPECT_EQ(Key::currentUser("Software\\Later").value(), "3");
    // The new file is written from what was read, without the damaged line.
    EXPECT_FALSE(fileBytes().contains("garbage"));
    // Exactly one copy of the old bytes is kept, under a name starting with
    // "registry.reg.damaged-".
    const QStringList kept = QDir(m_dir.path() + "/murvel").entryList({"registry.reg.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    QFile backup(m_dir.path() + "/murvel/" + kept[0]);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), damaged);

    // Every other kind of damage costs only its own lines (a key's line
    // takes its values with it), and never crashes a reader.
    const QByteArray good = "[HKEY_CURRENT_USER\\Good]\n\"v\"=\"ok\"\n";
    // Each bad start is followed by the same good section: no header, a value before any section,
    // an unclosed quote, bytes that are not UTF-8, a hive other than HKEY_CURRENT_USER, an
    // unclosed bracket, and NUL bytes.
    for (const QByteArray &bad : {QByteArray("not a registry\n"), QByteArray("MURVEL-REGISTRY 1\n\"a\"=\"1\"\n"),
                                  QByteArray("MURVEL-REGISTRY 1\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"unterminated\n"),
                                  QByteArray("MURVEL-REGISTRY 1\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"\xff\xfe\"\n"),
                                  QByteArray("MURVEL-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=\"1\"\n"),
                                  QByteArray("MURVEL-REGISTRY 1\n[HKEY_CURRENT_USER\\X\n\"a\"=\"1\"\n"),
                                  QByteArray("\0\0\0\0\n", 5)}) {
        // Each round replaces the file, and the next read picks up the new content.
        writeFile(bad + good);
        // Whatever the bad lines said about X must not be read.
        EXPECT_EQ(Key::currentUser("X").value("a"), std::nullopt) << bad.constData();
        EXPECT_TRUE(Key::currentUser().subKeyNames().contains("Good")) << bad.constData();
        EXPECT_EQ(Key::currentUser("Good").value("v"), "ok") << bad.constData();
    }
}

// A key nested deeper than 64 levels is damage: the reader skips its line
// with its values, and the next write keeps the file aside and goes on
// with the rest. Even 40,000 levels in one line of 80 KB neither crash nor
// slow the reader or the writer.
TEST_F(Registry, AKeyDeeperThanSixtyFourLevelsIsADamagedLineAndNoDepthCrashesTheWriter)
{
    // Builds a section `depth` levels below the root, holding a value "v" set to the depth;
    // section(2) gives [HKEY_CURRENT_USER\k\k] with "v"="2".
    const auto section = [](int depth) {
        QByteArray path = "[HKEY_CURRENT_USER";
        for (int i = 0; i < depth; ++i)
            path += "\\k";
        return path + "]\n\"v\"=\"" + QByteArray::number(depth) + "\"\n";
    };
    QByteArray deep = "MURVEL-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Before]\n\"a\"=\"1\"\n";
    // 40000 levels at two bytes a level make a line of about 80000 bytes; 65 is one level past the
    // limit and 64 is right on it.
    deep += section(40000) + section(65) + section(64);
    deep += "[HKEY_CURRENT_USER\\After]\n\"b\"=\"2\"\n";
    writeFile(deep);

    // A path of 64 parts: one "k" and 63 more "\k".
    QString sixtyFour = "k";
    for (int i = 1; i < 64; ++i)
        sixtyFour += "\\k";
    EXPECT_EQ(Key::currentUser(sixtyFour).value("v"), "64");
    // The 65-level section lay beneath this key; it was skipped, so this key has no child.
    EXPECT_EQ(Key::currentUser(sixtyFour).subKeyNames(), QStringList()) << "nothing deeper was read";
    EXPECT_FALSE(Key::currentUser(sixtyFour + "\\k").exists());
    EXPECT_EQ(Key::currentUser("Before").value("a"), "1");
    EXPECT_EQ(Key::currentUser("After").value("b"), "2");

    // This write keeps the file aside as damaged and writes only the sections that were read.
    ASSERT_TRUE(Key::currentUser("Software\\New").setValue("c", "3"));
    rereadFromFile();
    EXPECT_EQ(Key::currentUser(sixtyFour).value("v"), "64");
    EXPECT_EQ(Key::currentUser("Before").value("a"), "1");
    EXPECT_EQ(Key::currentUser("After").value("b"), "2");
    EXPECT_EQ(Key::currentUser("Software\\New").value("c"), "3");
    // The 80 KB line must be gone for the file to stay under 1000 bytes.
    EXPECT_LT(fileBytes().size(), 1000) << "the deep lines are gone, and the long path is written once";
    const QStringList kept = QDir(m_dir.path() + "/murvel").entryList({"registry.reg.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    QFile backup(m_dir.path() + "/murvel/" + kept[0]);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), deep);

    // Nor can a program make a key deeper than a file may hold.
    EXPECT_FALSE(Key::currentUser(sixtyFour + "\\k").setValue("v", "65"));
    EXPECT_FALSE(Key::classesRoot(sixtyFour).create()) << "below Software\\Classes it is 66 levels";
    EXPECT_FALSE(Key::currentUser(sixtyFour + "\\k").exists());
    // Nor a file larger than the reader takes.
    const QByteArray written = fileBytes();
    // Four Mi 'x' characters take 4194304 bytes in UTF-8, so with the rest of the file it would be
    // larger than the reader takes; the write is refused.
    EXPECT_FALSE(Key::currentUser("Software\\New").setValue("huge", QString(4 * 1024 * 1024, QLatin1Char('x'))));
    EXPECT_EQ(fileBytes(), written);
    // The file on disk is still readable.
    EXPECT_EQ(registry::unreadableReason(), QString());
}

TEST_F(Registry, SettingsLiveUnderTheProgramSettingsKey)
{
    // A setting that was never saved gives the default passed in, or an empty string without one.
    EXPECT_EQ(GetSetting("murvel", "Options", "StdSize", "2"), "2");
    EXPECT_EQ(GetSetting("murvel", "Options", "StdSize"), QString());
    SaveSetting("murvel", "Options", "Sound", "0");
    SaveSetting("murvel", "Options", "StdSize", "3");
    EXPECT_EQ(GetSetting("murvel", "Options", "Sound", "1"), "0");
    // The program name, the section and the key are all matched without case.
    EXPECT_EQ(GetSetting("MURVEL", "options", "stdsize", "2"), "3");
    // Settings are stored under the user's "Software\VB and VBA Program
    // Settings\<program>\<section>".
    EXPECT_EQ(Key::currentUser("Software\\VB and VBA Program Settings\\murvel\\Options").value("Sound"), "0");
    // Another program name has no such setting, so its default comes back.
    EXPECT_EQ(GetSetting("other", "Options", "Sound", "1"), "1");

    try {
        // An empty section must throw a RuntimeError numbered 5; FAIL is reached only if nothing
        // was thrown.
        SaveSetting("murvel", "", "Sound", "1");
        FAIL() << "an empty section was accepted";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Number(), 5);
    }
}

TEST_F(Registry, TwoWritingProcessesLoseNothing)
{
    // Two writer processes write 40 values each into this registry at once.
    QList<QProcess *> writers;
    for (const char *name : {"one", "two"}) {
        auto *p = new QProcess;
        // Each writer gets the config folder, its name and a count of 40.
        p->start(testenv::buildDir() + "/tests/registry_writer", {m_dir.path(), name, "40"});
        writers.append(p);
    }
    for (QProcess *p : writers) {
        // Each writer has up to 60 seconds.
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        // On failure, the writer's stderr is printed with the exit code.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        delete p;
    }
    // Value i of each writer is expected to hold i squared, e.g. "7" holds "49"; a write lost
    // between the two processes shows up as a missing value.
    for (const char *name : {"one", "two"})
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(Key::currentUser(QString("Software\\Writers\\%1").arg(name)).value(QString::number(i)),
                      QString::number(i * i))
                << name << " " << i;
}
