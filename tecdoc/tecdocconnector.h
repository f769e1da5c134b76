#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocbaugruppe.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "tecdoc/tecdocgenerischerartikel.h"
#include "tecdoc/tecdocpartlistcsg.h"
#include "tecdoc/tecdoczugangsdaten.h"
#include "utils/tzimage.h"
#include "utils/tzwarten.h"

#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class TecDocSettings;
class TzSettings;

// The client of the TecDoc JSON web service. Every catalogue query goes
// through its request frame: an operation from a fixed table is wrapped into a
// one-key envelope with country, language and provider, posted synchronously
// over HTTPS with the provider's API key, and the answer is tested and decoded
// or turned into a numbered error with a German text and the signal error().
// Exchanges of all connectors in the process are serialised by one recursive
// mutex; the caller waits in a TzWarten while events are processed, so the
// windows are drawn and the user, who cannot click elsewhere meanwhile, sees
// whom the catalogue waits for and may stop waiting (code NichtGewartet).
//
// A connector belongs to the thread that built it and uses that thread's
// TecDocSettings. Reference data it has loaded (languages, suppliers,
// assembly-group trees) stays until reset() or its end. Subclasses answer
// requests from a cache and keep lists of recently used assembly groups and
// suppliers through the virtual operations.
//
// Where the service is: the settings store's "TecDocDienst/Server" (host,
// optionally with ":port"), read when the connector is built; how long one
// exchange may wait for its answer: "TecDocDienst/Zeitlimit" in seconds, read
// at every exchange (120 by default, 0 or less waits without limit).
class TecDocConnector : public QObject
{
    Q_OBJECT

public:
    // The service's operations; the name is the key of the request envelope.
    enum Operation : int {
        GetVersion = 1,
        GetLanguages = 2,
        GetKeyValues = 3,
        GetBrands = 4,
        GetLinkageTargets = 5,
        GetVehiclesByKeyNumberPlates = 6,
        GetArticles = 7,
        GetArticleLinkedAllLinkingTarget4 = 8,
        GetArticlePartList = 9,
        GetGenericArticles = 10
    };
    Q_ENUM(Operation)

    // Code of the last exchange: 200 no error, the service's status numbers,
    // and the connector's own negative codes. Other service numbers are
    // carried in the same type.
    enum ErrorCode : int {
        KeinFehler = 200,
        UngueltigeAnfrage = 400,
        UngueltigeAuthentifizierung = 401,
        FalscherMethodenzugriff = 405,
        ZuVieleErgebnisse = 413,
        InternerServerFehler = 500,
        ZugriffsFehler = -1,
        InterpretationsFehler = -2,
        KeineDaten = -3,
        ArtikelnummerFehlt = -4,
        ProviderUngueltig = -5,
        LandUngueltig = -6,
        NichtGewartet = -7 // the user stopped waiting for the answer
    };
    Q_ENUM(ErrorCode)

    // The provider id under which the language choice is reserved for the
    // maker's own machines.
    static QString getEigeneProviderId();
    // Settings store keys of the service's address and the exchange time-out.
    static QString getServerKey();
    static QString getZeitlimitKey();
    static QString getStandardServer();
    static constexpr double StandardZeitlimit = 120.0;
    // Entries asked per page of a paged request.
    static constexpr int SeitenGroesse = 100;
    // Vehicles asked by id in one request at most.
    static constexpr int MaxFahrzeugeProAnfrage = 100;

    TecDocConnector(const TecDocZugangsdaten &zugangsdaten, TzSettings *settings, QObject *parent = nullptr);
    ~TecDocConnector() override;

    // Whom a wait for an answer names: "TecDoc-Server" and the service's host.
    QString getGegenstelle() const;
    TecDocSettings *getSettings() const { return m_settings; }
    // The store the connector's catalogue settings live in (window sizes go
    // there too); none without a connector or without settings.
    static TzSettings *getSettingsStore(const TecDocConnector *connector);

