// The rows of the main window at scales of the application's font where
// 360 twips is no whole number of pixels, and (run again with QT_SCALE_FACTOR
// set) on screens whose device pixel ratio is above 1.
#include "ui/main/frmMain.h"

#include "MainWindowSession.h"
#include "model/cViewPort.h"
#include "support/TraceGenerator.h"
#include "ui/main/RulerWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <functional>
#include <set>

using namespace test_support;

namespace {

constexpr int Rows = 64;

// PerfID j rises at j us and falls at 300 + 2 j us; PerfID 0 rises again at
// 1000 us. At 200 us every row is high, at 700 us every row is low.
void BuildTrace(Session& s) {
    TraceGenerator::FillTable(s.PerfIDData, Rows);
    s.TimingData.Clear();
    for (int j = 0; j < Rows; ++j) s.TimingData.Add(0x100 + j, j, 0);
    for (int j = 0; j < Rows; ++j) s.TimingData.Add(int(0x80000100u + unsigned(j)), 300 + 2 * j, 0);
    s.TimingData.Add(0x100, 1000, 0);
    s.TimingData.Refresh();
}

double EntryTime(int Row) { return Row; }
double ExitTime(int Row) { return 300 + 2 * Row; }

// A turn of the wheel over a widget, in eighths of a degree.
bool Wheel(QWidget* widget, QPoint Angle, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, bool Inverted = false) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), Angle, Qt::NoButton, Modifiers, Qt::NoScrollPhase,
                      Inverted);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

void CtrlClick(QWidget* widget, double x, double y) {
    const QPointF at(x, y);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::ControlModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// A press and release with Ctrl held on a pixel of the window as the X
// server delivers it: the pixel divided by the window's ratio, a fraction of
// a point, which the window hands on to the widget under it. (The window's
// ratio is the scale factor itself; widgets paint by it rounded to 65536ths.)
void CtrlClickInWindow(QWindow* window, QPoint pixel) {
    const QPointF at = QPointF(pixel) / window->devicePixelRatio();
    const QPointF global = QPointF(window->mapToGlobal(QPoint(0, 0))) + at;
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::ControlModifier);
        QApplication::sendEvent(window, &event);
    }
}

// A style sheet that paints every row label in colours of its own, its
// border darker than its background. At a fractional ratio the border's
// edges are blended into the background: the red and blue parts, which the
// two share (within the blend's rounding), tell the label.
QString LabelStyleSheet() {
    QString sheet;
    for (int j = 0; j < Rows; ++j)
        sheet += QString("QLabel#Label1_%1 { border: 1px solid rgb(%2, 60, %3); background: rgb(%2, 200, %3); }\n")
                     .arg(j)
                     .arg(4 * j + 1)
                     .arg(255 - 4 * j);
    return sheet;
}

// The label whose colours a pixel has, or -1.
int LabelOfColour(QRgb Pixel) {
    const int j = (qRed(Pixel) + 1) / 4;
    return std::abs(qRed(Pixel) - (4 * j + 1)) <= 1 && std::abs(qBlue(Pixel) - (255 - 4 * j)) <= 1 ? j : -1;
}

// The pixel rows of the surface lit in column x, apart from the markers.
std::vector<int> LitRows(const RasterSurface& surface, int x) {
    std::vector<int> lit;
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t pixel = surface.Pixel(x, y);
        if (pixel != 0) lit.push_back(y);
    }
    return lit;
}

}  // namespace

class frmMainRowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void RowsLieOnTheirLabels_data() { Scales(); }
    void RowsLieOnTheirLabels();
    void CtrlClickTakesTheRowOfTheLabel_data() { Scales(); }
    void CtrlClickTakesTheRowOfTheLabel();
    void PageDownScrollsWholeLabels_data() { Scales(); }
    void PageDownScrollsWholeLabels();
    void APageIsTheWholeRowsInViewWhereFewerThan16Fit_data() { Scales(); }
    void APageIsTheWholeRowsInViewWhereFewerThan16Fit();
    void ClicksOnPaintedLabelsTakeTheirRows_data() {
        Scales();
        QTest::newRow("120 DPI") << 12.0;  // the rows' area half a pixel down at 125 %
    }
    void ClicksOnPaintedLabelsTakeTheirRows();
    void EveryPositionShowsAWholeRowAtTheTop_data() { Scales(); }
    void EveryPositionShowsAWholeRowAtTheTop();
    void FineWheelTurnsAddUpToWholeRows_data() { Scales(); }
    void FineWheelTurnsAddUpToWholeRows();
    void WheelNotchesMoveTheRowsAsAnyScrollBarDoes();
    void MarkerAtTheTracesEndIsDrawn_data() { Scales(); }
    void MarkerAtTheTracesEndIsDrawn();
    void DrawnInTheScreensOwnPixels();

