/*
 * Turns a semicolon-separated text table into the demo's articles, finds them by id, number or
 * EAN, and writes them as the XML elements of a reply. lese starts from an empty object and goes
 * through the table line by line; leseArtikelZeile makes one or more articles of each article
 * line, and verknuepfe links them once they are all there. m_artikel owns the articles, while
 * m_index and m_nummern hold positions in it, so its order must not change after reading. The
 * searches return pointers into that list, which the next lese makes invalid. Prices, weights and
 * stock that the table leaves open come from a hash of the article number, so they stay the same
 * from run to run.
 */
#include "demo/demosortiment.h"

#include "protocol/model/lagerinfo.h"
#include "protocol/model/xmlcodecs.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

// A fixed hash (FNV-1a), so the made-up figures of an article are the same in
// every run and on every machine.
quint32 streuwert(const QString &text)
{
    // The multiplication is meant to overflow: quint32 wraps modulo 2^32 by definition. Another
    // start value, factor or order of the two steps would change every derived price, weight and
    // stock.
    quint32 wert = 2166136261u;
    for (const QChar zeichen : text) {
        wert ^= zeichen.unicode();
        wert *= 16777619u;
    }
    return wert;
}

// Rounds to the nearest multiple of schritt, halves away from zero: 17.46 at a step of 0.10 is
// 174.6 steps, so 175, and gives 17.50. schritt must not be zero.
Preis gerundet(double wert, double schritt)
{
    return Preis(std::round(wert / schritt) * schritt);
}

// The number in braces counted up by schritt, as wide as it was written.
QString gezaehlt(const QString &muster, int schritt)
{
    // Only the first group of digits in braces counts, and the braces go even at step 0. "AB
    // {0098}" at step 3 becomes "AB 0101"; "{99}" at step 1 grows to "100", since the width is
    // only a minimum.
    static const QRegularExpression zahl(QStringLiteral("\\{(\\d+)\\}"));
    const QRegularExpressionMatch treffer = zahl.match(muster);
    if (!treffer.hasMatch())
        return muster;
    const QString ziffern = treffer.captured(1);
    const QString neu = QStringLiteral("%1").arg(ziffern.toLongLong() + schritt, ziffern.size(), 10, QLatin1Char('0'));
    QString ergebnis = muster;
    ergebnis.replace(treffer.capturedStart(), treffer.capturedLength(), neu);
    return ergebnis;
}

// Compares one branch's stock with the quantity asked for and gives the word used in the XML.
// Whatever LagerInfo answers besides Ja and Teilweise counts as "nein".
QString statusKey(const Menge &benoetigt, const Menge &bestand)
{
    switch (LagerInfo::getStatusFuerMenge(benoetigt, bestand)) {
    case LagerInfo::Ja:
        return QStringLiteral("ja");
    case LagerInfo::Teilweise:
        return QStringLiteral("teilweise");
    default:
        return QStringLiteral("nein");
    }
}

} // namespace

// The last tier whose quantity is reached wins, so staffeln must be sorted by rising quantity.
// With tiers from 1, 5 and 10, a quantity of 7 gets the price of tier 5. A quantity below the
// first tier still gets the first price; an article without tiers costs 0.
Preis DemoArtikel::getNettoPreis(const Menge &menge) const
{
    if (staffeln.isEmpty())
        return Preis(0.0);
    Preis preis = staffeln.constFirst().second;
    for (const auto &staffel : staffeln) {
        if (staffel.first.toCent() <= menge.toCent())
            preis = staffel.second;
    }
    return preis;
}

// A branch the article has no entry for counts as having no stock; the caller cannot tell this
// from a stock of 0.
Menge DemoArtikel::getBestand(int filialId) const
{
    for (const Lager &lager : bestaende) {
        if (lager.filialId == filialId)
            return lager.bestand;
    }
    return Menge(0.0);
}

