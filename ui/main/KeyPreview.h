#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets a window see every key pressed in it before the control that has the
// focus does. Installed on the application; the key then goes on to the
// control as usual.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int Key)>;

    KeyPreview(QWidget* Window, Handler OnKey);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_Window;
    Handler m_OnKey;
};
