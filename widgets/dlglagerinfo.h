#pragma once

#include "protocol/model/lagerinfo.h"
#include "utils/datum.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractButton;
class WidMultiplexerLagerInfo;

namespace Ui {
class DlgLagerInfo;
}

// What the server reported about the availability of one article: its data,
// hints and delivery lines, the stock per branch of the own wholesaler, the
// external stores and, in multiplexer mode, one block per supplier. The user
// can also say where the article is to be ordered; that choice closes the
// dialog and the caller reads it with getBestellLieferant().
//
// The client's own stock dialog derives from it and keeps the suppliers the
// user chose through rememberLieferant().
class DlgLagerInfo : public QDialog
{
    Q_OBJECT

public:
    explicit DlgLagerInfo(QWidget *parent = nullptr);
    ~DlgLagerInfo() override;

    void setArtikelDaten(const QString &artikelnummer, const QString &hersteller, const QString &herstellerHinweis,
                         const QString &beschreibung, const Preis &pfand, const Preis &umweltbeitrag,
                         const Preis &beschaffungskosten, const QString &gefahrnummer, const QString &stoffnummer,
                         const QString &wassergefaehrdungsklasse);
    void setHinweis(const QString &hinweis);
    void setLieferInfo(const QStringList &zeilen);
    void setLagerInfo(const LagerInfoWrapper &lagerInfo, const Menge &benoetigt, int bestandsAnzeige,
                      bool kurzfristigBeschaffbar, const Preis &einkaufspreis, bool einkaufspreisAnzeigen,
                      int bestellLieferant, const QMap<int, Prozent> &zielBoni);
    void setReihenfolgeButtonVisible(bool visible);

    // The supplier whose star is filled: the one the caller named (0 for
    // the own wholesaler, also for a caller without one), or the one the
    // user chose.
    int getBestellLieferant() const;
    // Whether the user chose a supplier; closing the dialog without a
    // choice changes nothing.
    bool isLieferantGewaehlt() const { return m_gewaehlt; }
    bool hasInformationen() const;

    QList<WidMultiplexerLagerInfo *> getLieferantenBloecke() const { return m_bloecke; }

    // The settings key of the branch order the user saved.
    static QString getReihenfolgeSettingsKey();

signals:
    void ersetzungsIdentifierPressed(int identifier);

public slots:
    void accept() override;
    void slotErsetzenButtonClicked(int row, int col);
    void slotCheckButtons();
    void slotLagerReihenfolge();

protected:
    // Called once when the user chose a supplier, with its id or 0 for the
    // own wholesaler.
    virtual void rememberLieferant(int lieferantId);
    // Enter presses the focused order button or "Schließen".
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

    static QString getLieferText(const QString &caption, const Datum &datum);
    void fillLagerInfo();

private:
    void applyReihenfolgeButtonRule();
    QList<QAbstractButton *> getBestellButtons() const;
    void waehleBestellButton(QAbstractButton *gewaehlt);
    static QStringList ohneLeere(const QStringList &zeilen);
    static QString getZeilenHtml(const QStringList &zeilen);

    std::unique_ptr<Ui::DlgLagerInfo> ui;
    QList<WidMultiplexerLagerInfo *> m_bloecke;
    bool m_reihenfolgeButton = false;
    LagerInfoWrapper m_lagerInfo;
    Menge m_benoetigt{Menge::Stueck};
    int m_bestandsAnzeige = 0;
    bool m_kurzfristigBeschaffbar = false;
    Preis m_einkaufspreis{0.0};
    int m_bestellLieferant = 0;
    bool m_gewaehlt = false;
    bool m_einkaufspreisAnzeigen = false;
    QMap<int, Prozent> m_zielBoni;
    int m_filialAnzahl = 0;
    int m_externAnzahl = 0;
    QStringList m_hinweise;
    QStringList m_lieferInfos;
    QList<int> m_neueReihenfolge;
};
