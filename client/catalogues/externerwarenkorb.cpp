#include "client/catalogues/externerwarenkorb.h"

#include "client/catalogues/dvsebasket.h"
#include "client/catalogues/externewarenkorbformate.h"
#include "client/catalogues/nextisbasket.h"
#include "client/catalogues/vidikatbasket.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"
#include "utils/tzgrenzen.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"
#include "utils/tzzeichensatz.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const int kArminZeitLimit = 10;

QByteArray pruefsumme(const QByteArray &inhalt)
{
    return QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256);
}

// File names a basket folder is searched for, by import kind. Kinds without a
// known file name read only a file named directly.
QStringList dateiMuster(int importArt)
{
    switch (importArt) {
    case ExternerWarenkorb::ImportTecDoc:
        return {QStringLiteral("*.txt")};
    case ExternerWarenkorb::ImportRepDoc:
        return {QStringLiteral("*.rcsc"), QStringLiteral("*.xml")};
    case ExternerWarenkorb::ImportAutoteilepilot:
        return {QStringLiteral("*.xml")};
    case ExternerWarenkorb::ImportScania:
        return {QStringLiteral("*.ord")};
    default:
        return {};
    }
}

QString percent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// What reading a basket file found.
struct KorbDateiLesung
{
    QString ort;              // the file, a folder resolved to its newest basket file
    bool leererOrdner = false; // a basket folder without a basket file
    bool vorhanden = false;
    // No such file (nor folder on its way): no basket, as opposed to one
    // that is there and cannot be looked at.
    bool fehlt = false;
    bool gelesen = false;
    // Something else than a file or a pipe (a device, a socket): never read.
    bool keineDatei = false;
    // A plain file, which emptying may truncate or delete; not a pipe.
    bool gewoehnlich = false;
    // Larger than any basket (Tz::MaxKorbDateiBytes): refused as it came.
    bool zuGross = false;
    QByteArray inhalt;
};

// Everything that touches the file system: a folder listed, the file
// opened and read. Opening never blocks (a pipe nobody writes would hold an
// ordinary open for good), and between two reads the stop is looked at at
// least every 50 ms, so that the reading can always be ended. It runs on a
// thread of its own and owns nothing of its caller.
KorbDateiLesung leseKorbDatei(QString ort, const QStringList &muster, const std::atomic<bool> &stopp)
{
    KorbDateiLesung lesung;
    if (!muster.isEmpty() && QFileInfo(ort).isDir()) {
        const QFileInfoList dateien = QDir(ort).entryInfoList(muster, QDir::Files | QDir::Readable, QDir::Time);
        if (dateien.isEmpty()) {
            lesung.ort = ort;
            lesung.leererOrdner = true;
            return lesung;
        }
        ort = dateien.first().absoluteFilePath();
    }
    lesung.ort = ort;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(ort);
    struct stat info;
    lesung.vorhanden = ::stat(name.constData(), &info) == 0;
    if (!lesung.vorhanden) {
        lesung.fehlt = errno == ENOENT || errno == ENOTDIR;
        return lesung;
    }
    // Looked at before it is opened: opening a device may do something.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        lesung.keineDatei = true;
        return lesung;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return lesung;
    // What was opened, should the name have changed meanwhile.
    const bool bekannt = ::fstat(fd, &info) == 0;
    if (!bekannt || (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))) {
        lesung.keineDatei = bekannt;
        ::close(fd);
        return lesung;
    }
    lesung.gewoehnlich = S_ISREG(info.st_mode);
    lesung.zuGross = lesung.gewoehnlich && info.st_size > Tz::MaxKorbDateiBytes;
    char puffer[65536];
    bool ende = false;
    bool fehler = false;
    while (!ende && !fehler && !lesung.zuGross && !stopp.load()) {
        // A pipe has nothing to read before a writer came; its end shows
        // only after one did. A plain file is always ready.
        pollfd bereit{ fd, POLLIN, 0 };
        const int anzahl = ::poll(&bereit, 1, 50);
        if (anzahl < 0) {
            fehler = errno != EINTR;
            continue;
        }
        if (anzahl == 0)
            continue;
        const ssize_t gelesen = ::read(fd, puffer, sizeof(puffer));
        // A file that grows, or a pipe that writes without end, is let go
        // at the bound.
        if (gelesen > 0 && lesung.inhalt.size() + gelesen > Tz::MaxKorbDateiBytes)
            lesung.zuGross = true;
        else if (gelesen > 0)
            lesung.inhalt.append(puffer, int(gelesen));
        else if (gelesen == 0)
            ende = true;
        else
            fehler = errno != EAGAIN && errno != EINTR;
    }
    ::close(fd);
    if (lesung.zuGross)
        lesung.inhalt = QByteArray();
    lesung.gelesen = ende && !lesung.zuGross;
#else
    QFile datei(ort);
    lesung.vorhanden = datei.exists();
    lesung.fehlt = !lesung.vorhanden;
    if (!lesung.vorhanden || !datei.open(QIODevice::ReadOnly))
        return lesung;
    lesung.gewoehnlich = true;
    lesung.gelesen = Tz::liesBegrenzt(&datei, Tz::MaxKorbDateiBytes, lesung.inhalt, &lesung.zuGross) && !stopp.load();
    datei.close();
#endif
    return lesung;
}