private:
    static void Scales() {
        QTest::addColumn<double>("TwipsPerPixel");
        QTest::newRow("96 DPI") << 15.0;
        QTest::newRow("DejaVu Sans 9 pt") << 11.14;
        QTest::newRow("13.3") << 13.3;
    }
    void Start(double TwipsPerPixel);
    double Ratio() const { return m_Window->devicePixelRatioF(); }
    cViewPort& View() { return m_Window->ViewPort(); }

    std::unique_ptr<Session> m_Session;
    frmMain* m_Window = nullptr;
};

void frmMainRowsTest::init() { m_Session = std::make_unique<Session>(); }

void frmMainRowsTest::cleanup() {
    m_Window = nullptr;
    m_Session.reset();
}

void frmMainRowsTest::Start(double TwipsPerPixel) {
    m_Window = &m_Session->Start(TwipScale(TwipsPerPixel));
    m_Window->resize(1000, 700);
    QVERIFY(QTest::qWaitForWindowExposed(m_Window));
    BuildTrace(*m_Session);
    View().Reset();
    QCoreApplication::processEvents();
}

// Row j's high and low levels lie inside label j, in pixels of the screen,
// for all 64 rows: the labels and the rows have one pitch.
void frmMainRowsTest::RowsLieOnTheirLabels() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    const RasterSurface& surface = m_Window->Surface();
    const int pitch = m_Window->RowLabel(0)->height();
    QCOMPARE(m_Window->TraceSurface()->height(), Rows * pitch);
    // The whole pixels of the screen inside the surface's widget.
    QCOMPARE(surface.Height(), int(std::floor(Rows * pitch * Ratio() + 1e-6)));

    const std::vector<int> highs = LitRows(surface, View().PixelX(200));
    const std::vector<int> lows = LitRows(surface, View().PixelX(700));
    QCOMPARE(int(highs.size()), Rows);
    QCOMPARE(int(lows.size()), Rows);
    for (int j = 0; j < Rows; ++j) {
        const QRect label = m_Window->RowLabel(j)->geometry();
        QCOMPARE(label.height(), pitch);
        QCOMPARE(label.top(), j * pitch);
        const double top = label.top() * Ratio(), bottom = (label.bottom() + 1) * Ratio();
        for (const int level : {highs[std::size_t(j)], lows[std::size_t(j)]})
            QVERIFY2(top <= level && level + 1 <= bottom,
                     qPrintable(QString("row %1: level %2 outside %3 .. %4").arg(j).arg(level).arg(top).arg(bottom)));
    }
}

// Ctrl + click on any pixel of the screen that shows label j snaps marker 1
// to PerfID j's edge: on its first pixel, a middle one and its last, for
// all 64 labels, the event sent to the surface itself. The label shows on
// the pixels whose centres lie on it, counted from the window's corner (Qt
// rounds its edges to whole pixels, halves up); the pointer on a pixel
// stands at the pixel's top left.
void frmMainRowsTest::CtrlClickTakesTheRowOfTheLabel() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    QWidget* surface = m_Window->TraceSurface();
    const double ratio = Ratio();
    const double x = View().Us2Pixel(400) / ratio;  // nearer the fall than the rise
    const int surfaceTop = surface->mapTo(m_Window, QPoint(0, 0)).y();
    for (int j = 0; j < Rows; ++j) {
        const QLabel* label = m_Window->RowLabel(j);
        const int top = label->mapTo(m_Window, QPoint(0, 0)).y();
        const int first = qRound(top * ratio);
        const int last = qRound((top + label->height()) * ratio) - 1;
        for (const int pixel : {first, (first + last) / 2, last}) {
            const double y = pixel / ratio - surfaceTop;
            View().Marker1.SetTime(0);
            CtrlClick(surface, x, y);
            QVERIFY2(View().Marker1.Time() == ExitTime(j),
                     qPrintable(QString("label %1 at y %2: %3 us").arg(j).arg(y).arg(View().Marker1.Time())));
        }
    }
}

