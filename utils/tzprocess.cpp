/*
 * Small tools that mostly stand alone: what is kept between calls is the pause used by file
 * removal and the swatches in two caches. The pause is atomic and the image cache is locked, so
 * worker threads may use both, while the icons go through Qt's pixmap cache and belong on the GUI
 * thread. Random texts and shuffles draw their indexes in the same way.
 */
#include "utils/tzprocess.h"

#include "utils/tzclock.h"
#include "utils/tzfarben.h"
#include "utils/tzprogram.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QPixmapCache>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>

namespace Tz {

namespace {

std::atomic<int> loeschPruefPause { 2000 };

QDateTime getErstellZeit(const QFileInfo &datei)
{
    // Not every file system records when a file was made; its last change is
    // the closest we know then.
    const QDateTime geboren = datei.birthTime();
    return geboren.isValid() ? geboren : datei.lastModified();
}

bool endetMitEinerVon(const QString &name, const QStringList &endungen)
{
    if (endungen.isEmpty())
        return true;
    for (const QString &endung : endungen) {
        if (name.endsWith(endung, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

TzVersion getQtVersion()
{
    return TzVersion(QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH, 0);
}

QString getVersionKennung(const TzVersion &version)
{
    if (!version.isValid())
        return QString();
    const QByteArray erste =
        QCryptographicHash::hash(version.toString(TzVersion::ZahlText).toUtf8(), QCryptographicHash::Md5).toHex();
    // The second hash runs over the 32 hex digits of the first, not over its 16 raw bytes; mixing
    // the two up would change the tags.
    const QByteArray zweite = QCryptographicHash::hash(erste, QCryptographicHash::Md5).toHex();
    return QLatin1Char('[') + QString::fromLatin1(zweite).toUpper().right(5) + QLatin1Char(']');
}

QString getProduktVersionKennung()
{
    // Takes the system version, which does not depend on the running product, so all programs
    // share one tag.
    return getVersionKennung(getSystemVersion());
}

QStringList getArgumente(int argc, char **argv)
{
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLatin1(argv[i]);
    return argumente;
}

QList<QPair<QString, QString>> parseArgumente(const QStringList &argumente)
{
    QList<QPair<QString, QString>> paare;
    for (const QString &argument : argumente) {
        const QStringList teile = argument.split(QLatin1Char('='));
        QString wert;
        for (int i = 1; i < teile.size(); ++i) {
            if (!wert.isEmpty())
                wert += QLatin1Char('=');
            wert += teile.at(i);
        }
        paare.append(qMakePair(teile.first(), wert));
    }
    return paare;
}

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool isInterrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

void sleep(int millisekunden)
{
    // A negative time cast to unsigned long would become an enormous wait, so it counts as 0.
    QThread::msleep(static_cast<unsigned long>(qMax(0, millisekunden)));
}

void waitUntil(const std::function<bool()> &fertig, QEventLoop::ProcessEventsFlags flags, int pruefIntervall)
{
    // The thread's own dispatcher does the waiting; no nested event loop is
    // started, so objects handed to deleteLater by the callers above (a
    // worker's network manager with its reply) outlive the wait as before.
    QTimer wecker;
    if (pruefIntervall > 0) {
        // The timer needs no slot: its event alone ends the blocking processEvents call, after
        // which fertig() is asked again.
        wecker.setTimerType(Qt::PreciseTimer);
        wecker.start(pruefIntervall);
    }
    // fertig() is asked before the first wait, so a condition that already holds returns at once.
    // With no interval, an event must reach this thread once the condition has changed, or the
    // wait does not end.
    while (!fertig())
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
}

int getZufallsZahl()
{
    // The top bit is dropped rather than taking the absolute value, which for
    // the lowest 32-bit number would stay negative.
    return static_cast<int>(QRandomGenerator::global()->generate() & 0x7fffffffu);
}

QString getZufallsString(int alphabet, int laenge)
{
    QString zeichen;
    if (alphabet == ZufallsZiffernOhneNull)
        zeichen = QStringLiteral("123456789");
    if (zeichen.isEmpty() || laenge <= 0)
        return QString();
    const quint64 anzahl = static_cast<quint64>(zeichen.size());
    QString ergebnis;
    ergebnis.reserve(laenge);
    while (ergebnis.size() < laenge) {
        // Scales a 32-bit draw to 0 ... anzahl - 1: with 9 characters a draw of 2^31 gives 4.5,
        // cut to index 4. The product needs 64 bits.
        const int index = static_cast<int>((anzahl * QRandomGenerator::global()->generate()) >> 32);
        ergebnis.append(zeichen.at(index));
        // A leading zero would vanish wherever the text is read as a number.
        if (ergebnis.size() == laenge && ergebnis.startsWith(QLatin1Char('0')))
            ergebnis.remove(0, 1);
    }
    return ergebnis;
}

QList<int> shuffleList(QList<int> zahlen)
{
    QList<int> ergebnis;
    ergebnis.reserve(zahlen.size());
    while (!zahlen.isEmpty()) {
        const quint64 anzahl = static_cast<quint64>(zahlen.size());
        const int index = static_cast<int>((anzahl * QRandomGenerator::global()->generate()) >> 32);
        // Taking the element out keeps it from being drawn twice; the list came by value, so the
        // caller's stays whole.
        ergebnis.append(zahlen.takeAt(index));
    }
    return ergebnis;
}

bool deleteAlteDateien(const QDir &ordner, int tage, const QStringList &endungen, QStringList *ueberlebende)
{
    if (ueberlebende)
        ueberlebende->clear();
    QDir dir(ordner);
    dir.refresh();
    const QDateTime grenze = TzClock::jetzt().addDays(-tage);

    QStringList alte;
    // These filters replace the folder's own, but its name filters still apply. Sub-folders are
    // not entered.
    const QFileInfoList dateien = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &datei : dateien) {
        // isFile() follows a link to its target, so links are ruled out separately.
        if (!datei.exists() || !datei.isFile() || datei.isSymLink())
            continue;
        if (getErstellZeit(datei) < grenze && endetMitEinerVon(datei.fileName(), endungen))
            alte << datei.fileName();
    }

    bool ok = true;
    for (const QString &name : alte) {
        dir.remove(name);
        // Without the list nothing is checked, and the function returns true whatever remove()
        // did.
        if (!ueberlebende)
            continue;
        // The pause is taken per file on the calling thread: at 2000 ms, ten old files take at
        // least 20 seconds.
        sleep(loeschPruefPause);
        dir.refresh();
        if (dir.exists(name)) {
            ueberlebende->append(name);
            ok = false;
        }
    }
    return ok;
}

bool deleteAlteDateien(const QDir &ordner, int tage, const QString &endung, QStringList *ueberlebende)
{
    return deleteAlteDateien(ordner, tage, endung.isEmpty() ? QStringList() : QStringList(endung), ueberlebende);
}

void setLoeschPruefPause(int millisekunden)
{
    loeschPruefPause = millisekunden;
}

QTimeZone getSystemZeitzone()
{
    return QTimeZone::systemTimeZone();
}

QString createUuid(bool mitKlammern)
{
    return QUuid::createUuid().toString(mitKlammern ? QUuid::WithBraces : QUuid::WithoutBraces);
}

QImage getFarbBild(const QColor &farbe, int breite, int hoehe)
{
    static QMutex cacheLock;
    static QHash<QString, QImage> cache;
    // The name with alpha keeps a half-transparent colour apart from the opaque one. Entries are
    // not dropped, so the cache grows with each new colour and size.
    const QString schluessel = farbe.name(QColor::HexArgb) + QLatin1Char('_') + QString::number(breite)
        + QLatin1Char('_') + QString::number(hoehe);
    QMutexLocker locker(&cacheLock);
    auto it = cache.find(schluessel);
    if (it == cache.end()) {
        QImage bild(breite, hoehe, QImage::Format_ARGB32);
        bild.fill(farbe);
        it = cache.insert(schluessel, bild);
    }
    // The copy shares its pixels with the cache until someone paints on it; then it detaches, and
    // the cached image stays as it was.
    return it.value();
}

QImage getFarbBild(int breite, int hoehe)
{
    return getFarbBild(QColor(Qt::transparent), breite, hoehe);
}

QIcon getFarbIcon(const QColor &farbe, int groesse)
{
    const QString schluessel = farbe.name() + QLatin1Char('_') + QString::number(groesse);
    QPixmap pixmap;
    if (!QPixmapCache::find(schluessel, &pixmap)) {
        QImage bild(groesse, groesse, QImage::Format_ARGB32);
        bild.fill(farbe);
        const QRgb schwarz = getFarbeSchwarz().rgba();
        // Draws a one-pixel frame: at size 16 it covers rows and columns 0 and 15. At size 0 the
        // loop does not run.
        for (int i = 0; i < groesse; ++i) {
            bild.setPixel(i, 0, schwarz);
            bild.setPixel(i, groesse - 1, schwarz);
            bild.setPixel(0, i, schwarz);
            bild.setPixel(groesse - 1, i, schwarz);
        }
        pixmap = QPixmap::fromImage(bild);
        QPixmapCache::insert(schluessel, pixmap);
    }
    return QIcon(pixmap);
}

} // namespace Tz
