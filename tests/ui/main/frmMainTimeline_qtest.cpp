/*
 * Tests of the main window's timeline. Each test gets a fresh Session whose window is 1000 by 700,
 * made active and given a two-PerfID trace, with the view reset to the whole trace; cleanup then
 * drops the session. The tests drive the window with keys sent to the focused widget, mouse events
 * sent straight to the trace surface, scroll bar actions and menu or toolbar actions. After each
 * step they check the view's times, the status fields, the scroll bars' values and steps, and the
 * pixels of the menu bar and ruler.
 */
#include "ui/main/frmMain.h"

#include "MainWindowSession.h"
#include "model/Module1.h"
#include "model/cViewPort.h"
#include "ui/main/RulerWidget.h"
#include "ui/main/TimelineController.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace test_support;

namespace {

// Two PerfIDs over 1 ms: A runs 0..200 and 700..1000, B runs 300..600.
void BuildTrace(Session& s) {
    // PerfID 0 enters on marker 0x10 and exits on 0x11, so the states below give it two runs:
    // 0..200 and 700..1000.
    s.PerfIDData.Add(0);
    s.PerfIDData.SetName(0, "Task A");
    s.PerfIDData.SetEntryID(0, 0x10);
    s.PerfIDData.SetExitID(0, 0x11);
    s.PerfIDData.SetColor(0, 0x00FF00);
    // PerfID 1 uses its own pair, 0x20 and 0x21, so its single run 300..600 never mixes with Task
    // A's markers.
    s.PerfIDData.Add(1);
    s.PerfIDData.SetName(1, "Task B");
    s.PerfIDData.SetEntryID(1, 0x20);
    s.PerfIDData.SetExitID(1, 0x21);
    s.PerfIDData.SetColor(1, 0x00FFFF);
    s.TimingData.Clear();
    // Each pair is a marker ID and its time in us. There are six, which is the TotalStates count
    // that ResetShowsTheWholeTrace expects, and the last one, at 1000, sets the 1 ms total.
    const std::pair<int, double> states[] = {{0x10, 0},   {0x11, 200}, {0x20, 300},
                                             {0x21, 600}, {0x10, 700}, {0x11, 1000}};
    for (const auto& [marker, time] : states) s.TimingData.Add(marker, time, 0);
    s.TimingData.Refresh();
}

// Builds one mouse event at widget coordinates (x, y), which may be fractional. The held buttons
// include the event's own button, except on release, where none are held. sendEvent delivers it at
// once, so the view's state can be checked as soon as this returns.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, double x, double y,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Sends a press and a release at the same point with the same modifiers and no move between them,
// so the surface gets a click with no drag distance.
void Click(QWidget* widget, Qt::MouseButton button, double x, double y,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(widget, QEvent::MouseButtonPress, button, x, y, modifiers);
    Mouse(widget, QEvent::MouseButtonRelease, button, x, y, modifiers);
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it, so no test
// sees another's view, markers or scroll positions.
class frmMainTimelineTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ResetShowsTheWholeTrace();
    void KeysZoomAndScrollWhereverTheFocusIs();
    void TimeScrollBarArrowsAndTrack();
    void TimeScrollBarThumbDrag();
    void DraggingAMarkerUpdatesItsField();
    void RubberBandZoomsOnRelease();
    void RightClickZoomsOutAndCtrlClicksSnap();
    void PageKeysScrollTheRows();
    void ZoomCommandsOfTheViewMenu();
    void MenusFromTheKeyboard();
    void TheMenuBarShowsThatItHasTheKeys();
    void RulerTicksLineUpWithTheSurface();

private:
    // m_Session owns the running window. m_Window only points at what Session::Start returned, and
    // cleanup clears it before the session goes.
    std::unique_ptr<Session> m_Session;
    frmMain* m_Window = nullptr;

    cViewPort& View() { return m_Window->ViewPort(); }
    QString Status(StatusField field) { return m_Session->Status(field); }
    // Sends the key to whichever widget has the focus, or to the window if none does, as a real
    // keyboard would. This lets the tests show that keys reach the view from any focus.
    void Key(int key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_Window, Qt::Key(key));
    }
};

