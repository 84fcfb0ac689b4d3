// The message box and the splash window on real windows.
#include "frmHaupt.h"
#include "frmMeldung.h"
#include "frmStart.h"

#include "runtime/commandbutton.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "runtime/picturebox.h"
#include "runtime/program.h"
#include "runtime/timer.h"
#include "support/test_env.h"
#include "support/test_wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// The box's texts break lines with CR LF; each question below is built from it, and the label is
// expected to turn each CR LF into exactly one line break.
const QString CRLF = QStringLiteral("\r\n");

// What stands in for the main window: a framed window of its size.
struct UiOwner {
    // UiForm is given this type as its second parameter; the fixed 700×467 size gives the centring
    // checks a real width and height to halve, and the title lets the window be told apart.
    void setupUi(QWidget *w)
    {
        w->resize(700, 467);
        w->setWindowTitle(QStringLiteral("Murvel"));
    }
};

// The form passes itself to UiForm, so Instance() yields the one frmOwner; the friendship lets the
// base reach members of frmOwner that are not public.
class frmOwner : public UiForm<frmOwner, UiOwner> {
    friend class UiForm<frmOwner, UiOwner>;
};

// Its type, a function returning Form &, is what frmMeldung::CentreOwner holds, so the fixture can
// point the box's centring at this window.
Form &owner() { return frmOwner::Instance(); }

// Finds a control among the form window's children by object name; a missing one records a failure
// naming it and still returns the null pointer.
template <class T>
T *control(Form &form, const char *name)
{
    T *c = form.Window()->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

Label *lblMeldung() { return control<Label>(frmMeldung::Instance(), "lblMeldung"); }

// Runs a modal show of the box while step acts on it once it stands.
void showModallyWhile(std::function<void(QWidget *)> step)
{
    // singleShot(0) queues the step before Show(vbModal) blocks; the modal wait runs the event
    // loop, so the step runs inside it, first waiting until the box is the active window. The step
    // must end the box, or Show never returns.
    frmMeldung &box = frmMeldung::Instance();
    QTimer::singleShot(0, [&box, step] {
        QWidget *w = box.Window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        step(w);
    });
    box.Show(vbModal);
}

// A window stands on whole pixels: a place in twips as it reads back.
int onPixels(int twips)
{
    // With 15 twips to a pixel, 1507 twips is 100.47 pixels, rounds to 100 and reads back as 1500;
    // 1508 rounds to 101 and reads back as 1515.
    return int(std::lround(twips / double(TwipsPerPixel))) * TwipsPerPixel;
}

// A grab's colour at a point of the window (on a screen of several device
// pixels to a pixel, the grab has more).
QColor colourAt(const QImage &shot, QPoint p)
{
    // A grab holds devicePixelRatio device pixels per window pixel, so the point is scaled first:
    // at a ratio of 2, window point (10, 5) reads image pixel (20, 10).
    return shot.pixelColor((QPointF(p) * shot.devicePixelRatio()).toPoint());
}

void saveGrab(QWidget *w, const QString &name)
{
    // The name carries its own extension and lands directly in the build directory.
    w->grab().save(testenv::buildDir() + QStringLiteral("/") + name);
}

// Each test centres the box over a known window: SetUp saves the box's owner function, points it
// at owner() placed at 1500 and 1200 twips and shown; TearDown unloads the box before restoring
// the saved function, so later tests centre over the main window again.
class Meldung : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = frmMeldung::CentreOwner;
        frmMeldung::CentreOwner = owner;
        owner().setLeft(1500);
        owner().setTop(1200);
        owner().Show();
    }
    void TearDown() override
    {
        frmMeldung::Instance().Unload();
        frmMeldung::CentreOwner = mainWindow;
    }
    Form &(*mainWindow)() = nullptr;
};

} // namespace

TEST(MeldungOwner, TheBoxCentresOverTheMainWindowUnlessATestSaysOtherwise)
{
    // A plain TEST, without the fixture, so CentreOwner still holds its own function here.
    EXPECT_EQ(&frmMeldung::CentreOwner(), static_cast<Form *>(&frmHaupt::Instance()));
    EXPECT_FALSE(frmHaupt::Instance().IsLoaded()) << "naming the main window loads nothing";
}

