/*
 * Builds DOM elements, link and list markup and length-prefixed or Base64 texts from plain values,
 * and turns such texts back into values. The functions keep no state between calls apart from
 * constant patterns and tables, and some build on others: mail and phone links end in getHtmlLink,
 * the phone link takes its digits from replacePhoneLetters, and alsText hands text that looks like
 * markup to textToHtmlParagraphs. readXmlElement moves the caller's reader forward and uses
 * readXmlElementStart for each start tag. Failure mostly shows as an empty or null result instead
 * of an error.
 */
#include "utils/tzhtml.h"

#include "utils/tzcodecs.h"
#include "utils/tzeingabemuster.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace Tz {

QDomElement appendTextElement(QDomDocument &document, const QDomNode &parent, const QString &tag,
                              const QString &text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    if (!parent.isNull()) {
        // A QDomNode is a handle to a shared node, so appending through this non-const copy
        // changes the caller's tree.
        QDomNode eltern = parent;
        eltern.appendChild(element);
    }
    return element;
}

QDomDocument createXmlDocument(const QString &name)
{
    QDomDocument document(name);
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"")));
    return document;
}

bool loadXml(QDomDocument &document, const QByteArray &content, QString &errorText, int namespaceMode)
{
    errorText.clear();
    // Any mode other than 1 means no namespace processing. On failure the parser's message lands
    // in errorText, which was emptied above so that no older message survives a success.
    return document.setContent(content, namespaceMode == 1, &errorText);
}

QDomElement readXmlElementStart(const QXmlStreamReader &reader, QDomDocument &document)
{
    QDomElement element = document.createElement(reader.qualifiedName().toString());
    const QXmlStreamAttributes attribute = reader.attributes();
    for (const QXmlStreamAttribute &attribut : attribute)
        element.setAttribute(attribut.qualifiedName().toString(), attribut.value().toString());
    return element;
}

