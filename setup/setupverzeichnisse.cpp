#include "setup/setupverzeichnisse.h"

#include "setup/setup.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/widwizinstall.h"
#include "setup/widwizuninstall.h"
#include "utils/tzclock.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

using SetupVerzeichnisse::KopierFehler;

std::function<int(const QString &)> &schreibSeam()
{
    static std::function<int(const QString &)> seam;
    return seam;
}

// What the system's refusal of a write means to the user.
KopierFehler::Art getSchreibFehlerArt(int nummer)
{
    switch (nummer) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return KopierFehler::Platz;
    case EFBIG:
        return KopierFehler::Dateigroesse;
    case EIO:
        return KopierFehler::EinAusgabe;
    case EACCES:
    case EPERM:
    case EROFS:
        return KopierFehler::Rechte;
    default:
        return KopierFehler::Sonstiges;
    }
}

void setzeFehler(KopierFehler *fehler, KopierFehler::Art art, const QString &datei, const QString &ordner = QString())
{
    if (!fehler)
        return;
    fehler->art = art;
    fehler->datei = datei;
    fehler->ordner = ordner.isEmpty() ? QFileInfo(datei).absolutePath() : ordner;
}

// Copies one file block by block and checks every write: what the system
// refuses (full disk, file-size limit, I/O error) ends the copy with the
// reason, and the half-written file is removed again.
bool kopiereDatei(const QString &quelle, const QString &ziel, KopierFehler *fehler)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly)) {
        Tz::logError(QStringLiteral("Eine Datei des Pakets konnte nicht gelesen werden"), quelle, ein.errorString());
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle);
        return false;
    }
    QFile aus(ziel);
    // A file of that name at the target stays untouched: the copy fails there.
    errno = 0;
    if (!aus.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int nummer = errno;
        Tz::logError(QStringLiteral("Eine Datei konnte nicht angelegt werden"), ziel, aus.errorString());
        setzeFehler(fehler, QFileInfo::exists(ziel) ? KopierFehler::Sonstiges : getSchreibFehlerArt(nummer), ziel);
        return false;
    }
    const auto abbruch = [&](KopierFehler::Art art, const QString &grund) {
        Tz::logError(QStringLiteral("Eine Datei konnte nicht geschrieben werden"), ziel, grund);
        setzeFehler(fehler, art, art == KopierFehler::Sonstiges && ein.error() != QFileDevice::NoError ? quelle : ziel);
        aus.close();
        QFile::remove(ziel);
        return false;
    };
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 gelesen = ein.read(block.data(), block.size());
        if (gelesen < 0)
            return abbruch(KopierFehler::Sonstiges, ein.errorString());
        if (gelesen == 0)
            break;
        const char *daten = block.constData();
        qint64 offen = gelesen;
        while (offen > 0) {
            int nummer = schreibSeam() ? schreibSeam()(ziel) : 0;
            qint64 geschrieben = -1;
            if (nummer == 0) {
                errno = 0;
                geschrieben = aus.write(daten, offen);
                nummer = errno;
            }
            if (geschrieben <= 0) {
                const QString grund = QString::fromLocal8Bit(std::strerror(nummer));
                return abbruch(getSchreibFehlerArt(nummer), grund);
            }
            daten += geschrieben;
            offen -= geschrieben;
        }
    }
    // Permissions before the close: a program must stay executable.
    aus.setPermissions(ein.permissions());
    aus.close();
    if (aus.error() != QFileDevice::NoError)
        return abbruch(aus.error() == QFileDevice::ResourceError ? KopierFehler::Platz : KopierFehler::EinAusgabe,
                       aus.errorString());
    return true;
}

const QString herstellerOrdner = QStringLiteral("Vellgrund");

// Only the outermost call of a copy or removal sets up and completes the
// progress; the two walks may not run at the same time, each on its own.
int kopierTiefe = -1;
int loeschTiefe = -1;

// Counts the depth of a recursive walk for as long as the call runs.
class Tiefe
{
public:
    explicit Tiefe(int &zaehler)
        : m_zaehler(zaehler)
    {
        ++m_zaehler;
    }
    ~Tiefe() { --m_zaehler; }
    Tiefe(const Tiefe &) = delete;
    Tiefe &operator=(const Tiefe &) = delete;

    bool isAussen() const { return m_zaehler == 0; }

private:
    int &m_zaehler;
};

bool kopiere(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage, KopierFehler *fehler)
{
    const Tiefe tiefe(kopierTiefe);
    if (!quelle.exists()) {
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle.absolutePath());
        return false;
    }
    if (installPage) {
        if (tiefe.isAussen())
            installPage->setProgressRange(SetupVerzeichnisse::countDirectoryEntries(quelle));
        else
            installPage->incProgress();
    }
    errno = 0;
    if (!ziel.exists() && !ziel.isRoot())
        QDir().mkpath(ziel.absolutePath());
    if (!ziel.exists()) {
        setzeFehler(fehler, getSchreibFehlerArt(errno), ziel.absolutePath(), ziel.absolutePath());
        return false;
    }
    if (!SetupPlattform::kannAuflisten(quelle.absolutePath())) {
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle.absolutePath());
        return false;
    }

    const QFileInfoList eintraege = SetupVerzeichnisse::getEintraege(quelle);
    for (const QFileInfo &eintrag : eintraege) {
        const QString zielPfad = ziel.absolutePath() + QLatin1Char('/') + eintrag.fileName();
        bool ok = false;
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag)) {
            ok = kopiere(QDir(eintrag.absoluteFilePath()), QDir(zielPfad), installPage, fehler);
        } else {
            if (installPage)
                installPage->incProgress();
            if (SetupPlattform::isLink(eintrag)) {
                ok = SetupPlattform::kopiereLink(eintrag.absoluteFilePath(), zielPfad);
                if (!ok)
                    setzeFehler(fehler, KopierFehler::Sonstiges, zielPfad);
            } else {
                ok = kopiereDatei(eintrag.absoluteFilePath(), zielPfad, fehler);
            }
        }
        if (!ok)
            return false;
    }
    return true;
}