// The table is a Qt resource built into the program. When it cannot be opened the text is null,
// which lese accepts as a table without lines.
QString DemoSortiment::getStandardTabelle()
{
    QFile datei(QStringLiteral(":/demo/sortiment.csv"));
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

// Numbers are compared in this form only, so spaces, punctuation and case do not matter: "ab 12-3"
// and "AB123" both become "AB123". The index keys and the search texts must both go through here,
// or they no longer meet.
QString DemoSortiment::normalisiert(const QString &nummer)
{
    QString kern;
    kern.reserve(nummer.size());
    for (const QChar zeichen : nummer) {
        if (zeichen.isLetterOrNumber())
            kern += zeichen.toUpper();
    }
    return kern;
}

QString DemoSortiment::ean13(qint64 zwoelfStellen)
{
    // Exactly twelve digits are needed for the weights below: a longer number loses its leading
    // digits, a shorter one is padded with zeros.
    const QString ziffern = QStringLiteral("%1").arg(zwoelfStellen % 1000000000000LL, 12, 10, QLatin1Char('0'));
    int summe = 0;
    for (int i = 0; i < 12; ++i)
        summe += ziffern.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The check digit fills the weighted sum up to the next ten; the outer remainder turns 10 into
    // 0. For 912000001001 the sum is 9 + 3 + 2 + 1 + 3 = 18, so the digit is 2.
    return ziffern + QString::number((10 - summe % 10) % 10);
}

Prozent DemoSortiment::getMwst() const
{
    return Prozent(m_mwst);
}

// Null for an unknown id. The pointer leads into m_lieferanten and lasts only until the table is
// read again.
const DemoSortiment::Lieferant *DemoSortiment::findeLieferant(int id) const
{
    for (const Lieferant &lieferant : m_lieferanten) {
        if (lieferant.id == id)
            return &lieferant;
    }
    return nullptr;
}

// The supplier's price follows the article's own tiers: the net price at this quantity times the
// supplier's factor, rounded to 0.01. With 14.40 and a factor of 1.05 it is 15.12.
Preis DemoSortiment::getLieferantenPreis(const DemoArtikel &artikel, const Lieferant &lieferant, const Menge &menge)
{
    return gerundet(artikel.getNettoPreis(menge).toDouble() * lieferant.preisFaktor, 0.01);
}

// Replaces the whole content, so pointers handed out before are invalid even when reading fails.
// The first unreadable line ends it with false; what was read up to there stays in the object,
// without the links of verknuepfe. The "filiale" lines must stand before the article lines,
// because each article gets its stock for the branches known at that moment.
bool DemoSortiment::lese(const QString &tabelle, QString *fehler)
{
    *this = DemoSortiment();
    // Keyed by position in m_artikel. The numbers an article refers to may belong to a later line,
    // so they are only collected here and looked up after the loop.
    QHash<int, QPair<QString, QString>> verweise;
    const QStringList zeilen = tabelle.split(QLatin1Char('\n'));
    for (int nummer = 0; nummer < zeilen.size(); ++nummer) {
        const QString zeile = zeilen.at(nummer).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        // Missing fields are read as empty texts through value(), so a required number that is
        // absent fails its conversion like a misspelt one.
        const QStringList felder = zeile.split(QLatin1Char(';'));
        const QString art = felder.value(0);
        QString meldung;
        bool ok = true;
        if (art == QLatin1String("mwst")) {
            m_mwst = QString(felder.value(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        } else if (art == QLatin1String("filiale")) {
            m_filialen.append({ felder.value(1).toInt(&ok), felder.value(2) });
        } else if (art == QLatin1String("extern")) {
            m_extern = { felder.value(1), felder.value(2).toInt(&ok), felder.value(3) };
        } else if (art == QLatin1String("lieferant")) {
            Lieferant lieferant;
            lieferant.id = felder.value(1).toInt(&ok);
            lieferant.name = felder.value(2);
            lieferant.preisFaktor = QString(felder.value(3)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            lieferant.minuten = felder.value(4).toInt();
            m_lieferanten.append(lieferant);
        } else {
            // Any other first field is taken for the id of an article line, so a mistyped keyword
            // is reported as an unreadable article. One line can add several articles; those from
            // erster on all get the same additional and substitute numbers.
            const int erster = m_artikel.size();
            ok = leseArtikelZeile(felder, &meldung);
            for (int i = erster; ok && i < m_artikel.size(); ++i)
                verweise.insert(i, qMakePair(felder.value(9), felder.value(10)));
        }
        if (!ok) {
            // The number counts from 1 and includes empty and comment lines, so it matches the
            // line in an editor. Line and message are filled in by one arg call, so a "%3" within
            // the line's text is not taken for a placeholder.
            if (fehler)
                *fehler = QStringLiteral("Zeile %1 des Sortiments ist unlesbar: %2 %3")
                              .arg(nummer + 1)
                              .arg(zeile, meldung)
                              .trimmed();
            return false;
        }
    }
    verknuepfe(verweise);
    return true;
}

// Makes anzahl articles of one line, with ids counted up from the first field. fehler must not be
// null here, unlike in lese.
bool DemoSortiment::leseArtikelZeile(const QStringList &felder, QString *fehler)
{
    bool idOk = false;
    bool anzahlOk = false;
    const int ersteId = felder.value(0).toInt(&idOk);
    const int anzahl = felder.value(1).toInt(&anzahlOk);
    const Preis grundpreis = preisFromXml(felder.value(7));
    bool gewichtOk = false;
    const int grundgewicht = felder.value(11).toInt(&gewichtOk);
    // The fields were read before their number is checked, which value() allows. Every line needs
    // twelve fields, a count and a weight of at least 1 and a positive price; an empty additional
    // or substitute field still needs its semicolon.
    if (felder.size() < 12 || !idOk || !anzahlOk || anzahl < 1 || !grundpreis.isValid() || !grundpreis.isPositive()
        || !gewichtOk || grundgewicht < 1) {
        *fehler = QStringLiteral("(Id, Anzahl, Nummern, Hersteller, Beschreibung, Listenpreis, Eigenschaften, "
                                 "Zusatzartikel, Ersatzartikel, Gewicht)");
        return false;
    }
    // Single letters switch something on, and some carry a number: "PTD12,50" gives paketfaehig,
    // the quantity tiers and a pfand of 12,50. Letters are looked for anywhere in the field, so a
    // new one must differ from all those in use.
    const QString eigenschaften = felder.value(8);
    static const QRegularExpression pfandMuster(QStringLiteral("D([0-9]+(,[0-9]+)?)"));
    static const QRegularExpression umweltMuster(QStringLiteral("U([0-9]+(,[0-9]+)?)"));
    static const QRegularExpression beschaffungsMuster(QStringLiteral("Z([0-9]+(,[0-9]+)?)"));
    static const QRegularExpression maximalMuster(QStringLiteral("M([0-9]+)"));
    static const QRegularExpression bestandMuster(QStringLiteral("B([0-9]+)"));
    const QRegularExpressionMatch bestand = bestandMuster.match(eigenschaften);

    for (int k = 0; k < anzahl; ++k) {
        DemoArtikel artikel;
        artikel.id = ersteId + k;
        // The ids of a line are a range that must not touch another line's: after a line with id
        // 100 and count 5, a line beginning at 103 fails. m_index could hold only one of two
        // articles with the same id.
        if (m_index.contains(artikel.id)) {
            *fehler = QStringLiteral("Die Id %1 ist doppelt.").arg(artikel.id);
            return false;
        }
        artikel.artikelnummer = gezaehlt(felder.value(2), k);
        artikel.herstellernummer = gezaehlt(felder.value(3), k);
        artikel.hersteller = felder.value(4);
        artikel.einspeiserId = felder.value(5).toInt();
        artikel.beschreibung = felder.value(6);

        // The hash depends on the article number alone, so renumbering an article also changes its
        // derived price, tiers, weight and stock.
        const quint32 h = streuwert(artikel.artikelnummer);
        // One line's articles vary around its price, the first keeps it.
        const double faktor = anzahl == 1 || k == 0 ? 1.0 : 0.85 + (h % 31) / 100.0;
        // The factor runs from 0.85 to 1.15 in steps of 0.01. With a base price of 20.00 and h %
        // 31 = 10 it is 0.95, which gives 19.00.
        artikel.listenpreis = k == 0 ? grundpreis : gerundet(grundpreis.toDouble() * faktor, 0.10);
        // The net prices are 72, 68 and 64 percent of the list price: 14.40, 13.60 and 12.80 for
        // 20.00.
        const Preis netto1 = gerundet(artikel.listenpreis.toDouble() * 0.72, 0.01);
        const Preis netto2 = gerundet(artikel.listenpreis.toDouble() * 0.68, 0.01);
        const Preis netto3 = gerundet(artikel.listenpreis.toDouble() * 0.64, 0.01);
        // Quantity tiers for some articles only: the client asks for the
        // tier at every lookup of such an article.
        artikel.staffeln = { qMakePair(Menge(1.0), netto1) };
        // The letter T gives tiers to every article of the line; without it, about one in four
        // gets them, and only in lines of several articles. They are appended by rising quantity,
        // as getNettoPreis needs.
        if (eigenschaften.contains(QLatin1Char('T')) || (anzahl > 1 && h % 4 == 1))
            artikel.staffeln << qMakePair(Menge(5.0), netto2) << qMakePair(Menge(10.0), netto3);
        // The id is added to a twelve-digit base, so different ids give different codes as long as
        // they do not run into the leading digits.
        artikel.eancode = ean13(9120000000000LL / 10 + artikel.id);
        // The weight of the kind of part: one line's articles vary a little
        // around it, the first keeps it.
        artikel.gewicht = k == 0 ? grundgewicht : int(grundgewicht * (0.92 + (h % 17) / 100.0));
        artikel.paketfaehig = eigenschaften.contains(QLatin1Char('P'));
        artikel.sperrgut = eigenschaften.contains(QLatin1Char('S'));
        artikel.gefahrgut = eigenschaften.contains(QLatin1Char('G'));
        artikel.altteiltausch = eigenschaften.contains(QLatin1Char('A'));
        const QRegularExpressionMatch pfand = pfandMuster.match(eigenschaften);
        if (pfand.hasMatch())
            artikel.pfand = preisFromXml(pfand.captured(1));
        const QRegularExpressionMatch umwelt = umweltMuster.match(eigenschaften);
        if (umwelt.hasMatch())
            artikel.umweltbeitrag = preisFromXml(umwelt.captured(1));
        const QRegularExpressionMatch beschaffung = beschaffungsMuster.match(eigenschaften);
        if (beschaffung.hasMatch())
            artikel.beschaffungskosten = preisFromXml(beschaffung.captured(1));
        const QRegularExpressionMatch maximal = maximalMuster.match(eigenschaften);
        if (maximal.hasMatch())
            artikel.maximalverkaufsmenge = Menge(maximal.captured(1).toDouble());

        // The first of each substitute pair and the outside-only articles
        // have no stock of their own: that is when substitutes matter.
        const bool ohneBestand = eigenschaften.contains(QLatin1Char('K'))
                                 || (eigenschaften.contains(QLatin1Char('E')) && k % 2 == 0);
        for (int f = 0; f < m_filialen.size(); ++f) {
            // Each branch starts four bits further up in the hash, so the branches differ. The
            // first gets 0 to 11 pieces, the others 0 to 4: for h = 43 the first has 43 % 12 = 7
            // and the second (43 >> 4) % 5 = 2.
            int menge = ohneBestand ? 0 : int((h >> (4 * f)) % (f == 0 ? 12 : 5));
            // A stock given with B replaces the first branch's figure last, so it also holds for
            // articles that would otherwise have none.
            if (f == 0 && bestand.hasMatch())
                menge = bestand.captured(1).toInt();
            artikel.bestaende.append({ m_filialen.at(f).id, Menge(double(menge)) });
        }
        // An article without stock from the branches can always be had from outside; of the
        // others, about every third.
        artikel.extern_ = ohneBestand || h % 3 == 0;

        // The article is appended only at the end of the loop body, so the current size is the
        // position it will get. Nothing may be appended to m_artikel in between.
        m_index.insert(artikel.id, m_artikel.size());
        for (const QString &nummer : { artikel.artikelnummer, artikel.herstellernummer, artikel.eancode }) {
            // Several articles may share a number, so each key has a list of positions. The check
            // keeps an article from being listed twice when two of its own numbers are equal once
            // normalised.
            QList<int> &liste = m_nummern[normalisiert(nummer)];
            if (!liste.contains(m_artikel.size()))
                liste.append(m_artikel.size());
        }
        if (eigenschaften.contains(QLatin1Char('E'))) {
            // Pairs: 0 and 1, 2 and 3, ...; the ids are those of the line.
            const int partner = k % 2 == 0 ? artikel.id + 1 : artikel.id - 1;
            // With an odd count the last article has no partner: for id 200 and count 3, 200 and
            // 201 belong together, while 202 would need 203, which is outside the line.
            if (partner < ersteId + anzahl)
                artikel.ersatzIds.append(partner);
        }
        m_artikel.append(artikel);
    }
    return true;
}

// Runs after all articles are read and only changes them in place, so the pointers from
// findeNummer stay valid meanwhile. Numbers that match no article are passed over without an
// error. A link goes one way: naming a substitute here does not make this article a substitute of
// the other.
void DemoSortiment::verknuepfe(const QHash<int, QPair<QString, QString>> &verweise)
{
    for (auto it = verweise.cbegin(); it != verweise.cend(); ++it) {
        DemoArtikel &artikel = m_artikel[it.key()];
        // Spaces separate the numbers, so a number that contains spaces must be written here
        // without them; findeNummer still finds it, as it ignores them.
        const QStringList zusatz = it.value().first.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &nummer : zusatz) {
            if (const DemoArtikel *ziel = findeNummer(nummer))
                artikel.zusatz.append({ ziel->id, Menge(1.0) });
        }
        const QStringList ersatz = it.value().second.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &nummer : ersatz) {
            const DemoArtikel *ziel = findeNummer(nummer);
            // An article is never its own substitute, and a partner already set by the letter E is
            // not added again.
            if (ziel && ziel->id != artikel.id && !artikel.ersatzIds.contains(ziel->id))
                artikel.ersatzIds.append(ziel->id);
        }
    }
}

// Null for an unknown id; otherwise a pointer into m_artikel, valid until the next lese.
const DemoArtikel *DemoSortiment::findeId(int id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.cend() ? nullptr : &m_artikel.at(it.value());
}

// m_nummern also leads from makers' numbers and EANs to articles, so each position is checked
// again and only a match of the article number counts. If several articles have it, the first in
// the table wins.
const DemoArtikel *DemoSortiment::findeNummer(const QString &nummer) const
{
    const QString kern = normalisiert(nummer);
    for (const int position : m_nummern.value(kern)) {
        if (normalisiert(m_artikel.at(position).artikelnummer) == kern)
            return &m_artikel.at(position);
    }
    return nullptr;
}

// Looks for whole numbers first and then, where needed, for numbers beginning with the text. Exact
// matches come first, the rest follows in table order, and maxTreffer limits both together. A text
// without letters or digits finds nothing.
QList<const DemoArtikel *> DemoSortiment::suche(const QString &muster, bool anfang, const QString &hersteller,
                                                int einspeiserId, int maxTreffer) const
{
    QList<const DemoArtikel *> treffer;
    const QString kern = normalisiert(muster);
    if (kern.isEmpty())
        return treffer;
    // A maker given by name narrows the search when it is one of ours; the
    // catalogue names makers its own way ("MANN-FILTER" for Mann).
    const QString herstellerKern = normalisiert(hersteller);
    // Either name may begin with the other: "MANNFILTER" begins with "MANN", so the catalogue's
    // longer name fits the shorter one of the table.
    const auto herstellerPasst = [&herstellerKern](const DemoArtikel &artikel) {
        const QString eigener = normalisiert(artikel.hersteller);
        return herstellerKern.startsWith(eigener) || eigener.startsWith(herstellerKern);
    };
    // A maker that fits no article at all is ignored instead of emptying the result.
    const bool herstellerBekannt = !herstellerKern.isEmpty()
                                   && std::any_of(m_artikel.cbegin(), m_artikel.cend(), herstellerPasst);
    const auto passt = [&](const DemoArtikel &artikel) {
        // An einspeiserId of 0 or less means no restriction.
        if (einspeiserId > 0 && artikel.einspeiserId != einspeiserId)
            return false;
        return !herstellerBekannt || herstellerPasst(artikel);
    };
    // Every number kind of the exact search (article, maker's number, EAN)
    // is found by the search by beginning too: a scanned EAN typed into the
    // default search names its article, ahead of the prefix's others.
    QList<int> positionen = m_nummern.value(kern);
    std::sort(positionen.begin(), positionen.end());
    for (const int position : positionen) {
        if (passt(m_artikel.at(position)) && treffer.size() < maxTreffer)
            treffer.append(&m_artikel.at(position));
    }
    // Only an exact search with a hit ends here. Without one it goes on to the numbers that begin
    // with the text, just as the search by beginning does.
    if (!anfang && !treffer.isEmpty())
        return treffer;
    // Prefixes are short texts only by mistake: two characters at least.
    if (kern.size() < 2)
        return treffer;
    for (const DemoArtikel &artikel : m_artikel) {
        if (treffer.size() >= maxTreffer)
            break;
        // The exact matches are already in the list. Comparing addresses is enough, because both
        // loops point into the same m_artikel.
        if (!passt(artikel) || treffer.contains(&artikel))
            continue;
        // EANs are left out here: they share their leading digits, so a short beginning would
        // match nearly every article.
        if (normalisiert(artikel.artikelnummer).startsWith(kern)
            || normalisiert(artikel.herstellernummer).startsWith(kern))
            treffer.append(&artikel);
    }
    return treffer;
}

// Needs the complete EAN, but spaces and hyphens in the input do no harm. eancode holds digits
// only and can be compared without normalising it.
QList<const DemoArtikel *> DemoSortiment::sucheEan(const QString &ean) const
{
    QList<const DemoArtikel *> treffer;
    const QString kern = normalisiert(ean);
    for (const DemoArtikel &artikel : m_artikel) {
        if (!kern.isEmpty() && artikel.eancode == kern)
            treffer.append(&artikel);
    }
    return treffer;
}

// Writes one complete "artikel" element at the writer's current place. All its attributes must
// come before the first child element, since QXmlStreamWriter takes attributes only directly after
// a start tag.
void DemoSortiment::schreibe(QXmlStreamWriter &xml, const DemoArtikel &artikel, int anfrageId, const Menge &menge,
                             bool mitLieferanten) const
{
    // A missing or negative quantity counts as one piece. This value, not menge, decides the stock
    // status and the suppliers' prices below.
    const Menge benoetigt = menge.isPositive() ? menge : Menge(1.0);
    const Prozent mwst = getMwst();
    const auto brutto = [&mwst](const Preis &netto) {
        // addProzent changes its object, so it works on a copy. At 20 percent, a net price of
        // 14.40 gives 17.28.
        Preis preis = netto;
        preis.addProzent(mwst);
        return preis.runden(2);
    };
    const auto flag = [](bool wert) { return wert ? QStringLiteral("T") : QStringLiteral("F"); };
    // The branch's stock together with that of the article's substitutes,
    // which the server can deliver in its place.
    const auto ersatzbestand = [this, &artikel](int filialId) {
        // Only direct substitutes count, not the substitutes of those. An article with no stock
        // whose substitute has 4 gives 4.
        Menge summe = artikel.getBestand(filialId);
        for (const int ersatzId : artikel.ersatzIds) {
            if (const DemoArtikel *ersatz = findeId(ersatzId))
                summe = summe + ersatz->getBestand(filialId);
        }
        return summe;
    };

    xml.writeStartElement(QStringLiteral("artikel"));
    xml.writeAttribute(QStringLiteral("anfrageid"), QString::number(anfrageId));
    xml.writeAttribute(QStringLiteral("anfragemenge"), preisToXml(benoetigt));
    xml.writeAttribute(QStringLiteral("id"), QString::number(artikel.id));
    xml.writeAttribute(QStringLiteral("typ"), QStringLiteral("artikel"));
    xml.writeAttribute(QStringLiteral("einspeiserid"), QString::number(artikel.einspeiserId));
    xml.writeAttribute(QStringLiteral("artikelnummer"), artikel.artikelnummer);
    xml.writeAttribute(QStringLiteral("herstellernummer"), artikel.herstellernummer);
    xml.writeAttribute(QStringLiteral("hersteller"), artikel.hersteller);
    xml.writeAttribute(QStringLiteral("beschreibung"), artikel.beschreibung);
    xml.writeAttribute(QStringLiteral("hasonlinelieferant"), flag(false));
    xml.writeAttribute(QStringLiteral("listenpreis"), preisToXmlFixed(artikel.listenpreis));
    // The optional amounts are left out when they are not positive, so a missing attribute stands
    // for none.
    if (artikel.pfand.isPositive())
        xml.writeAttribute(QStringLiteral("pfand"), preisToXmlFixed(artikel.pfand));
    if (artikel.umweltbeitrag.isPositive())
        xml.writeAttribute(QStringLiteral("umweltbeitrag"), preisToXmlFixed(artikel.umweltbeitrag));
    if (artikel.beschaffungskosten.isPositive())
        xml.writeAttribute(QStringLiteral("beschaffungskosten"), preisToXmlFixed(artikel.beschaffungskosten));
    xml.writeAttribute(QStringLiteral("altteiltausch"), flag(artikel.altteiltausch));
    xml.writeAttribute(QStringLiteral("gefahrgut"), flag(artikel.gefahrgut));
    if (artikel.gefahrgut)
        xml.writeAttribute(QStringLiteral("gefahrnummer"), QStringLiteral("80"));
    xml.writeAttribute(QStringLiteral("sperrgut"), flag(artikel.sperrgut));
    xml.writeAttribute(QStringLiteral("paketfaehig"), flag(artikel.paketfaehig));
    xml.writeAttribute(QStringLiteral("kurzfristig_beschaffbar"), flag(artikel.extern_));
    xml.writeAttribute(QStringLiteral("mwst"), prozentToXml(mwst));
    xml.writeAttribute(QStringLiteral("preiseinheit"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("verkaufseinheit"), QStringLiteral("1"));
    if (artikel.maximalverkaufsmenge.isPositive())
        xml.writeAttribute(QStringLiteral("maximalverkaufsmenge"), preisToXml(artikel.maximalverkaufsmenge));
    xml.writeAttribute(QStringLiteral("verpackungseinheit"), QStringLiteral("1"));
    // The attribute only tells whether there are substitutes; the child elements of the same name
    // at the end give their ids.
    xml.writeAttribute(QStringLiteral("ersatzartikel"), flag(!artikel.ersatzIds.isEmpty()));
    xml.writeAttribute(QStringLiteral("einzelgewicht"), gewichtToXml(Gewicht(artikel.gewicht)));
    xml.writeAttribute(QStringLiteral("eancode"), artikel.eancode);
    xml.writeAttribute(QStringLiteral("garantiejahre"), QStringLiteral("2"));
    xml.writeAttribute(QStringLiteral("kalkuliert"), flag(true));
    // The article's own stock is that of the first branch.
    if (!m_filialen.isEmpty()) {
        const int erste = m_filialen.first().id;
        xml.writeAttribute(QStringLiteral("bestand"), preisToXml(artikel.getBestand(erste)));
        xml.writeAttribute(QStringLiteral("ersatzbestand"), preisToXml(ersatzbestand(erste)));
    }

    for (int f = 0; f < m_filialen.size(); ++f) {
        const Filiale &filiale = m_filialen.at(f);
        const Menge bestand = artikel.getBestand(filiale.id);
        xml.writeStartElement(QStringLiteral("lagerinfo"));
        xml.writeAttribute(QStringLiteral("filialid"), QString::number(filiale.id));
        xml.writeAttribute(QStringLiteral("filialname"), filiale.name);
        xml.writeAttribute(QStringLiteral("bestand"), preisToXml(bestand));
        // The status looks at this branch's own stock only, neither at other branches nor at
        // substitutes. With 3 in stock and 5 asked for, it is the partial one.
        const QString status = statusKey(benoetigt, bestand);
        xml.writeAttribute(QStringLiteral("status"), status);
        // A partial stock still gets a delivery time; only a branch with nothing to deliver leaves
        // it out.
        if (status != QLatin1String("nein"))
            xml.writeAttribute(QStringLiteral("lieferdauer"), QString::number(f == 0 ? 90 : 240));
        xml.writeAttribute(QStringLiteral("ersatzbestand"), preisToXml(ersatzbestand(filiale.id)));
        xml.writeAttribute(QStringLiteral("standard"), flag(f == 0));
        xml.writeEndElement();
    }
    // Without an "extern" line in the table the name is empty, and no article shows an outside
    // stock, whatever extern_ says.
    if (artikel.extern_ && !m_extern.name.isEmpty()) {
        xml.writeStartElement(QStringLiteral("externlagerinfo"));
        xml.writeAttribute(QStringLiteral("status"), QStringLiteral("ja"));
        xml.writeAttribute(QStringLiteral("lieferdauer"), QString::number(m_extern.minuten));
        xml.writeAttribute(QStringLiteral("lagername"), m_extern.name);
        xml.writeAttribute(QStringLiteral("meldung"), m_extern.meldung);
        xml.writeEndElement();
    }
    if (mitLieferanten) {
        for (int l = 0; l < m_lieferanten.size(); ++l) {
            const Lieferant &lieferant = m_lieferanten.at(l);
            xml.writeStartElement(QStringLiteral("multiplexerlieferant"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(lieferant.id));
            xml.writeAttribute(QStringLiteral("name"), lieferant.name);
            xml.writeAttribute(QStringLiteral("hinweis"), QString());
            // The price is the one for the quantity asked for, while the tier element below always
            // names quantity 1. A new request is therefore needed for the price at another
            // quantity.
            const Preis preis = getLieferantenPreis(artikel, lieferant, benoetigt);
            xml.writeAttribute(QStringLiteral("nettopreis"), preisToXmlFixed(preis));
            xml.writeStartElement(QStringLiteral("multiplexerstaffel"));
            xml.writeAttribute(QStringLiteral("menge"), QStringLiteral("1"));
            xml.writeEndElement();
            // The supplier's name is part of the hash, so suppliers differ for the same article,
            // yet each gives the same answer every time. About one in four articles is
            // unavailable; the quantity asked for plays no part.
            const bool vorraetig = (streuwert(artikel.artikelnummer + lieferant.name) % 4) != 0;
            xml.writeStartElement(QStringLiteral("multiplexerlagerinfo"));
            xml.writeAttribute(QStringLiteral("status"), vorraetig ? QStringLiteral("ja") : QStringLiteral("nein"));
            // A supplier that cannot deliver names no delivery time, as the
            // branches without stock do.
            if (vorraetig)
                xml.writeAttribute(QStringLiteral("lieferdauer"), QString::number(lieferant.minuten));
            xml.writeAttribute(QStringLiteral("lagername"), lieferant.name);
            xml.writeAttribute(QStringLiteral("meldung"),
                               vorraetig ? QStringLiteral("lieferbar") : QStringLiteral("nicht lieferbar"));
            xml.writeEndElement();
            xml.writeEndElement();
        }
    }
    // All tiers are written, whatever quantity was asked for, each with its net price and the
    // gross price derived from it.
    for (const auto &staffel : artikel.staffeln) {
        xml.writeStartElement(QStringLiteral("staffel"));
        xml.writeAttribute(QStringLiteral("menge"), preisToXml(staffel.first));
        xml.writeAttribute(QStringLiteral("nettopreis"), preisToXmlFixed(staffel.second));
        xml.writeAttribute(QStringLiteral("bruttopreis"), preisToXmlFixed(brutto(staffel.second)));
        xml.writeEndElement();
    }
    for (const DemoArtikel::Zusatz &zusatz : artikel.zusatz) {
        xml.writeStartElement(QStringLiteral("zusatzartikel"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(zusatz.id));
        xml.writeAttribute(QStringLiteral("menge"), preisToXml(zusatz.menge));
        xml.writeEndElement();
    }
    for (const int ersatz : artikel.ersatzIds) {
        xml.writeStartElement(QStringLiteral("ersatzartikel"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(ersatz));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
