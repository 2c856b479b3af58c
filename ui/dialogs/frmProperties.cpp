/*
 * Runs the properties dialog. The constructor builds the tab widget with its hidden General tab,
 * the OK and Cancel buttons, and the page widgets. Each ShowProperties call makes a new
 * PropertiesSession of working copies, plus two page objects built over those copies. Page work
 * goes through OnPerfIDPage and OnAgt16700Page, which run the handler guarded and then show that
 * page's view. OK closes the dialog only when the session commits; after exec returns, Unload
 * releases the pages before the session.
 */
#include "ui/dialogs/frmProperties.h"

#include "acquisition/cAgt16700IF.h"
#include "model/cPerfIDData.h"
#include "platform/Desktop.h"
#include "ui/dialogs/Agt16700SetupPage.h"
#include "ui/dialogs/PerfIDSetupPage.h"
#include "ui/dialogs/PropertiesSession.h"
#include "ui/dialogs/UsableTabWidget.h"
#include "ui/main/CommandGuard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A parentless dialog with a title bar, system menu and close button.
frmProperties::frmProperties(cPerfIDData& PerfIDData, Desktop& desktop, AnalyzerWindows& Windows)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_AppPerfIDData(PerfIDData),
      m_Desktop(desktop),
      m_Windows(Windows) {
    setWindowTitle("Properties");
    setModal(true);

    // General is still added so that tab indexes match PropertiesTab values; it is then hidden.
    SSTab1 = new UsableTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(new QWidget, "General");
    SSTab1->addTab(BuildPerfIDPage(), "Performance ID Setup");
    SSTab1->addTab(BuildAgt16700Page(), "Agilent 16700 Setup");
    SSTab1->setTabVisible(General, false);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    // Neither button becomes the default merely by taking focus.
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog take its layout's size and stay at that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &frmProperties::OKClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmProperties::FocusFirstControl);
    ConnectPerfIDPage();
    ConnectAgt16700Page();
}

frmProperties::~frmProperties() = default;

void frmProperties::ShowProperties(cAgt16700IF& Agt16700IF, std::int16_t TabID,
                                   std::int32_t PerfID) {
    m_OKSelected = false;
    // New working copies at each opening, so edits from a cancelled opening do not carry over.
    m_Session = std::make_unique<PropertiesSession>(m_AppPerfIDData, Agt16700IF, m_Desktop);
    m_Agt16700Page = std::make_unique<Agt16700SetupPage>(m_Session->Agt16700IF(), m_Desktop,
                                                         m_Windows, this);
    // The pages work on the session's copies, not on the caller's objects.
    m_PerfIDPage = std::make_unique<PerfIDSetupPage>(m_Session->PerfIDData(), m_Desktop, this);

    OnAgt16700Page([](Agt16700SetupPage& page) { page.DisplayAgt16700Setup(); });
    // The analyzer tab can be chosen only when its driver is installed.
    SSTab1->setTabEnabled(Agilent16700Setup, m_Session->Agt16700IF().DriverInstalled());
    OnPerfIDPage([PerfID](PerfIDSetupPage& page) {
        page.DisplayPerfIDSetup();
        page.SelectRow(PerfID);  // a row outside the list keeps row 0
    });

    // "General" is never shown: tab 0, a tab out of range or a disabled one
    // open on the PerfID page.
    SSTab1->setCurrentIndex(SSTab1->IsUsable(TabID) ? int{TabID} : int{PerformanceIDSetup});
    FocusFirstControl(SSTab1->currentIndex());

    exec();
    Unload();
}

void frmProperties::OKClicked() {
    if (!m_Session) return;
    bool committed = false;
    // Commit runs guarded. If it does not complete, committed stays false and the dialog stays
    // open.
    RunGuarded(m_Desktop, [this, &committed] { committed = m_Session->Commit(); });
    if (!committed) return;  // a failed validation has shown its box
    m_OKSelected = true;
    accept();
}

// The pages go first, because they were built over the session's copies.
void frmProperties::Unload() {
    m_PerfIDPage.reset();
    m_Agt16700Page.reset();
    m_Session.reset();
}

void frmProperties::FocusFirstControl(int Tab) {
    QWidget* page = SSTab1->widget(Tab);
    if (!page) return;
    // Walks the focus chain from the page until it leaves the page's descendants, and focuses the
    // first enabled, shown control that accepts Tab focus.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w)) break;
        if (w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void frmProperties::OnPerfIDPage(const std::function<void(PerfIDSetupPage&)>& Handler) {
    if (!m_PerfIDPage) return;
    RunGuarded(m_Desktop, [this, &Handler] { Handler(*m_PerfIDPage); });
    ShowPerfIDView();
}

void frmProperties::OnAgt16700Page(const std::function<void(Agt16700SetupPage&)>& Handler) {
    if (!m_Agt16700Page) return;
    RunGuarded(m_Desktop, [this, &Handler] { Handler(*m_Agt16700Page); });
    ShowAgt16700View();
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event) {
    // Text1, Text2 and Text3 select all their text when they gain focus. Text2 and Text3 also
    // report to the page when they lose focus.
    if (watched == Text2 || watched == Text3 || watched == Text1) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // After the mouse has placed the cursor.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // The focus-out event still goes on to QDialog's filter, so the edit loses focus
            // normally.
            if (watched == Text2) OnPerfIDPage([](PerfIDSetupPage& page) { page.EntryLeft(); });
            if (watched == Text3) OnPerfIDPage([](PerfIDSetupPage& page) { page.ExitLeft(); });
        }
    } else if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        OnPerfIDPage([](PerfIDSetupPage& page) { page.ColorClicked(); });
        // The press is consumed, so Picture1 gets no further handling of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