// Page Down scrolls a page of 16 rows (fewer where fewer are shown whole),
// which are as many labels: label 16 k stands at the top of the rows' area;
// at the end the last label stands whole above the time scroll bar.
void frmMainRowsTest::PageDownScrollsWholeLabels() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    auto* area = m_Window->findChild<QWidget*>("ScrollBarContainer");
    QScrollBar* rows = m_Window->RowScrollBar();
    const int page = std::min(16, m_Window->TimeScrollBar()->y() / m_Window->RowLabel(0)->height());
    QCOMPARE(rows->pageStep(), page * 360);
    m_Window->TraceSurface()->setFocus();
    int pages = 0;
    while (rows->value() + rows->pageStep() <= rows->maximum()) {
        QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageDown);
        ++pages;
        QCOMPARE(m_Window->RowLabel(page * pages)->mapTo(area, QPoint(0, 0)).y(), 0);
    }
    QVERIFY(pages >= 1);
    QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageDown);
    QCOMPARE(rows->value(), rows->maximum());
    // The last label whole above the time scroll bar, less than a row above it.
    const int pitch = m_Window->RowLabel(0)->height();
    const int lastBottom = m_Window->RowLabel(Rows - 1)->mapTo(area, QPoint(0, 0)).y() + pitch;
    const int timeBar = m_Window->TimeScrollBar()->y();
    QVERIFY2(lastBottom <= timeBar && lastBottom > timeBar - pitch, qPrintable(QString::number(timeBar - lastBottom)));
    for (int i = 0; i <= pages; ++i) QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageUp);
    QCOMPARE(rows->value(), 0);
    QCOMPARE(m_Window->RowLabel(0)->mapTo(area, QPoint(0, 0)).y(), 0);
}

// In a window that shows fewer than 16 rows, a page is the rows shown whole:
// paging down with Page Down or with clicks into the row scroll bar's track,
// and up again with Page Up, shows every row whole on the way.
void frmMainRowsTest::APageIsTheWholeRowsInViewWhereFewerThan16Fit() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    m_Window->resize(1000, 450);
    QCoreApplication::processEvents();
    auto* area = m_Window->findChild<QWidget*>("ScrollBarContainer");
    QScrollBar* rows = m_Window->RowScrollBar();
    const int pitch = m_Window->RowLabel(0)->height();
    const int timeBar = m_Window->TimeScrollBar()->y();
    const int inView = timeBar / pitch;
    QVERIFY2(inView >= 2 && inView < 16, qPrintable(QString::number(inView)));
    QCOMPARE(rows->pageStep(), inView * 360);

    // The rows shown whole at each stop of a walk through the rows.
    auto walk = [&](const std::function<void()>& step) {
        std::set<int> shown;
        for (int stop = 0; stop <= Rows; ++stop) {
            for (int j = 0; j < Rows; ++j) {
                const int top = m_Window->RowLabel(j)->mapTo(area, QPoint(0, 0)).y();
                if (top >= 0 && top + pitch <= timeBar) shown.insert(j);
            }
            step();
        }
        return int(shown.size());
    };
    m_Window->TraceSurface()->setFocus();
    QCOMPARE(walk([&] { QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageDown); }), Rows);
    QCOMPARE(rows->value(), rows->maximum());
    QCOMPARE(walk([&] { QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageUp); }), Rows);
    QCOMPARE(rows->value(), 0);
    QCOMPARE(walk([&] { rows->triggerAction(QAbstractSlider::SliderPageStepAdd); }), Rows);
    QCOMPARE(rows->value(), rows->maximum());
}

