#include "setup/setupverzeichnisse.h"

#include "setup/setup.h"
#include "setup/setupdateinamen.h"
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
#include <climits>
#include <cstdio>
#include <cstdlib>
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

std::function<void(const QString &)> &loeschSeam()
{
    static std::function<void(const QString &)> seam;
    return seam;
}

std::function<void(const QString &)> &zugSeam()
{
    static std::function<void(const QString &)> seam;
    return seam;
}

void nachDemZug(const QString &zug)
{
    if (zugSeam())
        zugSeam()(zug);
}

void vorDemLoeschen(const QString &pfad)
{
    if (loeschSeam())
        loeschSeam()(pfad);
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
    // What the user reads: a name that is no text shows its bytes.
    fehler->art = art;
    fehler->datei = SetupDateinamen::getLesbar(datei);
    fehler->ordner = SetupDateinamen::getLesbar(ordner.isEmpty() ? QFileInfo(datei).absolutePath() : ordner);
}

QString getSystemFehler(int nummer)
{
    return QString::fromLocal8Bit(std::strerror(nummer));
}

// Copies one file block by block and checks every write: what the system
// refuses (full disk, file-size limit, I/O error) ends the copy with the
// reason, and the half-written file is removed again. Both files are opened
// by the bytes of their names.
bool kopiereDatei(const QString &quelle, const QString &ziel, KopierFehler *fehler)
{
    const QString quelleLesbar = SetupDateinamen::getLesbar(quelle);
    const QString zielLesbar = SetupDateinamen::getLesbar(ziel);
    QFile ein;
    const int einFd = ::open(SetupDateinamen::nachNativ(quelle).constData(), O_RDONLY | O_CLOEXEC);
    struct stat einInfo;
    if (einFd < 0 || ::fstat(einFd, &einInfo) != 0 || !ein.open(einFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int nummer = errno;
        if (einFd >= 0 && !ein.isOpen())
            ::close(einFd);
        Tz::logError(QStringLiteral("Eine Datei des Pakets konnte nicht gelesen werden"), quelleLesbar,
                     getSystemFehler(nummer));
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle);
        return false;
    }
    // A file of that name at the target stays untouched: the copy fails there.
    errno = 0;
    const int ausFd =
        ::open(SetupDateinamen::nachNativ(ziel).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (ausFd < 0) {
        const int nummer = errno;
        Tz::logError(QStringLiteral("Eine Datei konnte nicht angelegt werden"), zielLesbar, getSystemFehler(nummer));
        setzeFehler(fehler, nummer == EEXIST ? KopierFehler::Sonstiges : getSchreibFehlerArt(nummer), ziel);
        return false;
    }
    QFile aus;
    aus.open(ausFd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    const auto abbruch = [&](KopierFehler::Art art, const QString &grund) {
        Tz::logError(QStringLiteral("Eine Datei konnte nicht geschrieben werden"), zielLesbar, grund);
        setzeFehler(fehler, art, art == KopierFehler::Sonstiges && ein.error() != QFileDevice::NoError ? quelle : ziel);
        aus.close();
        SetupDateinamen::entferneDatei(ziel);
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
            int nummer = schreibSeam() ? schreibSeam()(zielLesbar) : 0;
            qint64 geschrieben = -1;
            if (nummer == 0) {
                errno = 0;
                geschrieben = aus.write(daten, offen);
                nummer = errno;
            }
            if (geschrieben <= 0)
                return abbruch(getSchreibFehlerArt(nummer), getSystemFehler(nummer));
            daten += geschrieben;
            offen -= geschrieben;
        }
    }
    // Permissions before the close: a program must stay executable.
    ::fchmod(ausFd, einInfo.st_mode & 07777);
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

QString unter(const QString &ordner, const QString &name)
{
    return ordner + QLatin1Char('/') + name;
}

// Whether a folder is there (a link to one counts, as for the folder a caller names).
bool isOrdnerDa(const QString &pfad)
{
    struct stat info;
    return ::stat(SetupDateinamen::nachNativ(pfad).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

int zaehle(const QString &verzeichnis)
{
    int anzahl = 1;
    for (const SetupDateinamen::Eintrag &eintrag : SetupVerzeichnisse::getEintraege(verzeichnis))
        anzahl += eintrag.isOrdner() ? zaehle(unter(verzeichnis, eintrag.name)) : 1;
    return anzahl;
}

bool kopiere(const QString &quelle, const QString &ziel, WidWizInstall *installPage, KopierFehler *fehler)
{
    const Tiefe tiefe(kopierTiefe);
    if (!isOrdnerDa(quelle)) {
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle);
        return false;
    }
    if (installPage) {
        if (tiefe.isAussen())
            installPage->setProgressRange(zaehle(quelle));
        else
            installPage->incProgress();
    }
    errno = 0;
    if (!isOrdnerDa(ziel) && !QFileInfo(ziel).isRoot())
        SetupDateinamen::legeOrdnerAn(ziel);
    if (!isOrdnerDa(ziel)) {
        setzeFehler(fehler, getSchreibFehlerArt(errno), ziel, ziel);
        return false;
    }
    bool lesbar = false;
    const QList<SetupDateinamen::Eintrag> eintraege = SetupVerzeichnisse::getEintraege(quelle, &lesbar);
    if (!lesbar) {
        setzeFehler(fehler, KopierFehler::Sonstiges, quelle);
        return false;
    }
    for (const SetupDateinamen::Eintrag &eintrag : eintraege) {
        const QString von = unter(quelle, eintrag.name);
        const QString nach = unter(ziel, eintrag.name);
        bool ok = false;
        if (eintrag.isOrdner()) {
            ok = kopiere(von, nach, installPage, fehler);
        } else {
            if (installPage)
                installPage->incProgress();
            if (eintrag.art == SetupDateinamen::Art::Link) {
                ok = SetupPlattform::kopiereLink(von, nach);
                if (!ok)
                    setzeFehler(fehler, KopierFehler::Sonstiges, nach);
            } else {
                ok = kopiereDatei(von, nach, fehler);
            }
        }
        if (!ok)
            return false;
    }
    return true;
}

bool entferne(const QString &verzeichnis, bool keepDirectory, QString &failedName, WidWizUninstall *uninstallPage)
{
    const Tiefe tiefe(loeschTiefe);
    bool ergebnis = true;
    if (!isOrdnerDa(verzeichnis))
        return ergebnis;

    // The picture cache of the file browser, also when it is hidden.
    SetupDateinamen::entferneDatei(unter(verzeichnis, QStringLiteral("Thumbs.db")));
    const QList<SetupDateinamen::Eintrag> eintraege = SetupDateinamen::getEintraege(verzeichnis);
    if (uninstallPage) {
        if (tiefe.isAussen())
            uninstallPage->setProgressRange(zaehle(verzeichnis));
        else
            uninstallPage->decProgress();
    }

    for (const SetupDateinamen::Eintrag &eintrag : eintraege) {
        const QString pfad = unter(verzeichnis, eintrag.name);
        if (eintrag.isOrdner()) {
            if (entferne(pfad, true, failedName, uninstallPage)) {
                if (!SetupDateinamen::entferneOrdner(pfad)) {
                    failedName = SetupDateinamen::getLesbar(eintrag.name);
                    ergebnis = false;
                }
            } else {
                // The nested call named what stayed; the sub-directory stays with it.
                ergebnis = false;
            }
        } else {
            if (uninstallPage && !eintrag.isVersteckt())
                uninstallPage->decProgress();
            vorDemLoeschen(pfad);
            // A link goes as a link: what it points to is not part of the tree.
            if (!SetupDateinamen::entferneDatei(pfad)) {
                failedName = SetupDateinamen::getLesbar(eintrag.name);
                ergebnis = false;
            }
        }
    }

    // A folder that stays is no folder removed.
    if (!keepDirectory && ergebnis && !SetupDateinamen::entferneOrdner(verzeichnis)) {
        failedName = SetupDateinamen::getLesbar(QFileInfo(verzeichnis).fileName());
        ergebnis = false;
    }
    return ergebnis;
}

// Whether entries of the folder can be deleted: a new file can be made and
// removed there (the same rights), whoever runs the assistant.
bool kannDarinLoeschen(const QString &ordner)
{
    QByteArray vorlage = SetupDateinamen::nachNativ(ordner) + "/.kordo-probe-XXXXXX";
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(vorlage.constData());
    return true;
}

#ifdef Q_OS_LINUX
// The device of the file system that holds the entry (the link itself for a
// link), and the entry's attributes.
bool getGeraet(const QString &pfad, dev_t *geraet, quint64 *attribute = nullptr)
{
    struct statx info;
    if (::statx(AT_FDCWD, SetupDateinamen::nachNativ(pfad).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &info) != 0)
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

// Whether folders take changes, each probed once.
class Aenderbar
{
public:
    bool operator()(const QString &ordner)
    {
        auto it = m_ordner.constFind(ordner);
        if (it == m_ordner.constEnd())
            it = m_ordner.insert(ordner, kannDarinLoeschen(ordner));
        return it.value();
    }

private:
    QHash<QString, bool> m_ordner;
};

using SetupVerzeichnisse::Hindernis;

// The first entry of the tree, hidden ones included, that cannot be deleted, and why.
Hindernis findeHindernisIn(const QString &verzeichnis, Aenderbar &aenderbar)
{
    const QList<SetupDateinamen::Eintrag> alle = SetupDateinamen::getEintraege(verzeichnis);
    if (!alle.isEmpty() && !aenderbar(verzeichnis))
        return {unter(verzeichnis, alle.first().name), verzeichnis, false};
    for (const SetupDateinamen::Eintrag &eintrag : alle) {
        const QString pfad = unter(verzeichnis, eintrag.name);
        if (isFestgelegt(pfad, verzeichnis))
            return {pfad, QString(), false};
        if (!eintrag.isOrdner())
            continue;
        const Hindernis hindernis = findeHindernisIn(pfad, aenderbar);
        if (!hindernis.isLeer())
            return hindernis;
    }
    return {};
}

// Deletes the entry, a folder with everything in it; the first entry that
// stays is named by its path relative to the top of the walk.
bool loescheEintrag(const QString &pfad, SetupDateinamen::Art, const QString &relativ, QString *nichtGeloescht)
{
    QString stehen;
    if (SetupDateinamen::loescheBaum(pfad, &stehen))
        return true;
    // The report begins with the entry's own name: below a folder given
    // alone, what stayed is named from inside it; relativ ends in that name.
    const int innen = stehen.indexOf(QLatin1Char('/'));
    const QString name = !relativ.isEmpty() ? relativ.left(relativ.lastIndexOf(QLatin1Char('/')) + 1) + stehen
        : innen < 0                         ? stehen
                                            : stehen.mid(innen + 1);
    if (nichtGeloescht && nichtGeloescht->isEmpty())
        *nichtGeloescht = SetupDateinamen::getLesbar(name);
    return false;
}

// Every folder the assistant sets beside a product folder (the new files
// while they are copied, the previous installation while it is taken away)
// carries this file, written before the first file goes in or before the
// folder moves: what it holds ("neu" or "alt"), for which product folder,
// the name it has beside it, whether it is whole ("ganz") or being deleted
// ("loeschen"), and which run set it there. A folder is the assistant's by
// this file alone, never by its name: one the user made or copied under
// such a name is the user's and stays as it is. A folder being deleted
// keeps the file until last.
const QString danebenMarke = QStringLiteral(".kordo-setup-daneben");

struct Daneben
{
    // The file is there and names this folder and the product folder.
    bool bekannt = false;
    QString zweck;
    QString stand;
    QString lauf;
};

Daneben leseDaneben(const QString &ordner, const QString &produktName)
{
    Daneben daneben;
    const QString datei = unter(ordner, danebenMarke);
    if (SetupDateinamen::getArt(datei) != SetupDateinamen::Art::Datei)
        return daneben;
    const int fd = ::open(SetupDateinamen::nachNativ(datei).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return daneben;
    QFile lesen;
    if (!lesen.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return daneben;
    }
    QHash<QByteArray, QByteArray> werte;
    for (const QByteArray &zeile : lesen.read(64 * 1024).split('\n')) {
        const int gleich = zeile.indexOf('=');
        if (gleich > 0)
            werte.insert(zeile.left(gleich), zeile.mid(gleich + 1));
    }
    daneben.zweck = QString::fromUtf8(werte.value("zweck"));
    daneben.stand = QString::fromUtf8(werte.value("stand"));
    daneben.lauf = QString::fromUtf8(werte.value("lauf"));
    // A copy of such a folder under another name, or beside another
    // product folder, is no folder of the run that wrote the file.
    daneben.bekannt = (daneben.zweck == QLatin1String("neu") || daneben.zweck == QLatin1String("alt"))
        && werte.value("name") == SetupDateinamen::nachNativ(QFileInfo(ordner).fileName())
        && werte.value("fuer") == SetupDateinamen::nachNativ(produktName);
    return daneben;
}

// Written whole or not at all: into a file of its own, then put in place.
bool schreibeDaneben(const QString &ordner, const QString &name, const QString &produktName, const QString &zweck,
                     const QString &stand, const QString &lauf)
{
    const QByteArray text = "zweck=" + zweck.toUtf8() + "\nstand=" + stand.toUtf8()
        + "\nname=" + SetupDateinamen::nachNativ(name) + "\nfuer=" + SetupDateinamen::nachNativ(produktName)
        + "\nlauf=" + lauf.toUtf8() + '\n';
    const QByteArray ziel = SetupDateinamen::nachNativ(unter(ordner, danebenMarke));
    const QByteArray neu = ziel + ".neu";
    const int fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(neu.constData(), ziel.constData()) == 0)
        return true;
    ::unlink(neu.constData());
    return false;
}

bool schreibeDaneben(const QString &ordner, const QString &name, const QString &produktName, const QString &zweck,
                     const QString &stand)
{
    return schreibeDaneben(ordner, name, produktName, zweck, stand, SetupLauf::getLaufKennung());
}

void entferneDanebenMarke(const QString &ordner)
{
    SetupDateinamen::entferneDatei(unter(ordner, danebenMarke));
}

// Deletes a folder the assistant set beside, the file that says what it is
// last: a deletion cut off is still known as one at the next start.
bool loescheDaneben(const QString &pfad, QString *nichtGeloescht)
{
    bool ok = true;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(pfad)) {
        if (eintrag.name != danebenMarke)
            ok = loescheEintrag(unter(pfad, eintrag.name), eintrag.art, eintrag.name, nichtGeloescht) && ok;
    }
    return ok && SetupVerzeichnisse::loescheGanz(pfad, nichtGeloescht);
}

// Swaps the complete new folder in for the old one. Afterwards the old
// folder lies at altPfad, marked as the previous installation; when the
// swap fails both are where they were.
bool tauscheEin(const QString &neu, const QString &ziel, QString &altPfad)
{
    const QString produktName = QFileInfo(ziel).fileName();
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    // In one step: there is no moment without the product's folder. The old
    // folder takes the new one's name, and is marked as what it is first.
    if (!schreibeDaneben(ziel, QFileInfo(neu).fileName(), produktName, QStringLiteral("alt"), QStringLiteral("ganz")))
        return false;
    if (::renameat2(AT_FDCWD, SetupDateinamen::nachNativ(neu).constData(), AT_FDCWD,
                    SetupDateinamen::nachNativ(ziel).constData(), RENAME_EXCHANGE)
        == 0) {
        altPfad = neu;
        entferneDanebenMarke(ziel);
        return true;
    }
    entferneDanebenMarke(ziel);
#endif
    altPfad = SetupVerzeichnisse::getNameDaneben(QDir(ziel), QStringLiteral("alt"));
    if (!schreibeDaneben(ziel, QFileInfo(altPfad).fileName(), produktName, QStringLiteral("alt"),
                         QStringLiteral("ganz")))
        return false;
    if (!SetupDateinamen::benenneUm(ziel, altPfad)) {
        entferneDanebenMarke(ziel);
        return false;
    }
    if (SetupDateinamen::benenneUm(neu, ziel)) {
        entferneDanebenMarke(ziel);
        return true;
    }
    SetupDateinamen::benenneUm(altPfad, ziel);
    entferneDanebenMarke(ziel);
    return false;
}

// The first line of an installation's record: who wrote it, for which product.
const QString listenKopf = QStringLiteral("#Vellgrund-Setup ");

// The tree below the folder as the copy walks it (with versteckte: every
// entry, hidden ones too), relative to it; folders end with "/", before
// what they hold.
void sammleBaum(const QString &verzeichnis, const QString &praefix, QStringList &baum, bool versteckte = false)
{
    const QList<SetupDateinamen::Eintrag> eintraege =
        versteckte ? SetupDateinamen::getEintraege(verzeichnis) : SetupVerzeichnisse::getEintraege(verzeichnis);
    for (const SetupDateinamen::Eintrag &eintrag : eintraege) {
        if (eintrag.isOrdner()) {
            baum << praefix + eintrag.name + QLatin1Char('/');
            sammleBaum(unter(verzeichnis, eintrag.name), praefix + eintrag.name + QLatin1Char('/'), baum, versteckte);
        } else {
            baum << praefix + eintrag.name;
        }
    }
}

// Every entry below the folder that is no folder, and every empty folder,
// relative to it, hidden ones included.
void sammleAlles(const QString &verzeichnis, const QString &praefix, QStringList &alles)
{
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(verzeichnis)) {
        const QString relativ = praefix + eintrag.name;
        if (eintrag.isOrdner()) {
            const int vorher = alles.size();
            sammleAlles(unter(verzeichnis, eintrag.name), relativ + QLatin1Char('/'), alles);
            if (alles.size() == vorher)
                alles << relativ + QLatin1Char('/');
        } else {
            alles << relativ;
        }
    }
}

// Whether the entry's folder, links resolved, lies inside the folder.
bool isImOrdner(const QString &ordner, const QString &eintrag)
{
    const QString pfad = unter(ordner, eintrag);
    char darin[PATH_MAX];
    char oben[PATH_MAX];
    if (!::realpath(SetupDateinamen::nachNativ(QFileInfo(pfad).absolutePath()).constData(), darin)
        || !::realpath(SetupDateinamen::nachNativ(ordner).constData(), oben))
        return false;
    return SetupVerzeichnisse::liegtIn(SetupDateinamen::ausNativ(darin), SetupDateinamen::ausNativ(oben));
}

// A free name for a file of the user's that stands where the new
// installation brings a file of the same name.
QString getFreienNamen(const QString &pfad)
{
    QString frei = pfad + QStringLiteral(".bisher");
    for (int n = 2; SetupDateinamen::existiert(frei); ++n)
        frei = pfad + QStringLiteral(".bisher") + QString::number(n);
    return frei;
}

// The name an entry had before getFreienNamen named it.
QString getNameVorher(const QString &pfad)
{
    static const QRegularExpression endung(QStringLiteral("\\.bisher\\d*$"));
    QString vorher = pfad;
    return vorher.remove(endung);
}

// A line of an installation's record that notes an entry of the user's
// which the installation renamed (getFreienNamen), by its path now; the
// readers of the record's entries pass over lines that begin with "/".
const QByteArray umbenanntNotiz = QByteArrayLiteral("/umbenannt ");
// The line of the record that names the folder it was written for.
const QByteArray ortNotiz = QByteArrayLiteral("/ort ");

// Notes in the record of the installation in ordner, before the rename,
// that the entry at relativ (its new name) is a renamed one of the user's:
// a run cut off after the rename still gives it its name back.
void notiereUmbenannt(const QString &ordner, const QString &relativ)
{
    const int fd = ::open(SetupDateinamen::nachNativ(unter(ordner, SetupVerzeichnisse::getListenName())).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    const QByteArray zeile = umbenanntNotiz + SetupDateinamen::nachNativ(relativ) + '\n';
    if (::write(fd, zeile.constData(), size_t(zeile.size())) != ssize_t(zeile.size()))
        Tz::logWarning(QStringLiteral("Die Umbenennung konnte nicht vermerkt werden"),
                       SetupDateinamen::getLesbarNativ(unter(ordner, relativ)));
    ::close(fd);
}

// The renamed entries of the user's that the record of the installation in
// ordner notes: the name each had before and has now, relative paths.
QList<QPair<QString, QString>> leseUmbenannte(const QString &ordner)
{
    QList<QPair<QString, QString>> umbenannt;
    QFile datei(unter(ordner, SetupVerzeichnisse::getListenName()));
    if (!datei.open(QIODevice::ReadOnly))
        return umbenannt;
    for (const QByteArray &zeile : datei.readAll().split('\n')) {
        if (!zeile.startsWith(umbenanntNotiz))
            continue;
        const QString jetzt = SetupDateinamen::ausNativ(zeile.mid(umbenanntNotiz.size()));
        const QString vorher = getNameVorher(jetzt);
        // Only inside the folder, and only what the assistant's own naming made.
        if (vorher == jetzt || jetzt.startsWith(QLatin1Char('/')) || jetzt.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            continue;
        umbenannt.append({vorher, jetzt});
    }
    return umbenannt;
}

// Gives the renamed entries of the user's in ordner their names back where
// those are free; the pairs (name now, name before) of those that got it.
QList<QPair<QString, QString>> benenneZurueck(const QString &ordner, const QList<QPair<QString, QString>> &umbenannt)
{
    QList<QPair<QString, QString>> zurueck;
    for (const auto &[vorher, jetzt] : umbenannt) {
        const QString von = unter(ordner, jetzt);
        const QString nach = unter(ordner, vorher);
        if (!SetupDateinamen::existiert(von) || SetupDateinamen::existiert(nach))
            continue;
        if (!SetupDateinamen::benenneUm(von, nach)) {
            Tz::logWarning(QStringLiteral("Eine umbenannte eigene Datei behält ihren Namen"),
                           SetupDateinamen::getLesbarNativ(von), getSystemFehler(errno));
            continue;
        }
        Tz::logInfo(QStringLiteral("Eine umbenannte eigene Datei hat ihren Namen zurück"),
                    SetupDateinamen::getLesbarNativ(von), SetupDateinamen::getLesbarNativ(nach));
        zurueck.append({jetzt, vorher});
    }
    return zurueck;
}

// How the carrying over of the user's entries sees an entry of the old folder.
enum class Rolle {
    // Not of the installation (not in its record): it moves into the new folder whole.
    Fremd,
    // A file or link of the installation: it goes with the old folder.
    Installation,
    // A folder of the installation, or one the new installation brings too: walked.
    Ordner,
    // The record, the file browser's picture cache and the mark of a folder
    // set beside: they go with the old folder.
    Eigen
};

// The entry at alt/relativ (its folder altOrdner), whose place in the new
// tree is in neuOrdner.
using Besuch = std::function<void(const QString &altOrdner, const QString &neuOrdner, const QString &relativ,
                                  const SetupDateinamen::Eintrag &eintrag, Rolle rolle)>;

// Walks every entry of the old folder, hidden ones and names that are no
// text included, as the carrying over sees it. neu is the new tree (the
// new folder, or the package before it is copied).
void gehAltenOrdnerDurch(const QString &alt, const QString &neu, const QSet<QString> &liste, const QString &praefix,
                         const Besuch &besuch)
{
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(alt)) {
        const QString relativ = praefix + eintrag.name;
        if (relativ == SetupVerzeichnisse::getListenName() || relativ == QLatin1String("Thumbs.db")
            || relativ.startsWith(danebenMarke)) {
            besuch(alt, neu, relativ, eintrag, Rolle::Eigen);
            continue;
        }
        const QString daneben = unter(neu, eintrag.name);
        if (eintrag.isOrdner()
            && (liste.contains(relativ + QLatin1Char('/'))
                || SetupDateinamen::getArt(daneben) == SetupDateinamen::Art::Ordner)) {
            besuch(alt, neu, relativ, eintrag, Rolle::Ordner);
            gehAltenOrdnerDurch(unter(alt, eintrag.name), daneben, liste, relativ + QLatin1Char('/'), besuch);
            continue;
        }
        besuch(alt, neu, relativ, eintrag,
               !eintrag.isOrdner() && liste.contains(relativ) ? Rolle::Installation : Rolle::Fremd);
    }
}

// Whether the folder holds an entry that the record liste does not name
// (the user's), walked as the carrying over walks it into neu.
bool hatFremde(const QString &ordner, const QString &neu, const QSet<QString> &liste)
{
    bool gefunden = false;
    gehAltenOrdnerDurch(ordner, neu, liste, QString(),
                        [&gefunden](const QString &, const QString &, const QString &, const SetupDateinamen::Eintrag &,
                                    Rolle rolle) { gefunden = gefunden || rolle == Rolle::Fremd; });
    return gefunden;
}

// What carrying the user's entries over did, by paths relative to the folders.
struct Uebernahme
{
    QStringList uebernommen;
    // Entries that stood where the new installation brings one of that name: old and new name.
    QList<QPair<QString, QString>> umbenannt;
    QStringList geblieben;
};

// Moves every entry of the folder alt that the installation did not bring
// (not in liste, hidden ones and names that are no text included) to the
// same place below neu: what the user or other programs put into the
// product folder stays with it. Folders of the installation are walked; a
// folder of the user's goes whole. The log names where a renamed entry lies
// in the end: below endOrdner, the folder neu becomes. With notieren, the
// record in neu notes each rename before it is made.
void uebernehmeFremde(const QString &alt, const QString &neu, const QString &endOrdner, const QSet<QString> &liste,
                      Uebernahme &bericht, bool notieren = false)
{
    gehAltenOrdnerDurch(alt, neu, liste, QString(),
                        [&](const QString &altOrdner, const QString &neuOrdner, const QString &relativ,
                            const SetupDateinamen::Eintrag &eintrag, Rolle rolle) {
        if (rolle != Rolle::Fremd)
            return;
        const QString von = unter(altOrdner, eintrag.name);
        SetupDateinamen::legeOrdnerAn(neuOrdner);
        QString ziel = unter(neuOrdner, eintrag.name);
        if (SetupDateinamen::existiert(ziel))
            ziel = getFreienNamen(ziel);
        const QString neuerName = QFileInfo(ziel).fileName();
        const QString neuRelativ = relativ.left(relativ.size() - eintrag.name.size()) + neuerName;
        if (notieren && neuerName != eintrag.name)
            notiereUmbenannt(neu, neuRelativ);
        if (!SetupDateinamen::benenneUm(von, ziel)) {
            const int nummer = errno;
            Tz::logWarning(QStringLiteral("Ein Eintrag blieb im alten Ordner"), SetupDateinamen::getLesbarNativ(von),
                           getSystemFehler(nummer));
            bericht.geblieben << relativ;
            return;
        }
        bericht.uebernommen << relativ + (eintrag.isOrdner() ? QStringLiteral("/") : QString());
        nachDemZug(QStringLiteral("übernommen: ") + relativ);
        if (neuerName != eintrag.name) {
            bericht.umbenannt.append({relativ, neuRelativ});
            Tz::logWarning(QStringLiteral("Eine eigene Datei steht der neuen Installation im Weg und wurde umbenannt"),
                           SetupDateinamen::getLesbar(relativ), SetupDateinamen::getLesbarNativ(unter(endOrdner, neuRelativ)));
        }
    });
}

// Moves what the carrying over took into the new folder back into the old
// one, under the names they had; false when something stayed in the new one.
bool gibFremdeZurueck(const QString &neu, const QString &alt, const QSet<QString> &neueListe,
                      const Uebernahme &hin)
{
    Uebernahme zurueck;
    uebernehmeFremde(neu, alt, alt, neueListe, zurueck);
    for (const auto &[vorher, nachher] : hin.umbenannt) {
        if (!SetupDateinamen::existiert(unter(alt, vorher)))
            SetupDateinamen::benenneUm(unter(alt, nachher), unter(alt, vorher));
    }
    return zurueck.geblieben.isEmpty();
}

// What stands in the way of replacing the old folder alt by the tree neu
// with the user's entries carried over: an entry of the installation that
// cannot be deleted, or one of the user's that cannot be moved.
Hindernis findeErsatzHindernis(const QString &alt, const QString &neu, const QSet<QString> &liste)
{
    Hindernis hindernis;
    Aenderbar aenderbar;
    gehAltenOrdnerDurch(alt, neu, liste, QString(),
                        [&](const QString &altOrdner, const QString &, const QString &,
                            const SetupDateinamen::Eintrag &eintrag, Rolle rolle) {
        if (!hindernis.isLeer())
            return;
        const QString pfad = unter(altOrdner, eintrag.name);
        const bool fremd = rolle == Rolle::Fremd;
        if (!aenderbar(altOrdner))
            hindernis = {pfad, altOrdner, fremd};
        else if (isFestgelegt(pfad, altOrdner))
            hindernis = {pfad, QString(), fremd};
        // A folder that moves to another folder changes its own entry "..".
        else if (fremd && eintrag.isOrdner() && !aenderbar(pfad))
            hindernis = {pfad, pfad, true};
    });
    return hindernis;
}

// The reason of an obstacle as the user is told it.
void setzeHindernis(KopierFehler &fehler, const Hindernis &hindernis)
{
    if (hindernis.ordner.isEmpty())
        setzeFehler(&fehler, hindernis.fremd ? KopierFehler::UebernahmeFestgelegt : KopierFehler::AlteDatei,
                    hindernis.eintrag);
    else
        setzeFehler(&fehler, hindernis.fremd ? KopierFehler::UebernahmeRechte : KopierFehler::Rechte,
                    hindernis.eintrag, hindernis.ordner);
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
    case UebernahmeRechte:
        return QStringLiteral("ein eigener Eintrag lässt sich mangels Schreibrechten nicht übernehmen");
    case UebernahmeFestgelegt:
        return QStringLiteral("ein eigener Eintrag lässt sich nicht verschieben");
    case KeinOrdner:
        return QStringLiteral("an der Stelle des Ordners liegt eine Datei");
    case Sonstiges:
        break;
    }
    return QStringLiteral("anderer Grund (siehe die Zeilen davor)");
}

Hindernis findeHindernis(const QString &verzeichnis)
{
    Aenderbar aenderbar;
    return findeHindernisIn(QDir::cleanPath(verzeichnis), aenderbar);
}

QString findeUnloeschbar(const QDir &verzeichnis)
{
    const QString oben = QDir::cleanPath(verzeichnis.absolutePath());
    const Hindernis hindernis = findeHindernis(oben);
    return hindernis.isLeer() ? QString() : SetupDateinamen::getLesbar(hindernis.eintrag.mid(oben.size() + 1));
}

bool loescheGanz(const QString &pfad, QString *nichtGeloescht)
{
    const SetupDateinamen::Art art = SetupDateinamen::getArt(pfad);
    if (art == SetupDateinamen::Art::Fehlt)
        return true;
    return loescheEintrag(pfad, art, QString(), nichtGeloescht);
}

bool leereOrdner(const QString &ordner, QString *nichtGeloescht)
{
    bool ok = true;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(ordner))
        ok = loescheEintrag(unter(ordner, eintrag.name), eintrag.art, QString(), nichtGeloescht) && ok;
    return ok;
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
        if (!SetupDateinamen::existiert(pfad))
            return pfad;
    }
}

