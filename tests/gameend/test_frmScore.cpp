// The top-ten dialog: its rows and size buttons, the quotas, the blinking
// row, the closing clicks and the clear question.
#include "gameend/gameend_fixture.h"

#include "frmHaupt.h"
#include "frmMeldung.h"
#include "frmScore.h"
#include "modDeklarationen.h"
#include "modMain.h"

#include "runtime/commandbutton.h"
#include "runtime/label.h"
#include "runtime/line.h"
#include "runtime/optionbutton.h"
#include "runtime/resources.h"
#include "runtime/timer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <array>
#include <tuple>

namespace {

using namespace gameend;
using modDeklarationen::strScore;
using modDeklarationen::strSnd110;

// Builds on GameEnd with accessors for frmScore's controls, which are named "<array>_<index>".
// Each accessor goes through control, so it records a failure if the form is not loaded and throws
// for a name that does not exist.
class TopTenDialog : public GameEnd {
protected:
    // Joins the array name and index, so cell("lblName", 2) looks up "lblName_2". Rows run from 0
    // to 9.
    Label &cell(const char *array, int i) { return control<Label>(score, QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(i)); }
    // Index 0 is size class 1: a field of size class g selects optSize_(g-1), as the opening test
    // checks.
    OptionButton &option(int i) { return control<OptionButton>(score, QStringLiteral("optSize_%1").arg(i)); }
    Timer &blinker() { return control<Timer>(score, QStringLiteral("timBlinker")); }

    // Collects the captions of rows 0 to 9 in row order, so the result always has ten entries.
    QStringList column(const char *array)
    {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << cell(array, i).Caption();
        return texts;
    }
    // The colours of row i's three labels, which always change together.
    COLORREF rowColour(int i)
    {
        // lblNr is the reference colour. A mismatch in the other two labels is recorded as a
        // failure but does not stop the test.
        const COLORREF nr = cell("lblNr", i).ForeColor();
        EXPECT_EQ(cell("lblName", i).ForeColor(), nr) << i;
        EXPECT_EQ(cell("lblQuote", i).ForeColor(), nr) << i;
        return nr;
    }
    // Returns the index of the checked size button, or -1 if none is checked. If two are checked,
    // it records a failure and returns the later one.
    int selectedOption()
    {
        int selected = -1;
        for (int i = 0; i < 3; ++i)
            if (option(i).Value()) {
                EXPECT_EQ(selected, -1) << "two size buttons selected";
                selected = i;
            }
        return selected;
    }
    // A file that cannot be opened reads as an empty array, so a missing file compares equal only
    // to another missing file.
    QByteArray scoreFile()
    {
        QFile file(modDeklarationen::strScoreFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The same singleton serves every test, so each test's Load or Show acts on the instance the
    // previous test unloaded.
    frmScore &score = frmScore::Instance();
};

// Rows step 22 pixels down from 112, so row 9 sits at 112 + 198 = 310. The three columns start at
// 24, 64 and 200.
TEST_F(TopTenDialog, LoadBuildsTenRowsAndThreeSizeButtonsCentredOverTheMainWindow)
{
    useFieldSize(grNormal);
    score.Load();

    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Every row must share row 0's font and alignment, so a label created differently from its
        // array's first element shows up here.
        for (const auto &[array, left] : {std::pair{"lblNr", 24}, {"lblName", 64}, {"lblQuote", 200}}) {
            Label &label = cell(array, i);
            EXPECT_EQ(label.Top(), 112 + 22 * i);
            EXPECT_EQ(label.Left(), left);
            EXPECT_TRUE(label.Visible());
            EXPECT_EQ(label.font(), cell(array, 0).font());
            EXPECT_EQ(label.Alignment(), cell(array, 0).Alignment());
        }
        // Row i is numbered i + 1 with a trailing dot, from "1." down to "10.".
        EXPECT_EQ(cell("lblNr", i).Caption(), QString::number(i + 1) + QLatin1Char('.'));
    }
    // There is no eleventh row, so control throws instead of returning a label.
    EXPECT_THROW(cell("lblNr", 10), std::runtime_error);

    // The table's three grid lines, 3 pixels wide.
    for (const auto &[name, x1, y1, x2, y2] : {std::tuple{"linTab_0", 56, 80, 56, 336}, {"linTab_1", 13, 104, 282, 104},
                                              {"linTab_2", 192, 80, 192, 336}}) {
        SCOPED_TRACE(name);
        auto &line = control<Line>(score, QLatin1String(name));
        // All five values are compared as one array, so a failure shows the whole line at once.
        EXPECT_EQ((std::array{line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderWidth()}), (std::array{x1, y1, x2, y2, 3}));
    }

    // Three buttons fill the bottom row up to the clear button.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The buttons start at 5, 95 and 185. The third ends at 275, which must not reach past the
        // clear button's left edge.
        EXPECT_EQ(option(i).Left(), 5 + 90 * i);
        EXPECT_EQ(option(i).Width(), 90);
        EXPECT_EQ(option(i).Top(), 355);
        EXPECT_EQ(option(i).Height(), 21);
        EXPECT_EQ(option(i).Caption(), QStringLiteral("Größe %1").arg(i + 1));
        EXPECT_EQ(option(i).ToolTipText(), QStringLiteral("Highscoretabelle entsprechend Spielebene anzeigen."));
        EXPECT_TRUE(option(i).Visible());
    }
    EXPECT_LE(option(2).Left() + option(2).Width(), control<CommandButton>(score, QStringLiteral("cmdClear")).Left());