TEST_F(Meldung, TheLayoutHasTheSizesFontsAndColoursOfTheBox)
{
    frmMeldung &box = frmMeldung::Instance();
    // Setting the text loads the box, so its sizes and controls can be read without showing it.
    box.setText(QStringLiteral("Alle Boote wurden gesetzt.") + CRLF + CRLF + QStringLiteral("Bist Du mit der Aufstellung zufrieden?"));
    QWidget *w = box.Window();
    EXPECT_EQ(box.ScaleWidth(), 354);
    EXPECT_EQ(box.ScaleHeight(), 141);
    EXPECT_EQ(w->windowTitle(), QString());

    auto *back = control<PictureBox>(box, "picHintergrund");
    EXPECT_EQ(back->geometry(), QRect(2, 2, 349, 137));
    EXPECT_EQ(back->Picture().size(), QSize(401, 198));

    Label *label = lblMeldung();
    EXPECT_EQ(QRect(label->Left(), label->Top(), label->Width(), label->Height()), QRect(16, 16, 313, 57));
    EXPECT_EQ(label->Alignment(), vbCenter);
    EXPECT_EQ(label->BackStyle(), vbOpaque);
    // In the 0x00BBGGRR colour order this is blue 0xFF with green and red 0xC0, the light blue
    // (192, 192, 255) that the grab is checked for below.
    EXPECT_EQ(label->BackColor(), 0x00FFC0C0u);
    const QFontInfo labelFont(label->font());
    EXPECT_EQ(labelFont.family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(labelFont.bold());
    // 11.25 pt × 96 / 72 = 15 pixels.
    EXPECT_EQ(labelFont.pixelSize(), 15); // 11.25 pt at 96 dpi

    auto *yes = control<CommandButton>(box, "cmdOK");
    auto *no = control<CommandButton>(box, "cmdAbbruch");
    EXPECT_EQ(QRect(yes->Left(), yes->Top(), yes->Width(), yes->Height()), QRect(88, 96, 73, 25));
    EXPECT_EQ(QRect(no->Left(), no->Top(), no->Width(), no->Height()), QRect(168, 96, 73, 25));
    EXPECT_EQ(yes->Caption(), QStringLiteral("&Ja"));
    EXPECT_EQ(no->Caption(), QStringLiteral("&Nein"));
    for (CommandButton *b : {yes, no}) {
        EXPECT_EQ(b->Style(), vbButtonGraphical);
        EXPECT_EQ(b->BackColor(), 0x00FFC0C0u);
        const QFontInfo f(b->font());
        EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
        EXPECT_TRUE(f.bold());
        // 8.25 pt × 96 / 72 = 11 pixels.
        EXPECT_EQ(f.pixelSize(), 11); // 8.25 pt
    }

    box.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Tab order: the picture box first, then "Nein", then "Ja".
    EXPECT_EQ(w->focusWidget(), back);
    QTest::keyClick(back, Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), no);
    QTest::keyClick(no, Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), yes);
    back->setFocus();

    const QImage shot = w->grab().toImage();
    saveGrab(w, QStringLiteral("frmMeldung.png"));
    // The light blue of the message area and of both button faces.
    const QColor lightBlue(192, 192, 255);
    // The label sits at 16, 16 inside the picture box with a 313×57 area, so offsets 3 and 50 fall
    // inside it; the extra 1 on each axis is the offset the test assumes from the picture box's
    // edge to its inner area.
    EXPECT_EQ(colourAt(shot, QPoint(back->x() + 1 + 16 + 3, back->y() + 1 + 16 + 50)), lightBlue);
    EXPECT_EQ(colourAt(shot, yes->mapTo(w, QPoint(8, 5))), lightBlue);
    EXPECT_EQ(colourAt(shot, no->mapTo(w, QPoint(8, 5))), lightBlue);
    box.Unload();
}

