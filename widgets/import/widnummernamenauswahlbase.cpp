/*
 * Joins a search line, a tree view and a NummerNamenModel into a selection list. Typing goes
 * through slotTextChanged to applySuchText, which has the model filter, makes the best match
 * current and reports by signals. Arrow keys and mouse presses meet in slotActivateLine, which
 * sets the current row and hands the focus back to the search line. The choice is stored nowhere
 * but in the view's current index, which hasAuswahl and getNummer read. Filling follows the order
 * of setDaten: titles, clear, row count, rows, widths.
 */
#include "widgets/import/widnummernamenauswahlbase.h"
#include "ui_widnummernamenauswahlbase.h"

#include "utils/tzicons.h"
#include "widgets/views/nummernamenmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// How many rows Page Up and Page Down move at most.
constexpr int seitenSchritte = 15;

} // namespace

WidNummerNamenAuswahlBase::WidNummerNamenAuswahlBase(QWidget *parent)
    : QWidget(parent), m_ui(new Ui::WidNummerNamenAuswahlBase)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidNummerNamenAuswahlBase"));
    m_ui->setupUi(this);
    m_ui->But_erweitert->setIcon(Tz::getIcon(Tz::IconErweitert));
    m_ui->But_suchen_erweitert->setIcon(Tz::getIcon(Tz::IconSuchen));
    m_ui->But_delete_all->setIcon(Tz::getIcon(Tz::IconLoeschen));
    m_ui->But_selektionsverwaltung->setIcon(Tz::getIcon(Tz::IconGespeicherteSuchbedingung));

    m_customLayout = new QHBoxLayout(m_ui->Wid_custom);
    m_customLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->Wid_custom->hide();
    // The extended area and its button start hidden; once the button is shown, slotErweitert swaps
    // this area with the plain search line.
    m_erweiterteSucheLayout = new QHBoxLayout(m_ui->Wid_erweiterte_suche);
    m_erweiterteSucheLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->But_erweitert->hide();
    m_ui->Wid_erweitert->hide();
    m_ui->Wid_spacer->hide();

    // A view does not take ownership of its model or delegate, so the parent given to each of them
    // is what deletes it.
    m_model = new NummerNamenModel(m_ui->TreeView);
    m_ui->TreeView->setModel(m_model);
    m_ui->TreeView->setItemDelegate(new NummerNamenAuswahlDelegate(m_ui->TreeView));
    auto *header = new QHeaderView(Qt::Horizontal, m_ui->TreeView);
    header->setSectionsMovable(true);
    m_ui->TreeView->setHeader(header);
    header->show();

    connect(m_ui->Line_suche, &QLineEdit::textChanged, this, &WidNummerNamenAuswahlBase::slotTextChanged);
    connect(m_ui->But_erweitert, &QPushButton::clicked, this, &WidNummerNamenAuswahlBase::slotErweitert);
    connect(m_ui->But_selektionsverwaltung, &QPushButton::clicked, this, &WidNummerNamenAuswahlBase::selektionClicked);
    connect(m_ui->TreeView, &QTreeView::pressed, this, &WidNummerNamenAuswahlBase::slotPressed);
    connect(m_ui->TreeView, &QTreeView::doubleClicked, this, &WidNummerNamenAuswahlBase::slotActivated);
    connect(m_ui->TreeView, &TzTreeViewBase::currentIndexChanged, this, &WidNummerNamenAuswahlBase::currentChanged);
    connect(m_ui->TreeView, &TzTreeViewBase::selectionHasChanged, this,
            &WidNummerNamenAuswahlBase::selectionChanged);
    connect(header, &QHeaderView::sectionClicked, this, &WidNummerNamenAuswahlBase::slotSortingChanged);
    connect(header, &QHeaderView::sectionMoved, this, &WidNummerNamenAuswahlBase::headerSectionMoved);
    // The model searches word by word, its only way: each typed word must
    // occur in the row.
}

WidNummerNamenAuswahlBase::~WidNummerNamenAuswahlBase()
{
    // Frees only the struct of pointers; the widgets themselves are children and go with the
    // QWidget base.
    delete m_ui;
}

// Hidden columns keep their index and are counted: the titles "Nr", "", "Name" hide column 1 and
// return 3, and "Name" stays column 2.
int WidNummerNamenAuswahlBase::setSpalten(const QStringList &titel)
{
    m_model->setHeaderTexts(titel);
    for (int spalte = 0; spalte < titel.size(); ++spalte) {
        if (titel.at(spalte).isEmpty())
            m_ui->TreeView->setColumnHidden(spalte, true);
    }
    return titel.size();
}

