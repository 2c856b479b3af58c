#pragma once

#include "platform/FormWindow.h"

class QWidget;

// A top-level QWidget as a FormWindow: its frame's place and size in twips
// of `TwipsPerPixel`, on the primary screen.
class QtFormWindow : public FormWindow {
public:
    QtFormWindow(QWidget& Form, double TwipsPerPixel);

    std::int32_t Left() const override;
    std::int32_t Top() const override;
    std::int32_t Width() const override;
    std::int32_t Height() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    bool Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) override;
    void Maximize() override;
    std::int32_t ScreenWidth() const override;
    std::int32_t ScreenHeight() const override;
    double TwipsPerPixel() const override { return m_TwipsPerPixel; }

private:
    std::int32_t ToTwips(int Pixels) const;
    int ToPixels(std::int32_t Twips) const;

    QWidget& m_Form;
    double m_TwipsPerPixel;
};
