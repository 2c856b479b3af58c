#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

// The pick list of the logic-analyzer interface: modal, without an owner;
// returns the entry confirmed with OK. Selection and OKClicked keep their
// values after the window has closed and are reset when it is shown again.
class frmAgt16700List : public QDialog {
    Q_OBJECT

public:
    explicit frmAgt16700List(TwipScale Scale = TwipScale::ForApplicationFont());

    // The entry confirmed with OK; empty after Cancel, after the window was
    // closed, or when the list was empty.
    const QString& Selection() const { return m_Selection; }
    bool OKClicked() const { return m_OKClicked; }

    // Lists the entries under the caption with the first one selected and
    // shows the window modally; returns when it has closed. Without entries
    // it is not shown.
    void ShowList(const QString& Caption, const QStringList& Entries);

    QListWidget* List1() const { return m_List1; }
    QPushButton* OKButton() const { return m_OKButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }

private:
    void OKButton_Click();
    void CancelButton_Click();

    QString m_Selection;
    bool m_OKClicked = false;
    QListWidget* m_List1;
    QPushButton* m_OKButton;
    QPushButton* m_CancelButton;
};
