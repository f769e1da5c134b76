#pragma once

#include <QDate>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "utils/tzversion.h"

// Identity of the running program and the services every program of the maker
// needs at start: its kind, names and version, its folders, the translation
// loader, the in-house machine test and starting a program with elevation.
// The kind is stated once at start; names, data folder and several behaviour
// switches elsewhere are derived from it.
namespace Tz {

enum Produkt {
    KeinProdukt = 0,
    ProduktKesvan = 1,
    ProduktPelmoraDienst = 2,
    ProduktPelmoraKordo = 3,
    ProduktPelmoraKordoApp = 4,
    ProduktKesvanDienst = 5,
    ProduktKesvanJobDienst = 6,
    ProduktKesvanKasse = 7,
    ProduktKesvanApp = 8,
    ProduktKesvanTerminal = 9,
    ProduktKesvanScanner = 10,
    ProduktKesvanExport = 11,
    ProduktWerkzeug = 12,
    ProduktSetup = 13,
    ProduktKesvanMonitor = 14
};

// Start-up: store the kind and name the application after it (allowed before
// the application object exists); sets up the heap with initSpeicher.
void initProdukt(int produkt);
// Small freed blocks go back into the heap at once instead of into glibc's
// fast bins. A program that builds and drops documents of millions of nodes
// (a protocol reply, its DOM) otherwise pays for sorting those bins at the
// next large request: writing the second message of the same size took two
// to three times as long as the first, parsing one about 1.5 times.
void initSpeicher();
// Gives the heap's free pages back to the system. glibc keeps what the
// program freed for later requests: after a large basket or document was
// dropped the process went on holding its peak (a client of 1 GB that held
// 13 MB). Costs a few milliseconds; for the moments after large data went.
void gibSpeicherZurueck();
// The same once control is back in the event loop the caller runs in, after
// what is being deleted is gone and any wait begun meanwhile is over;
// several calls before then give back once.
void gibSpeicherZurueckSpaeter();
// Called from inside the program's main event loop once it runs: that loop
// is no wait, and a trim asked for before it began (while the window was
// built) is given at the loop's level instead of waiting for a level below
// it, which never comes. Called outside any loop it sets that level back.
void setHauptschleife();
// How often this process has given its free pages back so far: what the
// roads that drop large data can be checked by.
int getSpeicherRueckgaben();
int getProdukt();
QString getProduktName();
QString getProduktName(int produkt);
TzVersion getProduktVersion();
TzVersion getProduktVersion(int produkt);
// The release of the maker's programs this build belongs to (26.10).
TzVersion getSystemVersion();

bool isKesvan();
bool isPelmoraDienst();
bool isPelmoraKordo();
bool isAppProdukt();
bool isKesvanJobDienst();
bool isKesvanApp();
bool isGuiProdukt();
bool isKommandozeile();

// True only on the maker's own machines; gates the in-house log lines and extras.
bool isTzOffice();
bool isTzOfficeRechner();
// The decision of the in-house test for a given machine list, host name and
// hardware addresses (upper case, loopback left out).
bool isTzOfficeEintrag(const QHash<QString, QString> &rechnerListe, const QString &hostName,
                       const QStringList &hardwareAdressen);
// Test hook: switch the in-house branch on or off for this process.
void setTzOfficeForTesting(bool tzOffice);

void setDesktopFileName();
// The programs' style: Fusion, with the lists of combo boxes as wide as
// their items (TzStil).
void setFusionStyle();

QDate getBuildDatum();
// Reads a build date text of the compiler's form "Oct 21 2026".
QDate parseBuildDatum(const QString &text);
QString getRevision();

// The application name without ".exe"; the stem of the log file name.
QString getProgrammName();

// Makes the folder pfad when it is missing, private to this user from the
// start; true when it is a folder of this user's alone, reached without a
// link (rights for others that it had are taken away).
bool machePrivatesVerzeichnis(const QString &pfad);
// A new folder below eltern that nobody had before (its name vorsilbe and
// six random characters), private to this user; empty when none was made.
QString macheNeuesVerzeichnis(const QDir &eltern, const QString &vorsilbe);
// The names the programs' temporary folder may have, first choice first:
// "Vellgrund" in the system's temporary folder, then one with this
// account's number for when another account took the first.
QStringList getTempDirKandidaten();
// The programs' temporary folder, this user's alone (see
// machePrivatesVerzeichnis): the first of getTempDirKandidaten that is, or
// the first name when none is (a folder callers then find unusable).
QDir getTempDir();
QDir getRoamingDir();
QDir getAppDataDir();
QDir getWebCacheDir();
QDir getLogDir();
QDir getProgrammDir();
QDir getDataDir();
QDir getCodecsDir();
QDir getImagesDir();
QDir getTranslationsDir();

QString getPdfFilter();
QStringList getBildFilter();

void installTranslation(const QString &katalog, QLocale::Language sprache);
// The loader on a given folder; installTranslation uses the program's translations folder.
void installTranslation(const QString &katalog, QLocale::Language sprache, const QDir &ordner);

// The locale the user reads dates, numbers and Qt's own texts in: the wanted
// one, German (Germany) where it names no language, as the C or POSIX locale
// of servers and containers does.
QLocale getAnzeigeLocale(const QLocale &gewuenscht);
// Makes the locale (German where it names no language) the application's
// default for dates and numbers and installs the catalogues in the given
// order for its language.
void installSprache(const QLocale &gewuenscht, const QStringList &kataloge);

bool startAsAdmin(const QString &programm, const QStringList &argumente);
bool startAsAdmin(const QString &programm, const QString &argument);

// Gives a file the hidden attribute where the platform has one.
bool setHidden(const QDir &ordner, const QString &dateiName);

} // namespace Tz
