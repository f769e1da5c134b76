/*
 * Turns typed requests to the Pelmora server into one blocking exchange each and hands back the
 * parsed result. Public methods fill a query object and pass it to one of the tausche overloads,
 * which all end in the first one; that one makes a connector for the exchange, sends, and copies
 * the outcome into the members. Failures are not thrown: the caller gets an empty result and must
 * look at m_fehler, m_serverMeldung and the flags beside them to tell a failure from an answer
 * without hits. These members describe the last exchange, so read them before the next request.
 * The functions at the end sort documents into numbered groups for display and need no exchange.
 */
#include "protocol/client/pelmoraclientrequest.h"

#include "protocol/client/pelmorabelegbemerkung.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/client/pelmorabildcache.h"
#include "protocol/client/pelmorapositionsanfrage.h"
#include "protocol/client/pelmoratourfahrtanfrage.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmoracontent.h"
#include "utils/tzdates.h"
#include "utils/tzwarten.h"

#include <memory>

// Sends nothing. Profile and client type are kept for later, since tausche builds a new connector
// and message from them for each exchange.
PelmoraClientRequest::PelmoraClientRequest(const PelmoraClientSettings::Profil &profil, int clientType,
                                           QObject *parent)
    : QObject(parent), m_profil(profil), m_clientType(clientType)
{
}

PelmoraClientRequest::~PelmoraClientRequest() = default;

// The exchange the other overloads build on. It returns true only when send succeeded; antwort and
// zeitDifferenz are written only then. With a leser the content goes to that reader while the
// reply is read, so a caller that passes one must be ready for either way of receiving it.
bool PelmoraClientRequest::tausche(RequestType typ, const PelmoraContent *inhalt, QDomDocument &antwort,
                                   int &zeitDifferenz, TzVersion *antwortVersion,
                                   const MessageDocument::InhaltLeserMitKopf &leser)
{
    // The outcome members are reset before anything is sent, because they are filled again only on
    // failure: without this a successful exchange would still show the error of the one before.
    m_serverMeldung.clear();
    m_fehler.clear();
    m_abgebrochen = false;
    m_abgelehnt = false;
    m_timeOut = false;
    m_netzwerkFehler = false;
    m_ergebnisUnbekannt = false;
    m_httpStatus = 0;

    // The connector alone holds the request: it lets go of its document once
    // the text is out, before the reply is read.
    std::unique_ptr<PelmoraClientConnector> verbindung;
    {
        MessageDocument anfrage(ClientType(m_clientType), 0);
        // A null inhalt is allowed and sends a message without content, as the request for the
        // complaints does.
        if (inhalt)
            anfrage.setContent(inhalt, PelmoraContent::getProtokollVersion());
        // The connector has this object as parent and a unique_ptr as owner. That does not delete
        // it twice: the pointer destroys it when the function returns, and a QObject takes itself
        // off its parent's list when it is destroyed.
        verbindung = std::make_unique<PelmoraClientConnector>(m_profil, anfrage, this);
    }
    PelmoraClientConnector &connector = *verbindung;
    // Must be connected before send, which reports its progress and outcome while it runs;
    // listeners of this object then receive the connector's signals unchanged.
    connect(&connector, &PelmoraClientConnector::stateChanged, this, &PelmoraClientRequest::stateChanged);
    connector.setInhaltLeser(leser);
    connector.setWarteHinweis(m_warteHinweis);
    const bool ok = connector.send(typ);
    // Written before the result is looked at, so the caller also gets the connector's version
    // value after a failed exchange.
    if (antwortVersion)
        *antwortVersion = connector.getResponseVersion();
    if (!ok) {
        // The connector is gone once this function returns, so everything a caller may ask about
        // the failure has to be copied here.
        m_fehler = connector.getFehler();
        m_serverMeldung = connector.getServerMeldung();
        m_abgebrochen = connector.isAbgebrochen();
        m_abgelehnt = connector.isAbgelehnt();
        m_timeOut = connector.isTimeOut();
        // A wait the user left and a time-out have flags of their own. The network error counts
        // only when neither applies, so these three flags exclude one another as far as this one
        // is concerned: a time-out that also carries a network error code gives m_timeOut true and
        // m_netzwerkFehler false.
        m_netzwerkFehler = connector.hasNetzwerkFehler() && !m_abgebrochen && !m_timeOut;
        // Tells the caller that the server may have carried out the request although no usable
        // answer came; it matters before an order or a remark is sent a second time.
        m_ergebnisUnbekannt = connector.isErgebnisUnbekannt();
        m_httpStatus = connector.getHttpStatus();
        return false;
    }
    // The reply is read once: its content is taken over, not copied.
    MessageDocument response = connector.getResponse();
    antwort = response.takeContentDocument();
    zeitDifferenz = response.getZeitDifferenz();
    return true;
}