    // Recently used assembly groups and data suppliers per caller key; the
    // connector itself keeps none.
    virtual QList<int> getZuletztBaugruppen(int key, int maxAnzahl);
    virtual void addZuletztBaugruppe(int key, int knotenId, int maxLaenge);
    virtual QList<QPair<int, int>> getZuletztEinspeiserIDs(int key);
    virtual QList<int> getZuletztEinspeiser(int key);
    virtual void addZuletztEinspeiser(int key, int einspeiserId, int maxLaenge);

    // One synchronous exchange with the service. ok is false unless it
    // succeeded; the answer is then a null document. After a failed call the
    // connector may have been deleted by an event handler that ran while it
    // waited: callers that go on using it check that first (QPointer).
    virtual QJsonDocument sendRequest(bool &ok, const QJsonDocument &anfrage);
    // Whether the data-version query bypasses a subclass's request path.
    virtual bool isVersionDirekt();
    // Forgets all data loaded once (languages, suppliers, images).
    virtual void reset();

    // Request frame.
    static QString getOperationName(int operation);
    // What a wait for that operation waits for, where the step that asked
    // names nothing more precise (TzWarten::Anliegen).
    static QString getAnliegen(int operation);
    QJsonDocument createAnfrage(int operation, const QJsonObject &parameter) const;
    QString getAnfrageSprache(int operation) const;
    static QString getStandardSprache();
    QUrl getUrl() const;
    QJsonArray sendAnfrage(bool &ok, int operation, const QJsonObject &parameter,
                           const QStringList &pfad = QStringList());
    QJsonArray sendSeitenAnfrage(bool &ok, int operation, const QJsonObject &parameter);
    // The array along the key path; an empty path means "data", "array".
    static QJsonArray getAntwortArray(const QJsonDocument &antwort, const QStringList &pfad);

    // State of the last exchange.
    int getStatusCode() const { return m_statusCode; }
    QString getStatusText() const { return m_statusText; }
    QString getFehlerText() const;
    void setFehler(int code, const QString &statusText = QString());
    bool hasFehler() const { return m_statusCode != KeinFehler; }
    // A search of several exchanges (the tree that resolves a group's
    // presets and then its articles, the pages of a list, the records built
    // from it) is one wait for the user: once he stopped waiting for one of
    // its answers, none of its further requests goes out (they end as
    // NichtGewartet at once) and the search ends without result. An
    // operation opens one on the stack for as long as it runs; one opened
    // inside another joins it. Without one, every exchange stands alone.
    class Suchlauf
    {
    public:
        explicit Suchlauf(TecDocConnector *connector);
        ~Suchlauf();
        Suchlauf(const Suchlauf &) = delete;
        Suchlauf &operator=(const Suchlauf &) = delete;
        // The user stopped waiting for an answer of this search (false once
        // the connector has gone: callers look at that themselves).
        bool isVerlassen() const;

    private:
        QPointer<TecDocConnector> m_connector;
    };
    // What the user reads after he stopped waiting for a search of the
    // connector: "Nicht mehr auf die Antwort von TecDoc-Server … gewartet.";
    // without a connector (it went while the search waited) without a name.
    static QString getNichtGewartetText(const TecDocConnector *connector);
    // What the user reads where a list stays empty because its load brought
    // no answer: nichtGewartet with the words of the wait he left (also when
    // the connector went meanwhile), or fehlgeschlagen with the connector's
    // error text; each takes it as %1.
    static QString getOhneAntwortText(const TecDocConnector *connector, bool verlassen, const QString &nichtGewartet,
                                      const QString &fehlgeschlagen);
    // A wait of the running search was left: its further requests go nowhere.
    bool isSuchlaufVerlassen() const { return m_suchlaufTiefe > 0 && m_suchlaufVerlassen; }

