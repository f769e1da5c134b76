// Search of TzTable: Ctrl+F / Ctrl+G through the search dialog and the
// full-text row filter.

#include "widgets/views/tztable.h"

#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/views/dlgtztablesuche.h"

#include <QHeaderView>

namespace {

// The text as the search compares it under the table's comparison mode:
// mode 1 keeps only digits and the letters a to z, mode 2 first spells
// accented letters out ("ä" -> "ae"), so that "Müller" finds "MUELLER".
QString normalisiert(const QString &text, int modus)
{
    switch (modus) {
    case 1:
        return Tz::getSuchString(1, text);
    case 2:
        return Tz::getSuchString(1, Tz::replaceDiakritika(text));
    default:
        return text;
    }
}

// The search word under the mode; a word that the mode would wipe out
// completely (only punctuation) is searched as typed.
QString suchwortFuer(const QString &wort, int &modus)
{
    const QString ergebnis = normalisiert(wort, modus);
    if (!ergebnis.isEmpty())
        return ergebnis;
    modus = 0;
    return wort;
}

} // namespace

void TzTable::setSucheStrgFEnabled(bool enabled)
{
    m_ctrlFSearchEnabled = enabled;
}

void TzTable::setSuchModus(int modus)
{
    m_searchNormalisation = modus;
}

void TzTable::slotSucheStrgF(bool weiter_suchen)
{
    const int column = currentColumn();
    if (!hasFocus() || rowCount() < 1 || columnCount() < 1 || column < 0 || isColumnHidden(column))
        return;
    const QString caption = m_model->getColumnName(column);
    QHeaderView *header = horizontalHeader();

    int startRow = currentRow();
    int startVisual = header->visualIndex(column);
    if (!weiter_suchen) {
        DlgTzTableSuche dialog(caption, m_lastSearchText, m_searchScope, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m_lastSearchText = dialog.getSuchwort();
        m_searchScope = dialog.getScope();
    } else {
        if (m_lastSearchText.isEmpty())
            return;
        if (m_searchScope == 0) {
            ++startVisual;
            if (startVisual >= header->count()) {
                startVisual = 0;
                ++startRow;
            }
        } else {
            ++startRow;
        }
    }

    int modus = m_searchNormalisation;
    const QString wort = suchwortFuer(m_lastSearchText, modus).toLower();

    // The start row first, then the rows below it, then once around from the
    // top up to the row above the start row.
    QList<int> rows;
    if (startRow < rowCount()) {
        for (int row = startRow; row < rowCount(); ++row)
            rows.append(row);
        for (int row = 0; row < startRow; ++row)
            rows.append(row);
    } else {
        startVisual = 0;
        for (int row = 0; row < rowCount(); ++row)
            rows.append(row);
    }

    for (int row : qAsConst(rows)) {
        if (isRowHidden(row))
            continue;
        QList<int> columns;
        if (m_searchScope == 1) {
            columns.append(column);
        } else {
            const int firstVisual = row == startRow ? startVisual : 0;
            for (int visual = firstVisual; visual < header->count(); ++visual)
                columns.append(header->logicalIndex(visual));
        }
        for (int logical : qAsConst(columns)) {
            if (logical < 0 || isColumnHidden(logical))
                continue;
            const QString text = normalisiert(getItem(row, logical)->getText(), modus);
            if (text.contains(wort, Qt::CaseInsensitive)) {
                clearSelection();
                setCurrentCell(row, logical);
                return;
            }
        }
    }

    if (m_searchScope == 0)
        InfoBox::showInformation(
            tr("Das Suchwort \"%1\" konnte in der Tabelle nicht gefunden werden.").arg(m_lastSearchText));
    else
        InfoBox::showInformation(tr("Das Suchwort \"%1\" konnte in der Spalte \"%2\" nicht gefunden werden.")
                                     .arg(m_lastSearchText, caption));
}

void TzTable::slotVolltextSuche(QString suchmuster)
{
    filterRows(suchmuster, QSet<int>(), QSet<int>());
}

void TzTable::filterRows(const QString &pattern, const QSet<int> &searchedHiddenColumns,
                         const QSet<int> &untouchedRows)
{
    // A large table is repainted once, not once per hidden row.
    setUpdatesEnabled(false);

    bool istZahl = false;
    const int zahl = pattern.toInt(&istZahl, 10);
    int modus = m_searchNormalisation;
    const QString muster = suchwortFuer(pattern, modus);

    QList<int> columns;
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column) || searchedHiddenColumns.contains(column))
            columns.append(column);
    }

    for (int row = 0; row < rowCount(); ++row) {
        if (untouchedRows.contains(row))
            continue;
        bool treffer = muster.isEmpty();
        for (int i = 0; !treffer && i < columns.size(); ++i) {
            const TzItem *item = getItem(row, columns.at(i));
            if (istZahl && item->getTyp() == TzItem::TypInteger
                && static_cast<const TzItemInteger *>(item)->getInteger() == zahl)
                treffer = true;
            else
                treffer = normalisiert(item->getText(), modus).contains(muster, Qt::CaseInsensitive);
        }
        setRowHidden(row, !treffer);
    }

    setUpdatesEnabled(true);
    clearSelection();
}
