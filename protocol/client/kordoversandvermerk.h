#pragma once

#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmorareklamation.h"
#include "protocol/model/webadresse.h"
#include "utils/menge.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class PelmoraClientRequest;

// The record of a send to the server that changes something there (an order,
// a credit note, a complaint, a remark with pictures), kept in the client settings from just
// before the request goes out until its outcome is known. A send cannot be
// taken back; with the record, a send that was interrupted (the client
// killed, the wait stopped by the user, a time-out, a connection that broke
// after the request went out) is recognised afterwards and not simply
// repeated: the server may have carried it out.
//
// How callers use it:
//
//     KordoVersandVermerk vermerk =
//         KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, warenkorbName);
//     vermerk.setReferenz(bestellnummer);         // what the user typed, if anything
//     vermerk.addZeile(artikelId, artikelnummer, menge);
//     vermerk.beginne();                          // on disk before the request goes out
//     ... send ...
//     if (answered, refused or never sent)        // the outcome is known
//         vermerk.entferne();
//     else                                        // PelmoraClientRequest::isErgebnisUnbekannt
//         vermerk.setUnbekannt(request.getFehler());
//
// Whoever holds what was sent (the basket tab, a dialog's entries) keeps the
// record's id with it (in the crash copy too) and, before sending the same
// again, looks among the server's documents for one the record fits
// (findeBelege over the pending documents, passtZu), shows what it found
// (getBeschreibung, getGrund) and sends again only when the user confirms;
// then, or when the user throws the entries away, gibFrei, which keeps the
// record of another customer whose entries were taken over for that
// customer's next log-in.
//
// Which document a send of an order made is decided in one place, gleicheAb,
// and never by a clock: a record takes a document only when it is certain,
// that is when the record knows which of the customer's orders existed as
// its send began (the server's list read for that send), exactly one order
// of its lines came since, no other open record could have made it, and it
// is none of the documents this client knows to be its own (getEigene: the
// answers of sends that came back, documents a record took, documents moved
// to the customer by "Kunde wechseln…"). Otherwise the clerk is shown the
// candidates (getKandidaten) and says which, if any, was the send. Tests:
// tst_kordoversandvermerk (entscheidung, ausgeschlossene) and, every road
// that books against the demo server behind a relay that loses answers,
// refuses connections or freezes (the records, the lines and the questions
// at the next log-in), tst_versandrelais (wessenAuftrag, auftrag, ...).
//
// At the next start uebernimmUnterbrochene turns the records still under way
// (the client died in the middle of a send) into records of unknown outcome
// with the reason "Pelmora kordo wurde während des Sendens beendet.".
//
// Records are kept in the settings group "Versandvermerk", one compact JSON
// text per id.
class KordoVersandVermerk
{
    Q_DECLARE_TR_FUNCTIONS(KordoVersandVermerk)

public:
    // What was sent; the key text is what the settings keep.
    enum Art {
        Auftrag = 1,    // an order or inquiry from a basket
        Gutschrift = 2, // a credit-note request
        Reklamation = 3, // a complaint
        Bemerkung = 4,  // a remark with pictures added to a document
        Kundenwechsel = 5 // a document moved to the customer of another profile
    };

    enum Zustand {
        Unterwegs = 0, // the request is on its way (or the client died meanwhile)
        Unbekannt = 1  // it ended without the client learning the outcome
    };

    // One line of what was sent: an article by id (or, unknown to the
    // server, by number) with its quantity; a line of a document (credit
    // note, complaint) by its id.
    struct Zeile
    {
        int artikelId = 0;
        QString artikelnummer;
        Menge menge;
        int positionsId = 0;
        // Of a document line (credit note): its maker, whether it is a
        // deposit part, and how much of it was open for credit when the
        // first send began; what the server says is open now is compared
        // with this, never with a copy of the line read since.
        QString hersteller;
        bool pfand = false;
        Menge offen;
    };

    KordoVersandVermerk() = default;

    // A new record of this kind for what the user knows as quelle (a basket's
    // name, a dialog), begun now, for the current profile and customer.
    static KordoVersandVermerk erstelle(Art art, const QString &quelle);