    // Ends a waiting exchange at once, without answer and without signal; for
    // good (the window sets it just before it deletes its connector).
    void abort() { m_stop = true; }
    bool isAbgebrochen() const { return m_stop; }
    // Lets this connector's requests go past a subclass's answer table (for a
    // list the user asked to see fresh) without switching the table off for
    // the other connectors of the thread, which read the same settings.
    void setCacheUmgehen(bool umgehen) { m_cacheUmgehen = umgehen; }
    bool isCacheUmgehen() const { return m_cacheUmgehen; }

    // Data suppliers, languages and data version.
    bool ensureEinspeiserLoaded();
    QList<QPair<int, QString>> getEinspeiser(bool &ok);
    QString getEinspeiserName(int einspeiserId);
    QMap<int, QJsonObject> getEinspeiserAdressen(bool &ok, int einspeiserId);
    QUrl getEinspeiserWebseite(bool &ok, int einspeiserId);
    QStringList getSprachen();
    QStringList getSprachenAlpha3();
    void setSpracheAlpha3(const QString &alpha3);
    QString getSpracheAlpha3() const;
    QString getDatenVersion(bool &ok);

    // Vehicle queries.
    static QString getLinkageTargetTyp(int index);
    QList<QPair<int, QString>> getHersteller(bool &ok, int fahrzeugTyp);
    QList<TecDocModellreihe> getModellreihen(bool &ok, int fahrzeugTyp, int herstellerId);
    QList<int> getMotorIDs(bool &ok, const QString &motorCode);
    QList<TecDocFahrzeug> getFahrzeugeByMotorCode(bool &ok, int fahrzeugTyp, const QString &motorCode);
    QList<QPair<TecDocFahrzeug::FahrzeugID, QString>> getFahrzeugNamenByMotorCode(bool &ok, int fahrzeugTyp,
                                                                                   const QString &motorCode);
    QList<QPair<TecDocFahrzeug::FahrzeugID, QString>> getFahrzeugeBySchluesselnummer(bool &ok, int keySystemType,
                                                                                      const QString &nummer);
    QList<TecDocFahrzeug> getFahrzeugeByModellreihe(bool &ok, int fahrzeugTyp, int herstellerId, int modellreiheId);
    // Vehicles by id: first from the process-wide store, the rest asked in
    // batches; stop (may be null) ends the walk between ids and batches.
    QList<TecDocFahrzeug> getFahrzeuge(bool &ok, const QList<TecDocFahrzeug::FahrzeugID> &ids,
                                       const bool *stop = nullptr);
    QList<TecDocFahrzeug> loadFahrzeuge(bool &ok, const QList<TecDocFahrzeug::FahrzeugID> &ids);

    // Assembly groups and generic articles. The tree of a vehicle type (an
    // invalid vehicle) is kept per language after its first load.
    static int getBaugruppenTypIndex(int fahrzeugTyp);
    static QString getBaugruppenTyp(int index);
    QList<TecDocBaugruppe> getBaugruppen(bool &ok, const TecDocFahrzeug::FahrzeugID &fahrzeug);
    TecDocBaugruppe getVaterBaugruppe(bool &ok, int knotenId, int fahrzeugTyp);
    QMap<int, TecDocGenerischerArtikel> getGenerischeArtikel(bool &ok, int linkageIndex);