// For results read from the finished document. On failure ergebnis stays as the caller passed it,
// which is why callers hand in a fresh object and may return it without testing the result.
bool PelmoraClientRequest::tausche(RequestType typ, const PelmoraContent *inhalt, PelmoraContent &ergebnis)
{
    QDomDocument antwort;
    int zeitDifferenz = 0;
    if (!tausche(typ, inhalt, antwort, zeitDifferenz))
        return false;
    // A reply that does not read completely still gives what it held.
    ergebnis.fromXml(antwort.documentElement(), zeitDifferenz, PelmoraContent::getProtokollVersion());
    return true;
}

// For document lists, read from the stream where possible. False can mean two things: the exchange
// failed, or it succeeded and the answer was refused here because of unreadable documents. In the
// second case m_serverMeldung is set while m_fehler stays empty.
bool PelmoraClientRequest::tausche(RequestType typ, const PelmoraContent *inhalt, PelmoraBelegListe &liste)
{
    // Read as the reply passes, one document and one line at a time: the
    // answer to an order of thousands of lines, and the pending documents
    // holding it, are never a document as a whole (whose memory the program
    // must then fetch and give back).
    bool gelesen = false;
    // Capturing the locals by reference works because the connector holding this reader is
    // destroyed before the inner tausche returns. The time difference comes from the message head,
    // as the local zeitDifferenz is still 0 while the reply is being read.
    const auto leser = [&liste, &gelesen](QXmlStreamReader &reader, const MessageDocument &kopf) {
        gelesen = true;
        liste.fromXml(reader, kopf.getZeitDifferenz(), PelmoraContent::getProtokollVersion());
    };
    QDomDocument antwort;
    int zeitDifferenz = 0;
    if (!tausche(typ, inhalt, antwort, zeitDifferenz, nullptr, leser)) {
        // The reader may have added documents before the exchange failed, so the list is replaced
        // instead of being returned half filled.
        liste = PelmoraBelegListe(); // nothing of a failed exchange
        return false;
    }
    // Fallback for a reply whose content never reached the reader: the list is then filled from
    // the document. Without the flag, a list already read from the stream would be read again from
    // antwort.
    if (!gelesen)
        liste.fromXml(antwort.documentElement(), zeitDifferenz, PelmoraContent::getProtokollVersion());
    // Of a request that changed something (an order, a remark) the answer
    // is what the server did: it is not refused, and a document it could
    // not read stays out of it, as before.
    if (!liste.getFehler().isEmpty() && PelmoraClientConnector::isWiederholbar(typ)) {
        // A document the list could not read (a figure without sense, a
        // line half there) would be missing without a word, or shown with a
        // made-up 0,00: whoever looks at the list, or for an order a send
        // made, must not take that for what the server holds. The answer is
        // refused as a whole, in words that name the document and why.
        m_serverMeldung = tr("Die Antwort von %1 enthält Belege, die nicht gelesen werden konnten. %2 Die Antwort "
                             "wurde nicht übernommen. Wenden Sie sich an Ihren Großhändler.")
                              .arg(PelmoraClientConnector::getGegenstelle(m_profil), liste.getFehler());
        liste = PelmoraBelegListe();
        return false;
    }
    return true;
}

