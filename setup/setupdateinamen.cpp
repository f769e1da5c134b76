#include "setup/setupdateinamen.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The code points that stand for the bytes 0x80 to 0xFF that are no text.
constexpr ushort rohAnfang = 0xDC80;
constexpr ushort rohEnde = 0xDCFF;

bool isRohbyteAn(const QString &text, int i)
{
    const ushort zeichen = text.at(i).unicode();
    if (zeichen < rohAnfang || zeichen > rohEnde)
        return false;
    // The second half of a pair is a character of its own, no escaped byte.
    return i == 0 || !text.at(i - 1).isHighSurrogate();
}

// The length of the valid UTF-8 sequence that starts at the position, 0
// when none starts there (a stray byte, an overlong form, a surrogate, a
// code point beyond U+10FFFF, a sequence cut short).
int getFolgenLaenge(const QByteArray &bytes, int i)
{
    const auto byte = [&bytes](int j) { return static_cast<unsigned char>(bytes.at(j)); };
    const unsigned char erstes = byte(i);
    if (erstes < 0x80)
        return 1;
    int laenge = 0;
    uint wert = 0;
    uint kleinster = 0;
    if (erstes >= 0xC2 && erstes <= 0xDF) {
        laenge = 2;
        wert = erstes & 0x1F;
        kleinster = 0x80;
    } else if (erstes >= 0xE0 && erstes <= 0xEF) {
        laenge = 3;
        wert = erstes & 0x0F;
        kleinster = 0x800;
    } else if (erstes >= 0xF0 && erstes <= 0xF4) {
        laenge = 4;
        wert = erstes & 0x07;
        kleinster = 0x10000;
    } else {
        return 0;
    }
    if (i + laenge > bytes.size())
        return 0;
    for (int j = 1; j < laenge; ++j) {
        const unsigned char folge = byte(i + j);
        if ((folge & 0xC0) != 0x80)
            return 0;
        wert = (wert << 6) | (folge & 0x3F);
    }
    if (wert < kleinster || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF))
        return 0;
    return laenge;
}

SetupDateinamen::Art getArtAus(mode_t modus)
{
    if (S_ISLNK(modus))
        return SetupDateinamen::Art::Link;
    if (S_ISDIR(modus))
        return SetupDateinamen::Art::Ordner;
    if (S_ISREG(modus))
        return SetupDateinamen::Art::Datei;
    return SetupDateinamen::Art::Anderes;
}

} // namespace

namespace SetupDateinamen {

QString ausNativ(const QByteArray &name)
{
    const QString text = QFile::decodeName(name);
    if (QFile::encodeName(text) == name && !hatRohbytes(text))
        return text;
    QString ergebnis;
    ergebnis.reserve(name.size());
    for (int i = 0; i < name.size();) {
        const int laenge = getFolgenLaenge(name, i);
        if (laenge > 0) {
            ergebnis += QString::fromUtf8(name.constData() + i, laenge);
            i += laenge;
        } else {
            ergebnis += QChar(ushort(0xDC00 + static_cast<unsigned char>(name.at(i))));
            ++i;
        }
    }
    return ergebnis;
}

QByteArray nachNativ(const QString &pfad)
{
    if (!hatRohbytes(pfad))
        return QFile::encodeName(pfad);
    QByteArray ergebnis;
    int anfang = 0;
    for (int i = 0; i < pfad.size(); ++i) {
        if (!isRohbyteAn(pfad, i))
            continue;
        ergebnis += QFile::encodeName(pfad.mid(anfang, i - anfang));
        ergebnis += char(pfad.at(i).unicode() - 0xDC00);
        anfang = i + 1;
    }
    ergebnis += QFile::encodeName(pfad.mid(anfang));
    return ergebnis;
}

bool hatRohbytes(const QString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (isRohbyteAn(name, i))
            return true;
    }
    return false;
}

