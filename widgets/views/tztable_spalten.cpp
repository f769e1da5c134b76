// Column settings and profiles of TzTable: the arrangement of the columns
// kept in the settings store, and the column profiles the column settings
// dialog edits.
//
// The stored layout is read by other code of the client as well (the settings
// migration rewrites the "visible" list), so key names and value forms stay
// exactly as they are: string lists of column key names and one int per
// fixed-width column.

#include "widgets/views/tztable.h"

#include "utils/tzsettings.h"

#include <QHeaderView>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString GruppeTzTable = QStringLiteral("TzTable");
const QString KeyOrder = QStringLiteral("order");
const QString KeyVisible = QStringLiteral("visible");
const QString KeySortierung = QStringLiteral("sortierung");
const QString GruppeFesteBreiten = QStringLiteral("festespaltenbreiten");
const QString Aufsteigend = QStringLiteral("Aufsteigend");
const QString Absteigend = QStringLiteral("Absteigend");
const QChar Trenner = QLatin1Char('|');

const QString JsonName = QStringLiteral("name");
const QString JsonReihenfolge = QStringLiteral("reihenfolge");
const QString JsonSichtbar = QStringLiteral("sichtbar");
const QString JsonAnzeigenamen = QStringLiteral("anzeigenamen");
const QString JsonSpaltenbreiten = QStringLiteral("spaltenbreiten");

QList<int> sortiert(const QSet<int> &spalten)
{
    QList<int> liste = spalten.values();
    std::sort(liste.begin(), liste.end());
    return liste;
}

// Opens "TzTable"/<name> of the store for the lifetime of the object, so that
// no early return leaves a group open behind the store's other users.
class TabellenGruppe
{
public:
    explicit TabellenGruppe(const QString &settingsName)
        : m_settings(TzSettings::instance())
    {
        m_settings->beginGroup(GruppeTzTable);
        m_settings->beginGroup(settingsName);
    }
    ~TabellenGruppe()
    {
        m_settings->endGroup();
        m_settings->endGroup();
    }
    TabellenGruppe(const TabellenGruppe &) = delete;
    TabellenGruppe &operator=(const TabellenGruppe &) = delete;

    TzSettings *operator->() const { return m_settings; }

private:
    TzSettings *m_settings;
};

} // namespace

// ---------------------------------------------------------------- switching on, loading, saving

void TzTable::initColumnSettings(const QString &name, const QSet<int> &selectable, const QSet<int> &defaultVisible,
                                 const QSet<int> &alwaysVisible)
{
    m_settingsEnabled = true;
    m_settingsName = name;
    m_selectableColumns = selectable;
    // A table set up twice keeps the defaults of its first set-up.
    if (m_defaultVisibleColumns.isEmpty())
        m_defaultVisibleColumns = defaultVisible;
    m_alwaysVisibleColumns = alwaysVisible;
    loadColumnSettings();

    disconnect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TzTable::slotColumnMoved);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TzTable::slotColumnMoved);
}

void TzTable::loadColumnSettings()
{
    QHeaderView *header = horizontalHeader();
    const bool headerBlocked = header->blockSignals(true);
    const bool tableBlocked = blockSignals(true);

    QStringList order;
    QStringList visible;
    {
        TabellenGruppe settings(getSettingsName());
        order = settings->getStringList(KeyOrder);
        visible = settings->getStringList(KeyVisible);
    }

    // A stored list that names no column of this table (damaged, or written
    // by a table with other columns) counts as absent; names of columns that
    // no longer exist are left out of an otherwise usable list.
    QList<int> reihenfolge = getColumnsFromKeyNames(order);
    if (reihenfolge.isEmpty())
        reihenfolge = getStandardReihenfolge();
    applyColumnOrder(reihenfolge);

    const QList<int> sichtbar = getColumnsFromKeyNames(visible);
    applyColumnVisibility(sichtbar.isEmpty() ? getStandardSichtbareSpalten()
                                             : QSet<int>(sichtbar.cbegin(), sichtbar.cend()));

    m_fixedColumnWidths = getColumnFestBreitenFromSettings();

    blockSignals(tableBlocked);
    header->blockSignals(headerBlocked);
}