// Reads the basket file off the caller's thread while the caller waits where
// the user sees for which file and may stop waiting, up to the time limit of
// the basket sources. Anything but Fertig: the reading was stopped and its
// thread has ended, or (a system call that holds it, as a stalled network
// share can) is left to end by itself.
TzWarten::Ergebnis leseKorbDateiNebenher(const QString &ort, const QStringList &muster, KorbDateiLesung *lesung)
{
    struct Lauf
    {
        std::atomic<bool> stopp{ false };
        std::mutex sperre;
        std::condition_variable ende;
        bool fertig = false;
        KorbDateiLesung ergebnis;
    };
    const auto lauf = std::make_shared<Lauf>();
    std::thread leser([lauf, ort, muster]() {
        KorbDateiLesung ergebnis = leseKorbDatei(ort, muster, lauf->stopp);
        std::lock_guard<std::mutex> sperre(lauf->sperre);
        lauf->ergebnis = std::move(ergebnis);
        lauf->fertig = true;
        lauf->ende.notify_all();
    });
    const auto istFertig = [&lauf]() {
        std::lock_guard<std::mutex> sperre(lauf->sperre);
        return lauf->fertig;
    };
    TzWarten warten(ExternerWarenkorb::tr("Warenkorbdatei %1").arg(QDir::toNativeSeparators(ort)),
                    WebBasket::getZeitLimit() * 1000);
    warten.setHinweis(ExternerWarenkorb::tr("Die Artikel dieses Katalogsystems werden dann nicht übernommen."));
    const TzWarten::Ergebnis ergebnis = warten.warte(istFertig, 20);
    lauf->stopp = true;
    std::unique_lock<std::mutex> sperre(lauf->sperre);
    if (lauf->ende.wait_for(sperre, std::chrono::seconds(1), [&lauf]() { return lauf->fertig; })) {
        sperre.unlock();
        leser.join();
    } else {
        sperre.unlock();
        leser.detach();
        Tz::logWarning(QStringLiteral("Warenkorbdatei hält den Leser fest"), ort);
    }
    if (ergebnis == TzWarten::Ergebnis::Fertig)
        *lesung = lauf->ergebnis;
    return ergebnis;
}

} // namespace

ExternerWarenkorb::ExternerWarenkorb(int typ, const QString &ort, bool herstellerMatch, bool reverse,
                                     int lieferantenNummer, bool ignoreEK, int nr, const QString &user,
                                     const QString &pass, const QString &subPass, const QString &knr)
    : typ(typ), ort(ort), herstellerMatch(herstellerMatch), reverse(reverse),
      lieferantenNummer(lieferantenNummer), ignoreEK(ignoreEK)
{
    const int importArt = getImportArt(typ);
    // The note belongs to the configured source, whatever file it names now.
    if (importArt != ImportKeine)
        vermerkDatei =
            getAblageDatei(QStringLiteral("vermerk\n%1\n%2\n%3").arg(typ).arg(ort.trimmed(), user.trimmed()));
    switch (importArt) {
    case ImportKeine:
        setzeDatei();
        break;
    case ImportTecDoc:
    case ImportCentro:
    case ImportMdm:
    case ImportPartsFinder:
    case ImportScania:
        liesTextDatei(importArt);
        break;
    case ImportRepDoc:
    case ImportAutoteilepilot:
        liesXmlDatei(importArt);
        break;
    case ImportTecCatOnline:
        liesTecCatOnline(nr, user, pass);
        break;
    case ImportArmin:
        liesArmin(nr, user);
        break;
    case ImportDvse: {
        const int generation = typ == 19 ? 1 : (typ == 18 ? 2 : 0);
        webBasket.reset(new DVSEBasket(generation, ort, user, pass, nr, generation == 2 ? subPass : QString(),
                                       knr.trimmed().toInt()));
        break;
    }
    case ImportNextis:
        webBasket.reset(new NextisBasket(ort, pass, user.trimmed().toInt(), subPass));
        break;
    case ImportVidiKat:
        webBasket.reset(new VidiKatBasket(knr, user, pass));
        break;
    default:
        break;
    }

    if (webBasket) {
        if (webBasket->isLeerendesLesen()) {
            // Fetching would empty the basket at the server: that waits for
            // the take-over. What an earlier fetch left unconfirmed shows now.
            ablageDatei = getAblageDatei(QStringLiteral("%1\n%2\n%3").arg(typ).arg(ort.trimmed(), user.trimmed()));
            abholungOffen = true;
            ok = ladeAblage();
        } else {
            artikel = webBasket->getArtikel();
            ok = !webBasket->hasFehler();
            fehlerText = webBasket->getFehlerText();
            fehlerArt = webBasket->getFehlerArt();
        }
    }
    leseVermerk();
}

