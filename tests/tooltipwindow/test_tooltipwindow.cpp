/*
 * Drives a tooltip control through Win32-style messages and checks both the answers and the Qt
 * widget behind it. The fixture registers the "TipOwner" window class, whose procedure records
 * every WM_NOTIFY in the global notes and answers TTN_NEEDTEXTA from the globals answer and
 * answerFlags; SetUp resets these globals because they outlive each test. A test creates the tip
 * with createTip, adds tools with addTool, sends TTM_ messages through send, and moves the mouse
 * with hover or the tracking point with trackTo. subclassProc can be put in front of the owner's
 * procedure to show in which order notifications arrive.
 */
#include "comctl/tooltip.h"

#include "base/ansi.h"
#include "support/test_env.h"
#include "support/test_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One WM_NOTIFY as one procedure saw it; the defaulted == lets a test compare a whole sequence at
// once.
struct Notification {
    const char *by; // "sub" (the subclass) or "own" (the owner's own procedure)
    UINT code;
    WPARAM wParam;
    UINT_PTR idFrom;
    HWND hwndFrom;
    bool operator==(const Notification &) const = default;
};

// Every notification in the order it arrived, from both procedures; kept global because the window
// procedures are plain functions.
std::vector<Notification> notes;
std::string answer = "Antwort";  // what the owner writes for TTN_NEEDTEXTA
UINT answerFlags = 0;            // what it leaves in uFlags
// Set by ownerProc at each TTN_NEEDTEXTA.
bool textPointedAtOwnBuffer = false;
UINT destroyTipOn = 0;           // the notification at which the owner destroys the tooltip
// The owner's procedure from before subclassing, as SetWindowLongA returned it; subclassProc
// forwards every message to it.
LONG_PTR ownerOwnProc = 0;

// The owner answers 0 to every message and acts only on notifications.
LRESULT ownerProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_NOTIFY)
        return 0;
    const auto *hdr = reinterpret_cast<const NMHDR *>(lParam);
    notes.push_back({"own", hdr->code, wParam, hdr->idFrom, hdr->hwndFrom});
    // Lets a test destroy the tooltip from inside a notification it is sending; the default 0 is
    // none of the codes the tests send it.
    if (hdr->code == destroyTipOn)
        DestroyWindow(hdr->hwndFrom);
    if (hdr->code == TTN_NEEDTEXTA) {
        auto *info = reinterpret_cast<NMTTDISPINFOA *>(lParam);
        // True only when the tip pointed lpszText at the record's own szText and cleared it, so
        // the owner may write there.
        textPointedAtOwnBuffer = info->lpszText == info->szText && info->szText[0] == '\0';
        // The answer is copied into the record's own buffer, leaving its last byte untouched.
        std::strncpy(info->szText, answer.c_str(), sizeof info->szText - 1);
        // OR-ing in TTF_DI_SETITEM asks the tip to keep the answer as the tool's text.
        info->uFlags |= answerFlags;
    }
    return 0;
}

// Records the notification as "sub" and then passes it on, so notes shows the subclass seeing each
// notification before the owner's own procedure.
LRESULT subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        const auto *hdr = reinterpret_cast<const NMHDR *>(lParam);
        notes.push_back({"sub", hdr->code, wParam, hdr->idFrom, hdr->hwndFrom});
    }
    return CallWindowProcA(reinterpret_cast<WNDPROC>(ownerOwnProc), hwnd, msg, wParam, lParam);
}

// A zeroed record naming a tool by owner and id; TTTOOLINFOA_V2_SIZE is a size the tip accepts,
// while 44 is refused.
TOOLINFOA toolInfo(HWND owner, UINT_PTR id)
{
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = owner;
    ti.uId = id;
    return ti;
}

class TooltipWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ICC_BAR_CLASSES is the group that includes the tooltip class.
        const INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        // The lambda makes the owner's QWidget, and ownerProc is its procedure.
        RegisterWindowClass("TipOwner", [](const WindowCreateInfo &) { return new QWidget; }, ownerProc);
        owner = CreateWindowExA(0, "TipOwner", "Owner", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
        // The owner's 400 x 300 client area matches addTool's default rectangle 0, 0, 400, 300.
        WidgetOf(owner)->setGeometry(100, 100, 400, 300);
        WidgetOf(owner)->show();
        // The globals outlive each test, so they are reset here.
        notes.clear();
        answer = "Antwort";
        answerFlags = 0;
        destroyTipOn = 0;
    }
    void TearDown() override
    {
        DestroyWindow(tip);
        DestroyWindow(owner);
    }

    HWND createTip(DWORD style)
    {
        // A top-level tooltip with no parent, placed and sized by default.
        tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, nullptr, nullptr, nullptr);
        return tip;
    }
    // Pointer overload for records; the other takes plain integer parameters.
    LRESULT send(UINT msg, WPARAM w, const void *l) { return SendMessageA(tip, msg, w, reinterpret_cast<LPARAM>(l)); }
    LRESULT send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(tip, msg, w, l); }

    BOOL addTool(UINT_PTR id, const char *text, UINT flags = 0, RECT rect = {0, 0, 400, 300})
    {
        TOOLINFOA ti = toolInfo(owner, id);
        ti.uFlags = flags;
        ti.rect = rect;
        ti.lpszText = const_cast<LPSTR>(text);
        return static_cast<BOOL>(send(TTM_ADDTOOLA, 0, &ti));
    }
    void track(bool on, UINT_PTR id)
    {
        const TOOLINFOA ti = toolInfo(owner, id);
        send(TTM_TRACKACTIVATE, on ? TRUE : FALSE, &ti);
    }
    // MAKELONG packs x into the low word and y into the high one: (300, 200) gives 0x00C8012C.
    void trackTo(int x, int y) { send(TTM_TRACKPOSITION, 0, static_cast<LPARAM>(MAKELONG(x, y))); }
    // The buffer is `size` plus 8 bytes, all 'X', and is returned whole, so any byte the tip wrote
    // past `size` shows up; for size 3 and "alt" the expected start is "al" and a zero.
    QByteArray textOf(UINT_PTR id, std::size_t size = 1025)
    {
        std::vector<char> buffer(size + 8, 'X');
        TOOLINFOA ti = toolInfo(owner, id);
        ti.lpszText = buffer.data();
        send(TTM_GETTEXTA, size, &ti);
        return QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size()));
    }
    QWidget *tipWidget() { return WidgetOf(tip); }
    // The longest a hover tip waits before it shows: its initial or its
    // reshow delay.
    int showDelay() { return static_cast<int>(std::max(send(TTM_GETDELAYTIME, TTDT_INITIAL), send(TTM_GETDELAYTIME, TTDT_RESHOW))); }
    // Runs every timer the tip has started to show itself: after that, a
    // tip that is not shown will not show.
    bool showDelaysPassed() { return testwait::runTimersDueWithin(showDelay()); }
    // Whether any TTN_SHOW arrived since notes was last cleared.
    bool showNotified() const
    {
        return std::any_of(notes.begin(), notes.end(), [](const Notification &n) { return n.code == TTN_SHOW; });
    }
    // Sends a synthetic move straight to the owner's widget, so the test does not depend on where
    // the real pointer is.
    void hover(QPoint clientPos)
    {
        QWidget *w = WidgetOf(owner);
        QMouseEvent move(QEvent::MouseMove, clientPos, w->mapToGlobal(clientPos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    HWND owner = 0;
    HWND tip = 0;
};

} // namespace

TEST_F(TooltipWindow, InitCommonControlsExChecksItsRecord)
{
    // A null record and one with the wrong size are refused; the class stays registered from
    // SetUp.
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    const INITCOMMONCONTROLSEX wrongSize{4, ICC_BAR_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
    EXPECT_TRUE(IsWindowClassRegistered(TOOLTIPS_CLASSA));
    ASSERT_NE(createTip(TTS_ALWAYSTIP), 0);
    EXPECT_TRUE(tipWidget()->isWindow());
    EXPECT_FALSE(tipWidget()->isVisible()) << "a new tooltip shows nothing";
}

TEST_F(TooltipWindow, ToolsAreAddedFoundMovedAndDeleted)
{
    createTip(TTS_ALWAYSTIP);
    EXPECT_TRUE(addTool(7, "Sieben", TTF_SUBCLASS, {10, 20, 110, 70}));
    // LPSTR_TEXTCALLBACKA makes the tip ask the owner for the text.
    EXPECT_TRUE(addTool(8, LPSTR_TEXTCALLBACKA, 0, {200, 0, 300, 50}));
    EXPECT_EQ(send(TTM_GETTOOLCOUNT), 2);

    TOOLINFOA bad = toolInfo(owner, 9);
    bad.cbSize = 44;
    EXPECT_FALSE(send(TTM_ADDTOOLA, 0, &bad)) << "a record of unknown form is refused";
    TOOLINFOA ownerless = toolInfo(0, 9);
    // A tool without an owner window is refused, and the count stays 2.
    EXPECT_FALSE(send(TTM_ADDTOOLA, 0, &ownerless));
    EXPECT_EQ(send(TTM_GETTOOLCOUNT), 2);

    char buffer[1025] = {};
    TOOLINFOA ti = toolInfo(owner, 7);
    ti.lpszText = buffer;
    ASSERT_TRUE(send(TTM_GETTOOLINFOA, 0, &ti));
    EXPECT_EQ(ti.uFlags, TTF_SUBCLASS);
    EXPECT_EQ(ti.rect.right, 110);
    EXPECT_STREQ(buffer, "Sieben");
    TOOLINFOA cb = toolInfo(owner, 8);
    cb.lpszText = buffer;
    ASSERT_TRUE(send(TTM_GETTOOLINFOA, 0, &cb));
    // A callback tool reports the marker, not a text.
    EXPECT_EQ(cb.lpszText, LPSTR_TEXTCALLBACKA);
    TOOLINFOA unknown = toolInfo(owner, 99);
    EXPECT_FALSE(send(TTM_GETTOOLINFOA, 0, &unknown));
    TOOLINFOA otherOwner = toolInfo(tip, 7);
    // The tip's own handle as owner with id 7 does not match the tool.
    EXPECT_FALSE(send(TTM_GETTOOLINFOA, 0, &otherOwner)) << "a tool is named by owner and id";

    TTHITTESTINFOA hit{};
    hit.hwnd = owner;
    // (50, 30) lies inside tool 7's rectangle 10, 20, 110, 70.
    hit.pt = {50, 30};
    hit.ti.cbSize = TTTOOLINFOA_V2_SIZE;
    hit.ti.lpszText = buffer;
    ASSERT_TRUE(send(TTM_HITTESTA, 0, &hit));
    EXPECT_EQ(hit.ti.uId, 7u);
    // (150, 30) lies outside tool 7 and left of tool 8's 200..300.
    hit.pt = {150, 30};
    EXPECT_FALSE(send(TTM_HITTESTA, 0, &hit));

    TOOLINFOA moved = toolInfo(owner, 7);
    moved.rect = {120, 20, 180, 70};
    EXPECT_EQ(send(TTM_NEWTOOLRECTA, 0, &moved), 0);
    // After the move to 120..180, (150, 30) hits tool 7.
    EXPECT_TRUE(send(TTM_HITTESTA, 0, &hit));

    TOOLINFOA del = toolInfo(owner, 7);
    EXPECT_EQ(send(TTM_DELTOOLA, 0, &del), 0);
    EXPECT_EQ(send(TTM_GETTOOLCOUNT), 1);
    EXPECT_FALSE(send(TTM_GETTOOLINFOA, 0, &del));
    EXPECT_EQ(send(TTM_DELTOOLA, 0, &del), 0) << "deleting an unknown tool does nothing";
    EXPECT_EQ(send(TTM_GETTOOLCOUNT), 1);
}

TEST_F(TooltipWindow, TextsAreReadBackWithinTheCallersBuffer)
{
    createTip(TTS_ALWAYSTIP);
    // 1024 bytes and the zero fill textOf's default size of 1025 exactly.
    const std::string exact(1024, 'a');
    const std::string tooLong(3000, 'b');
    addTool(1, exact.c_str());
    addTool(2, tooLong.c_str());
    addTool(3, "");
    addTool(4, "alt");

    EXPECT_EQ(textOf(1).left(1025), QByteArray(exact.c_str(), 1025)) << "1024 bytes and the zero";
    const QByteArray cut = textOf(2);
    // 3000 bytes are cut to 1024 and ended with a zero.
    EXPECT_EQ(cut.left(1025), QByteArray(1024, 'b') + '\0');
    EXPECT_EQ(cut.mid(1025), QByteArray(8, 'X')) << "nothing written past the buffer";
    EXPECT_EQ(textOf(3).at(0), '\0');
    EXPECT_EQ(textOf(4, 0).left(1), "X") << "a zero-sized buffer stays untouched";
    // A size of 3 leaves room for two characters and the zero.
    EXPECT_EQ(textOf(4, 3).left(3), QByteArray("al\0", 3));

    TOOLINFOA ti = toolInfo(owner, 4);
    ti.lpszText = const_cast<LPSTR>("neu \xe4");
    send(TTM_UPDATETIPTEXTA, 0, &ti);
    // TTM_UPDATETIPTEXTA replaces the text; read back through ansi::toUnicode, the byte 0xE4 is
    // expected as ä.
    EXPECT_EQ(ansi::toUnicode(textOf(4).constData()), QString::fromUtf8("neu ä"));
}

TEST_F(TooltipWindow, SettingsAreKeptAndAnsweredSeparately)
{
    createTip(TTS_ALWAYSTIP);
    send(TTM_SETTIPBKCOLOR, RGB(1, 2, 3));
    send(TTM_SETTIPTEXTCOLOR, RGB(200, 0, 0));
    EXPECT_EQ(send(TTM_GETTIPBKCOLOR), static_cast<LRESULT>(RGB(1, 2, 3)));
    EXPECT_EQ(send(TTM_GETTIPTEXTCOLOR), static_cast<LRESULT>(RGB(200, 0, 0)));

    // -1 until a width is set.
    EXPECT_EQ(send(TTM_GETMAXTIPWIDTH), -1);
    EXPECT_EQ(send(TTM_SETMAXTIPWIDTH, 0, 250), -1) << "returns the previous width";
    EXPECT_EQ(send(TTM_SETMAXTIPWIDTH, 0, 300), 250);
    EXPECT_EQ(send(TTM_GETMAXTIPWIDTH), 300);

    const RECT margin{1, 2, 3, 4};
    send(TTM_SETMARGIN, 0, &margin);
    RECT back{};
    send(TTM_GETMARGIN, 0, &back);
    EXPECT_EQ(std::memcmp(&back, &margin, sizeof margin), 0);

    RECT r{10, 10, 110, 60};
    // TRUE grows a text rectangle into a window rectangle, by more than the margins; FALSE turns
    // it back exactly.
    ASSERT_TRUE(send(TTM_ADJUSTRECT, TRUE, &r));
    EXPECT_LT(r.left, 10 - margin.left);
    EXPECT_GT(r.bottom, 60 + margin.bottom);
    ASSERT_TRUE(send(TTM_ADJUSTRECT, FALSE, &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_FALSE(send(TTM_ADJUSTRECT, TRUE, nullptr));

    EXPECT_TRUE(send(TTM_SETTITLEA, TTI_INFO, "Spielhilfe"));
    EXPECT_FALSE(send(TTM_SETTITLEA, 4, "Icon handle")) << "only the four standard icons";
}

TEST_F(TooltipWindow, DelayTimesHaveTheUsualDefaultsAndFollowAutomatic)
{
    createTip(TTS_ALWAYSTIP);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_INITIAL), 500);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_AUTOPOP), 5000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_RESHOW), 100);
    // TTDT_AUTOMATIC 1000 gives initial 1000, autopop ten times that and reshow a fifth: 10000 and
    // 200.
    send(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_INITIAL), 1000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_AUTOPOP), 10000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_RESHOW), 200);
    send(TTM_SETDELAYTIME, TTDT_AUTOPOP, 32000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_AUTOPOP), 32000);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_INITIAL), 1000);
    // -1 puts autopop back to what the automatic time derives: 10000 for 1000.
    send(TTM_SETDELAYTIME, TTDT_AUTOPOP, -1);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_AUTOPOP), 10000);
    // -1 for the automatic time puts all back to the defaults.
    send(TTM_SETDELAYTIME, TTDT_AUTOMATIC, -1);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_INITIAL), 500);
}

