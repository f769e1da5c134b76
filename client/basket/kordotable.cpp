#include "client/basket/kordotable.h"

#include "utils/tzhtml.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace {

// The model of a KordoTable: the header shows a caption on two lines where
// the column rule broke it, while the caption itself, which the column
// settings, the search and the export read, stays on one line.
class KordoTableModel : public TzTableModel
{
public:
    using TzTableModel::TzTableModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const auto kopf = m_kopfTexte.constFind(section);
            if (kopf != m_kopfTexte.constEnd())
                return *kopf;
        }
        return TzTableModel::headerData(section, orientation, role);
    }

    // An empty text shows the caption again.
    void setKopfText(int section, const QString &text)
    {
        if (text.isEmpty() ? m_kopfTexte.remove(section) == 0 : m_kopfTexte.value(section) == text)
            return;
        if (!text.isEmpty())
            m_kopfTexte.insert(section, text);
        if (!m_gehalten)
            emit headerDataChanged(Qt::Horizontal, section, section);
    }

    bool hatKopfText(int section) const { return m_kopfTexte.contains(section); }

    // While the column rule tries captions, the views hear of none: a
    // changed caption has the table laid out and drawn whole again once
    // control is back in the event loop, also where the rule took the
    // caption back (a long basket's table drawn a second time after each
    // added line). On release they hear of the captions it settled on.
    void halteKopfTexte()
    {
        m_gehalten = true;
        m_vorHalt = m_kopfTexte;
    }
    void gibKopfTexteFrei()
    {
        m_gehalten = false;
        QSet<int> sections;
        for (auto it = m_vorHalt.cbegin(); it != m_vorHalt.cend(); ++it)
            sections.insert(it.key());
        for (auto it = m_kopfTexte.cbegin(); it != m_kopfTexte.cend(); ++it)
            sections.insert(it.key());
        for (const int section : qAsConst(sections)) {
            if (m_vorHalt.value(section) != m_kopfTexte.value(section))
                emit headerDataChanged(Qt::Horizontal, section, section);
        }
        m_vorHalt.clear();
    }

private:
    QHash<int, QString> m_kopfTexte;
    QHash<int, QString> m_vorHalt;
    bool m_gehalten = false;
};

KordoTableModel *kopfModell(const TzTable *table)
{
    return dynamic_cast<KordoTableModel *>(table->getModel());
}

// A caption on two lines, broken after the hyphen or at the blank nearest
// its middle; empty when it has neither.
QString zweiZeiligerTitel(const QString &titel)
{
    int beste = -1;
    for (int i = 1; i + 1 < titel.size(); ++i) {
        const QChar zeichen = titel.at(i);
        if (zeichen != QLatin1Char('-') && zeichen != QLatin1Char(' '))
            continue;
        if (beste < 0 || qAbs(2 * i - titel.size()) < qAbs(2 * beste - titel.size()))
            beste = i;
    }
    if (beste < 0 || titel.contains(QLatin1Char('\n')))
        return QString();
    if (titel.at(beste) == QLatin1Char(' '))
        return titel.left(beste) + QLatin1Char('\n') + titel.mid(beste + 1);
    return titel.left(beste + 1) + QLatin1Char('\n') + titel.mid(beste + 1);
}

} // namespace

KordoTable::KordoTable(QWidget *parent)
    : TzTable(parent)
{
    setTableModel(new KordoTableModel(this));
    setWordWrap(true);
    setVerticalScrollMode(ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int alt, int neu) {
        if (m_setztBreite || m_inRegel)
            return;
        if (alt == 0 || neu == 0) {
            // A column came into view or went out of it: the others may
            // take or give room, once the caller has shown or hidden all.
            planeSpaltenRegel();
            return;
        }
        // Fitted by the library or dragged by the user: what the column asks for.
        m_natuerlich.insert(spalte, neu);
    });
    // The sort arrow takes room in the caption of its column.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &KordoTable::planeSpaltenRegel);
}