// A failed exchange gives a default PelmoraConfig. The version is passed on in both cases, since
// tausche sets it before it checks the result.
PelmoraConfig PelmoraClientRequest::getConfig(const PelmoraContent &inhalt, TzVersion &version)
{
    PelmoraConfig config;
    version = TzVersion(0);
    QDomDocument antwort;
    int zeitDifferenz = 0;
    if (tausche(RequestConfig, &inhalt, antwort, zeitDifferenz, &version))
        config = PelmoraConfig(antwort);
    return config;
}

// The other article queries end here. An empty list may mean no hits, a failed exchange or a
// refused answer; m_fehler and m_serverMeldung tell which.
PelmoraArtikelListe PelmoraClientRequest::getArtikelListe(const PelmoraArtikelAnfrage &anfrage)
{
    // A named local on purpose: the wait's description has to last until the exchange is over, and
    // an unnamed temporary would be gone at the end of this statement.
    const TzWarten::Anliegen anliegen(anfrage.getAnliegen());
    m_artikelAnfrage = anfrage;
    PelmoraArtikelListe liste;
    if (anfrage.getAnzahl() > 0) {
        // The answer to a thousand queries is read as it passes, one article
        // at a time, instead of as a document of the whole reply.
        bool gelesen = false;
        const auto leser = [&liste, &gelesen](QXmlStreamReader &reader, const MessageDocument &) {
            gelesen = true;
            liste.fromXml(reader);
        };
        QDomDocument antwort;
        int zeitDifferenz = 0;
        if (!tausche(RequestArtikelAnfrage, &anfrage, antwort, zeitDifferenz, nullptr, leser))
            liste = PelmoraArtikelListe(); // nothing of a failed exchange
        else if (!gelesen)
            liste.fromXml(antwort.documentElement(), zeitDifferenz, PelmoraContent::getProtokollVersion());
        // Checked after the list was reset for a failed exchange, so that figures read before a
        // break-off do not replace the connector's message with this one.
        if (!liste.getZahlenFehler().isEmpty()) {
            // A price, rate or quantity without sense would make lines and
            // totals without sense (an infinite VAT rate, a negative price):
            // the answer is refused as a whole, the basket stays as it was.
            m_serverMeldung =
                tr("Die Antwort von %1 enthält beim Artikel %2 die Angabe %3, die kein gültiger Preis, Satz und keine "
                   "gültige Menge ist. Die Antwort wurde nicht übernommen; der Warenkorb ist unverändert. Wenden Sie "
                   "sich an Ihren Großhändler.")
                    .arg(PelmoraClientConnector::getGegenstelle(m_profil), liste.getZahlenFehlerArtikel(),
                         liste.getZahlenFehler());
            liste = PelmoraArtikelListe();
        }
    } else {
        // Without a query nothing is sent, and tausche does not run to clear the texts; a message
        // from an earlier request would otherwise seem to belong to this empty list.
        m_serverMeldung.clear();
        m_fehler.clear();
    }
    return liste;
}

PelmoraArtikelListe PelmoraClientRequest::getArtikelListe(int artikelId, const Menge &menge, bool forceOnlineCheck)
{
    ArtikelPosition position;
    // The article id also serves as the query index, so article 512 is asked for as query 512.
    position.index = artikelId;
    position.artikelId = artikelId;
    position.menge = menge;
    return getArtikelListe(QList<ArtikelPosition>{position}, forceOnlineCheck);
}

