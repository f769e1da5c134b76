#pragma once

#include "demo/demosortiment.h"
#include "protocol/client/multiplexerlieferant.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "utils/gewicht.h"
#include "utils/tzversion.h"

#include <QDate>
#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class PelmoraAuftrag;
class PelmoraAuftragsAnfrage;
class PelmoraBeleg;
class WebZustellGebuehr;
class PelmoraBelegAnfrage;
class PelmoraPosition;
class QPainter;

// The answering side of the demo's ordering server: it answers every request
// kind the client sends from the demo assortment and keeps what the customer
// creates (orders, inquiries, credit notes, complaints, remarks) in an SQLite
// file, so a restarted demo shows it again. The transport (HTTP, gzip, the
// message frame) is not its business: it takes the request kind, the
// customer's log-in and the content, and gives the content of the reply or a
// server message.
class DemoBestellServer
{
public:
    struct Kunde
    {
        int nummer = 0;
        QString passwort;
        QString name;
        QString ort;
        // Orders also from outside suppliers (the multiplexer mode).
        bool multiplexer = false;
    };

    struct Antwort
    {
        QString inhaltXml;     // the content element, empty for none
        QString fehlermeldung; // the server's message, empty for none
        bool einElement = false; // inhaltXml was written as one well-formed element
    };

    // The documents live in the SQLite file at datenbankPfad; the assortment
    // and the configuration come from the demo's built-in data.
    explicit DemoBestellServer(const QString &datenbankPfad);
    ~DemoBestellServer();
    DemoBestellServer(const DemoBestellServer &) = delete;
    DemoBestellServer &operator=(const DemoBestellServer &) = delete;

    // Opens (and on first use fills) the database; false with a message.
    bool oeffne(QString *fehler);
    // Before oeffne: the database starts from the demo data again (the
    // demo's "--neu"), what the customers made goes. Its document numbers
    // go on above the highest the database gave, as a real server's do: a
    // client keeps the numbers of the documents it sent, and a number given
    // again would be taken for one of them. False with a message when the
    // old database cannot be removed.
    bool setzeZurueck(QString *fehler);

    static QList<Kunde> getKunden();
    const DemoSortiment &getSortiment() const { return m_sortiment; }
    // For tests and trials, before oeffne: the assortment from another table
    // (DemoSortiment::getStandardTabelle changed); false with a message.
    bool setSortiment(const QString &tabelle, QString *fehler);
    // For tests and trials: changes the configuration the server hands out
    // and books by (its behaviour: gross prices, the customer's discount).
    void aendereKonfiguration(const std::function<void(QDomDocument &)> &aendern);
    // For tests and trials: the customer's order delivered, every line of
    // it, as the wholesaler's stock does it; it leaves the pending
    // documents. False when there is no such order.
    bool liefereAus(int kunde, int auftragId);

    // One request: its kind (the path without "/"), the log-in of its
    // message and its content (a null document when it has none). The
    // request without a kind (the client's question for an update) gets an
    // empty content: the frame's "kordoversion" answers it.
    Antwort beantworte(const QString &requestKey, const QString &login, const QString &passwort,
                       const QDomDocument &inhalt);

    // The client version the demo offers in the frame of every reply: the
    // one built with it, so that the client's update finds no newer version.
    static TzVersion getKordoVersion();

private:

    struct Gespeichert
    {
        int id = 0;
        int kunde = 0;
        int typ = 0;
        QString xml;
        // Read without its lines (ladeBelege with nurKoepfe): the text
        // without them and their states instead of xml.
        QString kopf;
        QSet<int> zeilenStatus;
        bool nurKopf = false;
    };