QList<Rest> raeumeResteAuf(const QDir &ziel, QStringList *zurueckgelegt)
{
    QList<Rest> reste;
    QDir eltern(QDir::cleanPath(ziel.absolutePath()));
    const QString name = eltern.dirName();
    if (name.isEmpty() || !eltern.cdUp() || !eltern.exists())
        return reste;
    // The names the assistant gives its folders beside: only among those a
    // folder without the mark is worth a word, as the user's.
    static const QRegularExpression muster(QStringLiteral("^\\.(.+)\\.(neu|alt)-(\\d+)-\\d+$"));
    const QString zielPfad = eltern.absoluteFilePath(name);
    // A mark left in the product folder by a run cut off right at its swap
    // names no folder beside.
    if (isOrdnerDa(zielPfad))
        entferneDanebenMarke(zielPfad);
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(eltern.absolutePath())) {
        if (!eintrag.isOrdner() || eintrag.name == name)
            continue;
        const QString rest = eltern.absoluteFilePath(eintrag.name);
        const QString restLesbar = SetupDateinamen::getLesbarNativ(rest);
        const Daneben daneben = leseDaneben(rest, name);
        if (!daneben.bekannt) {
            const QRegularExpressionMatch treffer = muster.match(eintrag.name);
            if (treffer.hasMatch() && treffer.captured(1) == name) {
                Tz::logWarning(QStringLiteral("Ein Ordner neben dem Programmverzeichnis trägt den Namen eines "
                                              "Setup-Ordners, aber nicht seine Kennzeichnung; er bleibt unverändert"),
                               restLesbar);
                reste.append({rest, QString(), {}, true});
            }
            continue;
        }
        // A run that still works there keeps its folder.
        if (SetupLauf::isAndererLaufAktiv(daneben.lauf))
            continue;
        // A run cut off between taking the old folder away and putting the
        // new one in its place: the old installation goes back.
        if (daneben.zweck == QLatin1String("alt") && daneben.stand == QLatin1String("ganz")
            && !SetupDateinamen::existiert(zielPfad) && SetupDateinamen::benenneUm(rest, zielPfad)) {
            entferneDanebenMarke(zielPfad);
            Tz::logWarning(QStringLiteral("Die vorige Installation eines abgebrochenen Laufs wurde zurückgelegt"),
                           restLesbar, SetupDateinamen::getLesbarNativ(zielPfad));
            continue;
        }
        // What of the user's lies in it goes back to the installation in
        // place: entries that a run cut off before its swap had moved into
        // its new folder, or that could not leave the old folder before.
        // Only what the folder's record lists is the assistant's to delete.
        // A product folder that is gone since (the user took it for empty)
        // is made again for them.
        QStringList liste;
        if (leseInstallationsListe(QDir(rest), nullptr, &liste)) {
            const QSet<QString> menge(liste.cbegin(), liste.cend());
            if (!isOrdnerDa(zielPfad) && !SetupDateinamen::existiert(zielPfad) && hatFremde(rest, zielPfad, menge))
                SetupDateinamen::legeOrdnerAn(zielPfad);
        }
        if (isOrdnerDa(zielPfad) && leseInstallationsListe(QDir(rest), nullptr, &liste)) {
            Uebernahme zurueck;
            uebernehmeFremde(rest, zielPfad, zielPfad, QSet<QString>(liste.cbegin(), liste.cend()), zurueck);
            // What the run had renamed for its new files gets its name back.
            QHash<QString, QString> wieVorher;
            for (const auto &[jetzt, vorher] : benenneZurueck(zielPfad, leseUmbenannte(rest)))
                wieVorher.insert(jetzt, vorher);
            for (QString &eintrag : zurueck.uebernommen)
                eintrag = wieVorher.value(eintrag, eintrag);
            QSet<QString> umbenannt;
            for (const auto &[vorher, nachher] : qAsConst(zurueck.umbenannt))
                umbenannt.insert(vorher);
            QStringList namen;
            for (const QString &eintrag : qAsConst(zurueck.uebernommen))
                namen << SetupDateinamen::getLesbar(eintrag);
            if (!namen.isEmpty())
                Tz::logWarning(QStringLiteral("Eigene Dateien eines abgebrochenen Laufs wurden zurückgelegt"),
                               SetupDateinamen::getLesbarNativ(zielPfad), namen.join(QStringLiteral(", ")));
            if (zurueckgelegt) {
                // As the user finds them now: an entry that met one of the
                // same name, made since, lies under a free name beside it.
                for (const QString &eintrag : qAsConst(zurueck.uebernommen)) {
                    const QString ohneStrich = eintrag.endsWith(QLatin1Char('/')) ? eintrag.chopped(1) : eintrag;
                    if (umbenannt.contains(ohneStrich))
                        continue;
                    *zurueckgelegt << SetupDateinamen::getLesbar(eintrag);
                }
                for (const auto &[vorher, nachher] : qAsConst(zurueck.umbenannt))
                    *zurueckgelegt << QCoreApplication::translate("Setup", "%1 (jetzt %2)")
                                          .arg(SetupDateinamen::getLesbar(vorher), SetupDateinamen::getLesbar(nachher));
            }
            if (!zurueck.geblieben.isEmpty()) {
                // Never deleted: it holds the user's files.
                Rest bleibt{rest, QString(), {}};
                for (const QString &eigenes : qAsConst(zurueck.geblieben))
                    bleibt.eigene << SetupDateinamen::getLesbar(eigenes);
                Tz::logWarning(QStringLiteral("Der Rest eines früheren Laufs bleibt mit eigenen Dateien"), restLesbar,
                               bleibt.eigene.join(QStringLiteral(", ")));
                reste.append(bleibt);
                continue;
            }
        }
        // Its mark let the assistant delete it: the log names what it held.
        const QStringList inhalt = SetupVerzeichnisse::getInhalt(rest);
        QString nichtGeloescht;
        const bool geloescht = loescheDaneben(rest, &nichtGeloescht);
        SetupVerzeichnisse::protokolliereGeloeschte(QStringLiteral("Aus dem Rest eines früheren Laufs gelöscht"), rest,
                                                    inhalt);
        if (geloescht) {
            Tz::logInfo(QStringLiteral("Der Rest eines früheren Laufs wurde gelöscht"), restLesbar);
        } else {
            Tz::logWarning(QStringLiteral("Der Rest eines früheren Laufs bleibt"), restLesbar, nichtGeloescht);
            reste.append({rest, nichtGeloescht, {}});
        }
    }
    return reste;
}