    // Article searches; every one reads all pages of "getArticles".
    enum Sortierung : int { KeineSortierung = 0, NachHersteller = 1, NachGenerischemArtikel = 2 };
    enum SuchTyp : int {
        SucheArtikelId = -1,
        SucheArtikelnummer = 0,
        SucheOeNummer = 1,
        SucheVergleichsnummer = 3,
        SucheEan = 6,
        SucheAlleNummern = 10,
        SucheFreitext = 99
    };
    static QString getSortierungsFeld(int sortierung);
    static QString getSuchArt(int art);
    QList<TecDocArtikelWrapper> getArtikelListe(bool &ok, QJsonObject parameter, int sortierung,
                                                const QList<int> &einspeiserIds);
    QList<TecDocArtikelWrapper> searchArtikel(bool &ok, int suchTyp, bool exakt, const QString &text,
                                              const QList<int> &einspeiserIds,
                                              const TecDocFahrzeug::FahrzeugID &fahrzeug, int motorId);
    TecDocArtikelWrapper getArtikel(bool &ok, int pelmoraArtikelId, const QString &artikelNummer, int einspeiserId,
                                    int linkageIndex, int linkageId);
    // restriktion (may be null) tells whether the presets restricted the suppliers.
    QList<TecDocArtikelWrapper> getArtikelZuBaugruppe(bool &ok, int baugruppeId,
                                                      const TecDocFahrzeug::FahrzeugID &fahrzeug, int motorId,
                                                      const TecDocBaugruppe::Vorgaben &vorgaben,
                                                      const QList<int> &einspeiserIds, bool *restriktion = nullptr);
    TecDocArtikelWrapper getArtikelByID(bool &ok, int artikelId, int pelmoraArtikelId, int linkageIndex = -1,
                                        int linkageId = 0);
    QList<TecDocArtikelWrapper> getArtikelByIDs(bool &ok, const QList<int> &artikelIds, int linkageIndex,
                                                int linkageId);
    QList<TecDocArtikelWrapper> getErsatzArtikel(bool &ok, const TecDocArtikelWrapper &artikel);
    // The criteria an article has only together with the vehicle or linkage.
    QList<TecDocArtikel::Kriterium> getFahrzeugKriterien(bool &ok, int artikelId,
                                                         const TecDocFahrzeug::FahrzeugID &fahrzeug);
    QList<TecDocArtikel::Kriterium> getFahrzeugKriterien(bool &ok, int artikelId, int linkageIndex, int linkageId,
                                                         const bool *abbrechen = nullptr);

    // Part lists, article linkages and one vehicle by id.
    TecDocPartListCSGWrapper getPartListCSG(bool &ok, int artikelId, int fahrzeugTyp);
    QList<TecDocFahrzeug::FahrzeugID> getArtikelVerknuepfungen(bool &ok, int artikelId,
                                                               const QList<int> &fahrzeugTypen,
                                                               const bool *abbrechen = nullptr);
    TecDocFahrzeug getFahrzeug(bool &ok, const TecDocFahrzeug::FahrzeugID &id);

    // Supplier logos and article images. A supplier's logo is computed once,
    // at the first size asked, and kept here and in the settings, so that
    // later runs show it without network; article images stay in a cache of
    // the most recently used addresses.
    static constexpr int MaxBilderImCache = 200;
    static constexpr int MaxKatalogLogoBreite = 150;
    QIcon getEinspeiserIcon(bool &ok, int einspeiserId);
    TzImage getEinspeiserLogo(bool &ok, int einspeiserId, int groesse);
    TzImage getEinspeiserLogo(bool &ok, const QString &name, int groesse);
    TzImage getEinspeiserKatalogLogo(bool &ok, int einspeiserId);
    // One image per address in the same order, null where none could be read;
    // the missing ones are fetched together, in one wait the user sees and
    // may leave. How that wait ended goes to ergebnis: Fertig when every
    // address answered (a null image then means the server has no picture
    // there), else the null images of the addresses that did not answer
    // were not loaded, and getBilderNichtGeladenText says why. Inside a
    // Bilderlauf whose wait was left or ran out, nothing is fetched any more.
    QList<QImage> getBilder(const QList<QUrl> &urls, TzWarten::Ergebnis *ergebnis = nullptr);
    QImage getBild(const QUrl &url, TzWarten::Ergebnis *ergebnis = nullptr);
    // Why the last pictures were not loaded: "Nicht mehr auf die Antwort von
    // <server> gewartet." or "Keine Antwort von <server> innerhalb von 5 s.".
    QString getBilderNichtGeladenText() const { return m_bilderNichtGeladen; }
    // The pictures of many articles (a list, the frames of a 360-degree set)
    // are one wait for the user: once he stopped waiting for one of them, or
    // one did not come in time, the rest of the run fetches none and reports
    // them as not loaded; each can be asked for again afterwards. The makers
    // and their logos not yet read belong to the run too (a window that
    // names them beside its pictures waits once): they are not asked for
    // then, and come back empty (ensureEinspeiserLoaded, getEinspeiserName,
    // getEinspeiserLogo, getEinspeiserKatalogLogo). Runs nest; without one
    // every call stands alone.
    class Bilderlauf
    {
    public:
        explicit Bilderlauf(TecDocConnector *connector);
        ~Bilderlauf();
        Bilderlauf(const Bilderlauf &) = delete;
        Bilderlauf &operator=(const Bilderlauf &) = delete;