    bool isGueltig() const { return !m_id.isEmpty(); }
    QString getId() const { return m_id; }
    Art getArt() const { return m_art; }
    QString getQuelle() const { return m_quelle; }
    // The user's own reference of the send (the order number typed in the
    // order dialog); empty when there was none.
    QString getReferenz() const { return m_referenz; }
    void setReferenz(const QString &referenz) { m_referenz = referenz.trimmed(); }
    // Of an order: what the clerk had chosen and typed in the order dialog
    // besides the order number, so that the dialog opens with it when the
    // same lines go again instead of empty (a repeat without the orderer or
    // with a delivery charge the clerk had avoided costs the customer). A
    // record kept by an older client has none (gesetzt false).
    struct Bestellangaben
    {
        bool gesetzt = false;
        QString besteller;
        QString bemerkung;
        QString kommission;
        int zustellGebuehrId = -1; // none chosen
        int tourFahrtId = 0;       // no departure chosen
        QDateTime tourAbfahrt;
        QDate wunschlieferdatum;   // none asked for when invalid
        bool ersatzartikel = false;
        // Empty (WebAdresse::isLeer) where the order went without one.
        WebAdresse rechnungsadresse = WebAdresse(WebAdresse::Rechnungsadresse);
        WebAdresse lieferadresse = WebAdresse(WebAdresse::Lieferadresse);
    };
    Bestellangaben getBestellangaben() const { return m_bestellangaben; }
    void setBestellangaben(const Bestellangaben &angaben);
    // For an order: the supplier it went to (0 the wholesaler itself).
    int getLieferantId() const { return m_lieferantId; }
    void setLieferantId(int lieferantId) { m_lieferantId = lieferantId; }
    // An inquiry rather than an order.
    bool isAnfrage() const { return m_anfrage; }
    void setAnfrage(bool anfrage) { m_anfrage = anfrage; }
    // When the send began (UTC).
    QDateTime getBeginn() const { return m_beginn; }
    QString getProfil() const { return m_profil; }
    int getKunde() const { return m_kunde; }
    QString getServer() const { return m_server; }
    QList<Zeile> getZeilen() const { return m_zeilen; }
    void addZeile(int artikelId, const QString &artikelnummer, const Menge &menge, int positionsId = 0);
    void addZeile(const Zeile &zeile) { m_zeilen.append(zeile); }
    // What was there when the send began, by id: of a complaint the
    // complaints about its line the clerk's list held, of an order the
    // documents of the same lines the clerk was shown or the server listed.
    // None of them is ever what became of this send; only one the server
    // lists besides them may be.
    QList<int> getVorhandene() const { return m_vorhandene; }
    void setVorhandene(const QList<int> &ids) { m_vorhandene = ids; }
    // Of an order: the orders of the list (read with or without their
    // lines), kept as those that were there when it began. gelesen: the
    // list is the server's, read for this send; without it the record
    // knows that it does not know what was there, and takes no document by
    // itself.
    void setVorhandeneBelege(const PelmoraBelegListe &liste, bool gelesen);
    bool isVorhandeneGelesen() const { return m_vorhandeneGelesen; }
    // The document is not what became of the send (shown to the clerk
    // before it began).
    void addVorhandenen(int id);
    // The same basket went before, in sends of unknown outcome the clerk
    // sent this one over ("Trotzdem senden"): the record keeps when they
    // began, their records (which stay until their own outcome is known)
    // and the lines each sent, and what was there as the first of them
    // began, so that an order of the lines that came since is named as one
    // they may have made, never as one that was there before, and a
    // quantity changed since is named as changed. (A record of an older
    // client kept only when they began: their records went as it began.)
    void setFruehere(const KordoVersandVermerk &vorher);
    QList<QDateTime> getFruehere() const { return m_fruehere; }
    // The ids of the records of those earlier sends, as far as kept.
    QStringList getFruehereIds() const;
    // How often the lines went from the basket, this send included.
    int getSendungen() const { return int(m_fruehere.size()) + 1; }
    // What differs between the lines of an earlier send (vorher) and those
    // of a later one or of the basket now (jetzt), article by article, with
    // jetztWort naming the later ("jetzt"): "OC 90: damals 3 Stück, jetzt
    // 1 Stück", a line left out or added; empty when they are the same.
    static QStringList getAenderungen(const QList<Zeile> &vorher, const QList<Zeile> &jetzt,
                                      const QString &jetztWort);
    // The lines were sent again from their basket and ordered by a later
    // send of this client (the orders' numbers) while this send's outcome
    // stayed unknown: an order this send makes after all is a second order
    // of them, named as such.
    void setErneutBestellt(const QStringList &belegnummern);
    QStringList getErneutBestellt() const { return m_erneutBestellt; }
    // Of a credit note, complaint or remark: the same went again while this
    // send's outcome stayed unknown, and the server recorded that later send
    // (spaeter) as belegnummer (of a complaint, belegId its id). The record
    // keeps it apart from what this send makes: the quantities the later one
    // credited are no longer open for this one, the later complaint was not
    // this send's, one remark of the same words is the later one's. What this
    // send still makes is named as a second one (getErneutBestellt).
    void setSpaeterErfasst(const KordoVersandVermerk &spaeter, const QString &belegnummer, int belegId = 0);
    // "am 05.03.2026 um 10:00 Uhr": when the send began, as the clerk reads it.
    QString getGesendetAm() const;
    // The same of any moment (UTC).
    static QString getAmUm(const QDateTime &zeit);
    // "zwei", "drei" …: how many orders hold the same lines, as a sentence
    // counts them.
    static QString getAnzahlText(int anzahl);
    // The clerk said that this document was not what became of the send.
    void addAbgelehnten(int id);
    // The document the record took, named to the clerk: once the record
    // goes, it is one of the client's own documents (getEigene).
    int getGenommen() const { return m_genommen; }
    // text: the order as the clerk reads it (getBelegMitZeilen), for what
    // is said of this send once its order is no longer listed beside it.
    void setGenommen(int id, const QString &text = QString());
    QString getGenommenText() const { return m_genommenText; }
    // The orders the earlier sends of the basket made (setFruehere), as far
    // as they were known as those sends' own when this one began, each
    // "A-5144 vom …: OC 90 (2 Stück) aus dem Senden am … um … Uhr".
    QStringList getFruehereAuftraege() const;
    // The earlier sends the record keeps (setFruehere), oldest first: each
    // with its record's id, when it began, the lines it sent and the order
    // it was known to have made when this one began (empty when none).
    struct FruehereSendung
    {
        QString id;
        QDateTime beginn;
        QList<Zeile> zeilen;
        QString auftrag;
    };
    QList<FruehereSendung> getFruehereSendungen() const;
    // The server answered the send with this document: the record names it
    // and the document is the client's own (getEigene) in one write of the
    // settings file, so that a start after a kill at any moment finds the
    // document the record made and never reads the record as unanswered.
    // The holder releases the record only once the clerk has read the
    // success (the box acknowledged): a start after a kill before then names
    // the document as made but never shown (uebernimmUnterbrochene).
    // text: the document by its number (getBelegText), for every later
    // naming of this send; its lines are the record's.
    void setBeantwortet(int belegId, const QString &text = QString());
    bool isBeantwortet() const { return m_beantwortet; }
    // Of a credit note, complaint or remark: the server filed it. As
    // setBeantwortet, the record stays until the clerk has read so.
    void setErfasst();
    // Of a remark: the document it was added to (kind, id, number), its text
    // and how many pictures went with it.
    void setBemerkung(int belegTyp, int belegId, const QString &belegnummer, const QString &text, int bilder);
    int getBelegTyp() const { return m_belegTyp; }
    int getBelegId() const { return m_belegId; }
    QString getBelegnummer() const { return m_belegnummer; }
    QString getText() const { return m_text; }
    int getBildAnzahl() const { return m_bildAnzahl; }
    // Of a customer change: the document (setBemerkung without text) and the
    // customer and profile it was to go to.
    void setZielkunde(int kunde, const QString &profil)
    {
        m_zielKunde = kunde;
        m_zielProfil = profil;
    }
    int getZielkunde() const { return m_zielKunde; }
    QString getZielprofil() const { return m_zielProfil; }
    // The lines were taken over with their basket for another profile or
    // customer than the send's, who holds them now (both empty while the
    // send's own customer holds them). The send's customer is told where
    // they went and is never offered them back.
    void setUebernommen(const QString &profil, int kunde);
    QString getUebernommenProfil() const { return m_uebernommenProfil; }
    int getUebernommenKunde() const { return m_uebernommenKunde; }
    bool isUebernommen() const { return m_uebernommenKunde > 0 || !m_uebernommenProfil.isEmpty(); }
    // What the last look among the send's customer's documents found of it
    // (getBelegMitZeilen of each document it took or may have made) and
    // when: a look from where that customer's documents cannot be read
    // names it instead of nothing (gleicheAb keeps it).
    QStringList getZuletztGesehen() const { return m_gesehen; }
    QDateTime getZuletztGesehenUm() const { return m_gesehenUm; }
    // The customer who took the lines over ordered them, in these documents
    // (their numbers): should this send have made an order as well, both
    // customers are told, each with the order each made.
    void setUebernommenBestellt(const QStringList &belegnummern);
    QStringList getUebernommenBestellt() const { return m_uebernommenBestellt; }
    // The customer who ordered the lines was told that this send made an
    // order of them as well: the send's customer leaves no word for them.
    bool isUebernehmerGemeldet() const { return m_uebernehmerGemeldet; }
    void setUebernehmerGemeldet();
    // Words for a profile and customer about a send of another one, told at
    // their next log-in: that the lines they took over and ordered were
    // ordered by the send's customer as well. Kept apart from the records,
    // which go once their own customer has been told. A profile renamed
    // takes them with it.
    static void merkeHinweis(const QString &profil, int kunde, const QString &text);
    // Those kept, oldest first (plain text).
    static QStringList getHinweise(const QString &profil, int kunde);
    // The first anzahl of them were told.
    static void entferneHinweise(const QString &profil, int kunde, int anzahl);
    // The outcome was named to the user at a log-in; the record stays for
    // the look before the same lines are sent again.
    bool isGemeldet() const { return m_gemeldet; }
    void setGemeldet();
    Zustand getZustand() const { return m_zustand; }
    bool isUnbekannt() const { return m_zustand == Unbekannt; }
    // Why the outcome is unknown (the connector's text, or that the client
    // ended during the send).
    QString getGrund() const { return m_grund; }

