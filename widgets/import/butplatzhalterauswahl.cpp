/*
 * Offers a sorted list of placeholders in a modal dialog and emits the text of the chosen one.
 * setPlatzhalter fills the list that slotClicked reads; while it is empty, a click shows the hint
 * text instead of the dialog, and a cancelled dialog emits nothing.
 */
#include "widgets/import/butplatzhalterauswahl.h"

#include "utils/tzicons.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/infobox.h"

#include <algorithm>

ButPlatzhalterAuswahl::ButPlatzhalterAuswahl(QWidget *parent) : QPushButton(parent)
{
    setIcon(Tz::getIcon(Tz::IconPlatzhalter));
    setText(QString());
    setHinweis(QString());
    connect(this, &QPushButton::clicked, this, &ButPlatzhalterAuswahl::slotClicked);
}

ButPlatzhalterAuswahl::~ButPlatzhalterAuswahl() = default;

void ButPlatzhalterAuswahl::clearPlatzhalter()
{
    m_platzhalter.clear();
}

void ButPlatzhalterAuswahl::setPlatzhalter(const QList<TzTextTripel> &platzhalter)
{
    m_platzhalter = platzhalter;
    std::sort(m_platzhalter.begin(), m_platzhalter.end());
}

void ButPlatzhalterAuswahl::setHinweis(const QString &hinweis)
{
    m_hinweis = hinweis.isEmpty() ? tr("Es stehen keine Platzhalter zur Auswahl") : hinweis;
}

void ButPlatzhalterAuswahl::slotClicked()
{
    if (m_platzhalter.isEmpty()) {
        InfoBox::showWarnung(m_hinweis, QString(), QString(), QString(), 0, -1);
        return;
    }
    const QStringList spalten = {tr("Nummer"), tr("Beschreibung"), tr("Platzhalter")};
    QList<QPair<int, QStringList>> zeilen;
    // The hidden number of a row is the entry's index in the sorted list, so the dialog's answer
    // leads straight back to the entry.
    for (int i = 0; i < m_platzhalter.size(); ++i)
        zeilen.append(qMakePair(i, QStringList{m_platzhalter.at(i).first, m_platzhalter.at(i).second}));

    DlgNummerNamenAuswahl dialog(tr("Zur Verfügung stehende Werte"), spalten, zeilen, this);
    dialog.setNummerAusblenden(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // -1 is the answer asked for when no row is chosen; the range test below then drops it.
    const int nummer = dialog.getNummer(-1);
    if (nummer >= 0 && nummer < m_platzhalter.size())
        emit platzhalterSelected(m_platzhalter.at(nummer).second);
}
