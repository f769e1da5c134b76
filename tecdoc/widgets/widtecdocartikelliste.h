#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "tecdoc/widgets/tecdocartikelfilter.h"
#include "tecdoc/widgets/widtecdocartikelsortierung.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QObject;
class TecDocConnector;
class TecDocSettings;
class TzComboBox;
class WidTecDocArtikelInfo;

namespace Ui {
class WidTecDocArtikelListe;
}

// The result list of a catalogue article search: one article widget per
// found article, stacked in a scroll area, with filter combo boxes above it
// (manufacturer, description and the criteria that tell the articles apart)
// and the sort bar. The list asks its host for the dealer's stock and prices
// in batches of 25 while it builds the entries, shows each answer as it
// arrives and sorts once the last one is in. The catalogue window makes one
// list per search; the article list dialog holds one for replacement,
// exchange and part-list articles.
class WidTecDocArtikelListe : public QWidget
{
    Q_OBJECT

public:
    // Articles per request of dealer information.
    static constexpr int AnfrageGroesse = 25;
    // Item enums of the filter combos besides their values 0, 1, 2 ...
    enum FilterItem : int { FilterUeberschrift = -100, FilterAlle = -200 };

    WidTecDocArtikelListe(TecDocConnector *connector, int baugruppenID, int kundennummer,
                          const TecDocFahrzeug &fahrzeug, QWidget *parent = nullptr);
    ~WidTecDocArtikelListe() override;

    void setArtikel(const QList<TecDocArtikelWrapper> &artikel, int suchArt, int ansicht, int aktionen,
                    TecDocConnector *connector);
    // The setting "artikel" as stored when the list was filled; in mode 2 it
    // shows only the articles the ordering server knows.
    int getArtikelModus() const { return m_artikelModus; }
    void setHinweis(const QString &text);
    // The search brought no answer (the user left its wait, or it failed):
    // the hint says why, with "Erneut laden" (wantNeuLaden) below it, until
    // the list is filled or shows another hint.
    void setOhneAntwort(const QString &text);
    bool isOhneAntwort() const;
    void setKundennummer(int kundennummer);
    // Stops building and answering for good and hides the list.
    void abbrechen();
    // The host may delete the list only while this is false.
    bool isBusy() const;
    int getSuchArt() const { return m_suchArt; }
    // The group the list was made for (0 for a number search).
    int getBaugruppenID() const { return m_baugruppenID; }
    // Entries that are not hidden.
    int getAnzahl() const;

    // The entries in display order.
    QList<WidTecDocArtikelInfo *> getEintraege() const { return m_eintraege; }
    WidTecDocArtikelSortierung::Sortierung getSortierung() const { return m_sortierung; }
    bool isAbgebrochen() const { return m_abgebrochen; }
    bool isAlleGeladen() const { return m_alleGeladen; }
    int getAnzahlAngefragt() const { return m_angefragt; }
    int getAnzahlBeantwortet() const { return m_beantwortet; }
    // The filter combos (null while absent), for the window and its tests.
    TzComboBox *getHerstellerCombo() const { return m_herstellerCombo; }
    TzComboBox *getBeschreibungenCombo() const { return m_beschreibungenCombo; }
    QMap<QString, TzComboBox *> getKriterienCombos() const { return m_kriterienCombos; }
    QList<QPair<QString, QString>> getAktiveFilter() const { return m_aktiveFilter; }
    bool isFilterAusgeklappt() const { return m_filterAusgeklappt; }

    // Builds (false) or refreshes from the shown entries (true) the filter combos.
    void updateFilter(bool nurGezeigte);
    void adjustFilterHoehe();
    void sortArtikel(const WidTecDocArtikelSortierung::Sortierung &sortierung);

    // The last pixel size the hint font was fitted to, shared by all lists.
    static int getHinweisPixelGroesse();

signals:
    void anzahlChanged(int anzahl);
    void wantKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel, QObject *origin, int kundennummer,
                                      bool onlinecheck);
    void wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> tecdocartikel, QObject *origin,
                                            int kundennummer, bool onlinecheck);
    void wantVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug);
    void wantOENummer(QString nummer);
    void wantFahrzeug(TecDocFahrzeug::FahrzeugID fzid);
    void wantSucheMitAllenEinspeisern();
    // "Erneut laden" under the hint of a search without an answer.
    void wantNeuLaden();