TEST_F(Meldung, EveryQuestionOfTheGameFitsTheMessageArea)
{
    // The texts the game puts to the box; two begin with CR LF for an empty first line.
    const QStringList questions{
        QStringLiteral("Alle Boote wurden gesetzt.") + CRLF + CRLF + QStringLiteral("Bist Du mit der Aufstellung zufrieden?"),
        CRLF + QStringLiteral("Willst Du das Spiel wirklich beenden?"),
        CRLF + QStringLiteral("Soll die Top-Ten wirklich gelöscht werden?"),
    };
    Label *label = lblMeldung();
    const QFontMetrics fm(label->font());
    for (const QString &q : questions) {
        label->setCaption(q);
        // Measuring within the label's width and a height of 1000 gives the height the wrapped,
        // centred text needs, which must not exceed the label's 57 pixels.
        const QRect needed = fm.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap | Qt::AlignHCenter,
                                             label->text());
        EXPECT_LE(needed.height(), label->height()) << q.toStdString();
        EXPECT_LE(needed.width(), label->width()) << q.toStdString();
        EXPECT_EQ(label->text().count(QLatin1Char('\n')), q.count(CRLF)) << "each CR LF breaks the line once";
    }
    frmMeldung::Instance().Unload();
}

TEST_F(Meldung, SettingTextLoadsTheBoxCentredOverTheMainWindowWithoutShowingIt)
{
    frmMeldung &box = frmMeldung::Instance();
    EXPECT_FALSE(box.Ergebnis()) << "no question answered yet";
    EXPECT_FALSE(box.IsLoaded()) << "reading the answer loads nothing";

    box.setText(CRLF + QStringLiteral("Willst Du das Spiel wirklich beenden?"));
    ASSERT_TRUE(box.IsLoaded());
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(box.Text(), CRLF + QStringLiteral("Willst Du das Spiel wirklich beenden?"));
    EXPECT_EQ(lblMeldung()->Caption(), box.Text());
    // Expected: the owner's Top of 1200 twips plus half the height difference, rounded to whole
    // pixels as the window reads it back.
    EXPECT_EQ(box.Top(), onPixels(owner().Top() + HalfDifference(owner().Height(), box.Height())));
    EXPECT_EQ(box.Left(), onPixels(owner().Left() + HalfDifference(owner().Width(), box.Width())));

    // A new text while loaded: the box stays where it is.
    const QPoint before(box.Left(), box.Top());
    // Centring happens only on loading: moving the owner 3000 twips leaves a loaded box in place
    // while its caption changes.
    owner().setLeft(owner().Left() + 3000);
    box.setText(QStringLiteral("Noch eine Frage?"));
    EXPECT_EQ(QPoint(box.Left(), box.Top()), before);
    EXPECT_EQ(lblMeldung()->Caption(), QStringLiteral("Noch eine Frage?"));

    // Loaded anew, it is centred anew.
    box.Unload();
    // After the unload, setting the text loads the box again and centres it over the owner's new
    // place.
    box.setText(QStringLiteral("Und noch eine?"));
    EXPECT_EQ(box.Left(), onPixels(owner().Left() + HalfDifference(owner().Width(), box.Width())));
    box.Unload();
}

TEST_F(Meldung, AnEmptyTextLeavesTheAreaBlankAndShowsNothing)
{
    frmMeldung &box = frmMeldung::Instance();
    box.setText(QString());
    EXPECT_FALSE(box.Visible());
    Label *label = lblMeldung();
    EXPECT_TRUE(label->text().isEmpty());
    box.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.Window()));
    const QImage area = label->grab().toImage();
    // Every pixel of the empty label must be its back colour; ASSERT_EQ stops at the first pixel
    // that differs instead of reporting each.
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ASSERT_EQ(area.pixelColor(x, y), QColor(192, 192, 255)) << x << "," << y;
    box.Unload();
}

TEST_F(Meldung, ATextThatBeginsWithCrLfShowsAnEmptyFirstLine)
{
    frmMeldung &box = frmMeldung::Instance();
    box.Show();
    Label *label = lblMeldung();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.Window()));
    // The first row holding a dark pixel (lightness under 100) against the light blue back,
    // converted to window pixels; -1 when the label shows no ink.
    auto firstInkRow = [label] {
        const QImage shot = label->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).lightness() < 100)
                    return int(y / shot.devicePixelRatio());
        return -1;
    };
    box.setText(QStringLiteral("Willst Du das Spiel wirklich beenden?"));
    const int plain = firstInkRow();
    box.setText(CRLF + QStringLiteral("Willst Du das Spiel wirklich beenden?"));
    const int broken = firstInkRow();
    ASSERT_GE(plain, 0);
    // The leading CR LF must push the ink down by one line spacing, within one pixel of rounding.
    EXPECT_NEAR(broken - plain, QFontMetrics(label->font()).lineSpacing(), 1) << "one empty line above";
    saveGrab(box.Window(), QStringLiteral("frmMeldung_quit.png"));
    box.Unload();
}

