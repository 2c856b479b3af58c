#pragma once

#include "acquisition/Agt16700PickList.h"
#include "platform/qt/TwipScale.h"

#include <QDialog>
#include <QString>

#include <optional>

class QListWidget;
class QPushButton;

// The pick list of the logic-analyzer interface: modal, without an owner;
// ShowSelectModule and ShowSelectLabel fill and show it, and Selection and
// OKClicked keep the answer after the window has closed until the next show.
class frmAgt16700List : public QDialog, public Agt16700PickList {
    Q_OBJECT

public:
    explicit frmAgt16700List(TwipScale Scale = TwipScale::ForApplicationFont());

    QListWidget* const List1;
    QPushButton* const OKButton;
    QPushButton* const CancelButton;

protected:
    std::optional<std::string> ShowList(const std::string& Caption,
                                        const std::vector<std::string>& Entries) override;

private:
    void OKButton_Click();
    void CancelButton_Click();

    std::optional<QString> m_Chosen;  // the entry confirmed with OK while shown
};