public slots:
    void slotShowKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel);
    void slotKesvanExternInformationStarted(TecDocArtikelWrapper tecdocartikel);
    void slotKesvanExternInformationFinished(TecDocArtikelWrapper tecdocartikel);
    void slotAlleEinspeiserSuchen();
    void slotWidgetSizeChanged();
    void slotFilterComboActivated(int itemenum);
    void slotFilterButton();
    void slotSort();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    TecDocSettings *getSettings() const;
    int getModus() const;
    bool isOnlineCheck() const;
    void sendeAnfrage(const QList<TecDocArtikelWrapper> &artikel);
    WidTecDocArtikelInfo *findEintrag(const TecDocArtikelWrapper &artikel) const;
    static bool isGrafik(const WidTecDocArtikelInfo *eintrag);
    // The empty-result text on the hint page.
    void zeigeKeineArtikel();
    void passeHinweisSchriftAn(const QSize &groesse);
    // The last dealer answer is in: filters in mode 2, sorting, and the
    // article area is usable again.
    void nachLetzterAntwort();
    // Takes an entry out of the list; it is deleted once control is back in
    // the event loop, since its own action or answer may still be running.
    void entferneEintrag(WidTecDocArtikelInfo *eintrag);

    // Visibility rule of one entry; true when it is shown.
    bool checkArtikelWidget(WidTecDocArtikelInfo *eintrag, bool neu);
    TecDocArtikelFilter getFilter() const;
    // Lines the entries' columns up: the widest seen is kept and given to
    // every entry; the stored widths never shrink.
    void alignBreite(WidTecDocArtikelInfo *eintrag, int &gespeichert, int (WidTecDocArtikelInfo::*lesen)() const,
                     void (WidTecDocArtikelInfo::*setzen)(int));
    void alignAktuelleDatenBreite(WidTecDocArtikelInfo *eintrag);
    void alignArtikeldatenBreite(WidTecDocArtikelInfo *eintrag);
    void adjustBreiten();

    // Filter combos.
    bool hasFilterCombos() const;
    static bool isWertGewaehlt(const TzComboBox *combo);
    static QString getWertText(const TzComboBox *combo);
    TzComboBox *createFilterCombo(const QString &name, const QPixmap &icon);
    void setAlleItem(TzComboBox *combo, bool angeboten, const QPixmap &icon);
    void fuelleCombo(TzComboBox *combo, const QStringList &werte);
    void platziereCombo(TzComboBox *combo, const QStringList &werte, bool ersteZeile);
    void entferneCombo(TzComboBox *&combo);
    QPixmap getHerstellerIcon(const QString &hersteller) const;
    void filterButton(QObject *button);
    void wendeFilterAn(TzComboBox *combo);
    void sortiere(const WidTecDocArtikelSortierung::Sortierung &sortierung);
    // Runs the filter choice and the sorting that arrived while one ran.
    void arbeiteWartendeAb();
    void setSplitterGroessen(int filterHoehe);

    std::unique_ptr<Ui::WidTecDocArtikelListe> ui;
    TecDocConnector *m_connector = nullptr;
    int m_kundennummer = 0;
    TecDocFahrzeug m_fahrzeug;
    int m_baugruppenID = 0;
    int m_artikelModus = 1;
    WidTecDocArtikelSortierung::Sortierung m_sortierung;
    bool m_abgebrochen = false;
    bool m_laedt = false;
    bool m_filterAusgeklappt = false;
    QList<WidTecDocArtikelInfo *> m_eintraege;
    QList<QPair<QString, QString>> m_aktiveFilter;
    TzComboBox *m_herstellerCombo = nullptr;
    TzComboBox *m_beschreibungenCombo = nullptr;
    QMap<QString, TzComboBox *> m_kriterienCombos;
    bool m_alleGeladen = false;
    int m_angefragt = 0;
    int m_beantwortet = 0;
    int m_aktuelleDatenBreite = 0;
    int m_artikeldatenBreite = 0;
    QSize m_letzteGroesse;
    int m_suchArt = 0;

    // Filtering and sorting process events on the way, so a second request
    // can arrive while one runs; it waits and the newest one wins.
    bool m_arbeitLaeuft = false;
    TzComboBox *m_sendendeCombo = nullptr;
    QPointer<TzComboBox> m_wartenderFilter;
    bool m_sortierungWartet = false;
    WidTecDocArtikelSortierung::Sortierung m_wartendeSortierung;
};
