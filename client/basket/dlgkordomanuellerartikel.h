#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoManuellerArtikel;
}

// Asks for the few details of an article the server does not know, so that
// the user can still request it: number, maker, description and a hint. The
// article-request tab makes a manual basket position from the entries; the
// dialog checks nothing and hands the texts over exactly as typed. It opens
// with the keyboard in the number, which it offers selected: a number the
// user types replaces the one that was not found.
class DlgKordoManuellerArtikel : public QDialog
{
    Q_OBJECT

public:
    explicit DlgKordoManuellerArtikel(QWidget *parent = nullptr);
    ~DlgKordoManuellerArtikel() override;

    void setInfoText(const QString &text);
    void setArtikelnummer(const QString &artikelnummer);
    void setHersteller(const QString &hersteller);
    void setBeschreibung(const QString &beschreibung);

    QString getArtikelnummer() const;
    QString getBeschreibung() const;
    QString getHersteller() const;
    QString getHinweis() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::DlgKordoManuellerArtikel> ui;
};