    // The configuration; a content of the customer's is the supplier list
    // of the multiplexer settings, which is kept first.
    Antwort config(const Kunde &kunde, const QDomDocument &inhalt);
    void fuegeMultiplexerHinzu(QDomDocument &config, const Kunde &kunde) const;
    // The outside suppliers as the customer saved them, by id: access data,
    // links of the delivery charges and hint.
    QMap<int, MultiplexerLieferant> ladeLieferanten(int kunde) const;
    bool speichereLieferanten(int kunde, const QList<MultiplexerLieferant> &lieferanten);
    Antwort artikel(const Kunde &kunde, const QDomDocument &inhalt) const;
    Antwort belege(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort auftrag(const Kunde &kunde, const QDomDocument &inhalt);
    // An order or inquiry of new lines, or lines of an inquiry now ordered.
    Antwort bestelle(const Kunde &kunde, const PelmoraAuftragsAnfrage &anfrage);
    // Runs a step that books in one transaction. Its answer stands only
    // when the commit worked; otherwise nothing of it stays and the answer
    // is the error text with the database's reason, never a document the
    // database does not hold.
    Antwort gebucht(const QString &fehler, const std::function<Antwort()> &schritt);
    Antwort gutschrift(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort belegUpdate(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort bemerkung(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort kundenwechsel(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort tourfahrten(const QDomDocument &inhalt) const;
    Antwort positionen(const Kunde &kunde, const QDomDocument &inhalt) const;
    Antwort reklamation(const Kunde &kunde, const QDomDocument &inhalt);
    Antwort reklamationen(const Kunde &kunde) const;

    // The documents: stored as the protocol's "beleg" element.
    bool legeBelegeAn(const Kunde &kunde, QString *fehler);
    int naechsteId();
    // xml: when given, receives the text stored.
    bool speichere(const PelmoraBeleg &beleg, int kunde, bool verrechnet, QString *xml = nullptr);
    // With ids, only the documents of those ids.
    QList<Gespeichert> ladeBelege(int kunde, int typ = 0, bool nurKoepfe = false, const QList<int> &ids = {}) const;
    // The head and the lines' states of each document stored without them.
    bool ergaenzeKoepfe(QString *fehler);
    Gespeichert ladeBeleg(int kunde, int typ, int id) const;
    // gelesen, when given, gets the document as the check read it (null
    // when it read none).
    bool passt(const Gespeichert &beleg, const PelmoraBelegAnfrage &anfrage, int index,
               PelmoraBelegWrapper *gelesen = nullptr) const;
    // What is credited or complained about can no longer be returned or
    // complained about: lowers the open credit quantity of the line in the
    // document of quelle, kept changed in geaendert (by document id) for the
    // caller to store in its transaction.
    static void mindereOffeneMenge(QHash<int, Gespeichert> &geaendert, const Gespeichert &quelle,
                                   const PelmoraPosition &zeile, const Menge &menge);
    bool speichereGeaenderte(const QHash<int, Gespeichert> &geaendert, int kunde);
    // A line of the assortment's article at the quantity and status, at the
    // net price of one piece, of the order with that number.
    PelmoraPosition artikelPosition(int id, const DemoArtikel &artikel, const Menge &menge, int status,
                                    const Preis &einzelNetto, const QString &auftragsnummer = QString()) const;
    // A line of costs: the whole amount takes the document's discount unless
    // the share rabattierbar says otherwise.
    PelmoraPosition kostenPosition(int id, int typ, const QString &text, const Preis &netto,
                                   const Prozent &rabattierbar = Prozent(100.0)) const;
    // The levy (21, per piece) or procurement costs (18, once) of an article
    // line of an order.
    PelmoraPosition nebenkostenPosition(int id, int typ, const QString &text, const DemoArtikel &artikel,
                                        const Preis &betrag, const Menge &menge, int status,
                                        const QString &auftragsnummer) const;
    // The document's net and gross totals from its lines and its discount.
    void setzeSummen(PelmoraBeleg &beleg) const;
    // The delivery the order request chose: its charges, pickup or
    // delivery, the tour and the desired date.
    // A supplier's order carries only the charges the customer's
    // configuration links to one of that supplier's own fees.
    // ware: a document holding the lines the charges are for.
    void setzeZustellung(PelmoraAuftrag &auftrag, const PelmoraAuftragsAnfrage &anfrage, const PelmoraBeleg &ware,
                         const Gewicht &gewicht, bool gefahrgut, bool sperrgut, int kunde = 0,
                         int lieferantId = 0);
    // The links of the customer's charges to the supplier's own fees, as
    // the customer's configuration hands them out.
    QList<QPair<int, int>> lieferantenLinks(int kunde, int lieferantId) const;
    static bool istAbholung(const WebZustellGebuehr &gebuehr);
    void notiereWunschlieferdatum(PelmoraAuftrag &auftrag, const PelmoraAuftragsAnfrage &anfrage);
    // The document's print output of that kind (PelmoraBelegAnfrage::Druckausgabe):
    // its PDF or its pages; nothing for none.
    void setzeDruckausgabe(PelmoraBeleg &beleg, int druckausgabe) const;
    QByteArray pdf(const PelmoraBeleg &beleg) const;
    QList<QByteArray> druckseiten(const PelmoraBeleg &beleg) const;
    // Lays the document out on A4 pages at the resolution and draws each
    // page with the painter seiteBeginnen gives for it (null stops).
    void zeichneSeiten(const PelmoraBeleg &beleg, int dpi,
                       const std::function<QPainter *(int seite)> &seiteBeginnen) const;
    QString belegHtml(const PelmoraBeleg &beleg) const;
    // The heading of the document's print and the title of its PDF: its
    // kind and number ("Gutschrift RK-5134").
    static QString belegTitel(const PelmoraBeleg &beleg);

    QString m_pfad;
    QString m_verbindung;
    // The highest number handed out: by a database at m_pfad before
    // setzeZurueck, or by this server. Numbers go on above it, whatever a
    // counter rolled back says.
    int m_nummernAb = 0;
    DemoSortiment m_sortiment;
    QDomDocument m_config;
    PelmoraConfig m_pelmoraConfig;
};
