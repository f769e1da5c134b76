#pragma once

#include "protocol/client/pelmoraconfigfahrzeugsuche.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocfahrzeug.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <memory>

class QAction;
class QGroupBox;
class QPushButton;
class TzVorauseingabe;
class WidTecDocArtikelListe;
class WidTecDocWarenkorbArtikel;

namespace Ui {
class DlgTecDocKatalog;
}

// The parts catalogue of the ordering client: the user picks a vehicle,
// browses its assembly groups or searches by number, reads the articles the
// catalogue and the wholesaler offer, and hands them on, one at once or
// collected in the catalogue basket, to a basket of the client. The main
// window keeps one window for the whole run; closing only hides it, so the
// vehicle, the basket and the last list are still there at the next opening.
class DlgTecDocKatalog : public QDialog
{
    Q_OBJECT

public:
    // Values of the search type combo; they go to the connector unchanged.
    enum SuchTyp : int {
        SucheArtikelnummer = TecDocConnector::SucheArtikelnummer,
        SucheAlleNummern = TecDocConnector::SucheAlleNummern,
        SucheOeNummer = TecDocConnector::SucheOeNummer,
        SucheVergleichsnummer = TecDocConnector::SucheVergleichsnummer,
        SucheEan = TecDocConnector::SucheEan,
        SucheFreitext = TecDocConnector::SucheFreitext,
        SucheArtikelId = TecDocConnector::SucheArtikelId
    };
    // What restricted the suppliers of a search; the article list keeps it.
    enum SuchModus : int {
        ModusBaugruppeMitVorgaben = 1,
        ModusBaugruppeOhneVorgaben = 2,
        ModusNummer = 3,
        ModusNummerAlleEinspeiser = 4
    };
    // Recent vehicles in the menu of the vehicle button at most.
    static constexpr int MaxMenuFahrzeuge = 23;
    // Lines of the catalogue basket shown without scrolling, in pixels.
    static constexpr int MaxWarenkorbHoehe = 200;
    // Height of the catalogue mark beside the buttons.
    static constexpr int MarkenHoehe = 32;
    // The size the window asks for at its first opening, as far as the
    // screen allows.
    static constexpr QSize ErsteGroesse{ 1400, 860 };
    // Favourite buttons per row at most.
    static constexpr int MaxFavoriten = 4;

    // Takes the connector over; konfigurierbar goes to the assembly-group
    // tree (the supplier presets' reset, import and export actions).
    DlgTecDocKatalog(TecDocConnector *connector, QWidget *parent = nullptr, bool konfigurierbar = false);
    ~DlgTecDocKatalog() override;

    TecDocConnector *getConnector() const { return m_connector; }

    // The data suppliers the wholesaler carries.
    void setEinspeiserIDs(const QList<int> &einspeiserIds);
    // The suppliers a search is restricted to; empty for no restriction.
    QList<int> getEinspeiserIDs() const;
    // The customer's vehicles known to the wholesaler, for the vehicle choice.
    void setKundenFahrzeuge(int kundennummer, const QList<PelmoraConfigFahrzeugSuche> &fahrzeuge);
    // Reads the data version and starts over without a vehicle.
    void checkDatenVersion();
    void refreshEinstellungen() { checkDatenVersion(); }
    // The catalogue settings were accepted; vorher is the settings object as
    // it was before. The chosen vehicle, group and list stay: only what a
    // changed setting shows differently is rebuilt (the article list, the
    // favourites, the search history). A window that has nothing chosen yet
    // reads the data version again.
    void applyEinstellungen(const QJsonObject &vorher);

    // Rebuilds the assembly-group tree for the vehicle.
    bool loadBaugruppen(const TecDocFahrzeug::FahrzeugID &fahrzeugId, bool signale);
    // Rebuilds the menu of recent vehicles; false when they could not be read.
    // Vehicles a load without an answer did not bring stay named in it: how
    // many, why, and "Erneut laden", which loads them and opens the menu again.
    bool updateFahrzeugMenu();
    // Lets the user pick one of the known vehicles and loads it; false when
    // he asked for a new search instead (the dialog's cancel button). Left
    // with Escape, nothing more happens, and the answer is true.
    bool selectBekanntesFahrzeug(const QString &buttonText, int icon);
    void loadKundenFahrzeug(const PelmoraConfigFahrzeugSuche &preset);