// The window must be active before the trace is built so that the focus and key tests get real
// focus. Reset comes after BuildTrace so that the view spans the trace's 0..1000 us.
void frmMainTimelineTest::init() {
    m_Session = std::make_unique<Session>();
    m_Window = &m_Session->Start();
    m_Window->resize(1000, 700);
    QApplication::setActiveWindow(m_Window);
    QVERIFY(QTest::qWaitForWindowActive(m_Window));
    BuildTrace(*m_Session);
    View().Reset();
}

void frmMainTimelineTest::cleanup() {
    m_Window = nullptr;
    m_Session.reset();
}

// After Reset the view is 0..1000 us. TimePerDiv is 10 us, that width over 100 divisions. The time
// scroll bar is off because nothing lies outside the view. Row label 2 is empty because only two
// PerfIDs exist.
void frmMainTimelineTest::ResetShowsTheWholeTrace() {
    QCOMPARE(Status(StatusField::StartTime), QString("0.000 ns"));
    QCOMPARE(Status(StatusField::EndTime), QString("1.000 ms"));
    QCOMPARE(Status(StatusField::Width), QString("1.000 ms"));
    QCOMPARE(Status(StatusField::TimePerDiv), QString("10.000 us"));
    QCOMPARE(Status(StatusField::TotalTime), QString("1.000 ms"));
    QCOMPARE(Status(StatusField::TotalStates), QString("6"));
    QCOMPARE(Status(StatusField::Marker1Time), QString("0.000 ns"));
    QVERIFY(std::abs(View().Marker2.Time() - 1000) < 1e-3);
    QCOMPARE(Status(StatusField::Marker2Time), QString::fromStdString(FormatTime(View().Marker2.Time())));
    QCOMPARE(Status(StatusField::DeltaTime), QString("1.000 ms"));
    QCOMPARE(m_Window->StatusLabel(StatusField::Marker1Time)->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(m_Window->StatusLabel(StatusField::Marker2Time)->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    QVERIFY(!m_Window->TimeScrollBar()->isEnabled());
    QCOMPARE(m_Window->RowLabel(0)->text(), QString("Task A"));
    QCOMPARE(m_Window->RowLabel(1)->text(), QString("Task B"));
    QCOMPARE(m_Window->RowLabel(2)->text(), QString());
}

void frmMainTimelineTest::KeysZoomAndScrollWhereverTheFocusIs() {
    // The focus on the status tabs: the window still sees the keys first.
    auto* tabBar = m_Window->findChild<QTabWidget*>("SSTab1")->tabBar();
    tabBar->setFocus();
    QCOMPARE(QApplication::focusWidget(), tabBar);

    // Zooming in halves the width around the centre: a 500 us width centred on 500 starts at 250.
    // On the 0..32767 bar, page and value are both truncated: 500/1000 × 32767 = 16383.5 gives
    // 16383, and 250/500 × 32767 gives 16383 too.
    Key(Qt::Key_Down);  // zoom in around the centre
    QCOMPARE(View().StartTime(), 250.0);
    QCOMPARE(View().Width(), 500.0);
    QCOMPARE(Status(StatusField::Width), QString("500.000 us"));
    QScrollBar* time = m_Window->TimeScrollBar();
    QVERIFY(time->isEnabled());
    QCOMPARE(time->pageStep(), 16383);
    QCOMPARE(time->singleStep(), 8192);
    QCOMPARE(time->value(), 16383);

    m_Window->TraceSurface()->setFocus();
    // Arrow keys move the view by a tenth of its width: with 500 us, Right gives 250 + 50 = 300
    // and two Lefts give 200. Up doubles the width, back to 1000, and a second Up stays at the
    // whole trace.
    Key(Qt::Key_Right);
    QCOMPARE(View().StartTime(), 300.0);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    QCOMPARE(View().StartTime(), 200.0);
    Key(Qt::Key_Up);
    QCOMPARE(View().Width(), 1000.0);
    QVERIFY(!time->isEnabled());
    Key(Qt::Key_Up);  // never beyond the whole trace
    QCOMPARE(View().Width(), 1000.0);
    QCOMPARE(Status(StatusField::StartTime), QString("0.000 ns"));
}

void frmMainTimelineTest::TimeScrollBarArrowsAndTrack() {
    // A view 100 us wide. Its page step is 100/1000 × 32767 = 3276.7, truncated to 3276. An arrow
    // moves it by 10 us, a tenth of the width; a click in the track moves it by 50 us, half the
    // width.
    View().Move(400, 500);
    QScrollBar* time = m_Window->TimeScrollBar();
    QCOMPARE(time->pageStep(), 3276);
    QCOMPARE(time->singleStep(), 1638);
    const int refreshes = m_Window->Surface().RefreshCount();
    time->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(View().StartTime(), 410.0);
    QVERIFY(m_Window->Surface().RefreshCount() > refreshes);
    time->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(View().StartTime(), 460.0);
    time->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(View().StartTime(), 450.0);
    time->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(View().StartTime(), 400.0);
    // The thumb stands where the view is: 400 / 900 of the range.
    QCOMPARE(time->value(), int(400.0 / 900.0 * 32767));
    QCOMPARE(Status(StatusField::StartTime), QString("400.000 us"));
    QCOMPARE(Status(StatusField::EndTime), QString("500.000 us"));
}

void frmMainTimelineTest::TimeScrollBarThumbDrag() {
    View().Move(0, 100);
    QScrollBar* time = m_Window->TimeScrollBar();
    time->setSliderDown(true);
    // While the thumb is held, only the slider moves. The view waits for the release, and
    // HScrollDragging stays true until then.
    time->setSliderPosition(16383);  // dragging: the view stays
    QCOMPARE(View().StartTime(), 0.0);
    QVERIFY(m_Window->Timeline().HScrollDragging());
    time->setSliderDown(false);  // released: the view follows
    // On release the view start is the thumb's share of the 900 us scroll range: 16383/32767 ×
    // 900, just under 450 us.
    QCOMPARE(View().StartTime(), 900.0 / 32767 * 16383);
    QVERIFY(!m_Window->Timeline().HScrollDragging());
    QCOMPARE(time->value(), int(View().StartTime() / 900.0 * 32767));

    // Released where it began: the next arrow click scrolls by 10 %.
    const double start = View().StartTime();
    time->setSliderDown(true);
    time->setSliderPosition(time->value() + 500);
    time->setSliderPosition(time->value());
    time->setSliderDown(false);
    QCOMPARE(View().StartTime(), start);
    QVERIFY(!m_Window->Timeline().HScrollDragging());
    // The arrow still moves by 10 us, a tenth of the 100 us width, so the drag that came back to
    // its start left the step as it was.
    time->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(View().StartTime(), start + 10);
}

void frmMainTimelineTest::DraggingAMarkerUpdatesItsField() {
    QWidget* surface = m_Window->TraceSurface();
    const double half = surface->width() / 2.0;
    Mouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, 1, 30);  // within 2 pixels of marker 1
    QVERIFY(View().Marker1.SelectInProgress());
    Mouse(surface, QEvent::MouseMove, Qt::LeftButton, half, 30);
    // While dragged, marker 1 takes the time of the pointer's pixel through the view's own
    // pixel-to-time conversion, and its status field follows during the drag.
    QCOMPARE(View().Marker1.Time(), View().Pixel2Us(float(half)));
    QCOMPARE(Status(StatusField::Marker1Time), QString::fromStdString(FormatTime(View().Marker1.Time())));
    Mouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, half, 30);
    QVERIFY(!View().Marker1.SelectInProgress());
    // Delta is marker 2, still at the trace end of 1000 us, minus marker 1's new time.
    QCOMPARE(Status(StatusField::DeltaTime),
             QString::fromStdString(FormatTime(1000 - View().Marker1.Time())));

    // Marker 2 sits on the right edge.
    const double right = View().Us2Pixel(1000);
    // One pixel left of the right edge is close enough to select marker 2, not marker 1 or a
    // rubber band.
    Mouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, right - 1, 30);
    QVERIFY(View().Marker2.SelectInProgress());
    // The pointer leaves the surface by 50 pixels: marker 2 stops at 1000 us and the view does not
    // scroll.
    Mouse(surface, QEvent::MouseMove, Qt::LeftButton, surface->width() + 50, 30);  // held to the edge
    Mouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, surface->width() + 50, 30);
    QVERIFY(std::abs(View().Marker2.Time() - 1000) < 1e-3);
    QCOMPARE(Status(StatusField::Marker2Time), QString::fromStdString(FormatTime(View().Marker2.Time())));
    QCOMPARE(View().StartTime(), 0.0);  // the view stays
}