TEST_F(Meldung, TheAnswerIsReadAfterTheModalShowAndTheLatestPressCounts)
{
    frmMeldung &box = frmMeldung::Instance();
    box.setText(QStringLiteral("Erste Frage?"));
    // The press happens inside the modal show; only after Show returns is the answer read.
    showModallyWhile([](QWidget *w) { QTest::mouseClick(w->findChild<CommandButton *>("cmdOK"), Qt::LeftButton); });
    EXPECT_TRUE(box.Ergebnis());
    EXPECT_FALSE(box.IsLoaded()) << "an answer closes the box";
    EXPECT_EQ(box.Text(), QStringLiteral("Erste Frage?")) << "the text outlives the window";

    box.setText(QStringLiteral("Zweite Frage?"));
    // setText leaves the last answer alone; it changes only when a button answers.
    EXPECT_TRUE(box.Ergebnis()) << "a new question keeps the last answer until it is answered";
    showModallyWhile([](QWidget *w) { QTest::mouseClick(w->findChild<CommandButton *>("cmdAbbruch"), Qt::LeftButton); });
    EXPECT_FALSE(box.Ergebnis());
}

TEST_F(Meldung, ClosingTheBoxAnotherWayKeepsTheOldAnswer)
{
    frmMeldung &box = frmMeldung::Instance();
    box.setText(QStringLiteral("Frage?"));
    // A close through the window system answers nothing: the answer stays False here and, after
    // setErgebnis(true), stays True.
    showModallyWhile([](QWidget *w) { w->close(); });
    EXPECT_FALSE(box.IsLoaded());
    EXPECT_FALSE(box.Ergebnis()) << "False when no question was ever answered";

    box.setErgebnis(true);
    box.setText(QStringLiteral("Frage?"));
    showModallyWhile([](QWidget *w) { w->close(); });
    EXPECT_TRUE(box.Ergebnis());
}