// Every entry of the folder, hidden ones included, in the order of the
// default listing.
QFileInfoList getAlleEintraege(const QDir &verzeichnis)
{
    return verzeichnis.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::IgnoreCase);
}

bool entferne(const QDir &verzeichnis, bool keepDirectory, QString &failedName, WidWizUninstall *uninstallPage)
{
    const Tiefe tiefe(loeschTiefe);
    bool ergebnis = true;
    if (!verzeichnis.exists())
        return ergebnis;

    // The picture cache of the file browser, also when it is hidden.
    QFile::remove(verzeichnis.absoluteFilePath(QStringLiteral("Thumbs.db")));
    const QFileInfoList eintraege = getAlleEintraege(verzeichnis);
    if (uninstallPage) {
        if (tiefe.isAussen())
            uninstallPage->setProgressRange(SetupVerzeichnisse::countDirectoryEntries(verzeichnis));
        else
            uninstallPage->decProgress();
    }

    for (const QFileInfo &eintrag : eintraege) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag)) {
            if (entferne(QDir(eintrag.absoluteFilePath()), true, failedName, uninstallPage)) {
                if (!verzeichnis.rmdir(eintrag.fileName())) {
                    failedName = eintrag.fileName();
                    ergebnis = false;
                }
            } else {
                // The nested call named what stayed; the sub-directory stays with it.
                ergebnis = false;
            }
        } else {
            if (uninstallPage && !eintrag.isHidden())
                uninstallPage->decProgress();
            // A link goes as a link: what it points to is not part of the tree.
            if (!QFile::remove(eintrag.absoluteFilePath())) {
                failedName = eintrag.fileName();
                ergebnis = false;
            }
        }
    }

    // A folder that stays is no folder removed.
    if (!keepDirectory && ergebnis) {
        QDir eltern(verzeichnis.absolutePath());
        const QString name = eltern.dirName();
        if (!eltern.cdUp() || !eltern.rmdir(name)) {
            failedName = name;
            ergebnis = false;
        }
    }
    return ergebnis;
}

// Whether entries of the folder can be deleted: a new file can be made and
// removed there (the same rights), whoever runs the assistant.
bool kannDarinLoeschen(const QString &ordner)
{
    QTemporaryFile probe(ordner + QStringLiteral("/.kordo-probe-XXXXXX"));
    return probe.open();
}

#ifdef Q_OS_LINUX
// The device of the file system that holds the entry (the link itself for a
// link), and the entry's attributes.
bool getGeraet(const QString &pfad, dev_t *geraet, quint64 *attribute = nullptr)
{
    struct statx info;
    if (::statx(AT_FDCWD, QFile::encodeName(pfad).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &info) != 0)
        return false;
    *geraet = makedev(info.stx_dev_major, info.stx_dev_minor);
    if (attribute)
        *attribute = info.stx_attributes & info.stx_attributes_mask;
    return true;
}
#endif

