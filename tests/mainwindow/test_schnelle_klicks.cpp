// A player who clicks again while a click is still being handled: such a
// click waits in the queue and is handled at the handler's next step that
// processes pending messages, inside it. Whole battles with a click waiting
// at each of those steps, to either winner; a close of the window with
// clicks queued behind it; and at every step of the game that processes
// pending messages, a close, "Ausgang" and "Ja", and "Neues Spiel" and
// "OK!" handled there.
#include "haupt_fixture.h"

#include "frmMeldung.h"
#include "frmNeu.h"
#include "frmScore.h"
#include "frmSieg.h"
#include "modDeklarationen.h"
#include "modMain.h"

#include "comctl/toolbar.h"
#include "runtime/combobox.h"
#include "runtime/commandbutton.h"
#include "runtime/image.h"
#include "runtime/label.h"
#include "runtime/random.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>

using namespace haupttest;
using namespace modDeklarationen;

namespace {

// The player's next targets, shared by his own clicks and the ones that
// wait in the queue, each cell once.
class Ziele {
public:
    explicit Ziele(std::vector<Zelle> zellen) : m_zellen(std::move(zellen)) {}
    bool leer() const { return m_naechste >= m_zellen.size(); }
    Zelle naechste() { return m_zellen[m_naechste++]; }

private:
    std::vector<Zelle> m_zellen;
    std::size_t m_naechste = 0;
};

// A click that is always waiting when the running board handler processes
// pending messages: a timer of no delay fires once at every such step (Qt
// never fires a timer again while its own slot runs, so the clicks it makes
// do not nest into each other) and clicks the player's next target.
class WartenderKlick {
public:
    explicit WartenderKlick(Ziele &ziele)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &ziele] {
            if (haupt().Modus() != mdGefecht || ziele.leer())
                return;
            ++m_klicks;
            Klick(ziele.naechste());
        });
        m_timer.start();
    }
    int klicks() const { return m_klicks; }

private:
    QTimer m_timer;
    int m_klicks = 0;
};

// The player's targets: the cells of the computer's fleet and then its
// water (so that clicks wait after the winning shot too), or its water and
// then its boats but for their last cell (he cannot win).
std::vector<Zelle> Zellen(bool menschSiegt)
{
    std::set<std::pair<int, int>> flotte;
    std::vector<Zelle> boote, zellen;
    for (const Boot &b : ComputerBoote())
        for (const Zelle &z : b) {
            flotte.insert({z.c, z.r});
            boote.push_back(z);
        }
    if (menschSiegt)
        zellen = boote;
    Feld3<Byte> &feld = clsGridProbe::cFeld(grid());
    for (int c = 1; c <= feld.UBound(1); ++c)
        for (int r = 1; r <= feld.UBound(2); ++r)
            if (!flotte.count({c, r}))
                zellen.push_back({c, r});
    if (!menschSiegt)
        zellen.insert(zellen.end(), boote.begin(), boote.end() - 1);
    return zellen;
}

