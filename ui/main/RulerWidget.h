#pragma once

#include "model/TimelineRuler.h"
#include "platform/qt/TwipScale.h"

#include <QImage>
#include <QWidget>

// The time ruler over the trace surface. Its scale unit is the twip; what
// is drawn on it is kept in an image until it is cleared. The image has the
// screen's own pixels: lines are one pixel of the screen wide, on whole
// pixels, and texts are drawn at the screen's resolution.
class RulerWidget : public QWidget, public TimelineRuler {
    Q_OBJECT

public:
    RulerWidget(TwipScale Scale, QWidget* parent = nullptr);

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void Clear() override;
    void Line(double X1, double Y1, double X2, double Y2) override;
    void Print(double X, double Y, const std::string& Text) override;
    void Refresh() override;

    // In pixels of the screen (the widget's size times its device pixel ratio).
    const QImage& Image() const { return m_Image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The screen pixel that a point in twips falls in, as its top-left
    // corner in the widget's coordinates.
    QPointF ToPixel(double X, double Y) const;
    // An image of the widget's size and ratio, keeping what was drawn.
    void FollowTheScreen();

    TwipScale m_Scale;
    QImage m_Image;
};
