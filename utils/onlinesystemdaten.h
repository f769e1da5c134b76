#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUrl>

#include "utils/tzicons.h"
#include "utils/tzimage.h"

// Access data of one outside online ordering system through which a supplier
// is reached: which kind of system it is, the credentials, the server, the
// addresses and free fields whose meaning the kind's schema gives. The record
// has one JSON form, used wherever it is stored, carried or compared. The
// static part is the catalogue of system kinds (names, status, logos, provider
// web addresses, delivery-fee rules).
class OnlineSystemDaten
{
public:
    // Kind of outside system, 0 for none; the catalogue names 1 to 95.
    using Typ = int;

    enum TypStatus {
        TypStatusKeinSystem = 0,
        TypStatusAktiv = 1,
        TypStatusLoopback = 2,
        TypStatusAusgemustert = 4,
        TypStatusInEntwicklung = 8,
        TypStatusAuslaufend = 16
    };

    // Field identifiers: keys of a kind's schema map and the "id" of the
    // server configuration's "option" elements.
    enum Feld {
        FeldKundennummer = 0,
        FeldBenutzername = 1,
        FeldPasswort = 2,
        FeldServer = 3,
        FeldSsl = 4,
        FeldUrl = 5,
        FeldString1 = 6,
        FeldString2 = 7,
        FeldString3 = 8,
        FeldString4 = 9,
        FeldAuswahl1 = 10,
        FeldAuswahl2 = 11,
        FeldBool1 = 12,
        FeldBool2 = 13,
        FeldInteger1 = 14,
        FeldInteger2 = 15,
        FeldLieferAdressId = 16,
        FeldRechnungsAdressId = 17,
        FeldZertifikat = 18,
        FeldFilialIds = 19
    };

    // Schema of one access field for one system kind, as the server
    // configuration describes it; the access form shows exactly the fields
    // that have one.
    struct Option
    {
        explicit Option(const QString &labeltext = QString());
        Option(const Option &other) = default;
        Option &operator=(const Option &other) = default;

        QJsonObject toJson() const;
        void fromJson(const QJsonObject &json);

        QString labeltext;
        int max_width = 0;
        QString hinweistext;
        bool optional = false;
        int integer_min = 0;
        int integer_max = 0;
        QRegularExpression regexp;
        bool passwort_echomode = false;
        QList<QPair<int, QString>> auswahlliste;
        int auswahlliste_default_index = -1;
        QList<QPair<QString, QString>> bekannte_server;
        // The branches an access form offers (id, name); the JSON form
        // does not carry them.
        QList<QPair<int, QString>> filialen;
    };

    OnlineSystemDaten() = default;
    explicit OnlineSystemDaten(const QJsonDocument &json);

    void fromJson(const QJsonDocument &json);
    QJsonDocument toJson() const;

    bool operator==(const OnlineSystemDaten &other) const;
    bool operator!=(const OnlineSystemDaten &other) const { return !(*this == other); }
    bool operator<(const OnlineSystemDaten &other) const;

    // Raised by every setter that changes a value; nothing lowers it again.
    bool isGeaendert() const { return m_geaendert; }

    Typ getTyp() const { return m_typ; }
    void setTyp(Typ typ);
    QString getBeschreibung() const { return m_beschreibung; }
    void setBeschreibung(const QString &beschreibung);
    QString getBenutzername() const { return m_benutzername; }
    void setBenutzername(const QString &benutzername);
    QString getKundennummer() const { return m_kundennummer; }
    void setKundennummer(const QString &kundennummer);
    QString getPasswort() const { return m_passwort; }
    void setPasswort(const QString &passwort);
    QString getServer() const { return m_server; }
    bool isSsl() const { return m_ssl; }
    void setServer(const QString &server, bool ssl);
    QUrl getUrl() const { return m_url; }
    void setUrl(const QString &url);
    QString getString1() const { return m_string1; }
    void setString1(const QString &text);
    QString getString2() const { return m_string2; }
    void setString2(const QString &text);
    QString getString3() const { return m_string3; }
    void setString3(const QString &text);
    QString getString4() const { return m_string4; }
    void setString4(const QString &text);
    int getAuswahl1() const { return m_auswahl1; }
    void setAuswahl1(int auswahl);
    int getAuswahl2() const { return m_auswahl2; }
    void setAuswahl2(int auswahl);
    bool getBool1() const { return m_bool1; }
    void setBool1(bool wert);
    bool getBool2() const { return m_bool2; }
    void setBool2(bool wert);
    int getInteger1() const { return m_integer1; }
    void setInteger1(int wert);
    int getInteger2() const { return m_integer2; }
    void setInteger2(int wert);
    QString getLieferAdressId() const { return m_lieferadressid; }
    void setLieferAdressId(const QString &id);
    QString getRechnungsAdressId() const { return m_rechnungsadressid; }
    void setRechnungsAdressId(const QString &id);
    QByteArray getZertifikat() const { return m_zertifikat; }
    void setZertifikat(const QByteArray &zertifikat);
    QList<int> getFilialIds() const { return m_filialids; }
    void setFilialIds(const QList<int> &ids);