void Poste(QWidget *an, QEvent::Type art, QPoint wo)
{
    QCoreApplication::postEvent(an, new QMouseEvent(art, wo, an->mapToGlobal(wo), Qt::LeftButton,
                                                    art == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
}

// A press and release on a control, queued behind what waits already.
void PosteKlick(QWidget *an, QPoint wo = QPoint(3, 3))
{
    Poste(an, QEvent::MouseButtonPress, wo);
    Poste(an, QEvent::MouseButtonRelease, wo);
}

class SchnelleKlicks : public HauptTest {
protected:
    void BeginneGefecht(Byte groesse, std::uint32_t seed)
    {
        Randomize(seed);
        modMain::ResetScore();
        NeuesSpiel(groesse, QStringLiteral("Tester"));
        Aufstellen(Aufstellung(), true);
        ASSERT_EQ(haupt().Modus(), mdGefecht);
    }

    // Plays the battle: the player shoots at the computer's boats first (he
    // wins) or spares one of its boats' cells (the computer wins), while a further
    // click waits at every step that handles pending messages. The victory
    // dialog, the top ten and both shot counters must agree on the
    // deciding shot, and no click may count after it.
    void SpieleMitWartendenKlicks(Byte groesse, std::uint32_t seed, bool menschSiegt)
    {
        BeginneGefecht(groesse, seed);
        Ziele ziele(Zellen(menschSiegt));
        Siegesbild sieg;
        SchliesseNaechstenSieg(&sieg);
        {
            WartenderKlick wartend(ziele);
            while (haupt().Modus() == mdGefecht && !ziele.leer())
                Klick(ziele.naechste());
            EXPECT_GT(wartend.klicks(), 0);
        }
        const std::string spiel = "size " + std::to_string(groesse) + ", seed " + std::to_string(seed);
        ASSERT_TRUE(sieg.gezeigt) << spiel;
        EXPECT_EQ(haupt().Modus(), mdSpielende) << spiel;
        const Byte sieger = menschSiegt ? seMensch : seComputer;
        EXPECT_EQ(sieg.winner, sieger) << spiel;

        const int mensch = frmHauptProbe::intSchuss(haupt(), seMensch);
        const int computer = frmHauptProbe::intSchuss(haupt(), seComputer);
        const int schuesse = menschSiegt ? mensch : computer;
        // The computer answers each shot of the player that came before the
        // end, except those whose answer a queued click's winning shot
        // forestalled.
        if (menschSiegt)
            EXPECT_LT(computer, mensch) << spiel;
        else
            EXPECT_GE(mensch, computer) << spiel;
        EXPECT_GE(computer, mensch - 2) << spiel << ": one queued click at a time";
        EXPECT_EQ(BeschosseneZellen(clsGridProbe::cFeld(grid())), mensch) << spiel << ": every shot of the player is counted";
        EXPECT_EQ(sieg.bomben.toStdString(), std::to_string(schuesse)) << spiel;
        EXPECT_EQ(sieg.bombenZeile.toStdString(), "Mit nur " + std::to_string(schuesse) + " Wasserbomben!") << spiel;
        const int erster = 20 * (groesse - 1) + 1;
        EXPECT_EQ(Eintrag(erster).toStdString(), menschSiegt ? "Tester" : "Computer") << spiel;
        EXPECT_EQ(Eintrag(erster + 1).toStdString(), std::to_string(schuesse)) << spiel;
        EXPECT_EQ(Eintrag(erster + 2).toStdString(), "unbekannt") << spiel << ": one entry only";
    }
};

} // namespace

TEST_F(SchnelleKlicks, WhenThePlayerSinksTheLastBoatNoWaitingClickCountsAfterIt)
{
    for (std::uint32_t spiel = 1; spiel <= 9; ++spiel) {
        SpieleMitWartendenKlicks(static_cast<Byte>((spiel - 1) % 3 + 1), 1000 + spiel, true);
        if (HasFailure())
            return;
    }
}

TEST_F(SchnelleKlicks, WhenTheComputerSinksTheLastBoatNoWaitingClickShootsAgain)
{
    for (std::uint32_t spiel = 1; spiel <= 9; ++spiel) {
        SpieleMitWartendenKlicks(static_cast<Byte>((spiel - 1) % 3 + 1), 2000 + spiel, false);
        if (HasFailure())
            return;
    }
}

// The window closed (by the window system, as Alt+F4 does) while a shot is
// handled, with presses on every kind of control queued behind the close:
// the window is gone, and none of them runs against it.
TEST_F(SchnelleKlicks, AClosedWindowTakesNoClickThatWaitedBehindTheClose)
{
    for (const bool imGefecht : {false, true}) {
        SCOPED_TRACE(imGefecht ? "in battle" : "while placing");
        if (haupt().IsLoaded())
            haupt().Unload();
        haupt().Load();
        haupt().setModus(mdKeinSpiel);
        haupt().Show();
        NeuesSpiel(1, QStringLiteral("Tester"));
        const std::vector<Boot> flotte = Aufstellung();
        if (imGefecht) {
            Aufstellen(flotte, true);
            ASSERT_EQ(haupt().Modus(), mdGefecht);
        } else {
            for (std::size_t i = 0; i + 1 < flotte[0].size(); ++i)
                Klick(flotte[0][i]);
        }
        // The click whose handling processes the queue: the first boat's
        // last cell while placing, a shot in battle.
        const Zelle letzter = imGefecht ? ComputerBoote()[0][0] : flotte[0].back();

        Ui::frmHaupt &u = ui();
        QWidget *fenster = haupt().Window();
        ToolbarWindow *leiste = u.tbToolbar->innerWindow();
        QSignalSpy entladen(&haupt(), &Form::Unloaded);
        QCoreApplication::postEvent(fenster, new QCloseEvent);
        for (int i = 0; i < 3; ++i)
            PosteKlick(u.picpFeld, Mitte(flotte[1][i]));
        PosteKlick(u.imgMuell);
        PosteKlick(u.piccFeld);
        PosteKlick(leiste, leiste->buttonRect(1).center()); // "Neues Spiel"
        PosteKlick(fenster->findChild<Label *>(QStringLiteral("lblName_0")));
        PosteKlick(fenster->findChild<Label *>(QStringLiteral("lblpBoote_0")));
        PosteKlick(fenster, QPoint(5, 200));

        Klick(letzter);
        QCoreApplication::processEvents();

        EXPECT_EQ(entladen.count(), 1);
        EXPECT_FALSE(haupt().IsLoaded()) << "nothing loaded the window again";
        EXPECT_FALSE(frmNeu::Instance().IsLoaded()) << "the toolbar's click did not run";
    }
}

// ---- the player acts where pending messages run ------------------------------

// The name field of the new-game dialog.
struct frmNeuProbe {
    static ComboBox *cboName() { return frmNeu::Instance().ui().cboName; }
};

namespace {

ComboBox *frmNeuProbeName() { return frmNeuProbe::cboName(); }

// What the player does while a step of the game lets pending messages run.
enum class Eingriff { Schliessen, Ausgang, NeuesSpiel };

const char *NameOf(Eingriff e)
{
    switch (e) {
    case Eingriff::Schliessen: return "the window closed";
    case Eingriff::Ausgang: return "\"Ausgang\" and \"Ja\"";
    case Eingriff::NeuesSpiel: return "\"Neues Spiel\" and \"OK!\"";
    }
    return "";
}

// A toolbar button (from 1) clicked as the player does.
void KlickeLeiste(int knopf)
{
    ToolbarWindow *leiste = ui().tbToolbar->innerWindow();
    QTest::mouseClick(leiste, Qt::LeftButton, Qt::NoModifier, leiste->buttonRect(knopf).center());
}

// Clicks a button of a dialog's window, by name.
void KlickeKnopf(Form &dialog, const char *knopf)
{
    if (auto *b = dialog.Window()->findChild<CommandButton *>(QString::fromLatin1(knopf)))
        QTest::mouseClick(b, Qt::LeftButton);
}

// The player's input handled at the first step, inside a handler, that
// processes pending messages once `bereit` holds: a timer of no delay
// fires at every such step. What the player did, and what it led to, is
// kept for the test to check.
class AmPunkt {
public:
    AmPunkt(Eingriff eingriff, std::function<bool()> bereit)
        : m_eingriff(eingriff)
    {
        m_fenster = haupt().Window();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, bereit] {
            if (!bereit())
                return;
            m_timer.stop();
            m_erreicht = true;
            tue();
        });
        QObject::connect(&haupt(), &Form::Unloaded, &m_timer, [this] { ++m_entladen; });
        // The dialogs that come are noted and answered, so that no test
        // waits for them: the victory's with "Nein", the new game's with
        // "OK!", and from the step on the top ten by closing it.
        m_dialoge.setInterval(5);
        QObject::connect(&m_dialoge, &QTimer::timeout, [this] {
            if (frmSieg::Instance().Visible()) {
                m_siegGezeigt = true;
                KlickeKnopf(frmSieg::Instance(), "cmdNein");
            }
            if (frmNeu::Instance().Visible()) {
                ++m_neuGezeigt;
                KlickeKnopf(frmNeu::Instance(), "cmdOK");
            }
            if (m_erreicht && frmScore::Instance().Visible()) {
                m_scoreGezeigt = true;
                frmScore::Instance().Unload();
            }
        });
        m_dialoge.start();
        m_timer.start();
    }

    bool erreicht() const { return m_erreicht; }
    int entladen() const { return m_entladen; }
    bool siegGezeigt() const { return m_siegGezeigt; }
    int neuGezeigt() const { return m_neuGezeigt; }
    bool scoreGezeigt() const { return m_scoreGezeigt; }
    // After the handler has returned: the program back in its event loop.
    void abwarten() { QCoreApplication::processEvents(); }

private:
    void tue()
    {
        switch (m_eingriff) {
        case Eingriff::Schliessen: m_fenster->close(); break;
        case Eingriff::Ausgang:
            BeantworteNaechsteFrage(true);
            KlickeLeiste(4);
            break;
        case Eingriff::NeuesSpiel: KlickeLeiste(1); break;
        }
    }

    Eingriff m_eingriff;
    QPointer<QWidget> m_fenster;
    QTimer m_timer, m_dialoge;
    bool m_erreicht = false;
    bool m_siegGezeigt = false;
    bool m_scoreGezeigt = false;
    int m_neuGezeigt = 0;
    int m_entladen = 0;
};

