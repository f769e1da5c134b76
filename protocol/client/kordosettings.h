#pragma once

#include "protocol/client/pelmoraclientsettings.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/tzimage.h"

#include <QDir>
#include <QDomDocument>
#include <QIcon>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QUrl>
#include <QVariant>

#include <functional>

// The settings object of the ordering client: on top of the connection data
// of its base it remembers the user's way of working (display options, recent
// entries, last choices), the baskets kept between runs and the favicons of
// the web sites the client shows.
class KordoSettings : public PelmoraClientSettings
{
public:
    // One line of a stored basket: an article id (int), the text of a
    // free-text line (QString), or an article the user described by hand
    // (QVariantMap with the keys of handArtikelEintrag), with its quantity.
    // An article entry also keeps the number and maker it was stored with,
    // so that the line can be named when the server no longer delivers it.
    struct Warenkorbeintrag : QPair<QVariant, Menge>
    {
        using QPair<QVariant, Menge>::QPair;
        Warenkorbeintrag() = default;
        QString artikelnummer;
        QString hersteller;
        // The supplier the user chose for the line (0 the own branch); -1
        // when none was chosen, as entries stored before it was kept read.
        int lieferantId = -1;
        bool operator==(const Warenkorbeintrag &other) const
        {
            return first == other.first && second == other.second && artikelnummer == other.artikelnummer
                   && hersteller == other.hersteller && lieferantId == other.lieferantId;
        }
    };
    // The stored description of a hand-entered article: "artikelnummer",
    // "beschreibung" and "hersteller", plus its temporary "id".
    static QVariantMap handArtikelEintrag(int id, const QString &artikelnummer, const QString &beschreibung,
                                          const QString &hersteller);

    // Recent remarks and text snippets keep this many entries, orderer names
    // the smaller number.
    static constexpr int MaxBemerkungen = 20;
    static constexpr int MaxBestellerNamen = 5;

    static KordoSettings *instance();

    ~KordoSettings() override;

    void reset() override;
    // Also takes the rate of the additional currency from the new
    // configuration when it names that currency.
    void setConfiguration(const PelmoraConfig &config, const TzVersion &serverVersion) override;
    // The colour the server configures for the client type; it is kept in the
    // store so that the next start shows it before any configuration arrives.
    const QColor &getAkzentFarbe() override;
    TzSettings::Product getProdukt() const override { return TzSettings::PelmoraKordo; }
    void migrate(const TzVersion &alt, const TzVersion &neu) override;

    // Options. Prices and discounts are shown only when the user wants them
    // and the server permits them; the flag getters give the user's choice.
    bool isVerkaufspreiseAnzeigen() const;
    bool getVerkaufspreiseFlag() const;
    void setVerkaufspreiseAnzeigen(bool anzeigen);
    bool isRabatteAnzeigen() const;
    bool getRabatteFlag() const;
    void setRabatteAnzeigen(bool anzeigen);
    bool isBestaendeAnzeigen() const;
    void setBestaendeAnzeigen(bool anzeigen);
    bool isNeinVerkaufAnzeigen() const;
    void setNeinVerkaufAnzeigen(bool anzeigen);
    bool isErsatzartikelAnzeigen() const;
    void setErsatzartikelAnzeigen(bool anzeigen);
    bool isLieferscheineInBestelltstatus() const;
    void setLieferscheineInBestelltstatus(bool wert);
    bool isBestellreiterTextVorschlag() const;
    void setBestellreiterTextVorschlag(bool wert);
    bool isOffenePostenAnzeigen() const;
    void setOffenePostenAnzeigen(bool anzeigen);
    bool isErsatzartikelErlaubt() const;
    void setErsatzartikelErlaubt(bool erlaubt);
    bool isGutschriftenSeparatAnzeigen() const;
    void setGutschriftenSeparatAnzeigen(bool anzeigen);
    bool isBelegeNachDatumGruppieren() const;
    void setBelegeNachDatumGruppieren(bool gruppieren);
    bool isAutomatischerWarenkorbExport() const;
    void setAutomatischerWarenkorbExport(bool exportieren);

    // Basket export, per connection profile
    int getWarenkorbExportTyp() const;
    void setWarenkorbExportTyp(int typ);
    // Kind 1: the automatic export, any other: the manual one.
    QDir getWarenkorbExportDir(int art) const;
    void setWarenkorbExportDir(int art, const QDir &dir);
    QString getWarenkorbExportDateiName() const;
    bool isWarenkorbExportDateiAppend() const;
    void setWarenkorbExportDatei(const QString &dateiName, bool append);

