/*
 * Runs one article query to the ordering server on a worker thread and carries the answers back
 * into the shared catalogue articles. starte() builds the fetcher, wires its signals to the
 * windows and starts the thread, whose start triggers slotStart(). That slot sends the query,
 * matches the hits to the articles by list position and reports each match at once; what remains
 * open is reported at the end with the reason. The final finished() sets off the clean-up: the
 * fetcher is deleted, and its destruction ends the thread.
 */
#include "client/kordotecdocartikelinfofetcher.h"

#include "client/basket/kordoconnector.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/model/lagerinfo.h"
#include "protocol/model/messagedocument.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "utils/threadcontroller.h"
#include "utils/tzthread.h"

#include <QThread>

// Built without a parent because Qt does not move an object that has one to another thread. The
// profile is read here, still on the caller's thread, before starte() moves the fetcher.
KordoTecDocArtikelInfoFetcher::KordoTecDocArtikelInfoFetcher(const QList<TecDocArtikelWrapper> &artikel)
    : QObject(nullptr), m_artikel(artikel)
{
    if (KordoSettings *settings = KordoSettings::instance())
        m_profil = settings->getAktuellesProfil();
}

KordoTecDocArtikelInfoFetcher::~KordoTecDocArtikelInfoFetcher() = default;

void KordoTecDocArtikelInfoFetcher::starte(const QList<TecDocArtikelWrapper> &artikel, QObject *origin,
                                           QObject *melder)
{
    // Fetched before the fetcher is created, so there is nothing to release when no thread is to
    // be had; origin then receives no signal.
    TzThread *thread = ThreadController::createThread(ThreadController::TecDocArtikelInfoFetcher);
    if (!thread)
        return;
    // Queued connections made by signature find the argument type by its name.
    qRegisterMetaType<TecDocArtikelWrapper>("TecDocArtikelWrapper");
    auto *fetcher = new KordoTecDocArtikelInfoFetcher(artikel);
    // By signature: the receivers are the catalogue's windows, which have
    // these slots without sharing a class. The worker waits in each emit
    // until the slot has returned on the GUI thread; a receiver deleted
    // meanwhile loses the connection and the waiting emit is released.
    if (origin) {
        // A blocking queued emit deadlocks when the receiver lives in the emitting thread, so
        // origin must not live in the worker thread. Nor may origin's thread wait for the worker,
        // as the worker may be waiting for it.
        connect(fetcher, SIGNAL(artikelInfoFinished(TecDocArtikelWrapper)), origin,
                SLOT(slotShowKesvanArtikelInformation(TecDocArtikelWrapper)), Qt::BlockingQueuedConnection);
        connect(fetcher, SIGNAL(externInfoStarted(TecDocArtikelWrapper)), origin,
                SLOT(slotKesvanExternInformationStarted(TecDocArtikelWrapper)), Qt::BlockingQueuedConnection);
        connect(fetcher, SIGNAL(externInfoFinished(TecDocArtikelWrapper)), origin,
                SLOT(slotKesvanExternInformationFinished(TecDocArtikelWrapper)), Qt::BlockingQueuedConnection);
    }
    if (melder) {
        qRegisterMetaType<PelmoraClientConnector::State>("PelmoraClientConnector::State");
        // Plainly queued: the signal carries its own values and no shared record, so the worker
        // need not wait for the window.
        connect(fetcher, SIGNAL(stateChanged(PelmoraClientConnector::State, QString)), melder,
                SLOT(slotStateChanged(PelmoraClientConnector::State, QString)), Qt::QueuedConnection);
    }
    // Must come before the start: queued slots run in the thread the receiver belongs to, and
    // slotStart() with its wait for the server belongs in the worker.
    fetcher->moveToThread(thread);
    connect(thread, &QThread::started, fetcher, &KordoTecDocArtikelInfoFetcher::slotStart, Qt::QueuedConnection);
    connect(fetcher, &KordoTecDocArtikelInfoFetcher::finished, fetcher, &QObject::deleteLater,
            Qt::QueuedConnection);
    // Tied to the deletion and not to finished(), so that the worker's event loop is still running
    // when the deferred delete is due.
    connect(fetcher, &QObject::destroyed, thread, &QThread::quit, Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
}

void KordoTecDocArtikelInfoFetcher::addAnfrage(PelmoraArtikelAnfrage &anfrage, int index,
                                               const TecDocArtikelWrapper &artikel)
{
    anfrage.addAnfrage(index, PelmoraArtikelAnfrage::Exaktsuche);
    // A null article still gets its entry, so the indices of the query stay equal to the positions
    // in the list.
    if (artikel.isNotNull()) {
        anfrage.setSuchmuster(index, artikel->getArtikelNummer());
        anfrage.setEinspeiserID(index, artikel->getEinspeiserId());
        anfrage.setHersteller(index, artikel->getHerstellerName());
        anfrage.setMenge(index, artikel->getMenge());
    }
    anfrage.setErsatzartikelSuche(index, false);
    anfrage.setFahrzeugdaten(index, false);
}

// Both parts are needed: number 12345 from supplier 30 is not number 12345 from supplier 4. The
// numbers are compared as the two getters deliver them, with no further normalising here.
bool KordoTecDocArtikelInfoFetcher::isPassend(const PelmoraArtikelWrapper &erp, const TecDocArtikelWrapper &artikel)
{
    return erp.isNotNull() && artikel.isNotNull() && erp->getEinspeiserId() == artikel->getEinspeiserId()
        && erp->getHerstellernummer(false) == artikel->getArtikelNummer();
}

void KordoTecDocArtikelInfoFetcher::slotStart()
{
    // finished() is due even with nothing to ask, since the fetcher's deletion and the end of the
    // thread depend on it.
    if (m_artikel.isEmpty()) {
        emit finished();
        return;
    }

    PelmoraArtikelAnfrage anfrage;
    // The positions not yet reported. Each leaves the list when a hit matches it; the loop at the
    // end takes the rest.
    QList<int> offen;
    for (int i = 0; i < m_artikel.size(); ++i) {
        addAnfrage(anfrage, i, m_artikel.at(i));
        offen.append(i);
    }

    // Why the server gave no answer; the cards then say so rather than
    // "not carried".
    QString fehler;
    bool ohneAntwort = false;
    {
        // One version for writing the query and for reading the answer, so that both sides of the
        // exchange are taken in the same format.
        const TzVersion version(59, 0, 0, 0);
        MessageDocument nachricht(ClientKordo, 0);
        nachricht.setContent(&anfrage, version);
        // No dialog may open from this thread: no version check.
        KordoConnector connector(m_profil, nachricht);
        connector.disableUpdateCheck();
        QString letzteMeldung;
        // Each Info text replaces the one before, so the last one is left when send() returns. It
        // is passed on only if the exchange succeeded.
        connect(&connector, &PelmoraClientConnector::stateChanged, this,
                [&letzteMeldung](PelmoraClientConnector::State zustand, const QString &text) {
                    if (zustand == PelmoraClientConnector::Info)
                        letzteMeldung = text;
                });
        if (connector.send(RequestArtikelAnfrage)) {
            emit stateChanged(PelmoraClientConnector::Info, letzteMeldung);
            const MessageDocument antwort = connector.getResponse();
            PelmoraArtikelListe liste;
            liste.fromXml(antwort.getContentDocument().documentElement(), antwort.getZeitDifferenz(), version);
            for (int index : liste.getIndizes()) {
                for (const PelmoraArtikelWrapper &erp : liste.getArtikel(index)) {
                    // This test also guards the access below: with three articles, an index 5 in
                    // the answer is not in 0, 1, 2 and is skipped before at() is reached. Once an
                    // article has been matched, its further hits are skipped too, so the first
                    // match wins.
                    if (!offen.contains(index) || erp.isNull())
                        continue;
                    const TecDocArtikelWrapper &artikel = m_artikel.at(index);
                    // The position stays open, so a later hit under the same index can still
                    // match.
                    if (!isPassend(erp, artikel))
                        continue;

                    const LagerInfoWrapper lager = erp->getLagerInfo();
                    TecDocArtikel::ArtikelInfo *info = artikel->getArtikelInfo();
                    // The record is shared and may hold the error of an earlier query.
                    info->setFehler(QString());
                    info->setPelmoraArtikelId(erp->getId());
                    // The default branch's own stock, which the basket shows as
                    // "Bestand"; not the figure with the substitutes' stock.
                    if (lager.isNotNull())
                        info->setBestand(lager->getBestand(lager->getStandardFiliale()));
                    info->setListenpreis(erp->getListenpreis(1), erp->getPreiseinheit());
                    // The price is asked for with Menge::getEins(), not with the quantity sent in
                    // the query.
                    info->setPreis(erp->getStaffelPreis(false, Menge::getEins(), 1), erp->getPreiseinheit());
                    info->setGeladen();
                    // Emitted only when the record is filled, because the window reads it during
                    // this call.
                    emit artikelInfoFinished(artikel);
                    offen.removeAll(index);

                    // Comes after the article's own report, so the window has stock and prices
                    // before the external status. Started and finished enclose the write as a
                    // pair; without external stock neither is sent.
                    if (lager.isNotNull() && lager->getExternAnzahl() > 0) {
                        emit externInfoStarted(artikel);
                        const bool kurzfristig = erp->isKurzfristigBeschaffbar();
                        info->setStatus(lager->getExternStatus(kurzfristig), lager->getExternMeldung(kurzfristig), 0,
                                        QString());
                        emit externInfoFinished(artikel);
                    }
                }
            }
        } else {
            // The server's own message goes before the connector's error text, and the general
            // sentence stands in when both are empty. A timeout or an abort is noted separately
            // from other failures.
            fehler = connector.hasServerMeldung() ? connector.getServerMeldung() : connector.getFehler();
            ohneAntwort = connector.isTimeOut() || connector.isAbgebrochen();
            if (fehler.isEmpty())
                fehler = tr("Der Server hat nicht geantwortet.");
        }
    }

    // After an answered exchange these are the articles without a match, and fehler is empty;
    // after a failed one they are all articles, with the reason. If 0 and 2 of three were matched,
    // only 1 is left here. Null articles have no record to write to but are reported too.
    for (int index : qAsConst(offen)) {
        const TecDocArtikelWrapper &artikel = m_artikel.at(index);
        if (artikel.isNotNull())
            artikel->getArtikelInfo()->setFehler(fehler, ohneAntwort);
        emit artikelInfoFinished(artikel);
    }
    emit finished();
}