// Walks the tokens with a depth counter, aktuell being the open element that new nodes go into.
// For <a><b>x</b></a> the depth goes 1, 2, then the text goes into b, the end of b brings it to 1
// and aktuell back to a, and the end of a brings it to 0 and returns a.
QDomElement readXmlElement(QXmlStreamReader &reader, QDomDocument &document)
{
    QDomElement wurzel;
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return wurzel;
    QDomElement aktuell;
    int tiefe = 0;
    // The first round handles the token the reader already stands on; reading on first would lose
    // the start tag of the element itself.
    for (QXmlStreamReader::TokenType token = reader.tokenType();; token = reader.readNext()) {
        switch (token) {
        case QXmlStreamReader::StartElement: {
            const QDomElement element = readXmlElementStart(reader, document);
            if (wurzel.isNull())
                wurzel = element;
            else
                aktuell.appendChild(element);
            aktuell = element;
            ++tiefe;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (--tiefe == 0)
                return wurzel;
            // Not reached for the outermost element, which has no parent here because it is not
            // appended to the document; the return above comes first.
            aktuell = aktuell.parentNode().toElement();
            break;
        case QXmlStreamReader::Characters:
            // CDATA is tested before blanks, so a section that holds nothing but blanks is kept
            // while blank text between tags is dropped.
            if (reader.isCDATA())
                aktuell.appendChild(document.createCDATASection(reader.text().toString()));
            else if (!reader.isWhitespace())
                aktuell.appendChild(document.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            aktuell.appendChild(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            aktuell.appendChild(document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                     reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            aktuell.appendChild(document.createEntityReference(reader.name().toString()));
            break;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            // The element may be cut short here, so a caller that needs it whole has to look at
            // the reader's error state.
            return wurzel;
        default:
            break;
        }
    }
}

QString getHtmlLink(const QString &text, const QUrl &target)
{
    if (text.isEmpty())
        return QString();
    // Escaping covers quotation marks too, so one in the address cannot end the href attribute
    // early.
    return QStringLiteral("<a href=\"") + target.toString().toHtmlEscaped() + QStringLiteral("\">")
           + text.toHtmlEscaped() + QStringLiteral("</a>");
}

QString getHtmlMailLink(const QString &text)
{
    const QString adresse = text.trimmed();
    if (adresse.isEmpty() || !adresse.contains(QLatin1Char('@')))
        return adresse;
    return getHtmlLink(adresse, QUrl(QStringLiteral("mailto:") + adresse));
}

// The link shows the text as it was entered, only trimmed; the converted number goes into the
// target alone. When nothing of the number is left, the trimmed text comes back without a link.
QString getHtmlPhoneLink(const QString &text, bool withScheme)
{
    const QString nummerText = text.trimmed();
    QString nummer = replacePhoneLetters(nummerText).remove(getRegularExpression(MusterKeineZifferPlus));
    if (nummer.isEmpty())
        return nummerText;
    if (withScheme)
        nummer.prepend(QStringLiteral("phone:"));
    return getHtmlLink(nummerText, QUrl(nummer));
}

// Upper case comes first so that the patterns see one case only; letters that no pattern replaces
// therefore stay upper case in the result.
QString replacePhoneLetters(const QString &text)
{
    QString ergebnis = text.toUpper();
    // The patterns of the keys 2 to 9 must follow each other without a gap from MusterTaste2 on:
    // key 9 takes MusterTaste2 + 7.
    for (int taste = 2; taste <= 9; ++taste)
        ergebnis.replace(getRegularExpression(MusterTaste2 + taste - 2), QString::number(taste));
    return ergebnis;
}

// The first two forms give a real list element, the other two give lines joined by <br>: "a" and
// "b" as HtmlZeilenNummern become "1.&nbsp;a<br>2.&nbsp;b". With escape off the items go in as
// markup, so they must already be HTML. An unknown form gives the null text.
QString listToHtml(const QStringList &items, int form, bool escape)
{
    if (items.isEmpty())
        return QString();
    const QString stil = QStringLiteral(" style=\"list-style-position: inside; padding: 0px; margin: 0px\"");
    QString html;
    switch (form) {
    case HtmlListePunkte:
    case HtmlListeNummern: {
        const QString tag = form == HtmlListePunkte ? QStringLiteral("ul") : QStringLiteral("ol");
        html = QLatin1Char('<') + tag + QLatin1Char(' ') + stil + QLatin1Char('>');
        for (const QString &item : items)
            html += QStringLiteral("<li>") + (escape ? item.toHtmlEscaped() : item) + QStringLiteral("</li>");
        html += QStringLiteral("</") + tag + QLatin1Char('>');
        return html;
    }
    case HtmlZeilenPunkte:
    case HtmlZeilenNummern:
        for (int i = 0; i < items.size(); ++i) {
            if (i > 0)
                html += QStringLiteral("<br>");
            html += form == HtmlZeilenPunkte ? QStringLiteral("&bull;&nbsp;")
                                             : QString::number(i + 1) + QStringLiteral(".&nbsp;");
            html += escape ? items.at(i).toHtmlEscaped() : items.at(i);
        }
        return html;
    default:
        return QString();
    }
}

// An empty line becomes an empty paragraph, and a line break at the end adds one more: "a" with a
// final break gives <p>a</p><p></p>.
QString textToHtmlParagraphs(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString html;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (const QString &zeile : zeilen)
        html += QStringLiteral("<p>") + zeile.toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}

QString alsText(const QString &text)
{
    return Qt::mightBeRichText(text) ? textToHtmlParagraphs(text) : text;
}

QString ohneGeladenes(const QString &html)
{
    // Matches a whole img tag, or a tag that contains src=, background= or url( in any case of
    // letters. The closing ">" is optional so that a tag cut off at the end of the text is caught
    // as well.
    static const QRegularExpression laedt(
        QStringLiteral("<(?:img\\b|[^>]*\\b(?:src|background)\\s*=|[^>]*url\\s*\\()[^>]*>?"),
        QRegularExpression::CaseInsensitiveOption);
    QString ergebnis;
    int von = 0;
    for (auto it = laedt.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        // The text between two matches is copied unchanged and only the match is escaped: a <img
        // src="x"> b becomes a &lt;img src=&quot;x&quot;&gt; b.
        ergebnis += html.midRef(von, tag.capturedStart() - von);
        ergebnis += tag.captured().toHtmlEscaped();
        von = tag.capturedEnd();
    }
    return ergebnis + html.midRef(von);
}

QString htmlToPlainText(const QString &html, bool keepLineBreaks)
{
    QString text = html;
    const QString zeile(QLatin1Char('\n'));
    // Breaks have to become line feeds before the tags are removed, or nothing would be left to
    // tell where they were.
    if (keepLineBreaks) {
        text.replace(getRegularExpression(MusterAbsatzAnfang), zeile);
        text.replace(getRegularExpression(MusterAbsatzLeer), zeile);
        text.replace(QStringLiteral("<br>"), zeile, Qt::CaseInsensitive);
        text.replace(QStringLiteral("<br/>"), zeile, Qt::CaseInsensitive);
    }
    // Runs before the entities are resolved, so that "&lt;b&gt;" ends as the visible text "<b>"
    // instead of being removed as a tag.
    text.remove(getRegularExpression(MusterTag));

    // Entities last, and "&amp;" after all others, so that an escaped entity
    // stays visible as such.
    static const char *const entitaeten[][2] = {
        {"&nbsp;", " "},   {"&lt;", "<"},      {"&gt;", ">"},      {"&quot;", "\""},   {"&apos;", "'"},
        {"&euro;", "€"},   {"&bull;", " "},    {"&auml;", "ä"},    {"&Auml;", "Ä"},    {"&ouml;", "ö"},
        {"&Ouml;", "Ö"},   {"&uuml;", "ü"},    {"&Uuml;", "Ü"},    {"&szlig;", "ß"},   {"&amp;", "&"},
    };
    for (const auto &e : entitaeten)
        text.replace(QLatin1String(e[0]), QString::fromUtf8(e[1]));
    return text;
}

// Items may contain "|" themselves, because the reader counts characters instead of searching for
// an end: "a|b" and an empty item become "3|a|b0|". Lengths count UTF-16 units, as QString does.
QString stringListToLengthPrefixed(const QStringList &list)
{
    QString text;
    for (const QString &item : list)
        text += QString::number(item.size()) + QLatin1Char('|') + item;
    return text;
}

// Reading "3|a|b0|" finds the first bar at 1, takes three characters, goes on at 5, finds the next
// bar at 6 and takes an empty item. At a missing bar or a length that is no number it stops and
// returns the items read so far.
QStringList stringListFromLengthPrefixed(const QString &text)
{
    QStringList liste;
    int pos = 0;
    while (pos < text.size()) {
        const int strich = text.indexOf(QLatin1Char('|'), pos);
        if (strich < 0)
            break;
        bool ok = false;
        const int laenge = text.midRef(pos, strich - pos).toInt(&ok);
        // A negative length would read backwards and never get to the end.
        if (!ok || laenge < 0)
            break;
        liste << text.mid(strich + 1, laenge);
        // The step is capped at what is left of the text, so a length that is too large ends the
        // loop without overflowing pos: "9|ab" yields "ab" and pos becomes 2 + 2 = 4, the end.
        pos = strich + 1 + qMin(laenge, text.size() - strich - 1);
    }
    return liste;
}

QString jsonToBase64(const QJsonDocument &document)
{
    if (document.isNull())
        return QString();
    return byteArrayToString(document.toJson(QJsonDocument::Compact), ByteTextBase64);
}

// Text that holds no valid JSON gives a null document, just as the empty text does, so callers
// cannot tell the two apart.
QJsonDocument jsonFromBase64(const QString &text)
{
    if (text.isEmpty())
        return QJsonDocument();
    return QJsonDocument::fromJson(stringToByteArray(text, ByteTextBase64));
}

// An existing but empty file gives the same result as one that cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile datei(path);
    if (!datei.open(QIODevice::ReadOnly))
        return QByteArray();
    return datei.readAll();
}

bool isPdf(const QByteArray &bytes)
{
    // The mark must stand at the very first byte; a file with anything ahead of it does not count.
    return bytes.startsWith("%PDF-");
}

QByteArray getZeilenende()
{
    return QByteArrayLiteral("\r\n");
}

QString getUrlDateiName(const QUrl &url)
{
    // An address that ends in "/" gives an empty name, because split keeps the empty last part;
    // "a/b.pdf?x=1" gives "b.pdf".
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment).split(QLatin1Char('/')).last();
}

QString getUrlPfad(const QUrl &url, bool wholeAddress)
{
    QString pfad = wholeAddress ? url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment)
                                : url.path(QUrl::FullyDecoded);
    // Removes all slashes at the end, not just one, so "/a//" becomes "/a" and the bare root "/"
    // becomes empty.
    while (pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    return pfad;
}

} // namespace Tz
