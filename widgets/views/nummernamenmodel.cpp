/*
 * Holds numbered entries with their texts and shows those that match a search text as table rows.
 * m_eintraege owns the entries in the order setEintrag addresses them, while m_angezeigt points
 * into it and gives the row order the views see. setEintrag prepares an entry's search text,
 * setSuchText scores the entries with bewerte() and rebuilds the rows, and sortiere() orders them.
 * Row changes outside a reset run between the layout signals, with persistent indexes noted before
 * and remapped after.
 */
#include "widgets/views/nummernamenmodel.h"

#include "utils/tzeingabemuster.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>

namespace {

// Ranks of one search word; a match at position p loses p points, so earlier
// matches rank higher within each kind.
constexpr int scoreNummer = 3000;
// The kinds lie 30 points apart, so position can outweigh kind: a whole word at position 40 gets
// 1050 of these points, a word start at position 5 gets 1055.
constexpr int scoreGanzesWort = 1090;
constexpr int scoreWortAnfang = 1060;
constexpr int scoreWortInnen = 1030;
constexpr int scoreUeberLeerzeichen = 980;

} // namespace

NummerNamenModel::NummerNamenModel(QObject *parent) : QAbstractTableModel(parent) {}

NummerNamenModel::~NummerNamenModel() = default;

QModelIndex NummerNamenModel::index(int row, int column, const QModelIndex &parent) const
{
    // Item views and proxies take a valid index for a cell that exists.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

int NummerNamenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_angezeigt.size());
}

int NummerNamenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_captions.size();
}

// Looks the entry up by row only. The pointer holds until the number of entries or columns
// changes.
const NummerNamenModel::Eintrag *NummerNamenModel::getEintrag(const QModelIndex &index) const
{
    // An index kept from before a change may point past the rows.
    if (!index.isValid() || index.model() != this || index.row() >= int(m_angezeigt.size()))
        return nullptr;
    return m_angezeigt[size_t(index.row())];
}

QVariant NummerNamenModel::data(const QModelIndex &index, int role) const
{
    const Eintrag *eintrag = getEintrag(index);
    if (!eintrag)
        return QVariant();
    const int spalte = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (spalte == 0)
            return QString::number(eintrag->nummer);
        // Column 0 is the number, so column n shows text n - 1; an entry with fewer texts gives an
        // empty cell.
        return eintrag->texte.value(spalte - 1);
    case Qt::DecorationRole:
        if (spalte == eintrag->iconSpalte && eintrag->icon != 0)
            return Tz::getPixmap(eintrag->icon, m_iconHoehe);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (spalte < m_spaltenAusrichtung.size())
            return m_spaltenAusrichtung.at(spalte);
        return QVariant();
    case Qt::BackgroundRole:
        if (eintrag->farbe.isValid())
            return eintrag->farbe;
        return QVariant();
    default:
        return QVariant();
    }
}

bool NummerNamenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The entries are chosen from, never edited; views may still try.
    Q_UNUSED(index)
    Q_UNUSED(value)
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

QVariant NummerNamenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_captions.at(section);
    if (role == Qt::TextAlignmentRole)
        return m_spaltenAusrichtung.value(section);
    return QVariant();
}