class NachrichtenPunkte : public SchnelleKlicks {
protected:
    void SetUp() override
    {
        SchnelleKlicks::SetUp();
        frmSieg::Instance().Load();
    }

    // The main window again, as at the start, when a case closed it.
    void Neustart()
    {
        if (!haupt().IsLoaded()) {
            haupt().Load();
            haupt().setModus(mdKeinSpiel);
            haupt().Show();
            frmSieg::Instance().Load();
        }
        modMain::ResetScore();
        haupt().Bomben.clear();
        control<Label>(frmSieg::Instance(), "lblBomben").setCaption(QString());
    }

    template <class T>
    static T &control(Form &form, const char *name)
    {
        return *form.Window()->findChild<T *>(QString::fromLatin1(name));
    }

    // Placing, with the first boat one cell short of complete.
    void BeimSetzen()
    {
        Randomize(77);
        NeuesSpiel(1, QStringLiteral("Tester"));
        const Boot erstes = Aufstellung()[0];
        for (std::size_t i = 0; i + 1 < erstes.size(); ++i)
            Klick(erstes[i]);
    }

    // What must hold once the handler has returned, for each thing the
    // player did: the window unloaded once and for good, or the new game
    // running and taking boats; `entschieden` when the game was decided at
    // the step (a new game waits until the victory has been answered).
    void PruefeFolgen(AmPunkt &punkt, Eingriff eingriff, bool entschieden)
    {
        ASSERT_TRUE(punkt.erreicht());
        punkt.abwarten();
        if (eingriff == Eingriff::NeuesSpiel) {
            ASSERT_TRUE(haupt().IsLoaded());
            EXPECT_EQ(punkt.entladen(), 0);
            if (entschieden) {
                EXPECT_EQ(punkt.neuGezeigt(), 0) << "no new game while the victory is announced";
                EXPECT_TRUE(punkt.siegGezeigt());
                EXPECT_EQ(haupt().Modus(), mdSpielende);
                // Now the new game begins.
                KlickeLeiste(1);
                EXPECT_EQ(punkt.neuGezeigt(), 1);
            } else {
                EXPECT_EQ(punkt.neuGezeigt(), 1);
                EXPECT_FALSE(punkt.siegGezeigt());
            }
            ASSERT_EQ(haupt().Modus(), mdSetzen) << "a new game is never left dead";
            EXPECT_EQ(frmHauptProbe::bytBoot(haupt()), 1);
            EXPECT_EQ(frmHauptProbe::bytTeil(haupt()), 0);
            Klick(Aufstellung()[0][0]);
            EXPECT_EQ(frmHauptProbe::bytTeil(haupt()), 1) << "the new field takes a boat";
        } else {
            EXPECT_EQ(punkt.entladen(), 1);
            EXPECT_FALSE(haupt().IsLoaded()) << "nothing loaded the window again";
            EXPECT_FALSE(punkt.siegGezeigt()) << "nothing ran against the closed window";
            EXPECT_FALSE(frmSieg::Instance().IsLoaded());
            EXPECT_FALSE(frmNeu::Instance().IsLoaded());
            EXPECT_FALSE(frmScore::Instance().IsLoaded());
        }
    }
};

