#include "utils/tzxmlausgabe.h"

#include <QDomDocument>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Which characters a piece of text escapes: names and processing
// instructions none, attribute values also quotes and line ends (so that a
// reader's normalisation cannot change them), text only a carriage return.
enum class Art { Roh, Attribut, Text };

// The UTF-8 of a character beyond the 16-bit range.
char *vierBytes(char *p, uint u)
{
    *p++ = char(0xF0 | (u >> 18));
    *p++ = char(0x80 | ((u >> 12) & 0x3F));
    *p++ = char(0x80 | ((u >> 6) & 0x3F));
    *p++ = char(0x80 | (u & 0x3F));
    return p;
}

class Schreiber
{
public:
    QByteArray ergebnis()
    {
        schliesseHalbesZeichen();
        m_puffer.resize(int(m_pos));
        m_puffer.squeeze();
        return m_puffer;
    }

    void schreibe(char zeichen)
    {
        schliesseHalbesZeichen();
        platz(1);
        m_puffer.data()[m_pos++] = zeichen;
    }

    void schreibe(const char *text, int laenge)
    {
        schliesseHalbesZeichen();
        platz(laenge);
        std::copy(text, text + laenge, m_puffer.data() + m_pos);
        m_pos += laenge;
    }

    template<int N>
    void schreibe(const char (&text)[N])
    {
        schreibe(text, N - 1);
    }

    // UTF-8 of the text as QString::toUtf8 gives it (a lone surrogate
    // becomes "?"), escaped as QDom escapes that kind of text. Qt converts
    // the whole document at once, so a high surrogate ending one text node
    // and a low one starting the next make one character.
    void schreibe(const QString &text, Art art)
    {
        const QChar *zeichen = text.constData();
        const int laenge = text.size();
        if (laenge == 0)
            return;
        int i = 0;
        if (m_hoheHaelfte) {
            if (art == Art::Text && zeichen[0].isLowSurrogate()) {
                schreibeZeichen(QChar::surrogateToUcs4(m_hoheHaelfte, zeichen[0].unicode()));
                i = 1;
            }
            schliesseHalbesZeichen();
        }
        // Bytes one character can take at most: "&quot;".
        constexpr int proZeichen = 6;
        constexpr int block = 1024;
        int klammern = 0; // ']' written just before, for "]]>"
        int grenze = 0;
        char *p = nullptr;
        for (; i < laenge; ++i) {
            if (i >= grenze) {
                if (p)
                    m_pos = p - m_puffer.data();
                grenze = std::min(laenge, i + block);
                // One more for the low half of a pair at the block's end.
                platz((grenze - i + 1) * proZeichen);
                p = m_puffer.data() + m_pos;
            }
            const ushort c = zeichen[i].unicode();
            if (c < 0x80) {
                if (art != Art::Roh) {
                    const char *ersatz = nullptr;
                    int ersatzLaenge = 0;
                    switch (c) {
                    case '<':
                        ersatz = "&lt;", ersatzLaenge = 4;
                        break;
                    case '&':
                        ersatz = "&amp;", ersatzLaenge = 5;
                        break;
                    case '>':
                        if (klammern >= 2)
                            ersatz = "&gt;", ersatzLaenge = 4;
                        break;
                    case '"':
                        if (art == Art::Attribut)
                            ersatz = "&quot;", ersatzLaenge = 6;
                        break;
                    case '\r':
                        ersatz = "&#xd;", ersatzLaenge = 5;
                        break;
                    case '\n':
                        if (art == Art::Attribut)
                            ersatz = "&#xa;", ersatzLaenge = 5;
                        break;
                    case '\t':
                        if (art == Art::Attribut)
                            ersatz = "&#x9;", ersatzLaenge = 5;
                        break;
                    default:
                        break;
                    }
                    klammern = c == ']' ? klammern + 1 : 0;
                    if (ersatz) {
                        p = std::copy(ersatz, ersatz + ersatzLaenge, p);
                        continue;
                    }
                }
                *p++ = char(c);
                continue;
            }
            klammern = 0;
            if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < laenge && zeichen[i + 1].isLowSurrogate()) {
                p = vierBytes(p, QChar::surrogateToUcs4(c, zeichen[i + 1].unicode()));
                ++i;
            } else if (art == Art::Text && i + 1 == laenge && QChar::isHighSurrogate(c)) {
                m_hoheHaelfte = c;
            } else {
                *p++ = '?';
            }
        }
        if (p)
            m_pos = p - m_puffer.data();
    }