TEST_F(TooltipWindow, TrackingBalloonIsARealWindowThatFollowsItsPosition)
{
    createTip(TTS_ALWAYSTIP | TTS_BALLOON);
    addTool(100, "Zeile 1\r\nZeile 2", TTF_TRACK | TTF_ABSOLUTE);
    trackTo(300, 200);
    // The position is set first, so the tip shows at (300, 200) at once.
    track(true, 100);
    QWidget *w = tipWidget();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(w));
    EXPECT_EQ(w->y(), 200) << "the stem's tip touches the point from below";
    EXPECT_LE(w->x(), 300);
    EXPECT_GT(w->x() + w->width(), 300);
    const int twoLines = w->height();
    TOOLINFOA ti = toolInfo(owner, 100);
    ti.lpszText = const_cast<LPSTR>("Zeile 1");
    send(TTM_UPDATETIPTEXTA, 0, &ti);
    EXPECT_LT(w->height(), twoLines) << "a new text reshapes the shown tip";

    trackTo(350, 220);
    EXPECT_EQ(w->y(), 220);
    EXPECT_LE(w->x(), 350);

    // Near the screen's corner the balloon stays on screen and turns its stem down.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Two pixels from the bottom-right corner: the balloon moves to stay on screen and its bottom
    // edge meets the point.
    trackTo(screen.right() - 2, screen.bottom() - 2);
    EXPECT_TRUE(screen.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
    EXPECT_EQ(w->geometry().bottom(), screen.bottom() - 2);

    track(false, 100);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TooltipWindow, ARectangularTipGrowsWithItsLines)
{
    createTip(TTS_ALWAYSTIP);
    addTool(1, "eins", TTF_TRACK | TTF_ABSOLUTE);
    addTool(2, "eins\r\nzwei\r\ndrei", TTF_TRACK | TTF_ABSOLUTE);
    trackTo(50, 60);
    track(true, 1);
    QWidget *w = tipWidget();
    EXPECT_EQ(w->pos(), QPoint(50, 60)) << "an absolute tip stands at its point";
    const int oneLine = w->height();
    track(true, 2);
    // Three lines take more than twice one line's height.
    EXPECT_GT(w->height(), 2 * oneLine);
    // 20 pixels is narrower than any word, so the tip breaks at words and only the check below its
    // width bounds the result.
    send(TTM_SETMAXTIPWIDTH, 0, 20);
    TOOLINFOA ti = toolInfo(owner, 2);
    ti.lpszText = const_cast<LPSTR>("ein langer Satz, der umbrochen wird");
    send(TTM_UPDATETIPTEXTA, 0, &ti);
    EXPECT_LT(w->width(), 80) << "the maximum width wraps the words";
}

