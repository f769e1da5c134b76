#pragma once

#include "client/catalogues/externerwarenkorbartikel.h"
#include "client/catalogues/webbasket.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <memory>

class QFile;
struct FeldFehler;
class WebBasket;

// The basket of one configured outside catalogue system: read from the
// system's basket file or fetched from its service when the reader is built,
// then offered to the user for take-over, and emptied at its source once the
// user took it over. A reader of system type 0 reads nothing and only holds
// the target file of a basket export (exportieren).
//
// The class is also the catalogue of the outside system types: display name
// and import kind (how the basket is fetched) per type id.
class ExternerWarenkorb
{
    Q_DECLARE_TR_FUNCTIONS(ExternerWarenkorb)

public:
    enum ImportArt {
        ImportKeine = 0,
        ImportTecDoc = 1,
        ImportCentro = 2,
        ImportRepDoc = 3,
        ImportTecCatOnline = 4,
        ImportMdm = 5,
        ImportArmin = 6,
        ImportDvse = 7,
        ImportNextis = 8,
        ImportPartsFinder = 9,
        ImportAutoteilepilot = 10,
        ImportScania = 11,
        ImportVidiKat = 12
    };

    enum ExportArt {
        ExportTecDoc = 0,
        ExportCsv = 1
    };

    ExternerWarenkorb(int typ, const QString &ort, bool herstellerMatch, bool reverse, int lieferantenNummer,
                      bool ignoreEK, int nr, const QString &user, const QString &pass, const QString &subPass,
                      const QString &knr);
    ~ExternerWarenkorb();

    ExternerWarenkorb(const ExternerWarenkorb &) = delete;
    ExternerWarenkorb &operator=(const ExternerWarenkorb &) = delete;

    static QString getName(int typ);
    static int getImportArt(int typ);
    // The types the settings page offers.
    static QSet<int> getTypen();
    // Lets the catalogue-system settings build readers of this class; run
    // once at program start.
    static void anmelden();

    int getTyp() const { return typ; }
    bool isHerstellerMatch() const { return herstellerMatch; }
    bool isOk() const { return ok; }
    QString getFehlerText() const { return fehlerText; }
    // Why reading or emptying failed (WebBasket::FehlerArt); KeinFehler
    // while there is no error text.
    int getFehlerArt() const { return fehlerText.isEmpty() ? WebBasket::KeinFehler : fehlerArt; }
    // How the user knows the system: the name of its entry, else the name
    // of its type.
    QString getBezeichnung() const;
    void setBezeichnung(const QString &name) { bezeichnung = name.simplified(); }
    // Whom a wait for this catalogue names: "Katalogsystem „Name“".
    static QString getWartenName(int typ, const QString &name);
    // The reader of a catalogue that was not waited for to the end (the user
    // left the wait, or it did not answer in time): no articles, and the
    // error text says why. The kind of error is that of the source when it
    // did not answer in time; a wait the user left blames neither the file
    // nor the connection. A fetch that empties its source and was already
    // under way (abrufUnterwegs) may have cost the basket there, whichever
    // way the wait ended: that is its kind of error.
    static ExternerWarenkorb *createNichtGewartet(int typ, const QString &name, const QString &grund,
                                                  bool zeitUeberschritten, bool abrufUnterwegs = false);
    // Made by createNichtGewartet: the catalogue gave no answer, so asking
    // it again is asking it for the first time.
    bool isNichtGewartet() const { return nichtGewartet; }
    // Stands in the take-over window for a reader whose basket is being
    // fetched: no articles, and it tells that it is being fetched.
    static ExternerWarenkorb *createInAbholung(int typ, const QString &name);
    // The vehicle the TecDoc records named last.
    QString getFahrzeug() const { return fahrzeug; }
    // The basket file actually read (for a folder: the newest matching file).
    QString getDateiPfad() const;