    frmHaupt &haupt = frmHaupt::Instance();
    // Windows lie on whole pixels: one pixel is 15 twips.
    EXPECT_NEAR(score.Top(), haupt.Top() + HalfDifference(haupt.Height(), score.Height()), 14);
    // A tolerance of 14 twips stays below one pixel, so only the rounding to whole pixels is
    // allowed.
    EXPECT_NEAR(score.Left(), haupt.Left() + HalfDifference(haupt.Width(), score.Width()), 14);

    // The tune is loaded for the time the dialog is open.
    EXPECT_FALSE(strSnd110.isEmpty());
    // Load fills strSnd110 with resource 110 of type "SOUND". Unloading empties it again, as the
    // closing test checks.
    EXPECT_EQ(strSnd110, LoadResData(110, QStringLiteral("SOUND")));
    // Row 0 means no row blinks, so a freshly loaded dialog has its blinker off.
    EXPECT_EQ(score.BlinkRow(), 0);
    EXPECT_FALSE(blinker().Enabled());
    EXPECT_EQ(blinker().Interval(), 400);
}

TEST_F(TopTenDialog, OpensOnTheListOfTheFieldInPlayWithItsTruncatedQuota)
{
    fillList(1, {QStringLiteral("25")});
    fillList(2, {QStringLiteral("30")});
    fillList(3, {QStringLiteral("57")});
    // 1700 / 25 = 68; 2900 / 30 = 96.7; 4000 / 57 = 70.2.
    const QString expected[] = {QStringLiteral("25 (68%)"), QStringLiteral("30 (96%)"), QStringLiteral("57 (70%)")};
    // Each pass sets the field size before Show and unloads afterwards, so every pass opens the
    // dialog afresh on that size's list.
    for (Byte g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        useFieldSize(g);
        score.Show(vbModeless);
        EXPECT_EQ(selectedOption(), g - 1);
        EXPECT_EQ(cell("lblName", 0).Caption(), QStringLiteral("Spieler 1"));
        EXPECT_EQ(cell("lblQuote", 0).Caption(), expected[g - 1]);
        score.Unload();
    }
}

TEST_F(TopTenDialog, ShotsTextsAreShownAsStoredAndOnlyTheQuotaIsComputed)
{
    // The caption keeps the stored text, leading zero included, while the quota uses its value.
    // 2900 / 30 = 96.7 shows as 96%, and 2900 / 32767 = 0.09 shows as 0%. The fifth place is empty
    // and shows "?".
    fillList(2, {QStringLiteral("29"), QStringLiteral("030"), QStringLiteral("1"), QStringLiteral("32767")});
    useFieldSize(grNormal);
    score.Load();
    EXPECT_EQ(column("lblQuote").mid(0, 5), (QStringList{QStringLiteral("29 (100%)"), QStringLiteral("030 (96%)"),
                                                        QStringLiteral("1 (2900%)"), QStringLiteral("32767 (0%)"),
                                                        QStringLiteral("?")}));
}

TEST_F(TopTenDialog, AListOfEmptyPlacesShowsUnbekanntAndQuestionMarks)
{
    useFieldSize(grLang);
    score.Load();
    EXPECT_EQ(column("lblName"), QStringList(10, QStringLiteral("unbekannt")));
    EXPECT_EQ(column("lblQuote"), QStringList(10, QStringLiteral("?")));
}

TEST_F(TopTenDialog, DamagedShotsTextsShowLikeAnEmptyPlace)
{
    // Only a damaged file holds these; none may fail the dialog.
    fillList(1, {QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("40000"), QStringLiteral("-5"),
                 QStringLiteral(" 25"), QStringLiteral("25x"), QStringLiteral("32768"), QStringLiteral("+7"),
                 QStringLiteral("12")});
    useFieldSize(grSchnell);
    score.Load();
    // Places 1 to 9 have names from fillList, yet they show "unbekannt": a damaged shots text
    // hides the whole place. Only place 10 is valid, and 1700 / 12 = 141.7 truncates to 141%.
    QStringList names(9, QStringLiteral("unbekannt"));
    names << QStringLiteral("Spieler 10");
    QStringList quotas(9, QStringLiteral("?"));
    quotas << QStringLiteral("12 (141%)");
    EXPECT_EQ(column("lblName"), names);
    EXPECT_EQ(column("lblQuote"), quotas);
}

TEST_F(TopTenDialog, TheFirstTickAt400MsTurnsTheRowRedAndTheNextBlackAgain)
{
    useFieldSize(grNormal);
    // Started before the blinker, so that no tick can seem early.
    QElapsedTimer clock;
    // The clock starts before setBlinkRow, so each measured tick time is at least the real delay
    // since the blinker started.
    clock.start();
    // Setting the row loads the window first; the value survives the load.
    score.setBlinkRow(3);
    ASSERT_TRUE(score.IsLoaded());
    EXPECT_EQ(score.BlinkRow(), 3);
    EXPECT_TRUE(blinker().Enabled());
    EXPECT_EQ(blinker().Interval(), 400);
    // When each tick came and what the rows showed after it.
    struct Tick {
        qint64 at;
        QList<COLORREF> rows;
    };
    QList<Tick> ticks;
    // Used as the connection's context, so the connection is cut when this object is destroyed at
    // the end of the test. A later tick then cannot write to the destroyed locals.
    const QObject listening;
    QObject::connect(&blinker(), &Timer::Tick, &listening, [&] {
        Tick tick{clock.elapsed(), {}};
        for (int i = 0; i < 10; ++i)
            tick.rows.append(rowColour(i));
        ticks.append(tick);
    });
    // A tick comes only from the event loop, which has not run since the
    // blinker started: the row is black until its first tick.
    EXPECT_EQ(rowColour(2), Schwarz);
    // A modeless Show returns at once. Ticks arrive only while qWaitFor below runs the event loop.
    score.Show(vbModeless);

    // setBlinkRow(3) names the third row, which is index 2. After the first tick only that row is
    // red.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 1; }, Patience));
    EXPECT_GE(ticks[0].at, 360); // a coarse timer may fire up to 5 % early
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ticks[0].rows[i], i == 2 ? Rot : Schwarz) << i;

    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 2; }, Patience));
    // The blinking alternates: red after the first tick, black after the second, red after the
    // third.
    EXPECT_EQ(ticks[1].rows[2], Schwarz);
    // The second tick comes no sooner than two intervals after the start.
    EXPECT_GE(ticks[1].at, 2 * 360);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, Patience));
    EXPECT_EQ(ticks[2].rows[2], Rot);
    // The blink is switched off right after a red tick, so this checks that stopping also turns
    // the row back to black rather than leaving it red.
    score.setBlinkRow(0);
    EXPECT_FALSE(blinker().Enabled());
    EXPECT_EQ(rowColour(2), Schwarz);
}