    // Writes the record as under way. With sofort the settings file is
    // written at once; without, the caller's next write of the file (the
    // crash copy of the basket) takes it along. False when the file could
    // not be written: the record is gone then (isGueltig() is false), and
    // the send must not go out, since a send cut off would not be known
    // afterwards and its lines would be offered again as never sent.
    bool beginne(bool sofort = true);
    // The send ended without the outcome being known.
    void setUnbekannt(const QString &grund);
    // The outcome is known (or the user decided after seeing it): the record
    // goes. Without sofort as in beginne.
    void entferne(bool sofort = true);
    static void entferne(const QStringList &ids, bool sofort = true);
    // Whoever holds what was sent (a basket tab) lets go of these records:
    // those of the current profile and customer go as with entferne. A
    // record of another customer, whose basket was taken over, belongs to
    // that customer and stays until that customer's next log-in has named
    // what became of the send.
    static void gibFrei(const QStringList &ids, bool sofort = true);
    // The same when what was sent is thrown away without the user having
    // decided about it (the basket closed or discarded, its lines deleted):
    // a record of unknown outcome stays, bound to no basket, until the user
    // has been told what became of the send: the next log-in names it. Those
    // told already (erklaert: the question before throwing away named the
    // document the server made of them) go.
    static void gibFreiOhneEntscheidung(const QStringList &ids, const QStringList &erklaert = {},
                                        bool sofort = true);
    // Whether the send went out for this profile and customer; a record
    // that names neither (kept by an older client) belongs to anyone.
    bool gehoertZu(const PelmoraClientSettings::Profil &profil) const;