    int count() const { return artikel.count(); }
    const ExternerWarenkorbArtikel &getArtikel(int row) const { return artikel.at(row); }
    QString getArtikelnummer(int row) const { return artikel.at(row).artikelnummer; }
    QString getBeschreibung(int row) const { return artikel.at(row).beschreibung; }
    QString getEAN(int row) const { return artikel.at(row).ean; }
    QString getHersteller(int row) const { return artikel.at(row).hersteller; }
    int getEinspeiserID(int row) const { return artikel.at(row).einspeiserId; }
    Menge getMenge(int row) const { return artikel.at(row).menge; }
    QString getHaendlernummer(int row) const;

    void addArtikel(const QString &artikelnummer, const QString &beschreibung, const QString &hersteller,
                    const Menge &menge, const Preis &listenpreis, const Preis &einkaufspreis, const QString &ean,
                    int einspeiserId, const QString &haendlernummer, const Preis &pfand);
    // A remark line of the client's basket, for the CSV export.
    void addText(const QString &text);

    // A source whose fetch empties the basket at the server is not fetched
    // when the reader is built: abholen fetches it when the user takes it
    // over. Until then the reader holds only what an earlier fetch left
    // behind unconfirmed (see bestaetigeUebernahme).
    bool isAbholungOffen() const { return abholungOffen; }
    bool abholen();
    // The articles are in the client's basket now: the copy kept of a basket
    // that its source emptied on fetching is dropped. Other sources keep
    // nothing and return true.
    bool bestaetigeUebernahme();

    // Empties the basket at its source. A basket file is emptied only when
    // it was read successfully and has not changed since. The notes of
    // articles taken over go with it.
    bool clearWarenkorb();

    // Articles taken over into the client's basket while the basket stayed
    // at its source (it also held articles the user did not take, or the
    // take-over stopped half-way) are noted on this workstation, so that the
    // next take-over does not offer them as new. A row is noted when the
    // basket was read.
    bool isUebernommen(int row) const { return row >= 0 && row < uebernommen.size() && uebernommen.at(row); }
    int getUebernommenAnzahl() const { return int(uebernommen.count(true)); }
    // Notes these rows as taken over, besides those noted when the basket
    // was read (each call replaces what the one before added); rows the
    // source no longer holds drop out of the note. False when the note
    // could not be written.
    bool vermerkeUebernommen(const QList<int> &rows);

    // One row of a take-over, in the order the take-over puts the rows into
    // the client's basket: the outside basket it comes from (its place among
    // the take-over's baskets) and its row there, the article numbers it may
    // arrive under (getVergleichsnummer) and the quantity taken.
    struct UebernahmeZeile
    {
        int quelle = -1;
        int zeile = -1;
        QStringList nummern;
        double menge = 0.0;
    };
    // Before a take-over puts the rows of the plan into the client's basket
    // this basket's rows (those of source quelle) are noted as on their way,
    // which is not taken over: a take-over killed on the way leaves the note
    // behind, and the next reading of the basket asks the client's baskets
    // which of them arrived (gleicheLaufendeAb). The note keeps the whole
    // plan, the rows of every source in their order, and vorher: how many
    // pieces of each article number the client's baskets held before.
    // vermerkeUebernommen ends the note.
    bool vermerkeLaufend(int quelle, const QList<UebernahmeZeile> &plan, const QHash<QString, double> &vorher);
    // Rows noted on their way by a take-over that never ended.
    bool hasLaufende() const { return laufend.contains(true); }
    // jetzt: the pieces of the client's baskets now, by article number. What
    // they hold of a number beyond what they held before came with the
    // take-over, row after row in the plan's order, each row with its whole
    // quantity (a row merged into a line already there counts by its pieces
    // too). A row of this basket it reaches counts as taken over from now
    // on; the others are offered again, and so is every row of a note that
    // knows no plan.
    void gleicheLaufendeAb(const QHash<QString, double> &jetzt);
    // An article number as the note compares it: without blanks, in capitals.
    static QString getVergleichsnummer(const QString &nummer);