TEST_F(TopTenDialog, ChoosingAnotherSizeShowsItsListAndEndsTheBlinking)
{
    // Size 1 holds two places and size 2 one, so each button shows a different table.
    fillList(1, {QStringLiteral("20"), QStringLiteral("21")});
    fillList(2, {QStringLiteral("40")});
    useFieldSize(grNormal);
    score.Show(vbModeless);
    score.setBlinkRow(1);
    // Blink row 1 is index 0. The test waits until the row is actually red before switching size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowColour(0) == Rot; }, Patience));

    // Switching size keeps the dialog loaded and refills the rows. 1700 / 20 = 85 and 1700 / 21 =
    // 80.95, which truncates to 80.
    QTest::mouseClick(&option(0), Qt::LeftButton);
    EXPECT_TRUE(score.IsLoaded());
    EXPECT_EQ(selectedOption(), 0);
    EXPECT_EQ(column("lblQuote").mid(0, 3), (QStringList{QStringLiteral("20 (85%)"), QStringLiteral("21 (80%)"), QStringLiteral("?")}));
    // A size change also resets the blink row and turns the red row black.
    EXPECT_EQ(score.BlinkRow(), 0);
    EXPECT_FALSE(blinker().Enabled());
    EXPECT_EQ(rowColour(0), Schwarz);

    // Size 3 has no entries, so every quota shows "?". Switching back to size 2 gives 2900 / 40 =
    // 72.5, shown as 72%.
    QTest::mouseClick(&option(2), Qt::LeftButton);
    EXPECT_EQ(selectedOption(), 2);
    EXPECT_EQ(column("lblQuote"), QStringList(10, QStringLiteral("?")));
    QTest::mouseClick(&option(1), Qt::LeftButton);
    EXPECT_EQ(cell("lblQuote", 0).Caption(), QStringLiteral("40 (72%)"));
    EXPECT_TRUE(score.IsLoaded());
}

