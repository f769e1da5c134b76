#pragma once

#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include "utils/tzversion.h"

#include <functional>

// Process-level helpers shared by the start of the programs, the database
// layer and the protocol envelope: the Qt version and version tags, the
// command line, threads and timing, random numbers, removing old files, the
// system time zone, UUIDs and one-colour swatches.
namespace Tz {

TzVersion getQtVersion();
// A short tag "[XXXXX]" derived from a version; empty for an invalid version.
QString getVersionKennung(const TzVersion &version);
QString getProduktVersionKennung();

// The program's arguments without the program path, read as Latin-1.
QStringList getArgumente(int argc, char **argv);
// "key=value" arguments as (key, value) pairs, in order.
QList<QPair<QString, QString>> parseArgumente(const QStringList &argumente);

bool isMainThread();
// The calling thread has been asked to stop (QThread::requestInterruption).
bool isInterrupted();
void sleep(int millisekunden);
// Processes the calling thread's events with the flags until fertig() holds,
// sleeping only until the next event arrives: the wait ends as soon as the
// event that makes fertig() true (a reply's finished signal, a time-out
// timer) has been handled, and repaints go on meanwhile. With a check
// interval above 0 a timer also wakes the wait that often, for conditions no
// event announces (a stop request to the thread, a time limit).
void waitUntil(const std::function<bool()> &fertig, QEventLoop::ProcessEventsFlags flags,
               int pruefIntervall = 0);

int getZufallsZahl();
// Alphabets of getZufallsString.
enum ZufallsAlphabet {
    ZufallsZiffernOhneNull = 1
};
// A random text of that many characters of the alphabet, never beginning with
// "0"; empty for a length of 0 or less or an unknown alphabet.
QString getZufallsString(int alphabet, int laenge);
QList<int> shuffleList(QList<int> zahlen);

// Removes the regular files in the folder (as filtered by its name filters)
// created more than the given days before now whose names end with one of the
// endings (any case; no endings: all). With a survivor list, each removal is
// checked after a pause, and the names of files still there are collected.
bool deleteAlteDateien(const QDir &ordner, int tage, const QStringList &endungen,
                       QStringList *ueberlebende = nullptr);
bool deleteAlteDateien(const QDir &ordner, int tage, const QString &endung, QStringList *ueberlebende = nullptr);
// Test hook: the pause before a removal is checked (2000 ms).
void setLoeschPruefPause(int millisekunden);

QTimeZone getSystemZeitzone();
QString createUuid(bool mitKlammern);

QImage getFarbBild(const QColor &farbe, int breite, int hoehe);
QImage getFarbBild(int breite, int hoehe);
QIcon getFarbIcon(const QColor &farbe, int groesse);

} // namespace Tz