Qt::ItemFlags NummerNamenModel::flags(const QModelIndex &index) const
{
    // The root is no cell; views ask it whether something may be dropped.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void NummerNamenModel::setHeaderTexts(const QStringList &captions)
{
    // Another number of columns drops all entries; the caller then has to set their number and
    // fill them again. With the same number only the captions change and the rows stay.
    const bool reset = captions.size() != m_captions.size();
    if (reset) {
        beginResetModel();
        // A reset already tells the views that every row is gone; no layout
        // signals inside it.
        m_angezeigt.clear();
        m_eintraege.clear();
    }
    m_captions = captions;
    m_spaltenAusrichtung.clear();
    for (int spalte = 0; spalte < m_captions.size(); ++spalte)
        m_spaltenAusrichtung.append(spalte == 0 ? int(Qt::AlignRight) : int(Qt::AlignLeft));
    if (reset)
        endResetModel();
    else if (!m_captions.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, m_captions.size() - 1);
}

void NummerNamenModel::setEintragAnzahl(int anzahl)
{
    anzahl = qMax(0, anzahl);
    const size_t alt = m_eintraege.size();
    const size_t neu = size_t(anzahl);
    if (neu == alt)
        return;

    emit layoutAboutToBeChanged();
    // Has to come before the resize, because it finds the entries through the pointers in the
    // shown list.
    const PersistenteIndexe vorher = merkePersistenteIndexe();
    // The shown list may point at entries that go now; it is rebuilt below
    // before anything reads it.
    m_eintraege.resize(neu);
    for (size_t i = alt; i < neu; ++i)
        m_eintraege[i] = std::make_unique<Eintrag>();
    // Shrinking shows all remaining entries in entry order, whatever the search or sort was.
    // Growing keeps the shown rows and appends the new ones: with 2 of 5 entries shown, growing to
    // 7 gives 4 rows, shrinking to 4 gives 4 rows as well.
    if (neu < alt || alt == 0) {
        m_angezeigt.clear();
        for (const auto &eintrag : m_eintraege)
            m_angezeigt.push_back(eintrag.get());
    } else {
        for (size_t i = alt; i < neu; ++i)
            m_angezeigt.push_back(m_eintraege[i].get());
    }
    aktualisierePersistenteIndexe(vorher);
    emit layoutChanged();
}

// Entries and search words both pass through here, which is why bewerte() can compare
// case-sensitively: "Groß" and "GROSS" both become "gross".
QString NummerNamenModel::normalisiereSuchText(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    normal.remove(Tz::getRegularExpression(Tz::MusterKeinNamenZeichen));
    return normal.toLower();
}

void NummerNamenModel::setEintrag(int eintragIndex, int nummer, const QColor &farbe, const QStringList &texte,
                                  int icon, int iconSpalte)
{
    if (eintragIndex < 0 || size_t(eintragIndex) >= m_eintraege.size()) {
        Tz::logWarning(QStringLiteral("void NummerNamenModel::setEintrag(int, ...)"),
                       QStringLiteral("Der Eintrag existiert nicht"), QString::number(eintragIndex));
        return;
    }
    Eintrag &eintrag = *m_eintraege[size_t(eintragIndex)];
    eintrag.model = this;
    eintrag.nummer = nummer;
    eintrag.texte = texte;
    eintrag.farbe = farbe;
    eintrag.icon = icon;
    eintrag.iconSpalte = iconSpalte;

    QString such;
    if (!m_nummernAusgeblendet)
        such = QString::number(nummer) + QLatin1Char(' ');
    for (const QString &text : texte)
        such += text + QLatin1Char(' ');
    eintrag.suchText = normalisiereSuchText(such);
    // The copy without spaces lets a word match across a gap: "antonb" finds "anton berg".
    eintrag.suchTextKompakt = eintrag.suchText;
    eintrag.suchTextKompakt.remove(QLatin1Char(' '));

    // The entry's own row: after a search or sort it is not the entry index.
    const auto gefunden = std::find(m_angezeigt.begin(), m_angezeigt.end(), &eintrag);
    // Text n sits in column n, so 2 texts reach column 2 unless the table ends earlier. Without
    // columns this is -1 and nothing is signalled. Neither the search nor the sort runs again
    // here; an entry keeps its row, or stays hidden, until the next one.
    const int letzteSpalte = qMin(texte.size(), columnCount() - 1);
    if (gefunden != m_angezeigt.end() && letzteSpalte >= 0) {
        const int row = int(gefunden - m_angezeigt.begin());
        emit dataChanged(index(row, 0), index(row, letzteSpalte));
    }
}

// Scores one normalised word, -1 for no match. In "anton berg " the word "berg" at position 6
// gives -1 - 6 + 1090 = 1083, "ber" 1053, "erg" at position 7 gives 1022, and "tonbe", found only
// without the space, 977.
int NummerNamenModel::bewerte(const QString &wort, const Eintrag &eintrag) const
{
    int basis = -1;
    if (!m_nummernAusgeblendet) {
        bool ok = false;
        const int zahl = wort.toInt(&ok);
        // Compared as numbers, so "007" finds entry 7. The base of 3000 lies above the 1089 that a
        // text match alone can reach.
        if (ok && zahl == eintrag.nummer)
            basis = scoreNummer;
    }

    const QString &text = eintrag.suchText;
    const QStringMatcher matcher(wort, Qt::CaseSensitive);
    const int p = matcher.indexIn(text);
    if (p < 0) {
        const int q = matcher.indexIn(eintrag.suchTextKompakt);
        return q >= 0 ? basis - q + scoreUeberLeerzeichen : basis;
    }
    if (p > 0 && text.at(p - 1) != QLatin1Char(' '))
        return basis - p + scoreWortInnen;
    const int ende = p + wort.size();
    if (ende >= text.size() || text.at(ende) == QLatin1Char(' '))
        return basis - p + scoreGanzesWort;
    return basis - p + scoreWortAnfang;
}

void NummerNamenModel::setSuchText(const QString &text)
{
    emit layoutAboutToBeChanged();
    const PersistenteIndexe vorher = merkePersistenteIndexe();

    const QString normal = normalisiereSuchText(text);
    QStringList woerter = normal.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The empty word is found at position 0 of every entry, so all get a positive score and are
    // shown.
    if (woerter.isEmpty())
        woerter.append(QString());
    m_suchText = text;

    m_angezeigt.clear();
    Eintrag *bester = nullptr;
    for (const auto &eintrag : m_eintraege) {
        int summe = -1;
        bool versteckt = false;
        for (const QString &wort : qAsConst(woerter)) {
            const int score = bewerte(wort, *eintrag);
            // Every word has to match, in any order; one miss hides the entry.
            if (score == -1) {
                versteckt = true;
                break;
            }
            // For "anton berg" on the text "anton berg " the sum is -1 + 1089 + 1083 = 2171.
            summe += score;
        }
        if (versteckt) {
            eintrag->score = -1;
            continue;
        }
        eintrag->score = summe;
        m_angezeigt.push_back(eintrag.get());
        // Strictly greater, so the earlier entry wins a tie.
        if (summe > 0 && (!bester || summe > bester->score))
            bester = eintrag.get();
    }
    if (bester) {
        // The extra point puts the best entry strictly above others with the same sum.
        ++bester->score;
        m_besteNummer = bester->nummer;
    }
    // By score, highest first. An empty search leaves the rows in entry order.
    if (!normal.isEmpty() && !m_angezeigt.empty())
        sortiere(-1, 1);

    aktualisierePersistenteIndexe(vorher);
    emit layoutChanged();
}

void NummerNamenModel::sort(int column, Qt::SortOrder order)
{
    if (m_angezeigt.empty())
        return;
    emit layoutAboutToBeChanged();
    const PersistenteIndexe vorher = merkePersistenteIndexe();
    sortiere(column, int(order));
    aktualisierePersistenteIndexe(vorher);
    emit layoutChanged();
}

// Sends no signals: the caller has to wrap it in the layout signals and the index remapping.
// Column -1 sorts by score, 1 to 10 by text and any other by number; order 1 is descending, as in
// Qt::SortOrder.
void NummerNamenModel::sortiere(int column, int order)
{
    m_sortSpalte = column;
    m_sortReihenfolge = order;
    const auto vergleiche = [column](const Eintrag *a, const Eintrag *b) {
        if (column >= 1 && column <= 10)
            return QString::compare(a->texte.value(column - 1), b->texte.value(column - 1), Qt::CaseSensitive);
        if (column == -1)
            return a->score < b->score ? -1 : (a->score > b->score ? 1 : 0);
        return a->nummer < b->nummer ? -1 : (a->nummer > b->nummer ? 1 : 0);
    };
    // Stable, so equal rows keep their order in both directions. Unfilled entries come last in
    // both.
    std::stable_sort(m_angezeigt.begin(), m_angezeigt.end(), [&](const Eintrag *a, const Eintrag *b) {
        // Entries never filled have no model and nothing to compare by.
        if ((a->model == nullptr) != (b->model == nullptr))
            return a->model != nullptr;
        const int ergebnis = vergleiche(a, b);
        return order == 1 ? ergebnis > 0 : ergebnis < 0;
    });
}

int NummerNamenModel::getNummer(const QModelIndex &index) const
{
    const Eintrag *eintrag = getEintrag(index);
    return eintrag ? eintrag->nummer : -1;
}

// The first shown row with that number; -1 also when the search hides the entry.
int NummerNamenModel::getRowOfNummer(int nummer) const
{
    for (size_t row = 0; row < m_angezeigt.size(); ++row) {
        if (m_angezeigt[row]->nummer == nummer)
            return int(row);
    }
    return -1;
}

// Notes entry indexes instead of pointers, because setEintragAnzahl may delete entries before the
// notes are used.
NummerNamenModel::PersistenteIndexe NummerNamenModel::merkePersistenteIndexe() const
{
    PersistenteIndexe gemerkt;
    gemerkt.indexe = persistentIndexList();
    if (gemerkt.indexe.isEmpty())
        return gemerkt;
    QHash<const Eintrag *, int> eintragIndex;
    for (size_t i = 0; i < m_eintraege.size(); ++i)
        eintragIndex.insert(m_eintraege[i].get(), int(i));
    for (const QModelIndex &index : qAsConst(gemerkt.indexe)) {
        const Eintrag *eintrag = getEintrag(index);
        gemerkt.eintraege.append(eintrag ? eintragIndex.value(eintrag, -1) : -1);
    }
    return gemerkt;
}

// Moves each noted index to its entry's new row and keeps the column: an entry that went from row
// 0 to row 2 takes its index along. Where the entry is hidden or gone, the index becomes invalid.
// Must run before layoutChanged, when views read their indexes again.
void NummerNamenModel::aktualisierePersistenteIndexe(const PersistenteIndexe &vorher)
{
    if (vorher.indexe.isEmpty())
        return;
    QHash<const Eintrag *, int> neueZeile;
    for (size_t row = 0; row < m_angezeigt.size(); ++row)
        neueZeile.insert(m_angezeigt[row], int(row));
    QModelIndexList neu;
    for (int i = 0; i < vorher.indexe.size(); ++i) {
        const int eintrag = vorher.eintraege.at(i);
        const int row = eintrag >= 0 && size_t(eintrag) < m_eintraege.size()
                            ? neueZeile.value(m_eintraege[size_t(eintrag)].get(), -1)
                            : -1;
        neu.append(row >= 0 ? index(row, vorher.indexe.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(vorher.indexe, neu);
}