void KordoTable::planeSpaltenRegel()
{
    if (m_regelAusstehend)
        return;
    m_regelAusstehend = true;
    QTimer::singleShot(0, this, [this]() {
        m_regelAusstehend = false;
        if (m_regelBreite >= 0)
            applySpaltenRegel();
    });
}

KordoTable::~KordoTable() = default;

void KordoTable::setStretchSpalte(int spalte)
{
    m_stretchSpalte = spalte;
}

void KordoTable::setNebenSpalten(const QList<int> &spalten)
{
    m_nebenSpalten = spalten;
}

void KordoTable::setKopfUmbruch(int spalte, const QString &zweiZeilen)
{
    m_kopfUmbrueche.insert(spalte, zweiZeilen);
    if (isKopfUmgebrochen(spalte))
        setKopfZeilen(spalte, true);
}

QString KordoTable::getKopfText(int spalte) const
{
    return getModel()->headerData(spalte, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool KordoTable::isKopfUmgebrochen(int spalte) const
{
    const KordoTableModel *modell = kopfModell(this);
    return modell && modell->hatKopfText(spalte);
}

QString KordoTable::getZweiZeilen(int spalte) const
{
    const QString eigene = m_kopfUmbrueche.value(spalte);
    return eigene.isEmpty() ? zweiZeiligerTitel(getModel()->getColumnName(spalte)) : eigene;
}

void KordoTable::setKopfZeilen(int spalte, bool zweiZeilen)
{
    if (KordoTableModel *modell = kopfModell(this))
        modell->setKopfText(spalte, zweiZeilen ? getZweiZeilen(spalte) : QString());
}

void KordoTable::setEigeneBreite(int spalte, int breite)
{
    const bool vorher = m_setztBreite;
    m_setztBreite = true;
    setColumnWidth(spalte, breite);
    m_setztBreite = vorher;
}

bool KordoTable::isRegelSpalte(int spalte) const
{
    return !isColumnHidden(spalte) && isSpaltenBreiteAutomatisch(spalte);
}

void KordoTable::adjustColumn(int column, int mode)
{
    if (column < 0 || column >= columnCount())
        return;
    // Measured with its caption on one line: what the column asks for.
    if (isKopfUmgebrochen(column) && isRegelSpalte(column))
        setKopfZeilen(column, false);
    TzTable::adjustColumn(column, mode);
    m_inhalt.remove(column);
    if (isRegelSpalte(column))
        m_natuerlich.insert(column, columnWidth(column));
}

void KordoTable::adjustAllColumns(int mode, int exceptColumn)
{
    TzTable::adjustAllColumns(mode, exceptColumn);
    m_inhalt.clear();
    applySpaltenRegel();
}

void KordoTable::adjustColumnsToRows(const QList<int> &rows)
{
    const TzTableItemDelegate::Messlauf messlauf(getDelegate());
    for (int column = 0; column < columnCount(); ++column) {
        if (!isRegelSpalte(column))
            continue;
        int breite = m_natuerlich.value(column, columnWidth(column));
        for (int row : rows) {
            if (row < 0 || row >= rowCount() || isRowHidden(row) || columnSpan(row, column) > 1)
                continue;
            breite = qMax(breite, sizeHintForIndex(model()->index(row, column)).width());
        }
        m_natuerlich.insert(column, breite);
        // What the texts need, kept up to date row by row once measured.
        const auto inhalt = m_inhalt.find(column);
        if (inhalt != m_inhalt.end()) {
            for (int row : rows) {
                if (row >= 0 && row < rowCount())
                    *inhalt = qMax(*inhalt, getZellenBreite(row, column));
            }
        }
    }
    applySpaltenRegel();
}

void KordoTable::entferneZeilen(const QList<int> &rows)
{
    QList<int> offen;
    if (!m_inhalt.isEmpty()) {
        TextBreiten gemessen;
        gemessen.eigenesModell = kopfModell(this) != nullptr;
        const TzTableItemDelegate::Messlauf messlauf(getDelegate());
        for (auto inhalt = m_inhalt.cbegin(); inhalt != m_inhalt.cend(); ++inhalt) {
            if (std::any_of(rows.cbegin(), rows.cend(), [&](int row) {
                    return row >= 0 && row < rowCount() && getZellenBreite(row, inhalt.key(), &gemessen) >= inhalt.value();
                }))
                offen << inhalt.key();
        }
        // Another row as wide keeps the width; many rows show the same
        // article, so one is usually found soon.
        QSet<int> weg(rows.cbegin(), rows.cend());
        for (int i = offen.size() - 1; i >= 0; --i) {
            const int spalte = offen.at(i);
            const int breite = m_inhalt.value(spalte);
            for (int row = 0; row < rowCount(); ++row) {
                if (!weg.contains(row) && getZellenBreite(row, spalte, &gemessen) >= breite) {
                    offen.removeAt(i);
                    break;
                }
            }
        }
    }
    for (int spalte : qAsConst(offen))
        m_inhalt.remove(spalte);
    removeRows(rows);
    applySpaltenRegel();
}

int KordoTable::getVerfuegbareBreite() const
{
    int breite = viewport()->width();
    const QScrollBar *leiste = verticalScrollBar();
    if (!leiste->isVisible() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && verticalHeader()->length() > viewport()->height())
        breite -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, leiste);
    return breite;
}

int KordoTable::getKopfBreite(int spalte, const QString &text) const
{
    // As the header paints it: bold only where it marks the current column,
    // the sort arrow only on the column that shows it.
    const QHeaderView *kopf = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(kopf);
    option.section = spalte;
    option.text = text;
    QFont schrift = kopf->font();
    schrift.setBold(kopf->highlightSections());
    option.fontMetrics = QFontMetrics(schrift);
    if (kopf->isSortIndicatorShown() && kopf->sortIndicatorSection() == spalte)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return kopf->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), kopf).width();
}

