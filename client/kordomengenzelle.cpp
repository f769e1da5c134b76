#include "client/kordomengenzelle.h"

#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

KordoMengenZelle::KordoMengenZelle(QAbstractItemView *tabelle, std::function<bool()> wartet, QObject *parent)
    : QObject(parent), m_tabelle(tabelle), m_wartet(std::move(wartet))
{
    // The cell's editor is made at the first key: its keys are seen here too.
    qApp->installEventFilter(this);
    connect(tabelle->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &aktuell) {
                if (aktuell.row() != m_zeile || aktuell.column() != m_spalte)
                    m_aktiv = false;
            });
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

bool KordoMengenZelle::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_tabelle || !event->spontaneous())
        return false;
    // Where the key arrives (the table, or the editor it opened), counted
    // once: the table hands the key that opens the editor on to it, not as
    // the keyboard's.
    auto *widget = qobject_cast<QWidget *>(objekt);
    if (!widget || widget != QApplication::focusWidget()
        || !(widget == m_tabelle || m_tabelle->isAncestorOf(widget)) || !m_aktiv || !m_wartet())
        return false;
    const auto *taste = static_cast<QKeyEvent *>(event);
    switch (taste->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
        return false;
    case Qt::Key_Backspace:
        m_getippt.chop(1);
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers steuerung = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = taste->text();
    if ((taste->modifiers() & steuerung) || text.isEmpty() || !text.at(0).isPrint()) {
        m_gueltig = false;
        return false;
    }
    // A letter before anything else: the next article number, never a
    // quantity. (Typed into an editor opened by hand, it stays there.)
    if (m_gueltig && m_getippt.isEmpty() && widget == m_tabelle && !kannMengeBeginnen(text.at(0))) {
        emit nummerBegonnen(text);
        return true;
    }
    m_getippt += text;
    return false;
}
