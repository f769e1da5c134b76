#pragma once

#include "client/basket/kordolieferantenvorgabe.h"
#include "client/basket/kordoverkaufsposition.h"
#include "client/basket/kordowarenkorb.h"
#include "client/documents/widkordoreiter.h"
#include "client/kordoanfragebuch.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmoraartikel.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "utils/menge.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class DlgKordoWarenkorb;
class KordoImportBericht;
class TzVorauseingabe;
class QAction;
class QDialog;
class QFocusEvent;
class QTabWidget;
class TzProgressDialog;

class KordoMengenZelle;

namespace Ui {
class WidKordoArtikelAnfrage;
}

// The basket tab of the main window: the user types an article number, the
// server looks it up, the article becomes a position of the tab's basket and
// the basket is finally sent as orders. The main window creates one tab per
// basket and gives it the name under which the basket is saved between
// sessions. Every row of the table shows one position of the basket, in the
// basket's order, so a row number is also the basket index.
class WidKordoArtikelAnfrage : public WidKordoReiter
{
    Q_OBJECT

public:
    // Columns of the positions table.
    enum Spalte : int {
        SpalteEinspeiserId = 0,
        SpalteArtikelnummer = 1,
        SpalteArtikelId = 2,
        SpalteKurznummer = 3,
        SpalteHerstellernummer = 4,
        SpalteHersteller = 5,
        SpalteBeschreibung = 6,
        SpalteMenge = 7,
        SpalteBestellt = 8,
        SpalteExternBestand = 9,
        SpalteBestand = 10,
        SpalteFilialBestand = 11,
        SpalteLieferzeit = 12,
        SpalteErsatzbestand = 13,
        SpalteErsatzartikel = 14,
        SpalteListenpreis = 15,
        SpalteRabatt = 16,
        SpalteLieferant = 17,
        SpalteEinzelpreis = 18,
        SpaltePfand = 19,
        SpalteUmweltbeitrag = 20,
        SpalteBeschaffungskosten = 21,
        SpalteGesamtNetto = 22,
        SpalteGesamtBrutto = 23,
        SpalteMwSt = 24,
        SpalteZusatzWaehrung = 25,
        SpalteEanCode = 26,
        SpalteAltteilsteuer = 27,
        SpaltenAnzahl = 28
    };

    WidKordoArtikelAnfrage(const QString &warenkorbName, QTabWidget *parent);
    ~WidKordoArtikelAnfrage() override;

    // Basket state for the main window ------------------------------------

    // Which of the baskets a restore brings back this one is, and its
    // caption, for the progress the restore shows.
    struct Ladefolge
    {
        QString titel;
        int nummer = 1;
        int anzahl = 1;
    };
    void loadWarenkorb(const QString &name, const Ladefolge &folge);
    void loadWarenkorb(const QString &name) { loadWarenkorb(name, Ladefolge()); }
    void saveWarenkorb();
    void clearWarenkorb();
    bool hasPositionen() const;
    // The keeper of the keys typed into the number field.
    TzVorauseingabe *getVorauseingabe() const { return m_vorauseingabe; }
    // The tab is at its own server work (a look-up, an import): nothing from
    // outside may start another in it now.
    bool isBeschaeftigt() const { return busyEbenen > 0 || m_importLaeuft; }
    void setSchliessenHidden(bool hidden);
    QString getWarenkorbName() const { return warenkorbName; }
    const KordoWarenkorb &getWarenkorb() const { return warenkorb; }
    // The records (KordoVersandVermerk ids) of sends of this basket whose
    // outcome is unknown: before the basket is sent again the user sees what
    // the server's pending documents say. They go with the basket into the
    // store and the crash copy; loadWarenkorb takes them back.
    QStringList getVersandVermerke() const { return m_versandVermerke; }
    // The user threw the basket away: its records go too (written with the
    // next write of the settings), except those of another customer whose
    // basket it took over, which wait for that customer's log-in, and those
    // of sends of unknown outcome the user was not told about (erklaert: the
    // question before named their order), which wait for the next log-in.
    void verwirfVersandVermerke(const QStringList &erklaert = {});
    // Where the customer's pending documents as the clerk last saw them come
    // from (the tab "Wartezustand"): none of them is what a send of this
    // basket makes, when no look on the server came before it.
    void setBekannteBelege(const std::function<PelmoraBelegListe()> &quelle) { m_bekannteBelege = quelle; }
    KordoLieferantenVorgabe getLieferantenVorgabe() const { return lieferantenVorgabe; }

