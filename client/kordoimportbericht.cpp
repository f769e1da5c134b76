#include "client/kordoimportbericht.h"

#include <QStringList>

#include <algorithm>

void KordoImportBericht::addAnfrage(int index, const Zeile &zeile)
{
    Zeile offen = zeile;
    offen.ergebnis = Offen;
    m_anfragen.insert(index, offen);
}

void KordoImportBericht::addZeile(const Zeile &zeile)
{
    m_zeilen.append(zeile);
}

void KordoImportBericht::addHinweis(int index, const QString &hinweis)
{
    if (m_anfragen.contains(index) && !hinweis.isEmpty() && !m_hinweise.value(index).contains(hinweis))
        m_hinweise[index].append(hinweis);
}

void KordoImportBericht::setImportiert(int index, const QString &hinweis)
{
    auto it = m_anfragen.find(index);
    if (it == m_anfragen.end())
        return;
    addHinweis(index, hinweis);
    const QStringList hinweise = m_hinweise.value(index);
    it->ergebnis = hinweise.isEmpty() ? Importiert : Abweichend;
    it->grund = hinweise.join(QStringLiteral("; "));
}

void KordoImportBericht::setNichtImportiert(int index, const QString &grund)
{
    auto it = m_anfragen.find(index);
    if (it == m_anfragen.end() || it->ergebnis != Offen)
        return;
    it->ergebnis = NichtImportiert;
    it->grund = grund;
}

void KordoImportBericht::schliesseAb(const QString &grund)
{
    for (auto it = m_anfragen.begin(); it != m_anfragen.end(); ++it) {
        if (it->ergebnis == Offen) {
            it->ergebnis = NichtImportiert;
            it->grund = grund;
        }
    }
}

QList<KordoImportBericht::Zeile> KordoImportBericht::getZeilen() const
{
    QList<Zeile> alle = m_zeilen;
    alle.append(m_anfragen.values());
    std::stable_sort(alle.begin(), alle.end(), [](const Zeile &a, const Zeile &b) { return a.zeile < b.zeile; });
    return alle;
}

int KordoImportBericht::getAnzahl(Ergebnis ergebnis) const
{
    const auto zaehle = [ergebnis](const Zeile &zeile) { return zeile.ergebnis == ergebnis; };
    return int(std::count_if(m_zeilen.cbegin(), m_zeilen.cend(), zaehle)
               + std::count_if(m_anfragen.cbegin(), m_anfragen.cend(), zaehle));
}

QString KordoImportBericht::getZusammenfassung() const
{
    const int abweichend = getAnzahl(Abweichend);
    const int importiert = getAnzahl(Importiert) + abweichend;
    const int nicht = getAnzahl(NichtImportiert) + getAnzahl(Offen);
    QString text = tr("%1 von %2 Zeilen wurden in den Warenkorb übernommen.").arg(importiert).arg(importiert + nicht);
    if (abweichend > 0)
        text += QLatin1Char(' ') + tr("%1 davon anders als in der Quelle angegeben.").arg(abweichend);
    if (nicht > 0)
        text += QLatin1Char(' ') + tr("%1 Zeilen wurden nicht übernommen.").arg(nicht);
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
        if (zeile.ergebnis == Importiert)
            continue;
        zeilen << QStringList{zeile.zeile > 0 ? QString::number(zeile.zeile) : QString(), zeile.nummer,
                              zeile.hersteller, zeile.menge, getErgebnisText(zeile.ergebnis), zeile.grund}
                      .join(QLatin1Char('\t'));
    }
    return zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