    private:
        QPointer<TecDocConnector> m_connector;
    };
    // The addresses in the image cache, most recently used first.
    QStringList getBilderNutzung() const { return m_bilderNutzung; }

    // Table exports into CSV files (";" between the fields, no quoting): the
    // passenger-car assembly-group tree, every vehicle of one vehicle type and
    // the generic articles. False when a query or the file failed; the target
    // is then left as it was.
    bool exportBaugruppen(const QString &pfad);
    bool exportFahrzeuge(const QString &pfad, int fahrzeugTyp);
    bool exportGenerischeArtikel(const QString &pfad);

protected:
    // The second half of an exchange: the answer's body (already inflated)
    // parsed and its status tested. ok as for sendRequest.
    QJsonDocument werteAntwortAus(bool &ok, const QByteArray &body);
    // For a request of a search whose wait was left: true, with ok false and
    // the code NichtGewartet, and the request must not go out (nor be
    // answered from a store, which would fill what the user left).
    bool isVerlassenerSuchlauf(bool &ok);

signals:
    void error(TecDocConnector::ErrorCode errocode);
    void sslErrors(QList<QSslError> error);

private slots:
    void slotSslErrors(QNetworkReply *reply, QList<QSslError> errors);

private:
    // The standard country's alpha-2 code in lower case, as the service wants it.
    static QString getLandCode();

    bool m_stop = false;
    bool m_cacheUmgehen = false;
    int m_suchlaufTiefe = 0;
    bool m_suchlaufVerlassen = false;
    QString m_providerId;
    QString m_apiKey;
    TzSettings *m_store = nullptr;
    TecDocSettings *m_settings = nullptr;
    QString m_sprache;
    QNetworkAccessManager *m_manager = nullptr;
    int m_statusCode = KeinFehler;
    QString m_statusText;
    // Why the last exchange did not reach the service (no answer in time,
    // connection refused, an HTTP error), naming the server.
    QString m_zugriffsGrund;
    QString m_server;

    QStringList m_sprachen;
    // Language code -> assembly-group type index -> node list.
    QMap<QString, QMap<int, QList<TecDocBaugruppe>>> m_baugruppen;
    QMap<QString, QImage> m_bilder;
    QStringList m_bilderNutzung;
    // Inside a Bilderlauf whose wait for a picture was left or ran out.
    bool isBilderlaufVerlassen() const;
    int m_bilderlaufTiefe = 0;
    // How the last picture wait of the running Bilderlauf ended that did not
    // end with its answers, and what the user reads about it.
    TzWarten::Ergebnis m_bilderlaufErgebnis = TzWarten::Ergebnis::Fertig;
    QString m_bilderNichtGeladen;
    QMap<int, QImage> m_einspeiserLogos;
    QMap<int, QString> m_einspeiserNamen;
    QMap<QString, int> m_einspeiserIds;
    QMap<int, QUrl> m_einspeiserLogoUrls;
    QMap<int, QImage> m_einspeiserKatalogLogos;
};
