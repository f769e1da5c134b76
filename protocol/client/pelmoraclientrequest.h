#pragma once

#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "protocol/model/pelmorareklamation.h"
#include "protocol/model/pelmoratourfahrtliste.h"
#include "protocol/model/requesttype.h"
#include "utils/datum.h"
#include "utils/menge.h"
#include "utils/tzimage.h"
#include "utils/tzversion.h"

#include <QDate>
#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class PelmoraAuftragsAnfrage;
class PelmoraBelegUpdate;
class PelmoraContent;

// The door through which the client's windows reach the Pelmora server: one
// method per server resource. Each method builds the request content, runs one
// exchange through a connector of its own and reads the reply into the result
// it returns by value; a failed exchange leaves the default result and keeps
// the connector's texts for the caller. Windows make one on the stack with a
// copy of the current connection profile.
class PelmoraClientRequest : public QObject
{
    Q_OBJECT

public:
    // A document for display together with the number of the group it is
    // shown under (see getBelegGruppenTitel).
    using BelegGruppe = QPair<PelmoraBelegWrapper, int>;

    // One article asked for by id, answered under the query index.
    struct ArtikelPosition
    {
        int index = 0;
        int artikelId = 0;
        Menge menge;
    };

    PelmoraClientRequest(const PelmoraClientSettings::Profil &profil, int clientType, QObject *parent = nullptr);
    ~PelmoraClientRequest() override;

    // Whom the request logs in as, and for which client.
    const PelmoraClientSettings::Profil &getProfil() const { return m_profil; }
    int getClientType() const { return m_clientType; }

    // The texts of the last failed exchange; emptied when the next method starts.
    QString getServerMeldung() const { return m_serverMeldung; }
    bool hasServerMeldung() const { return !m_serverMeldung.isEmpty(); }
    // The server message is the server's refusal (PelmoraClientConnector::isAbgelehnt).
    bool isAbgelehnt() const { return m_abgelehnt; }
    QString getFehler() const { return m_fehler; }
    bool hasFehler() const { return !m_fehler.isEmpty(); }
    // The user stopped waiting for the reply (hasFehler is true as well).
    bool isAbgebrochen() const { return m_abgebrochen; }
    bool isTimeOut() const { return m_timeOut; }
    // What the user reads first about the failed exchange
    // (PelmoraClientConnector::getAusfallText).
    QString getAusfallText() const
    {
        return PelmoraClientConnector::getAusfallText(PelmoraClientConnector::getAusfall(m_abgebrochen, m_timeOut));
    }
    // The network failed (refused, unknown host, lost, HTTP error): the
    // error text then is the network layer's, which names no server.
    bool hasNetzwerkFehler() const { return m_netzwerkFehler; }
    // The server may have carried the last request out without the client
    // learning of it (PelmoraClientConnector::isErgebnisUnbekannt).
    bool isErgebnisUnbekannt() const { return m_ergebnisUnbekannt; }
    // The HTTP status of the failed exchange's answer; 0 when none came.
    int getHttpStatus() const { return m_httpStatus; }
    // Shown in the wait window of the following requests: what stopping the
    // wait means for them.
    void setWarteHinweis(const QString &hinweis) { m_warteHinweis = hinweis; }

    // The server configuration; version receives the protocol version of the
    // server's reply (empty when there was none).
    PelmoraConfig getConfig(const PelmoraContent &inhalt, TzVersion &version);

    // Articles. Every variant ends in the query variant, which remembers the
    // query and sends nothing for a query without entries.
    PelmoraArtikelListe getArtikelListe(const PelmoraArtikelAnfrage &anfrage);
    // The article filed under its own id as index.
    PelmoraArtikelListe getArtikelListe(int artikelId, const Menge &menge, bool forceOnlineCheck);
    PelmoraArtikelListe getArtikelListe(const QList<ArtikelPosition> &positionen, bool forceOnlineCheck);
    // A search under index 0. A manufacturer text that reads as a number above
    // 0 is a data supplier's id.
    PelmoraArtikelListe getArtikelListe(const QString &suchmuster, int suchTyp, const QString &hersteller,
                                        const Menge &menge);
    // The substitutes of an article, under index 0.
    PelmoraArtikelListe getErsatzartikelListe(int artikelId);
    PelmoraArtikelAnfrage getArtikelAnfrage() const { return m_artikelAnfrage; }