QStringList getInhalt(const QString &ordner)
{
    QStringList inhalt;
    sammleBaum(ordner, QString(), inhalt, true);
    return inhalt;
}

int protokolliereGeloeschte(const QString &titel, const QString &ordner, const QStringList &inhalt, const QString &jetzt)
{
    // One line per entry: a name never runs into the next one's.
    const QString ort = jetzt.isEmpty() ? ordner : jetzt;
    int geloescht = 0;
    for (const QString &eintrag : inhalt) {
        const QString ohneStrich = eintrag.endsWith(QLatin1Char('/')) ? eintrag.chopped(1) : eintrag;
        if (SetupDateinamen::existiert(unter(ort, ohneStrich)))
            continue;
        Tz::logInfo(titel, SetupDateinamen::getLesbarNativ(unter(ordner, eintrag)));
        ++geloescht;
    }
    return geloescht;
}

bool markiereDaneben(const QString &ordner, const QDir &ziel, const QString &zweck, const QString &lauf)
{
    return schreibeDaneben(ordner, QFileInfo(ordner).fileName(), QFileInfo(QDir::cleanPath(ziel.absolutePath())).fileName(),
                           zweck, QStringLiteral("ganz"), lauf);
}

QString getListenName()
{
    return QStringLiteral("Installation.lst");
}

