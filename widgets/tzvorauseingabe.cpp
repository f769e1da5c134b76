#include "widgets/tzvorauseingabe.h"

#include "widgets/tzwartedialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

TzVorauseingabe::TzVorauseingabe(QLineEdit *feld, QWidget *bereich, QObject *parent)
    : QObject(parent), m_feld(feld), m_bereich(bereich)
{
    // Keys typed ahead may reach any window: the field, the quantity cell,
    // or a question of the look-up that the window system gives them to.
    qApp->installEventFilter(this);
}

TzVorauseingabe::~TzVorauseingabe()
{
    qApp->removeEventFilter(this);
}

void TzVorauseingabe::setSuchknopf(QAbstractButton *knopf)
{
    m_knopf = knopf;
    connect(m_feld, &QLineEdit::returnPressed, this, &TzVorauseingabe::drueckeSuchknopf);
    connect(this, &TzVorauseingabe::suche, this, &TzVorauseingabe::drueckeSuchknopf);
}

void TzVorauseingabe::drueckeSuchknopf()
{
    if (!m_knopf || !m_feld)
        return;
    m_textBeiEnter = m_feld->text();
    m_knopf->animateClick();
    // A button that cannot be pressed now starts no look-up.
    if (!m_knopf->isDown()) {
        m_textBeiEnter = QString();
        return;
    }
    // From the Enter on, what is typed belongs to the next number.
    if (!m_enterWartet) {
        m_enterWartet = true;
        beginneSuche();
    }
}

TzVorauseingabe::KnopfSuche::KnopfSuche(TzVorauseingabe *vorauseingabe)
    : m_vorauseingabe(vorauseingabe)
{
    vorauseingabe->beginneSuche();
    if (vorauseingabe->m_enterWartet) {
        vorauseingabe->m_enterWartet = false;
        vorauseingabe->beendeSuche();
    }
    m_text = vorauseingabe->m_textBeiEnter;
    if (m_text.isNull() && vorauseingabe->m_feld)
        m_text = vorauseingabe->m_feld->text();
    vorauseingabe->m_textBeiEnter = QString();
}

TzVorauseingabe::KnopfSuche::~KnopfSuche()
{
    if (m_vorauseingabe)
        m_vorauseingabe->beendeSuche();
}

void TzVorauseingabe::beginneSuche()
{
    ++m_suchen;
    m_offen = true;
    m_neueNummer = true;
}

void TzVorauseingabe::beendeSuche()
{
    if (m_suchen > 0)
        --m_suchen;
    // The hand-over of keys typed ahead goes on by itself after a look-up
    // it started.
    if (m_suchen > 0 || m_gibtWeiter)
        return;
    schliesseAb();
}

void TzVorauseingabe::zeigeUndNimm()
{
    if (m_nachSucheHalt)
        m_nachSucheHalt();
    // The window shows how the look-up left it (the new line with its
    // quantity cell), and what was typed before that is taken in.
    if (m_bereich && m_bereich->isVisible())
        m_bereich->repaint();
    nimmGetipptes();
}

void TzVorauseingabe::schliesseAb()
{
    zeigeUndNimm();
    if (m_suchen > 0 || m_gibtWeiter)
        return;
    if (hatEingabe()) {
        // Given to the field once the look-up has returned to the event
        // loop: each further look-up then starts from there, not inside
        // this one.
        QMetaObject::invokeMethod(this, &TzVorauseingabe::gibWeiter, Qt::QueuedConnection);
    } else {
        m_offen = false;
    }
}

void TzVorauseingabe::merkeFrage()
{
    if (m_offen)
        nimmGetipptes();
}

void TzVorauseingabe::nimmGetipptes()
{
    if (m_nimmt)
        return;
    // A round trip to the window system: everything it had from the
    // keyboard before it drew what the window shows now comes in on the
    // way, and each key is typed ahead, whichever window it would reach.
    m_nimmt = true;
    QGuiApplication::sync();
    m_nimmt = false;
}