    // The record of that id; invalid when there is none.
    static KordoVersandVermerk get(const QString &id);
    // Every record, oldest first; of one kind with art above 0.
    static QList<KordoVersandVermerk> getAlle(int art = 0);
    // At the start of the one client of the user: records still under way
    // belong to a client that ended during the send.
    static void uebernimmUnterbrochene();

    // Whether the document may be what became of this send: a document of
    // the right kind that was not there when the send began (getVorhandene),
    // for the same customer, with the reference typed, holding every line
    // sent with its quantity. When it was created decides nothing: the
    // server's clock is not the client's.
    bool passtZu(const PelmoraBeleg &beleg) const;
    // Whether the document is an order of the customer holding every line
    // sent with its quantity, whatever else rules it out.
    bool hatZeilen(const PelmoraBeleg &beleg) const;
    // The documents of the list that passtZu, the newest (highest id) first.
    QList<PelmoraBelegWrapper> findeBelege(const PelmoraBelegListe &liste) const;

    // The documents (ids) this client knows to be its own for that profile
    // and customer, kept with the settings apart from the records: no record
    // ever takes one of them. The newest EigeneHoechstens are kept.
    static QSet<int> getEigene(const QString &profil, int kunde);
    // Where an own document came from: the basket of the send that made it
    // and when that send began; both empty where the client does not know
    // (a document moved to the customer, or known before the client kept it).
    struct Herkunft
    {
        QString quelle;
        QDateTime gesendet;
    };
    Herkunft getHerkunft() const { return { m_art == Auftrag ? m_quelle : QString(), m_beginn }; }
    static QHash<int, Herkunft> getEigeneHerkunft(const QString &profil, int kunde);
    static void merkeEigene(const QString &profil, int kunde, const QList<int> &ids,
                            const Herkunft &herkunft = Herkunft());
    static constexpr int EigeneHoechstens = 2000;

