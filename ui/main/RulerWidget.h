#pragma once

#include "model/TimelineRuler.h"
#include "platform/qt/TwipScale.h"

#include <QImage>
#include <QWidget>

// The time ruler over the trace surface. Its scale unit is the twip; what
// is drawn on it is kept in an image until it is cleared.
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

    const QImage& Image() const { return m_Image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF ToPixels(double X, double Y) const;

    TwipScale m_Scale;
    QImage m_Image;
};