// One query per position, all in a single exchange. The setters find their query by index, so
// addAnfrage has to come first for each position. Replacement articles are switched off; an empty
// list of positions leads to no exchange.
PelmoraArtikelListe PelmoraClientRequest::getArtikelListe(const QList<ArtikelPosition> &positionen,
                                                          bool forceOnlineCheck)
{
    PelmoraArtikelAnfrage anfrage;
    for (const ArtikelPosition &position : positionen) {
        anfrage.addAnfrage(position.index, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(position.index, position.artikelId);
        anfrage.setErsatzartikelSuche(position.index, false);
        anfrage.setMenge(position.index, position.menge);
        anfrage.setForceOnlineCheck(position.index, forceOnlineCheck);
    }
    return getArtikelListe(anfrage);
}

// Search by pattern, as a single query with index 0. The parameter hersteller carries either a
// supplier id or a manufacturer's name.
PelmoraArtikelListe PelmoraClientRequest::getArtikelListe(const QString &suchmuster, int suchTyp,
                                                          const QString &hersteller, const Menge &menge)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, suchTyp);
    anfrage.setSuchmuster(0, suchmuster);
    anfrage.setErsatzartikelSuche(0, false);
    // The article search offers data suppliers by id and manufacturers by name.
    const int einspeiserId = hersteller.toInt();
    // QString::toInt gives 0 for text that is no number, so "4711" is sent as supplier id 4711,
    // while "Muster", "0" and an empty text go out as a manufacturer's name. A manufacturer whose
    // name consists of digits only would be taken for an id.
    if (einspeiserId > 0)
        anfrage.setEinspeiserID(0, einspeiserId);
    else
        anfrage.setHersteller(0, hersteller);
    anfrage.setMenge(0, menge);
    return getArtikelListe(anfrage);
}

// The same query by article id as above, but with the replacement search on and without a
// quantity.
PelmoraArtikelListe PelmoraClientRequest::getErsatzartikelListe(int artikelId)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::ArtikelId);
    anfrage.setArtikelID(0, artikelId);
    anfrage.setErsatzartikelSuche(0, true);
    return getArtikelListe(anfrage);
}

// Also puts the remark pictures of each document received into the picture cache. After a failure
// the list is empty and nothing is stored.
PelmoraBelegListe PelmoraClientRequest::getBelegListe(const PelmoraBelegAnfrage &anfrage)
{
    PelmoraBelegListe liste;
    if (tausche(RequestBelegAnfrage, &anfrage, liste)) {
        for (const PelmoraBelegWrapper &beleg : liste.getBelege())
            speichereBilder(beleg);
    }
    return liste;
}

// Gives a document only when the answer holds exactly one; bilder decides whether pictures are
// asked for.
PelmoraBelegWrapper PelmoraClientRequest::getBeleg(int typ, int id, bool bilder)
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, typ);
    anfrage.setId(0, id);
    anfrage.setBilder(0, bilder);
    return einzigerBeleg(getBelegListe(anfrage));
}

// A valid seit limits the answer to updates from that day on; an invalid one asks for the past 365
// days. See wartezustandAnfrage for the effect of modus.
PelmoraBelegListe PelmoraClientRequest::getWartezustandBelege(int modus, const Datum &seit)
{
    const TzWarten::Anliegen anliegen(tr("Die Belege im Wartezustand werden geladen"));
    return getBelegListe(wartezustandAnfrage(modus, seit));
}

// Uses the full set of queries (modus 1, no start date) but switches the positions off in each, so
// the documents are requested without their lines.
PelmoraBelegListe PelmoraClientRequest::getWartezustandKoepfe()
{
    const TzWarten::Anliegen anliegen(tr("Die Belege im Wartezustand werden gelesen"));
    PelmoraBelegAnfrage anfrage = wartezustandAnfrage(1, Datum());
    for (const int index : anfrage.getIndizes())
        anfrage.setPositionen(index, false);
    return getBelegListe(anfrage);
}