void WidNummerNamenAuswahlBase::clear()
{
    m_model->clear();
}

// Drops the model's search text first, so that the new rows are set up with no filter in force.
// The search line itself keeps what it shows.
void WidNummerNamenAuswahlBase::setZeilenAnzahl(int anzahl)
{
    if (!m_model->getSuchText().isEmpty())
        m_model->setSuchText(QString());
    m_model->setEintragAnzahl(anzahl);
}

void WidNummerNamenAuswahlBase::setZeile(int zeile, int nummer, const QColor &farbe, const QStringList &texte,
                                         int icon, int iconSpalte)
{
    m_model->setEintrag(zeile, nummer, farbe, texte, icon, iconSpalte);
}

// Call it after the rows are set, because the widths are taken from the contents.
void WidNummerNamenAuswahlBase::resizeSpalten()
{
    for (int spalte = 0; spalte < m_model->columnCount(); ++spalte) {
        if (!m_ui->TreeView->isColumnHidden(spalte))
            m_ui->TreeView->resizeColumnToContents(spalte);
    }
}

// The number sits in column 0. Hiding it also changes the column in which slotActivateLine places
// the current index.
void WidNummerNamenAuswahlBase::setNummerAusblenden(bool ausblenden)
{
    m_ui->TreeView->setColumnHidden(0, ausblenden);
    m_model->setNummernAusgeblendet(ausblenden);
}

void WidNummerNamenAuswahlBase::setSuchText(const QString &text, bool allesMarkieren)
{
    m_ui->Line_suche->setText(text);
    if (allesMarkieren)
        m_ui->Line_suche->selectAll();
    // setText reports textChanged only when the text differs, so this call makes sure that the
    // search also runs for an unchanged text.
    applySuchText(text);
    // A search result stands in order of rank, not of a column, so the sort arrow shows only
    // without a search text.
    m_ui->TreeView->header()->setSortIndicatorShown(text.isEmpty());
}

// Filters first, then turns the best number into a row, because the filter decides where a row
// stands. Without a best number (negative) the first row becomes current; with no rows left
// nothing is set and selected(false) goes out. The search line is not touched, which lets
// slotErweitert search for nothing while the typed text stays.
void WidNummerNamenAuswahlBase::applySuchText(const QString &text)
{
    m_model->setSuchText(text);
    const int beste = m_model->getBesteNummer();
    if (beste >= 0) {
        const QModelIndex index = m_model->index(m_model->getRowOfNummer(beste), 0);
        m_ui->TreeView->setCurrentIndex(index);
        m_ui->TreeView->scrollTo(index);
    } else if (m_model->rowCount() > 0) {
        const QModelIndex index = m_model->index(0, 0);
        m_ui->TreeView->setCurrentIndex(index);
        m_ui->TreeView->scrollTo(index);
    }
    slotEmitSelected();
}

bool WidNummerNamenAuswahlBase::hasAuswahl() const
{
    const QModelIndex index = m_ui->TreeView->currentIndex();
    // The row is compared with the model's present count, so an index past the end does not pass
    // as a choice.
    return m_model->rowCount() > 0 && index.isValid() && index.row() >= 0 && index.row() < m_model->rowCount();
}

int WidNummerNamenAuswahlBase::getNummer(int standard) const
{
    const QModelIndex index = m_ui->TreeView->currentIndex();
    if (index.isValid() && index.row() < m_model->rowCount())
        return m_model->getNummer(index);
    return standard;
}

// The search line has the focus but leaves these keys unhandled, so they climb to this widget. All
// others go on to QWidget, which lets a surrounding dialog react, for example to Escape.
void WidNummerNamenAuswahlBase::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        slotActivated();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        slotUpDown(event->key());
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

// Passes the focus on to the search line; slotActivateLine relies on this when it calls setFocus
// on the whole widget.
void WidNummerNamenAuswahlBase::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_ui->Line_suche->setFocus(Qt::OtherFocusReason);
}

void WidNummerNamenAuswahlBase::slotTextChanged(const QString &text)
{
    applySuchText(text);
    m_ui->TreeView->header()->setSortIndicatorShown(text.isEmpty());
}

// The view's selectionHasChanged is forwarded to selectionChanged as well, so a receiver may see
// that signal more than once for one step.
void WidNummerNamenAuswahlBase::slotEmitSelected()
{
    emit selected(hasAuswahl());
    emit selectionChanged();
}