// The labels as the screen shows them, each in colours of its own, in a
// picture of the window in the screen's pixels: a Ctrl + click on any pixel
// row painted as label j, delivered at that pixel as the X server delivers
// it, snaps marker 1 to PerfID j's edge. On the first page and on the last.
void frmMainRowsTest::ClicksOnPaintedLabelsTakeTheirRows() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    m_Window->findChild<QWidget*>("ViewPortContainer")->setStyleSheet(LabelStyleSheet());
    QWindow* window = m_Window->windowHandle();
    QScrollBar* rows = m_Window->RowScrollBar();
    for (const int value : {0, rows->maximum()}) {
        rows->setValue(value);
        QCoreApplication::processEvents();
        const QImage shown = m_Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double ratio = shown.devicePixelRatio();
        QCOMPARE(ratio, Ratio());
        // A column of the labels that their captions leave free, and two
        // columns of the surface, in the screen's pixels: at 100 us, nearer
        // every PerfID's rise, and at 400 us, nearer its fall.
        const QLabel* label = m_Window->RowLabel(0);
        const int labelColumn = int((label->mapTo(m_Window, QPoint(label->width() - 4, 0)).x()) * ratio);
        const QPoint surface = m_Window->TraceSurface()->mapTo(m_Window, QPoint(0, 0));
        auto column = [&](double Us) { return int(std::floor(surface.x() * ratio + View().Us2Pixel(Us))); };
        // The label each pixel row shows, in order and without a gap,
        // from label 0 on the first page and to label 63 on the last.
        std::vector<std::pair<int, int>> painted;  // pixel row, label
        const int areaTop = m_Window->findChild<QWidget*>("ScrollBarContainer")->mapTo(m_Window, QPoint(0, 0)).y();
        const int areaBottom = m_Window->TimeScrollBar()->mapTo(m_Window, QPoint(0, 0)).y();
        for (int y = qRound(areaTop * ratio); y < qRound(areaBottom * ratio); ++y) {
            const int j = LabelOfColour(shown.pixel(labelColumn, y));
            if (j >= 0) painted.push_back({y, j});
        }
        QVERIFY(painted.size() > 12 * ratio * m_Window->RowLabel(0)->height());
        QCOMPARE(value == 0 ? painted.front().second : painted.back().second, value == 0 ? 0 : Rows - 1);
        for (std::size_t i = 1; i < painted.size(); ++i) {
            const auto [y, j] = painted[i];
            QVERIFY2(y == painted[i - 1].first + 1 && (j == painted[i - 1].second || j == painted[i - 1].second + 1),
                     qPrintable(QString("pixel row %1 shows label %2 after %3")
                                    .arg(y).arg(j).arg(painted[i - 1].second)));
        }
        // From one pixel row to the next the click takes the other edge, so
        // a click that takes nothing shows too.
        for (const auto& [y, j] : painted) {
            const bool rise = y % 2 == 0;
            CtrlClickInWindow(window, QPoint(column(rise ? 100 : 400), y));
            QVERIFY2(View().Marker1.Time() == (rise ? EntryTime(j) : ExitTime(j)),
                     qPrintable(QString("scrolled %1: pixel row %2 shows label %3, the click took %4 us")
                                    .arg(value).arg(y).arg(j).arg(View().Marker1.Time())));
        }
    }
}

// In a window 3.5 rows lower than a page of 16, every position that the row
// scroll bar reaches by the keys, clicks into its track, its arrows and a
// released thumb has a whole label at the top of the rows' area, the last
// one included, where the last label is whole above the time scroll bar.
void frmMainRowsTest::EveryPositionShowsAWholeRowAtTheTop() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    auto* area = m_Window->findChild<QWidget*>("ScrollBarContainer");
    QScrollBar* rows = m_Window->RowScrollBar();
    const int pitch = m_Window->RowLabel(0)->height();
    m_Window->resize(m_Window->width(), m_Window->height() - m_Window->TimeScrollBar()->y() + int(12.5 * pitch));
    QCoreApplication::processEvents();
    const int timeBar = m_Window->TimeScrollBar()->y();
    QCOMPARE(timeBar / pitch, 12);
    QVERIFY(timeBar % pitch != 0);

    auto top = [&](int row) { return m_Window->RowLabel(row)->mapTo(area, QPoint(0, 0)).y(); };
    // What is cut at the top, or at the end the last row: empty for none.
    auto cut = [&]() -> QString {
        int first = 0;
        while (first + 1 < Rows && top(first + 1) <= 0) ++first;
        if (top(first) != 0)
            return QString("at %1 label %2 is cut at the top by %3 pixels")
                .arg(rows->value()).arg(first).arg(-top(first));
        if (rows->value() == rows->maximum() && top(Rows - 1) + pitch > timeBar)
            return QString("at the end the last label reaches %1 pixels below the rows")
                .arg(top(Rows - 1) + pitch - timeBar);
        return {};
    };
    auto step = [&](const char* how, const std::function<void()>& action) {
        action();
        const QString cutNow = cut();
        return cutNow.isEmpty() ? cutNow : how + (": " + cutNow);
    };
    auto pageDown = [&] { QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageDown); };
    auto pageUp = [&] { QTest::keyClick(m_Window->TraceSurface(), Qt::Key_PageUp); };
    auto track = [&] { rows->triggerAction(QAbstractSlider::SliderPageStepAdd); };
    auto arrowUp = [&] { rows->triggerAction(QAbstractSlider::SliderSingleStepSub); };
    m_Window->TraceSurface()->setFocus();
    for (int i = 0; i < Rows && rows->value() < rows->maximum(); ++i) QCOMPARE(step("Page Down", pageDown), QString());
    QCOMPARE(rows->value(), rows->maximum());
    for (int i = 0; i < Rows && rows->value() > 0; ++i) QCOMPARE(step("Page Up", pageUp), QString());
    QCOMPARE(rows->value(), 0);
    for (int i = 0; i < Rows && rows->value() < rows->maximum(); ++i)
        QCOMPARE(step("a click into the track", track), QString());
    for (int i = 0; i < 3; ++i) QCOMPARE(step("the up arrow", arrowUp), QString());
    // A thumb dragged to a third of a row past row 20 and let go.
    rows->setSliderDown(true);
    rows->setSliderPosition(20 * 360 + 120);
    QCOMPARE(rows->value(), 20 * 360 + 120);  // the rows follow the thumb
    rows->setSliderDown(false);
    QCOMPARE(cut(), QString());
    QCOMPARE(rows->value(), 20 * 360);
}