// Names a case in a failure's message.
std::string Fall(Eingriff eingriff, const char *wo)
{
    return std::string(NameOf(eingriff)) + " " + wo;
}

constexpr Eingriff AlleEingriffe[] = {Eingriff::Schliessen, Eingriff::Ausgang, Eingriff::NeuesSpiel};

} // namespace

// The board's own steps: a boat completed while placing, the last boat
// placed, a shot in battle.
TEST_F(NachrichtenPunkte, WhilePlacingAndInBattleEveryInputAtTheBoardsStepsLeavesAGameToGoOnWith)
{
    for (const Eingriff eingriff : AlleEingriffe) {
        {
            SCOPED_TRACE(Fall(eingriff, "when a boat is complete"));
            Neustart();
            BeimSetzen();
            AmPunkt punkt(eingriff, [] { return frmHauptProbe::bytBoot(haupt()) == 2; });
            Klick(Aufstellung()[0].back());
            PruefeFolgen(punkt, eingriff, false);
        }
        {
            SCOPED_TRACE(Fall(eingriff, "when the last boat stands"));
            Neustart();
            Randomize(78);
            NeuesSpiel(1, QStringLiteral("Tester"));
            const std::vector<Boot> flotte = Aufstellung();
            AmPunkt punkt(eingriff, [n = flotte.size()] { return frmHauptProbe::bytBoot(haupt()) > n; });
            for (const Boot &boot : flotte)
                for (const Zelle &z : boot)
                    if (haupt().IsLoaded() && haupt().Modus() == mdSetzen && frmHauptProbe::bytBoot(haupt()) <= flotte.size())
                        Klick(z);
            PruefeFolgen(punkt, eingriff, false);
        }
        {
            SCOPED_TRACE(Fall(eingriff, "at a shot in battle"));
            Neustart();
            BeginneGefecht(1, 79);
            AmPunkt punkt(eingriff, [] { return frmHauptProbe::intSchuss(haupt(), seMensch) == 1; });
            Klick(Zellen(false)[0]);
            PruefeFolgen(punkt, eingriff, false);
        }
        if (HasFailure())
            return;
    }
}

