#include "ui/main/StatusTabs.h"

#include "model/Module1.h"
#include "platform/qt/TwipScale.h"

#include <algorithm>
#include <vector>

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

// Where one field stands on its page, in pixels.
struct FieldPlace {
    int Tab;
    int CaptionRight;
    int CaptionWidth;
    int TextWidth;  // of the caption's text
    int ValueLeft;
};

// The fields of one page, left to right.
std::vector<FieldPlace*> PageFields(std::vector<FieldPlace>& Places, int Tab) {
    std::vector<FieldPlace*> fields;
    for (FieldPlace& place : Places)
        if (place.Tab == Tab) fields.push_back(&place);
    return fields;
}

// Moves the fields of a page wider than MaxWidth to the left, taking from the
// room before each caption's text in proportion to it, down to Gap pixels
// after the value box before it; then narrows each caption to the room left
// of it, its text kept whole.
void FitPage(const std::vector<FieldPlace*>& Fields, int ValueWidth, int Gap, int MaxWidth) {
    if (Fields.empty()) return;
    const int excess = Fields.back()->ValueLeft + ValueWidth + Gap - MaxWidth;
    std::vector<int> rooms;
    int total = 0;
    for (std::size_t k = 0; k < Fields.size(); ++k) {
        const int before = k == 0 ? 0 : Fields[k - 1]->ValueLeft + ValueWidth + Gap;
        rooms.push_back(std::max(0, Fields[k]->CaptionRight - Fields[k]->TextWidth - before));
        total += rooms.back();
    }
    if (excess > 0 && total > 0) {
        const long long taken = std::min(excess, total);
        long long roomsSoFar = 0;
        for (std::size_t k = 0; k < Fields.size(); ++k) {
            roomsSoFar += rooms[k];
            const int shift = static_cast<int>(taken * roomsSoFar / total);
            Fields[k]->CaptionRight -= shift;
            Fields[k]->ValueLeft -= shift;
        }
    }
    for (std::size_t k = 0; k < Fields.size(); ++k) {
        const int before = k == 0 ? 0 : Fields[k - 1]->ValueLeft + ValueWidth;
        FieldPlace& field = *Fields[k];
        field.CaptionWidth = std::max(field.TextWidth, std::min(field.CaptionWidth, field.CaptionRight - before));
    }
}

// Stands each caption of a page above its value box, at its left edge, the
// fields side by side Gap pixels apart from the page's left edge.
void StackPage(const std::vector<FieldPlace*>& Fields, int ValueWidth, int Gap) {
    int left = Gap;
    for (FieldPlace* field : Fields) {
        field->ValueLeft = left;
        field->CaptionWidth = field->TextWidth;
        field->CaptionRight = left + field->TextWidth;
        left += std::max(ValueWidth, field->TextWidth) + Gap;
    }
}

// Whether every page holds its fields within MaxWidth.
bool PagesFit(const std::vector<FieldPlace>& Places, int ValueWidth, int Gap, int MaxWidth) {
    return std::all_of(Places.begin(), Places.end(), [&](const FieldPlace& place) {
        return std::max(place.ValueLeft + ValueWidth, place.CaptionRight) + Gap <= MaxWidth;
    });
}

}  // namespace

int BuildStatusTabs(QTabWidget* Tabs, const TwipScale& Scale, int MaxWidth) {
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

    std::vector<FieldPlace> places;
    int shift[3] = {0, 0, 0};
    for (const StatusPair& pair : Pairs) {
        int& offset = shift[pair.Tab];
        // A caption wider than its place grows to the left, its right edge kept.
        const int text = metrics.horizontalAdvance(QString::fromUtf8(pair.Caption)) + 2;
        places.push_back({pair.Tab, Scale.Px(pair.CaptionLeft + pair.CaptionWidth) + offset,
                          std::max(Scale.Px(pair.CaptionWidth), text), text, Scale.Px(pair.ValueLeft) + offset});
        offset += growth;
    }
    const int margin = Scale.Px(PageMarginTwips);
    for (int tab = 0; tab < 3; ++tab) FitPage(PageFields(places, tab), valueWidth, margin, MaxWidth);
    // Too narrow for a page's fields side by side with their captions: on
    // every page the captions go above their value boxes.
    int fieldTop = valueTop;
    int labelTop = captionTop;
    if (!PagesFit(places, valueWidth, margin, MaxWidth)) {
        for (int tab = 0; tab < 3; ++tab) StackPage(PageFields(places, tab), valueWidth, margin);
        labelTop = std::max(0, valueTop - captionHeight);
        fieldTop = labelTop + captionHeight;
    }

    int needed = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const StatusPair& pair = Pairs[i];
        const FieldPlace& place = places[i];
        auto* caption = new QLabel(QString::fromUtf8(pair.Caption), pages[pair.Tab]);
        caption->setObjectName(pair.CaptionName);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(std::max(0, place.CaptionRight - place.CaptionWidth), labelTop,
                             std::min(place.CaptionWidth, place.CaptionRight), captionHeight);

        auto* value = new QLabel(pages[pair.Tab]);
        value->setObjectName(pair.ValueName);
        value->setAlignment(Qt::AlignCenter);
        value->setFrameShape(QFrame::Box);
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Window);
        value->setGeometry(place.ValueLeft, fieldTop, valueWidth, valueHeight);
        needed = std::max(needed, value->x() + value->width());
    }
    return needed + margin;
}
