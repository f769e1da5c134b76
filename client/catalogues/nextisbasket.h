#pragma once

#include "client/catalogues/webbasket.h"

#include <KDSoapClient/KDSoapValue.h>

#include <QCoreApplication>
#include <QString>

// The basket of the Nextis catalogue system, fetched through its public SOAP
// service. The service hands the basket over and empties it in the same
// call, so there is nothing left to empty afterwards.
class NextisBasket : public WebBasket
{
    Q_DECLARE_TR_FUNCTIONS(NextisBasket)

public:
    static const QString ServiceNamespace;

    NextisBasket(const QString &host, const QString &wsPasswort, int kundenLogin, const QString &kundenPasswort);

    QString getFehlerText() const override { return fehlerText; }
    ExternerWarenkorbArtikelListe getArtikel() const override;
    bool clearBasket() const override { return true; }
    bool isLeerendesLesen() const override { return true; }

    // The answer's method element; a null value when the call failed.
    KDSoapValue getBasket() const;
    // The articles of the method element of an answer.
    static ExternerWarenkorbArtikelListe leseArtikel(const KDSoapValue &antwort);

private:
    QString host;
    QString wsPasswort;
    int kundenLogin;
    QString kundenPasswort;
    mutable QString fehlerText;
};