TEST_F(TopTenDialog, ClicksOnTheFaceAndOnEveryLabelCloseItAndStopTheTune)
{
    useFieldSize(grNormal);
    const QStringList labels = {QStringLiteral("lblBeschriftung_0"), QStringLiteral("lblBeschriftung_1"),
                                QStringLiteral("lblBeschriftung_2"), QStringLiteral("lblBeschriftung_3"),
                                QStringLiteral("lblNr_0"), QStringLiteral("lblNr_9"), QStringLiteral("lblName_4"),
                                QStringLiteral("lblQuote_7")};
    // Eight labels plus a point on the form itself. Each click unloads the dialog, so every pass
    // shows it again and starts a new blink.
    for (const QString &target : labels + QStringList{QStringLiteral("face")}) {
        SCOPED_TRACE(target.toStdString());
        score.Show(vbModeless);
        score.setBlinkRow(5);
        // Checking the tune before the click ensures that its emptiness afterwards comes from the
        // click.
        ASSERT_FALSE(strSnd110.isEmpty());
        if (target == QLatin1String("face"))
            QTest::mouseClick(score.Window(), Qt::LeftButton, {}, QPoint(150, 40));
        else
            QTest::mouseClick(&control<Label>(score, target), Qt::LeftButton);
        EXPECT_FALSE(score.IsLoaded());
        EXPECT_TRUE(strSnd110.isEmpty());
        EXPECT_EQ(score.BlinkRow(), 0);
    }
}