// Builds several queries in one request. With modus 1 there are five: orders by status, parked
// inquiries, delivery notes, drop shipments and offers, indexed 1 to 5. Any other modus leaves out
// inquiries and offers, which gives three, indexed 1 to 3.
PelmoraBelegAnfrage PelmoraClientRequest::wartezustandAnfrage(int modus, const Datum &seit)
{
    const bool nurUpdates = seit.isValid();
    const Datum von = nurUpdates ? seit : Datum(Tz::getHeute().addDays(-365));
    const bool alle = modus == 1;

    PelmoraBelegAnfrage anfrage;
    int index = 0;
    // Adds a query with the settings common to all and returns its index, so the caller can add
    // its own conditions. The index is raised first, so counting starts at 1.
    const auto neu = [&anfrage, &index, &von, nurUpdates](int typ) {
        ++index;
        anfrage.addAnfrage(index, typ);
        anfrage.setVon(index, von);
        anfrage.setNurUpdates(index, nurUpdates);
        return index;
    };
    // The argument neu(...) is evaluated before setStatus runs, so the query exists by the time
    // its status is set. The calls below rely on the same order.
    anfrage.setStatus(neu(PelmoraBeleg::Auftrag), {PelmoraPosition::Bestellt, PelmoraPosition::Rueckstand,
                                                   PelmoraPosition::Reserviert});
    if (alle) {
        const int geparkt = neu(PelmoraBeleg::Auftrag);
        anfrage.setStatus(geparkt, {PelmoraPosition::Angefragt});
        anfrage.setNurPelmora(geparkt, true);
        anfrage.setVerrechnet(geparkt, false);
    }
    anfrage.setVerrechnet(neu(PelmoraBeleg::Lieferschein), false);
    // Asked for separately from the orders above because its condition differs: delivered straight
    // to the customer, but not yet invoiced. In the first query the invoicing condition would
    // apply to the other statuses too.
    const int strecke = neu(PelmoraBeleg::Auftrag);
    anfrage.setStatus(strecke, {PelmoraPosition::GeliefertStreckengeschaeft});
    anfrage.setVerrechnet(strecke, false);
    if (alle)
        anfrage.setVerrechnet(neu(PelmoraBeleg::Angebot), false);
    return anfrage;
}

PelmoraBelegListe PelmoraClientRequest::getRechnungen(const QDate &von, const QDate &bis, bool nurOffene)
{
    const TzWarten::Anliegen anliegen(nurOffene ? tr("Die offenen Rechnungen werden geladen")
                                                : tr("Die Rechnungen werden geladen"));
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Rechnung);
    anfrage.setVon(0, von);
    anfrage.setBis(0, bis);
    anfrage.setNurOffeneRechnungen(0, nurOffene);
    return getBelegListe(anfrage);
}

// Zero documents and two or more both give an empty wrapper: with several there is no telling
// which one was meant. The test also keeps constFirst from being called on an empty list.
PelmoraBelegWrapper PelmoraClientRequest::einzigerBeleg(const PelmoraBelegListe &liste)
{
    if (liste.getAnzahl() != 1)
        return PelmoraBelegWrapper();
    return liste.getBelege().constFirst();
}

// An empty wrapper is skipped, since it holds no document to take pictures from.
void PelmoraClientRequest::speichereBilder(const PelmoraBelegWrapper &beleg)
{
    if (beleg.isNull())
        return;
    PelmoraBildCache::instance()->store(beleg->getBemerkungBilder());
}

// Returns the first order of the answer, or a default PelmoraAuftrag when the exchange failed or
// the answer held none. After a failure check m_ergebnisUnbekannt before sending again, as the
// order may exist on the server.
PelmoraAuftrag PelmoraClientRequest::createAuftrag(const PelmoraAuftragsAnfrage &anfrage)
{
    PelmoraAuftrag auftrag;
    PelmoraBelegListe liste;
    if (!tausche(RequestCreateAuftrag, &anfrage, liste))
        return auftrag;
    const QList<PelmoraAuftrag> auftraege = liste.getAuftraege();
    if (!auftraege.isEmpty())
        auftrag = auftraege.constFirst();
    return auftrag;
}

PelmoraBelegWrapper PelmoraClientRequest::updateBeleg(const PelmoraBelegUpdate &update)
{
    PelmoraBelegListe liste;
    if (!tausche(RequestBelegUpdate, &update, liste))
        return PelmoraBelegWrapper();
    return einzigerBeleg(liste);
}

// The arguments change places here: PelmoraBelegUpdate takes update, typ, id. All three are passed
// on as plain int, so the compiler would not notice a swap.
PelmoraBelegWrapper PelmoraClientRequest::deleteAuftrag(int typ, int id, int update)
{
    return updateBeleg(PelmoraBelegUpdate(update, typ, id));
}

