#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>

class QLabel;

// The About window: the program's icon, title, version and a short notice.
// OK, Enter and Escape close it.
//
// Labels carry their object names: lblTitle, lblVersion, lblDescription.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* AppTitle = "Quevra";

    explicit frmAbout(TwipScale Scale = TwipScale::ForApplicationFont(), QWidget* parent = nullptr);

    // "Version " and the program's major.minor.revision numbers.
    static QString VersionText();

    // Fills the window and shows it modally.
    void ShowAbout();

private:
    TwipScale m_Scale;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblDescription = nullptr;
};