TEST_F(TooltipWindow, NotificationsReachASubclassedOwnerInOrder)
{
    createTip(TTS_ALWAYSTIP | TTS_BALLOON);
    // SetWindowLongA answers the previous procedure, which subclassProc calls and the end of the
    // test puts back.
    ownerOwnProc = SetWindowLongA(owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc));
    addTool(100, LPSTR_TEXTCALLBACKA, TTF_SUBCLASS);
    answer = "Vom Besitzer";
    trackTo(200, 200);
    track(true, 100);
    // The tip gave the owner its own record buffer, cleared.
    EXPECT_TRUE(textPointedAtOwnBuffer);
    ASSERT_TRUE(tipWidget()->isVisible());
    track(true, 100); // again: already shown, nothing new
    send(TTM_ACTIVATE, FALSE);
    EXPECT_FALSE(tipWidget()->isVisible());
    // Each notification arrives at the subclass first, then at the owner, with wParam and idFrom
    // both the tool id; the second track adds no second TTN_SHOW.
    const std::vector<Notification> expected{
        {"sub", TTN_NEEDTEXTA, 100, 100, tip}, {"own", TTN_NEEDTEXTA, 100, 100, tip},
        {"sub", TTN_SHOW, 100, 100, tip},      {"own", TTN_SHOW, 100, 100, tip},
        {"sub", TTN_POP, 100, 100, tip},       {"own", TTN_POP, 100, 100, tip},
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(QByteArray(textOf(100).constData()), "Vom Besitzer");

    // Inactive, tracking waits; activating shows it.
    notes.clear();
    track(true, 100);
    EXPECT_FALSE(tipWidget()->isVisible());
    // While inactive, not even TTN_NEEDTEXTA is sent.
    EXPECT_TRUE(notes.empty());
    send(TTM_ACTIVATE, TRUE);
    EXPECT_TRUE(tipWidget()->isVisible());
    // The owner's own procedure goes back before TearDown destroys the owner.
    SetWindowLongA(owner, GWL_WNDPROC, ownerOwnProc);
}