    void updateConfig() override;

    // Table refresh ---------------------------------------------------------

    // zwischendurch, when given, runs before each further thousand rows are
    // filled, with the number of rows filled so far.
    void refreshPositionen(const std::function<void(int gefuellt)> &zwischendurch = {});
    void refreshPosition(int row, bool mitSummen);
    // The basket lost some of the lines it held before (vorher): their rows
    // leave the table, the others keep what they show. Anything else than
    // lines taken out draws every row again.
    void refreshNachEntfernen(const QList<KordoVerkaufsPositionsWrapper> &vorher);
    void refreshZeilenTitel();
    // The caption of the row: its number and whether it holds a text.
    QString zeilenTitel(int row) const;
    void refreshSummen();
    void refreshSpalten();
    void refreshLieferantenVorgabe();
    // The quantities ordered today beside the lines, after the documents tab
    // has learnt them anew (a send made an order).
    void refreshBestellt();
    // How a look-up ended, for where the keyboard goes next.
    enum class SuchEnde {
        // A line was added, or the quantity of a line already in the basket
        // raised: that line's quantity cell awaits the clerk's quantity.
        NeueZeile,
        MengeErhoeht,
        // The clerk left a window of the look-up (nothing was booked), or
        // the look-up added nothing (the server refused it, or could not be
        // asked), or the keyboard comes back to the basket from another
        // road: the number field has the keyboard, its text selected, to be
        // looked up again with Enter, so that the next code replaces the one
        // before and is never glued to it. A quantity typed during a look-up
        // left goes nowhere (no line was meant).
        Verlassen,
        Abgelehnt
    };
    // The one place that says where the keyboard and the number field stand
    // once a look-up has ended, whichever way it ended; row: the line of
    // NeueZeile and MengeErhoeht (below 0 nothing happened to a line). In a
    // bulk run the cursor goes to the quantity of the last line once the
    // run is over; an import decides at its end where the keyboard goes.
    // Its test types through an X server: tst_widkordoartikelanfragesuchendextasten
    // (scripts/test -R suchendextasten, bare and under a window manager); the
    // widget tests without one do not see where the keys go.
    void zeigeSuchEnde(SuchEnde ende, int row = -1);
    // Empties the number field and puts the cursor into the quantity cell of
    // the row, so that the user can type the quantity of a new article and
    // return to the number field with Enter.
    void focusMengeNachEingabe(int row) { zeigeSuchEnde(SuchEnde::NeueZeile, row); }
    // A look or a question of a road showed another tab of the window (the
    // order a send of unknown outcome may have made, in "Wartezustand"):
    // once the road is over and shows nothing new, the clerk's keys come back
    // to this tab, the number field as after a window of a look-up was left
    // (F12 sends again, the next code is looked up here). Nothing happens
    // while this tab is shown.
    void holeTastaturZurueck();

    // While one lives, the tab takes lines in bulk (a file's lines): the
    // table is drawn, its columns fitted and the totals counted once, when
    // the outermost one ends, and the cursor then goes to the quantity of the
    // last new line, instead of doing all that for every batch of lines on
    // the way (the totals go over every line, a move of the cursor lays the
    // whole table out). Dialogs of the road show the table as it is.
    class Sammellauf
    {
    public:
        explicit Sammellauf(WidKordoArtikelAnfrage *tab);
        ~Sammellauf();
        Sammellauf(const Sammellauf &) = delete;
        Sammellauf &operator=(const Sammellauf &) = delete;

    private:
        WidKordoArtikelAnfrage *m_tab;
    };

    // The result of a question of an import from which the user ended the
    // whole import.
    enum { ImportBeendet = 100 };

    // Article entry and lookup ----------------------------------------------