int KordoTable::getZellenBreite(int zeile, int spalte, TextBreiten *gemessen) const
{
    // Plain text needs its width in its own weight and the cell's margins,
    // a button in the cell its text and picture as the style draws them;
    // pictures, check boxes and rich text what the cell asks for.
    const TzItem *item = getItem(zeile, spalte);
    if (!item || isRowHidden(zeile) || columnSpan(zeile, spalte) > 1)
        return 0;
    const QModelIndex index = getModel()->index(zeile, spalte);
    if (item->isButton() && !item->isSmallButton()) {
        QStyleOptionButton knopf;
        knopf.initFrom(this);
        knopf.text = item->getText();
        QSize inhalt(fontMetrics().horizontalAdvance(knopf.text), fontMetrics().height());
        const QPixmap bild = item->getPixmap();
        if (!bild.isNull()) {
            knopf.icon = QIcon(bild);
            knopf.iconSize = bild.size();
            inhalt.rwidth() += bild.width() + 4;
        }
        // The button stands one pixel inside the cell on each side.
        return style()->sizeFromContents(QStyle::CT_PushButton, &knopf, inhalt, this).width() + 3;
    }
    if (item->isButton() || item->isCheckable() || item->isRichText() || item->isIndented() || indexWidget(index)) {
        QAbstractItemDelegate *delegate = itemDelegate(index);
        if (!gemessen || !delegate)
            return sizeHintForIndex(index).width();
        // As sizeHintForIndex, with the view's options made once per pass.
        if (!gemessen->ansicht)
            gemessen->ansicht = viewOptions();
        return delegate->sizeHint(*gemessen->ansicht, index).width();
    }
    const QString text = gemessen && gemessen->eigenesModell ? item->getText() : index.data(Qt::DisplayRole).toString();
    QHash<QString, int> *bekannt = gemessen ? (item->isBold() ? &gemessen->fett : &gemessen->normal) : nullptr;
    auto textBreite = bekannt ? bekannt->constFind(text) : QHash<QString, int>::const_iterator();
    if (!bekannt || textBreite == bekannt->constEnd()) {
        QFont schrift = font();
        schrift.setBold(item->isBold());
        // As the delegate lays the text out: in fractions of a pixel,
        // rounded up; a text a pixel short of its width wraps.
        const int neu = qCeil(QFontMetricsF(schrift).horizontalAdvance(text));
        if (!bekannt)
            return getZellenRand(item, neu);
        textBreite = bekannt->insert(text, neu);
    }
    if (gemessen->rand < 0)
        gemessen->rand = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return getZellenRand(item, *textBreite, gemessen->rand);
}

