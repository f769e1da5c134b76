#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoAuftragsKundenWechsel;
}

// Asks to which other customer a document is to be moved. The customers on
// offer are the user's other connection profiles on the same server; the
// dialog shows their names and customer numbers and hands back only the name
// of the chosen one, so no stored credentials leave the settings here.
class DlgKordoAuftragsKundenWechsel : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoAuftragsKundenWechsel(QWidget *parent = nullptr);
    ~DlgKordoAuftragsKundenWechsel() override;

    // Empty when no profile is chosen.
    QString getProfilName() const;

public slots:
    // Only with a chosen profile: the caller needs one to move the document.
    void accept() override;

private:
    void slotCheckWidgets();

    std::unique_ptr<Ui::DlgKordoAuftragsKundenWechsel> ui;
};