// Turns of the wheel below a notch, as touchpads and fine wheels give them,
// move the row scroll bar only by whole rows once they add up to one: after
// each turn the bar stands on the rows the turns so far make (three rows a
// notch, with Ctrl a page), with a whole label at the top; two notches of
// them move as far as two notches, and as many turns up bring the rows back.
void frmMainRowsTest::FineWheelTurnsAddUpToWholeRows() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    auto* area = m_Window->findChild<QWidget*>("ScrollBarContainer");
    QScrollBar* rows = m_Window->RowScrollBar();
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        const int perNotch = modifiers ? rows->pageStep() / 360 : QApplication::wheelScrollLines();
        QVERIFY(2 * perNotch * 360 <= rows->maximum());
        for (const int turn : {24, 40, 60, 8}) {
            rows->setValue(0);
            const int turns = 2 * 120 / turn;
            for (int way : {-1, 1}) {
                for (int i = 1; i <= turns; ++i) {
                    Wheel(rows, QPoint(0, way * turn), modifiers);
                    const int wholeRows = i * turn * perNotch / 120;
                    const int expected = (way < 0 ? wholeRows : 2 * perNotch - wholeRows) * 360;
                    const int top = m_Window->RowLabel(rows->value() / 360)->mapTo(area, QPoint(0, 0)).y();
                    QVERIFY2(rows->value() == expected && top == 0,
                             qPrintable(QString("turns of %1 %2%3: after %4 the bar stands at %5 twips, not %6; "
                                                "label %7 is %8 pixels from the top")
                                            .arg(turn).arg(way < 0 ? "down" : "up")
                                            .arg(modifiers ? " with Ctrl" : "").arg(i).arg(rows->value())
                                            .arg(expected).arg(rows->value() / 360).arg(top)));
                }
            }
            QCOMPARE(rows->value(), 0);
        }
    }
}