    // Profiles renamed (old name to new name, all at once, so names may be
    // swapped): the records and the documents known as own move with them,
    // so that their sends are still checked and decided at the log-in.
    static void benenneProfileUm(const QHash<QString, QString> &neueNamen);

    // "Auftrag aus dem Warenkorb "Lager" (3 Positionen), gesendet am
    // 12.03.2025 um 10:14 Uhr": what the user reads of the record.
    QString getBeschreibung() const;
    // The description as a sentence, followed by why the outcome is
    // unknown when the record knows it: the start of every account of it.
    QString getBericht() const;
    // "A-5144 vom 12.03.2025 10:14": how a found document is named.
    static QString getBelegText(const PelmoraBeleg &beleg);
    // The article lines sent, "OC 90 (2 Stück), C 30005 (1 Stück)": what an
    // order found is said to hold, whatever the basket holds now.
    QString getZeilenText() const;

    // What the server's documents say about records of unknown outcome.
    struct Abgleich
    {
        bool geprueft = false; // the documents could be read
        QString fehler;        // why not
        QList<KordoVersandVermerk> vermerke;
        // Per record, in the same order: the document it takes (one at
        // most), and the documents it may have made without that being
        // certain (the clerk is to say which, if any).
        QList<QList<PelmoraBelegWrapper>> belege;
        QList<QList<PelmoraBelegWrapper>> kandidaten;
        // Per record, in the same order: the other documents of its lines
        // the server lists, each named with why it does not count ("A-5125
        // vom 05.03.2026 10:00 (von Ihnen als nicht aus diesem Senden
        // bestätigt)").
        QList<QStringList> ausgeschlossen;
        // Per record, in the same order: the other open sends that could
        // have made one of its candidates (getBeschreibung).
        QList<QStringList> andereSendungen;
        // The records whose answer named an order that has left the pending
        // documents (delivered, invoiced): they take it all the same, read
        // by its id when it could be, else known by its id alone.
        QSet<int> nichtImWartezustand;
        // Per record, in the same order: why its documents were not looked
        // at (it went out for another profile or customer whose documents
        // could not be read from here); empty when they were.
        QStringList ungeprueft;
        // One bullet per record: what was sent, why its outcome is unknown,
        // and the document found or that none was; then why nothing could
        // be looked up, when so. HTML. With nur, only the records of these
        // indexes.
        QString getHtml(const QList<int> &nur = {}) const;
        // Every document taken, the first record's first.
        QList<PelmoraBelegWrapper> getGefundene() const;
        // Each record that takes a document keeps it (setGenommen, written at
        // once): every later look names it as that send's order. It becomes
        // one of the client's own documents only once its record goes.
        void nimmGefundene();
        // Whether some record has candidates it did not take.
        bool hasKandidaten() const;
        // The clerk said of a candidate of the record at index that it was
        // not its send's (andererVersand: that it was another send's).
        void addAbgelehnt(int index, const PelmoraBeleg &beleg, bool andererVersand = false);
        // The current customer's documents read for the look (empty when
        // they could not be read): what was there before a send that
        // follows it.
        PelmoraBelegListe liste;
        // Whose look it is: a record of another profile or customer says
        // for whom it went.
        PelmoraClientSettings::Profil profil;
    };
    static Abgleich gleicheAb(const QList<KordoVersandVermerk> &vermerke, const PelmoraBelegListe &liste);
    // Reads the pending documents (orders in work, parked orders and
    // inquiries) through the request, then as above. A record of another
    // profile or customer than the request's is looked up among that
    // customer's documents, through its profile when the settings hold it;
    // otherwise it is named as not checked, never as not found.
    static Abgleich gleicheAb(const QList<KordoVersandVermerk> &vermerke, PelmoraClientRequest &request);