    void anfrageArtikel(const QString &suchmuster, int suchTyp, const QString &hersteller, const Menge &menge);
    // bezeichnung: how the user knows the article, for the message when the
    // server does not deliver it (the id when empty).
    // How a question about articles to the server ended: answered (whatever
    // came of the answer), the user left its wait, or it did not reach the
    // server or came back with no answer (the session tells that).
    enum class AnfrageAusgang { Beantwortet, Verlassen, OhneAntwort };
    AnfrageAusgang anfrageArtikelId(int artikelId, const Menge &menge, int interaktiv, int lieferantId,
                                    const QString &bezeichnung = QString());
    void addBelegPositionen(const PelmoraBelegWrapper &beleg);
    // A catalogue article whose card holds no answer of the server: asked
    // for by its number at its data supplier, added when found, a line of
    // an unknown article when the server answered that it does not carry
    // it, nothing when the question did not reach the server.
    AnfrageAusgang anfrageKatalogArtikel(const TecDocArtikelWrapper &artikel, const Menge &menge,
                                         const QString &bezeichnung);
    // Turns the answers to a query into basket positions; false when the
    // user cancelled on the way (positions added before stay). An entry by
    // id takes only that article; in interactive mode the user learns which
    // were not delivered, named by bezeichnungen (by query index) or by id.
    bool addAnfrageErgebnis(const PelmoraArtikelAnfrage &anfrage, const PelmoraArtikelListe &liste, int interaktiv,
                            bool mitSummen, int lieferantId, const QHash<int, QString> &bezeichnungen = {});
    // The row of the new position, -1 when nothing was added. The position
    // has the quantity asked for (one piece when none was).
    int addUnbekannterArtikel(const QString &artikelnummer, const QString &beschreibung, const QString &hersteller,
                              const QString &hinweis, const Menge &menge = Menge::getEins());
    int getVorgabeLieferant(const KordoVerkaufsPositionsWrapper &position) const;
    int getPreisArt(const PelmoraArtikelWrapper &artikel) const;
    void showLagerInfo(const KordoVerkaufsPositionsWrapper &position, int art, bool immer);
    QList<KordoVerkaufsPositionsWrapper> getZusatzartikel(const KordoVerkaufsPositionsWrapper &position);
    // False when the server could not be asked (the lines keep their data).
    bool updateArtikelDaten(const QList<KordoVerkaufsPositionsWrapper> &positionen, bool forceOnlineCheck);
    bool updateArtikelDaten(const KordoVerkaufsPositionsWrapper &position, bool forceOnlineCheck);

    // Substitute articles ---------------------------------------------------

    // The user chooses among the article and its substitutes; those of
    // schonGewaehlt were offered in the choice the article was taken from
    // just before and are not offered again, so without others no question
    // comes.
    QList<KordoVerkaufsPositionsWrapper> getErsatzartikel(const KordoVerkaufsPositionsWrapper &position,
                                                          bool melden, const QSet<int> &schonGewaehlt = {});
    void addErsatzartikel(const KordoVerkaufsPositionsWrapper &position, bool melden);

    // Rows ------------------------------------------------------------------

    void setPositionZeile(const KordoVerkaufsPositionsWrapper &position, int row);
    void setBestelltZelle(const KordoVerkaufsPositionsWrapper &position, int row);
    void setBestandsZellen(int row);
    // How the stock cells show, as the settings say. Read once while the
    // clock is held (over the rows of a batch of an import, which is over
    // computation only: the settings cannot change meanwhile) and at the
    // start of each refresh of the whole table.
    struct BestandsAnzeige
    {
        quint64 augenblick = 0;
        int modus = 0;
        bool sichtbar = false;
        bool farbeBestand = false;
        bool farbeLieferzeit = false;
        int lieferzeitTage = 0;
        bool farbeFilialBestand = false;
        bool farbeExternBestand = false;
    };
    const BestandsAnzeige &getBestandsAnzeige();
    BestandsAnzeige m_bestandsAnzeige;

signals:
    void neueAuftraegeErzeugt(QList<int> auftragsids);
    void schliessen(WidKordoArtikelAnfrage *reiter);
    void wantFocus(WidKordoArtikelAnfrage *reiter);
    // Something in the table, and so in the basket it shows, has changed.
    void warenkorbChanged();
    // Sent lines have left the basket: the copy against a crash must follow
    // before the user reads the result, or a kill then offers them again.
    void positionenGesendet();
    // A send record came or went: the crash copy must follow at once.
    void versandVermerkeChanged();
    // An order that an interrupted send of this basket may have made: the
    // main window shows it among the pending documents.
    void wantAuftragAnzeigen(int auftragsId);

public slots:
    void slotArtikelVerkaufen(TecDocArtikelWrapper artikel, TecDocFahrzeug tecdocfahrzeug, int kundennummer);
    void slotStartExternerWarenkorbImport();
    void slotStartCSVImport();


private slots:
    void slotArtikelSuche();
    void slotArtikelLoeschen();
    void slotValueChanged(int row, int column, QVariant value);
    void slotReturnPressed();
    void slotSenden();
    void slotMarkiertePositionenSenden();
    void slotWarenkorb(QAction *action);
    void slotContextMenu(int row, int col);
    void slotSchliessen();
    void slotVerticalHeaderClicked(int row_index);
    void slotTableButtonClicked(int row, int col);
    void slotMultiplexerLieferantenVorgabe();
    void slotTecDocKatalog();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    // The take-over of the outside baskets; with gezaehlt (the count before
    // a send) the baskets it read are not asked for again.
    void starteExternenWarenkorbImport(DlgKordoWarenkorb *gezaehlt);
    // Entries of the row context menu; text blocks follow from MenuTextbaustein on.
    enum MenuEintrag : int {
        MenuErsatzartikel = 0,
        MenuTextzeile = 1,
        MenuEntfernen = 2,
        MenuStaffel = 3,
        MenuLager = 4,
        MenuTextbaustein = 100
    };
    // Answers to the question whether an article already in the basket is
    // to be taken again.
    enum DuplikatAntwort : int { DuplikatNeu = 0, DuplikatMengeErhoehen = 1, DuplikatAbbrechen = 2 };