    bool exportieren(int art, const QString &bearbeiter, bool anhaengen);
    // The header line of the CSV export; the basket's CSV import knows a file
    // of this client by it.
    static QString getCsvKopf();

    // The folder in which fetched baskets wait for their take-over.
    static QString getAblageVerzeichnis();

private:
    // A reader without a source that stands for the catalogue of that type
    // and name in the take-over window.
    static ExternerWarenkorb *createStellvertreter(int typ, const QString &name);
    // Reads the basket file (for a folder: its newest basket file) under a
    // wait the user may leave. True with the content when it was read;
    // false when there is no basket file (ok is set then: an empty basket),
    // when the user stopped waiting (the error text says so) or when it
    // could not be read.
    bool leseDatei(int importArt, QByteArray *inhalt);
    void liesTextDatei(int importArt);
    void liesXmlDatei(int importArt);
    void liesTecCatOnline(int nr, const QString &user, const QString &pass);
    void liesArmin(int nr, const QString &user);
    void setzeDatei();
    bool dateiUnveraendert() const;
    QUrl getQueryUrl() const;
    void setQueryWert(const QString &name, const QString &wert);
    QString getAblageDatei(const QString &schluessel) const;
    bool ladeAblage();
    bool speichereAblage();
    QByteArray baueTecDocDatei(const QString &bearbeiter, FeldFehler &fehler);
    // Marks the rows the note names, each line of the note once.
    void leseVermerk();
    bool leereQuelle();
    QByteArray baueCsvDatei(bool mitKopf) const;

    int typ;
    QString ort;
    bool herstellerMatch = true;
    bool reverse = false;
    int lieferantenNummer = 1;
    bool ok = false;
    QString fehlerText;
    int fehlerArt = WebBasket::KeinFehler;
    QString bezeichnung;
    bool ignoreEK = false;
    std::unique_ptr<QFile> datei;
    std::unique_ptr<QUrl> url;
    std::unique_ptr<WebBasket> webBasket;
    QString fahrzeug;
    ExternerWarenkorbArtikelListe artikel;

    // What the file held when it was read, to see a change before emptying it.
    QByteArray dateiPruefsumme;
    // The basket file read was a plain file (not a pipe).
    bool dateiGewoehnlich = false;
    // There was no basket file: an empty basket, which knows nothing of the
    // rows the note names.
    bool dateiFehlt = false;
    // The query of url, each value percent-encoded, in order.
    QList<QPair<QString, QString>> query;
    // Access data that travels in the request body, never in the address.
    QByteArray postDaten;
    bool abholungOffen = false;
    bool nichtGewartet = false;
    QString ablageDatei;
    // The note of articles taken over, and which rows it names.
    QString vermerkDatei;
    QVector<bool> uebernommen;
    // The rows of a take-over that never ended, the pieces per number the
    // client's baskets held when it began, and its plan: per row the
    // numbers, the quantity and, for this basket's own rows, their note key.
    struct PlanZeile
    {
        QStringList nummern;
        double menge = 0.0;
        QByteArray schluessel;
    };
    QVector<bool> laufend;
    QHash<QString, double> laufendVorher;
    QList<PlanZeile> laufendPlan;
    bool schreibeVermerk(const QList<int> &rows, const QList<int> &unterwegs, const QHash<QString, double> &vorher,
                         const QList<PlanZeile> &plan);
    // The note holds a part per basket file read (a folder holds several,
    // read one at a time), by the file's path; a source without a file has
    // one part. False when the note is there and cannot be read: it is then
    // not written over.
    QString getVermerkSchluessel() const;
    bool leseVermerkDatei(QJsonObject *ganz) const;
    QJsonObject getVermerkTeil(const QJsonObject &ganz) const;
    // Replaces this basket's part (an empty one drops it); the note goes
    // when no part is left.
    bool schreibeVermerkTeil(const QJsonObject &teil);
};