void TzTable::saveColumnSettings()
{
    if (!m_settingsEnabled)
        return;
    const QStringList order = getKeyNamesInVisualOrder();
    const QStringList visible = getVisibleKeyNames();

    QStringList sortierung;
    for (const TzTableModel::SortKey &key : m_model->getSortierungsListe()) {
        if (key.first < 0 || key.first >= columnCount())
            continue;
        sortierung.append(getColumnKeyName(key.first) + Trenner
                          + (key.second == Qt::DescendingOrder ? Absteigend : Aufsteigend));
    }

    TabellenGruppe settings(getSettingsName());
    settings->setStringList(KeyOrder, order);
    // With every column hidden the last usable list stays, so that the next
    // start shows columns again.
    if (!visible.isEmpty())
        settings->setStringList(KeyVisible, visible);
    settings->beginGroup(GruppeFesteBreiten);
    for (int column = 0; column < columnCount(); ++column) {
        const auto fixed = m_fixedColumnWidths.constFind(column);
        if (fixed != m_fixedColumnWidths.constEnd())
            settings->setInt(getColumnKeyName(column), fixed.value());
        else
            settings->remove(getColumnKeyName(column));
    }
    settings->endGroup();
    settings->setStringList(KeySortierung, sortierung);
    // The layout must be on disk even when the program does not end cleanly.
    settings->sync();
}

QMap<int, int> TzTable::getColumnFestBreitenFromSettings() const
{
    QMap<int, int> breiten;
    // A table without column settings reads nothing from the store.
    if (!m_settingsEnabled)
        return breiten;
    TabellenGruppe settings(getSettingsName());
    settings->beginGroup(GruppeFesteBreiten);
    for (int column = 0; column < columnCount(); ++column) {
        const int breite = settings->getInt(getColumnKeyName(column), 0);
        if (breite > 0)
            breiten.insert(column, breite);
    }
    settings->endGroup();
    return breiten;
}

void TzTable::slotHorizontalHeaderMouseReleased()
{
    // The user may have dragged the border of a fixed-width column: the new
    // width becomes its fixed width.
    bool geaendert = false;
    for (auto it = m_fixedColumnWidths.begin(); it != m_fixedColumnWidths.end(); ++it) {
        const int column = it.key();
        if (column >= columnCount() || isColumnHidden(column))
            continue;
        const int breite = columnWidth(column);
        if (breite != it.value()) {
            it.value() = breite;
            geaendert = true;
        }
    }
    if (geaendert)
        saveColumnSettings();
}

// ---------------------------------------------------------------- the steps

void TzTable::applyColumnOrder(const QList<int> &reihenfolge)
{
    QHeaderView *header = horizontalHeader();
    const bool blocked = header->blockSignals(true);
    // Unknown and repeated columns are left out first: swapping a column a
    // second time would undo its first place.
    QList<int> spalten;
    for (int column : reihenfolge) {
        if (column >= 0 && column < columnCount() && !spalten.contains(column))
            spalten.append(column);
    }
    for (int position = 0; position < spalten.size(); ++position) {
        const int von = header->visualIndex(spalten.at(position));
        if (von != position)
            header->swapSections(position, von);
    }
    header->blockSignals(blocked);
}

void TzTable::applyColumnVisibility(const QSet<int> &sichtbar)
{
    for (int column = 0; column < columnCount(); ++column) {
        const bool zeigen = (sichtbar.contains(column) && isSpalteWaehlbar(column)) || isSpalteImmerSichtbar(column);
        setColumnHidden(column, !zeigen);
    }
}

void TzTable::applyColumnNames(const QMap<int, QString> &anzeigenamen)
{
    for (int column = 0; column < columnCount(); ++column) {
        const auto name = anzeigenamen.constFind(column);
        m_model->setColumnName(column, name != anzeigenamen.constEnd() ? name.value()
                                                                       : getDefaultColumnName(column, true));
    }
}

QStringList TzTable::getKeyNamesInVisualOrder() const
{
    QStringList namen;
    const QHeaderView *header = horizontalHeader();
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        if (column >= 0 && column < columnCount())
            namen.append(getColumnKeyName(column));
    }
    return namen;
}

QStringList TzTable::getVisibleKeyNames() const
{
    QStringList namen;
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            namen.append(getColumnKeyName(column));
    }
    return namen;
}

int TzTable::getColumnFromKeyName(const QString &keyName) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (getColumnKeyName(column) == keyName)
            return column;
    }
    return -1;
}

QList<int> TzTable::getColumnsFromKeyNames(const QStringList &keyNames) const
{
    // A name that matches no column is left out rather than read as column
    // 0: that would show or move a column the user never chose.
    QList<int> spalten;
    for (const QString &name : keyNames) {
        const int column = getColumnFromKeyName(name);
        if (column >= 0 && !spalten.contains(column))
            spalten.append(column);
    }
    return spalten;
}

