#include "ui/main/StatusTabs.h"

#include "model/Module1.h"
#include "platform/qt/TwipScale.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {

struct StatusPair {
    int Tab;
    const char* Caption;
    const char* CaptionName;
    int CaptionLeft;   // twips from the tab's inner left edge
    int CaptionWidth;
    const char* ValueName;
    int ValueLeft;
};

constexpr StatusPair Pairs[] = {
    {0, "Marker 1 Time ", "Label6", 120, 1185, "Label7", 1320},
    {0, "Marker 2 Time ", "Label8", 2640, 1065, "Label9", 3720},
    {0, "Delta Time ", "Label10", 5280, 810, "Label11", 6120},
    {1, "Start Time  ", "Label2", 0, 1305, "Label3", 1320},
    {1, "End Time ", "Label4", 2400, 1305, "Label5", 3720},
    {1, "Width ", "Label12", 4800, 1305, "Label13", 6120},
    {1, "Time/Div ", "Label18", 7200, 1305, "Label19", 8520},
    {2, "Total Time ", "Label14", 0, 1305, "Label15", 1320},
    {2, "Total States ", "Label16", 2400, 1305, "Label17", 3720},
};

// Tops within the tab control, tab strip included; each caption (design top
// 540) is centred on its value box.
constexpr int CaptionHeightTwips = 195;
constexpr int ValueTopTwips = 480;
constexpr int ValueWidthTwips = 1005;
constexpr int ValueHeightTwips = 315;
constexpr int PageMarginTwips = 120;
// The longest time a value box shows whole.
constexpr double LongestTimeUs = -100.0 * 3600 * 1e6;

}  // namespace

int BuildStatusTabs(QTabWidget* Tabs, const TwipScale& Scale) {
    QWidget* pages[3];
    const char* titles[3] = {"Markers", "Viewport", "Sample"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        Tabs->addTab(pages[i], titles[i]);
    }
    Tabs->setCurrentIndex(0);

    // The page begins below the tab strip; the design's tops count from the
    // control's top edge.
    const int strip = Tabs->tabBar()->sizeHint().height();
    const int valueTop = std::max(1, Scale.Px(ValueTopTwips) - strip);
    const int valueHeight = Scale.Px(ValueHeightTwips);
    const QFontMetrics metrics(Tabs->font());
    // A value box holds the time of any trace up to 100 hours either way, its
    // frame and a blank on either side. A box wider than designed moves the
    // fields right of it in its tab along.
    const int valueWidth =
        std::max(Scale.Px(ValueWidthTwips),
                 metrics.horizontalAdvance(" " + QString::fromStdString(FormatTime(LongestTimeUs)) + " ") + 2);
    const int growth = valueWidth - Scale.Px(ValueWidthTwips);
    const int captionHeight = std::max(Scale.Px(CaptionHeightTwips), metrics.height());
    const int captionTop = valueTop + (valueHeight - captionHeight) / 2;

    int shift[3] = {0, 0, 0};
    int needed = 0;
    for (const StatusPair& pair : Pairs) {
        int& offset = shift[pair.Tab];
        auto* caption = new QLabel(QString::fromUtf8(pair.Caption), pages[pair.Tab]);
        caption->setObjectName(pair.CaptionName);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A caption wider than its place grows to the left, its right edge kept.
        const int right = Scale.Px(pair.CaptionLeft + pair.CaptionWidth) + offset;
        const int width = std::max(Scale.Px(pair.CaptionWidth), metrics.horizontalAdvance(caption->text()) + 2);
        caption->setGeometry(std::max(0, right - width), captionTop, std::min(width, right), captionHeight);

        auto* value = new QLabel(pages[pair.Tab]);
        value->setObjectName(pair.ValueName);
        value->setAlignment(Qt::AlignCenter);
        value->setFrameShape(QFrame::Box);
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Window);
        value->setGeometry(Scale.Px(pair.ValueLeft) + offset, valueTop, valueWidth, valueHeight);
        offset += growth;
        needed = std::max(needed, value->x() + value->width());
    }
    return needed + Scale.Px(PageMarginTwips);
}