void frmMainTimelineTest::RubberBandZoomsOnRelease() {
    QWidget* surface = m_Window->TraceSurface();
    const double from = View().Us2Pixel(250), to = View().Us2Pixel(500);
    Mouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, from, 40);
    QVERIFY(View().DragSelectInProgress());
    Mouse(surface, QEvent::MouseMove, Qt::LeftButton, to, 40);
    // Moving with the button held only draws the band; the width stays 1000 until the release.
    QCOMPARE(View().Width(), 1000.0);  // only the release zooms
    Mouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, to, 40);
    QVERIFY(!View().DragSelectInProgress());
    // The ends come back from pixel positions, so they are allowed 2 us either way.
    QVERIFY(std::abs(View().StartTime() - 250) < 2);
    QVERIFY(std::abs(View().EndTime() - 500) < 2);
    QVERIFY(m_Window->TimeScrollBar()->isEnabled());

    // Released within 1 pixel: nothing changes.
    const double start = View().StartTime(), end = View().EndTime();
    // A press and release one pixel apart is too small a band: neither end of the view changes.
    Mouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, 300, 40);
    Mouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, 301, 40);
    QCOMPARE(View().StartTime(), start);
    QCOMPARE(View().EndTime(), end);
}

void frmMainTimelineTest::RightClickZoomsOutAndCtrlClicksSnap() {
    QWidget* surface = m_Window->TraceSurface();
    // View 400..500, 100 us wide. Each right click doubles the width: 200, then 400, 800, and
    // 1600, which is held at the trace's 1000.
    View().Move(400, 500);
    Click(surface, Qt::RightButton, 100, 40);
    QCOMPARE(View().Width(), 200.0);
    for (int i = 0; i < 4; ++i) Click(surface, Qt::RightButton, 100, 40);
    QCOMPARE(View().Width(), 1000.0);

    // Row 0 is Task A (0..24 px): Ctrl+left snaps marker 1 to its nearer edge.
    Click(surface, Qt::LeftButton, View().Us2Pixel(230), 12, Qt::ControlModifier);
    QCOMPARE(View().Marker1.Time(), 200.0);
    QCOMPARE(Status(StatusField::Marker1Time), QString("200.000 us"));
    // Row 1 is Task B: Ctrl+right snaps marker 2.
    Click(surface, Qt::RightButton, View().Us2Pixel(560), 36, Qt::ControlModifier);
    QCOMPARE(View().Marker2.Time(), 600.0);
    QCOMPARE(Status(StatusField::DeltaTime), QString("400.000 us"));
    QCOMPARE(View().Width(), 1000.0);

    // Ctrl+Shift is not exactly Ctrl: a rubber band, and no snap.
    Click(surface, Qt::LeftButton, View().Us2Pixel(760), 12, Qt::ControlModifier | Qt::ShiftModifier);
    // Marker 1 keeps 200 us: with Shift added the click is not treated as a snap.
    QCOMPARE(View().Marker1.Time(), 200.0);
}