    void sendWarenkorb(KordoWarenkorb &zuSenden);
    // Before a basket with sends of unknown outcome is sent again: looks for
    // their orders among the pending documents, shows them and asks; true
    // when the send may go on, with the records the user confirmed over in
    // bestaetigt (removed once the new send goes out).
    // angeboten: the lines about to be sent. erledigt gets the suppliers
    // whose order of an interrupted send the server holds when the user
    // chose to send only the other lines.
    // bekannt gets the pending documents read for the look: what was there
    // before the send that follows.
    // Before the lines go: sends of the same articles from other baskets or
    // an earlier run whose outcome is unknown are named, with what the
    // server lists; false when the clerk sends nothing.
    bool pruefeFremdenVersand(const QList<KordoVerkaufsPositionsWrapper> &angeboten);
    // What the server's pending documents say of these records.
    KordoVersandVermerk::Abgleich gleicheAb(const QList<KordoVersandVermerk> &vermerke);
    // The sends of unknown outcome among vorige (those the clerk sent this
    // one over, as the look before saw them) of the suppliers whose order was made now: one whose order is
    // known goes; one of unknown outcome stays, bound to no basket, and
    // knows the orders made now, so that an order it still makes is named as
    // a second one; one of another customer whose lines were taken over
    // stays for that customer, knowing them too. Returns what the clerk is
    // told of them after the send (plain text). gelesen: the pending
    // documents the send read as it began (empty when it could not): an
    // order one of unknown outcome made since the look before is named as
    // its order at once. gesendet: the lines sent now, for what changed
    // since each earlier send.
    QStringList beendeFruehereVersande(const QList<KordoVersandVermerk> &vorige,
                                       const QList<PelmoraAuftrag> &auftraege, const QSet<int> &bestaetigt,
                                       const PelmoraBelegListe &gelesen,
                                       const QList<KordoVerkaufsPositionsWrapper> &gesendet);
    bool pruefeUnterbrochenenVersand(QStringList &bestaetigt, const QList<KordoVerkaufsPositionsWrapper> &angeboten,
                                     QSet<int> &erledigt, PelmoraBelegListe &bekannt);
    // With nurPositionen only the rows of those positions are written.
    void exportWarenkorb(int typ, bool automatisch, QString &bearbeiter,
                         const QList<KordoVerkaufsPositionsWrapper> *nurPositionen = nullptr);