    // Before lines are thrown away (a basket closed, the baskets discarded
    // at the end or for a new log-in): the records among ids of sends whose
    // outcome is unknown, each with what the server's pending documents say
    // of it, as a paragraph of the question (HTML; empty when there is none).
    // erklaert gets the records whose document the server holds: the user
    // is told of them there; the others stay for the next log-in.
    static QString getVerwerfenHinweis(const QStringList &ids, PelmoraClientRequest &request,
                                       QStringList *erklaert = nullptr);

    // What the server's documents say about a credit note, complaint or
    // remark whose outcome is unknown.
    struct Befund
    {
        enum Stand {
            NichtErfasst = 0,     // nothing of it arrived
            Erfasst = 1,          // every line sent was credited / the complaint or remark is there
            TeilweiseErfasst = 2, // some of the lines were credited
            NichtPruefbar = 3     // the server could not be asked
        };
        Stand stand = NichtPruefbar;
        QString grund; // why the server could not be asked
        // Per credited line "OC 90 von Acme: noch 2 Stück offen statt 3 Stück";
        // for a complaint its number; for a remark its document's number.
        QStringList texte;
        // The lines (ids) credited.
        QList<int> positionsIds;
        // Of a credit note, per line credited (id): how much the server
        // credited since the send began, and what it has open now.
        QHash<int, Menge> gutgeschrieben;
        QHash<int, Menge> offen;
        PelmoraReklamation reklamation;
        // Of a credit note found: the server's credit note and the order it
        // was recorded in, by their numbers, where one alone fits
        // (findeGutschrift); empty where none is known.
        QString gutschriftsnummer;
        QString auftragsnummer;
        // One sentence for the user. HTML-free.
        QString getText(Art art) const;
        // "Gutschrift G-5134 zum Auftrag RK-5133": the credit note found
        // (findeGutschrift) by its numbers; empty when none is known.
        QString getGutschriftName() const;
    };
    // At a log-in: every credit note, complaint and remark of this profile
    // and customer whose outcome is unknown and was not named yet, one bullet
    // each with what the server made of it (pruefe), HTML; empty when there
    // is none. Those the server could be asked about are named once; the
    // records stay for the look before the same lines go again, up to
    // AufbewahrungTage days.
    static QString meldeUnterbrocheneBelege(PelmoraClientRequest &request, const QString &profil, int kunde);
    static constexpr int AufbewahrungTage = 30;
    // Of a credit note, complaint or remark sent again over (setSpaeterErfasst,
    // spaeter: what the later send was recorded as): whether this send's
    // request arrived as well (erfasst), and so what stands twice, or that
    // it would if it still arrives. One sentence or two, HTML-free.
    static QString getZweitText(Art art, bool erfasst, const QStringList &spaeter);

