// The main window's side of the timeline: the status fields, the scroll
// bars, the keys seen before any control, the mouse on the trace surface and
// the showing of the surface.
#include "ui/main/frmMain.h"

#include "model/cViewPort.h"
#include "platform/qt/RgbColor.h"
#include "ui/main/RulerWidget.h"
#include "ui/main/ScreenPixels.h"
#include "ui/main/TimelineController.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// StatusLabel finds each status label by the object name returned here, so renaming a label breaks
// SetStatusText and SetStatusColor for that field.
const char* LabelName(StatusField Field) {
    switch (Field) {
    case StatusField::Marker1Time: return "Label7";
    case StatusField::Marker2Time: return "Label9";
    case StatusField::DeltaTime: return "Label11";
    case StatusField::StartTime: return "Label3";
    case StatusField::EndTime: return "Label5";
    case StatusField::Width: return "Label13";
    case StatusField::TimePerDiv: return "Label19";
    case StatusField::TotalTime: return "Label15";
    case StatusField::TotalStates: return "Label17";
    }
    return "";
}

// Only these six keys become timeline keys; everything else maps to Other, which OnKeyPreview
// drops.
TimelineKey ToTimelineKey(int Key) {
    switch (Key) {
    case Qt::Key_PageUp: return TimelineKey::PageUp;
    case Qt::Key_PageDown: return TimelineKey::PageDown;
    case Qt::Key_Left: return TimelineKey::Left;
    case Qt::Key_Right: return TimelineKey::Right;
    case Qt::Key_Up: return TimelineKey::Up;
    case Qt::Key_Down: return TimelineKey::Down;
    default: return TimelineKey::Other;
    }
}

MouseButton ToMouseButton(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

// Only Shift, Control and Alt are carried over; other modifier flags are dropped.
KeyModifiers ToModifiers(Qt::KeyboardModifiers Modifiers) {
    return {Modifiers.testFlag(Qt::ShiftModifier), Modifiers.testFlag(Qt::ControlModifier),
            Modifiers.testFlag(Qt::AltModifier)};
}

}  // namespace

// Searches all descendants by object name on every call; nothing is cached.
QLabel* frmMain::StatusLabel(StatusField Field) const { return findChild<QLabel*>(LabelName(Field)); }

void frmMain::SetStatusText(StatusField Field, const std::string& Text) {
    QLabel* label = StatusLabel(Field);
    label->setText(QString::fromStdString(Text));
    // repaint paints at once rather than waiting for the event loop, so the new text shows even
    // while a long step keeps events from running.
    label->repaint();
}

void frmMain::SetStatusColor(StatusField Field, std::int32_t Color) {
    QLabel* label = StatusLabel(Field);
    QPalette palette = label->palette();
    // Only the text colour role changes; the label keeps the rest of its palette.
    palette.setColor(QPalette::WindowText, RgbToQColor(Color));
    label->setPalette(palette);
}

void frmMain::EnableTimeScroll(bool Enabled) { HScroll1->setEnabled(Enabled); }

void frmMain::SetTimeScrollChanges(int SmallChange, int LargeChange) {
    HScroll1->setSingleStep(SmallChange);
    HScroll1->setPageStep(LargeChange);
}

void frmMain::SetTimeScrollValue(int Value) { HScroll1->setValue(Value); }

RowScrollState frmMain::RowScroll() const {
    return {VScroll1->value(), VScroll1->minimum(), VScroll1->maximum(), VScroll1->pageStep()};
}

void frmMain::SetRowScrollValue(int Value) { VScroll1->setValue(Value); }

// An index outside 0 to MaxRows - 1 is ignored.
void frmMain::SetCaption(int Index, const std::string& Caption) {
    if (Index < 0 || Index >= MaxRows) return;
    Label1[Index]->setText(QString::fromStdString(Caption));
}

// The first name label's origin, mapped into window coordinates and then into the surface's
// coordinates through Picture1's FromWindow.
double frmMain::Top() const { return Picture1->FromWindow(Label1[0]->mapTo(this, QPointF(0, 0))).y(); }

void frmMain::OnKeyPreview(int Key) {
    const TimelineKey key = ToTimelineKey(Key);
    // Nothing reaches the controller before one exists or for a key that is not a navigation key.
    if (key == TimelineKey::Other || !m_Timeline) return;
    Run([this, key] { m_Timeline->KeyDown(key); });
}

bool frmMain::OnTraceMouse(QEvent* event, const QWidget& Receiver) {
    // Without a controller the event is not consumed, so the receiving widget handles it normally.
    if (!m_Timeline) return false;
    // The cast holds because eventFilter and OnMouseBesideSurface call this only for the four
    // mouse event types.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // In pixels of the surface, which are the screen's own.
    const QPointF at = Picture1->ToSurface(*mouse, Receiver);
    const float x = static_cast<float>(at.x());
    const float y = static_cast<float>(at.y());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click is handed on as one more press.
    case QEvent::MouseButtonDblClick:
        Run([&] { m_Timeline->MouseDown(ToMouseButton(mouse->button()), ToModifiers(mouse->modifiers()), x, y); });
        // Returning true stops the receiving widget from acting on the event as well.
        return true;
    case QEvent::MouseMove:
        Run([&] { m_Timeline->MouseMove(x, y); });
        return true;
    case QEvent::MouseButtonRelease:
        Run([&] { m_Timeline->MouseUp(ToMouseButton(mouse->button()), ToModifiers(mouse->modifiers()), x, y); });
        return true;
    default: return false;
    }
}

// The pointer on the surface's last pixel row or column can go to the widget
// below it or to its right: a press there, and the moves and the release
// that follow it, are the surface's.
bool frmMain::OnMouseBesideSurface(QEvent* event, const QWidget& Neighbour) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // A press decides ownership only when it is the only button down: buttons() includes the
    // pressed button, so with the left button held, a right press gives Left|Right, not Right, and
    // the flag keeps its value.
    if (press && mouse->buttons() == mouse->button())
        m_SurfaceEdgePressed = ShowsUnderPointer(*Picture1, *mouse, Neighbour);
    if (!m_SurfaceEdgePressed) return false;
    // The flag clears only when the last button goes up, and that release is still forwarded
    // below.
    if (event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) m_SurfaceEdgePressed = false;
    return OnTraceMouse(event, Neighbour);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Resizes are never consumed; each watched widget still gets its own resize. Placing the cool
    // bar and the scroll container in Form_Resize sets off those widgets' own resizes in turn.
    case QEvent::Resize:
        if (watched == m_Client) {
            Form_Resize();
        } else if (watched == ScrollBarContainer) {
            ScrollBarContainer_Resize();
        } else if (watched == ViewPortContainer) {
            ViewPortContainer_Resize();
        } else if (watched == Ruler) {
            RequestRedraw();
        } else if (watched == CoolBar1) {
            auto* resize = static_cast<QResizeEvent*>(event);
            // Only a height change moves the ruler and the container; a change of width reaches
            // them through the client's resize.
            if (resize->size().height() != resize->oldSize().height()) OnCoolBarResize();
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched == Picture1) return OnTraceMouse(event, *Picture1);
        // A scroll bar or the container can receive the pointer at the surface's edge;
        // OnMouseBesideSurface decides whether the event is the surface's.
        if (watched == HScroll1 || watched == VScroll1 || watched == ScrollBarContainer)
            return OnMouseBesideSurface(event, *static_cast<QWidget*>(watched));
        return false;
    default: return false;
    }
}