// ---------------------------------------------------------------- profiles

QJsonDocument TzTable::getSpaltenProfilJson(const SpaltenProfil &profil) const
{
    QStringList reihenfolge;
    for (int column : profil.reihenfolge)
        reihenfolge.append(getColumnKeyName(column));
    QStringList sichtbar;
    for (int column : sortiert(profil.sichtbar))
        sichtbar.append(getColumnKeyName(column));
    QStringList anzeigenamen;
    for (auto it = profil.anzeigenamen.cbegin(); it != profil.anzeigenamen.cend(); ++it)
        anzeigenamen << getColumnKeyName(it.key()) << it.value();
    QStringList spaltenbreiten;
    for (auto it = profil.spaltenbreiten.cbegin(); it != profil.spaltenbreiten.cend(); ++it)
        spaltenbreiten << getColumnKeyName(it.key()) << QString::number(it.value());

    QJsonObject objekt;
    objekt.insert(JsonName, profil.name);
    objekt.insert(JsonReihenfolge, reihenfolge.join(Trenner));
    objekt.insert(JsonSichtbar, sichtbar.join(Trenner));
    objekt.insert(JsonAnzeigenamen, anzeigenamen.join(Trenner));
    objekt.insert(JsonSpaltenbreiten, spaltenbreiten.join(Trenner));
    return QJsonDocument(objekt);
}

TzTable::SpaltenProfil TzTable::getSpaltenProfilFromJson(const QJsonDocument &dokument) const
{
    const QJsonObject objekt = dokument.object();
    const auto teile = [&objekt](const QString &member) {
        return objekt.value(member).toString().split(Trenner, Qt::KeepEmptyParts);
    };

    SpaltenProfil profil;
    profil.name = objekt.value(JsonName).toString();
    profil.reihenfolge = getColumnsFromKeyNames(teile(JsonReihenfolge));
    const QList<int> sichtbar = getColumnsFromKeyNames(teile(JsonSichtbar));
    profil.sichtbar = QSet<int>(sichtbar.cbegin(), sichtbar.cend());

    const QStringList breiten = teile(JsonSpaltenbreiten);
    for (int i = 0; i + 1 < breiten.size(); i += 2) {
        const int column = getColumnFromKeyName(breiten.at(i));
        bool zahl = false;
        const int breite = breiten.at(i + 1).toInt(&zahl);
        if (column >= 0 && zahl && breite > 0)
            profil.spaltenbreiten.insert(column, breite);
    }
    const QStringList namen = teile(JsonAnzeigenamen);
    for (int i = 0; i + 1 < namen.size(); i += 2) {
        const int column = getColumnFromKeyName(namen.at(i));
        if (column >= 0)
            profil.anzeigenamen.insert(column, namen.at(i + 1));
    }
    return profil;
}

TzTable::SpaltenProfil TzTable::getAktuellesSpaltenProfil() const
{
    SpaltenProfil profil;
    const QHeaderView *header = horizontalHeader();
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        if (column >= 0 && column < columnCount())
            profil.reihenfolge.append(column);
    }
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            profil.sichtbar.insert(column);
        profil.anzeigenamen.insert(column, m_model->getColumnName(column));
    }
    profil.spaltenbreiten = getColumnFestBreitenFromSettings();
    return profil;
}

void TzTable::applySpaltenProfil(const SpaltenProfil &profil)
{
    applyColumnVisibility(profil.sichtbar);
    applyColumnOrder(profil.reihenfolge);
    applyColumnNames(profil.anzeigenamen);
    m_fixedColumnWidths = profil.spaltenbreiten;
    adjustAllColumns(0, -1);
    saveColumnSettings();
}

TzTable::SpaltenProfil TzTable::getStandardSpaltenProfil() const
{
    return SpaltenProfil();
}

QList<TzTable::SpaltenProfil> TzTable::getGespeicherteSpaltenProfile() const
{
    // Named profiles are not kept; only the live arrangement is stored.
    return QList<SpaltenProfil>();
}

// ---------------------------------------------------------------- answers of the base table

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

// ---------------------------------------------------------------- sorting

void TzTable::resortKeepSelection()
{
    const QSet<int> ids = m_model->getRowIds(getSelectedRows());
    m_model->resort();
    selectRows(m_model->getRowsOfIds(ids));
}