namespace {

// What identifies a line of an outside basket in the note of lines taken
// over: all its fields, the quantity as read. The quantity's text is left
// out, so that a note written before the text was kept still knows its line.
QByteArray vermerkSchluessel(const ExternerWarenkorbArtikel &artikel)
{
    QJsonObject felder = artikel.toJson();
    felder.remove(QStringLiteral("mengetext"));
    return QCryptographicHash::hash(QJsonDocument(felder).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

void ExternerWarenkorb::leseVermerk()
{
    uebernommen = QVector<bool>(artikel.size(), false);
    laufend = QVector<bool>(artikel.size(), false);
    laufendVorher.clear();
    laufendPlan.clear();
    if (vermerkDatei.isEmpty() || !QFile::exists(vermerkDatei))
        return;
    QJsonObject ganz;
    if (!leseVermerkDatei(&ganz))
        return;
    const QJsonObject objekt = getVermerkTeil(ganz);
    const QJsonArray genommen = objekt.value(QStringLiteral("uebernommen")).toArray();
    const auto markiere = [this](const QJsonArray &liste, QVector<bool> &zeilen) {
        QHash<QByteArray, int> offen;
        for (const QJsonValue &wert : liste)
            ++offen[wert.toString().toLatin1()];
        for (int row = 0; row < artikel.size() && !offen.isEmpty(); ++row) {
            if (uebernommen.at(row))
                continue;
            const auto eintrag = offen.find(vermerkSchluessel(artikel.at(row)));
            if (eintrag == offen.end())
                continue;
            zeilen[row] = true;
            if (--eintrag.value() == 0)
                offen.erase(eintrag);
        }
    };
    markiere(genommen, uebernommen);
    markiere(objekt.value(QStringLiteral("laufend")).toArray(), laufend);
    // A note of a version that counted lines has no plan: its rows on their
    // way are offered again.
    const QJsonObject vorher = objekt.value(QStringLiteral("vorherStueck")).toObject();
    for (auto it = vorher.constBegin(); it != vorher.constEnd(); ++it)
        laufendVorher.insert(it.key(), it.value().toDouble());
    for (const QJsonValue &wert : objekt.value(QStringLiteral("plan")).toArray()) {
        const QJsonObject eintrag = wert.toObject();
        PlanZeile zeile;
        for (const QJsonValue &nummer : eintrag.value(QStringLiteral("n")).toArray())
            zeile.nummern << nummer.toString();
        zeile.menge = eintrag.value(QStringLiteral("m")).toDouble();
        zeile.schluessel = eintrag.value(QStringLiteral("k")).toString().toLatin1();
        laufendPlan << zeile;
    }
}

bool ExternerWarenkorb::schreibeVermerk(const QList<int> &rows, const QList<int> &unterwegs,
                                        const QHash<QString, double> &vorher, const QList<PlanZeile> &plan)
{
    // A basket that could not be read, or whose file is not there (a share
    // not at hand for a moment looks alike), knows nothing of what the note
    // names: the note stays as it is for the next time the source answers.
    if (vermerkDatei.isEmpty() || !ok || dateiFehlt)
        return true;
    QJsonArray liste;
    QJsonArray laufendListe;
    for (int row = 0; row < artikel.size(); ++row) {
        if (isUebernommen(row) || rows.contains(row))
            liste.append(QString::fromLatin1(vermerkSchluessel(artikel.at(row))));
        else if (unterwegs.contains(row))
            laufendListe.append(QString::fromLatin1(vermerkSchluessel(artikel.at(row))));
    }
    if (liste.isEmpty() && laufendListe.isEmpty())
        return schreibeVermerkTeil(QJsonObject());
    QJsonObject objekt{ { QStringLiteral("uebernommen"), liste } };
    if (!laufendListe.isEmpty()) {
        objekt.insert(QStringLiteral("laufend"), laufendListe);
        QJsonObject stueck;
        for (auto it = vorher.constBegin(); it != vorher.constEnd(); ++it)
            stueck.insert(it.key(), it.value());
        objekt.insert(QStringLiteral("vorherStueck"), stueck);
        QJsonArray zeilen;
        for (const PlanZeile &zeile : plan) {
            QJsonObject eintrag{ { QStringLiteral("n"), QJsonArray::fromStringList(zeile.nummern) },
                                 { QStringLiteral("m"), zeile.menge } };
            if (!zeile.schluessel.isEmpty())
                eintrag.insert(QStringLiteral("k"), QString::fromLatin1(zeile.schluessel));
            zeilen.append(eintrag);
        }
        objekt.insert(QStringLiteral("plan"), zeilen);
    }
    return schreibeVermerkTeil(objekt);
}

namespace {

const QString kVermerkDateien = QStringLiteral("dateien");

} // namespace

QString ExternerWarenkorb::getVermerkSchluessel() const
{
    // A folder's basket files each keep their own note: reading one of them
    // must never rewrite what another's rows were.
    return datei ? QFileInfo(datei->fileName()).absoluteFilePath() : QString();
}

bool ExternerWarenkorb::leseVermerkDatei(QJsonObject *ganz) const
{
    *ganz = QJsonObject();
    if (!QFile::exists(vermerkDatei))
        return true;
    QFile vermerk(vermerkDatei);
    if (!vermerk.open(QIODevice::ReadOnly)) {
        Tz::logError(QStringLiteral("Vermerk übernommener Artikel nicht lesbar"), vermerkDatei, vermerk.errorString());
        return false;
    }
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(vermerk.readAll(), &fehler);
    if (fehler.error != QJsonParseError::NoError) {
        Tz::logError(QStringLiteral("Vermerk übernommener Artikel nicht lesbar"), vermerkDatei, fehler.errorString());
        return false;
    }
    // An older note is a plain list of the rows taken over.
    *ganz = dokument.isArray() ? QJsonObject{ { QStringLiteral("uebernommen"), dokument.array() } } : dokument.object();
    return true;
}

QJsonObject ExternerWarenkorb::getVermerkTeil(const QJsonObject &ganz) const
{
    const QJsonObject dateien = ganz.value(kVermerkDateien).toObject();
    const QString schluessel = getVermerkSchluessel();
    if (dateien.contains(schluessel))
        return dateien.value(schluessel).toObject();
    // A note of a version that kept one note for the whole source: it holds
    // the rows of the file read last, and stands for any file until that
    // file's own note is written.
    QJsonObject alt = ganz;
    alt.remove(kVermerkDateien);
    return alt;
}

bool ExternerWarenkorb::schreibeVermerkTeil(const QJsonObject &teil)
{
    QJsonObject ganz;
    if (!leseVermerkDatei(&ganz))
        return false;
    QJsonObject dateien = ganz.value(kVermerkDateien).toObject();
    const QString schluessel = getVermerkSchluessel();
    if (teil.isEmpty())
        dateien.remove(schluessel);
    else
        dateien.insert(schluessel, teil);
    // Notes of basket files that are gone: their rows cannot come back.
    for (const QString &name : dateien.keys()) {
        if (!name.isEmpty() && name != schluessel && !QFileInfo::exists(name))
            dateien.remove(name);
    }
    if (dateien.isEmpty())
        return !QFile::exists(vermerkDatei) || QFile::remove(vermerkDatei);
    QDir().mkpath(getAblageVerzeichnis());
    const QJsonObject neu{ { kVermerkDateien, dateien } };
    QString fehler;
    if (!Tz::writeDateiSicher(vermerkDatei, QJsonDocument(neu).toJson(QJsonDocument::Compact), &fehler)) {
        Tz::logError(QStringLiteral("Vermerk übernommener Artikel konnte nicht geschrieben werden"), vermerkDatei,
                     fehler);
        return false;
    }
    return true;
}

bool ExternerWarenkorb::vermerkeUebernommen(const QList<int> &rows)
{
    if (!schreibeVermerk(rows, {}, {}, {}))
        return false;
    laufend.fill(false);
    laufendVorher.clear();
    laufendPlan.clear();
    return true;
}

bool ExternerWarenkorb::vermerkeLaufend(int quelle, const QList<UebernahmeZeile> &plan,
                                        const QHash<QString, double> &vorher)
{
    QList<int> rows;
    QList<PlanZeile> zeilen;
    for (const UebernahmeZeile &uebernahme : plan) {
        PlanZeile zeile;
        zeile.nummern = uebernahme.nummern;
        zeile.menge = uebernahme.menge;
        if (uebernahme.quelle == quelle && uebernahme.zeile >= 0 && uebernahme.zeile < artikel.size()) {
            rows << uebernahme.zeile;
            zeile.schluessel = vermerkSchluessel(artikel.at(uebernahme.zeile));
        }
        zeilen << zeile;
    }
    return schreibeVermerk({}, rows, vorher, zeilen);
}

QString ExternerWarenkorb::getVergleichsnummer(const QString &nummer)
{
    QString ohne = nummer;
    ohne.remove(QRegularExpression(QStringLiteral("\\s")));
    return ohne.toUpper();
}

void ExternerWarenkorb::gleicheLaufendeAb(const QHash<QString, double> &jetzt)
{
    if (!hasLaufende())
        return;
    // What the baskets hold of a number beyond what they held before the
    // take-over began came with it: the rows of the plan, every source's,
    // in the order they went in, each with its whole quantity. Rows of other
    // sources take their pieces first, so that none of them counts for a
    // row of this basket.
    QHash<QString, double> angekommen;
    for (auto it = jetzt.constBegin(); it != jetzt.constEnd(); ++it)
        angekommen.insert(it.key(), it.value() - laufendVorher.value(it.key()));
    // A rest below a thousandth of a piece is a rounding of the sums.
    const double rest = 0.0005;
    QHash<QByteArray, int> da;
    for (const PlanZeile &zeile : qAsConst(laufendPlan)) {
        if (zeile.menge <= 0.0)
            continue;
        for (const QString &nummer : zeile.nummern) {
            if (nummer.isEmpty() || angekommen.value(nummer) + rest < zeile.menge)
                continue;
            angekommen[nummer] -= zeile.menge;
            if (!zeile.schluessel.isEmpty())
                ++da[zeile.schluessel];
            break;
        }
    }
    QList<int> rows;
    for (int row = 0; row < laufend.size() && !da.isEmpty(); ++row) {
        if (!laufend.at(row))
            continue;
        const auto eintrag = da.find(vermerkSchluessel(artikel.at(row)));
        if (eintrag == da.end())
            continue;
        rows << row;
        if (--eintrag.value() == 0)
            da.erase(eintrag);
    }
    Tz::logInfo(QStringLiteral("Abgebrochene Übernahme abgeglichen"), getBezeichnung(),
                QStringLiteral("%1 von %2 angekommen").arg(rows.size()).arg(laufend.count(true)));
    if (vermerkeUebernommen(rows)) {
        for (const int row : qAsConst(rows))
            uebernommen[row] = true;
    }
}

ExternerWarenkorb::~ExternerWarenkorb() = default;

QString ExternerWarenkorb::getName(int typ)
{
    switch (typ) {
    case 1: return QStringLiteral("TecDoc");
    case 2: return QStringLiteral("CENTROdigital");
    case 3: return QStringLiteral("RepDoc");
    case 4: return QStringLiteral("TecCat-Online");
    case 5: return QStringLiteral("TecCat");
    case 6: return QStringLiteral("ATRis");
    case 7: return QStringLiteral("MDM (Master Data Maintenance des DVSE-Smartclients)");
    case 8: return QStringLiteral("Carwis");
    case 9: return QStringLiteral("Coparts");
    case 10: return QStringLiteral("STAkis");
    case 11: return QStringLiteral("WM-KAT");
    case 12: return QStringLiteral("Armin");
    case 13: return QStringLiteral("DVSE Basket Webservice");
    case 14: return QStringLiteral("Nextis Webservice");
    case 15: return QStringLiteral("PartsFinder");
    case 16: return QStringLiteral("Autoteilepilot Plus");
    case 17: return QStringLiteral("Scania Multidealer");
    case 18: return QStringLiteral("DVSE Next Basket Webservice");
    case 19: return QStringLiteral("DVSE Basket Webservice (Extended)");
    case 20: return QStringLiteral("VidiKAT / ") + VidiKatBasket::StandardServer;
    default: return QString();
    }
}

int ExternerWarenkorb::getImportArt(int typ)
{
    return KatalogSystemSettings::getImportArt(typ);
}

QSet<int> ExternerWarenkorb::getTypen()
{
    QSet<int> typen;
    for (int typ = 0; typ <= 19; ++typ) {
        if (typ != 15)
            typen.insert(typ);
    }
    return typen;
}

void ExternerWarenkorb::anmelden()
{
    KatalogSystemSettings::setWarenkorbFabrik([](const ExternerWarenkorbParameter &p) {
        // Every wait while the basket is read names the catalogue as the
        // user set it up, not only a host or a file.
        const TzWarten::Benennung benennung(getWartenName(p.typ, p.name));
        auto *warenkorb = new ExternerWarenkorb(p.typ, p.pfad, p.herstellerMatch, p.reverse, p.liefNum, p.ignoreEk,
                                                p.nr, p.user, p.pass, p.subPass, p.knr);
        warenkorb->setBezeichnung(p.name);
        return warenkorb;
    });
}

QString ExternerWarenkorb::getBezeichnung() const
{
    return bezeichnung.isEmpty() ? getName(typ) : bezeichnung;
}

ExternerWarenkorb *ExternerWarenkorb::createStellvertreter(int typ, const QString &name)
{
    // Type 0 reads nothing.
    auto *korb = new ExternerWarenkorb(0, QString(), true, false, 1, false, 0, QString(), QString(), QString(),
                                       QString());
    korb->typ = typ;
    korb->setBezeichnung(name);
    return korb;
}

ExternerWarenkorb *ExternerWarenkorb::createNichtGewartet(int typ, const QString &name, const QString &grund,
                                                         bool zeitUeberschritten, bool abrufUnterwegs)
{
    ExternerWarenkorb *korb = createStellvertreter(typ, name);
    korb->ok = false;
    korb->fehlerText = grund;
    korb->nichtGewartet = true;
    if (abrufUnterwegs) {
        korb->fehlerArt = WebBasket::FehlerAntwortVerloren;
    } else if (!zeitUeberschritten) {
        // Neither the connection nor the file is known to be at fault.
        korb->fehlerArt = WebBasket::KeinFehler;
    } else {
        switch (getImportArt(typ)) {
        case ImportTecDoc:
        case ImportCentro:
        case ImportRepDoc:
        case ImportMdm:
        case ImportPartsFinder:
        case ImportAutoteilepilot:
        case ImportScania:
            korb->fehlerArt = WebBasket::FehlerDatei;
            break;
        default:
            // It may well have taken the connection: what is known is that
            // no answer came in time.
            korb->fehlerArt = WebBasket::FehlerKeineAntwort;
            break;
        }
    }
    return korb;
}

ExternerWarenkorb *ExternerWarenkorb::createInAbholung(int typ, const QString &name)
{
    ExternerWarenkorb *korb = createStellvertreter(typ, name);
    korb->ok = true;
    korb->abholungOffen = true;
    return korb;
}

QString ExternerWarenkorb::getWartenName(int typ, const QString &name)
{
    const QString bezeichnung = name.simplified();
    return tr("Katalogsystem „%1“").arg(bezeichnung.isEmpty() ? getName(typ) : bezeichnung);
}

QString ExternerWarenkorb::getDateiPfad() const
{
    return datei ? datei->fileName() : QString();
}

QString ExternerWarenkorb::getHaendlernummer(int row) const
{
    return lieferantenNummer == 0 ? QString() : artikel.at(row).haendlernummer;
}

void ExternerWarenkorb::addArtikel(const QString &artikelnummer, const QString &beschreibung,
                                   const QString &hersteller, const Menge &menge, const Preis &listenpreis,
                                   const Preis &einkaufspreis, const QString &ean, int einspeiserId,
                                   const QString &haendlernummer, const Preis &pfand)
{
    ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypArtikel);
    a.artikelnummer = artikelnummer;
    a.beschreibung = beschreibung;
    a.hersteller = hersteller;
    a.menge = menge;
    a.listenpreis = listenpreis;
    a.einkaufspreis = einkaufspreis;
    a.ean = ean;
    a.einspeiserId = einspeiserId;
    a.haendlernummer = haendlernummer;
    a.pfand = pfand;
    artikel.append(a);
}

void ExternerWarenkorb::addText(const QString &text)
{
    ExternerWarenkorbArtikel a(ExternerWarenkorbArtikel::TypText);
    a.artikelnummer = text;
    artikel.append(a);
}

void ExternerWarenkorb::setzeDatei()
{
    datei.reset(new QFile(ort));
}

bool ExternerWarenkorb::leseDatei(int importArt, QByteArray *inhalt)
{
    KorbDateiLesung lesung;
    switch (leseKorbDateiNebenher(ort, dateiMuster(importArt), &lesung)) {
    case TzWarten::Ergebnis::Fertig:
        break;
    case TzWarten::Ergebnis::Verlassen:
        setzeDatei();
        fehlerText = tr("Nicht mehr auf die Datei \"%1\" gewartet; der Warenkorb wurde nicht gelesen.")
                         .arg(QDir::toNativeSeparators(ort));
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    case TzWarten::Ergebnis::Zeitueberschreitung:
        setzeDatei();
        fehlerText = tr("Die Datei \"%1\" lieferte nicht innerhalb von %2 s ihren Inhalt; der Warenkorb wurde "
                        "nicht gelesen.")
                         .arg(QDir::toNativeSeparators(ort))
                         .arg(WebBasket::getZeitLimit());
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    }
    ort = lesung.ort;
    if (lesung.keineDatei) {
        setzeDatei();
        fehlerText = tr("\"%1\" ist keine Datei und wird nicht als Warenkorb gelesen.")
                         .arg(QDir::toNativeSeparators(ort));
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    }
    if (lesung.zuGross) {
        setzeDatei();
        fehlerText = Tz::getDateiZuGrossText(ort, Tz::MaxKorbDateiBytes) + QLatin1Char(' ')
                     + tr("Bitte prüfen Sie im Katalogsystem, welche Datei es als Warenkorb ablegt.");
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    }
    dateiGewoehnlich = lesung.gewoehnlich;
    // A basket folder without a basket file, or a basket file that is not
    // there: the catalogue program holds no basket now, or the last one was
    // taken over and emptied (the file deleted, as its source asks). That
    // is an empty basket, for every kind of catalogue, not a file that
    // could not be read. A file that comes meanwhile was not read and is
    // never emptied unseen (leereQuelle).
    if (lesung.leererOrdner) {
        ok = true;
        return false;
    }
    if (lesung.fehlt) {
        setzeDatei();
        dateiFehlt = true;
        ok = true;
        return false;
    }
    setzeDatei();
    *inhalt = lesung.inhalt;
    return lesung.gelesen;
}

void ExternerWarenkorb::liesTextDatei(int importArt)
{
    QByteArray inhalt;
    if (!leseDatei(importArt, &inhalt)) {
        if (!ok && fehlerText.isEmpty()) {
            fehlerText = tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(ort);
            fehlerArt = WebBasket::FehlerDatei;
        }
        return;
    }
    ok = true;
    dateiPruefsumme = pruefsumme(inhalt);

    QTextStream stream(inhalt);
    Tz::setTextStreamCodec(stream, Tz::ZeichensatzLatin1);
    ExterneWarenkorbFormate::TecDocSatzLeser tecDoc(artikel, ExterneWarenkorbFormate::TecDocSatzLeser::getVersion(ort),
                                                    reverse);
    QString zeile;
    while (stream.readLineInto(&zeile)) {
        switch (importArt) {
        case ImportTecDoc:
            tecDoc.lese(zeile);
            break;
        case ImportCentro:
            ExterneWarenkorbFormate::leseCentroZeile(zeile, artikel);
            break;
        case ImportScania:
            ExterneWarenkorbFormate::leseScaniaZeile(zeile, artikel);
            break;
        default:
            // These systems hand over no basket layout the client knows.
            break;
        }
    }
    fahrzeug = tecDoc.getFahrzeug();
}

void ExternerWarenkorb::liesXmlDatei(int importArt)
{
    QByteArray inhalt;
    const bool gelesen = leseDatei(importArt, &inhalt);
    if (ok || !fehlerText.isEmpty())
        return;
    if (!gelesen) {
        fehlerText = tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(QDir::toNativeSeparators(ort));
        fehlerArt = WebBasket::FehlerDatei;
        return;
    }
    // An emptied basket file holds no articles; that is no error.
    if (inhalt.trimmed().isEmpty()) {
        ok = true;
        dateiPruefsumme = pruefsumme(inhalt);
        return;
    }
    QDomDocument dokument;
    QString xmlFehler;
    int zeile = 0;
    ok = dokument.setContent(inhalt, false, &xmlFehler, &zeile);
    if (!ok) {
        // The parser's own words are English; the user learns which file
        // and where.
        fehlerText = tr("Die Datei \"%1\" ist keine lesbare Warenkorbdatei (Fehler in Zeile %2).")
                         .arg(QDir::toNativeSeparators(ort))
                         .arg(zeile);
        fehlerArt = WebBasket::FehlerDatei;
        return;
    }
    dateiPruefsumme = pruefsumme(inhalt);
    if (importArt == ImportRepDoc)
        ExterneWarenkorbFormate::leseRepDoc(dokument, artikel);
    else
        ExterneWarenkorbFormate::leseAutoteilepilot(dokument, artikel);
}

QUrl ExternerWarenkorb::getQueryUrl() const
{
    if (!url)
        return QUrl();
    QStringList teile;
    for (const auto &eintrag : query)
        teile.append(eintrag.first + QLatin1Char('=') + eintrag.second);
    QUrl ergebnis = *url;
    ergebnis.setQuery(teile.join(QLatin1Char('&')), QUrl::TolerantMode);
    return ergebnis;
}

void ExternerWarenkorb::setQueryWert(const QString &name, const QString &wert)
{
    for (int i = query.size() - 1; i >= 0; --i) {
        if (query.at(i).first == name)
            query.removeAt(i);
    }
    query.append({name, wert});
}

void ExternerWarenkorb::liesTecCatOnline(int nr, const QString &user, const QString &pass)
{
    const QUrl adresse = WebBasket::getServiceUrl(QStringLiteral("https"), ort, QStringLiteral("/ootrans.aspx"));
    if (!adresse.isValid()) {
        fehlerText = WebBasket::getUrlFehlerText(ort);
        fehlerArt = WebBasket::FehlerVerbindung;
        return;
    }
    url.reset(new QUrl(adresse));
    query = {{QStringLiteral("FMT"), QStringLiteral("tcdbest3")},
             {QStringLiteral("VER"), QStringLiteral("1")},
             {QStringLiteral("SPR"), QStringLiteral("1")},
             {QStringLiteral("MODE"), QStringLiteral("1")},
             {QStringLiteral("KAT"), QString::number(nr)}};
    // Customer number and password go in the body, so that no address (in
    // a log, a proxy or a server's access list) carries them.
    postDaten = "KD=" + QUrl::toPercentEncoding(user) + "&PW=" + QUrl::toPercentEncoding(pass);

    Tz::UrlRequest optionen(WebBasket::getZeitLimit(), 0, 0);
    optionen.setBody(postDaten, Tz::ContentTypeFormular);
    const Tz::UrlResponse antwort = Tz::sendUrlRequest(getQueryUrl(), optionen);
    if (antwort.getError() != 0) {
        fehlerText = WebBasket::getNetzFehlerText(antwort.getError());
        fehlerArt = WebBasket::getNetzFehlerArt(antwort.getError());
    } else {
        ok = true;
    }

    fahrzeug = ExterneWarenkorbFormate::leseTecCatOnlineAntwort(antwort.getData(), artikel, reverse);
}

void ExternerWarenkorb::liesArmin(int nr, const QString &user)
{
    const bool sicher = nr == 1;
    const QUrl adresse = WebBasket::getServiceUrl(
        sicher ? QStringLiteral("https") : QStringLiteral("http"), ort,
        sicher ? QStringLiteral("/api/api/VellgrundCartApi/Cart") : QStringLiteral("/ExternalServices/CartApi/CartApi.aspx"));
    if (!adresse.isValid()) {
        fehlerText = WebBasket::getUrlFehlerText(ort);
        fehlerArt = WebBasket::FehlerVerbindung;
        return;
    }
    url.reset(new QUrl(adresse));
    // The key of the day: Base64 of the MD5 of the UTC date.
    const QByteArray datum = TzClock::jetzt().toUTC().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    const QString schluessel = QString::fromLatin1(QCryptographicHash::hash(datum, QCryptographicHash::Md5).toBase64());
    query = {{QStringLiteral("user"), percent(user)},
             {QStringLiteral("key"), percent(schluessel)},
             {QStringLiteral("method"), QStringLiteral("getSalesCart")}};

    const Tz::UrlResponse antwort =
        Tz::sendUrlRequest(getQueryUrl(), Tz::UrlRequest(qMin(kArminZeitLimit, WebBasket::getZeitLimit()), 1, 0));
    ok = ExterneWarenkorbFormate::leseArminAntwort(antwort.getData(), artikel, fehlerText);
    if (!ok) {
        // A request that failed on its way left nothing to parse: the
        // parser's words about an empty body would hide the real reason.
        if (antwort.getError() != 0 && antwort.getData().isEmpty()) {
            fehlerText = WebBasket::getNetzFehlerText(antwort.getError());
            fehlerArt = WebBasket::getNetzFehlerArt(antwort.getError());
        } else {
            fehlerArt = WebBasket::FehlerAntwort;
        }
    }
}

QString ExternerWarenkorb::getAblageVerzeichnis()
{
    return Tz::getAppDataDir().filePath(QStringLiteral("ExterneWarenkoerbe"));
}

QString ExternerWarenkorb::getAblageDatei(const QString &schluessel) const
{
    const QByteArray name = QCryptographicHash::hash(schluessel.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(getAblageVerzeichnis()).filePath(QString::fromLatin1(name) + QStringLiteral(".json"));
}

bool ExternerWarenkorb::ladeAblage()
{
    if (!QFile::exists(ablageDatei))
        return true;
    QFile ablage(ablageDatei);
    if (!ablage.open(QIODevice::ReadOnly)) {
        fehlerText = tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(ablageDatei);
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    }
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(ablage.readAll(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !dokument.isArray()) {
        // Left in place: it may be the only copy of a basket.
        fehlerText = tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(ablageDatei);
        fehlerArt = WebBasket::FehlerDatei;
        return false;
    }
    for (const QJsonValue &wert : dokument.array())
        artikel.append(ExternerWarenkorbArtikel::fromJson(wert.toObject()));
    return true;
}

bool ExternerWarenkorb::speichereAblage()
{
    QJsonArray liste;
    for (const ExternerWarenkorbArtikel &a : qAsConst(artikel))
        liste.append(a.toJson());
    QDir().mkpath(getAblageVerzeichnis());
    QString fehler;
    if (!Tz::writeDateiSicher(ablageDatei, QJsonDocument(liste).toJson(), &fehler)) {
        Tz::logError(QStringLiteral("Abgeholter Warenkorb konnte nicht gesichert werden"), ablageDatei, fehler);
        return false;
    }
    return true;
}

bool ExternerWarenkorb::abholen()
{
    if (!abholungOffen || !webBasket)
        return ok;
    if (!ok) {
        // The copy of an earlier fetch could not be read: a new fetch would
        // have nowhere safe to go.
        return false;
    }
    abholungOffen = false;
    const TzWarten::Benennung benennung(getWartenName(typ, bezeichnung));
    const ExternerWarenkorbArtikelListe neu = webBasket->getArtikel();
    ok = !webBasket->hasFehler();
    fehlerText = webBasket->getFehlerText();
    fehlerArt = webBasket->getFehlerArt();
    if (neu.isEmpty())
        return ok;
    artikel.append(neu);
    leseVermerk();
    if (!speichereAblage()) {
        ok = false;
        fehlerText = tr("Der abgeholte Warenkorb konnte nicht gesichert werden. Bitte übernehmen Sie ihn jetzt.");
    }
    return ok;
}

bool ExternerWarenkorb::bestaetigeUebernahme()
{
    if (ablageDatei.isEmpty() || !QFile::exists(ablageDatei))
        return true;
    return QFile::remove(ablageDatei);
}

bool ExternerWarenkorb::dateiUnveraendert() const
{
    return pruefsumme(Tz::readFile(datei->fileName())) == dateiPruefsumme;
}

bool ExternerWarenkorb::clearWarenkorb()
{
    const bool geleert = leereQuelle();
    if (geleert && !vermerkDatei.isEmpty() && QFile::exists(vermerkDatei))
        schreibeVermerkTeil(QJsonObject());
    return geleert;
}

bool ExternerWarenkorb::leereQuelle()
{
    const int importArt = getImportArt(typ);
    if (datei && datei->exists()) {
        if (datei->isOpen())
            datei->close();
        switch (importArt) {
        case ImportTecDoc:
        case ImportCentro:
        case ImportRepDoc:
        case ImportAutoteilepilot:
        case ImportScania:
            break;
        default:
            return false;
        }
        // A basket that was not read, or that the catalogue program added
        // to since, would be lost: also a file that was not there when the
        // basket was read.
        if (!ok)
            return false;
        const auto veraendert = [this]() {
            fehlerText = tr("Die Datei \"%1\" wurde seit dem Lesen verändert und wird deshalb nicht geleert.")
                             .arg(datei->fileName());
            fehlerArt = WebBasket::FehlerDatei;
            return false;
        };
        if (dateiPruefsumme.isEmpty())
            return veraendert();
        // A pipe holds nothing to empty, and opening it to write would wait
        // for a reader.
        if (!dateiGewoehnlich) {
            fehlerText = tr("\"%1\" ist keine gewöhnliche Datei und wird deshalb nicht geleert.")
                             .arg(QDir::toNativeSeparators(datei->fileName()));
            fehlerArt = WebBasket::FehlerDatei;
            return false;
        }
        if (!dateiUnveraendert())
            return veraendert();
        if (importArt == ImportTecDoc || importArt == ImportCentro) {
            if (!datei->open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            datei->close();
            return true;
        }
        return datei->remove();
    }
    if (url) {
        Tz::UrlRequest optionen;
        if (importArt == ImportTecCatOnline) {
            setQueryWert(QStringLiteral("MODE"), QStringLiteral("0"));
            optionen = Tz::UrlRequest(WebBasket::getZeitLimit(), 0, 0);
            optionen.setBody(postDaten, Tz::ContentTypeFormular);
        } else if (importArt == ImportArmin) {
            setQueryWert(QStringLiteral("method"), QStringLiteral("clearCarts"));
            optionen = Tz::UrlRequest(qMin(kArminZeitLimit, WebBasket::getZeitLimit()), 1, 0);
        } else {
            return true;
        }
        // It empties the basket at the service: once, whatever becomes of
        // the connection.
        optionen.einmalig = true;
        const Tz::UrlResponse antwort = Tz::sendUrlRequest(getQueryUrl(), optionen);
        if (antwort.getError() == 0)
            return true;
        if (antwort.ergebnisUnbekannt) {
            fehlerText = WebBasket::getLeerenUnbekanntText(WebBasket::getNetzFehlerText(antwort.getError()));
            fehlerArt = WebBasket::FehlerAntwortVerloren;
            Tz::logWarning(QStringLiteral("Antwort auf das Leeren des Warenkorbs verloren"), getBezeichnung(),
                           WebBasket::getNetzFehlerText(antwort.getError()));
        } else {
            fehlerText = WebBasket::getNetzFehlerText(antwort.getError());
            fehlerArt = WebBasket::getNetzFehlerArt(antwort.getError());
            Tz::logWarning(QStringLiteral("Warenkorb nicht geleert"), getBezeichnung(), fehlerText);
        }
        return false;
    }
    if (webBasket) {
        if (webBasket->isLeerendesLesen() && !bestaetigeUebernahme())
            return false;
        if (webBasket->clearBasket())
            return true;
        fehlerText = webBasket->getFehlerText();
        fehlerArt = webBasket->getFehlerArt();
        return false;
    }
    return true;
}