    // The article information of the catalogue for the maker cell of a row.
    void showTecDocInfo(const KordoVerkaufsPositionsWrapper &position);
    // The price-tier dialog on the row's position; its quantity when accepted.
    void showStaffelInfo(const KordoVerkaufsPositionsWrapper &position, int row);
    // The height of a text row with that many line breaks.
    int getTextZeilenHoehe(int zeilenumbrueche) const;
    // Shows the text of a text line in column 1, its line breaks kept.
    void setTextZelle(int row, const QString &text);
    // An empty table shows neither row captions nor the branch stock.
    void versteckeLeereTabelle();
    // Back to the number field after a quantity was typed; the table keeps
    // the cell to return to.
    void zurueckZurNummer(int row, int column);
    // A text typed into the quantity cell that awaited a new line's quantity
    // is the next article number: it goes to the number field and is looked
    // up (once the cell's commit is over), the line keeps its quantity.
    void sucheNummerAusMengenZelle(const QString &nummer);
    // Asks the server about articles by id outside the search road (updates,
    // add-on articles); with warnen a message of the server is shown. False
    // when the exchange failed; verlassen then tells that the user left its
    // wait, beantwortet that the server answered with a message.
    bool sendeArtikelAnfrage(const PelmoraArtikelAnfrage &anfrage, PelmoraArtikelListe &liste, bool warnen,
                             bool *verlassen = nullptr, bool *beantwortet = nullptr);
    // The article is in the basket at that index already: take it again?
    // In an import the user may answer for all further lines at once, and
    // "Abbrechen" ends the import.
    int frageDuplikat(const PelmoraArtikelWrapper &artikel, int index);
    // Runs a question of the road. While an import runs the question also
    // offers to end the whole import (a button beside neben); the result is
    // then ImportBeendet, and the road stops.
    int frageImDialog(QDialog &dialog, QWidget *neben);
    // A notice of the road; in an import it also offers to end the whole
    // import, and says true when the user did.
    bool zeigeImportHinweis(const QString &text);
    // Asks the server for the add-on articles that the lines of an import
    // offered, so that the report names them by number.
    void benenneZusatzartikel(KordoImportBericht &bericht);
    // How the road of an import's batches ended.
    enum class ImportEnde { Fertig, Abgebrochen, Fehler };
    // The one road of an import's batches (a CSV file, the outside baskets):
    // every batch is asked at the server before the first article goes in,
    // then vorUebernahme runs and the answers are taken in, under the
    // caller's progress dialog, which counts the lines and can stop either
    // half, and keeps its last word for the report; what is
    // in the basket by then stays, and the report files the rest under its
    // indexes. Fehler: the server could not be asked, the basket is as it
    // was and the user has been told. Time grows with the lines.
    ImportEnde importiereStapel(const QList<PelmoraArtikelAnfrage> &stapel, KordoImportBericht &bericht,
                                const QMap<int, QStringList> *texte, int interaktiv, TzProgressDialog &fortschritt,
                                const std::function<void()> &vorUebernahme);

    std::unique_ptr<Ui::WidKordoArtikelAnfrage> ui;
    // Set while the cursor waits in the quantity cell of a new article.
    bool mengeEingabeOffen = false;
    // Ends of look-ups told to zeigeSuchEnde so far: a look-up that went by
    // without telling one (a choice of substitutes left, a quantity no line
    // can carry) ends as one that added nothing.
    int m_suchEnden = 0;
    // How the last look-up ended.
    SuchEnde m_letztesSuchEnde = SuchEnde::Verlassen;
    // The line whose quantity the keys typed during the last look-up were
    // meant for: the one it brought or raised, -1 where it brought none;
    // none once the keys typed ahead after it have been handed over.
    std::optional<int> m_vorausMengenZeile;
    // Keys a person typed ahead during a look-up, up to their Enter (or the
    // last of them): a quantity goes into the quantity cell of the line the
    // look-up brought, as typed (his Enter takes it); where it brought none,
    // the quantity goes nowhere, as no line was meant. True when taken; an
    // article number goes on to the number field.
    bool nimmVorausgetippt(const QString &text, bool mitEnter);
    class SuchAbschluss
    {
    public:
        explicit SuchAbschluss(WidKordoArtikelAnfrage *tab) : m_tab(tab), m_vorher(tab->m_suchEnden) {}
        ~SuchAbschluss();
        SuchAbschluss(const SuchAbschluss &) = delete;
        SuchAbschluss &operator=(const SuchAbschluss &) = delete;