    // Additional currency
    QString getZusatzWaehrung() const;
    double getZusatzWaehrungsKurs() const;
    void setZusatzWaehrung(const QString &waehrung, double kurs);
    bool isZusatzWaehrungAnzeigen() const;
    void setZusatzWaehrungAnzeigen(bool anzeigen);
    Preis toZusatzWaehrung(const TzZahl &wert) const;

    QLocale getSprache() const;
    void setSprache(const QLocale &sprache);

    // Printer choice
    static QList<int> getDruckertypen(bool mitNichtDrucken);
    static QString getDruckertypText(int typ);
    static QIcon getDruckertypIcon(int typ);
    int getLetzterDruckertyp() const;
    void setLetzterDruckertyp(int typ);

    // Last choices
    int getLetzteAdresse(bool rechnungsAdresse) const;
    void setLetzteAdresse(bool rechnungsAdresse, int id);
    int getArtikelSuchTyp() const;
    void setArtikelSuchTyp(int typ);
    int getLetzteZustellgebuehr(bool a, bool b, bool c, bool *vorhanden) const;
    void setLetzteZustellgebuehr(bool a, bool b, bool c, int id);
    QList<int> getSplitterHeight() const;
    void setSplitterHeight(const QList<int> &groessen);
    int getWerbeTabIndex() const;
    void setWerbeTabIndex(int index);

    // Recent lists, most recent first
    QStringList getBemerkungen() const;
    void addBemerkung(const QString &text);
    QStringList getTextbausteine() const;
    void addTextbaustein(const QString &text);
    QStringList getBestellerNamen() const;
    void addBestellerName(const QString &name);
    QList<int> getMultiplexerLieferanten() const;
    void addMultiplexerLieferant(int id);

    // CSV import formats per context
    QDomDocument getCSVImportFormat(const QString &kontext) const;
    void setCSVImportFormat(const QString &kontext, const QDomDocument &format);

    // Whose a stored basket is: the connection profile and customer it was
    // stored under; empty and 0 for a basket stored by an older client.
    struct WarenkorbBesitzer
    {
        QString profil;
        int kunde = 0;
        bool isBekannt() const { return kunde != 0 || !profil.isEmpty(); }
    };

    // Basket store: one compact JSON text per basket name. Quantities keep
    // their unit.
    QList<Warenkorbeintrag> getWarenkorb(const QString &name) const;
    // False (with the reason in fehler) when the name cannot be a key of the
    // basket group; nothing is written then. The basket belongs to the
    // current profile and customer unless another owner is given.
    bool setWarenkorb(const QString &name, const QList<Warenkorbeintrag> &eintraege, QString *fehler = nullptr,
                      const WarenkorbBesitzer *besitzer = nullptr);
    WarenkorbBesitzer getWarenkorbBesitzer(const QString &name) const;
    // The owner of the current session.
    WarenkorbBesitzer getAktuellerBesitzer() const;
    // In the order they were stored in: a session's baskets in the order of
    // its tabs.
    QStringList getWarenkorbNamen() const;
    // Whether the stored basket is one a crash copy left (a client that did
    // not end as the user wanted), not one the user chose to store.
    bool isWarenkorbAusSicherung(const QString &name) const;
    // The name a basket called name is stored under where that name is
    // taken (vergeben): numbered on from the name it was numbered from, so
    // that "Warenkorb (2)" becomes "Warenkorb (3)", never "Warenkorb (2) (2)".
    static QString getNummerierterWarenkorbName(const QString &name,
                                                const std::function<bool(const QString &)> &vergeben);
    void removeWarenkorb(const QString &name);
    int getWarenkorbEintraegeAnzahl() const;
    // Profiles renamed (old name to new name, all at once, so names may be
    // swapped): the stored baskets, the crash copy and the send records of
    // a profile stay its own under the new name.
    void benenneProfileUm(const QHash<QString, QString> &neueNamen);

    // The send records (KordoVersandVermerk ids) of sends of a stored
    // basket whose outcome is unknown; removeWarenkorb removes them with it.
    QStringList getWarenkorbVersand(const QString &name) const;
    void setWarenkorbVersand(const QString &name, const QStringList &ids);