// Whether the entry itself refuses to go whatever the rights: it is
// immutable or append-only, or another file system is mounted on it.
bool isFestgelegt(const QString &pfad, const QString &ordner)
{
#ifdef Q_OS_LINUX
    dev_t geraet = 0;
    dev_t ordnerGeraet = 0;
    quint64 attribute = 0;
    if (!getGeraet(pfad, &geraet, &attribute) || !getGeraet(ordner, &ordnerGeraet))
        return false;
    return (attribute & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0 || geraet != ordnerGeraet;
#else
    Q_UNUSED(pfad)
    Q_UNUSED(ordner)
    return false;
#endif
}

QString findeUnloeschbarIn(const QDir &verzeichnis, const QString &praefix)
{
    const QFileInfoList alle = getAlleEintraege(verzeichnis);
    if (!alle.isEmpty() && !kannDarinLoeschen(verzeichnis.absolutePath()))
        return praefix + alle.first().fileName();
    for (const QFileInfo &eintrag : alle) {
        if (isFestgelegt(eintrag.absoluteFilePath(), verzeichnis.absolutePath()))
            return praefix + eintrag.fileName();
        if (!eintrag.isDir() || eintrag.isSymLink())
            continue;
        const QString name =
            findeUnloeschbarIn(QDir(eintrag.absoluteFilePath()), praefix + eintrag.fileName() + QLatin1Char('/'));
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

// Deletes the entry, a folder with everything in it; the first entry that
// stays is named by its path relative to the top of the walk.
bool loescheEintrag(const QFileInfo &eintrag, const QString &relativ, QString *nichtGeloescht)
{
    const auto merke = [nichtGeloescht](const QString &name) {
        if (nichtGeloescht && nichtGeloescht->isEmpty())
            *nichtGeloescht = name;
        return false;
    };
    const QString name = relativ.isEmpty() ? eintrag.fileName() : relativ;
    if (eintrag.isDir() && !eintrag.isSymLink()) {
        bool ok = true;
        const QFileInfoList inhalt = QDir(eintrag.absoluteFilePath())
                                         .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot,
                                                        QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &kind : inhalt)
            ok = loescheEintrag(kind, relativ.isEmpty() ? kind.fileName() : relativ + QLatin1Char('/') + kind.fileName(),
                                nichtGeloescht)
                && ok;
        if (!ok)
            return false;
        return QDir().rmdir(eintrag.absoluteFilePath()) || merke(name);
    }
    // A link goes as a link: what it points to is not part of the tree.
    return QFile::remove(eintrag.absoluteFilePath()) || merke(name);
}

// Swaps the complete new folder in for the old one. Afterwards the old
// folder lies at altPfad; when the swap fails both are where they were.
bool tauscheEin(const QString &neu, const QString &ziel, QString &altPfad)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    // In one step: there is no moment without the product's folder.
    if (::renameat2(AT_FDCWD, QFile::encodeName(neu).constData(), AT_FDCWD, QFile::encodeName(ziel).constData(),
                    RENAME_EXCHANGE)
        == 0) {
        altPfad = neu;
        return true;
    }
#endif
    altPfad = SetupVerzeichnisse::getNameDaneben(QDir(ziel), QStringLiteral("alt"));
    if (!QDir().rename(ziel, altPfad))
        return false;
    if (QDir().rename(neu, ziel))
        return true;
    QDir().rename(altPfad, ziel);
    return false;
}

// The first line of an installation's record: who wrote it, for which product.
const QString listenKopf = QStringLiteral("#Vellgrund-Setup ");

// The tree below the folder as the copy walks it, relative to it; folders end with "/".
void sammleBaum(const QDir &verzeichnis, const QString &praefix, QStringList &baum)
{
    for (const QFileInfo &eintrag : SetupVerzeichnisse::getEintraege(verzeichnis)) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag)) {
            baum << praefix + eintrag.fileName() + QLatin1Char('/');
            sammleBaum(QDir(eintrag.absoluteFilePath()), praefix + eintrag.fileName() + QLatin1Char('/'), baum);
        } else {
            baum << praefix + eintrag.fileName();
        }
    }
}

// Every entry below the folder that is no folder, and every empty folder,
// relative to it, hidden ones included.
void sammleAlles(const QDir &verzeichnis, const QString &praefix, QStringList &alles)
{
    for (const QFileInfo &eintrag : getAlleEintraege(verzeichnis)) {
        const QString relativ = praefix + eintrag.fileName();
        if (eintrag.isDir() && !eintrag.isSymLink()) {
            const int vorher = alles.size();
            sammleAlles(QDir(eintrag.absoluteFilePath()), relativ + QLatin1Char('/'), alles);
            if (alles.size() == vorher)
                alles << relativ + QLatin1Char('/');
        } else {
            alles << relativ;
        }
    }
}

// Whether the entry's folder, links resolved, lies inside the folder.
bool isImOrdner(const QDir &ordner, const QString &eintrag)
{
    const QString darin = QFileInfo(QFileInfo(ordner.absoluteFilePath(eintrag)).absolutePath()).canonicalFilePath();
    return !darin.isEmpty() && SetupVerzeichnisse::liegtIn(darin, ordner.canonicalPath());
}

// A free name for a file of the user's that stands where the new
// installation brings a file of the same name.
QString getFreienNamen(const QString &pfad)
{
    QString frei = pfad + QStringLiteral(".bisher");
    for (int n = 2; QFileInfo::exists(frei) || QFileInfo(frei).isSymLink(); ++n)
        frei = pfad + QStringLiteral(".bisher") + QString::number(n);
    return frei;
}

// Moves every entry of the folder alt that the installation did not bring
// (not in liste, hidden ones included) to the same place below neu: what
// the user or other programs put into the product folder stays with it.
// Folders of the installation are walked; a folder of the user's goes whole.
void uebernehmeFremde(const QDir &alt, const QDir &neu, const QSet<QString> &liste, const QString &praefix,
                      QStringList &uebernommen)
{
    for (const QFileInfo &eintrag : getAlleEintraege(alt)) {
        const QString relativ = praefix + eintrag.fileName();
        const bool ordner = eintrag.isDir() && !eintrag.isSymLink();
        if (relativ == SetupVerzeichnisse::getListenName() || relativ == QLatin1String("Thumbs.db"))
            continue;
        const QString daneben = neu.absoluteFilePath(eintrag.fileName());
        if (ordner && (liste.contains(relativ + QLatin1Char('/')) || QFileInfo(daneben).isDir())) {
            // Made below neu only when something of the user's is in it.
            uebernehmeFremde(QDir(eintrag.absoluteFilePath()), QDir(daneben), liste, relativ + QLatin1Char('/'),
                             uebernommen);
            continue;
        }
        if (!ordner && liste.contains(relativ))
            continue;
        QDir().mkpath(neu.absolutePath());
        QString ziel = daneben;
        if (QFileInfo::exists(ziel) || QFileInfo(ziel).isSymLink())
            ziel = getFreienNamen(ziel);
        if (QDir().rename(eintrag.absoluteFilePath(), ziel)) {
            uebernommen << relativ + (ordner ? QStringLiteral("/") : QString());
            if (QFileInfo(ziel).fileName() != eintrag.fileName())
                Tz::logWarning(QStringLiteral("Eine eigene Datei steht der neuen Installation im Weg und wurde "
                                              "umbenannt"),
                               relativ, ziel);
        } else {
            Tz::logWarning(QStringLiteral("Ein Eintrag blieb im alten Ordner"), eintrag.absoluteFilePath());
        }
    }
}

} // namespace

