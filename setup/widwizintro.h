#pragma once

#include <QPixmap>
#include <QString>
#include <QWizardPage>

#include <memory>

namespace Ui {
class WidWizIntro;
}

// The first page of the installation assistant: it greets the user and names
// the product about to be installed, or says which product is about to be
// removed with all its data. In install mode a notice against unauthorised
// copying stands under the greeting. The page asks nothing and is always complete.
class WidWizIntro : public QWizardPage
{
    Q_OBJECT

public:
    WidWizIntro(bool install, QWidget *parent = nullptr);
    ~WidWizIntro() override;

    void setApplicationName(const QString &name);
    // The folder of the installation that the uninstaller removes, and
    // whether an uninstall entry names it (else the page says that it does
    // not, and that the uninstaller asks before it deletes anything).
    void setOrdner(const QString &ordner, bool registriert = true);
    void setPixmap(const QPixmap &pixmap);

private:
    void zeigeText();

    std::unique_ptr<Ui::WidWizIntro> ui;
    const bool install;
    QString applicationName;
    QString ordner;
    bool registriert = true;
};