    // The catalogue of system kinds.
    static QString getTypName(Typ typ);
    static int getTypStatus(Typ typ);
    static QUrl getAnbieterUrl(Typ typ);
    // The kinds with a picture of their own (68, 6 and 4) at the height;
    // built once per height. Every other kind shows its provider's web-site icon.
    static QMap<Typ, TzImage> getTypLogos(int hoehe);
    static bool hatZustellGebuehr(Typ typ);
    static bool isZustellGebuehrOptional(Typ typ);
    // Icon for a delivery-fee name beside a supplier's fee links: none, "ok",
    // "warnung" (fees known only at ordering time) or "fehler".
    static Tz::Icon getZustellGebuehrIcon(Typ typ, const QString &zustellGebuehr,
                                          const QSet<QString> &bekannteZustellGebuehren);
    static QList<QPair<Tz::Icon, QString>> getZustellGebuehrLegende();

private:
    template<typename T>
    void change(T &member, const T &wert)
    {
        if (member == wert)
            return;
        member = wert;
        m_geaendert = true;
    }

    bool m_geaendert = false;
    Typ m_typ = 0;
    QString m_beschreibung;
    QString m_benutzername;
    QString m_kundennummer;
    QString m_passwort;
    QString m_server;
    bool m_ssl = false;
    QUrl m_url;
    QString m_string1;
    QString m_string2;
    QString m_string3;
    QString m_string4;
    int m_auswahl1 = 0;
    int m_auswahl2 = 0;
    bool m_bool1 = false;
    bool m_bool2 = false;
    int m_integer1 = 0;
    int m_integer2 = 0;
    QString m_lieferadressid;
    QString m_rechnungsadressid;
    QByteArray m_zertifikat;
    QList<int> m_filialids;
};

// The settings part of one multiplexer supplier: its delivery fees, the links
// between the client's delivery fees and the supplier's, a hint shown on
// article requests, and the data suppliers with their names.
class MultiplexerLieferantEinstellungen
{
public:
    QList<QPair<int, QString>> getZustellGebuehren() const { return m_zustellGebuehren; }
    void setZustellGebuehren(const QList<QPair<int, QString>> &gebuehren);
    // Pairs of the client's delivery-fee id and the supplier's.
    QList<QPair<int, int>> getZustellGebuehrLinks() const { return m_zustellGebuehrLinks; }
    void setZustellGebuehrLinks(const QList<QPair<int, int>> &links);
    QString getHinweis() const { return m_hinweis.trimmed(); }
    void setHinweis(const QString &hinweis);
    QList<int> getEinspeiserIDs() const { return m_einspeiser.keys(); }
    QString getEinspeiserName(int id) const { return m_einspeiser.value(id); }
    void setEinspeiser(const QMap<int, QString> &einspeiser);

    // The delivery-fee list does not take part.
    bool operator==(const MultiplexerLieferantEinstellungen &other) const;
    bool operator!=(const MultiplexerLieferantEinstellungen &other) const { return !(*this == other); }
    bool operator<(const MultiplexerLieferantEinstellungen &other) const;

private:
    QList<QPair<int, QString>> m_zustellGebuehren;
    QList<QPair<int, int>> m_zustellGebuehrLinks;
    QString m_hinweis;
    QMap<int, QString> m_einspeiser;
};