TEST_F(TooltipWindow, AnEmptyAnswerShowsNothingAndSetItemKeepsTheAnswer)
{
    createTip(TTS_ALWAYSTIP);
    addTool(5, LPSTR_TEXTCALLBACKA);
    answer = "";
    track(true, 5);
    // An empty answer costs one question and shows nothing, not even a TTN_SHOW.
    EXPECT_FALSE(tipWidget()->isVisible());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, TTN_NEEDTEXTA);

    track(false, 5);
    notes.clear();
    answer = "fest";
    // TTF_DI_SETITEM makes the tip store "fest" as the tool's text.
    answerFlags = TTF_DI_SETITEM;
    track(true, 5);
    EXPECT_TRUE(tipWidget()->isVisible());
    notes.clear();
    EXPECT_EQ(QByteArray(textOf(5).constData()), "fest");
    EXPECT_TRUE(notes.empty()) << "the kept text needs no more questions";
}

TEST_F(TooltipWindow, HoverToolShowsAfterTheInitialDelayAndHidesOnLeaveClickAndAutopop)
{
    createTip(TTS_ALWAYSTIP);
    addTool(3, "Hover", TTF_SUBCLASS, {0, 0, 100, 100});
    // Short delays keep the waits short: 40 ms to show, 300 ms until autopop.
    send(TTM_SETDELAYTIME, TTDT_INITIAL, 40);
    send(TTM_SETDELAYTIME, TTDT_RESHOW, 40);
    send(TTM_SETDELAYTIME, TTDT_AUTOPOP, 300);
    QWidget *w = tipWidget();

    hover({150, 150});
    // Every show timer due within max(40, 40) = 40 ms has fired by now.
    ASSERT_TRUE(showDelaysPassed());
    EXPECT_FALSE(showNotified()) << "outside every tool";
    EXPECT_FALSE(w->isVisible());

    hover({50, 50});
    EXPECT_FALSE(w->isVisible()) << "not before the delay";
    // 20000 ms is the same bound as testwait::Patience.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 20000));
    const QPoint cursorBelow = WidgetOf(owner)->mapToGlobal(QPoint(50, 50));
    // The tip shows at or below the cursor's point.
    EXPECT_GT(w->y(), cursorBelow.y() - 1);

    hover({150, 150});
    EXPECT_FALSE(w->isVisible()) << "leaving the tool hides the tip";
    ASSERT_GE(notes.size(), 2u);
    // The last two notes are TTN_SHOW and then TTN_POP.
    EXPECT_EQ(notes[notes.size() - 2].code, TTN_SHOW);
    EXPECT_EQ(notes.back().code, TTN_POP);

    hover({50, 50});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 20000));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), WidgetOf(owner)->mapToGlobal(QPointF(50, 50)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(owner), &press);
    EXPECT_FALSE(w->isVisible()) << "a click hides the tip";
    notes.clear();
    // A move that stays inside the tool after the click.
    hover({51, 51});
    ASSERT_TRUE(showDelaysPassed());
    EXPECT_FALSE(showNotified()) << "and it stays hidden until the mouse leaves the tool";
    EXPECT_FALSE(w->isVisible());

    // Leaving the tool and coming back arms the tip again.
    hover({150, 150});
    hover({50, 50});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 20000));
    // After the 300 ms autopop time the tip hides by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 20000)) << "autopop";

    send(TTM_ACTIVATE, FALSE);
    notes.clear();
    hover({150, 150});
    hover({50, 50});
    ASSERT_TRUE(showDelaysPassed());
    EXPECT_FALSE(showNotified()) << "an inactive tooltip shows nothing";
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TooltipWindow, DestroyWindowRemovesEveryToolAndHidesTheTip)
{
    createTip(TTS_ALWAYSTIP | TTS_BALLOON);
    addTool(1, "eins", TTF_TRACK);
    addTool(2, "zwei", TTF_SUBCLASS);
    // Automatic 40 gives an initial delay of 40 ms and a reshow of 8, so showDelay is 40.
    send(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 40);
    track(true, 1);
    // QPointer turns null when its QWidget is deleted, which shows that DestroyWindow deleted the
    // widget.
    QPointer<QWidget> w = tipWidget();
    ASSERT_TRUE(w->isVisible());
    notes.clear();
    const int delay = showDelay();
    EXPECT_TRUE(DestroyWindow(tip));
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(IsWindow(tip));
    // A message to a destroyed handle answers 0.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    // (10, 10) lies inside the subclassed tool 2, which a living tip would now show.
    hover({10, 10});
    ASSERT_TRUE(testwait::runTimersDueWithin(delay)); // a hover tip of a living window would have shown by then
    EXPECT_TRUE(notes.empty());
}