QString getLesbar(const QString &name)
{
    // A control character (a line break in a name) would read as the end of
    // the name or of a log line: it is shown as an escape, as a byte that is
    // no text is. The backslash that begins an escape is doubled where the
    // name holds one itself, so that a name typed as "a\nb" never reads
    // like one with a line break, nor "K\xE4se" like one with a byte 0xE4.
    const auto isSteuerzeichen = [](QChar zeichen) { return zeichen.unicode() < 0x20 || zeichen.unicode() == 0x7F; };
    const auto isBesonders = [&isSteuerzeichen](QChar zeichen) {
        return isSteuerzeichen(zeichen) || zeichen == QLatin1Char('\\');
    };
    if (!hatRohbytes(name) && std::none_of(name.cbegin(), name.cend(), isBesonders))
        return name;
    QString ergebnis;
    for (int i = 0; i < name.size(); ++i) {
        const QChar zeichen = name.at(i);
        if (zeichen == QLatin1Char('\\'))
            ergebnis += QStringLiteral("\\\\");
        else if (isRohbyteAn(name, i))
            ergebnis += QStringLiteral("\\x")
                + QString::number(zeichen.unicode() - 0xDC00, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else if (zeichen == QLatin1Char('\n'))
            ergebnis += QStringLiteral("\\n");
        else if (zeichen == QLatin1Char('\r'))
            ergebnis += QStringLiteral("\\r");
        else if (zeichen == QLatin1Char('\t'))
            ergebnis += QStringLiteral("\\t");
        else if (isSteuerzeichen(zeichen))
            ergebnis += QStringLiteral("\\x")
                + QString::number(zeichen.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            ergebnis += zeichen;
    }
    return ergebnis;
}

QString getLesbarNativ(const QString &pfad)
{
    return QDir::toNativeSeparators(getLesbar(pfad));
}

QList<Eintrag> getEintraege(const QString &ordner, bool *ok)
{
    QList<Eintrag> eintraege;
    DIR *verzeichnis = ::opendir(nachNativ(ordner).constData());
    if (ok)
        *ok = verzeichnis != nullptr;
    if (!verzeichnis)
        return eintraege;
    const int fd = ::dirfd(verzeichnis);
    while (const dirent *eintrag = ::readdir(verzeichnis)) {
        const QByteArray name(eintrag->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // An entry gone since the listing is no entry.
        if (::fstatat(fd, eintrag->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        eintraege.append({ausNativ(name), getArtAus(info.st_mode)});
    }
    ::closedir(verzeichnis);
    std::sort(eintraege.begin(), eintraege.end(), [](const Eintrag &a, const Eintrag &b) {
        const int vergleich = a.name.compare(b.name, Qt::CaseInsensitive);
        return vergleich != 0 ? vergleich < 0 : a.name < b.name;
    });
    return eintraege;
}

namespace {

// Deletes the entry name of the folder open as eltern. A folder is entered
// by its handle, never by a path and never through a link, so the walk
// stays in the tree it was given whatever another account renames or puts
// in place meanwhile. name's path in the report starts with anzeige.
bool loescheUnter(int eltern, const QByteArray &name, const QString &anzeige, QString *nichtGeloescht)
{
    const auto merke = [&]() {
        if (nichtGeloescht && nichtGeloescht->isEmpty())
            *nichtGeloescht = anzeige;
        return false;
    };
    struct stat info;
    if (::fstatat(eltern, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || merke();
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(eltern, name.constData(), 0) == 0 || merke();
    const int fd = ::openat(eltern, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *ordner = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!ordner) {
        if (fd >= 0)
            ::close(fd);
        return merke();
    }
    QList<Eintrag> kinder;
    while (const dirent *eintrag = ::readdir(ordner)) {
        const QByteArray kind(eintrag->d_name);
        if (kind != "." && kind != "..")
            kinder.append({ausNativ(kind), Art::Fehlt});
    }
    // In the order of the listings, so that the entry named is the first one shown.
    std::sort(kinder.begin(), kinder.end(), [](const Eintrag &a, const Eintrag &b) {
        const int vergleich = a.name.compare(b.name, Qt::CaseInsensitive);
        return vergleich != 0 ? vergleich < 0 : a.name < b.name;
    });
    bool ok = true;
    for (const Eintrag &kind : kinder)
        ok = loescheUnter(::dirfd(ordner), nachNativ(kind.name), anzeige + QLatin1Char('/') + kind.name, nichtGeloescht)
            && ok;
    ::closedir(ordner);
    if (!ok)
        return false;
    return ::unlinkat(eltern, name.constData(), AT_REMOVEDIR) == 0 || merke();
}

} // namespace

bool loescheBaum(const QString &pfad, QString *nichtGeloescht)
{
    const QString sauber = QDir::cleanPath(pfad);
    const int trenner = sauber.lastIndexOf(QLatin1Char('/'));
    const QString name = sauber.mid(trenner + 1);
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString elternPfad = trenner < 0 ? QStringLiteral(".") : trenner == 0 ? QStringLiteral("/") : sauber.left(trenner);
    const int eltern = ::open(nachNativ(elternPfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (eltern < 0) {
        if (errno == ENOENT)
            return true;
        if (nichtGeloescht && nichtGeloescht->isEmpty())
            *nichtGeloescht = name;
        return false;
    }
    const bool ok = loescheUnter(eltern, nachNativ(name), name, nichtGeloescht);
    ::close(eltern);
    return ok;
}

Art getArt(const QString &pfad)
{
    struct stat info;
    if (::lstat(nachNativ(pfad).constData(), &info) != 0)
        return Art::Fehlt;
    return getArtAus(info.st_mode);
}

bool existiert(const QString &pfad)
{
    return getArt(pfad) != Art::Fehlt;
}

qint64 getGroesse(const QString &pfad)
{
    struct stat info;
    if (::lstat(nachNativ(pfad).constData(), &info) != 0)
        return 0;
    return info.st_size;
}

bool entferneDatei(const QString &pfad)
{
    return ::unlink(nachNativ(pfad).constData()) == 0;
}

bool entferneOrdner(const QString &pfad)
{
    return ::rmdir(nachNativ(pfad).constData()) == 0;
}

bool benenneUm(const QString &von, const QString &nach)
{
    return ::rename(nachNativ(von).constData(), nachNativ(nach).constData()) == 0;
}

bool legeOrdnerAn(const QString &pfad)
{
    const QString sauber = QDir::cleanPath(pfad);
    const Art art = getArt(sauber);
    if (art == Art::Ordner)
        return true;
    if (art != Art::Fehlt) {
        // A link to a folder serves as the folder.
        struct stat info;
        if (::stat(nachNativ(sauber).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    const int trenner = sauber.lastIndexOf(QLatin1Char('/'));
    if (trenner > 0 && !legeOrdnerAn(sauber.left(trenner)))
        return false;
    if (::mkdir(nachNativ(sauber).constData(), 0777) == 0)
        return true;
    return errno == EEXIST && getArt(sauber) == Art::Ordner;
}

} // namespace SetupDateinamen
