#pragma once

#include "client/catalogues/webbasket.h"

#include <KDSoapClient/KDSoapValue.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class SoapAufruf;

// The basket web services of the DVSE catalogue in their three generations:
// 0 and 1 speak SOAP and log in for a session id, 2 speaks JSON over HTTPS
// with a bearer token. One object serves one configured catalogue system and
// logs in at most once while its logins succeed.
class DVSEBasket : public WebBasket
{
    Q_DECLARE_TR_FUNCTIONS(DVSEBasket)

public:
    enum BasketType {
        KeinBasket = 0,
        PartsBasket = 1,
        RepairTimesBasket = 2
    };

    // The namespace of the basket service and of its answers.
    static const QString BasketNamespace;
    // The namespace of the login service.
    static const QString LoginNamespace;

    DVSEBasket(int generation, const QString &host, const QString &user, const QString &pass, int katalogId,
               const QString &authId, int kundennummer);

    QString getFehlerText() const override { return fehlerText; }
    ExternerWarenkorbArtikelListe getArtikel() const override;
    bool clearBasket() const override;

    QString getLoginTokenSOAP() const;
    QString getLoginTokenJSON() const;
    bool checkLoginToken() const;
    // The one "Items" element of the answer; a null value when the answer
    // holds none or several.
    KDSoapValue getBasketSOAP(BasketType typ) const;
    QJsonDocument postJSON(BasketType typ) const;

    // The articles of the answers: the "Items" value of a SOAP basket
    // (generation 0 or 1), the parts and the work items of a JSON basket.
    static ExternerWarenkorbArtikelListe leseArtikelSoap(const KDSoapValue &items, int generation);
    static ExternerWarenkorbArtikelListe leseArtikelJson(const QJsonDocument &antwort);
    static ExternerWarenkorbArtikelListe leseArbeitswerteJson(const QJsonDocument &antwort);

    QString getPfad(bool login, BasketType typ = KeinBasket) const;
    QUrl getUrl(bool login, BasketType typ = KeinBasket) const;

    // (caption, host) per server of a generation, for the settings page.
    static QList<QPair<QString, QString>> getServerListe(int generation);
    static QString getStandardServer(int generation);

private:
    void setFehler(const QString &text, const QString &detail, FehlerArt art) const;
    // Fault and missing return value of a SOAP answer; false for a fault.
    bool pruefeSoapAntwort(const SoapAufruf &aufruf) const;
    // Seconds a JSON request may wait: during a fetch (getArtikel) what is
    // left of the catalogue's time limit (WebBasket::getZeitLimit) since it
    // began, 0 once that is used up; otherwise the whole limit.
    int jsonZeitLimit() const;
    // The seconds a JSON request may wait, read once for both its check and
    // its limit: a limit read again a moment later may be 0, which waits
    // without one. 0 when none is left, with the time-out as the error.
    int nimmJsonZeit() const;

    int generation;
    QString host;
    QString user;
    QString pass;
    int katalogId;
    QString authId;
    int kundennummer;
    mutable QString token;
    mutable QString fehlerText;
    // When the running fetch began (monotonic clock), -1 outside one.
    mutable qint64 abrufBeginn = -1;
};