    // The crash copy of the open baskets, by name, in tab order. It replaces
    // the previous copy and is on disk when the call returns. The baskets
    // belong to the current profile and customer unless another owner is
    // given. versand holds the send records of each basket, in the same
    // order; uebernimmWarenkorbSicherung keeps them with the stored basket.
    void setWarenkorbSicherung(const QList<QPair<QString, QList<Warenkorbeintrag>>> &koerbe,
                               const WarenkorbBesitzer *besitzer = nullptr,
                               const QList<QStringList> &versand = {});
    // The same in two steps, for a writer that builds the texts away from
    // the window's thread: the texts of the copy (from the arguments alone,
    // safe on any thread), then those texts in place of the previous copy,
    // written to disk with the next sync.
    static QStringList getWarenkorbSicherungTexte(const QList<QPair<QString, QList<Warenkorbeintrag>>> &koerbe,
                                                  const WarenkorbBesitzer &besitzer,
                                                  const QList<QStringList> &versand = {});
    void setWarenkorbSicherungTexte(const QStringList &texte);
    bool hasWarenkorbSicherung() const;
    // Every entry of the crash copy, basket after basket.
    QList<Warenkorbeintrag> getWarenkorbSicherungEintraege() const;
    // The copy goes from the file; false when the file could not be
    // written, and the copy is still in it (the store's getSchreibFehler()
    // says why).
    bool removeWarenkorbSicherung();
    // After a crash: the copied baskets become stored baskets (a name already
    // taken gets a number), the copy goes. Returns the names given.
    QStringList uebernimmWarenkorbSicherung();

    // Favicons, kept in memory for the process and in the store between runs.
    // Safe on worker threads; a thread asked to stop gets no new icon.
    static QString getFaviconKey(const QUrl &url, int groesse);
    // Fetches the icon unless nurCache is set; a site without a usable icon
    // gets a filled square, which is kept like a real icon.
    TzImage getFavicon(const QUrl &url, int groesse, bool nurCache);
    bool hasFavicon(const QUrl &url, int groesse);
    void clearFavicons();

    // Shortcuts into the server configuration of the session
    QList<MultiplexerLieferant> getKonfigMultiplexerLieferanten() const;
    // Ascending.
    QList<int> getOnlineSystemTypen() const;
    // Empty when the configuration has no such type.
    PelmoraConfig::Kordo::OnlineSystemOptionen getOnlineSystemFelder(int typ) const;
    // The tours of a delivery charge that have departures; none when keine is set.
    QList<WebTour> getTouren(int zustellGebuehrId, bool keine) const;

    // Target bonuses of the multiplexer suppliers, kept in their own file.
    // Supplier id -> bonus for one data supplier.
    QMap<int, Prozent> getZielBoniByEinspeiser(int einspeiserId) const;
    // Data supplier id -> bonus for one supplier.
    QMap<int, Prozent> getZielBoniByLieferant(int lieferantId) const;
    // Replaces every bonus of the supplier.
    void setZielBonus(int lieferantId, const QMap<int, Prozent> &boni);

    // Percentage by which nested lines of the positions table are darkened.
    static int getDarkerFactor(int ebene) { return 100 + 15 * ebene; }
    void setPelmoraKordoUpdate(bool update);

protected:
    KordoSettings() = default;

private:
    static QList<Warenkorbeintrag> leseEintraege(const QJsonObject &objekt);
    // What a basket's text in the crash copy holds beside its entries.
    struct WarenkorbKopfdaten
    {
        QString name;
        WarenkorbBesitzer besitzer;
        QStringList versand;
    };
    // The compact JSON text of a basket: its entries, for the crash copy
    // with its head.
    static QString schreibeWarenkorbText(const QList<Warenkorbeintrag> &eintraege,
                                         const WarenkorbKopfdaten *kopf = nullptr);

    struct FaviconKey
    {
        QUrl url;
        int groesse = 0;
        bool operator<(const FaviconKey &other) const
        {
            if (url != other.url)
                return url < other.url;
            return groesse < other.groesse;
        }
    };

    QString profilKey(const QString &key) const;
    static QStringList getListe(const QString &gruppe);
    static void addListe(const QString &gruppe, const QString &text);
    static TzImage ladeFavicon(const QUrl &url, int groesse);

    QMap<FaviconKey, TzImage> m_favicons;
    QMutex m_faviconMutex;
};
