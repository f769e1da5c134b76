#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class WidFirmenDaten;
}
class PelmoraConfigKordo;

// The dealer's contact data from the server configuration, shown in the main
// window's upper pane: company, address, phone numbers, links to the web site
// and the e-mail address, and the dealer's logo.
class WidFirmenDaten : public QWidget
{
    Q_OBJECT

public:
    explicit WidFirmenDaten(QWidget *parent = nullptr);
    ~WidFirmenDaten() override;

    void setConfig(const PelmoraConfigKordo &kordo);
    // True when nothing but web site, e-mail address or picture is known.
    bool isLeer() const;

protected slots:
    void slotOpenLink(const QString &link);

private:
    std::unique_ptr<Ui::WidFirmenDaten> ui;
};
