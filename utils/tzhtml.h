#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QUrl>

class QXmlStreamReader;

// Small pieces of rich text that recur in boxes, labels and tabs (links, mail
// and telephone links, lists), rich text back to plain text, DOM documents in
// the system's one XML style, string lists and JSON carried in single text
// values, and a few questions about files and addresses.
namespace Tz {

// Forms of listToHtml.
enum HtmlListe {
    HtmlListePunkte = 0,
    HtmlListeNummern = 1,
    HtmlZeilenPunkte = 2,
    HtmlZeilenNummern = 3,
};

// Appends <tag>text</tag> to parent (unless parent is null) and returns it.
QDomElement appendTextElement(QDomDocument &document, const QDomNode &parent, const QString &tag,
                              const QString &text);
// A document that starts with the xml declaration (version 1.0, UTF-8, standalone).
QDomDocument createXmlDocument(const QString &name);
// Parses content into document, with namespace processing when mode is 1.
bool loadXml(QDomDocument &document, const QByteArray &content, QString &errorText, int namespaceMode = 0);
// The element the reader stands on, with everything inside it, as a new
// element of document (not appended), read as loadXml without namespace
// processing reads it: names as written, entities resolved, CDATA sections
// kept, text of blanks only left out. The reader then stands on the
// element's end, or on the error that stopped it (the element holds what
// came before). A null element when the reader stands on no start element.
// Lets a long list be read one member at a time instead of as one document.
QDomElement readXmlElement(QXmlStreamReader &reader, QDomDocument &document);
// Only the start tag the reader stands on: the element with its attributes,
// without what lies inside; the reader stays where it is.
QDomElement readXmlElementStart(const QXmlStreamReader &reader, QDomDocument &document);

// <a href="target">text</a>, both escaped; the null text for an empty text.
QString getHtmlLink(const QString &text, const QUrl &target);
QString getHtmlMailLink(const QString &text);
QString getHtmlPhoneLink(const QString &text, bool withScheme = true);
// Keypad letters to their digits: 0800-flowers gives 0800-3569377.
QString replacePhoneLetters(const QString &text);

QString listToHtml(const QStringList &items, int form, bool escape = true);
QString htmlToPlainText(const QString &html, bool keepLineBreaks = false);
// Plain text as rich text, escaped, each line a paragraph: a tooltip of it
// wraps at a readable width instead of running across the screen.
QString textToHtmlParagraphs(const QString &text);
// Text from outside for a place that draws rich text when the text looks
// like it (a tooltip, a label of automatic format): unchanged
// where Qt shows it as plain text anyway, otherwise as escaped paragraphs,
// so that it is shown as the text it is and no tag in it loads a file.
QString alsText(const QString &text);
// Rich text of the program with every tag that names something to load (a
// picture, a background) escaped, so that it reads as text: no message of
// the program draws one, and a name from outside inside it must not load a
// file of the clerk's disk.
QString ohneGeladenes(const QString &html);

// A list as one text: for each item its length, "|" and the item.
QString stringListToLengthPrefixed(const QStringList &list);
QStringList stringListFromLengthPrefixed(const QString &text);

// A JSON document as the Base64 of its compact text, without "=" padding.
QString jsonToBase64(const QJsonDocument &document);
QJsonDocument jsonFromBase64(const QString &text);

// The whole file; empty when it cannot be opened.
QByteArray readFile(const QString &path);
bool isPdf(const QByteArray &bytes);
QByteArray getZeilenende();
// Last segment of the address without query and fragment.
QString getUrlDateiName(const QUrl &url);
// The address (whole) or its decoded path, without trailing "/".
QString getUrlPfad(const QUrl &url, bool wholeAddress = false);

} // namespace Tz