    // State for the main window and tests.
    TecDocFahrzeug getFahrzeug() const;
    QList<WidTecDocWarenkorbArtikel *> getWarenkorbZeilen() const { return m_warenkorbZeilen; }
    // The article list on display, null before the first search.
    WidTecDocArtikelListe *getArtikelListe() const;
    int getArtikelListenAnzahl() const { return m_artikelListen.size(); }
    int getBusyZaehler() const { return m_busyZaehler; }
    int getLetzterFehlercode() const { return m_letzterFehlercode; }
    QList<PelmoraConfigFahrzeugSuche> getKundenFahrzeuge() const { return m_kundenFahrzeuge; }

public slots:
    TecDocFahrzeug slotWantFahrzeug(TecDocFahrzeug::FahrzeugID fahrzeugid);
    void slotWantOENummer(QString nummer);
    void accept() override;
    void reject() override;

signals:
    void wantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug, int kundennummer);
    void wantKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel, QObject *origin, int kundennummer,
                                      bool onlinecheck);
    void wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> tecdocartikelliste, QObject *origin,
                                            int kundennummer, bool onlinecheck);
    void wantEinstellungen();
    void wantAddKundenFahrzeug(int knr, TecDocFahrzeug fahrzeug, int kesvan_fahrzeugid);

private slots:
    void slotFahrzeugAuswahl();
    void slotFahrzeugAuswahlAction(QAction *action);
    void slotArtikelSuche();
    void slotBaugruppeSelected(int id);
    // "Erneut laden" of the group tree after a load without an answer.
    void slotBaugruppenNeuLaden();
    void slotFavoritenButtonClicked();
    void slotSucheMitAllenEinspeisern();
    void slotArtikelAnzahlChanged(int num);
    void slotWantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotWarenkorbAddArtikel(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void slotWarenkorbRemoveArtikel();
    void slotWarenkorbVerkauf();
    void slotSaveTecDocSettings();
    void slotTriggerErrorMessage(TecDocConnector::ErrorCode errorcode);

private:
    using FavoritenButtons = QList<QPair<QPushButton *, int>>;

    TecDocSettings *getSettings() const;
    // The busy indicator of long steps, counted so that closing the window
    // can switch off whatever is still on.
    void busyAn(const QString &text);
    void busyAus();
    void setSpaltenEnabled(bool enabled);
    void fillSuchnummern();
    // Puts a number that found articles first in the recent numbers.
    void merkeSuchnummer(const QString &suchtext);
    // The search itself; the caller tells which kind it is.
    void artikelSuche(bool nummernSuche);
    // The same search once more, after one without an answer: the number
    // (shown in its field again) or the group chosen, with the suppliers it
    // had.
    void sucheErneut(bool nummernSuche, const QString &suchtext, bool alleEinspeiser);
    // The group was chosen once more (clicked while chosen, or its favourite):
    // a list that brought no answer for it is searched again.
    void slotBaugruppeErneutGewaehlt(int id);
    // Deletes retired lists that are idle and whose search has returned.
    void raeumeListenAuf();
    bool isNummernSucheVon(const QObject *sender) const;
    static bool isNummernSuche(const WidTecDocArtikelListe *liste);
    void fillFavoriten(int vaterId, FavoritenButtons &buttons, QGroupBox *group);
    // The favourites around the group id, with its button checked.
    void zeigeFavoriten(int id);
    void addZuletztEinspeiser(const TecDocArtikelWrapper &artikel);
    void updateWarenkorbGroup();
    void zeigeMeldung(const QString &text);

    std::unique_ptr<Ui::DlgTecDocKatalog> ui;
    TecDocConnector *m_connector = nullptr;
    QList<WidTecDocWarenkorbArtikel *> m_warenkorbZeilen;
    int m_letzterFehlercode = TecDocConnector::KeinFehler;
    int m_kundennummer = 0;
    QList<PelmoraConfigFahrzeugSuche> m_kundenFahrzeuge;
    bool m_sucheMitAllenEinspeisern = false;
    // The data version came: the assembly groups can be asked for; without
    // it, "Erneut laden" asks for both.
    bool m_datenVersionGeladen = false;
    // What is typed after Enter (a scanner's next codes) until the search
    // has been shown: each code searched in its turn, none lost.
    TzVorauseingabe *m_vorauseingabe = nullptr;
    int m_busyZaehler = 0;
    int m_sucheZaehler = 0;
    QList<int> m_einspeiserIDs;
    QList<WidTecDocArtikelListe *> m_artikelListen;
    FavoritenButtons m_favoritenButtons;
    FavoritenButtons m_hauptFavoritenButtons;
};
