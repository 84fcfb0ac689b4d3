// The victory dialog: the winner's title and shot count, its members, and
// its two buttons, "&Ja" leading into the top ten.
#include "gameend/gameend_fixture.h"

#include "frmHaupt.h"
#include "frmScore.h"
#include "frmSieg.h"

#include "runtime/commandbutton.h"
#include "runtime/image.h"
#include "runtime/label.h"
#include "runtime/picturebox.h"
#include "runtime/timer.h"
#include "support/test_wait.h"

#include <QTest>

namespace {

using namespace gameend;

class VictoryDialog : public GameEnd {
protected:
    void SetUp() override
    {
        GameEnd::SetUp();
        // Every test in this fixture runs the base fixture's setup first and then sets the
        // grNormal field size, before any test touches the dialog.
        useFieldSize(grNormal);
    }
    // These accessors look up the dialog's controls by object name. A lookup only reaches a
    // control whose name and type both match.
    Image &title() { return control<Image>(sieg, QStringLiteral("imgTitle")); }
    // The index is the winner value. The tests pass seComputer and seMensch here and also check
    // imgQuelle_0 and imgQuelle_1, so these two images act as the title's picture sources.
    Image &source(int w) { return control<Image>(sieg, QStringLiteral("imgQuelle_%1").arg(w)); }
    Label &bomben() { return control<Label>(sieg, QStringLiteral("lblBomben")); }
    CommandButton &button(const char *name) { return control<CommandButton>(sieg, QLatin1String(name)); }

    // Fills the dialog as the main window does at the end of a game.
    void fill(Byte winner, const QString &shots, Byte place, const QString &text)
    {
        // Bomben must be set before setWinner. The first test shows that the shot caption is built
        // from Bomben at the moment the winner is set, and a later change to Bomben does not reach
        // the caption until setWinner runs again.
        frmHaupt::Instance().Bomben = shots;
        sieg.setWinner(winner);
        sieg.setPlace(place);
        sieg.setResultText(text);
    }

    // What the top-ten dialog opened by "&Ja" showed while it was open.
    struct TopTenSeen {
        bool opened = false;
        bool victoryUnloaded = false;
        // This starts true so that, if the inner look never runs, the tests that expect false fail
        // instead of passing by default.
        bool callerReturned = true;
        Byte blinkRow = 0;
        bool blinking = false;
        COLORREF rowColour = Schwarz;
    };
    TopTenSeen answerJaAndLook(int row)
    {
        TopTenSeen seen;
        // This stays false until the modal Show below returns. A look taken while the top ten is
        // open reading false proves that the caller is still blocked.
        bool callerReturned = false;
        frmScore &score = frmScore::Instance();
        // The outer action runs while the victory dialog is shown modally and presses Ja. The
        // inner action is queued before that press, so it runs while the top-ten dialog that Ja
        // opens is itself shown.
        duringModal([&] {
            duringModal([&] {
                seen.opened = score.Visible();
                seen.victoryUnloaded = !sieg.IsLoaded();
                seen.callerReturned = callerReturned;
                seen.blinkRow = score.BlinkRow();
                const Timer &blinker = control<Timer>(score, QStringLiteral("timBlinker"));
                seen.blinking = blinker.Enabled();
                auto &nr = control<Label>(score, QStringLiteral("lblNr_%1").arg(row));
                // When the timer runs, the look waits up to Patience for the row number to turn
                // red. When it does not run, every timer due within one interval is fired, and the
                // colour must stay as it was.
                if (seen.blinking)
                    (void)QTest::qWaitFor([&] { return nr.ForeColor() == Rot; }, Patience);
                else // a row that blinked would be red after the first tick, due within an interval
                    EXPECT_TRUE(testwait::runTimersDueWithin(blinker.Interval()));
                seen.rowColour = nr.ForeColor();
                // This click into the top-ten window closes it. Without it, the nested modal loops
                // would never end and Show below would not return.
                QTest::mouseClick(score.Window(), Qt::LeftButton, {}, QPoint(150, 40));
            });
            QTest::mouseClick(&button("cmdJa"), Qt::LeftButton);
        });
        // This blocks until both the victory dialog and the top ten it opened are closed. Only
        // then does control come back here.
        sieg.Show(vbModal);
        callerReturned = true;
        // Closing the top ten unloads it, not just hides it.
        EXPECT_FALSE(score.IsLoaded());
        return seen;
    }

