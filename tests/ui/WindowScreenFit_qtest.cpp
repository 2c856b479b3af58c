// How the windows meet the screens of tests/CMakeLists.txt: the windows with
// a row of buttons keep them whole at their smallest, the list windows open
// at one size whatever size they had before, and the main window's status
// fields stand apart within their page.
#include "main/MainWindowSession.h"
#include "model/AnalysisTrace.h"
#include "model/TimelineFixture.h"
#include "ui/ModalDialog.h"
#include "ui/dialogs/frmCPUUtilization.h"
#include "ui/dialogs/frmErrorLog.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/dialogs/frmStatistics.h"
#include "ui/main/frmNotes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The windows with a row of buttons, on one small trace.
struct ButtonWindows {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    AnalysisTrace Fixture;
    TimelineFixture Timeline;
    cNotes Notes{Fixture.Desktop};
    frmPlot Plot{Fixture.Desktop, Scale};
    frmStatistics Statistics{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr, Scale};
    frmCPUUtilization CPUUtilization{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr,
                                     Scale};
    frmErrorLog ErrorLog{Fixture.Trace, Scale};
    frmNotes NotesWindow{Notes, Scale};

    ButtonWindows() {
        Fixture.Rise(0, 0).Fall(0, 1500).Rise(1, 3000).Fall(1, 4000).Unknown(5000).Refresh();
        Fixture.Desktop.Boxes.clear();
    }

    // Opens the window named and runs Interact while it shows.
    bool Open(const QString& Name, const std::function<void(QDialog&)>& Interact) {
        QDialog* window = nullptr;
        std::function<void()> show;
        if (Name == "Plot") {
            window = &Plot;
            show = [this] {
                Plot.NewPlot("A Width");
                Plot.ShowPlot(PointTable(), 0, 1, 1);
            };
        } else if (Name == "Statistics") {
            window = &Statistics;
            show = [this] { Statistics.ShowStatistics(); };
        } else if (Name == "CPU Utilization") {
            window = &CPUUtilization;
            show = [this] { CPUUtilization.ShowCPUUtilization(); };
        } else if (Name == "Error Log") {
            window = &ErrorLog;
            show = [this] { ErrorLog.ShowErrorLog(Timeline.View); };
        } else if (Name == "Notes") {
            window = &NotesWindow;
            show = [this] { NotesWindow.ShowNotes(); };
        }
        if (!window) return false;
        return RunModal(*window, show, [&] { Interact(*window); });
    }
};

QString Where(const QWidget* w) {
    const QRect r = w->geometry();
    return QString("%1 at (%2, %3) %4 x %5").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every control of the list lies whole inside Container and apart from the others.
QStringList Overlaps(const QWidget* Container, const QList<QWidget*>& Controls) {
    QStringList faults;
    for (int i = 0; i < Controls.size(); ++i) {
        if (!Container->rect().contains(Controls[i]->geometry()))
            faults << Where(Controls[i]) + " lies outside " + Container->objectName();
        for (int j = i + 1; j < Controls.size(); ++j)
            if (Controls[i]->geometry().intersects(Controls[j]->geometry()))
                faults << Where(Controls[i]) + " overlaps " + Where(Controls[j]);
    }
    return faults;
}

}  // namespace

class WindowScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void SmallestSizeShowsEveryButton_data();
    void SmallestSizeShowsEveryButton();
    void ListWindowsOpenAtOneSize_data();
    void ListWindowsOpenAtOneSize();
    void StatusFieldsStandApartWithinTheirPage();
};

void WindowScreenFitTest::SmallestSizeShowsEveryButton_data() {
    QTest::addColumn<QString>("Window");
    for (const char* window : {"Plot", "Statistics", "CPU Utilization", "Error Log", "Notes"})
        QTest::newRow(window) << QString(window);
}

void WindowScreenFitTest::SmallestSizeShowsEveryButton() {
    QFETCH(QString, Window);
    ButtonWindows windows;
    QVERIFY(windows.Open(Window, [](QDialog& window) {
        window.resize(1, 1);  // as small as the user can make it
        QCoreApplication::processEvents();
        QList<QWidget*> row;
        for (QWidget* control : window.findChildren<QWidget*>())
            if ((qobject_cast<QPushButton*>(control) || qobject_cast<QComboBox*>(control)) &&
                control->parentWidget() == &window)
                row << control;
        QVERIFY(row.size() >= 2);
        const QStringList faults = Overlaps(&window, row);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }));
}

void WindowScreenFitTest::ListWindowsOpenAtOneSize_data() {
    QTest::addColumn<QString>("Window");
    for (const char* window : {"Statistics", "CPU Utilization"}) QTest::newRow(window) << QString(window);
}

void WindowScreenFitTest::ListWindowsOpenAtOneSize() {
    QFETCH(QString, Window);
    ButtonWindows windows;
    QList<QSize> sizes;
    for (int opening = 0; opening < 3; ++opening) {
        QVERIFY(windows.Open(Window, [&](QDialog& window) {
            sizes << window.size();
            // The user widens the window before closing it.
            window.resize(window.width() + 150, window.height());
            QCoreApplication::processEvents();
        }));
    }
    QCOMPARE(sizes[1], sizes[0]);
    QCOMPARE(sizes[2], sizes[0]);
}

void WindowScreenFitTest::StatusFieldsStandApartWithinTheirPage() {
    test_support::Session s;
    frmMain& window = s.Start(TwipScale::ForApplicationFont());
    auto* tabs = window.findChild<QTabWidget*>("SSTab1");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QCoreApplication::processEvents();
        QWidget* page = tabs->widget(t);
        const QList<QWidget*> fields = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(fields.size() >= 4);
        const QStringList faults = Overlaps(page, fields);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

QTEST_MAIN(WindowScreenFitTest)
#include "WindowScreenFit_qtest.moc"