// Sends a remark with pictures and returns the document as the server answers it, with its
// pictures put into the cache. Unlike einzigerBeleg it accepts several documents and takes the
// first.
PelmoraBelegWrapper PelmoraClientRequest::setBelegBemerkung(const PelmoraBelegWrapper &beleg, const QString &text,
                                                            const QList<TzImage> &bilder)
{
    if (beleg.isNull()) {
        // Without a document there is nothing the remark could belong to.
        m_serverMeldung.clear();
        // No exchange takes place here, so the error text is set by hand; callers can treat this
        // case like a failed request.
        m_fehler = tr("Es wurde kein Beleg für die Bemerkung angegeben.");
        return PelmoraBelegWrapper();
    }
    PelmoraBelegBemerkung bemerkung;
    bemerkung.setBeleg(beleg->getTyp(), beleg->getId());
    bemerkung.setText(text);
    bemerkung.setBilder(bilder);

    PelmoraBelegListe liste;
    // The count is tested only after a successful exchange and before constFirst, which must not
    // be called on an empty list.
    if (!tausche(RequestBelegBemerkung, &bemerkung, liste) || liste.getAnzahl() == 0)
        return PelmoraBelegWrapper();
    const PelmoraBelegWrapper ergebnis = liste.getBelege().constFirst();
    speichereBilder(ergebnis);
    return ergebnis;
}

PelmoraTourFahrtListe PelmoraClientRequest::getTourFahrtListe(const QDate &von, const QDate &bis, int zgid)
{
    PelmoraTourFahrtAnfrage anfrage;
    // An invalid bis or one equal to von asks for a single day; anything else is sent as a period,
    // with no check that von lies before bis.
    if (!bis.isValid() || bis == von)
        anfrage.setDatum(von);
    else
        anfrage.setZeitraum(von, bis);
    // Zero or a negative zgid means no restriction, and the field is then left unset.
    if (zgid > 0)
        anfrage.setZgid(zgid);
    PelmoraTourFahrtListe liste;
    tausche(RequestTourFahrtAnfrage, &anfrage, liste);
    return liste;
}

PelmoraPositionsListe PelmoraClientRequest::getPositionsListe(const QString &suchmuster)
{
    // Only the text for the wait window has its white space tidied; the search itself gets the
    // pattern as typed.
    const TzWarten::Anliegen anliegen(tr("Positionen zu „%1“ werden gesucht").arg(suchmuster.simplified()));
    return getOffenePositionen(PelmoraPositionsAnfrage::Artikel, suchmuster);
}

PelmoraPositionsListe PelmoraClientRequest::getPfandPositionsListe()
{
    const TzWarten::Anliegen anliegen(tr("Die Pfandpositionen werden geladen"));
    return getOffenePositionen(PelmoraPositionsAnfrage::Pfand, QString());
}

// Shared by the article search and the deposit list: both want only positions with a quantity
// still open for credit. After a failed exchange the list is returned empty.
PelmoraPositionsListe PelmoraClientRequest::getOffenePositionen(int typ, const QString &suchmuster)
{
    PelmoraPositionsAnfrage anfrage;
    anfrage.setTyp(typ);
    anfrage.setSuchmuster(suchmuster);
    anfrage.setOffeneGutschriftsmenge(true);
    PelmoraPositionsListe liste;
    tausche(RequestPositionsAnfrage, &anfrage, liste);
    return liste;
}

PelmoraReklamationsListe PelmoraClientRequest::getReklamationsListe()
{
    PelmoraReklamationsListe liste;
    // The order of the tests matters: after a failed exchange the second one is skipped, and the
    // connector's own message in m_serverMeldung is kept.
    if (tausche(RequestReklamationsAnfrage, nullptr, liste) && !liste.getFehler().isEmpty()) {
        m_serverMeldung = tr("Die Antwort von %1 enthält Reklamationen, die nicht gelesen werden konnten. %2 Die "
                             "Antwort wurde nicht übernommen. Wenden Sie sich an Ihren Großhändler.")
                              .arg(PelmoraClientConnector::getGegenstelle(m_profil), liste.getFehler());
        liste = PelmoraReklamationsListe();
    }
    return liste;
}

