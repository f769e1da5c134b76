/*
 * Keeps the outcome of an import line by line and turns it into a summary sentence and a
 * tab-separated text. Lines sent as queries are held by index and start as Offen; setImportiert,
 * setNichtImportiert or schliesseAb then settle them, while lines that were never asked sit in a
 * separate list with a fixed result. Hints, notes and add-on offers are kept apart under the same
 * index, so addAnfrage has to come before them. getZeilen brings both stores together, and toText
 * builds on it.
 */
#include "client/kordoimportbericht.h"

#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QStringList>

#include <algorithm>

// Moves one line between two counters, so their sum stays the number of lines held. With alt equal
// to neu nothing changes in the end.
void KordoImportBericht::zaehleUm(Ergebnis alt, Ergebnis neu)
{
    --m_anzahl[alt];
    ++m_anzahl[neu];
}

void KordoImportBericht::addAnfrage(int index, const Zeile &zeile)
{
    Zeile offen = zeile;
    offen.ergebnis = Offen;
    auto it = m_anfragen.find(index);
    if (it != m_anfragen.end()) {
        // An index filed again replaces its line and is open once more. The old result has to be
        // read before the line is overwritten, or the wrong counter would go down.
        zaehleUm(it->ergebnis, Offen);
        *it = offen;
        return;
    }
    m_anfragen.insert(index, offen);
    ++m_anzahl[Offen];
}

void KordoImportBericht::addZeile(const Zeile &zeile)
{
    m_zeilen.append(zeile);
    ++m_anzahl[zeile.ergebnis];
}

void KordoImportBericht::addHinweis(int index, const QString &hinweis)
{
    // A hint for an unknown index, an empty one or a repeated one is dropped. An entry in
    // m_hinweise therefore holds at least one text, which setImportiert relies on to tell
    // Abweichend from Importiert.
    if (m_anfragen.contains(index) && !hinweis.isEmpty() && !m_hinweise.value(index).contains(hinweis))
        m_hinweise[index].append(hinweis);
}

void KordoImportBericht::addNotiz(int index, const QString &notiz)
{
    if (m_anfragen.contains(index) && !notiz.isEmpty() && !m_notizen.value(index).contains(notiz))
        m_notizen[index].append(notiz);
}

void KordoImportBericht::setImportiert(int index, const QString &hinweis)
{
    auto it = m_anfragen.find(index);
    if (it == m_anfragen.end())
        return;
    // Filed before the list is read, so that this hint counts along with earlier ones. A quantity
    // cell of "0" already left a hint when the file was read, so that line becomes Abweichend even
    // when hinweis is empty here.
    addHinweis(index, hinweis);
    const QStringList hinweise = m_hinweise.value(index);
    const Ergebnis neu = hinweise.isEmpty() ? Importiert : Abweichend;
    // The line need not be open: one marked NichtImportiert moves over too, and its reason is
    // replaced by the hints.
    zaehleUm(it->ergebnis, neu);
    it->ergebnis = neu;
    it->grund = hinweise.join(QStringLiteral("; "));
}

void KordoImportBericht::setNichtImportiert(int index, const QString &grund)
{
    auto it = m_anfragen.find(index);
    if (it == m_anfragen.end() || it->ergebnis != Offen)
        return;
    zaehleUm(Offen, NichtImportiert);
    it->ergebnis = NichtImportiert;
    it->grund = grund;
}

void KordoImportBericht::schliesseAb(const QString &grund)
{
    for (auto it = m_anfragen.begin(); it != m_anfragen.end(); ++it) {
        if (it->ergebnis == Offen) {
            zaehleUm(Offen, NichtImportiert);
            it->ergebnis = NichtImportiert;
            it->grund = grund;
            if (it->zeile > 0 && (m_abbruchZeile == 0 || it->zeile < m_abbruchZeile))
                m_abbruchZeile = it->zeile;
        }
    }
}

void KordoImportBericht::addZusatzAngebot(int index, const QList<int> &ids)
{
    // An empty list creates no entry, because the summary takes the size of m_zusatz as the number
    // of lines with offers.
    if (m_anfragen.contains(index) && !ids.isEmpty())
        m_zusatz[index].append(ids);
}

QSet<int> KordoImportBericht::getZusatzIds() const
{
    QSet<int> ids;
    for (const QList<int> &liste : m_zusatz)
        ids.unite(QSet<int>(liste.cbegin(), liste.cend()));
    return ids;
}

void KordoImportBericht::addNachsatz(const QString &text)
{
    if (!text.isEmpty())
        m_nachsaetze.append(text);
}

