#include "utils/tzfavicon.h"

#include "utils/tzprocess.h"
#include "utils/tzweb.h"

#include <QHash>
#include <QRegularExpression>

namespace Tz {

namespace {

// Attribute names (lower case) and values of one link tag. Values keep their
// inner blanks: a piece without "=" belongs to the value before it.
QHash<QString, QString> readAttributes(const QString &inhalt)
{
    static const QRegularExpression leerraum(QStringLiteral("\\s"));
    QHash<QString, QString> attribute;
    const QStringList teile = inhalt.split(leerraum, Qt::KeepEmptyParts);
    QString aktuell;
    for (int i = 0; i < teile.size(); ++i) {
        const QString &teil = teile.at(i);
        // A blank inside quotes splits a value, so the piece behind it is joined on again and the
        // entry written anew: rel is stored first as "shortcut" and then overwritten by "shortcut
        // icon".
        if (teil.contains(QLatin1Char('=')) || i == 0)
            aktuell = teil;
        else
            aktuell += QLatin1Char(' ') + teil;
        // Only the first "=" splits, so a value such as /icon.php?id=3 stays whole.
        const int gleich = aktuell.indexOf(QLatin1Char('='));
        if (gleich < 0)
            continue;
        QString wert = aktuell.mid(gleich + 1);
        wert.remove(QLatin1Char('"'));
        wert.remove(QLatin1Char('\''));
        // Several blanks or a line break between two attributes would else
        // end up at the end of the first value.
        attribute.insert(aktuell.left(gleich).toLower(), wert.trimmed());
    }
    return attribute;
}

// Compares the whole value, so names such as apple-touch-icon do not match. Entities are decoded
// for href only, hence the third spelling.
bool isIconRel(const QString &rel)
{
    return rel.compare(QLatin1String("icon"), Qt::CaseInsensitive) == 0
           || rel.compare(QLatin1String("shortcut icon"), Qt::CaseInsensitive) == 0
           || rel.compare(QLatin1String("shortcut&#x20;icon"), Qt::CaseInsensitive) == 0;
}

// Has to run before iconUrl, which tells the kinds of link apart by their plain "/", "?" and
// "http".
QString decodeHref(QString href)
{
    static const QList<QPair<QString, QString>> entities = {
        {QStringLiteral("&#x20;"), QStringLiteral(" ")},
        {QStringLiteral("&#x2F;"), QStringLiteral("/")},
        {QStringLiteral("&#x3A;"), QStringLiteral(":")},
        {QStringLiteral("&#x3D;"), QStringLiteral("=")},
        {QStringLiteral("&#x3F;"), QStringLiteral("?")},
    };
    for (const auto &entity : entities)
        href.replace(entity.first, entity.second, Qt::CaseInsensitive);
    return href;
}

// Text of the base address without query and fragment and with no path, to
// put a path of the page's own behind it.
QString siteText(const QUrl &base)
{
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QUrl iconUrl(const QString &href, const QUrl &base)
{
    const int frage = href.indexOf(QLatin1Char('?'));
    const QString pfad = frage < 0 ? href : href.left(frage);
    const QString query = frage < 0 ? QString() : href.mid(frage + 1);
    const QString anhang = query.isEmpty() ? QString() : QLatin1Char('?') + query;

    // Must be tested before the single "/", which such a link also starts with. It names its own
    // host and takes the page's scheme.
    if (pfad.startsWith(QLatin1String("//"))) {
        QString scheme = base.scheme();
        if (!scheme.startsWith(QLatin1String("http")))
            scheme = QStringLiteral("http");
        return QUrl::fromUserInput(scheme + QLatin1Char(':') + pfad + anhang);
    }
    if (pfad.startsWith(QLatin1Char('/'))) {
        // The page's own query stays unless the link brings one.
        QString text = siteText(base) + pfad;
        if (!query.isEmpty())
            text += anhang;
        else if (base.hasQuery())
            text += QLatin1Char('?') + base.query(QUrl::FullyEncoded);
        return QUrl::fromUserInput(text);
    }
    if (href.startsWith(QLatin1String("http")))
        return QUrl::fromUserInput(href);
    // The last part of the page's path is replaced: img/i.png on /shop/index.html gives
    // /shop/img/i.png. With an empty path the base's query would stay, so it is removed before the
    // link's own is added.
    const QUrl aufgeloest = base.resolved(QUrl(pfad));
    return QUrl::fromUserInput(aufgeloest.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString() + anhang);
}

// A candidate without host takes the base address's site.
QUrl complete(const QUrl &kandidat, const QUrl &base)
{
    if (!kandidat.host().isEmpty())
        return kandidat;
    QUrl url = base;
    const QString pfad = kandidat.path();
    if (pfad.startsWith(QLatin1Char('/'))) {
        url.setPath(pfad);
    } else {
        // Unlike resolved() in iconUrl, this treats the base path as a folder: /shop and i.png
        // give /shop/i.png.
        QString basisPfad = base.path();
        if (!basisPfad.endsWith(QLatin1Char('/')))
            basisPfad += QLatin1Char('/');
        url.setPath(basisPfad + pfad);
    }
    return url;
}

} // namespace

QList<QUrl> getWebsiteIconUrls(const QByteArray &page, const QUrl &base)
{
    static const QRegularExpression linkStart(QStringLiteral("<link\\s"), QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(page);
    QList<QUrl> kandidaten;

    int pos = 0;
    for (;;) {
        const QRegularExpressionMatch treffer = linkStart.match(text, pos);
        if (!treffer.hasMatch())
            break;
        const int anfang = treffer.capturedEnd();
        const int ende = text.indexOf(QLatin1Char('>'), anfang);
        if (ende < 0)
            break;
        // Moved on before the checks below, as a tag skipped by continue would else be found again
        // without end.
        pos = ende + 1;

        QString inhalt = text.mid(anfang, ende - anfang).trimmed();
        // The slash of "/>" would else become the end of the last value, as in /i.png/.
        if (inhalt.endsWith(QLatin1Char('/')))
            inhalt.chop(1);
        const QHash<QString, QString> attribute = readAttributes(inhalt.trimmed());
        const auto rel = attribute.constFind(QStringLiteral("rel"));
        const auto href = attribute.constFind(QStringLiteral("href"));
        if (rel == attribute.constEnd() || href == attribute.constEnd() || !isIconRel(*rel))
            continue;

        const QUrl url = iconUrl(decodeHref(*href), base);
        if (url.isValid() && !kandidaten.contains(url))
            kandidaten.append(url);
    }

    // setPath leaves the base's query in place, as iconUrl does for a root path without its own,
    // so a page's link to the same icon can be recognised.
    QUrl favicon = base;
    favicon.setPath(QStringLiteral("/favicon.ico"));
    if (!kandidaten.contains(favicon))
        kandidaten.append(favicon);
    return kandidaten;
}

QImage getWebsiteIcon(const QString &address, int size, int cacheMode)
{
    return getWebsiteIcon(QUrl::fromUserInput(address), size, cacheMode);
}

QImage getWebsiteIcon(const QUrl &address, int size, int cacheMode)
{
    if (!address.isValid())
        return QImage();

    const UrlRequest options(2, 2, cacheMode);
    UrlResponse seite = sendUrlRequest(address, options);
    if (isInterrupted())
        return QImage();
    // Relative icon links belong to the address that delivered the page.
    QUrl seitenUrl = address;
    // One more try, for a host that does not start with www already. If that is empty too,
    // seitenUrl stays at the given address.
    if (seite.data.isEmpty() && !address.host().startsWith(QLatin1String("www"))) {
        QUrl www = address;
        www.setHost(QStringLiteral("www.") + address.host());
        seite = sendUrlRequest(www, options);
        if (isInterrupted())
            return QImage();
        if (!seite.data.isEmpty())
            seitenUrl = www;
    }
    QUrl base = seitenUrl;
    if (!seite.data.isEmpty() && seite.url.isValid())
        base = seite.url;

    QList<QUrl> kandidaten;
    if (seite.data.isEmpty()) {
        QUrl favicon = base;
        favicon.setPath(QStringLiteral("/favicon.ico"));
        kandidaten.append(favicon);
    } else {
        kandidaten = getWebsiteIconUrls(seite.data, base);
    }

    QImage bild;
    for (const QUrl &kandidat : qAsConst(kandidaten)) {
        const QUrl url = complete(kandidat, base);
        // The page chooses these addresses: only web addresses are fetched.
        if (!isWebUrl(url))
            continue;
        const UrlResponse antwort = sendUrlRequest(url, options);
        if (isInterrupted())
            return QImage();
        // Fails for an empty answer or one that is no image, such as an error page, and the next
        // candidate gets its turn.
        if (bild.loadFromData(antwort.data))
            break;
    }
    if (bild.isNull())
        return QImage();
    // An icon that is not square is stretched: 32 x 16 becomes 16 x 16 at size 16. One that
    // already fits is left as it is.
    if (bild.width() != bild.height() || bild.width() != size)
        bild = bild.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild;
}

} // namespace Tz