void frmMainTimelineTest::PageKeysScrollTheRows() {
    m_Window->TraceSurface()->setFocus();
    QScrollBar* rows = m_Window->RowScrollBar();
    Key(Qt::Key_PageUp);
    QCOMPARE(rows->value(), 0);
    Key(Qt::Key_PageDown);
    // 5760 twips is 16 rows of 360. It is capped at the bar's maximum in case fewer than a page of
    // rows can scroll.
    QCOMPARE(rows->value(), std::min(5760, rows->maximum()));
    for (int i = 0; i < 5; ++i) Key(Qt::Key_PageDown);
    QCOMPARE(rows->value(), rows->maximum());
    auto* container = m_Window->findChild<QWidget*>("ViewPortContainer");
    // Scroll values are in twips; dividing by 15 twips a pixel gives how far the rows' container
    // is moved up.
    QCOMPARE(container->y(), -qRound(rows->maximum() / 15.0));
}

void frmMainTimelineTest::ZoomCommandsOfTheViewMenu() {
    // Zoom In halves the width each time (1000, 500, 250), Zoom Out doubles it, and Zoom 100 %
    // shows the whole trace again.
    m_Window->MenuItem("mnuViewZoomIn")->trigger();
    QCOMPARE(View().Width(), 500.0);
    m_Window->MenuItem("mnuViewZoomIn")->trigger();
    QCOMPARE(View().Width(), 250.0);
    m_Window->MenuItem("mnuViewZoomOut")->trigger();
    QCOMPARE(View().Width(), 500.0);
    m_Window->MenuItem("mnuViewZoom100")->trigger();
    QCOMPARE(View().Width(), 1000.0);
    // The toolbar runs the same commands.
    m_Window->ToolbarButton("ZoomIn")->trigger();
    QCOMPARE(View().Width(), 500.0);
    QAction* execThread = m_Window->MenuItem("mnuViewShowExecThread");
    // The menu item's check mark and the view's flag for the exec thread change together, on and
    // off.
    execThread->trigger();
    QVERIFY(execThread->isChecked() && View().DrawExecThreadEnabled());
    execThread->trigger();
    QVERIFY(!execThread->isChecked() && !View().DrawExecThreadEnabled());
}