    frmSieg &sieg = frmSieg::Instance();
};

TEST_F(VictoryDialog, EachWinnerGetsItsTitleCentredAndTheShotCountAsWritten)
{
    frmHaupt::Instance().Bomben = QStringLiteral("57");
    sieg.setWinner(seComputer);
    ASSERT_TRUE(sieg.IsLoaded());
    EXPECT_EQ(sieg.Winner(), seComputer);
    // The title takes its picture, and with it its size, from the source image that belongs to the
    // winner. It is then centred horizontally at Top 16.
    EXPECT_EQ(title().Picture(), source(seComputer).Picture());
    EXPECT_EQ(title().Width(), 153);
    EXPECT_EQ(title().Height(), 27);
    EXPECT_EQ(title().Left(), 116); // (385 - 153) / 2
    EXPECT_EQ(title().Top(), 16);
    EXPECT_EQ(bomben().Caption(), QStringLiteral("Mit nur 57 Wasserbomben!"));
    // The source images only supply pictures. They are never visible themselves.
    EXPECT_FALSE(source(0).Visible());
    EXPECT_FALSE(source(1).Visible());

    // The text is taken as it stands, whatever it holds.
    frmHaupt::Instance().Bomben = QStringLiteral("0042");
    sieg.setWinner(seMensch);
    EXPECT_EQ(title().Picture(), source(seMensch).Picture());
    EXPECT_EQ(title().Width(), 351);
    EXPECT_EQ(title().Left(), 17); // (385 - 351) / 2
    EXPECT_EQ(bomben().Caption(), QStringLiteral("Mit nur 0042 Wasserbomben!"));
}

TEST_F(VictoryDialog, LoadingCentresOverTheMainWindowAndPlaceTouchesNoControl)
{
    sieg.setPlace(7);
    // setPlace only stores the value. It neither loads the form nor touches any control.
    EXPECT_FALSE(sieg.IsLoaded());
    EXPECT_EQ(sieg.Place(), 7);

    // Setting the result text loads the form, without showing it.
    sieg.setResultText(QStringLiteral("Eins\r\nZwei"));
    ASSERT_TRUE(sieg.IsLoaded());
    EXPECT_FALSE(sieg.Visible());
    EXPECT_EQ(sieg.ResultText(), QStringLiteral("Eins\r\nZwei"));
    frmHaupt &haupt = frmHaupt::Instance();
    // Windows lie on whole pixels: one pixel is 15 twips.
    EXPECT_NEAR(sieg.Top(), haupt.Top() + HalfDifference(haupt.Height(), sieg.Height()), 14);
    EXPECT_NEAR(sieg.Left(), haupt.Left() + HalfDifference(haupt.Width(), sieg.Width()), 14);
    EXPECT_EQ(sieg.ScaleWidth(), 388);
    EXPECT_EQ(sieg.ScaleHeight(), 228);

    // The background fills the whole box, so the white texts stand on it.
    auto &hinten = control<PictureBox>(sieg, QStringLiteral("picHinten"));
    sieg.Show(vbModeless);
    ASSERT_FALSE(hinten.Picture().isNull());
    // The background image is smaller than the scale area of 388 by 228. The three pixels checked,
    // two corners and one middle point, must match the picture exactly.
    EXPECT_EQ(hinten.Image().size(), QSize(383, 223));
    for (const QPoint at : {QPoint(0, 0), QPoint(190, 80), QPoint(382, 221)})
        EXPECT_EQ(hinten.Image().pixel(at), hinten.Picture().pixel(at)) << at.x() << "," << at.y();

    // Unloaded, the fields keep their values; loaded again it is blank.
    sieg.setWinner(seComputer);
    sieg.Unload();
    EXPECT_EQ(sieg.Place(), 7);
    EXPECT_EQ(sieg.Winner(), seComputer);
    // Unload clears the result text but keeps Place and Winner.
    EXPECT_EQ(sieg.ResultText(), QString());
}

TEST_F(VictoryDialog, JaOpensTheTopTenWithTheNewRowBlinkingAndTheCallerWaitsForIt)
{
    // The list already holds shot counts 40 and 45, and the new result is place 2 with 45 shots.
    fillList(2, {QStringLiteral("40"), QStringLiteral("45")});
    fill(seMensch, QStringLiteral("45"), 2, QStringLiteral("Anna, Du hast den Sieg errungen."));
    // The row number label inspected is lblNr_1, while the blink row reported for this result is
    // 2.
    const TopTenSeen seen = answerJaAndLook(1);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.victoryUnloaded);
    EXPECT_FALSE(seen.callerReturned);
    EXPECT_EQ(seen.blinkRow, 2);
    EXPECT_TRUE(seen.blinking);
    EXPECT_EQ(seen.rowColour, Rot);
    EXPECT_FALSE(sieg.IsLoaded());
    // Once the top ten has closed, its blink row is back to 0, so a later opening starts without a
    // blinking row.
    EXPECT_EQ(frmScore::Instance().BlinkRow(), 0);
}

