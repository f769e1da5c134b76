#pragma once

#include "tecdoc/tecdocconnector.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// A TecDoc connector with memory across program runs: answers of the service
// are kept in a local table for a time that depends on the operation, and
// stored lists of recently used assembly groups and data suppliers are turned
// into most-used answers. A subclass supplies the use lists and names the
// file of the answer table; without a file every request goes to the service.
class TecDocConnectorCache : public TecDocConnector
{
    Q_OBJECT

public:
    using TecDocConnector::TecDocConnector;

    QList<int> getZuletztBaugruppen(int key, int maxAnzahl) override;
    QList<QPair<int, int>> getZuletztEinspeiserIDs(int key) override;
    QList<int> getZuletztEinspeiser(int key) override;

    // Answers from the table when a valid one is stored, else from the service.
    QJsonDocument sendRequest(bool &ok, const QJsonDocument &anfrage) override;

    // The stored use lists for the key, newest first.
    virtual QList<int> loadZuletztBaugruppen(int key) = 0;
    virtual QList<int> loadZuletztEinspeiser(int key) = 0;
    // The SQLite file of the answer table; empty keeps no answers.
    virtual QString getCacheDatei() const;

    static QString getRequestIdentifier(const QUrl &url, const QJsonDocument &anfrage);
    static int getGueltigkeitTage(const QJsonDocument &anfrage);
    static int getOperation(const QJsonDocument &anfrage);
    static int getMaxEinspeiser(int key);
    // (id, number of uses), most used first; equal counts by higher id.
    static QList<QPair<int, int>> getHaeufigkeiten(const QList<int> &liste);
    static QList<int> getHaeufigste(const QList<int> &liste, int maxAnzahl);
    // Puts id in front of the list without zeros, cut to below maxLaenge first.
    static QList<int> addZuletzt(const QList<int> &liste, int id, int maxLaenge);
};