void frmMainTimelineTest::MenusFromTheKeyboard() {
    QMenuBar* bar = m_Window->menuBar();
    auto menu = [this](const char* name) { return m_Window->findChild<QMenu*>(name); };
    // The open menu, or null when no popup is open. Menus open after the key event returns, hence
    // the QTRY_ checks that wait for them.
    auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    auto popupKey = [&](int key) { QTest::keyClick(popup(), Qt::Key(key)); };

    // F10 opens the first menu; Right opens the next with its first item
    // marked, Enter runs the item.
    Key(Qt::Key_F10);
    QTRY_COMPARE(popup(), menu("mnuFile"));
    popupKey(Qt::Key_Right);
    QTRY_COMPARE(popup(), menu("mnuView"));
    // Moving right into the View menu already marks its first item, Zoom In, so Return runs it and
    // halves the width to 500.
    QCOMPARE(popup()->activeAction(), m_Window->MenuItem("mnuViewZoomIn"));
    popupKey(Qt::Key_Return);
    QCOMPARE(View().Width(), 500.0);
    QVERIFY(!popup());

    // Esc closes a menu opened with F10 and gives the keys back to the
    // trace: Down then zooms in instead of opening a menu.
    Key(Qt::Key_F10);
    QTRY_COMPARE(popup(), menu("mnuFile"));
    popupKey(Qt::Key_Escape);
    QTRY_VERIFY(!popup());
    QVERIFY(!bar->hasFocus());
    // Esc returns the focus to the trace surface, not to the menu bar.
    QCOMPARE(QApplication::focusWidget(), m_Window->TraceSurface());
    Key(Qt::Key_Down);
    QVERIFY(!popup());
    // 250 because the earlier Return left the width at 500 and this Down halves it again. The Up
    // that follows restores 500 for the checks below.
    QCOMPARE(View().Width(), 250.0);
    Key(Qt::Key_Up);

    // Alt, pressed and released alone, marks the first menu without opening
    // it; the arrow keys then move in the menu bar and leave the view as it is.
    QTest::keyPress(m_Window->TraceSurface(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(m_Window->TraceSurface(), Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), menu("mnuFile")->menuAction());
    QVERIFY(!popup());
    const double start = View().StartTime();
    Key(Qt::Key_Right);
    QCOMPARE(bar->activeAction(), menu("mnuView")->menuAction());
    Key(Qt::Key_Down);
    QTRY_COMPARE(popup(), menu("mnuView"));
    // While the bar has the keys, Right and Down act on the menus and never scroll or zoom the
    // view.
    QCOMPARE(View().StartTime(), start);
    QCOMPARE(View().Width(), 500.0);
    popupKey(Qt::Key_Escape);
    QTRY_VERIFY(!popup());
    Key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), m_Window->TraceSurface());

    // The captions keep no access keys.
    for (QAction* item : bar->actions()) QVERIFY(!item->text().contains('&'));
}