    // Asks the server what became of this credit note, complaint or remark:
    // the open quantities of its lines against those when the first send
    // began, the complaints about its line besides those known then, or a
    // remark of its text and pictures on its document made since it began.
    Befund pruefe(PelmoraClientRequest &request) const;
    // Of a credit note the server recorded (pruefe): its document among the
    // customer's credit notes since the send's day, the one alone that
    // carries the send's order number and orderer and credits each line
    // credited by as much as it was; names it in the finding. A list that
    // cannot be read, or that holds none or several such, names nothing.
    void findeGutschrift(PelmoraClientRequest &request, Befund &befund) const;
    // The other open sends of orders of the same customer that could have
    // made the document, as the clerk reads them (getBeschreibung), as the
    // records stand now: one the clerk said did not make it is none.
    QStringList getAndereSendungen(const PelmoraBeleg &beleg) const;

    // Of a complaint: the one of these the send became, a complaint about
    // its line beside those known when the first send began; the newest
    // such. Without id when there is none.
    PelmoraReklamation findeReklamation(const QList<PelmoraReklamation> &liste) const;
    // Of a remark: whether the document holds one of its text and number of
    // pictures, made no earlier than shortly before the send began.
    bool hatBemerkung(const PelmoraBeleg &beleg) const;

    // "A-5144 vom 12.03.2025 10:14: OC 90 (2 Stück), C 30005 (1 Stück)": an
    // order as the clerk is asked about it, with its own article lines.
    static QString getBelegMitZeilen(const PelmoraBeleg &beleg);
    // Why the document does not count for this send, as the clerk reads it;
    // empty when it may be what became of it.
    QString getAusschlussGrund(const PelmoraBeleg &beleg, const QSet<int> &eigene,
                               const QHash<int, Herkunft> &herkunft) const;

    // How much earlier than a remark's send a remark of the same text and
    // pictures may have been made: the server's clock may run behind.
    static constexpr int BemerkungToleranzSekunden = 15 * 60;

private:
    // The one decision which document each record of the comparison made,
    // from the list read for each (none: not looked at).
    static void ordneZu(Abgleich &abgleich, const QList<const PelmoraBelegListe *> &listen);
    // Adds the ids to the documents known as own without writing the file;
    // false when none was new.
    static bool fuegeEigeneHinzu(const QString &profil, int kunde, const QList<int> &ids,
                                 const Herkunft &herkunft);
    bool schreibe(bool sofort) const;
    static KordoVersandVermerk lese(const QString &id, const QString &text);

    QString m_id;
    Art m_art = Auftrag;
    QString m_quelle;
    QString m_referenz;
    int m_lieferantId = 0;
    bool m_anfrage = false;
    Bestellangaben m_bestellangaben;
    QDateTime m_beginn;
    QString m_profil;
    int m_kunde = 0;
    QString m_server;
    QList<Zeile> m_zeilen;
    Zustand m_zustand = Unterwegs;
    QString m_grund;
    QList<int> m_vorhandene;
    QList<int> m_abgelehnt;
    bool m_vorhandeneGelesen = false;
    QList<QDateTime> m_fruehere;
    // Per earlier send, in the order of m_fruehere: its record's id and its
    // lines (both empty where an older client kept none).
    struct Frueher
    {
        QString id;
        QList<Zeile> zeilen;
        QString auftrag; // the order it took (getGenommenText), if any
    };
    QList<Frueher> m_fruehereAngaben;
    QStringList m_erneutBestellt;
    // Of a remark: how many later sends of the same words and pictures were
    // recorded on its document.
    int m_spaeterGleiche = 0;
    QList<int> m_ersteVorhandene;
    bool m_ersteGelesen = false;
    int m_genommen = 0;
    QString m_genommenText;
    bool m_gemeldet = false;
    // The server's answer named the document (setBeantwortet).
    bool m_beantwortet = false;
    int m_belegTyp = 0;
    int m_belegId = 0;
    QString m_belegnummer;
    QString m_text;
    int m_bildAnzahl = 0;
    int m_zielKunde = 0;
    QString m_zielProfil;
    QString m_uebernommenProfil;
    int m_uebernommenKunde = 0;
    QStringList m_gesehen;
    QDateTime m_gesehenUm;
    QStringList m_uebernommenBestellt;
    bool m_uebernehmerGemeldet = false;
};