namespace SetupVerzeichnisse {

QString KopierFehler::getArtName(Art art)
{
    switch (art) {
    case Keiner:
        return QStringLiteral("kein Fehler");
    case Platz:
        return QStringLiteral("zu wenig Platz auf dem Datenträger");
    case Dateigroesse:
        return QStringLiteral("Dateigrößenbegrenzung des Benutzerkontos");
    case EinAusgabe:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case Rechte:
        return QStringLiteral("fehlende Schreibrechte");
    case AlteDatei:
        return QStringLiteral("eine Datei der vorigen Installation lässt sich nicht löschen");
    case KeinOrdner:
        return QStringLiteral("an der Stelle des Ordners liegt eine Datei");
    case Sonstiges:
        break;
    }
    return QStringLiteral("anderer Grund (siehe die Zeilen davor)");
}

QString findeUnloeschbar(const QDir &verzeichnis)
{
    return findeUnloeschbarIn(verzeichnis, QString());
}

bool loescheGanz(const QString &pfad, QString *nichtGeloescht)
{
    const QFileInfo info(pfad);
    if (!info.exists() && !info.isSymLink())
        return true;
    return loescheEintrag(info, QString(), nichtGeloescht);
}

QString getNameDaneben(const QDir &ziel, const QString &zweck)
{
    QDir eltern(ziel.absolutePath());
    const QString name = eltern.dirName();
    eltern.cdUp();
    for (int versuch = 0;; ++versuch) {
        const QString pfad = eltern.absoluteFilePath(QLatin1Char('.') + name + QLatin1Char('.') + zweck + QLatin1Char('-')
                                                     + QString::number(QCoreApplication::applicationPid())
                                                     + QLatin1Char('-') + QString::number(versuch));
        if (!QFileInfo(pfad).exists() && !QFileInfo(pfad).isSymLink())
            return pfad;
    }
}

QList<Rest> raeumeResteAuf(const QDir &ziel)
{
    QList<Rest> reste;
    QDir eltern(QDir::cleanPath(ziel.absolutePath()));
    const QString name = eltern.dirName();
    if (name.isEmpty() || !eltern.cdUp() || !eltern.exists())
        return reste;
    static const QRegularExpression muster(QStringLiteral("^\\.(.+)\\.(neu|alt)-(\\d+)-\\d+$"));
    const QFileInfoList daneben =
        eltern.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    const QString zielPfad = eltern.absoluteFilePath(name);
    for (const QFileInfo &eintrag : daneben) {
        const QRegularExpressionMatch treffer = muster.match(eintrag.fileName());
        if (!treffer.hasMatch() || treffer.captured(1) != name)
            continue;
        // A run that still works there keeps its folder.
        const qint64 pid = treffer.captured(3).toLongLong();
        if (pid != QCoreApplication::applicationPid() && SetupPlattform::isProzessAktiv(pid))
            continue;
        // A run cut off between taking the old folder away and putting the
        // new one in its place: the old installation goes back.
        if (treffer.captured(2) == QLatin1String("alt") && !QFileInfo::exists(zielPfad)
            && !QFileInfo(zielPfad).isSymLink() && QDir().rename(eintrag.absoluteFilePath(), zielPfad)) {
            Tz::logWarning(QStringLiteral("Die vorige Installation eines abgebrochenen Laufs wurde zurückgelegt"),
                           eintrag.absoluteFilePath(), zielPfad);
            continue;
        }
        // A run cut off before its swap had moved the user's entries into its
        // new folder: they go back to the installation that is in place.
        QStringList liste;
        if (treffer.captured(2) == QLatin1String("neu") && QFileInfo(zielPfad).isDir()
            && leseInstallationsListe(QDir(eintrag.absoluteFilePath()), nullptr, &liste)) {
            QStringList zurueck;
            uebernehmeFremde(QDir(eintrag.absoluteFilePath()), QDir(zielPfad),
                             QSet<QString>(liste.cbegin(), liste.cend()), QString(), zurueck);
            if (!zurueck.isEmpty())
                Tz::logWarning(QStringLiteral("Eigene Dateien eines abgebrochenen Laufs wurden zurückgelegt"),
                               zurueck.join(QStringLiteral(", ")));
        }
        QString nichtGeloescht;
        if (loescheGanz(eintrag.absoluteFilePath(), &nichtGeloescht)) {
            Tz::logInfo(QStringLiteral("Der Rest eines früheren Laufs wurde gelöscht"), eintrag.absoluteFilePath());
        } else {
            Tz::logWarning(QStringLiteral("Der Rest eines früheren Laufs bleibt"), eintrag.absoluteFilePath(),
                           nichtGeloescht);
            reste.append({eintrag.absoluteFilePath(), nichtGeloescht});
        }
    }
    return reste;
}


QString getListenName()
{
    return QStringLiteral("Installation.lst");
}

QStringList getBaum(const QDir &verzeichnis)
{
    QStringList baum;
    if (verzeichnis.exists())
        sammleBaum(verzeichnis, QString(), baum);
    return baum;
}

bool schreibeInstallationsListe(const QDir &ordner, const QString &produkt, const QStringList &eintraege)
{
    QFile datei(ordner.absoluteFilePath(getListenName()));
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = (listenKopf + produkt + QLatin1Char('\n')).toUtf8();
    for (const QString &eintrag : eintraege)
        text += eintrag.toUtf8() + '\n';
    const bool ok = datei.write(text) == text.size() && datei.flush();
    datei.close();
    return ok && datei.error() == QFileDevice::NoError;
}

bool leseInstallationsListe(const QDir &ordner, QString *produkt, QStringList *eintraege)
{
    const QFileInfo info(ordner.absoluteFilePath(getListenName()));
    QFile datei(info.absoluteFilePath());
    if (!info.isFile() || info.isSymLink() || !datei.open(QIODevice::ReadOnly))
        return false;
    const QStringList zeilen = QString::fromUtf8(datei.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilen.isEmpty() || !zeilen.first().startsWith(listenKopf))
        return false;
    if (produkt)
        *produkt = zeilen.first().mid(listenKopf.size()).trimmed();
    if (eintraege) {
        eintraege->clear();
        for (int i = 1; i < zeilen.size(); ++i) {
            // Only paths inside the folder: nothing a record says reaches out of it.
            const QString &zeile = zeilen.at(i);
            if (zeile.startsWith(QLatin1Char('/')) || zeile.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                continue;
            eintraege->append(zeile);
        }
    }
    return true;
}

QString getDefaultDirectory(const QString &name)
{
    return QDir::fromNativeSeparators(SetupPlattform::instance()->getProgrammOrdner()) + QLatin1Char('/')
        + herstellerOrdner + QLatin1Char('/') + name;
}

QString getFolderName(const QString &name, const TzVersion &version, const QString &trenner)
{
    if (!Tz::isTzOffice())
        return name;
    return name + trenner + version.toString(0) + trenner + QStringLiteral("Qt")
        + QString::number(Tz::getQtVersion().major);
}

QString getTargetDirectory(const QString &name, const QString &gespeichert, const TzVersion &version)
{
    if (Tz::isTzOffice()) {
        const QString basis = gespeichert.isEmpty() ? getDefaultDirectory(name) : gespeichert;
        return QDir(QFileInfo(basis).absolutePath()).absoluteFilePath(getFolderName(name, version, QStringLiteral("-")));
    }
    if (!gespeichert.isEmpty() && QFileInfo::exists(gespeichert))
        return gespeichert;
    return getDefaultDirectory(name);
}

QFileInfoList getEintraege(const QDir &verzeichnis)
{
    // System entries are asked for only to see links whose target is gone;
    // devices, pipes and sockets stay out like the hidden entries.
    const QFileInfoList alle = verzeichnis.entryInfoList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name | QDir::IgnoreCase);
    QFileInfoList eintraege;
    for (const QFileInfo &eintrag : alle) {
        if (eintrag.isDir() || eintrag.isFile() || SetupPlattform::isLink(eintrag))
            eintraege.append(eintrag);
    }
    return eintraege;
}

int countDirectoryEntries(const QDir &verzeichnis)
{
    if (!verzeichnis.exists())
        return 0;
    int anzahl = 1;
    const QFileInfoList eintraege = getEintraege(verzeichnis);
    for (const QFileInfo &eintrag : eintraege) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag))
            anzahl += countDirectoryEntries(QDir(eintrag.absoluteFilePath()));
        else
            ++anzahl;
    }
    return anzahl;
}