private:
    // A high surrogate that ended a text node and found no low one: "?".
    void schliesseHalbesZeichen()
    {
        if (!m_hoheHaelfte)
            return;
        m_hoheHaelfte = 0;
        platz(1);
        m_puffer.data()[m_pos++] = '?';
    }

    void schreibeZeichen(uint u)
    {
        m_hoheHaelfte = 0;
        platz(4);
        vierBytes(m_puffer.data() + m_pos, u);
        m_pos += 4;
    }

    void platz(qsizetype noetig)
    {
        if (m_pos + noetig <= qsizetype(m_puffer.size()))
            return;
        constexpr qsizetype hoechstens = std::numeric_limits<int>::max();
        // A text QByteArray cannot hold fails like any allocation does.
        if (m_pos + noetig > hoechstens)
            qBadAlloc();
        const qsizetype neu = std::max<qsizetype>(qsizetype(m_puffer.size()) * 2, m_pos + noetig + 4096);
        m_puffer.resize(int(std::min(neu, hoechstens)));
    }

    QByteArray m_puffer;
    qsizetype m_pos = 0;
    ushort m_hoheHaelfte = 0;
};

// The encoding the XML declaration names, as Qt reads it when it saves: only a
// declaration that names none or UTF-8 writes every character as it is.
bool schreibtUtf8(const QDomDocument &dokument)
{
    const QDomNode erster = dokument.firstChild();
    if (!erster.isProcessingInstruction() || erster.nodeName() != QLatin1String("xml"))
        return true;
    const QString daten = erster.nodeValue();
    const QLatin1String wort("encoding");
    const int stelle = daten.indexOf(wort);
    if (stelle < 0)
        return true;
    if (daten.indexOf(wort, stelle + 1) >= 0)
        return false;
    int i = stelle + wort.size();
    auto leer = [&] {
        while (i < daten.size() && daten.at(i).isSpace())
            ++i;
    };
    leer();
    if (i >= daten.size() || daten.at(i) != QLatin1Char('='))
        return false;
    ++i;
    leer();
    if (i >= daten.size() || (daten.at(i) != QLatin1Char('"') && daten.at(i) != QLatin1Char('\'')))
        return false;
    const QChar anfuehrung = daten.at(i);
    const int ende = daten.indexOf(anfuehrung, i + 1);
    return ende >= 0 && daten.midRef(i + 1, ende - i - 1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

// False when the node or one below it is of a kind that is left to Qt.
bool schreibeKnoten(Schreiber &aus, const QDomNode &wurzel)
{
    struct Offen
    {
        QDomElement element;
        QDomNode kind;
    };
    std::vector<Offen> stapel;
    QDomNode knoten = wurzel;
    for (;;) {
        switch (knoten.nodeType()) {
        case QDomNode::ElementNode: {
            const QDomElement element = knoten.toElement();
            if (!element.namespaceURI().isNull())
                return false;
            aus.schreibe('<');
            aus.schreibe(element.tagName(), Art::Roh);
            const QDomNamedNodeMap attribute = element.attributes();
            const int anzahl = attribute.length();
            // item(i) walks the attribute table from its start each time;
            // there is no other way to their order.
            for (int i = 0; i < anzahl; ++i) {
                const QDomNode attribut = attribute.item(i);
                if (!attribut.namespaceURI().isNull())
                    return false;
                aus.schreibe(' ');
                aus.schreibe(attribut.nodeName(), Art::Roh);
                aus.schreibe("=\"");
                aus.schreibe(attribut.nodeValue(), Art::Attribut);
                aus.schreibe('"');
            }
            const QDomNode kind = element.firstChild();
            if (!kind.isNull()) {
                aus.schreibe('>');
                stapel.push_back({element, kind});
                knoten = kind;
                continue;
            }
            aus.schreibe("/>");
            break;
        }
        case QDomNode::TextNode:
            if (!knoten.parentNode().isElement())
                return false;
            aus.schreibe(knoten.nodeValue(), Art::Text);
            break;
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction anweisung = knoten.toProcessingInstruction();
            aus.schreibe("<?");
            aus.schreibe(anweisung.target(), Art::Roh);
            aus.schreibe(' ');
            aus.schreibe(anweisung.data(), Art::Roh);
            aus.schreibe("?>\n");
            break;
        }
        default:
            return false;
        }
        // The next node: a sibling, else the closing tags of the elements
        // that are done.
        for (;;) {
            if (stapel.empty())
                return true;
            Offen &oben = stapel.back();
            oben.kind = oben.kind.nextSibling();
            if (!oben.kind.isNull()) {
                knoten = oben.kind;
                break;
            }
            aus.schreibe("</");
            aus.schreibe(oben.element.tagName(), Art::Roh);
            aus.schreibe('>');
            stapel.pop_back();
        }
    }
}

} // namespace

QByteArray Tz::xmlToUtf8(const QDomDocument &dokument, bool *selbst)
{
    if (selbst)
        *selbst = false;
    if (!dokument.doctype().name().isEmpty() || !schreibtUtf8(dokument))
        return dokument.toByteArray(-1);
    Schreiber aus;
    for (QDomNode knoten = dokument.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling()) {
        if (!schreibeKnoten(aus, knoten))
            return dokument.toByteArray(-1);
    }
    if (selbst)
        *selbst = true;
    return aus.ergebnis();
}