// What the records are to the user, as a whole:
//
// An order, credit note, complaint, remark with pictures or a document's
// move to another customer is recorded in the settings (group
// "Versandvermerk") before it goes out, and goes out once: the connection
// never repeats a request that changes something on the server. One whose
// outcome stayed unknown (its answer lost, the wait stopped, a time-out,
// the client killed) is named at the next log-in of the customer it went
// for, with what the server made of it, and is sent again only on the
// user's word, after a look on the server. The record keeps what the clerk
// entered for it (of an order the order dialog's order number, orderer,
// remark, commission, delivery charge, tour departure, desired date and
// addresses, which the dialog opens with when the lines go again; of a
// credit note its header fields, which the look compares with the clerk's
// entries then, as it does a complaint's with the one that arrived). Which order a send made is
// decided in one place (`KordoVersandVermerk::gleicheAb`), never by a
// clock: each send reads the customer's "Wartezustand" as it begins
// (what was there is never its order; a send that could not read it knows
// that it does not know), and the documents the client knows to be its own
// (answers that came back, orders a record took, documents moved to the
// customer by "Kunde wechseln…") are kept per profile and customer in the
// group "EigeneBelege" and never taken by a record (a profile renamed in
// "Verbindungen" takes them with it, as it takes its stored baskets, the
// crash copy and its send records). A record takes an order only
// when it alone fits and no other open record could have made it;
// otherwise the clerk is shown the orders and says which, if any (until
// then the lines stay). A send of the same articles from another basket or
// an earlier run is named before the lines go again. Lines taken over with
// their basket for another customer and ordered there are named to both
// customers with the order each made, should the send's own order arrive
// as well: the other customer's log-in looks for it with the send's
// customer, and one the send's customer found first is kept for the other
// in the group "Versandhinweis" (per profile and customer, gone once
// shown). A send found on no
// order keeps its record until its lines are in a basket again (the
// log-in names the basket, or offers "Positionen in einen Warenkorb
// übernehmen" and asks at every log-in until taken). Lines
// whose send is of unknown outcome are thrown away (a basket closed, the
// baskets discarded) only after the question has said so; a record the
// user was not told about there waits for the next log-in. "Nein" to the
// stored baskets of a killed client or of an unknown send says that they
// stay stored for the next log-in.
// A record is settled by its outcome alone. A record that takes an order
// keeps it and names it at every later look; the order joins "EigeneBelege"
// only as the record goes. A resend ("Trotzdem senden") ends only the
// earlier sends whose order is known; a send of unknown outcome stays,
// bound to no basket once its lines are ordered again, knows the orders
// made since, and its late order is named at the next look and at the
// log-in as a second order of the same lines; until one comes the log-in
// asks "Weiter nachsehen" or "Nicht mehr nachsehen". The question before a
// resend says that the earlier request may still arrive, and every text
// about earlier sends names the orders each may have made, by number and
// lines, and a quantity changed since as changed. The same holds for
// credit notes, complaints and remarks: a look that finds nothing asks
// before sending again, and the earlier record learns what the later send
// was recorded as. Records written by an earlier version (without the keys
// "fruehereangaben", "erneutbestellt", "genommentext", "spaetergleiche")
// are read as before.
