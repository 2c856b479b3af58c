#pragma once

#include "services/CommonDialogHost.h"

#include <QFontDialog>

class QPushButton;

// Qt's own font dialog as the font dialog of the common dialogs: with the
// effects (underline, strike-out and a colour button) only when asked for,
// fonts of fixed pitch or scalable fonts only when asked for, and a size
// outside the limits refused with a message while the dialog stays open.
class QtFontDialog : public QFontDialog {
    Q_OBJECT

public:
    explicit QtFontDialog(const FontDialogRequest& Request);

    std::int32_t Color() const { return m_Color; }
    // Whether the limits of `Request` allow a font of `Points`.
    static bool SizeAllowed(const FontDialogRequest& Request, double Points);

    void accept() override;

private:
    void ChooseColor();
    void ShowColor();

    FontDialogRequest m_Request;
    std::int32_t m_Color;
    QPushButton* m_ColorButton = nullptr;
};