QList<KordoImportBericht::Zeile> KordoImportBericht::getZeilen() const
{
    QList<Zeile> alle = m_zeilen;
    for (auto it = m_anfragen.cbegin(); it != m_anfragen.cend(); ++it) {
        Zeile zeile = it.value();
        QStringList hinweise = m_notizen.value(it.key());
        const QList<int> zusatz = m_zusatz.value(it.key());
        if (!zusatz.isEmpty()) {
            QStringList namen;
            for (const int id : zusatz)
                namen << m_zusatzNamen.value(id, tr("Artikel-ID %1").arg(id));
            // Works on names, not ids: an id offered twice, or two ids with the same name, is
            // listed once.
            namen.removeDuplicates();
            hinweise << tr("Zusatzartikel angeboten, ohne interaktive Auswahl nicht übernommen: %1")
                            .arg(namen.join(QStringLiteral(", ")));
        }
        // Only notes and offers go here. Hints reach the report through grund, which setImportiert
        // fills, so those of a line left out do not show.
        zeile.hinweis = hinweise.join(QStringLiteral("; "));
        alle.append(zeile);
    }
    // Lines without a number (0) come first. Among equal numbers the sort keeps the order built
    // above: unasked lines, then queries by index.
    std::stable_sort(alle.begin(), alle.end(), [](const Zeile &a, const Zeile &b) { return a.zeile < b.zeile; });
    return alle;
}

int KordoImportBericht::getAnzahl(Ergebnis ergebnis) const
{
    // The range check keeps a value outside the enum from reading past the array.
    return ergebnis >= Importiert && ergebnis <= Offen ? m_anzahl[ergebnis] : 0;
}

QString KordoImportBericht::getZusammenfassung() const
{
    const int abweichend = getAnzahl(Abweichend);
    const int importiert = getAnzahl(Importiert) + abweichend;
    // Open lines count as not taken, so the total is complete even before schliesseAb. With 5
    // Importiert, 2 Abweichend, 1 NichtImportiert and 1 Offen, the text speaks of 7 out of 9
    // lines.
    const int nicht = getAnzahl(NichtImportiert) + getAnzahl(Offen);
    QString text = Tz::getAnzahlText(importiert + nicht, tr("%1 von 1 Zeile wurde in den Warenkorb übernommen."),
                                     tr("%1 von %d Zeilen wurden in den Warenkorb übernommen."))
                       .arg(Tz::insertTausenderTrenner(importiert, Tz::getTausenderTrenner()));
    if (abweichend > 0)
        text += QLatin1Char(' ')
                + tr("%1 davon anders als in der Quelle angegeben.")
                      .arg(Tz::insertTausenderTrenner(abweichend, Tz::getTausenderTrenner()));
    if (nicht > 0)
        text += QLatin1Char(' ')
                + Tz::getAnzahlText(nicht, tr("1 Zeile wurde nicht übernommen."),
                                    tr("%d Zeilen wurden nicht übernommen."));
    if (!m_zusatz.isEmpty())
        text += QLatin1Char(' ')
                + Tz::getAnzahlText(int(m_zusatz.size()),
                                    tr("Zu 1 Zeile wurden Zusatzartikel angeboten; ohne interaktive Auswahl wurden "
                                       "sie nicht übernommen."),
                                    tr("Zu %d Zeilen wurden Zusatzartikel angeboten; ohne interaktive Auswahl wurden "
                                       "sie nicht übernommen."));
    if (m_abbruchZeile > 0)
        text += QLatin1Char(' ') + tr("Abgebrochen: Ab Zeile %1 wurde nichts mehr übernommen.").arg(m_abbruchZeile);
    for (const QString &nachsatz : m_nachsaetze)
        text += QLatin1Char(' ') + nachsatz;
    return text;
}

QString KordoImportBericht::getErgebnisText(Ergebnis ergebnis)
{
    switch (ergebnis) {
    case Importiert:
        return tr("Übernommen");
    case Abweichend:
        return tr("Abweichend übernommen");
    case NichtImportiert:
    // An open line reads the same as one left out, in step with the summary's count.
    case Offen:
        return tr("Nicht übernommen");
    }
    return QString();
}

QString KordoImportBericht::toText() const
{
    QStringList zeilen{getZusammenfassung(),
                       QStringList{tr("Zeile"), tr("Artikelnummer"), tr("Hersteller"), tr("Menge"), tr("Ergebnis"),
                                   tr("Grund")}
                           .join(QLatin1Char('\t'))};
    for (const Zeile &zeile : getZeilen()) {
        if (!isZuMelden(zeile))
            continue;
        // A line number of 0 becomes an empty cell, which keeps the columns aligned with the
        // header.
        zeilen << QStringList{zeile.zeile > 0 ? QString::number(zeile.zeile) : QString(), zeile.nummer,
                              zeile.hersteller, zeile.menge, getErgebnisText(zeile.ergebnis), getGrundText(zeile)}
                      .join(QLatin1Char('\t'));
    }
    return zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString KordoImportBericht::getGrundText(const Zeile &zeile)
{
    if (zeile.grund.isEmpty())
        return zeile.hinweis;
    if (zeile.hinweis.isEmpty())
        return zeile.grund;
    return zeile.grund + QStringLiteral("; ") + zeile.hinweis;
}