TEST_F(TooltipWindow, BalloonWithTitleIconAndTwoLinesLooksLikeOne)
{
    createTip(TTS_ALWAYSTIP | TTS_BALLOON);
    send(TTM_SETTITLEA, TTI_INFO, "Spielhilfe");
    // TTM_ADDTOOLA takes ANSI bytes, so the Unicode text is converted first.
    addTool(100, ansi::fromUnicode(QString::fromUtf8("Drücke  'Neues Spiel'\r\nund der Spaß kann losgehen!")).constData(),
            TTF_TRACK);
    trackTo(200, 150);
    track(true, 100);
    const QImage image = tipWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(testenv::buildDir() + "/tests/tooltip-balloon.png");

    // The window is cut to the balloon; where the desktop can show it,
    // the corners are see-through besides.
    const QRegion shape = tipWidget()->mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "round corners are cut away";
    EXPECT_FALSE(shape.contains(QPoint(image.width() - 1, 0))) << "beside the stem is cut away";
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "round corners are see-through";
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0) << "beside the stem is see-through";
    }
    const QColor back = QToolTip::palette().color(QPalette::ToolTipBase);
    // A point right of the middle, inside the body, has the palette's tooltip base colour.
    EXPECT_EQ(image.pixelColor(image.width() - 12, image.height() / 2 + 10).rgb(), back.rgb());
    // The info icon: a blue disc at the title's start.
    bool blue = false;
    // Searches the left 40 columns of the top half for a pixel with blue above 150 and red below
    // 100.
    for (int y = 0; y < image.height() / 2 && !blue; ++y)
        for (int x = 0; x < 40 && !blue; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue = c.blue() > 150 && c.red() < 100;
        }
    EXPECT_TRUE(blue);

    // The other icons and the rectangular form, for the eye.
    for (WPARAM icon : {TTI_WARNING, TTI_ERROR}) {
        send(TTM_SETTITLEA, icon, icon == TTI_WARNING ? "Achtung" : "Fehler");
        // Each file is named by the icon's value.
        tipWidget()->grab().save(testenv::buildDir() + QString("/tests/tooltip-icon%1.png").arg(icon));
    }
}

