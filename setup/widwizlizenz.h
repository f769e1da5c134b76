#pragma once

#include <QString>
#include <QWizardPage>

#include <memory>

namespace Ui {
class WidWizLizenz;
}

// The licence-agreement page of one product: the agreement and, for an
// optional product, the check box that leaves it out. "Weiter" is enabled
// unless the product is to be installed and its agreement is declined; the
// page flow and the install run read from it whether the product is chosen.
class WidWizLizenz : public QWizardPage
{
    Q_OBJECT

public:
    WidWizLizenz(const QString &applicationName, QWidget *parent = nullptr);
    ~WidWizLizenz() override;

    // Visible: the check box takes the state and is shown. Hidden: it is
    // ticked, so the product is always installed and must be agreed to.
    void setInstallOption(bool ticked, bool visible);
    void setEulaText(const QString &text);
    void setEulaAccepted(bool accepted);
    // Installing is chosen and the agreement accepted.
    bool isInstallSelected() const;
    bool isComplete() const override;

protected slots:
    void slotCheckWidgets();

private:
    std::unique_ptr<Ui::WidWizLizenz> ui;
};
