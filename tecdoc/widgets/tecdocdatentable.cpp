/*
 * Lays out a nested map as table columns and remembers which cells have vehicles behind them.
 * Plain value lists are first wrapped into the same map with empty vehicle sets, so a single
 * method fills the table. That method stores each non-empty set under its cell position, and a
 * click on the cell's button looks it up there and passes it on by signal.
 */
#include "tecdoc/widgets/tecdocdatentable.h"

#include "utils/tzicons.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Texts that differ only in case count as equal here. The callers sort stably over QMap keys,
// which already come in case-sensitive order, so "ABC" stays before "abc".
bool vorOhneGrossKlein(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

TecDocDatenTable::TecDocDatenTable(QWidget *parent) : TzTable(parent)
{
    setSortingEnabled(false);
    connect(this, &TzTable::buttonClicked, this, &TecDocDatenTable::slotButtonClicked);
}

void TecDocDatenTable::setFahrzeugDaten(const FahrzeugDaten &daten)
{
    QStringList schluessel = daten.keys();
    std::stable_sort(schluessel.begin(), schluessel.end(), vorOhneGrossKlein);

    verticalHeader()->hide();
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(false);

    setColumnCount(schluessel.size());
    for (int col = 0; col < schluessel.size(); ++col) {
        setColumnName(col, schluessel.at(col));
        setColumnType(col, TzItem::TypString);
    }

    for (int col = 0; col < schluessel.size(); ++col) {
        const QMap<QString, QSet<TecDocFahrzeug::FahrzeugID>> werte = daten.value(schluessel.at(col));
        // Columns differ in length, so the row count is raised to the longest one: 3 and 5 values
        // give 5 rows, and the shorter column ends in blank cells.
        if (werte.size() > rowCount())
            setRowCount(werte.size());
        QStringList texte = werte.keys();
        std::stable_sort(texte.begin(), texte.end(), vorOhneGrossKlein);
        for (int row = 0; row < texte.size(); ++row) {
            setString(row, col, texte.at(row));
            const QSet<TecDocFahrzeug::FahrzeugID> fahrzeuge = werte.value(texte.at(row));
            if (!fahrzeuge.isEmpty()) {
                // The key is the cell position, so it is valid only while rows stay where they
                // were written; header sorting would break the link.
                m_buttons.insert(qMakePair(row, col), fahrzeuge);
                setButton(row, col, true, Tz::IconInformationGruen, 11);
            }
        }
    }

    adjustAllColumns(0, -1);
    setOverlayText(rowCount() > 0 ? QString() : tr("Keine Daten vorhanden"));
}

void TecDocDatenTable::setDaten(const QMap<QString, QStringList> &daten)
{
    FahrzeugDaten fahrzeugDaten;
    for (auto it = daten.constBegin(); it != daten.constEnd(); ++it) {
        QMap<QString, QSet<TecDocFahrzeug::FahrzeugID>> &werte = fahrzeugDaten[it.key()];
        for (const QString &wert : it.value())
            werte.insert(wert, QSet<TecDocFahrzeug::FahrzeugID>());
    }
    setFahrzeugDaten(fahrzeugDaten);
}

void TecDocDatenTable::slotButtonClicked(int row, int col)
{
    // A cell without a stored set emits nothing.
    const auto it = m_buttons.constFind(qMakePair(row, col));
    if (it != m_buttons.constEnd() && !it->isEmpty())
        emit wantFahrzeuge(*it);
}