TEST_F(Meldung, AltWithTheMnemonicsAnswersAndEnterOrEscGiveNoAnswer)
{
    frmMeldung &box = frmMeldung::Instance();
    box.setText(QStringLiteral("Frage?"));
    bool stoodAfterEnterAndEsc = false;
    showModallyWhile([&](QWidget *w) {
        // Return, Enter and Esc go both to the window and to its focused control; none may close
        // the box, which is checked before Alt+J presses "&Ja".
        for (QWidget *target : {w, w->focusWidget()}) {
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        stoodAfterEnterAndEsc = box.IsLoaded() && box.Visible();
        QTest::keyClick(w, Qt::Key_J, Qt::AltModifier);
    });
    EXPECT_TRUE(stoodAfterEnterAndEsc);
    EXPECT_TRUE(box.Ergebnis());

    box.setText(QStringLiteral("Frage?"));
    // Alt+N is the access key of "&Nein".
    showModallyWhile([](QWidget *w) { QTest::keyClick(w, Qt::Key_N, Qt::AltModifier); });
    EXPECT_FALSE(box.Ergebnis());
}

// ---- the splash -------------------------------------------------------------

TEST(Start, TheSplashIsCentredOnTheScreenAndShowsTheProgramsVersion)
{
    // The program's version comes from the build's MURVEL_VERSION; App::Major, Minor and Revision
    // are expected to be its three dot-separated parts.
    QCoreApplication::setApplicationVersion(QStringLiteral(MURVEL_VERSION));
    EXPECT_EQ(QStringLiteral(MURVEL_VERSION), QStringLiteral("1.0.5"));
    EXPECT_EQ(App::Major(), 1);
    EXPECT_EQ(App::Minor(), 0);
    EXPECT_EQ(App::Revision(), 5);

    frmStart &splash = frmStart::Instance();
    splash.Load();
    // Left first, from the outer measures the window has when it loads.
    const int width = splash.Width(), height = splash.Height();
    EXPECT_EQ(splash.Left(), onPixels(HalfDifference(Screen::Width(), width)));
    EXPECT_EQ(splash.Top(), onPixels(HalfDifference(Screen::Height(), height)));
    splash.Show();
    // Showing adds the frame, yet the place computed at load from the measures taken before it is
    // kept.
    EXPECT_EQ(splash.Left(), onPixels(HalfDifference(Screen::Width(), width))) << "the frame stays where it was put";
    QWidget *w = splash.Window();
    EXPECT_EQ(splash.ScaleWidth(), 307);
    EXPECT_EQ(splash.ScaleHeight(), 165);
    EXPECT_EQ(w->windowTitle(), QString());
    auto *label = control<Label>(splash, "lblVersion");
    EXPECT_EQ(label->Caption(), QStringLiteral("Version 1.0.5"));
    EXPECT_EQ(QRect(label->Left(), label->Top(), label->Width(), label->Height()), QRect(152, 88, 129, 23));
    const QFontInfo f(label->font());
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(f.pixelSize(), 16); // 12 pt
    EXPECT_EQ(label->BackStyle(), vbOpaque);
    EXPECT_EQ(label->BackColor(), 0x00FFFFFFu);

    auto *picture = control<PictureBox>(splash, "picHinten");
    EXPECT_EQ(picture->geometry(), QRect(1, 3, 305, 161));
    EXPECT_EQ(picture->Picture().size(), QSize(300, 160));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    saveGrab(w, QStringLiteral("frmStart.png"));
    const QImage shot = w->grab().toImage();
    // The label's opaque white back, 0x00FFFFFF, shows at a point just inside it.
    EXPECT_EQ(colourAt(shot, label->mapTo(w, QPoint(2, 2))), QColor(Qt::white));
    splash.Unload();
}

TEST(Start, TheNoticeFitsItsLineInWhiteOnThePicture)
{
    frmStart &splash = frmStart::Instance();
    auto *notice = control<Label>(splash, "lblHinweis");
    EXPECT_FALSE(notice->Caption().isEmpty());
    EXPECT_EQ(QRect(notice->Left(), notice->Top(), notice->Width(), notice->Height()), QRect(149, 144, 151, 13));
    EXPECT_EQ(notice->BackStyle(), vbTransparent);
    EXPECT_EQ(notice->ForeColor(), 0x00FFFFFFu);
    const QFontMetrics fm(notice->font());
    // The caption must fit the label's 151×13 pixels in one line, measured with its own font.
    EXPECT_LE(fm.horizontalAdvance(notice->Caption()), notice->width());
    EXPECT_LE(fm.height(), notice->height());
    EXPECT_EQ(QFontInfo(notice->font()).family(), QStringLiteral("Liberation Sans"));
    splash.Unload();
}

TEST(Start, VersionNumbersOfSeveralDigitsAreWrittenInFull)
{
    // A version with parts of several digits must still fit the 129 pixels of the label.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.12.105"));
    frmStart &splash = frmStart::Instance();
    auto *label = control<Label>(splash, "lblVersion");
    EXPECT_EQ(label->Caption(), QStringLiteral("Version 1.12.105"));
    const QFontMetrics fm(label->font());
    EXPECT_LE(fm.horizontalAdvance(label->Caption()), label->width());
    splash.Unload();
}

TEST(Start, TheTimerIsOffAtLoadAndItsFirstTickUnloadsTheSplash)
{
    frmStart &splash = frmStart::Instance();
    splash.Show();
    auto *timer = control<Timer>(splash, "timUhr");
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 2000);
    // Switched off, it does not tick, even at a short interval.
    timer->setInterval(20);
    ASSERT_TRUE(testwait::runTimersDueWithin(20));
    EXPECT_TRUE(splash.IsLoaded());
    // Enabled, the first tick unloads the splash; the wait allows up to 20 seconds for it.
    timer->setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.IsLoaded(); }, 20000));
}