TEST_F(VictoryDialog, APlaceOfZeroOpensTheTopTenWithoutABlinkingRow)
{
    // Place 0 is the case where the result did not enter the list.
    fill(seComputer, QStringLiteral("99"), 0, QStringLiteral("Der Computer hat wiedermal gegen Dich gewonnen."));
    const TopTenSeen seen = answerJaAndLook(0);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.blinkRow, 0);
    EXPECT_FALSE(seen.blinking);
    // With no blinking row, the row number keeps its default black colour even after a full blink
    // interval.
    EXPECT_EQ(seen.rowColour, Schwarz);
}

TEST_F(VictoryDialog, NeinJustCloses)
{
    fill(seMensch, QStringLiteral("30"), 1, QStringLiteral("Text"));
    // Nein unloads the victory dialog without opening the top ten. The stored place survives the
    // unload.
    duringModal([&] { QTest::mouseClick(&button("cmdNein"), Qt::LeftButton); });
    sieg.Show(vbModal);
    EXPECT_FALSE(sieg.IsLoaded());
    EXPECT_FALSE(frmScore::Instance().IsLoaded());
    EXPECT_EQ(sieg.Place(), 1);
}

TEST_F(VictoryDialog, TextsUseTheirFontsAndColoursAndTheButtonsTheDialogFace)
{
    sieg.Load();
    expectFaces(sieg, {{"lblText", true, false, 13, 0x00FFFFFF}, {"Label1", true, false, 13, 0x00FFFFFF},
                       {"lblBomben", true, false, 21, 0x004D0DAC}}); // RGB(172, 13, 77)
    EXPECT_EQ(control<Label>(sieg, QStringLiteral("Label1")).Caption(), QStringLiteral("Möchtest Du die Highscore-Tabelle ansehen?"));
    for (const char *name : {"lblText", "lblBomben", "Label1"})
        EXPECT_EQ(control<Label>(sieg, QLatin1String(name)).Alignment(), vbCenter) << name;
    EXPECT_EQ(button("cmdJa").Caption(), QStringLiteral("&Ja"));
    EXPECT_EQ(button("cmdNein").Caption(), QStringLiteral("&Nein"));
    for (const char *name : {"cmdJa", "cmdNein"}) {
        EXPECT_EQ(button(name).Style(), vbButtonGraphical) << name;
        EXPECT_EQ(button(name).BackColor(), 0x00FFC0C0u) << name;
    }
    // The tab order runs from Ja to Nein.
    EXPECT_EQ(button("cmdJa").nextInFocusChain(), &button("cmdNein"));
}

TEST_F(VictoryDialog, LooksRightForEitherWinner)
{
    const struct {
        Byte winner;
        const char *shots;
        QString text;
        const char *file;
    } cases[] = {
        {seMensch, "57", QStringLiteral("Maximilian, Du hast den Sieg errungen.\r\nSomit hast Du es auf den 10. Platz geschafft."), "gameend_frmSieg_mensch"},
        {seComputer, "312", QStringLiteral("Der Computer hat wiedermal gegen Dich gewonnen.\r\nEr gehört trotzdem nicht zu den Besten!"), "gameend_frmSieg_computer"},
    };
    // Each case loads the dialog, checks it and unloads it, so the next winner starts from a
    // freshly loaded form.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        fill(c.winner, QLatin1String(c.shots), 3, c.text);
        sieg.Show(vbModeless);
        for (Label *label : sieg.Window()->findChildren<Label *>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            const QFontMetrics metrics(label->font());
            // Every line of a caption split at CRLF must fit the label's width in the label's own
            // font.
            for (const QString &line : label->Caption().split(QStringLiteral("\r\n")))
                EXPECT_LE(metrics.horizontalAdvance(line), label->Width());
            // The height check allows 2 pixels of slack. For example, a two-line caption with
            // 16-pixel lines needs a label height of at least 30.
            EXPECT_LE(metrics.height() * (label->Caption().count(QStringLiteral("\r\n")) + 1), label->Height() + 2);
        }
        // A PNG is saved for each winner so the look can be inspected after the run.
        grabToPng(sieg, QLatin1String(c.file));
        sieg.Unload();
    }
}

} // namespace
