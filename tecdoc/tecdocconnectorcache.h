#pragma once

#include "tecdoc/tecdocconnector.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// A TecDoc connector with memory across program runs. Answers of the service
// are kept in a local table (DBTecDocCache) for a time that depends on the
// operation, so repeated catalogue browsing does not ask the service again;
// stored lists of recently used assembly groups and data suppliers are turned
// into most-used answers. A subclass supplies the use lists and may choose
// another file for the answers (an empty name keeps none). The TecDoc setting
// "cache" switches the answer table off and on at any time.
class TecDocConnectorCache : public TecDocConnector
{
    Q_OBJECT

public:
    using TecDocConnector::TecDocConnector;

    QList<int> getZuletztBaugruppen(int key, int maxAnzahl) override;
    QList<QPair<int, int>> getZuletztEinspeiserIDs(int key) override;
    QList<int> getZuletztEinspeiser(int key) override;

    // Answers from the table when a valid answer is stored, else from the
    // service; a successful answer is then stored for its operation's time.
    QJsonDocument sendRequest(bool &ok, const QJsonDocument &anfrage) override;

    // The stored use lists for the key, newest first.
    virtual QList<int> loadZuletztBaugruppen(int key) = 0;
    virtual QList<int> loadZuletztEinspeiser(int key) = 0;
    // The SQLite file of the answer table; empty keeps no answers.
    virtual QString getCacheDatei() const;

    // "tecdoccache.db" in the program's web-cache folder, shared by every
    // connector of the process.
    static QString getStandardCacheDatei();
    // SHA3-512 of the encoded URL and the compact envelope, as 128 upper-case
    // hexadecimal characters.
    static QString getRequestIdentifier(const QUrl &url, const QJsonDocument &anfrage);
    // Days an answer to the envelope stays valid; 0: it is not stored.
    static int getGueltigkeitTage(const QJsonDocument &anfrage);
    // The envelope's operation (1-10), 0 when none is recognised.
    static int getOperation(const QJsonDocument &anfrage);
    static int getMaxEinspeiser(int key);
    // (id, number of uses), most used first; equal counts by higher id.
    static QList<QPair<int, int>> getHaeufigkeiten(const QList<int> &liste);
    static QList<int> getHaeufigste(const QList<int> &liste, int maxAnzahl);
    // Puts id in front of the list without zeros, cut to below maxLaenge first
    // (at least one entry is kept: the new id).
    static QList<int> addZuletzt(const QList<int> &liste, int id, int maxLaenge);
};
