#include "model/cInifile.h"

#include "platform/FormWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// Puts the text fields back as they were on every way out.
class KeepText {
public:
    explicit KeepText(std::string& Text) : m_Text(Text), m_Saved(Text) {}
    ~KeepText() { m_Text = m_Saved; }
    KeepText(const KeepText&) = delete;
    KeepText& operator=(const KeepText&) = delete;

private:
    std::string& m_Text;
    std::string m_Saved;
};

// A length in twips as a whole number, rounded as a 32-bit integer is, held
// to the 32-bit range.
std::int32_t Whole(double Twips) {
    constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double Highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(Twips), Lowest, Highest));
}

// Keeps one axis of a window at least Margin inside a screen of ScreenSize:
// moved back from the far edge first, then narrowed where it does not fit.
void KeepInside(std::int32_t& Position, std::int32_t& Size, std::int32_t ScreenSize, double Margin) {
    const auto passesFarEdge = [&] { return double(Position) + Size > ScreenSize - Margin; };
    if (Position < Margin) Position = Whole(Margin);
    if (passesFarEdge()) {
        Position = Whole(ScreenSize - Margin - Size);
        if (Position < Margin) Position = Whole(Margin);
        if (passesFarEdge()) Size = Whole(ScreenSize - Position - Margin);
    }
}

}  // namespace

void cInifile::SaveFormPosition(FormWindow& frmThis) {
    const KeepText key(m_Key);
    if (frmThis.IsMinimized()) return;
    const bool maximized = frmThis.IsMaximized();
    m_Key = "Maximised";
    SetValue(maximized ? "1" : "0");
    if (maximized) return;
    const std::pair<const char*, std::int32_t> places[] = {
        {"Left", frmThis.Left()}, {"Top", frmThis.Top()}, {"Width", frmThis.Width()}, {"Height", frmThis.Height()}};
    for (const auto& [name, twips] : places) {
        if (!Success()) return;
        m_Key = name;
        SetValue(std::to_string(twips));
    }
}

void cInifile::LoadFormPosition(FormWindow& frmThis, std::int32_t lMinWidth, std::int32_t lMinHeight) {
    const KeepText key(m_Key);
    const KeepText fallback(m_Default);
    m_Default = "FAIL";
    auto read = [this](const char* name, std::int32_t current) {
        m_Key = name;
        return CLngDefault(Value(), current);
    };
    std::int32_t left = read("Left", frmThis.Left());
    std::int32_t top = read("Top", frmThis.Top());
    std::int32_t width = std::max(read("Width", frmThis.Width()), lMinWidth);
    std::int32_t height = std::max(read("Height", frmThis.Height()), lMinHeight);

    const double margin = 4 * frmThis.TwipsPerPixel();
    KeepInside(left, width, frmThis.ScreenWidth(), margin);
    KeepInside(top, height, frmThis.ScreenHeight(), margin);
    if (width >= lMinWidth && height >= lMinHeight && !frmThis.Move(left, top, width, height)) {
        m_LastReturnCode = 0;
        return;
    }
    if (read("Maximised", 0) != 0) frmThis.Maximize();
}
