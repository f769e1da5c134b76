#include "client/kordomengenzelle.h"

#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

KordoMengenZelle::KordoMengenZelle(QAbstractItemView *tabelle, int spalte, TzVorauseingabe *vorauseingabe,
                                   std::function<bool()> wartet, QObject *parent)
    : QObject(parent), m_tabelle(tabelle), m_mengenSpalte(spalte), m_vorauseingabe(vorauseingabe),
      m_wartet(std::move(wartet))
{
    // The cell's editor is made at the first key: its keys are seen here too.
    qApp->installEventFilter(this);
    connect(tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &aktuell) {
                if (aktuell.row() != m_zeile || aktuell.column() != m_spalte)
                    m_aktiv = false;
                m_laufBegonnen = false;
                m_gescannt.clear();
                m_vorScan.clear();
            });
    // From the Enter of a quantity until the table has taken it, keys go to
    // the number field: the number field is what follows the Enter.
    if (auto *delegate = qobject_cast<TzTableItemDelegate *>(tabelle->itemDelegate())) {
        connect(delegate, &TzTableItemDelegate::enterBegonnen, this, [this]() {
            if (!m_vorauseingabe || !m_tabelle || m_tabelle->currentIndex().column() != m_mengenSpalte)
                return;
            ++m_enterOffen;
            m_vorauseingabe->beginneSuche();
        });
        connect(delegate, &TzTableItemDelegate::enterErledigt, this, [this]() {
            if (m_enterOffen == 0)
                return;
            --m_enterOffen;
            if (m_vorauseingabe)
                m_vorauseingabe->beendeSuche();
        });
    }
}

KordoMengenZelle::~KordoMengenZelle()
{
    qApp->removeEventFilter(this);
}

void KordoMengenZelle::beginne(int row, int column)
{
    m_zeile = row;
    m_spalte = column;
    m_getippt.clear();
    m_gueltig = true;
    m_aktiv = true;
}

QString KordoMengenZelle::getNummer(bool wartete, Menge::Einheit einheit) const
{
    if (!m_gescannt.isEmpty())
        return m_gescannt;
    const QString getippt = wartete ? getGetippt() : QString();
    return isArtikelnummer(getippt, einheit) ? getippt : QString();
}

bool KordoMengenZelle::isArtikelnummer(const QString &text, Menge::Einheit einheit)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (!Tz::pruefeMengenEingabe(t).isEmpty()) {
        for (const QChar zeichen : t) {
            if (!kannMengeBeginnen(zeichen))
                return true;
        }
        return false;
    }
    return !Tz::pruefeMengenGrenze(Menge(t, einheit)).isEmpty();
}

bool KordoMengenZelle::kannMengeBeginnen(QChar zeichen)
{
    return zeichen.isDigit() || zeichen == QLatin1Char('-') || zeichen == QLatin1Char('+') || zeichen.isSpace()
        || Tz::getDezimalTrenner().startsWith(zeichen) || Tz::getTausenderTrenner().startsWith(zeichen);
}

void KordoMengenZelle::beginneLauf()
{
    m_laufTexte.clear();
    m_laufZeiten.clear();
    m_laufVorher.clear();
}

bool KordoMengenZelle::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_tabelle || !event->spontaneous())
        return false;
    // Where the key arrives (the table, or the editor it opened), counted
    // once: the table hands the key that opens the editor on to it, not as
    // the keyboard's. Keys typed ahead into the number field are its own.
    auto *widget = qobject_cast<QWidget *>(objekt);
    if (!widget || widget != QApplication::focusWidget()
        || !(widget == m_tabelle || m_tabelle->isAncestorOf(widget))
        || (m_vorauseingabe && m_vorauseingabe->isOffen()))
        return false;
    const auto *taste = static_cast<QKeyEvent *>(event);
    // A scanner's Shift for a capital, the Alt of a window manager's
    // Alt+Tab: nothing typed.
    if (TzVorauseingabe::isModifierTaste(taste->key()))
        return false;
    m_gescannt.clear();
    m_vorScan.clear();
    // A key that reaches the table itself opens the current cell's editor,
    // and the first key after an Enter reaches an editor anew: a run of keys
    // into a quantity begins.
    if (widget == m_tabelle || !m_laufBegonnen) {
        beginneLauf();
        m_laufGueltig = m_tabelle->currentIndex().column() == m_mengenSpalte;
        m_laufBegonnen = true;
    }
    const bool wartet = m_aktiv && m_wartet();
    switch (taste->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter that takes the editor ends the run: a scan is a code,
        // from the key the scanner began with.
        if (m_laufGueltig) {
            const int beginn = TzVorauseingabe::getScanBeginn(m_laufZeiten, TzVorauseingabe::getXZeit(*taste));
            if (beginn >= 0) {
                m_gescannt = m_laufTexte.mid(beginn).join(QString());
                m_vorScan = m_laufVorher.at(beginn);
            }
        }
        m_laufBegonnen = false;
        return false;
    case Qt::Key_Backspace:
        if (wartet)
            m_getippt.chop(1);
        // No scanner deletes: a scan can only begin after it.
        beginneLauf();
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers steuerung = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = taste->text();
    if ((taste->modifiers() & steuerung) || text.isEmpty() || !text.at(0).isPrint()) {
        if (wartet)
            m_gueltig = false;
        beginneLauf();
        return false;
    }
    const unsigned long zeit = TzVorauseingabe::getXZeit(*taste);
    if (zeit == 0) {
        beginneLauf();
    } else {
        // What the cell holds before the key: nothing where the key opens
        // its editor (typing replaces the quantity shown), else what the
        // editor shows.
        const auto *editor = qobject_cast<const QLineEdit *>(widget);
        m_laufVorher << (widget != m_tabelle && editor ? editor->text() : QString());
        m_laufTexte << text;
        m_laufZeiten << zeit;
    }
    if (!wartet)
        return false;
    // A letter before anything else: the next article number, never a
    // quantity. (Typed into an editor opened by hand, it stays there.)
    if (m_gueltig && m_getippt.isEmpty() && widget == m_tabelle && !kannMengeBeginnen(text.at(0))) {
        emit nummerBegonnen(text);
        return true;
    }
    m_getippt += text;
    return false;
}