    private:
        WidKordoArtikelAnfrage *m_tab;
        int m_vorher;
    };
    // Keys typed after a number's Enter until its line is shown (a scanner's
    // next numbers): given to the number field after the look-up, never to
    // the quantity cell or a question of the look-up.
    TzVorauseingabe *m_vorauseingabe = nullptr;
    // What is typed into the quantity cell while it awaits a new line's
    // quantity: a text that is no quantity is the clerk's next number.
    KordoMengenZelle *m_mengenZelle = nullptr;
    // Open bulk runs, and the row the cursor goes to when the last ends (-1:
    // none).
    int sammelEbenen = 0;
    int sammelFokus = -1;
    // What the end of the bulk run has to do.
    bool sammelSummen = false;
    bool sammelSpalten = false;
    bool sammelBreiten = false;
    bool sammelTitel = false;
    // The table is drawn (false while a bulk run holds it back).
    void zeichneTabelle(bool an);
    // The totals below the table, counted now, also in a bulk run.
    void zeigeSummen();
    QString warenkorbName;
    KordoWarenkorb warenkorb;
    QStringList m_versandVermerke;
    // The records whose order the question before closing the tab named.
    QStringList m_erklaerteVermerke;
    // What the clerk entered in the last order dialog of this basket whose
    // "Senden" made no order for some supplier (records never written): the
    // next dialog on the same lines opens with it.
    QList<KordoVersandVermerk> m_eingaben;
    std::function<PelmoraBelegListe()> m_bekannteBelege;
    KordoLieferantenVorgabe lieferantenVorgabe;
    KordoZeilenBuch zeilenBuch;
    KordoSummenBuch summenBuch;
    // The busy indicator around the tab's own server work. Dialogs of that
    // work pause it (BusyPause); dialogs opened outside it leave it alone.
    // Only the outermost level switches the indicator: an inner level would
    // process events for nothing, once per batch of a long import.
    void setBusy(bool an);
    class BusyPause
    {
    public:
        // Every level of the tab pauses: its dialogs never run under the
        // busy popup, however deep the work that opens them, and the
        // progress of an import steps aside.
        explicit BusyPause(WidKordoArtikelAnfrage *tab);
        ~BusyPause();
        BusyPause(const BusyPause &) = delete;
        BusyPause &operator=(const BusyPause &) = delete;

    private:
        WidKordoArtikelAnfrage *m_tab;
        int m_ebenen;
        QPointer<TzProgressDialog> m_fortschritt;
    };
    int busyEbenen = 0;
    // Column widths: rows drawn since the last fit, or all of them after the
    // table was filled anew.
    void passeSpaltenAn();
    QList<int> breitenOffen;
    bool breitenAlle = true;
    // Set while the road works on the answer to its own follow-up query, so
    // that an article the server still does not price is not asked again.
    int nachfrageTiefe = 0;
    // While a document is copied into the basket: the articles it holds. Its
    // lines come as they are, so an add-on among them is not offered again
    // with its main article.
    QSet<int> m_kopierteArtikel;
    // While an import runs: what became of each of its lines, by query
    // index. Null for the lookups of single articles.
    KordoImportBericht *m_importBericht = nullptr;
    // Whether an import runs, the answer to the duplicate question that the
    // user gave for all its further lines (-1: none yet), whether he ended the
    // whole import from one of its questions, and its progress dialog, which
    // steps aside while a question is open.
    // Why the last article request of sendeArtikelAnfrage failed, in the
    // words the user reads first (PelmoraClientConnector::getAusfallText).
    QString m_anfrageAusfall;
    bool m_importLaeuft = false;
    int m_duplikatFuerAlle = -1;
    bool m_importBeendet = false;
    QPointer<TzProgressDialog> m_importFortschritt;
    // The remarks of a file of the client's own export, by the query index
    // of the line they follow: they go in behind that line's article, unless
    // the article brought the same text itself (its sales text).
    const QMap<int, QStringList> *m_importTexte = nullptr;
    void fuegeImportTexteAn(int index, int anzahlVorher, bool mitSummen);
    // Sets these up for one import and clears them when it ends.
    class ImportLauf
    {
    public:
        ImportLauf(WidKordoArtikelAnfrage *tab, KordoImportBericht *bericht, TzProgressDialog *fortschritt,
                   const QMap<int, QStringList> *texte = nullptr);
        ~ImportLauf();
        ImportLauf(const ImportLauf &) = delete;
        ImportLauf &operator=(const ImportLauf &) = delete;

    private:
        WidKordoArtikelAnfrage *m_tab;
    };
};