// Whole notches of the wheel, with and without Ctrl and Shift, sideways and
// inverted, move the row scroll bar as they move any scroll bar of its
// range and steps, up to its ends and beyond them, and are taken by it
// where they would be.
void frmMainRowsTest::WheelNotchesMoveTheRowsAsAnyScrollBarDoes() {
    Start(11.14);
    QScrollBar* rows = m_Window->RowScrollBar();
    QScrollBar plain(Qt::Vertical);
    plain.setRange(rows->minimum(), rows->maximum());
    plain.setSingleStep(rows->singleStep());
    plain.setPageStep(rows->pageStep());
    plain.resize(rows->size());
    QVERIFY(rows->maximum() > 3 * rows->pageStep());
    struct Turn {
        QPoint Angle;
        Qt::KeyboardModifiers Modifiers;
        bool Inverted;
    };
    QList<Turn> turns{{{0, 120}, Qt::NoModifier, false}};  // at the top already
    for (int i = 0; i < 4; ++i) turns << Turn{{0, -120}, Qt::NoModifier, false};
    turns << Turn{{0, -240}, Qt::NoModifier, false} << Turn{{0, -720}, Qt::NoModifier, false}
          << Turn{{0, 120}, Qt::NoModifier, false} << Turn{{-120, 0}, Qt::NoModifier, false}
          << Turn{{120, 0}, Qt::NoModifier, false} << Turn{{0, -120}, Qt::ControlModifier, false}
          << Turn{{0, -120}, Qt::ShiftModifier, false} << Turn{{0, 240}, Qt::ControlModifier, false}
          << Turn{{0, 120}, Qt::NoModifier, true} << Turn{{0, -120}, Qt::NoModifier, true};
    for (int i = 0; i < 40; ++i) turns << Turn{{0, -120}, Qt::NoModifier, false};  // to the end and beyond
    turns << Turn{{0, 120}, Qt::NoModifier, false};
    for (int i = 0; i < turns.size(); ++i) {
        const Turn& t = turns[i];
        const bool plainTook = Wheel(&plain, t.Angle, t.Modifiers, t.Inverted);
        const bool rowsTook = Wheel(rows, t.Angle, t.Modifiers, t.Inverted);
        QVERIFY2(rows->value() == plain.value() && rowsTook == plainTook,
                 qPrintable(QString("turn %1: the rows at %2 (%3), any scroll bar at %4 (%5)")
                                .arg(i).arg(rows->value()).arg(rowsTook).arg(plain.value()).arg(plainTook)));
    }
    QCOMPARE(rows->value(), rows->maximum() - 3 * 360);
}

// Marker 2 at the trace's end, the view's right edge, is drawn in the
// surface's last column.
void frmMainRowsTest::MarkerAtTheTracesEndIsDrawn() {
    QFETCH(double, TwipsPerPixel);
    Start(TwipsPerPixel);
    QCOMPARE(View().Marker2.Time(), View().EndTime());
    const RasterSurface& surface = m_Window->Surface();
    // The traces run flat through the last two columns: where they differ,
    // marker 2's dots are.
    const int last = surface.Width() - 1;
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t marker = y % 2 == 0 ? 0xFF0000 : 0;
        QVERIFY2((surface.Pixel(last, y) ^ surface.Pixel(last - 1, y)) == marker, qPrintable(QString::number(y)));
    }
}

// The surface and the ruler have a pixel for every pixel of the screen, and
// the widgets show them one to one; ticks are one pixel of the screen wide.
void frmMainRowsTest::DrawnInTheScreensOwnPixels() {
    Start(11.14);
    // The ratio is kept in 65536ths of a pixel.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QVERIFY(std::abs(Ratio() - qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) < 1e-4);
    QWidget* widget = m_Window->TraceSurface();
    const RasterSurface& surface = m_Window->Surface();
    QCOMPARE(surface.Width(), int(widget->width() * Ratio()));
    QCOMPARE(surface.Height(), int(widget->height() * Ratio()));
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.width() >= surface.Width() && shown.height() >= surface.Height());
    const int columns[] = {0, View().PixelX(200), View().PixelX(700), surface.Width() - 1};
    for (const int x : columns) {
        for (int y = 0; y < surface.Height(); ++y) {
            const std::uint32_t p = surface.Pixel(x, y);
            const QRgb expected = qRgb(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF));
            QVERIFY2(shown.pixel(x, y) == expected, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }

    auto* ruler = m_Window->findChild<RulerWidget*>("Ruler");
    const QImage& image = ruler->Image();
    QCOMPARE(image.size(), QSize(int(std::ceil(ruler->width() * Ratio())), int(std::ceil(ruler->height() * Ratio()))));
    const QRgb ink = ruler->palette().color(QPalette::WindowText).rgb();
    const int y = image.height() - 1;  // every tick reaches the bottom
    std::vector<int> widths;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != ink) continue;
        if (x > 0 && image.pixel(x - 1, y) == ink)
            ++widths.back();
        else
            widths.push_back(1);
    }
    QCOMPARE(int(widths.size()), 99);  // none at x 0
    QCOMPARE(std::set<int>(widths.begin(), widths.end()), std::set<int>{1});
}

QTEST_MAIN(frmMainRowsTest)
#include "frmMainRows_qtest.moc"
