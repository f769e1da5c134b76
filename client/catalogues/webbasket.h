#pragma once

#include "client/catalogues/externerwarenkorbartikel.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

// A basket that an outside catalogue system keeps on its server. The basket
// reader fetches it once through getArtikel and, after the user took the
// articles over, asks the source to empty it with clearBasket. Fetching and
// emptying are const: what they change (a session token, the error text) is
// state of the connection, not of the basket.
class WebBasket
{
    Q_DECLARE_TR_FUNCTIONS(WebBasket)

public:
    virtual ~WebBasket();

    // The last error of the source; empty when none occurred.
    virtual QString getFehlerText() const = 0;
    virtual ExternerWarenkorbArtikelListe getArtikel() const = 0;
    virtual bool clearBasket() const = 0;
    // Sources whose fetch already empties the basket at the server. Their
    // basket must only be fetched when the user takes it over, never just
    // to show or count it.
    virtual bool isLeerendesLesen() const { return false; }

    bool hasFehler() const { return !getFehlerText().isEmpty(); }

    // Why a source failed, in the words the user needs: the service could
    // not be reached, it took the request and gave no answer in time, it
    // refused the login, or its answer was of no use.
    // Basket files that cannot be read are failures of their own. A fetch
    // that empties its source and whose answer was lost after it went out
    // may have cost the user the basket: that is said as such.
    enum FehlerArt : int {
        KeinFehler = 0,
        FehlerVerbindung = 1,
        FehlerAnmeldung = 2,
        FehlerAntwort = 3,
        FehlerDatei = 4,
        FehlerAntwortVerloren = 5,
        FehlerKeineAntwort = 6
    };
    // The kind of the last error; only meaningful while hasFehler.
    FehlerArt getFehlerArt() const { return hasFehler() ? fehlerArt : KeinFehler; }
    // The user's words for a kind of failure.
    static QString getFehlerArtText(int art);
    // A network layer's error code: a refused access is a failed login, a
    // time-out an answer that did not come in time, a wait the user left
    // blames nobody, anything else a connection that did not work.
    static FehlerArt getNetzFehlerArt(int code);
    // A network layer's error code in the user's words. A request ended
    // because the user stopped waiting says so, never that the operation
    // was refused.
    static QString getNetzFehlerText(int code);
    // What the user must know when the answer to a fetch that empties the
    // basket at its source never came: the basket may be empty there now,
    // the articles did not arrive, where to look, and that nothing is
    // fetched again by itself.
    static QString getAntwortVerlorenText();
    // The same for an order to empty the basket whose answer was broken
    // (grund: the network layer's words): it went out, the basket may be
    // empty there now or not, what to check, and that it is not sent again.
    static QString getLeerenUnbekanntText(const QString &grund);

    // How long one request to a basket source may take, in seconds, for
    // every source of the program. Tests shorten it.
    static int getZeitLimit();
    static void setZeitLimit(int sekunden);
    static constexpr int StandardZeitLimit = 30;

    // The address of a service: scheme, the configured host (a name or
    // address, optionally with ":" and a port) and the path. Invalid when the
    // host is anything else, so that a configured text can never add a user,
    // a path or a query of its own.
    static QUrl getServiceUrl(const QString &scheme, const QString &host, const QString &pfad);
    // Whether getServiceUrl takes the configured host: the settings refuse
    // what the connection would refuse, and take what it takes.
    static bool isHost(const QString &host)
    {
        return getServiceUrl(QStringLiteral("https"), host, QString()).isValid();
    }
    static QString getUrlFehlerText(const QString &host);

protected:
    mutable FehlerArt fehlerArt = KeinFehler;
};