int KordoTable::getZellenRand(const TzItem *item, int textBreite, int rand) const
{
    // The delegate keeps a margin on either side of the text and of a picture.
    if (rand < 0)
        rand = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int breite = textBreite + 2 * rand + 2;
    if (item->hasPixmap())
        breite += item->getPixmap().width() + 2 * rand;
    return breite;
}

void KordoTable::messeInhalte(const QList<int> &spalten)
{
    QList<int> offen;
    for (int spalte : spalten) {
        if (!m_inhalt.contains(spalte) && !offen.contains(spalte))
            offen.append(spalte);
    }
    if (offen.isEmpty())
        return;
    QVector<int> breiten(offen.size(), 0);
    TextBreiten gemessen;
    gemessen.eigenesModell = kopfModell(this) != nullptr;
    const TzTableItemDelegate::Messlauf messlauf(getDelegate());
    for (int zeile = 0; zeile < rowCount(); ++zeile) {
        if (isRowHidden(zeile))
            continue;
        for (int i = 0; i < offen.size(); ++i)
            breiten[i] = qMax(breiten.at(i), getZellenBreite(zeile, offen.at(i), &gemessen));
    }
    for (int i = 0; i < offen.size(); ++i)
        m_inhalt.insert(offen.at(i), breiten.at(i));
}

int KordoTable::getInhaltsBreite(int spalte)
{
    messeInhalte({spalte});
    return m_inhalt.value(spalte);
}

