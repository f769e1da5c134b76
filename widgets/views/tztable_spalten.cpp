// Column settings and profiles of TzTable: the arrangement of the columns
// kept in the settings store, and the column profiles the column settings
// dialog edits.

#include "widgets/views/tztable.h"

QJsonDocument TzTable::getSpaltenProfilJson(const SpaltenProfil &) const
{
    // Not built yet.
    return QJsonDocument();
}

TzTable::SpaltenProfil TzTable::getSpaltenProfilFromJson(const QJsonDocument &) const
{
    // Not built yet.
    return SpaltenProfil();
}

QSet<int> TzTable::getStandardSichtbareSpalten() const
{
    return m_defaultVisibleColumns;
}

QString TzTable::getDefaultColumnName(int column, bool) const
{
    return m_model->getColumnName(column);
}

bool TzTable::isSpalteWaehlbar(int column) const
{
    return m_selectableColumns.contains(column);
}

QSet<int> TzTable::getWaehlbareSpalten() const
{
    return m_selectableColumns;
}

bool TzTable::isSpalteImmerSichtbar(int column) const
{
    return m_settingsEnabled && m_alwaysVisibleColumns.contains(column);
}

QSet<int> TzTable::getImmerSichtbareSpalten() const
{
    return m_alwaysVisibleColumns;
}

bool TzTable::isSpaltenBreiteAutomatisch(int column) const
{
    return !m_fixedColumnWidths.contains(column);
}

QString TzTable::getColumnKeyName(int column) const
{
    return QString::number(column);
}

QList<int> TzTable::getStandardReihenfolge() const
{
    QList<int> order;
    for (int column = 0; column < columnCount(); ++column)
        order.append(column);
    return order;
}

QString TzTable::getSettingsName() const
{
    return m_settingsName.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_settingsName;
}

int TzTable::getSpaltenEinstellungsModus() const
{
    return m_settingsEnabled ? 1 : 0;
}

void TzTable::applySpaltenProfil(const SpaltenProfil &)
{
    // Not built yet: the columns stay as they are.
}

TzTable::SpaltenProfil TzTable::getStandardSpaltenProfil() const
{
    return SpaltenProfil();
}

QList<TzTable::SpaltenProfil> TzTable::getGespeicherteSpaltenProfile() const
{
    return QList<SpaltenProfil>();
}

TzTable::SpaltenProfil TzTable::getAktuellesSpaltenProfil() const
{
    // Not built yet.
    return SpaltenProfil();
}

void TzTable::saveColumnSettings()
{
    // Not built yet: nothing is written while column settings are off, and
    // they cannot be switched on so far.
}

void TzTable::slotHorizontalHeaderMouseReleased()
{
}