TEST_F(TooltipWindow, AToolThatIsAWindowCoversThatWindowAndWatchesItsMouse)
{
    createTip(TTS_ALWAYSTIP);
    auto *button = new QWidget(WidgetOf(owner));
    button->setGeometry(40, 30, 60, 20);
    button->show();
    const HWND buttonHandle = HandleOf(button);
    // With TTF_IDISHWND, uId carries the button's handle and no rectangle is given: the tool
    // covers the button at 40, 30, 60 x 20.
    TOOLINFOA ti = toolInfo(owner, static_cast<UINT_PTR>(buttonHandle));
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.lpszText = const_cast<LPSTR>("Knopf");
    ASSERT_TRUE(send(TTM_ADDTOOLA, 0, &ti));

    TTHITTESTINFOA hit{};
    hit.hwnd = owner;
    hit.pt = {45, 35};
    hit.ti.cbSize = TTTOOLINFOA_V2_SIZE;
    // (45, 35) lies on the button; (35, 35) lies just left of it.
    ASSERT_TRUE(send(TTM_HITTESTA, 0, &hit));
    EXPECT_EQ(hit.ti.uId, static_cast<UINT_PTR>(buttonHandle));
    hit.pt = {35, 35};
    EXPECT_FALSE(send(TTM_HITTESTA, 0, &hit));

    // A 10 ms delay keeps the wait short.
    send(TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The move goes to the button, not the owner, which shows that the tip watches the tool's own
    // window.
    QApplication::sendEvent(button, &move);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tipWidget()->isVisible(); }, 20000));
}