bool copyDirectory(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage, KopierFehler *fehler)
{
    // A target inside the source would be copied into itself without end.
    const bool inSichSelbst = kopierTiefe < 0 && quelle.exists()
        && (liegtIn(ziel.absolutePath(), quelle.absolutePath())
            || (ziel.exists() && liegtIn(ziel.canonicalPath(), quelle.canonicalPath())));
    if (inSichSelbst) {
        setzeFehler(fehler, KopierFehler::Sonstiges, ziel.absolutePath());
        return false;
    }
    const bool ergebnis = kopiere(quelle, ziel, installPage, fehler);
    // A full bar says that everything is there: not after a copy that failed.
    if (kopierTiefe < 0 && installPage && ergebnis) {
        installPage->completeProgress();
        Tz::sleep(200);
    }
    return ergebnis;
}

qint64 getBenoetigterPlatz(const QDir &quelle)
{
    constexpr qint64 blockGroesse = 4096;
    if (!quelle.exists())
        return 0;
    qint64 platz = blockGroesse;
    const QFileInfoList eintraege = getEintraege(quelle);
    for (const QFileInfo &eintrag : eintraege) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag))
            platz += getBenoetigterPlatz(QDir(eintrag.absoluteFilePath()));
        else
            platz += (qMax<qint64>(eintrag.size(), 1) + blockGroesse - 1) / blockGroesse * blockGroesse;
    }
    return platz;
}

void setSchreibSeam(std::function<int(const QString &datei)> seam)
{
    schreibSeam() = std::move(seam);
}