QStringList getBaum(const QDir &verzeichnis)
{
    QStringList baum;
    if (verzeichnis.exists())
        sammleBaum(QDir::cleanPath(verzeichnis.absolutePath()), QString(), baum);
    return baum;
}

bool schreibeInstallationsListe(const QDir &ordner, const QString &produkt, const QStringList &eintraege,
                                const QString &ort)
{
    QFile datei(ordner.absoluteFilePath(getListenName()));
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Each entry by the bytes of its name, as the file system holds it.
    QByteArray text = (listenKopf + produkt + QLatin1Char('\n')).toUtf8();
    for (const QString &eintrag : eintraege)
        text += SetupDateinamen::nachNativ(eintrag) + '\n';
    // The readers of the entries pass over lines that begin with "/".
    if (!ort.isEmpty())
        text += ortNotiz + SetupDateinamen::nachNativ(QDir::cleanPath(ort)) + '\n';
    const bool ok = datei.write(text) == text.size() && datei.flush();
    datei.close();
    return ok && datei.error() == QFileDevice::NoError;
}

QString leseInstallationsOrt(const QDir &ordner)
{
    if (!leseInstallationsListe(ordner, nullptr, nullptr))
        return QString();
    QFile datei(ordner.absoluteFilePath(getListenName()));
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &zeile : datei.readAll().split('\n')) {
        if (zeile.startsWith(ortNotiz))
            return SetupDateinamen::getLesbarNativ(SetupDateinamen::ausNativ(zeile.mid(ortNotiz.size())));
    }
    return QString();
}

