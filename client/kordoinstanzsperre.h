#pragma once

#include "utils/menge.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QLockFile>
#include <QSharedMemory>
#include <QString>

#include <functional>
#include <memory>

// One article request that a client started from another program hands to
// the client already running for the same user.
struct KordoArtikelUebergabe
{
    QString artikelnummer;
    // The feeder id as the sender wrote it; the basket reads it as maker text.
    QString einspeiser;
    Menge menge = Menge::getEins();
    // Links of the web shop name the article by its id (and maybe the
    // supplier); the hand-over between clients carries only the number.
    int artikelId = 0;
    int lieferantId = 0;

    // A start without an article: the running client only comes to the front.
    bool isAufruf() const { return artikelnummer.isEmpty() && artikelId <= 0; }
};

// Keeps one client per user and settings folder: the first client holds the
// instance lock file, a later start puts its article (or, without one, only
// the wish to see the running client) into a shared-memory segment and ends,
// and the receiver collects it from there. Two clients on one settings
// folder would overwrite each other's stored baskets.
//
// All names carry the user and the settings folder, so two users of one
// machine, or one user's separate settings (the demo's), never block each
// other. A lock file left by a crashed client is taken over (its process is
// gone); a segment left behind is read and its articles are passed on with
// the new one, so no request is lost and the key never stays busy. While
// another process stays attached to the segment, a sender waits; the
// articles it took over wait in the segment meanwhile, so that neither giving
// up nor being killed loses them.
class KordoInstanzSperre
{
public:
    // Exit codes of a sending client.
    enum Ergebnis {
        Uebergeben = 0,
        SegmentFehler = 26, // the segment could not be created, or the writers' lock not taken
        SperrFehler = 27    // the segment could not be locked
    };

    explicit KordoInstanzSperre(const QString &name = QStringLiteral("PelmoraKordo"));
    ~KordoInstanzSperre();

    // The login name of the user running this process.
    static QString getBenutzerName();
    // A short mark of the client's settings folder.
    static QString getEinstellungsKennung();
    // Where the lock files are: the program's temporary folder when it is
    // this user's, else the user's runtime folder.
    static QDir getOrdner();
    // Shared-memory key, instance lock file and writers' lock file.
    QString getSchluessel() const;
    QString getSperrDateiPfad() const;
    QString getSchreibSperrDateiPfad() const;

    // Takes the instance lock without waiting.
    bool tryLock();
    bool isLocked() const;
    void unlock();

    // The payload: the records article number, feeder id and quantity in
    // hundredths, length-prefixed, as one string in Qt's data-stream format.
    static QByteArray buildNutzdaten(const QList<KordoArtikelUebergabe> &artikel);
    static QByteArray buildNutzdaten(const QString &artikelnummer, int einspeiserId, const Menge &menge);
    // Every complete group of three records is one article; a rest is dropped.
    static QList<KordoArtikelUebergabe> parseNutzdaten(const QByteArray &daten);

    // The sender's side: returns one of Ergebnis. Nothing happens (and
    // Uebergeben is returned) for an empty article number.
    int handOverArtikel(const QString &artikelnummer, int einspeiserId, const Menge &menge);
    // The sender's side without an article: asks the running client to come
    // to the front.
    int handOverAufruf();

    // The start of the program, before any window exists: true when another
    // client of this user and settings folder runs; the article, or the call
    // to the front, has then been handed to it and *code is the exit code.
    // Otherwise the lock is held for the main window's lock, whose tryLock()
    // takes it over, so that no other start slips in between.
    static bool uebergibtAnLaufenden(const QString &artikelnummer, int einspeiserId, const Menge &menge, int *code);

    // The receiver's side: collects what senders left in the segment and
    // empties it. False only when a segment exists but could not be locked;
    // its contents stay for the next try then.
    bool leseArtikel(QList<KordoArtikelUebergabe> *artikel);

    // How long the sender waits for a busy key before it gives up (bounded,
    // as a process that hangs attached keeps the key busy); 10 s.
    static void setErstellZeitLimit(int millisekunden);
    // Test hook: called each time the sender waits for the busy key, with
    // the articles it took over back in the segment.
    static void setWarteHook(std::function<void()> hook);

private:
    // Reads and empties a segment that is already attached.
    bool entnehme(QSharedMemory &segment, QList<KordoArtikelUebergabe> *artikel);
    // Writes articles taken from the segment back into it; the attachment
    // that keeps the segment alive, or null when it is gone (or they do not
    // fit), in which case they are still the caller's.
    std::unique_ptr<QSharedMemory> legeZurueck(const QList<KordoArtikelUebergabe> &artikel);
    static void meldeVerloren(const QList<KordoArtikelUebergabe> &artikel);
    int uebergib(const KordoArtikelUebergabe &neu);

    QString m_name;
    std::unique_ptr<QLockFile> m_sperre;
};
