#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;
class TimeLimitEdit;
class cViewPort;

// The Zoom To dialog: sets the width of the timeline view to a whole number
// of seconds, milliseconds or microseconds. It always opens at "0" "s".
//
// Controls carry their object names: Label1, Text1, Combo1, OKButton,
// CancelButton.
class frmZoomTo : public QDialog {
    Q_OBJECT

public:
    explicit frmZoomTo(TwipScale Scale = TwipScale::ForApplicationFont(), QWidget* parent = nullptr);

    // "s", "ms", "us"; "?" for any other value.
    static std::string UnitsTypeDesc(std::int32_t Value);

    // Shows the dialog modally; OK sets the viewport's width and redraws.
    void ShowZoomTo(cViewPort& ParentViewPort);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OKButton_Click();

    TwipScale m_Scale;
    cViewPort* m_ParentViewPort = nullptr;
    std::optional<double> m_Width;  // chosen with OK, in microseconds
    TimeLimitEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