bool ersetzeVerzeichnis(const QDir &quelle, const QDir &ziel, KopierFehler &fehler, WidWizInstall *installPage,
                        const std::function<void(const std::function<void()> &)> &imHintergrund, bool fremdeLoeschen)
{
    const auto ausfuehren = [&imHintergrund](const std::function<void()> &arbeit) {
        if (imHintergrund)
            imHintergrund(arbeit);
        else
            arbeit();
    };
    fehler = KopierFehler();
    // A product folder that is a link stays one: its real folder is replaced.
    const QFileInfo angegeben(QDir::cleanPath(ziel.absolutePath()));
    const QString zielPfad = angegeben.isSymLink() && !angegeben.canonicalFilePath().isEmpty()
        ? angegeben.canonicalFilePath()
        : angegeben.absoluteFilePath();
    if (!quelle.exists() || QFileInfo(zielPfad).isRoot()) {
        setzeFehler(&fehler, KopierFehler::Sonstiges, quelle.exists() ? zielPfad : quelle.absolutePath());
        return false;
    }
    const QString eltern = QFileInfo(zielPfad).absolutePath();
    errno = 0;
    if (!QDir().mkpath(eltern)) {
        // A file on the way to the folder, or no rights to make it.
        const bool datei = QFileInfo(eltern).exists() || errno == ENOTDIR || errno == EEXIST;
        setzeFehler(&fehler,
                    datei ? KopierFehler::KeinOrdner
                          : getSchreibFehlerArt(errno) == KopierFehler::Platz ? KopierFehler::Platz
                                                                              : KopierFehler::Rechte,
                    eltern, eltern);
        return false;
    }
    // What earlier runs left beside the folder goes first: it takes room, and
    // an old installation that such a run had taken away comes back.
    QList<Rest> reste;
    ausfuehren([&] { reste = raeumeResteAuf(QDir(zielPfad)); });
    const QFileInfo zielInfo(zielPfad);
    if (zielInfo.exists() && !zielInfo.isDir()) {
        setzeFehler(&fehler, KopierFehler::KeinOrdner, zielPfad, eltern);
        fehler.reste = reste;
        return false;
    }

    // Room for the whole new installation while the old one still stands.
    ausfuehren([&] {
        fehler.benoetigt = getBenoetigterPlatz(quelle);
        const QStorageInfo platte(eltern);
        fehler.frei = platte.isValid() ? platte.bytesAvailable() : -1;
    });
    fehler.reste = reste;
    if (fehler.frei >= 0 && fehler.benoetigt > fehler.frei) {
        setzeFehler(&fehler, KopierFehler::Platz, zielPfad, eltern);
        return false;
    }
    // One probe file per folder, made with the rights of the calling thread.
    if (zielInfo.exists()) {
        const QString unloeschbar = findeUnloeschbar(QDir(zielPfad));
        if (!unloeschbar.isEmpty()) {
            setzeFehler(&fehler, KopierFehler::AlteDatei, QFileInfo(unloeschbar).fileName(),
                        QFileInfo(zielPfad + QLatin1Char('/') + unloeschbar).absolutePath());
            return false;
        }
    }

    const QString neu = getNameDaneben(QDir(zielPfad), QStringLiteral("neu"));
    errno = 0;
    if (!QDir().mkdir(neu)) {
        const KopierFehler::Art art = getSchreibFehlerArt(errno);
        setzeFehler(&fehler, art == KopierFehler::Sonstiges ? KopierFehler::Rechte : art, neu, eltern);
        return false;
    }
    // The new folder takes the rights of the old one; a first installation is
    // open to every user of the machine, whatever the package's folder allows.
    QFile::setPermissions(neu, zielInfo.exists()
                              ? zielInfo.permissions()
                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
    if (!copyDirectory(quelle, QDir(neu), installPage, &fehler)) {
        loescheGanz(neu);
        if (fehler.art == KopierFehler::Platz) {
            // The room measured before the copy was there; something took it meanwhile.
            fehler.ordner = eltern;
            fehler.vollGelaufen = true;
        }
        return false;
    }
    // The record goes in with the files it lists: an installation is never without it.
    if (!schreibeInstallationsListe(QDir(neu), quelle.dirName(), getBaum(quelle))) {
        loescheGanz(neu);
        setzeFehler(&fehler, KopierFehler::Rechte, neu + QLatin1Char('/') + getListenName(), eltern);
        return false;
    }
    QStringList alteListe;
    if (zielInfo.exists() && !fremdeLoeschen) {
        // What the previous installation did not bring moves into the new
        // one before the swap; a run cut off before the swap gives it back
        // (raeumeResteAuf). Without a record of its own (an installation
        // older than the record) only what the new one brings is replaced.
        if (!leseInstallationsListe(QDir(zielPfad), nullptr, &alteListe))
            alteListe = getBaum(quelle);
        QStringList uebernommen;
        ausfuehren([&] {
            uebernehmeFremde(QDir(zielPfad), QDir(neu), QSet<QString>(alteListe.cbegin(), alteListe.cend()),
                             QString(), uebernommen);
        });
        if (!uebernommen.isEmpty())
            Tz::logInfo(QStringLiteral("In die neue Installation übernommen"), uebernommen.join(QStringLiteral(", ")));
    }
    QString altPfad;
    if (!zielInfo.exists()) {
        if (!QDir().rename(neu, zielPfad)) {
            loescheGanz(neu);
            setzeFehler(&fehler, KopierFehler::Rechte, zielPfad, eltern);
            return false;
        }
        fehler = KopierFehler();
        fehler.reste = reste;
        return true;
    }
    if (!tauscheEin(neu, zielPfad, altPfad)) {
        Tz::logError(QStringLiteral("Der neue Ordner konnte nicht an die Stelle des alten treten"), neu, zielPfad);
        loescheGanz(neu);
        setzeFehler(&fehler, KopierFehler::Rechte, zielPfad, eltern);
        return false;
    }
    fehler = KopierFehler();
    fehler.reste = reste;
    QString nichtGeloescht;
    bool entfernt = false;
    ausfuehren([&] { entfernt = loescheGanz(altPfad, &nichtGeloescht); });
    Tz::logInfo(QStringLiteral("Ersetzt oder entfernt"), zielPfad,
                fremdeLoeschen ? QStringLiteral("der ganze bisherige Inhalt") : alteListe.join(QStringLiteral(", ")));
    if (!entfernt) {
        Tz::logWarning(QStringLiteral("Der Ordner der vorigen Installation konnte nicht ganz gelöscht werden"), altPfad,
                       nichtGeloescht);
        fehler.reste.append({altPfad, nichtGeloescht});
    }
    return true;
}

bool removeDirectory(const QDir &verzeichnis, bool keepDirectory, QString &failedName, WidWizUninstall *uninstallPage)
{
    if (!verzeichnis.exists())
        return true;
    // All or nothing: a tree that cannot go whole is left as it is, so that
    // what the user is told was removed is really gone.
    QString unloeschbar = findeUnloeschbar(verzeichnis);
    if (unloeschbar.isEmpty() && !keepDirectory) {
        const QFileInfo selbst(QDir::cleanPath(verzeichnis.absolutePath()));
        if (selbst.isRoot() || !kannDarinLoeschen(selbst.absolutePath())
            || isFestgelegt(selbst.absoluteFilePath(), selbst.absolutePath()))
            unloeschbar = selbst.fileName();
    }
    if (!unloeschbar.isEmpty()) {
        failedName = QFileInfo(unloeschbar).fileName();
        return false;
    }
    return entferne(verzeichnis, keepDirectory, failedName, uninstallPage);
}

QString findeUnloeschbareInstallation(const QDir &ordner)
{
    QStringList liste;
    if (!leseInstallationsListe(ordner, nullptr, &liste))
        return findeUnloeschbar(ordner);
    liste << getListenName();
    // One probe per folder, however many files of the installation it holds.
    QHash<QString, bool> loeschbar;
    for (const QString &eintrag : qAsConst(liste)) {
        if (eintrag.endsWith(QLatin1Char('/')))
            continue;
        const QFileInfo info(ordner.absoluteFilePath(eintrag));
        if ((!info.exists() && !info.isSymLink()) || !isImOrdner(ordner, eintrag))
            continue;
        const QString darin = info.absolutePath();
        if (!loeschbar.contains(darin))
            loeschbar.insert(darin, kannDarinLoeschen(darin));
        if (!loeschbar.value(darin) || isFestgelegt(info.absoluteFilePath(), darin))
            return eintrag;
    }
    return QString();
}

bool entferneInstallation(const QDir &ordner, QStringList &bleibt, QString &failedName, WidWizUninstall *uninstallPage,
                          QStringList *geloescht)
{
    bleibt.clear();
    QStringList liste;
    if (!leseInstallationsListe(ordner, nullptr, &liste))
        return removeDirectory(ordner, false, failedName, uninstallPage);
    const QString unloeschbar = findeUnloeschbareInstallation(ordner);
    if (!unloeschbar.isEmpty()) {
        failedName = QFileInfo(unloeschbar).fileName();
        return false;
    }
    QStringList dateien;
    QStringList ordnerListe;
    for (const QString &eintrag : qAsConst(liste)) {
        // Never through a link out of the folder, whatever the record says.
        if (!isImOrdner(ordner, eintrag))
            continue;
        (eintrag.endsWith(QLatin1Char('/')) ? ordnerListe : dateien) << eintrag;
    }
    if (uninstallPage)
        uninstallPage->setProgressRange(int(dateien.size() + ordnerListe.size()) + 1);
    bool ergebnis = true;
    // The record last: a removal cut off halfway can be run again.
    for (const QString &eintrag : dateien + QStringList{getListenName()}) {
        if (uninstallPage)
            uninstallPage->decProgress();
        const QString pfad = ordner.absoluteFilePath(eintrag);
        if (!QFileInfo::exists(pfad) && !QFileInfo(pfad).isSymLink())
            continue;
        if (QFileInfo(pfad).isDir() && !QFileInfo(pfad).isSymLink())
            continue;
        if (!QFile::remove(pfad)) {
            failedName = QFileInfo(pfad).fileName();
            ergebnis = false;
        } else if (geloescht) {
            geloescht->append(eintrag);
        }
    }
    // Deepest first; a folder that holds something else stays with it.
    std::sort(ordnerListe.begin(), ordnerListe.end(),
              [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
    for (const QString &eintrag : qAsConst(ordnerListe)) {
        if (uninstallPage)
            uninstallPage->decProgress();
        const QDir unter(ordner.absoluteFilePath(eintrag));
        if (unter.exists() && SetupLauf::isLeer(unter) && ordner.rmdir(eintrag) && geloescht)
            geloescht->append(eintrag);
    }
    sammleAlles(ordner, QString(), bleibt);
    if (bleibt.isEmpty()) {
        QDir eltern(ordner.absolutePath());
        const QString name = eltern.dirName();
        if (!eltern.cdUp() || !eltern.rmdir(name)) {
            failedName = name;
            return false;
        }
    }
    return ergebnis;
}

QString getEintragsGruppe(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory)
{
    const QString basis = getFolderName(keyName, Setup::getReleaseVersion(), QStringLiteral("-"));
    if (!uninstallRegistry)
        return basis;
    const auto ort = [uninstallRegistry](const QString &gruppe) {
        return uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString();
    };
    for (const QString &gruppe : SetupLauf::getEintragsGruppen(uninstallRegistry, keyName)) {
        if (SetupLauf::isDerOrdner(ort(gruppe), directory))
            return gruppe;
    }
    // The first entry is taken over when the installation it named is gone.
    const QString basisOrt = ort(basis);
    if (basisOrt.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(basisOrt)).isDir())
        return basis;
    for (int n = 2;; ++n) {
        const QString gruppe = basis + QLatin1Char('-') + QString::number(n);
        if (ort(gruppe).isEmpty())
            return gruppe;
    }
}

void writeUninstallEntry(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory,
                         const QString &exeName, const QString &displayName, const TzVersion &version,
                         const QString &uninstallExeName)
{
    if (!uninstallRegistry)
        return;
    const QString bin = directory.absoluteFilePath(QStringLiteral("bin"));
    if (!QFileInfo(bin).isDir())
        return;

    // One entry per installation folder: a second installation of the
    // product gets an entry of its own, named with its folder.
    const QString basis = getFolderName(keyName, version, QStringLiteral("-"));
    const QString gruppe = getEintragsGruppe(uninstallRegistry, keyName, directory);
    uninstallRegistry->beginGroup(gruppe);
    uninstallRegistry->setValue(QStringLiteral("InstallLocation"), QDir::toNativeSeparators(directory.absolutePath()));
    uninstallRegistry->setValue(QStringLiteral("DisplayIcon"), QDir::toNativeSeparators(bin + QLatin1Char('/') + exeName));
    uninstallRegistry->setValue(QStringLiteral("DisplayName"),
                                getFolderName(displayName, version, QStringLiteral(" "))
                                    + (gruppe == basis ? QString()
                                                       : QStringLiteral(" (") + nativ(directory) + QLatin1Char(')')));
    uninstallRegistry->setValue(QStringLiteral("InstallDate"), TzClock::heute().toString(QStringLiteral("yyyyMMdd")));
    uninstallRegistry->setValue(QStringLiteral("DisplayVersion"), version.toString(0));
    uninstallRegistry->setValue(QStringLiteral("Publisher"), herstellerOrdner);
    uninstallRegistry->setValue(QStringLiteral("UninstallString"),
                                QDir::toNativeSeparators(bin + QLatin1Char('/') + uninstallExeName));
    uninstallRegistry->setValue(QStringLiteral("URLInfoAbout"), QStringLiteral("https://www.vellgrund.de"));
    uninstallRegistry->setValue(QStringLiteral("NoModify"), 1);
    uninstallRegistry->setValue(QStringLiteral("NoRepair"), 1);
    uninstallRegistry->endGroup();
}

bool isBeschreibbar(const QDir &verzeichnis)
{
    const QStringList teile = verzeichnis.absolutePath().split(QLatin1Char('/'));
    // The first piece is the drive, empty for the root of this file system.
    QDir probe(teile.first() + QLatin1Char('/'));
    for (int i = 1; i < teile.size(); ++i) {
        if (teile.at(i).isEmpty())
            continue;
        if (!probe.cd(teile.at(i)))
            break;
    }
    // A file of a new name: whatever lies there already stays untouched.
    QTemporaryFile probeDatei(probe.absoluteFilePath(QStringLiteral("testfile.XXXXXX")));
    return probeDatei.open();
}

KopierFehler::Art getSchreibGrund(const QString &ordner)
{
    QByteArray vorlage = QFile::encodeName(ordner + QStringLiteral("/.kordo-schreibprobe-XXXXXX"));
    errno = 0;
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        return getSchreibFehlerArt(errno);
    int nummer = 0;
    const QByteArray block(64 * 1024, '\0');
    for (qint64 geschrieben = 0; geschrieben < block.size() && nummer == 0;) {
        const ssize_t n = ::write(fd, block.constData() + geschrieben, size_t(block.size() - geschrieben));
        if (n <= 0)
            nummer = n < 0 ? errno : ENOSPC;
        else
            geschrieben += n;
    }
    if (nummer == 0 && ::fsync(fd) != 0)
        nummer = errno;
    ::close(fd);
    ::unlink(vorlage.constData());
    return nummer == 0 ? KopierFehler::Keiner : getSchreibFehlerArt(nummer);
}

QString nativ(const QDir &verzeichnis)
{
    return QDir::toNativeSeparators(verzeichnis.absolutePath());
}

bool liegtIn(const QString &pfad, const QString &anderer)
{
    const QString a = QDir::cleanPath(pfad);
    const QString b = QDir::cleanPath(anderer);
    if (a == b)
        return true;
    return a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

} // namespace SetupVerzeichnisse
