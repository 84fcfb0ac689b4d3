// The top-ten tune reaches the audio driver while the dialog is open and
// ends when it closes. SDL's disk driver writes what the device plays, in
// real time, to a file of this process.
#include "gameend/gameend_fixture.h"
#include "winmm/driver_output.h"
#include "winmm/wave_image.h"

#include "frmScore.h"
#include "modDeklarationen.h"
#include "modMain.h"

#include <QFile>
#include <QTest>

namespace {

using namespace gameend;

qint64 driverBytes()
{
    return QFile(driveroutput::outputFile()).size();
}

// Samples other than silence that the driver wrote from byte `from` on.
int soundingSamples(qint64 from)
{
    QFile file(driveroutput::outputFile());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return 0;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    int count = 0;
    for (qsizetype i = 0; i < bytes.size() / 2; ++i)
        count += samples[i] != 0;
    return count;
}

class Jingle : public GameEnd {};

TEST_F(Jingle, PlaysWhileTheTopTenAreOpenAndStopsWhenTheyClose)
{
    modDeklarationen::bytSound = 1;
    useFieldSize(grNormal);
    const qint64 beforeOpen = driverBytes();
    frmScore::Instance().Show(vbModeless);
    ASSERT_TRUE(QTest::qWaitFor([&] { return soundingSamples(beforeOpen) > 10000; }, Patience));

    frmScore::Instance().Unload();
    EXPECT_TRUE(modDeklarationen::strSnd110.isEmpty());
    // The device plays on (silence, once the tune has stopped) until it
    // rests. Once what was mixed before the close is in the file, what
    // follows is later sound: a tune still playing would be heard there.
    ASSERT_TRUE(driveroutput::Output::allPlayedIsWritten());
    const qint64 afterClose = driverBytes();
    ASSERT_TRUE(driveroutput::Output::playsOnOrRests(16384));
    EXPECT_EQ(soundingSamples(afterClose), 0);
}

TEST_F(Jingle, WithSoundOffTheDialogOpensSilently)
{
    useFieldSize(grNormal);
    // A short silence opens the device, which then plays on: a tune asked
    // for at the show would reach it within its next buffers.
    modDeklarationen::bytSound = 1;
    modMain::SpieleSound(testwave::pcm(44100, 16, 2, testwave::frames(44100, 20), 0), false);
    modDeklarationen::bytSound = 0;
    const qint64 beforeOpen = driverBytes();
    frmScore::Instance().Show(vbModeless);
    EXPECT_FALSE(modDeklarationen::strSnd110.isEmpty());
    ASSERT_TRUE(driveroutput::Output::allPlayedIsWritten());
    EXPECT_EQ(soundingSamples(beforeOpen), 0);
}

} // namespace