// The clear question, answered while the dialog is shown modally by its
// caller: what each step saw, in the order the steps ran.
struct ClearRun {
    // Each field is filled by a step inside a nested modal loop and checked after the outer Show
    // returns.
    bool scoreHiddenDuringQuestion = false;
    QString question;
    bool shownAgain = false;
    // Starts true so that the check after the run fails if the step never runs.
    bool outerReturnedBeforeClose = true;
    Byte blinkRowAgain = 0;
    bool blinkingAgain = false;
    QStringList namesAgain, quotasAgain;
    int optionAgain = -1;
};

// Runs step once the dialog shows again: clearing writes the file to disk
// first, which takes as long as the disk needs (bounded at 30 s, after
// which step runs and its checks fail).
void whenShownAgain(frmScore &score, const std::function<void()> &step)
{
    // Polls every 5 ms from the heap, because whenShownAgain returns before the dialog shows
    // again. The timer deletes itself once step has run.
    auto *look = new QTimer;
    look->setInterval(5);
    QElapsedTimer since;
    since.start();
    QObject::connect(look, &QTimer::timeout, [look, &score, step, since] {
        // Keeps waiting while the dialog is hidden, but gives up after 30000 ms so the test cannot
        // hang.
        if (!score.Visible() && since.elapsed() <= 30000)
            return;
        // The timer stops before step runs, so the event loops that step itself spins (qWaitFor,
        // the click) cannot run the handler a second time.
        look->stop();
        look->deleteLater();
        step();
    });
    look->start();
}