// While the bar has the keys its active title is highlighted: the bar is
// drawn differently there, and only there; once the keys are back in the
// trace the bar is drawn as before.
void frmMainTimelineTest::TheMenuBarShowsThatItHasTheKeys() {
    QMenuBar* bar = m_Window->menuBar();
    // Pictures taken in RGB32 so that pixels compare as plain values.
    auto picture = [bar] { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The bar's pixels that differ from `before`, in the bar's coordinates.
    auto changed = [&](const QImage& before) {
        // Compares the two pictures pixel by pixel and joins the differing pixels into one
        // rectangle. Each pixel is divided by the device pixel ratio so the result is in the bar's
        // coordinates.
        const QImage now = picture();
        const double ratio = now.devicePixelRatio();
        QRect region;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y)) region |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        return region;
    };
    const QImage idle = picture();
    // A title's place, with the screen pixels its edges cut at a fractional
    // ratio.
    auto title = [&](const char* menu) {
        return bar->actionGeometry(m_Window->findChild<QMenu*>(menu)->menuAction()).adjusted(-1, -1, 1, 1);
    };
    const QRect file = title("mnuFile"), view = title("mnuView");

    QTest::keyPress(m_Window->TraceSurface(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(m_Window->TraceSurface(), Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(bar->hasFocus());
    // After Alt only the File title may be drawn differently from the idle picture, and something
    // must be.
    QRect highlighted = changed(idle);
    QVERIFY(!highlighted.isEmpty());
    QVERIFY2(file.contains(highlighted), qPrintable(QString("%1,%2 %3x%4").arg(highlighted.x()).arg(highlighted.y())
                                                        .arg(highlighted.width()).arg(highlighted.height())));
    Key(Qt::Key_Right);
    highlighted = changed(idle);
    QVERIFY(!highlighted.isEmpty() && view.contains(highlighted));
    Key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), m_Window->TraceSurface());
    // Once Esc hands the keys back, the bar is drawn exactly as it was before Alt.
    QVERIFY(changed(idle).isEmpty());

    // F10 and Esc: the keys are back in the trace, and the bar shows it.
    Key(Qt::Key_F10);
    // The F10 popup appears only after the event loop runs, so the check waits for it.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), m_Window->TraceSurface());
    QVERIFY(changed(idle).isEmpty());
}

void frmMainTimelineTest::RulerTicksLineUpWithTheSurface() {
    auto* ruler = m_Window->findChild<RulerWidget*>("Ruler");
    // The ruler's scale is 15 twips for each pixel of the surface's width and 300 twips high.
    QCOMPARE(ruler->ScaleWidth(), m_Window->TraceSurface()->width() * 15.0);
    QCOMPARE(ruler->ScaleHeight(), 300.0);
    const QImage& image = ruler->Image();
    const QRgb ink = ruler->palette().color(QPalette::WindowText).rgb();
    // A tick's spacing in twips is a hundredth of the scale width, rounded. Every tenth tick is
    // full height, so the first one lies at 10 × tick / 15 pixels. The half-way tick at 5 × tick /
    // 15 reaches the bottom row but not half the ruler's height.
    const double tick = std::round(ruler->ScaleWidth() / 100);
    const int full = int(10 * tick / 15), shortTick = int(5 * tick / 15);
    QCOMPARE(image.pixel(full, 2), ink);                       // full height
    QCOMPARE(image.pixel(shortTick, image.height() - 1), ink);  // the bottom 17.5 %
    QVERIFY(image.pixel(shortTick, image.height() / 2) != ink);
}

QTEST_MAIN(frmMainTimelineTest)
#include "frmMainTimeline_qtest.moc"