void TzVorauseingabe::gibWeiter()
{
    if (m_gibtWeiter || m_suchen > 0 || m_tasten.isEmpty() || !m_feld)
        return;
    m_gibtWeiter = true;
    while (!m_tasten.isEmpty() && m_feld && m_suchen == 0) {
        emit eingabeZurueck();
        while (!m_tasten.isEmpty() && m_feld && m_suchen == 0) {
            const Taste taste = m_tasten.takeFirst();
            if (taste.key == Qt::Key_Return || taste.key == Qt::Key_Enter) {
                // A second line end of a scanner asks for nothing.
                if (m_neueNummer || m_feld->text().trimmed().isEmpty())
                    continue;
                m_neueNummer = true;
                emit suche();
                continue;
            }
            if (m_neueNummer) {
                m_neueNummer = false;
                m_feld->selectAll();
            }
            // Typed ahead, a number needs no list of earlier ones: it would
            // open over the window and take the keys meant for what follows.
            const QPointer<QCompleter> completer = m_feld->completer();
            m_feld->setCompleter(nullptr);
            if (taste.key == Qt::Key_Backspace)
                m_feld->backspace();
            else
                m_feld->insert(taste.text);
            if (m_feld && completer && !m_feld->completer())
                m_feld->setCompleter(completer);
        }
        // A look-up begun that runs on later (after the animation of a
        // button) hands the rest over when it ends.
        if (m_suchen > 0 || !m_feld)
            break;
        // The last look-up has ended, or the last number is not complete:
        // what was typed meanwhile is taken in before the window goes on.
        zeigeUndNimm();
    }
    m_gibtWeiter = false;
    if (m_suchen == 0 && m_tasten.isEmpty())
        m_offen = false;
}

bool TzVorauseingabe::isMausEingabe(int typ)
{
    switch (typ) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool TzVorauseingabe::isBlockiert(const QObject *objekt)
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    const QWidget *frage = QApplication::activeModalWidget();
    return widget && frage && widget->window() != frage->window();
}

bool TzVorauseingabe::isFeldTaste(const QKeyEvent &taste)
{
    switch (taste.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers steuerung = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = taste.text();
    return !(taste.modifiers() & steuerung) && !text.isEmpty() && text.at(0).isPrint();
}

bool TzVorauseingabe::gehoertZumFeld(const QObject *objekt) const
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    if (!widget || !m_feld || !m_bereich)
        return false;
    if (widget == m_feld)
        return true;
    // The window of the look-up's wait for the server: a scanner's space
    // or Enter must not stop the wait (Escape and a click still do).
    if (m_suchen > 0 && qobject_cast<const TzWarteDialog *>(widget->window()))
        return true;
    // Only where the key arrives: a key the field took (the Enter of a
    // look-up) passes on to its parents afterwards, and is no new one.
    const QWidget *empfaenger = widget->window()->focusWidget();
    if (widget != (empfaenger ? empfaenger : widget->window()))
        return false;
    if (m_bereich->isAncestorOf(widget) && widget->window() == m_bereich->window())
        return true;
    const QCompleter *completer = m_feld->completer();
    if (!completer || completer->widget() != m_feld)
        return false;
    const QWidget *liste = completer->popup();
    return widget == liste || liste->isAncestorOf(widget);
}

bool TzVorauseingabe::eventFilter(QObject *objekt, QEvent *event)
{
    const QEvent::Type typ = event->type();
    if (typ != QEvent::KeyPress && typ != QEvent::KeyRelease && typ != QEvent::ShortcutOverride)
        return m_nimmt && isMausEingabe(typ);
    auto *taste = static_cast<QKeyEvent *>(event);
    if (!m_feld)
        return false;
    // A key the field took itself (the Enter of a look-up) passes on to
    // its parents afterwards (to a combo box that holds it, for one): it
    // is no new key. Its release ends that.
    if (objekt == m_feld) {
        m_vomFeld = typ == QEvent::KeyRelease ? nullptr : event;
    } else if (event == m_vomFeld) {
        const auto *widget = qobject_cast<const QWidget *>(objekt);
        if (widget && widget->isAncestorOf(m_feld))
            return false;
    }
    if (!isFeldTaste(*taste))
        return m_nimmt;
    if (!m_nimmt && !(m_offen && gehoertZumFeld(objekt)))
        return false;
    if (typ == QEvent::ShortcutOverride) {
        // No shortcut takes it: it comes as a key, to be kept. A window that
        // a question blocks gets the offer alone, never the key: it is kept
        // now.
        event->accept();
    }
    if (typ == QEvent::KeyPress || (typ == QEvent::ShortcutOverride && isBlockiert(objekt))) {
        m_tasten.append(Taste{taste->key(), taste->text()});
        // Typed ahead while no look-up runs (the hand-over is due): the
        // field takes it in its turn.
        if (m_suchen == 0 && !m_gibtWeiter && !m_nimmt)
            QMetaObject::invokeMethod(this, &TzVorauseingabe::gibWeiter, Qt::QueuedConnection);
    }
    return true;
}