bool leseInstallationsListe(const QDir &ordner, QString *produkt, QStringList *eintraege)
{
    const QFileInfo info(ordner.absoluteFilePath(getListenName()));
    QFile datei(info.absoluteFilePath());
    if (!info.isFile() || info.isSymLink() || !datei.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> zeilen = datei.readAll().split('\n');
    if (zeilen.isEmpty() || !zeilen.first().startsWith(listenKopf.toUtf8()))
        return false;
    if (produkt)
        *produkt = QString::fromUtf8(zeilen.first().mid(listenKopf.toUtf8().size())).trimmed();
    if (eintraege) {
        eintraege->clear();
        for (int i = 1; i < zeilen.size(); ++i) {
            if (zeilen.at(i).isEmpty())
                continue;
            // Only paths inside the folder: nothing a record says reaches out of it.
            const QString zeile = SetupDateinamen::ausNativ(zeilen.at(i));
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

QList<SetupDateinamen::Eintrag> getEintraege(const QString &verzeichnis, bool *lesbar)
{
    // Devices, pipes and sockets stay out like the hidden entries.
    QList<SetupDateinamen::Eintrag> eintraege;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(verzeichnis, lesbar)) {
        if (!eintrag.isVersteckt() && eintrag.art != SetupDateinamen::Art::Anderes)
            eintraege.append(eintrag);
    }
    return eintraege;
}

int countDirectoryEntries(const QDir &verzeichnis)
{
    if (!verzeichnis.exists())
        return 0;
    return zaehle(QDir::cleanPath(verzeichnis.absolutePath()));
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
    const bool ergebnis =
        kopiere(QDir::cleanPath(quelle.absolutePath()), QDir::cleanPath(ziel.absolutePath()), installPage, fehler);
    // A full bar says that everything is there: not after a copy that failed.
    if (kopierTiefe < 0 && installPage && ergebnis) {
        installPage->completeProgress();
        Tz::sleep(200);
    }
    return ergebnis;
}

namespace {

qint64 getPlatz(const QString &quelle)
{
    constexpr qint64 blockGroesse = 4096;
    qint64 platz = blockGroesse;
    for (const SetupDateinamen::Eintrag &eintrag : getEintraege(quelle)) {
        const QString pfad = unter(quelle, eintrag.name);
        if (eintrag.isOrdner())
            platz += getPlatz(pfad);
        else
            platz += (qMax<qint64>(SetupDateinamen::getGroesse(pfad), 1) + blockGroesse - 1) / blockGroesse
                * blockGroesse;
    }
    return platz;
}

} // namespace

qint64 getBenoetigterPlatz(const QDir &quelle)
{
    if (!quelle.exists())
        return 0;
    return getPlatz(QDir::cleanPath(quelle.absolutePath()));
}

void setSchreibSeam(std::function<int(const QString &datei)> seam)
{
    schreibSeam() = std::move(seam);
}

void setLoeschSeam(std::function<void(const QString &pfad)> seam)
{
    loeschSeam() = std::move(seam);
}

void setZugSeam(std::function<void(const QString &zug)> seam)
{
    zugSeam() = std::move(seam);
}

bool ersetzeVerzeichnis(const QDir &quelle, const QDir &ziel, KopierFehler &fehler, WidWizInstall *installPage,
                        const std::function<void(const std::function<void()> &)> &imHintergrund, Fremde fremde,
                        const QStringList &zuLoeschen)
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
    const QString quellPfad = QDir::cleanPath(quelle.absolutePath());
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
    // What of the previous installation is replaced: what its record lists;
    // without a record of its own (an installation older than the record)
    // only what the new files replace; at the user's word what the user
    // was shown. Everything else is carried over.
    QStringList alteListe;
    const bool fremdeLoeschen = fremde == Fremde::Loeschen;
    if (fremdeLoeschen)
        alteListe = zuLoeschen;
    else if (zielInfo.exists() && fremde == Fremde::Uebernehmen
             && !leseInstallationsListe(QDir(zielPfad), nullptr, &alteListe))
        alteListe = getBaum(quelle);
    const QSet<QString> alteMenge(alteListe.cbegin(), alteListe.cend());
    // Before anything changes, every entry that goes must be deletable and
    // every entry of the user's movable; one probe file per folder, made
    // with the rights of the calling thread.
    if (zielInfo.exists()) {
        const Hindernis hindernis = findeErsatzHindernis(zielPfad, quellPfad, alteMenge);
        if (!hindernis.isLeer()) {
            setzeHindernis(fehler, hindernis);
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
    // Marked as the new files of this run before the first of them goes in.
    errno = 0;
    if (!schreibeDaneben(neu, QFileInfo(neu).fileName(), QFileInfo(zielPfad).fileName(), QStringLiteral("neu"),
                         QStringLiteral("ganz"))) {
        const KopierFehler::Art art = getSchreibFehlerArt(errno);
        QDir().rmdir(neu);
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
        loescheDaneben(neu, nullptr);
        if (fehler.art == KopierFehler::Platz) {
            // The room measured before the copy was there; something took it meanwhile.
            fehler.ordner = eltern;
            fehler.vollGelaufen = true;
        }
        return false;
    }
    // The record goes in with the files it lists: an installation is never without it.
    const QStringList neueListe = getBaum(quelle);
    if (!schreibeInstallationsListe(QDir(neu), quelle.dirName(), neueListe, zielPfad)) {
        loescheDaneben(neu, nullptr);
        setzeFehler(&fehler, KopierFehler::Rechte, neu + QLatin1Char('/') + getListenName(), eltern);
        return false;
    }
    Uebernahme uebernahme;
    if (zielInfo.exists()) {
        // What the previous installation did not bring moves into the new
        // one before the swap; a run cut off before the swap gives it back
        // (raeumeResteAuf).
        ausfuehren([&] { uebernehmeFremde(zielPfad, neu, zielPfad, alteMenge, uebernahme, true); });
        // Entries the previous installation had renamed keep their note
        // while the new one brings the name they had; otherwise they get it
        // back.
        if (fremde == Fremde::Uebernehmen) {
            QList<QPair<QString, QString>> nochUmbenannt;
            for (const auto &[vorher, jetzt] : leseUmbenannte(zielPfad)) {
                if (!uebernahme.uebernommen.contains(jetzt))
                    continue;
                if (SetupDateinamen::existiert(unter(neu, vorher)))
                    notiereUmbenannt(neu, jetzt);
                else
                    nochUmbenannt.append({vorher, jetzt});
            }
            benenneZurueck(neu, nochUmbenannt);
        }
        // Under their names; what had to be renamed was logged as such.
        QSet<QString> umbenannt;
        for (const auto &[vorher, nachher] : qAsConst(uebernahme.umbenannt))
            umbenannt.insert(vorher);
        QStringList namen;
        for (const QString &eintrag : qAsConst(uebernahme.uebernommen)) {
            const QString ohneStrich = eintrag.endsWith(QLatin1Char('/')) ? eintrag.chopped(1) : eintrag;
            if (!umbenannt.contains(ohneStrich))
                namen << SetupDateinamen::getLesbar(eintrag);
        }
        if (!namen.isEmpty())
            Tz::logInfo(fremdeLoeschen ? QStringLiteral("Nicht gelöscht, weil erst nach der Frage dazugekommen, und in "
                                                        "die neue Installation übernommen")
                                       : QStringLiteral("In die neue Installation übernommen"),
                        namen.join(QStringLiteral(", ")));
        if (fremdeLoeschen) {
            for (const QString &eintrag : qAsConst(uebernahme.uebernommen))
                fehler.behalten << SetupDateinamen::getLesbar(eintrag);
        }
        if (!uebernahme.geblieben.isEmpty()) {
            // Nothing of the user's stays behind in a folder that goes: what
            // moved goes back, and the previous installation stays as it was.
            const QString blieb = unter(zielPfad, uebernahme.geblieben.first());
            setzeFehler(&fehler,
                        isFestgelegt(blieb, QFileInfo(blieb).absolutePath()) ? KopierFehler::UebernahmeFestgelegt
                                                                              : KopierFehler::UebernahmeRechte,
                        blieb);
            QSet<QString> neueMenge(neueListe.cbegin(), neueListe.cend());
            neueMenge.insert(getListenName());
            bool zurueck = false;
            ausfuehren([&] { zurueck = gibFremdeZurueck(neu, zielPfad, neueMenge, uebernahme); });
            // A folder that still holds something of the user's is not
            // deleted; the next run gives it back (raeumeResteAuf).
            if (zurueck)
                loescheDaneben(neu, nullptr);
            return false;
        }
    }
    // What the user gave up goes at the user's word: the log names each
    // entry that went by its path, as the question listed them.
    const QStringList bisherigerInhalt = zielInfo.exists() && fremdeLoeschen ? zuLoeschen : QStringList();
    // Every entry of the user's is in the new folder, which is complete.
    nachDemZug(QStringLiteral("übernommen"));
    QString altPfad;
    if (!zielInfo.exists()) {
        if (!SetupDateinamen::benenneUm(neu, zielPfad)) {
            loescheDaneben(neu, nullptr);
            setzeFehler(&fehler, KopierFehler::Rechte, zielPfad, eltern);
            return false;
        }
        entferneDanebenMarke(zielPfad);
        fehler = KopierFehler();
        fehler.reste = reste;
        return true;
    }
    if (!tauscheEin(neu, zielPfad, altPfad)) {
        Tz::logError(QStringLiteral("Der neue Ordner konnte nicht an die Stelle des alten treten"),
                     SetupDateinamen::getLesbarNativ(neu), SetupDateinamen::getLesbarNativ(zielPfad));
        QSet<QString> neueMenge(neueListe.cbegin(), neueListe.cend());
        neueMenge.insert(getListenName());
        if (gibFremdeZurueck(neu, zielPfad, neueMenge, uebernahme))
            loescheDaneben(neu, nullptr);
        setzeFehler(&fehler, KopierFehler::Rechte, zielPfad, eltern);
        return false;
    }
    const QStringList behalten = fehler.behalten;
    fehler = KopierFehler();
    fehler.reste = reste;
    fehler.behalten = behalten;
    nachDemZug(QStringLiteral("getauscht"));
    for (const auto &[vorher, nachher] : qAsConst(uebernahme.umbenannt))
        fehler.umbenannt.append({SetupDateinamen::getLesbar(vorher), SetupDateinamen::getLesbar(nachher)});
    QString nichtGeloescht;
    bool entfernt = false;
    // The previous installation is replaced: a run cut off while deleting it
    // finishes the deletion at the next start and never puts it back.
    schreibeDaneben(altPfad, QFileInfo(altPfad).fileName(), QFileInfo(zielPfad).fileName(), QStringLiteral("alt"),
                    QStringLiteral("loeschen"));
    nachDemZug(QStringLiteral("zum Löschen markiert"));
    ausfuehren([&] { entfernt = loescheDaneben(altPfad, &nichtGeloescht); });
    QStringList ersetzt;
    for (const QString &eintrag : qAsConst(alteListe))
        ersetzt << SetupDateinamen::getLesbar(eintrag);
    Tz::logInfo(QStringLiteral("Ersetzt oder entfernt"), SetupDateinamen::getLesbarNativ(zielPfad),
                fremdeLoeschen       ? QStringLiteral("der bisherige Inhalt, den die Frage nannte")
                    : ersetzt.isEmpty() ? QStringLiteral("nichts")
                                        : ersetzt.join(QStringLiteral(", ")));
    const int geloeschteEintraege =
        SetupVerzeichnisse::protokolliereGeloeschte(QStringLiteral("Auf Wunsch gelöscht"), zielPfad, bisherigerInhalt, altPfad);
    if (fremdeLoeschen)
        Tz::logInfo(QStringLiteral("Auf Wunsch gelöschte Einträge"), SetupDateinamen::getLesbarNativ(zielPfad),
                    QString::number(geloeschteEintraege));
    if (!entfernt) {
        Tz::logWarning(QStringLiteral("Der Ordner der vorigen Installation konnte nicht ganz gelöscht werden"),
                       SetupDateinamen::getLesbarNativ(altPfad), nichtGeloescht);
        fehler.reste.append({altPfad, nichtGeloescht, {}});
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
    return entferne(QDir::cleanPath(verzeichnis.absolutePath()), keepDirectory, failedName, uninstallPage);
}

Hindernis findeInstallationsHindernis(const QDir &ordner)
{
    QStringList liste;
    if (!leseInstallationsListe(ordner, nullptr, &liste))
        return findeHindernis(ordner.absolutePath());
    liste << getListenName();
    const QString oben = QDir::cleanPath(ordner.absolutePath());
    // One probe per folder, however many files of the installation it holds.
    Aenderbar aenderbar;
    for (const QString &eintrag : qAsConst(liste)) {
        if (eintrag.endsWith(QLatin1Char('/')))
            continue;
        const QString pfad = unter(oben, eintrag);
        if (!SetupDateinamen::existiert(pfad) || !isImOrdner(oben, eintrag))
            continue;
        const QString darin = QFileInfo(pfad).absolutePath();
        if (!aenderbar(darin))
            return {pfad, darin, false};
        if (isFestgelegt(pfad, darin))
            return {pfad, QString(), false};
    }
    return {};
}

QString findeUnloeschbareInstallation(const QDir &ordner)
{
    const QString oben = QDir::cleanPath(ordner.absolutePath());
    const Hindernis hindernis = findeInstallationsHindernis(ordner);
    return hindernis.isLeer() ? QString() : SetupDateinamen::getLesbar(hindernis.eintrag.mid(oben.size() + 1));
}

bool entferneInstallation(const QDir &ordner, QStringList &bleibt, QString &failedName, WidWizUninstall *uninstallPage,
                          QStringList *geloescht, QList<QPair<QString, QString>> *zurueckbenannt,
                          QList<QPair<QString, QString>> *bleibtUmbenannt)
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
    const QString oben = QDir::cleanPath(ordner.absolutePath());
    // Read before the record goes.
    const QList<QPair<QString, QString>> umbenannt = leseUmbenannte(oben);
    QStringList dateien;
    QStringList ordnerListe;
    for (const QString &eintrag : qAsConst(liste)) {
        // Never through a link out of the folder, whatever the record says.
        if (!isImOrdner(oben, eintrag))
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
        const QString pfad = unter(oben, eintrag);
        const SetupDateinamen::Art art = SetupDateinamen::getArt(pfad);
        if (art == SetupDateinamen::Art::Fehlt || art == SetupDateinamen::Art::Ordner)
            continue;
        vorDemLoeschen(pfad);
        if (!SetupDateinamen::entferneDatei(pfad)) {
            failedName = SetupDateinamen::getLesbar(QFileInfo(pfad).fileName());
            ergebnis = false;
        } else if (geloescht) {
            geloescht->append(SetupDateinamen::getLesbar(eintrag));
        }
    }
    // Deepest first; a folder that holds something else stays with it.
    std::sort(ordnerListe.begin(), ordnerListe.end(),
              [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
    for (const QString &eintrag : qAsConst(ordnerListe)) {
        if (uninstallPage)
            uninstallPage->decProgress();
        const QString pfad = unter(oben, eintrag);
        if (SetupDateinamen::getArt(pfad) == SetupDateinamen::Art::Ordner && SetupDateinamen::entferneOrdner(pfad)
            && geloescht)
            geloescht->append(SetupDateinamen::getLesbar(eintrag));
    }
    // Every file of the installation gone, the user's renamed ones get
    // their names back.
    if (ergebnis) {
        for (const auto &[jetzt, vorher] : benenneZurueck(oben, umbenannt)) {
            if (zurueckbenannt)
                zurueckbenannt->append({SetupDateinamen::getLesbar(vorher), SetupDateinamen::getLesbar(jetzt)});
        }
        for (const auto &[vorher, jetzt] : umbenannt) {
            if (bleibtUmbenannt && SetupDateinamen::existiert(unter(oben, jetzt)))
                bleibtUmbenannt->append({SetupDateinamen::getLesbar(jetzt), SetupDateinamen::getLesbar(vorher)});
        }
    }
    QStringList alles;
    sammleAlles(oben, QString(), alles);
    for (const QString &eintrag : qAsConst(alles))
        bleibt << SetupDateinamen::getLesbar(eintrag);
    if (bleibt.isEmpty() && !SetupDateinamen::entferneOrdner(oben)) {
        failedName = QFileInfo(oben).fileName();
        return false;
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

QString lesbar(const QDir &verzeichnis)
{
    return SetupDateinamen::getLesbarNativ(verzeichnis.absolutePath());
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
