#pragma once

#include <cstdint>

// A window whose place on the screen is stored and restored: position and
// outer size (frame included) in twips, its state, and the screen it is on.
// The Qt program adapts a QWidget (platform/qt/QtFormWindow.h).
class FormWindow {
public:
    virtual ~FormWindow() = default;

    virtual std::int32_t Left() const = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;

    // Moves and sizes the window; false when it cannot be moved because it
    // is minimised or maximised.
    virtual bool Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) = 0;
    virtual void Maximize() = 0;

    // The screen's size in twips, and the twips of one of its pixels.
    virtual std::int32_t ScreenWidth() const = 0;
    virtual std::int32_t ScreenHeight() const = 0;
    virtual double TwipsPerPixel() const = 0;
};