// A row out of range leaves the current row as it is and sends no signal, but the focus still
// moves to the search line.
void WidNummerNamenAuswahlBase::slotActivateLine(int zeile)
{
    if (zeile >= 0 && zeile < m_model->rowCount()) {
        m_ui->TreeView->clearSelection();
        // Column 0 cannot be seen while the numbers are hidden, so the current index goes to
        // column 1 then.
        const int spalte = m_ui->TreeView->isColumnHidden(0) ? 1 : 0;
        const QModelIndex index = m_model->index(zeile, spalte);
        m_ui->TreeView->setCurrentIndex(index);
        m_ui->TreeView->scrollTo(index);
        slotEmitSelected();
    }
    setFocus(Qt::OtherFocusReason);
}

// The view has already made the pressed row current; going through slotActivateLine adds the
// signals and gives the focus back to the search line.
void WidNummerNamenAuswahlBase::slotPressed(const QModelIndex &index)
{
    Q_UNUSED(index)
    const QModelIndex aktuell = m_ui->TreeView->currentIndex();
    if (aktuell.isValid())
        slotActivateLine(aktuell.row());
}

void WidNummerNamenAuswahlBase::slotUpDown(int taste)
{
    const QModelIndex aktuell = m_ui->TreeView->currentIndex();
    if (!aktuell.isValid())
        return;
    const int zeile = aktuell.row();
    const int letzte = m_model->rowCount() - 1;
    // Stays -1 at either end of the list, so a key that cannot move further selects nothing anew
    // and sends no signal.
    int ziel = -1;
    switch (taste) {
    case Qt::Key_Up:
        if (zeile >= 1)
            ziel = zeile - 1;
        break;
    case Qt::Key_Down:
        if (zeile < letzte)
            ziel = zeile + 1;
        break;
    case Qt::Key_PageUp:
        if (zeile >= 1)
            ziel = qMax(0, zeile - seitenSchritte);
        break;
    case Qt::Key_PageDown:
        if (zeile < letzte)
            ziel = qMin(letzte, zeile + seitenSchritte);
        break;
    default:
        break;
    }
    if (ziel >= 0)
        slotActivateLine(ziel);
}

// Does not sort by itself; it brings back the arrow that a search has hidden.
void WidNummerNamenAuswahlBase::slotSortingChanged(int logicalIndex)
{
    Q_UNUSED(logicalIndex)
    m_ui->TreeView->header()->setSortIndicatorShown(true);
}

void WidNummerNamenAuswahlBase::slotActivated()
{
    // With the text selected, the next typed character starts a new search instead of extending
    // the old one.
    m_ui->Line_suche->selectAll();
    if (hasAuswahl())
        emit activated();
    else
        emit activatedOhneTreffer();
}

void WidNummerNamenAuswahlBase::slotErweitert()
{
    const bool erweitert = m_ui->But_erweitert->isChecked();
    m_ui->Lblf_suche->setVisible(!erweitert);
    m_ui->Line_suche->setVisible(!erweitert);
    m_ui->Wid_spacer->setVisible(erweitert);
    m_ui->Wid_erweitert->setVisible(erweitert);
    // The typed text stays in the hidden search line, so leaving the extended search applies it
    // again.
    applySuchText(erweitert ? QString() : m_ui->Line_suche->text().simplified());
    emit erweiterteSucheClicked();
}

WidNummerNamenAuswahlGenerisch::WidNummerNamenAuswahlGenerisch(QWidget *parent) : WidNummerNamenAuswahlBase(parent)
{
}

WidNummerNamenAuswahlGenerisch::~WidNummerNamenAuswahlGenerisch() = default;

// The row count must be set before setZeile, which writes by position. The first of each pair is
// the number that getNummer returns later: a pair (7, "Rot") at position 0 yields 7, not 0.
void WidNummerNamenAuswahlGenerisch::setDaten(const QStringList &titel, const Zeilen &zeilen)
{
    setSpalten(titel);
    clear();
    setZeilenAnzahl(zeilen.size());
    for (int i = 0; i < zeilen.size(); ++i)
        setZeile(i, zeilen.at(i).first, QColor(), zeilen.at(i).second, 0, 0);
    resizeSpalten();
}

NummerNamenAuswahlDelegate::NummerNamenAuswahlDelegate(QObject *parent) : QItemDelegate(parent)
{
}

NummerNamenAuswahlDelegate::~NummerNamenAuswahlDelegate() = default;

void NummerNamenAuswahlDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem kopie(option);
    // QItemDelegate picks its colour group from these two flags, so setting both gives the active
    // colours. The option is const, hence the copy.
    kopie.state |= QStyle::State_Enabled | QStyle::State_Active;
    QItemDelegate::paint(painter, kopie, index);
}