// Returns the complaint as the server answered it, or a default one after a failure. The object
// passed in is not changed.
PelmoraReklamation PelmoraClientRequest::createReklamation(const PelmoraReklamation &reklamation)
{
    PelmoraReklamation ergebnis;
    tausche(RequestReklamation, &reklamation, ergebnis);
    return ergebnis;
}

// Titles for the group numbers given out below: getWartezustandGruppe uses 0 to 3, gruppiereBelege
// adds 4 to 7 for invoices. The numbers must stay in step across the three functions. Unknown
// numbers, including -1, give an empty text.
QString PelmoraClientRequest::getBelegGruppenTitel(int gruppe)
{
    switch (gruppe) {
    case 0:
        return tr("Bestellungen");
    case 1:
        return tr("Anfragen");
    case 2:
        return tr("Lieferscheine");
    case 3:
        return tr("Angebote");
    case 4:
        return tr("Offene Rechnungen");
    case 5:
        return tr("Bezahlte Rechnungen");
    case 6:
        return tr("Offene Gutschriften");
    case 7:
        return tr("Ausbezahlte Gutschriften");
    case 8:
        return tr("Tourfahrt");
    default:
        return QString();
    }
}

int PelmoraClientRequest::getWartezustandGruppe(const PelmoraBeleg &beleg)
{
    switch (beleg.getTyp()) {
    case PelmoraBeleg::Auftrag: {
        // Placed orders (a line in work or done) first, then the inquiries.
        const auto *auftrag = dynamic_cast<const PelmoraAuftrag *>(&beleg);
        // A processing status of 0 makes the order an inquiry (group 1), any other a placed order
        // (group 0). Should the cast fail, the document also lands in group 1.
        return auftrag && auftrag->getBearbeitungsstatus() != 0 ? 0 : 1;
    }
    case PelmoraBeleg::Angebot:
        return 3;
    case PelmoraBeleg::Lieferschein:
        return 2;
    default:
        // Invoices and other types do not belong to the waiting documents; gruppiereBelege works
        // out the group of an invoice itself.
        return -1;
    }
}

// Puts orders, offers, delivery notes and invoices into one list, in that order and not sorted by
// group number. Each entry gets its own heap copy of the document, so it does not depend on liste
// afterwards.
QList<PelmoraClientRequest::BelegGruppe> PelmoraClientRequest::gruppiereBelege(const PelmoraBelegListe &liste,
                                                                               bool gutschriftenTrennen)
{
    QList<BelegGruppe> gruppen;
    for (const PelmoraAuftrag &auftrag : liste.getAuftraege())
        gruppen << BelegGruppe(PelmoraBelegWrapper(new PelmoraAuftrag(auftrag)), getWartezustandGruppe(auftrag));
    for (const PelmoraAngebot &angebot : liste.getAngebote())
        gruppen << BelegGruppe(PelmoraBelegWrapper(new PelmoraAngebot(angebot)), getWartezustandGruppe(angebot));
    for (const PelmoraLieferschein &lieferschein : liste.getLieferscheine())
        gruppen << BelegGruppe(PelmoraBelegWrapper(new PelmoraLieferschein(lieferschein)),
                               getWartezustandGruppe(lieferschein));

    // The newest invoice comes last from the server and first in the view.
    const QList<PelmoraRechnung> rechnungen = liste.getRechnungen();
    for (auto it = rechnungen.crbegin(); it != rechnungen.crend(); ++it) {
        const bool gutschrift = gutschriftenTrennen && it->getEndpreisBrutto().isNegative();
        // With gutschriftenTrennen, an invoice of -20.00 goes to group 7 when paid and 6 when
        // open; without it, the same invoice goes to 5 or 4 like any other. A total of 0.00 is not
        // negative and counts as an invoice.
        const int gruppe = it->isBezahlt() ? (gutschrift ? 7 : 5) : (gutschrift ? 6 : 4);
        gruppen << BelegGruppe(PelmoraBelegWrapper(new PelmoraRechnung(*it)), gruppe);
    }
    return gruppen;
}