void KordoTable::applySpaltenRegel()
{
    // A table without a (shown) stretch column keeps its fitted widths.
    if (m_inRegel || m_stretchSpalte < 0 || m_stretchSpalte >= columnCount() || isColumnHidden(m_stretchSpalte))
        return;
    m_inRegel = true;
    m_regelBreite = viewport()->width();
    // The rule tries widths and captions before it settles: the table is
    // drawn again only where it settled on other ones than it showed, in one
    // go (a long basket's viewport at every quantity typed, otherwise).
    // The header tells each column's new width (the view draws the column
    // and all right of it again, later) only as the rule settled it.
    const SpaltenBild vorher = getSpaltenBild();
    std::optional<Tz::ZeichnenZurueck> zurueck;
    zurueck.emplace(std::initializer_list<QWidget *>{viewport(), horizontalHeader()->viewport(),
                                                     verticalHeader()->viewport()});
    QSignalBlocker breitenStumm(horizontalHeader());
    KordoTableModel *kopfTexte = kopfModell(this);
    if (kopfTexte)
        kopfTexte->halteKopfTexte();

    // From what each column asks for, its caption on one line.
    for (int spalte = 0; spalte < columnCount(); ++spalte) {
        if (!isRegelSpalte(spalte))
            continue;
        if (isKopfUmgebrochen(spalte))
            setKopfZeilen(spalte, false);
        setEigeneBreite(spalte, m_natuerlich.value(spalte, columnWidth(spalte)));
    }
    int ueberhang = getColumnWidthSum() - getVerfuegbareBreite();

    const bool mitStretch = m_stretchSpalte >= 0 && m_stretchSpalte < columnCount() && isRegelSpalte(m_stretchSpalte);
    const int stretchVoll = mitStretch ? columnWidth(m_stretchSpalte) : 0;
    if (ueberhang > 0 && mitStretch) {
        // A column already below the minimum keeps its width rather than
        // grow. The minimum keeps the caption whole: a cut caption leaves the
        // clerk guessing what the column holds.
        const int minimum =
            qMax(int(MinStretchBreite), getKopfBreite(m_stretchSpalte, getModel()->getColumnName(m_stretchSpalte)));
        const int schmal = qMin(stretchVoll, qMax(minimum, stretchVoll - ueberhang));
        setEigeneBreite(m_stretchSpalte, schmal);
        ueberhang -= stretchVoll - schmal;
    }

    if (ueberhang > 0) {
        // The others keep only the room their texts need: the fitted widths
        // carry generous margins, and one taken from a text shown while a
        // row was loading may be wider than anything shown now.
        QList<int> gemessen;
        for (int spalte = 0; spalte < columnCount(); ++spalte) {
            if (spalte != m_stretchSpalte && isRegelSpalte(spalte))
                gemessen.append(spalte);
        }
        messeInhalte(gemessen);
        QHash<int, int> inhalt;
        for (int spalte = 0; spalte < columnCount(); ++spalte) {
            if (spalte == m_stretchSpalte || !isRegelSpalte(spalte))
                continue;
            inhalt.insert(spalte, getInhaltsBreite(spalte));
            const int eng = qMax(inhalt.value(spalte), getKopfBreite(spalte, getModel()->getColumnName(spalte)));
            if (eng < columnWidth(spalte)) {
                ueberhang -= columnWidth(spalte) - eng;
                setEigeneBreite(spalte, eng);
            }
        }

        // Captions wider than their cells break into two lines, those that
        // win the most room first, until the columns fit.
        struct Gewinn {
            int spalte;
            int breite;
            int gewinn;
        };
        QList<Gewinn> gewinne;
        for (auto it = inhalt.cbegin(); it != inhalt.cend() && ueberhang > 0; ++it) {
            const QString zweiZeilen = getZweiZeilen(it.key());
            if (zweiZeilen.isEmpty())
                continue;
            const int breite = qMax(it.value(), getKopfBreite(it.key(), zweiZeilen));
            if (breite < columnWidth(it.key()))
                gewinne.append({it.key(), breite, columnWidth(it.key()) - breite});
        }
        std::sort(gewinne.begin(), gewinne.end(), [](const Gewinn &a, const Gewinn &b) {
            return a.gewinn != b.gewinn ? a.gewinn > b.gewinn : a.spalte < b.spalte;
        });
        for (const Gewinn &g : qAsConst(gewinne)) {
            if (ueberhang <= 0)
                break;
            setKopfZeilen(g.spalte, true);
            setEigeneBreite(g.spalte, g.breite);
            ueberhang -= g.gewinn;
        }
        // Still too wide: the columns a clerk does not check a line by give
        // way, down to their captions; a text they cut shows "…" and is
        // whole in its tooltip. Only when that makes the line fit, or the
        // clerk's columns at least: cut texts that bring nothing into view
        // would win nothing.
        QList<QPair<int, int>> neben;
        int moeglich = 0;
        for (int spalte : qAsConst(m_nebenSpalten)) {
            if (spalte == m_stretchSpalte || spalte < 0 || spalte >= columnCount() || !isRegelSpalte(spalte))
                continue;
            const QString zweiZeilen = getZweiZeilen(spalte);
            const int einzeilig = getKopfBreite(spalte, getModel()->getColumnName(spalte));
            const int kopfBreite = zweiZeilen.isEmpty() ? einzeilig : qMin(einzeilig, getKopfBreite(spalte, zweiZeilen));
            if (kopfBreite < columnWidth(spalte)) {
                neben.append({spalte, kopfBreite});
                moeglich += columnWidth(spalte) - kopfBreite;
            }
        }
        const auto gibNach = [this](const QList<QPair<int, int>> &spalten, int fehlt) {
            for (const auto &spalte : spalten) {
                if (fehlt <= 0)
                    break;
                const int schmal = qMax(columnWidth(spalte.first) - fehlt, spalte.second);
                if (schmal < getKopfBreite(spalte.first, getModel()->getColumnName(spalte.first)))
                    setKopfZeilen(spalte.first, true);
                fehlt -= columnWidth(spalte.first) - schmal;
                setEigeneBreite(spalte.first, schmal);
            }
            return fehlt;
        };
        if (ueberhang > 0 && moeglich >= ueberhang) {
            ueberhang = gibNach(neben, ueberhang);
        } else if (ueberhang > 0) {
            // The whole line cannot fit: the table scrolls sideways for the
            // secondary columns behind the clerk's last one, and those before
            // it give way, so that the figures a line is checked by lie in
            // the view together.
            const QHeaderView *kopf = horizontalHeader();
            int rand = 0;
            int kernRand = -1;
            int kernEnde = -1;
            for (int sichtbar = 0; sichtbar < kopf->count(); ++sichtbar) {
                const int spalte = kopf->logicalIndex(sichtbar);
                if (isColumnHidden(spalte))
                    continue;
                rand += columnWidth(spalte);
                if (!m_nebenSpalten.contains(spalte)) {
                    kernRand = rand;
                    kernEnde = sichtbar;
                }
            }
            const int fehlt = kernRand - getVerfuegbareBreite();
            QList<QPair<int, int>> davor;
            int moeglichDavor = 0;
            for (const auto &spalte : qAsConst(neben)) {
                if (kopf->visualIndex(spalte.first) < kernEnde) {
                    davor.append(spalte);
                    moeglichDavor += columnWidth(spalte.first) - spalte.second;
                }
            }
            if (fehlt > 0 && moeglichDavor >= fehlt) {
                const int uebrig = gibNach(davor, fehlt);
                // Room won beyond the clerk's columns goes back to the stretch column.
                if (uebrig < 0 && mitStretch && columnWidth(m_stretchSpalte) < stretchVoll)
                    setEigeneBreite(m_stretchSpalte, qMin(stretchVoll, columnWidth(m_stretchSpalte) - uebrig));
            }
        }
        // Room won beyond the excess goes back to the stretch column.
        if (ueberhang < 0 && mitStretch && columnWidth(m_stretchSpalte) < stretchVoll)
            setEigeneBreite(m_stretchSpalte, qMin(stretchVoll, columnWidth(m_stretchSpalte) - ueberhang));
    }
    // The header's height follows its captions.
    if (kopfTexte)
        kopfTexte->gibKopfTexteFrei();
    updateGeometries();
    zurueck.reset();
    breitenStumm.unblock();
    const SpaltenBild nachher = getSpaltenBild();
    for (int spalte = 0; spalte < qMin(vorher.breiten.size(), nachher.breiten.size()); ++spalte) {
        const int alt = qMax(0, vorher.breiten.at(spalte));
        const int neu = qMax(0, nachher.breiten.at(spalte));
        if (alt != neu)
            emit horizontalHeader()->sectionResized(spalte, alt, neu);
    }
    if (nachher != vorher) {
        update();
        viewport()->update();
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    }
    m_inRegel = false;
}

