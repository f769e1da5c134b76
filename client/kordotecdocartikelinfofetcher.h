#pragma once

#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/model/pelmoraartikel.h"
#include "tecdoc/tecdocartikel.h"

#include <QList>
#include <QObject>

// Asks the ordering server in one article query what it knows of a list of
// catalogue articles (its article id, stock of the default branch, list and
// customer price, external stock) and writes the answers into the articles'
// dealer records. It runs in a worker thread so that the catalogue stays
// usable while the server answers, and reports article by article; every
// article of the list is reported once, answered or not, then finished().
//
// The articles are shared with the window that asked. Its receiving slots are
// to be connected blocking queued, so that the worker goes on only after the
// window has read the record it was just told about.
class KordoTecDocArtikelInfoFetcher : public QObject
{
    Q_OBJECT

public:
    // Takes the connection profile that is current now: the query belongs to
    // the session in which the user asked.
    explicit KordoTecDocArtikelInfoFetcher(const QList<TecDocArtikelWrapper> &artikel);
    ~KordoTecDocArtikelInfoFetcher() override;

    // Sets the fetcher to work for origin in a worker thread of its own: the
    // answers go to origin's information slots (as long as origin lives), the
    // fetcher deletes itself when it has finished and its end ends the thread.
    // The end of an exchange the server answered goes to melder's
    // slotStateChanged(PelmoraClientConnector::State, QString), so that the
    // main window's status no longer says the server cannot be reached.
    static void starte(const QList<TecDocArtikelWrapper> &artikel, QObject *origin, QObject *melder = nullptr);

    // The entry under which the ordering server is asked for a catalogue
    // article: an exact search for its number at its data supplier, with
    // its maker and quantity, without substitutes and vehicle data.
    static void addAnfrage(PelmoraArtikelAnfrage &anfrage, int index, const TecDocArtikelWrapper &artikel);
    // Whether an article of the server's answer is that catalogue article
    // (the same data supplier and maker's number), and not another maker's
    // of the same number.
    static bool isPassend(const PelmoraArtikelWrapper &erp, const TecDocArtikelWrapper &artikel);

signals:
    // Once, after an exchange the server answered: its last report.
    void stateChanged(PelmoraClientConnector::State state, const QString &text);
    void artikelInfoFinished(TecDocArtikelWrapper tecdocartikel);
    void externInfoStarted(TecDocArtikelWrapper tecdocartikel);
    void externInfoFinished(TecDocArtikelWrapper tecdocartikel);
    void finished();

public slots:
    void slotStart();

private:
    QList<TecDocArtikelWrapper> m_artikel;
    PelmoraClientSettings::Profil m_profil;
};
