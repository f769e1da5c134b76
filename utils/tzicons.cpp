/*
 * Finds the program's pictures by icon value and hands them out as QIcon, QPixmap or QImage. A
 * value leads to an image name, and the name with a size folder to a PNG file under the images
 * folder, which setIconImagesDir can replace. Icons and images are kept in the shared IconCache
 * under its mutex, pixmaps in Qt's QPixmapCache, which may drop them at any time. getIcon loads
 * the small sizes at once and leaves the large ones to StufenIconEngine, while getPixmap picks or
 * scales one height from that icon. The cache mutex is taken before the folder mutex, never the
 * other way round, and functions that make pixmaps belong on the GUI thread.
 */
#include "utils/tzicons.h"

#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>

#include <cmath>

namespace Tz {

namespace {

// Image names of the values 5 to 322, in value order.
const char *const kIconNamen[] = {
    "kesvan", "kesvanapp", "pelmora", "pelmora_router",
    "pelmora_router", "cronjob", "kommandozeile", "speicherwart",
    "sicherungswart", "hilfe", "ampel_gruen", "ampel_gelb",
    "ampel_rot", "ampel_fragezeichen", "ampel_raute", "fahne_gelb",
    "fahne_rot", "fahne_blau", "scan_perfekt", "scan_ok",
    "scan_fehler", "pfeil_nach_oben", "pfeil_nach_unten", "pfeil_oben",
    "pfeil_unten", "pfeil_links", "pfeil_rechts", "pfeil_ganz_unten",
    "pfeil_ganz_links", "pfeil_neu", "pfeil_manuell", "pfeil_set",
    "rotation_links", "rotation_rechts", "anmelden", "anmeldung",
    "abmelden", "verhalten", "peripherie", "finanzbuch",
    "benutzerverwaltung", "zustellung", "lagerfilialen", "mahnwesen",
    "kundenreiter_neu", "kundenreiter_schliessen", "kunde", "kundengruppe",
    "kunde_bearbeiten", "kunde_neu", "kunde_loeschen", "kunde_add",
    "kundenauftrag", "kundenauftrag", "kundenrechnung", "kundenlieferschein",
    "kundenangebot", "kundenangebot_kopieren", "kundenpackschein", "kundenbelegrueckstand",
    "kundenrechnung_bezahlen", "kundenpositionen", "kundenpositionenbearbeiten", "kundenpositionenduplizieren",
    "kundenbeleg_suchen", "kundenbeleg_laden", "sammelrechnung", "sammelrechnung",
    "gelangensbestaetigung", "loeschen", "lieferant", "lieferant_neu",
    "lieferant_loeschen", "lieferant_bearbeiten", "lieferantenbeleg", "bestellvorschlag",
    "lieferantenbestellung", "lieferantenlieferschein", "lieferantenlieferschein_neu", "lieferantenlieferschein_rueckgabe",
    "lieferantenrechnung", "lieferantenrechnung_neu", "lieferantenrechnung_bezahlen", "lieferantenpositionen",
    "lieferantenpositionenbearbeiten", "lieferantenbeleg_suchen", "artikel", "artikel_neu",
    "artikel_bearbeiten", "artikel_loeschen", "artikelverwaltung", "artikelgruppe",
    "artikelimport", "artikelexport", "artikel_verkaufen", "artikel_vereinigen",
    "artikel_stueckliste", "schlagwort", "text", "austauschartikel",
    "setartikel", "ersatzartikel", "arbeitswert", "pfandteil",
    "etiketten", "reifen", "inventur", "barcode",
    "bestand_umbuchen", "betriebsbedarf", "wifi", "wifi",
    "lagerort", "lagerort_problem", "lagerort_chaotisch", "lagerort_permanent",
    "lagerort_umbuchung", "hauptlieferant", "hauptlieferant_inaktiv", "onlinesystem_erstes",
    "onlinesystem_weitere", "reklamation", "reklamationsantrag", "reklamation_kunde",
    "reklamation_lieferant", "filter_berechnen", "filter_einfuegen", "filter_ersetzen",
    "filter_ignorieren", "filter_kopieren", "filter_loeschen", "filter_fester_inhalt",
    "filter_suche_in_spalte", "filter_vergleichen", "filter_vergleichsliste", "filter_dbartikeldaten",
    "kalkulation", "margenkalkulation", "statistik", "segmentierung",
    "kalkulationsanalyse", "preistester", "kalkulation", "bonusgruppe",
    "text_fett", "text_kursiv", "text_unterstrichen", "position",
    "positionen", "position_reserviert", "position_geliefert", "position_rueckstand",
    "position_nein_verkauf", "position_angefragt", "position_aufteilen", "positionen_vereinigen",
    "positionsverlauf", "positionen_ignorieren", "ok", "abbrechen",
    "schliessen", "kopieren", "bearbeiten", "bearbeiten",
    "markieren", "markierung_entfernen", "markieren_alle", "markierungen_entfernen",
    "kalender", "kalender", "suchen", "information_blau",
    "information_blau", "information_rot", "information_gelb", "information_gruen",
    "information_blau", "text", "text_leer", "text_bild",
    "text_bearbeiten", "loeschen", "person", "historie",
    "link", "link_add", "link_loeschen", "add_rot",
    "add", "sub", "adresse", "email",
    "website", "telefon", "sms", "pdf",
    "fahrzeug", "motor", "bildschirm", "rueckstand",
    "rueckstandsalarm", "logbuch", "replikation", "aktualisieren",
    "neu", "drucken", "druckvorlage", "gutschreiben",
    "erweitert", "synchronisieren", "synchronisieren", "import",
    "export", "gespeicherte_suchbedingung", "warenkorb", "warenkorb_importieren",
    "warenkorb_neu", "tourenverwaltung", "tourfahrt", "tourfahrt_ausfahren",
    "speicherwart", "vorschau", "schloss", "kassenabschluss",
    "kassensicherung", "lieferbar", "lieferbar_ignoriert", "fragezeichen",
    "zauberstab", "gutschein", "euro", "euro_rot",
    "fahne_blau", "marke", "marke", "warnung",
    "fehler", "transporter", "filialumbuchung", "umbuchungsschein",
    "ampel_fragezeichen", "rotation_links", "lagerort_kiste", "lagerort_kiste",
    "zustellung", "recycle", "auge", "auge_hell",
    "onlineplattformen", "urkunde", "urkunde", "platzhalter",
    "forderungsverlust", "guthaben", "bild", "bild_add",
    "bild_remove", "liste_unsortiert", "liste_sortiert", "sortieren",
    "signieren", "signatur", "signatur_ok", "signatur_fehler",
    "signatur_deaktiviert", "bank", "girocard", "euro",
    "sachbuch", "zahnrad", "zahnrad", "erinnerung_neu",
    "erinnerung_bearbeiten", "erinnerung", "erinnerung_rot", "monitor",
    "rabatt", "thermodrucker", "ampel_raute", "datenschutz",
    "zeit_add", "zeit_sub", "staffel", "staffel_leer",
    "paketfaehig_ja", "paketfaehig_nein", "gefahrgut", "sperrgut",
    "enter", "qrcode", "qrcode", "bestand_umbuchen",
    "international", "liste_unsortiert", "bonus", "lenkrad",
    "play", "pause", "stop", "filter",
    "gefahrgut_entzuendbar", "gefahrgut_umweltgift", "gefahrgut_gesundheitsschaeden", "gefahrgut_veraetzungen",
    "gefahrgut_lebensgefahr", "gefahrgut_hautaugenozonschicht", "gefahrgut_explosiv", "gefahrgut_brandgefahr",
    "gefahrgut_explosiverbehaelter", "vellgrund", "teamviewer", "tecdoc",
    "teccom", "tecdoc_inside", "letterxpress", "paypal",
    "klarna", "daparto",
};

// Value 5 is entry 0 of the table: 5 gives "kesvan" and 6 gives "kesvanapp". Values may share a
// name, as 8 and 9 do, and then share one cached icon.
constexpr int kErsterName = 5;
constexpr int kAnzahlNamen = int(sizeof(kIconNamen) / sizeof(kIconNamen[0]));
// Catches a name too many or too few, but not a wrong order: a name put in at the wrong place
// shifts the pictures of the values after it.
static_assert(kErsterName + kAnzahlNamen - 1 == IconLetzter, "one image name per icon value");

// Indexed directly by the splash value, so the order must follow the values from SplashKesvan,
// which has to be 0, to SplashPdf.
const char *const kSplashNamen[] = {"splash_kesvan", "splash_pelmora", "papier", "tecdoc_inside", "lenkrad", "pdf"};

// Guards the path behind ordnerErsatz; hold it for as long as the returned reference is used.
QMutex s_ordnerMutex;

QString &ordnerErsatz()
{
    // A local static exists from the first call on, whatever order the global objects of the
    // program are built in.
    static QString pfad;
    return pfad;
}

QDir bilderOrdner()
{
    {
        QMutexLocker lock(&s_ordnerMutex);
        if (!ordnerErsatz().isEmpty())
            return QDir(ordnerErsatz());
    }
    // Reached with the lock already released, so the mutex is held only for the look at the
    // replacement path.
    return getImagesDir();
}

// The file of an image name in a sub-folder, empty when there is none.
QString bildDatei(const QString &name, const QString &ordner)
{
    QDir dir = bilderOrdner();
    // The folder "." stays in the images folder itself, where the splash pictures and the large
    // PDF picture are looked up.
    if (!dir.exists() || !dir.cd(ordner))
        return QString();
    const QString datei = dir.filePath(name + QStringLiteral(".png"));
    return QFile::exists(datei) ? datei : QString();
}

// Unlike the null icon of IconKeins this one has a picture in each size, so a widget gives it the
// room of a real icon.
QIcon leeresIcon()
{
    QIcon icon;
    for (int groesse : {11, 16, 24, 32, 48, 64, 128, 256, 512})
        icon.addPixmap(QPixmap::fromImage(getFarbBild(groesse, groesse)));
    return icon;
}

} // namespace

IconCache *getIconCache()
{
    // Created once, thread-safely, on first use; lives until the process ends.
    static IconCache cache;
    return &cache;
}

// An empty name means that the value has no picture file; getIcon relies on that to go on to its
// special values.
QString getIconName(int icon)
{
    if (icon < kErsterName || icon > IconLetzter)
        return QString();
    return QString::fromLatin1(kIconNamen[icon - kErsterName]);
}

// The names are also the sub-folders of the images. Loops elsewhere count from IconSize11 to
// IconSize512, so these levels must stay consecutive and ascend in size.
QString getIconSizeName(int level)
{
    switch (level) {
    case IconSize11: return QStringLiteral("11");
    case IconSize16: return QStringLiteral("16");
    case IconSize24: return QStringLiteral("24");
    case IconSize32: return QStringLiteral("32");
    case IconSize48: return QStringLiteral("48");
    case IconSize64: return QStringLiteral("64");
    case IconSize128: return QStringLiteral("128");
    case IconSize256: return QStringLiteral("256");
    case IconSize512: return QStringLiteral("512");
    case IconSizeSvg: return QStringLiteral("svg");
    default: return QString();
    }
}

// Only pictures that were found are cached; a missing file is looked for again on each call. The
// key is folder and name together, such as "16kunde", so the sizes of one picture stay apart.
QPixmap loadPixmap(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return QPixmap();
    const QString key = folder + name;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QString datei = bildDatei(name, folder);
    if (datei.isEmpty() || !pixmap.load(datei))
        return QPixmap();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Images stay in the map and are not dropped as pixmaps may be. The mutex is held while the file
// is read, so two threads asking for the same picture load it once.
QImage loadImage(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return QImage();
    IconCache *cache = getIconCache();
    QMutexLocker lock(&cache->mutex);
    const QString key = folder + name;
    auto it = cache->images.find(key);
    if (it == cache->images.end()) {
        QImage image;
        const QString datei = bildDatei(name, folder);
        if (!datei.isEmpty())
            image.load(datei);
        // A missing file is stored as a null image, so the disk is not searched for it again.
        it = cache->images.insert(key, image);
    }
    return it.value();
}

// Adds the picture of one size level, or nothing when there is no file for it, so callers can run
// through the levels without checking.
void addIconPixmaps(QIcon &icon, int value, int level)
{
    const QString name = getIconName(value);
    if (name.isEmpty())
        return;
    const QPixmap pixmap = loadPixmap(name, getIconSizeName(level));
    if (pixmap.isNull())
        return;
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    if (level != IconSize16)
        return;
    // Toolbars and menus ask for these sizes; a centred 16 px picture looks
    // better there than a stretched one.
    const QImage bild = pixmap.toImage();
    for (int groesse : {18, 20, 22}) {
        // The margin is half the difference: a 16 px picture sits 1 px from the edge at 18, 2 px
        // at 20 and 3 px at 22.
        QImage quadrat(groesse, groesse, QImage::Format_ARGB32);
        quadrat.fill(Qt::transparent);
        QPainter painter(&quadrat);
        painter.drawImage((groesse - bild.width()) / 2, (groesse - bild.height()) / 2, bild);
        // Painting has to be finished before the image is turned into a pixmap in the next step.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(quadrat));
    }
}

namespace {

// An icon whose pictures up to 128 px are loaded at once and whose large
// ones (256 and 512 px) only when a size beyond the small ones is asked for.
// Tables, menus and buttons draw icons at 11 to 48 px, and the large
// pictures, some 1.3 MB per icon, were nearly all the memory the icons held
// for the whole run. The picture chosen for a size is the one the icon with
// every picture loaded chooses: the smallest at least as large, or else the
// largest, so a size the small pictures cover is drawn from them alone.
class StufenIconEngine : public QIconEngine
{
public:
    StufenIconEngine(int wert, const QIcon &klein, const QList<QSize> &grosseGroessen)
        : m_wert(wert), m_klein(klein), m_grosseGroessen(grosseGroessen)
    {
        // Keeps the area of the largest small picture as the limit for fuer, 128 x 128 = 16384
        // when that size exists. The product is formed in 64 bits so that it cannot overflow.
        for (const QSize &groesse : klein.availableSizes())
            m_kleineFlaeche = qMax(m_kleineFlaeche, qint64(groesse.width()) * groesse.height());
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // As the icon of pictures draws itself: its pixmap for the rectangle
        // at the application's pixel ratio, into the rectangle.
        const qreal verhaeltnis = qApp->testAttribute(Qt::AA_UseHighDpiPixmaps) ? qApp->devicePixelRatio() : 1.0;
        // At a pixel ratio of 2 a 16 x 16 rectangle asks for 32 x 32 pixels, which are then drawn
        // into the 16 x 16 rectangle.
        painter->drawPixmap(rect, pixmap(rect.size() * verhaeltnis, mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return fuer(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return fuer(size).pixmap(size, mode, state);
    }
    // The picture goes into the small icon, into the full one if that is loaded already, and into
    // m_dazu, from which a later full load adds it again. The area limit grows along with it.
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        m_dazu.append({pixmap, mode, state});
        m_klein.addPixmap(pixmap, mode, state);
        if (m_ganzGeladen)
            m_ganz.addPixmap(pixmap, mode, state);
        m_kleineFlaeche = qMax(m_kleineFlaeche, qint64(pixmap.width()) * pixmap.height());
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        if (m_ganzGeladen)
            return m_ganz.availableSizes(mode, state);
        QList<QSize> groessen = m_klein.availableSizes(mode, state);
        // The large sizes are reported before their pictures are loaded, so that callers such as
        // getPixmap can choose them. They apply to Normal and Off only, the mode and state
        // addIconPixmaps files its pictures under.
        if (mode == QIcon::Normal && state == QIcon::Off)
            groessen.append(m_grosseGroessen);
        return groessen;
    }
    QString key() const override { return QStringLiteral("StufenIconEngine"); }
    // QIcon calls this when a shared icon is about to be changed, so a picture added to a copy
    // from getIcon does not reach the cached icon. The copied pictures share their data.
    QIconEngine *clone() const override { return new StufenIconEngine(*this); }

private:
    struct Dazu
    {
        QPixmap pixmap;
        QIcon::Mode mode;
        QIcon::State state;
    };

    // The small pictures for a size they cover, all of them otherwise.
    QIcon &fuer(const QSize &size)
    {
        // Compares areas: 48 x 48 = 2304 lies within 16384 and takes the small icon, 200 x 200 =
        // 40000 does not and loads everything. Without small pictures the limit is 0, so any real
        // size loads all.
        if (qint64(size.width()) * size.height() <= m_kleineFlaeche)
            return m_klein;
        if (!m_ganzGeladen) {
            m_ganzGeladen = true;
            // Loads the small levels again as well, since m_ganz must offer the complete choice on
            // its own. The files are read at this moment, from the images folder that is set by
            // then.
            for (int level = IconSize11; level <= IconSize512; ++level)
                addIconPixmaps(m_ganz, m_wert, level);
            for (const Dazu &dazu : qAsConst(m_dazu))
                m_ganz.addPixmap(dazu.pixmap, dazu.mode, dazu.state);
        }
        return m_ganz;
    }

    int m_wert;
    QIcon m_klein;
    QList<QSize> m_grosseGroessen;
    // Largest area in pixels that m_klein covers; must never be lowered while the icon lives.
    qint64 m_kleineFlaeche = 0;
    QIcon m_ganz;
    bool m_ganzGeladen = false;
    // Pictures added to the icon after it was made.
    QList<Dazu> m_dazu;
};

} // namespace

// Named icons are cached under their name, the empty icon under the empty text, and style icons
// not at all. The mutex is held throughout, so an icon is put together only once even when several
// threads ask for it.
QIcon getIcon(int icon)
{
    IconCache *cache = getIconCache();
    QMutexLocker lock(&cache->mutex);
    if (icon == IconKeins)
        return QIcon();

    const QString name = getIconName(icon);
    if (!name.isEmpty()) {
        auto it = cache->icons.constFind(name);
        if (it != cache->icons.constEnd())
            return it.value();
        QIcon neu;
        for (int level = IconSize11; level <= IconSize128; ++level)
            addIconPixmaps(neu, icon, level);
        // The large pictures' sizes from their files' headers; the pictures
        // themselves are read when they are needed.
        QList<QSize> gross;
        for (int level = IconSize256; level <= IconSize512; ++level) {
            const QString datei = bildDatei(name, getIconSizeName(level));
            const QSize groesse = datei.isEmpty() ? QSize() : QImageReader(datei).size();
            if (groesse.isValid() && !groesse.isEmpty())
                gross.append(groesse);
        }
        // The engine copies the small icon before neu is replaced, and the new QIcon owns the
        // engine. Without large pictures the plain icon is enough.
        if (!gross.isEmpty())
            neu = QIcon(new StufenIconEngine(icon, neu, gross));
        // An icon for which no file was found is stored too, as a null icon, and is not searched
        // for again.
        cache->icons.insert(name, neu);
        return neu;
    }

    switch (icon) {
    case IconLeer: {
        // The empty key cannot clash with a named icon, because an empty name never gets into the
        // branch above.
        auto it = cache->icons.constFind(QString());
        if (it == cache->icons.constEnd())
            it = cache->icons.insert(QString(), leeresIcon());
        return it.value();
    }
    case IconStyleSpeichern:
    case IconStyleOrdnerOeffnen:
    case IconStyleZuruecksetzen: {
        QStyle *style = QApplication::style();
        if (!style)
            return QIcon();
        const QStyle::StandardPixmap standard = icon == IconStyleSpeichern ? QStyle::SP_DialogSaveButton
            : icon == IconStyleOrdnerOeffnen                            ? QStyle::SP_DirOpenIcon
                                                                        : QStyle::SP_DialogResetButton;
        // Asked of the style each time instead of cached, so the picture follows a change of the
        // application's style.
        return style->standardIcon(standard);
    }
    default:
        return QIcon();
    }
}

QString getIconCacheKey(const QList<int> &icons, int height)
{
    // The prefix keeps these keys apart from those of loadPixmap in the same QPixmapCache, which
    // start with a folder name.
    return QStringLiteral("icons:") + QString::number(height) + QLatin1Char(':') + joinIntList(icons, false);
}

QString getIconCacheKey(int icon, int height)
{
    return getIconCacheKey(QList<int>{icon}, height);
}

// Takes a picture of exactly the wanted height if the icon has one, otherwise a size in the
// proportions of its tallest picture. The flag scaled is never set to false here, so the caller
// has to initialise it.
QPixmap getPixmap(int icon, int height, bool *scaled)
{
    if (icon == IconKeins)
        return QPixmap();
    const QString key = getIconCacheKey(icon, height);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    const QIcon qicon = getIcon(icon);
    const QList<QSize> groessen = qicon.availableSizes(QIcon::Normal, QIcon::Off);
    QSize ziel;
    QSize hoechste;
    for (const QSize &groesse : groessen) {
        if (groesse.height() == height) {
            ziel = groesse;
            break;
        }
        if (!hoechste.isValid() || groesse.height() > hoechste.height())
            hoechste = groesse;
    }
    if (!ziel.isValid()) {
        if (hoechste.isValid() && hoechste.height() > 0)
            ziel = QSize(height * hoechste.width() / hoechste.height(), height);
        else
            ziel = QSize(height, height);
    }

    pixmap = qicon.pixmap(ziel, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return pixmap;
    const qreal ratio = pixmap.devicePixelRatio();
    // With high-resolution pixmaps the picture may hold more pixels than asked for, so the logical
    // size is compared: 32 pixels at a ratio of 2 count as 16.
    const QSize logisch(int(std::lround(pixmap.width() / ratio)), int(std::lround(pixmap.height() / ratio)));
    if (logisch != ziel) {
        if (scaled)
            *scaled = true;
        // QIcon shrinks pictures but does not enlarge them: for a height of 600 with 512 at most
        // it returns 512, which is stretched here. The target already has the right proportions,
        // so the aspect ratio can be ignored.
        pixmap = pixmap.scaled(ziel, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The size is used as the folder name and nothing is scaled, so a size without a folder of its own
// gives a null image. Only IconLeer is drawn at any size.
QImage getImage(int icon, int size)
{
    if (icon == IconLeer)
        return getFarbBild(size, size);
    return loadImage(getIconName(icon), QString::number(size));
}

QImage getPdfImage()
{
    return loadImage(QStringLiteral("pdf"), QStringLiteral("."));
}

QPixmap getSplashPixmap(int splash)
{
    // The check keeps the value within kSplashNamen, which is indexed without any further test.
    if (splash < SplashKesvan || splash > SplashPdf)
        return QPixmap();
    return loadPixmap(QString::fromLatin1(kSplashNamen[splash]), QStringLiteral("."));
}

// An empty path brings back the default folder. Pictures already cached are not dropped, so the
// folder should be set before the first one is asked for.
void setIconImagesDir(const QString &path)
{
    QMutexLocker lock(&s_ordnerMutex);
    ordnerErsatz() = path;
}

} // namespace Tz