KordoTable::SpaltenBild KordoTable::getSpaltenBild() const
{
    SpaltenBild bild;
    const QHeaderView *kopf = horizontalHeader();
    for (int spalte = 0; spalte < columnCount(); ++spalte) {
        bild.breiten.append(isColumnHidden(spalte) ? -1 : columnWidth(spalte));
        bild.positionen.append(kopf->sectionViewportPosition(spalte));
        bild.koepfe.append(getKopfText(spalte));
    }
    bild.flaeche = viewport()->geometry();
    bild.kopf = kopf->geometry();
    bild.zeilenKopf = verticalHeader()->geometry();
    return bild;
}

void KordoTable::resizeEvent(QResizeEvent *event)
{
    TzTable::resizeEvent(event);
    if (m_regelBreite >= 0 && !m_inRegel && viewport()->width() != m_regelBreite)
        applySpaltenRegel();
}

bool KordoTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *hilfe = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(hilfe->pos());
        if (index.isValid() && !indexWidget(index) && index.data(Qt::ToolTipRole).toString().isEmpty()) {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect zelle = visualRect(index);
            if (!text.trimmed().isEmpty() && sizeHintForIndex(index).width() > zelle.width()) {
                // The column cuts the text: the whole of it as the cell's
                // tooltip, as text (a description from outside would
                // otherwise be drawn as rich text, pictures of the disk and
                // all).
                QToolTip::showText(hilfe->globalPos(), Tz::alsText(text), viewport(), zelle);
                return true;
            }
        }
    }
    return TzTable::viewportEvent(event);
}