// The deciding shot of either side: the step after it, the victory
// dialog's winner (its title picture is drawn there) and the winner's
// jingle, each with the result filed before.
TEST_F(NachrichtenPunkte, AtBothVictoriesEveryInputAtEachStepEndsTheGameCleanlyOrWaitsForTheVictory)
{
    enum Schritt { NachDemSchuss, BeimSieger, BeimSiegton };
    const char *namen[] = {"after the deciding shot", "while the winner is shown", "at the victory's jingle"};
    for (const bool menschSiegt : {true, false})
        for (const Schritt schritt : {NachDemSchuss, BeimSieger, BeimSiegton})
            for (const Eingriff eingriff : AlleEingriffe) {
                SCOPED_TRACE(Fall(eingriff, namen[schritt]) + (menschSiegt ? ", the player wins" : ", the computer wins"));
                Neustart();
                BeginneGefecht(1, menschSiegt ? 1001 : 2001);
                Label &bombenZeile = control<Label>(frmSieg::Instance(), "lblBomben");
                AmPunkt punkt(eingriff, [&bombenZeile, schritt] {
                    if (haupt().Modus() != mdGefecht || !frmHauptProbe::entschieden(haupt()))
                        return false;
                    switch (schritt) {
                    case NachDemSchuss: return haupt().Bomben.isEmpty();
                    case BeimSieger: return !haupt().Bomben.isEmpty() && bombenZeile.Caption().isEmpty();
                    case BeimSiegton: return !bombenZeile.Caption().isEmpty();
                    }
                    return false;
                });
                Ziele ziele(Zellen(menschSiegt));
                while (haupt().IsLoaded() && haupt().Modus() == mdGefecht && !punkt.erreicht() && !ziele.leer())
                    Klick(ziele.naechste());
                PruefeFolgen(punkt, eingriff, true);
                // The result is filed before the winner is shown.
                if (schritt != NachDemSchuss) {
                    EXPECT_EQ(Eintrag(1).toStdString(), menschSiegt ? "Tester" : "Computer");
                }
                if (HasFailure())
                    return;
            }
}

// The new-game dialog's "OK!" hides it and lets pending messages run before
// it sets up the game; "Neues Spiel" then lets them run once more after the
// dialog has gone. Both from placing, battle and a game over.
TEST_F(NachrichtenPunkte, AroundTheNewGameDialogsOKEveryInputLeavesOneGameToGoOn)
{
    enum Wann { ImDialog, NachDemDialog };
    for (const Wann wann : {ImDialog, NachDemDialog})
        for (const Byte modus : {mdSetzen, mdGefecht, mdSpielende})
            for (const Eingriff eingriff : AlleEingriffe) {
                SCOPED_TRACE(Fall(eingriff, wann == ImDialog ? "after \"OK!\"" : "after the dialog") + ", from state "
                             + std::to_string(modus));
                Neustart();
                if (modus == mdSetzen)
                    BeimSetzen();
                else
                    BeginneGefecht(1, 80);
                if (modus == mdSpielende)
                    haupt().setModus(mdSpielende);
                // The dialog shows and gets "OK!" (the point's own watch does
                // it); the step comes after that.
                AmPunkt *p = nullptr;
                AmPunkt punkt(eingriff, [&p, wann] {
                    return p->neuGezeigt() > 0 && (wann == ImDialog) == frmNeu::Instance().IsLoaded();
                });
                p = &punkt;
                KlickeLeiste(1);
                punkt.abwarten();
                ASSERT_TRUE(punkt.erreicht());
                if (eingriff == Eingriff::NeuesSpiel) {
                    // A second "Neues Spiel" while the first is still being
                    // handled opens no second dialog; the first game stands.
                    ASSERT_TRUE(haupt().IsLoaded());
                    EXPECT_EQ(punkt.neuGezeigt(), wann == ImDialog ? 1 : 2);
                    EXPECT_EQ(haupt().Modus(), mdSetzen);
                    Klick(Aufstellung()[0][0]);
                    EXPECT_EQ(frmHauptProbe::bytTeil(haupt()), 1) << "the new field takes a boat";
                } else {
                    PruefeFolgen(punkt, eingriff, false);
                }
                if (HasFailure())
                    return;
            }
}