TEST_F(TopTenDialog, ClearingWhileARowBlinksEmptiesEveryListAndKeepsTheRowBlinking)
{
    // All three size classes get four places and are saved, so clearing has something to remove
    // both in memory and on disk.
    for (int s = 1; s <= 3; ++s)
        fillList(s, {QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")});
    modMain::SaveScore();
    // grLang is size class 3, which selects button index 2.
    useFieldSize(grLang);
    score.Load();
    score.setBlinkRow(3);

    ClearRun run;
    bool outerReturned = false;
    // Each duringModal step attaches to the next modal show. The outer one runs inside the Show
    // below. The inner one is registered before the cmdClear click, so it runs in the question's
    // modal loop.
    duringModal([&] {
        duringModal([&] {
            run.scoreHiddenDuringQuestion = !score.Visible();
            run.question = frmMeldung::Instance().Text();
            grabToPng(frmMeldung::Instance(), QStringLiteral("gameend_clear_question"));
            whenShownAgain(score, [&] {
                run.shownAgain = score.Visible();
                run.outerReturnedBeforeClose = outerReturned;
                run.blinkRowAgain = score.BlinkRow();
                run.optionAgain = selectedOption();
                run.namesAgain = column("lblName");
                run.quotasAgain = column("lblQuote");
                // Still blinking: the row changes colour again.
                const COLORREF now = cell("lblNr", 2).ForeColor();
                run.blinkingAgain = blinker().Enabled() && QTest::qWaitFor([&] { return cell("lblNr", 2).ForeColor() != now; }, Patience);
                // A label click closes the dialog, and only that ends the modal Show below.
                QTest::mouseClick(&cell("lblName", 2), Qt::LeftButton);
            });
            answerMeldung(true);
        });
        QTest::mouseClick(&control<CommandButton>(score, QStringLiteral("cmdClear")), Qt::LeftButton);
    });
    score.Show(vbModal);
    // Set only after Show returns, so the step read false if the dialog was still modal when it
    // ran.
    outerReturned = true;

    EXPECT_TRUE(run.scoreHiddenDuringQuestion);
    EXPECT_EQ(run.question, QStringLiteral("\r\nSoll die Top-Ten wirklich gelöscht werden?"));
    EXPECT_TRUE(run.shownAgain);
    EXPECT_FALSE(run.outerReturnedBeforeClose);
    EXPECT_EQ(run.blinkRowAgain, 3);
    EXPECT_TRUE(run.blinkingAgain);
    EXPECT_EQ(run.optionAgain, 2);
    EXPECT_EQ(run.namesAgain, QStringList(10, QStringLiteral("unbekannt")));
    EXPECT_EQ(run.quotasAgain, QStringList(10, QStringLiteral("?")));
    EXPECT_FALSE(score.IsLoaded());

    // All three lists are cleared, in memory and in the file.
    const QByteArray file = scoreFile();
    // The file holds 1800 bytes. It starts with the two bytes 9 and 0 followed by the nine letters
    // of "unbekannt". At offset 30 it holds 1, 0 and "?".
    ASSERT_EQ(file.size(), 1800);
    for (int s = 1; s <= 3; ++s)
        for (int p = 1; p <= 10; ++p) {
            // Field 1 of a place is its name and field 2 its shots text.
            EXPECT_EQ(strScore(p, s, 1), QStringLiteral("unbekannt"));
            EXPECT_EQ(strScore(p, s, 2), QStringLiteral("?"));
        }
    EXPECT_EQ(file.mid(0, 11), QByteArray("\x09\x00unbekannt", 11));
    EXPECT_EQ(file.mid(30, 3), QByteArray("\x01\x00?", 3));
}

TEST_F(TopTenDialog, NeinToTheClearQuestionChangesNothingAndShowsTheSameDialogAgain)
{
    fillList(2, {QStringLiteral("30"), QStringLiteral("44")});
    modMain::SaveScore();
    const QByteArray fileBefore = scoreFile();
    useFieldSize(grNormal);
    score.Load();
    const QStringList quotasBefore = column("lblQuote");

    ClearRun run;
    duringModal([&] {
        duringModal([&] {
            run.scoreHiddenDuringQuestion = !score.Visible();
            // A third step, registered during the question, runs in the modal show of the dialog
            // that appears after "Nein".
            duringModal([&] {
                run.shownAgain = score.Visible();
                run.blinkRowAgain = score.BlinkRow();
                run.blinkingAgain = blinker().Enabled();
                run.quotasAgain = column("lblQuote");
                run.optionAgain = selectedOption();
                // Clicking the face closes the shown-again dialog and ends the outer Show.
                QTest::mouseClick(score.Window(), Qt::LeftButton, {}, QPoint(150, 40));
            });
            answerMeldung(false);
        });
        QTest::mouseClick(&control<CommandButton>(score, QStringLiteral("cmdClear")), Qt::LeftButton);
    });
    score.Show(vbModal);

    EXPECT_TRUE(run.scoreHiddenDuringQuestion);
    EXPECT_TRUE(run.shownAgain);
    // No row was ever set to blink, so after "Nein" the row is still 0 and the blinker is off.
    EXPECT_EQ(run.blinkRowAgain, 0);
    EXPECT_FALSE(run.blinkingAgain);
    EXPECT_EQ(run.quotasAgain, quotasBefore);
    // grNormal is size class 2, so button index 1 stays selected.
    EXPECT_EQ(run.optionAgain, 1);
    EXPECT_EQ(scoreFile(), fileBefore);
    EXPECT_EQ(strScore(2, 2, 2), QStringLiteral("44"));
    EXPECT_FALSE(frmMeldung::Instance().Ergebnis());
}

TEST_F(TopTenDialog, ClosingTheClearQuestionWithoutAnAnswerClearsNothingAfterAnEarlierJa)
{
    fillList(2, {QStringLiteral("30"), QStringLiteral("44")});
    modMain::SaveScore();
    const QByteArray fileBefore = scoreFile();
    useFieldSize(grNormal);
    score.Load();
    // A stale "Ja" from an earlier question must not count as the answer to a question that was
    // closed without one.
    frmMeldung::Instance().setErgebnis(true); // an earlier question answered "Ja"

    bool shownAgain = false;
    duringModal([&] {
        duringModal([&] {
            duringModal([&] {
                shownAgain = score.Visible();
                // Unloading the shown-again dialog ends its modal show without a click.
                score.Unload();
            });
            // The window is closed directly, so no answer button is pressed.
            frmMeldung::Instance().Window()->close(); // as the window manager closes it
        });
        QTest::mouseClick(&control<CommandButton>(score, QStringLiteral("cmdClear")), Qt::LeftButton);
    });
    score.Show(vbModal);

    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(scoreFile(), fileBefore);
    EXPECT_EQ(strScore(2, 2, 2), QStringLiteral("44"));
}

TEST_F(TopTenDialog, LabelsUseTheirFontsOverTheDialogsOwnFace)
{
    useFieldSize(grNormal);
    score.Load();
    // The inner area is 300 by 381 pixels.
    EXPECT_EQ(score.ScaleWidth(), 300);
    EXPECT_EQ(score.ScaleHeight(), 381);
    // Two of the four headings share one bold italic face. The fourth is bold, not italic, smaller
    // and white.
    expectFaces(score, {{"lblBeschriftung_0", true, true, 13, Schwarz}, {"lblBeschriftung_2", true, true, 13, Schwarz},
                        {"lblBeschriftung_3", true, false, 11, 0x00FFFFFF}, {"lblNr_0", true, false, 16, Schwarz},
                        {"lblName_9", true, false, 16, Schwarz}, {"lblQuote_5", true, false, 16, Schwarz}});
    EXPECT_EQ(cell("lblNr", 4).Alignment(), vbRightJustify);
    EXPECT_EQ(cell("lblName", 4).Alignment(), vbLeftJustify);
    EXPECT_EQ(cell("lblQuote", 4).Alignment(), vbRightJustify);
    EXPECT_EQ(cell("lblBeschriftung", 1).Alignment(), vbCenter);
    EXPECT_EQ(option(1).BackColor(), 0x00FFC0C0u);
    EXPECT_EQ(option(1).Style(), vbButtonGraphical);
    auto &clear = control<CommandButton>(score, QStringLiteral("cmdClear"));
    // The clear button shows only a picture, with no caption.
    EXPECT_FALSE(clear.Picture().isNull());
    EXPECT_EQ(clear.Caption(), QString());
    EXPECT_EQ(clear.ToolTipText(), QStringLiteral("Löscht die komplette Top-Ten!"));
}

TEST_F(TopTenDialog, LooksRightWithAFullListAndARedRow)
{
    fillList(2, {QStringLiteral("31"), QStringLiteral("35"), QStringLiteral("38"), QStringLiteral("42"),
                 QStringLiteral("47"), QStringLiteral("52"), QStringLiteral("58"), QStringLiteral("63"),
                 QStringLiteral("71"), QStringLiteral("104")});
    // Non-ASCII letters and a long name test the width check below against real text.
    strScore(1, 2, 1) = QStringLiteral("Jürgen");
    strScore(4, 2, 1) = QStringLiteral("Großadmiral Ö");
    useFieldSize(grNormal);
    score.Show(vbModeless);
    score.setBlinkRow(2);
    // Blink row 2 is index 1. The test waits for it to be red so the grab shows a red row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowColour(1) == Rot; }, Patience));

    // Every text of a realistic table fits its label on one line.
    for (Label *label : score.Window()->findChildren<Label *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->Caption()), label->Width());
        // A label may be up to 2 pixels shorter than the font's line height.
        EXPECT_LE(metrics.height(), label->Height() + 2);
    }
    // Saves the full table with the red row as an image for a person to look at.
    grabToPng(score, QStringLiteral("gameend_frmScore"));
}

} // namespace
