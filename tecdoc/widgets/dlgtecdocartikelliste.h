#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QString>

#include <memory>

class TecDocConnector;
class WidTecDocArtikelListe;

namespace Ui {
class DlgTecDocArtikelListe;
}

// The replacement, exchange or part-list articles of one article in a window
// of their own: an article result list whose requests the dialog passes on.
// A sale, an OE number or a vehicle ends the dialog before the request
// leaves it; a basket request leaves it open for more articles.
class DlgTecDocArtikelListe : public TzDialog
{
    Q_OBJECT

public:
    DlgTecDocArtikelListe(const QString &titel, TecDocConnector *connector, int baugruppenID, int kundennummer,
                          const TecDocFahrzeug &fahrzeug, QWidget *parent = nullptr);
    ~DlgTecDocArtikelListe() override;

    void setArtikel(const QList<TecDocArtikelWrapper> &artikel, int aktionen);
    WidTecDocArtikelListe *getArtikelListe() const { return m_liste; }

signals:
    void wantKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel, QObject *origin, int kundennummer,
                                      bool onlinecheck);
    void wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> tecdocartikel, QObject *origin,
                                            int kundennummer, bool onlinecheck);
    void wantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantOENummer(QString nummer);
    void wantFahrzeug(TecDocFahrzeug::FahrzeugID fzid);

public slots:
    void slotVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotOENummer(QString nummer);
    void slotFahrzeug(TecDocFahrzeug::FahrzeugID fzid);
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::DlgTecDocArtikelListe> ui;
    int m_kundennummer = 0;
    WidTecDocArtikelListe *m_liste = nullptr;
    TecDocConnector *m_connector = nullptr;
};
