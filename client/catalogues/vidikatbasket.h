#pragma once

#include "client/catalogues/webbasket.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QString>

// The VidiKAT partner API. The client logs in with the workshop's access data
// and its partner key; a basket request after the login is not part of the
// API the client knows, so the source delivers no articles yet.
class VidiKatBasket : public WebBasket
{
    Q_DECLARE_TR_FUNCTIONS(VidiKatBasket)

public:
    // Settings keys of the partner API's host and of the client's partner key
    // (stored scrambled); without them the built-in values apply.
    static const QString ServerKey;
    static const QString ApiKeyKey;
    static const QString StandardServer;
    static const QString StandardApiKey;

    VidiKatBasket(const QString &kundennummer, const QString &user, const QString &pass);

    QString getFehlerText() const override { return fehlerText; }
    ExternerWarenkorbArtikelListe getArtikel() const override;
    bool clearBasket() const override { return true; }

    QString getToken() const;
    QJsonDocument getBasketDocument() const;

    static QString getServer();
    static QString getApiKey();
    static void setApiKey(const QString &apiKey);

private:
    QString host;
    QString apiKey;
    QString kundennummer;
    QString user;
    QString pass;
    mutable QString fehlerText;
};