TEST_F(TooltipWindow, AnOwnerMayDestroyTheTooltipWhileItIsNotified)
{
    // Each round makes a new tip, and the owner destroys it at TTN_NEEDTEXTA, TTN_SHOW or TTN_POP
    // in turn.
    for (UINT code : {TTN_NEEDTEXTA, TTN_SHOW, TTN_POP}) {
        SCOPED_TRACE(static_cast<int>(code));
        createTip(TTS_ALWAYSTIP | TTS_BALLOON);
        addTool(1, LPSTR_TEXTCALLBACKA, TTF_TRACK);
        addTool(2, "zwei", TTF_TRACK);
        destroyTipOn = code;
        track(true, 1);
        track(true, 2); // hides tool 1 first
        TOOLINFOA ti = toolInfo(owner, 2);
        // Deleting tool 2 and deactivating give later notifications a chance to reach a tip that
        // is already gone.
        send(TTM_DELTOOLA, 0, &ti);
        send(TTM_ACTIVATE, FALSE);
        // In every round the owner has destroyed the tip by now.
        EXPECT_FALSE(IsWindow(tip));
        destroyTipOn = 0;
    }
}

TEST_F(TooltipWindow, ARecordWhoseTextFieldIsNoBufferIsNotWrittenThrough)
{
    createTip(TTS_ALWAYSTIP);
    addTool(1, "eins");
    // The callback marker and a resource number name no memory to write to.
    for (LPSTR notABuffer : {LPSTR_TEXTCALLBACKA, reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(101))}) {
        TOOLINFOA unknown = toolInfo(owner, 99);
        unknown.lpszText = notABuffer;
        // For a tool that is unknown and for one that is known, TTM_GETTEXTA answers 0.
        EXPECT_EQ(send(TTM_GETTEXTA, 80, &unknown), 0);
        TOOLINFOA known = toolInfo(owner, 1);
        known.lpszText = notABuffer;
        EXPECT_EQ(send(TTM_GETTEXTA, 80, &known), 0);
        // The info and hit-test queries still succeed with such a field.
        EXPECT_TRUE(send(TTM_GETTOOLINFOA, 0, &known));
        TTHITTESTINFOA hit{};
        hit.hwnd = owner;
        hit.pt = {5, 5};
        hit.ti.cbSize = TTTOOLINFOA_V2_SIZE;
        hit.ti.lpszText = notABuffer;
        EXPECT_TRUE(send(TTM_HITTESTA, 0, &hit));
    }
    // Tool 1's text is unchanged.
    EXPECT_EQ(QByteArray(textOf(1).constData()), "eins");

    // Nor is a resource number read as text, with or without a module.
    EXPECT_TRUE(addTool(2, reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(101))));
    // A tool added with a resource number reads back as empty text.
    EXPECT_EQ(textOf(2).at(0), '\0');
}
