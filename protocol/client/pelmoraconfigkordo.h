#pragma once

#include "protocol/client/multiplexerlieferant.h"
#include "protocol/client/pelmoraconfigfahrzeugsuche.h"
#include "utils/onlinesystemdaten.h"
#include "utils/tzimage.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// The section of the server configuration meant for the ordering client: what
// its user interface offers (ordering, invoices, complaints, prices,
// discounts, the TecDoc catalogue), the wholesaler's messages, advertising
// texts and web links, the commission names, the contact block with logo and
// accent colour, the customer's known vehicles and the suppliers of the
// multiplexer mode. Reached as PelmoraConfig::Kordo; the configuration reads
// and writes it, windows only read it.
class PelmoraConfigKordo
{
public:
    enum RechnungenAnzeige : int {
        RechnungenNichtAnzeigen = 0,
        NurOffeneRechnungen = 1,
        AlleRechnungenAnzeigen = 2
    };

    // An advertising text that the client shows as a tab: name is its key.
    struct WerbeText
    {
        QString name;
        QString titel;
        QString text;
    };

    // A web page that the client shows as a tab, with the user's shop login
    // when shoplogin is set.
    struct WerbeUrl
    {
        QString titel;
        QUrl url;
        bool shoplogin = false;
    };

    // Option map of one online-system kind: field id -> field description.
    using OnlineSystemOptionen = QMap<int, OnlineSystemDaten::Option>;

    PelmoraConfigKordo();

    bool isBestellungEnabled() const { return m_bestellung; }
    int getRechnungenAnzeige() const { return m_rechnungen; }
    // Invoices are shown only to customers who may order.
    bool showRechnungen() const;
    bool showVerkaufspreis() const { return m_verkaufspreis; }
    bool showRabatt() const { return m_rabatt; }
    const QString &getMotd() const { return m_motd; }
    const QString &getBestellHinweis() const { return m_bestellhinweis; }

    // The names of the advertising texts without empty and repeated ones; with
    // mitStandard a lone "Standard" when there is none.
    QStringList getWerbeTextNamen(bool mitStandard) const;
    // The first text of that name; empty texts when there is none.
    WerbeText getWerbeText(const QString &name) const;

    QStringList getKommissionen() const { return m_kommissionen; }
    bool hasKommissionen() const { return !m_kommissionen.isEmpty(); }
    // Adds the text simplified unless it is already there.
    void addKommission(const QString &text);

    bool isReklamationenEnabled() const { return m_reklamationen; }
    QString getReklamationenHinweis() const { return m_reklamationenHinweis.trimmed(); }

    int getWerbeUrlAnzahl() const { return m_werbeUrls.size(); }
    // Indexes outside the list give empty values and false.
    QString getWerbeUrlTitel(int i) const;
    QUrl getWerbeUrl(int i) const;
    bool hasWerbeUrl(int i) const;
    bool isWerbeUrlGueltig(int i) const;
    // Fully decoded, lower case.
    QString getWerbeUrlHost(int i) const;
    // The first link whose host equals host, ignoring case; an empty URL when
    // none does.
    QUrl findWerbeUrl(const QString &host) const;

    bool forceZustellgebuehrAuswahl() const { return m_zustellgebuehrauswahl; }
    bool forceTourAuswahl() const { return m_tourauswahl; }

    bool showTecDocKatalog() const { return m_tecdocKatalog; }
    QList<int> getTecDocEinspeiserIDs() const { return m_tecdocEinspeiserIds; }
    QList<PelmoraConfigFahrzeugSuche> getFahrzeugSuchen() const { return m_fahrzeugSuchen; }

    QList<MultiplexerLieferant> getMultiplexerLieferanten() const { return m_multiplexerLieferanten; }
    // The multiplexer settings keep their edited supplier list this way.
    void setMultiplexerLieferanten(const QList<MultiplexerLieferant> &lieferanten);
    QMap<int, OnlineSystemOptionen> getOnlineSysteme() const { return m_onlineSysteme; }
    QSet<QString> getOnlineSystemZustellGebuehren(int typ) const { return m_onlineSystemZustellGebuehren.value(typ); }
    // Online-system kinds and suppliers are both configured.
    bool isMultiplexer() const;

    bool showKontakt() const { return m_kontakt; }
    const QString &getKontaktFirma() const { return m_firma; }
    const QString &getKontaktStrasse() const { return m_strasse; }
    const QString &getKontaktPlz() const { return m_plz; }
    const QString &getKontaktOrt() const { return m_ort; }
    // ISO 3166-1 alpha-3.
    const QString &getKontaktLand() const { return m_land; }
    // The country of the wholesaler: the contact country, the standard country
    // when none is set.
    QString getLand() const;
    const QString &getKontaktTelefon() const { return m_telefon; }
    const QString &getKontaktTelefax() const { return m_telefax; }
    const QString &getKontaktHandy() const { return m_handy; }
    const QString &getKontaktWebsite() const { return m_website; }
    const QString &getKontaktEmail() const { return m_email; }

    // Keyed by client type: 1 the desktop client, 6 the app. A null picture
    // when there is none.
    TzImage getLogo(int clientType) const { return m_logos.value(clientType); }
    // The configured colour when it is valid, else the standard colour.
    QColor getFarbe(int clientType) const;
    // The app palette colour for the app kinds (6, 7), white for the others.
    static QColor getStandardFarbe(int clientType);

private:
    friend class PelmoraConfig;

    bool m_bestellung = false;
    int m_rechnungen = RechnungenNichtAnzeigen;
    bool m_verkaufspreis = true;
    bool m_rabatt = true;
    QString m_motd;
    QString m_bestellhinweis;
    QList<WerbeText> m_werbeTexte;
    QStringList m_kommissionen;
    bool m_reklamationen = false;
    QString m_reklamationenHinweis;
    QList<WerbeUrl> m_werbeUrls;
    bool m_zustellgebuehrauswahl = false;
    bool m_tourauswahl = false;
    bool m_tecdocKatalog = false;
    QList<int> m_tecdocEinspeiserIds;
    QList<PelmoraConfigFahrzeugSuche> m_fahrzeugSuchen;
    QList<MultiplexerLieferant> m_multiplexerLieferanten;
    QMap<int, OnlineSystemOptionen> m_onlineSysteme;
    QMap<int, QSet<QString>> m_onlineSystemZustellGebuehren;
    bool m_kontakt = true;
    QString m_firma;
    QString m_strasse;
    QString m_plz;
    QString m_ort;
    QString m_land;
    QString m_telefon;
    QString m_telefax;
    QString m_handy;
    QString m_website;
    QString m_email;
    QMap<int, TzImage> m_logos;
    QMap<int, QColor> m_farben;
};