// Clearing the top ten lets pending messages run while its window is
// hidden; the main window can be closed there, or a new game begun.
TEST_F(NachrichtenPunkte, WhileTheTopTenIsClearedEveryInputLeavesNoDialogOverAGameThatWent)
{
    for (const Eingriff eingriff : AlleEingriffe) {
        SCOPED_TRACE(Fall(eingriff, "while the top ten is cleared"));
        Neustart();
        BeginneGefecht(1, 81);
        bool geloescht = false;
        Sobald([] { return frmScore::Instance().Visible(); },
               [&geloescht] {
                   Sobald([] { return frmMeldung::Instance().Visible(); },
                          [&geloescht] {
                              geloescht = true;
                              KlickeKnopf(frmMeldung::Instance(), "cmdOK");
                          });
                   KlickeKnopf(frmScore::Instance(), "cmdClear");
               });
        AmPunkt punkt(eingriff, [&geloescht] { return geloescht && !frmMeldung::Instance().Visible(); });
        KlickeLeiste(3);
        punkt.abwarten();
        if (eingriff == Eingriff::NeuesSpiel) {
            ASSERT_TRUE(punkt.erreicht());
            EXPECT_EQ(punkt.neuGezeigt(), 1);
            EXPECT_EQ(haupt().Modus(), mdSetzen);
            EXPECT_FALSE(punkt.scoreGezeigt()) << "the top ten of the old game does not come back";
            EXPECT_FALSE(frmScore::Instance().IsLoaded());
        } else {
            PruefeFolgen(punkt, eingriff, false);
        }
        if (HasFailure())
            return;
    }
}

// A double click on "Neues Spiel" with a name list to read: the dialog
// opens once, with its whole list, and its "Abbruch" or "OK!" ends it.
TEST_F(NachrichtenPunkte, ADoubleClickOnNewGameOpensTheDialogOnceWithItsWholeList)
{
    const QStringList namen = {QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Carla"),
                               QStringLiteral("Dieter"), QStringLiteral("Erna"), QStringLiteral("Fritz")};
    QFile liste(modDeklarationen::strComboFile);
    ASSERT_TRUE(liste.open(QIODevice::WriteOnly));
    liste.write(namen.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    liste.close();
    for (const char *knopf : {"cmdAbbruch", "cmdOK"}) {
        SCOPED_TRACE(knopf);
        Neustart();
        int gezeigt = 0;
        int eintraege = -1;
        QString feld;
        const QString spieler = haupt().lblName(0).Caption();
        Sobald([] { return frmNeu::Instance().Visible(); },
               [&, knopf] {
                   ++gezeigt;
                   eintraege = frmNeuProbeName()->ListCount();
                   feld = frmNeuProbeName()->Text();
                   KlickeKnopf(frmNeu::Instance(), knopf);
               });
        ToolbarWindow *leiste = ui().tbToolbar->innerWindow();
        PosteKlick(leiste, leiste->buttonRect(1).center());
        PosteKlick(leiste, leiste->buttonRect(1).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return gezeigt > 0 && !frmNeu::Instance().IsLoaded(); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_EQ(gezeigt, 1);
        EXPECT_EQ(eintraege, namen.size());
        EXPECT_EQ(feld, spieler) << "the dialog stood ready when it showed";
        EXPECT_FALSE(frmNeu::Instance().IsLoaded());
        EXPECT_TRUE(haupt().IsLoaded());
    }
}