    // Documents. The remark pictures of every document received go into the
    // picture cache.
    PelmoraBelegListe getBelegListe(const PelmoraBelegAnfrage &anfrage);
    // The one document of that kind and id, or an empty handle.
    PelmoraBelegWrapper getBeleg(int typ, int id, bool bilder);
    // The documents still waiting for something: orders in work, delivery
    // notes not yet invoiced and, in mode 1, parked orders and quotations.
    // Only the changes since seit when that is valid, else the last year.
    PelmoraBelegListe getWartezustandBelege(int modus, const Datum &seit);
    // The same documents of mode 1 without their lines ("positionen" false):
    // what is there, as cheap to read beside orders of twenty thousand
    // lines as beside none.
    PelmoraBelegListe getWartezustandKoepfe();
    PelmoraBelegListe getRechnungen(const QDate &von, const QDate &bis, bool nurOffene);
    PelmoraAuftrag createAuftrag(const PelmoraAuftragsAnfrage &anfrage);
    // The one document the server sends back after the change, or an empty handle.
    PelmoraBelegWrapper updateBeleg(const PelmoraBelegUpdate &update);
    PelmoraBelegWrapper deleteAuftrag(int typ, int id, int update);
    PelmoraBelegWrapper setBelegBemerkung(const PelmoraBelegWrapper &beleg, const QString &text,
                                          const QList<TzImage> &bilder);

    // One day when bis is invalid or the same day, else the range; zgid above
    // 0 limits the departures to that delivery charge.
    PelmoraTourFahrtListe getTourFahrtListe(const QDate &von, const QDate &bis, int zgid);

    // Article lines that can still be credited, and deposit lines.
    PelmoraPositionsListe getPositionsListe(const QString &suchmuster);
    PelmoraPositionsListe getPfandPositionsListe();

    // Complaints
    PelmoraReklamation createReklamation(const PelmoraReklamation &reklamation);
    PelmoraReklamationsListe getReklamationsListe();

    // The title of a document group; empty for an unknown group.
    static QString getBelegGruppenTitel(int gruppe);
    // Copies of the documents of the list sorted into display groups: orders
    // (placed, then inquiries), quotations and delivery notes in list order,
    // invoices newest first as open or paid invoices, or credit notes when
    // gutschriftenTrennen is set. Packing slips are left out.
    static QList<BelegGruppe> gruppiereBelege(const PelmoraBelegListe &liste, bool gutschriftenTrennen);
    // The group gruppiereBelege puts one document of the pending documents
    // in (an order by its lines' states, a quotation, a delivery note); -1
    // for another kind.
    static int getWartezustandGruppe(const PelmoraBeleg &beleg);

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &meldung);

private:
    // The query of the documents still waiting for something (getWartezustandBelege).
    static PelmoraBelegAnfrage wartezustandAnfrage(int modus, const Datum &seit);
    // Runs one exchange of that kind with the content (none: the message
    // carries no content). On success the reply's content document, clock
    // difference and version are handed out; on failure the connector's texts
    // are kept.
    bool tausche(RequestType typ, const PelmoraContent *inhalt, QDomDocument &antwort, int &zeitDifferenz,
                 TzVersion *antwortVersion = nullptr,
                 const MessageDocument::InhaltLeserMitKopf &leser = MessageDocument::InhaltLeserMitKopf());
    // The same, reading the reply's content into ergebnis. What the content
    // could read is kept also when it did not read completely.
    bool tausche(RequestType typ, const PelmoraContent *inhalt, PelmoraContent &ergebnis);
    // The same for a list of documents, read as the reply passes; nothing of
    // a failed exchange.
    bool tausche(RequestType typ, const PelmoraContent *inhalt, PelmoraBelegListe &liste);
    // Lines of that kind (PelmoraPositionsAnfrage::Typ) with a quantity still
    // open for credit.
    PelmoraPositionsListe getOffenePositionen(int typ, const QString &suchmuster);
    // The single document of a reply's list, or an empty handle.
    static PelmoraBelegWrapper einzigerBeleg(const PelmoraBelegListe &liste);
    static void speichereBilder(const PelmoraBelegWrapper &beleg);

    PelmoraClientSettings::Profil m_profil;
    int m_clientType;
    QString m_serverMeldung;
    QString m_fehler;
    bool m_abgebrochen = false;
    bool m_abgelehnt = false;
    bool m_timeOut = false;
    bool m_netzwerkFehler = false;
    bool m_ergebnisUnbekannt = false;
    int m_httpStatus = 0;
    QString m_warteHinweis;
    PelmoraArtikelAnfrage m_artikelAnfrage;
};
