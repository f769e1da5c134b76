#include "widgets/tzvorauseingabe.h"

#include "widgets/tzwartedialog.h"
#include "widgets/tzxtaste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>

namespace {

// The longest gap between two keys of a scanner's burst, on the X server's
// clock (a scanner types a key every 1 to 5 ms; a person who answers a
// question reads it first, which takes far longer).
constexpr qint32 kScannerLuecke = 50;

// The X server's time now, by a round trip to it.
unsigned long xServerZeit()
{
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    QScreen *bildschirm = QGuiApplication::primaryScreen();
    if (!schnittstelle || !bildschirm)
        return 0;
    return static_cast<unsigned long>(
        reinterpret_cast<quintptr>(schnittstelle->nativeResourceForScreen("gettimestamp", bildschirm)));
}

// How much later the first time is than the second; the server's clock
// counts milliseconds in 32 bits and wraps.
qint32 xZeitNach(unsigned long zeit, unsigned long vorher)
{
    return static_cast<qint32>(static_cast<quint32>(zeit) - static_cast<quint32>(vorher));
}

// The X server's time of the key's press; 0 for a key that did not come
// from the X server (made by the program itself, or by a test tool), which
// carries no such time.
unsigned long xZeitDer(const QKeyEvent &taste)
{
    return taste.nativeScanCode() != 0 ? taste.timestamp() : 0;
}

// The widget takes typed text (a text field, a spin box, an editable list).
bool nimmtText(const QWidget *widget)
{
    if (const auto *feld = qobject_cast<const QLineEdit *>(widget))
        return !feld->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *box = qobject_cast<const QComboBox *>(widget))
        return box->isEditable();
    return qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

// The key answers the question's window as a button's key: a message box
// presses the button whose underlined letter it is, with Alt or without
// (the "J" of "&Ja").
bool isAntwortTaste(const QWidget *widget, const QKeyEvent &taste)
{
    const auto *box = widget ? qobject_cast<const QMessageBox *>(widget->window()) : nullptr;
    if (!box)
        return false;
    const int key = taste.key() & ~Qt::MODIFIER_MASK;
    const QList<QAbstractButton *> knoepfe = box->buttons();
    return std::any_of(knoepfe.cbegin(), knoepfe.cend(), [key](const QAbstractButton *knopf) {
        const QKeySequence kuerzel = knopf->shortcut();
        return knopf->isVisible() && knopf->isEnabled() && !kuerzel.isEmpty()
               && int(kuerzel[0] & ~Qt::MODIFIER_MASK) == key;
    });
}

} // namespace

TzVorauseingabe::TzVorauseingabe(QLineEdit *feld, QWidget *bereich, QObject *parent)
    : QObject(parent), m_feld(feld), m_bereich(bereich)
{
    m_xZeiten = QGuiApplication::platformName() == QLatin1String("xcb");
    if (m_xZeiten)
        qApp->installNativeEventFilter(this);
    // Keys typed ahead may reach any window: the field, the quantity cell,
    // or a question of the look-up that the window system gives them to.
    qApp->installEventFilter(this);
}

TzVorauseingabe::~TzVorauseingabe()
{
    if (m_xZeiten)
        qApp->removeNativeEventFilter(this);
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
        m_frageKommt = false;
        m_frageDa = false;
    }
}

void TzVorauseingabe::merkeFrage()
{
    if (!m_offen)
        return;
    nimmGetipptes();
    if (m_xZeiten) {
        // Until its window shows, the question counts from now.
        m_frageKommt = true;
        m_frageDa = true;
        m_frageZeit = xServerZeit();
    }
}

bool TzVorauseingabe::isVorFrage(const QObject *objekt, const QKeyEvent &taste) const
{
    // Pressed before the question showed, or at a scanner's pace after a
    // key typed ahead: a scanner's, typed ahead.
    if (xZeitNach(taste.timestamp(), m_frageZeit) <= 0)
        return true;
    if (m_imStoss && xZeitNach(taste.timestamp(), m_stossZeit) <= kScannerLuecke)
        return true;
    // Text for a question that takes none (a list, a button) belongs to
    // the next number, save a letter that a button of the question takes as
    // its key: pressed apart, it is the clerk's answer (a "j" pressed a
    // moment before Alt for Alt+J answers "&Ja"; kept, it answered nothing
    // and came out in the number field afterwards).
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    if (isAntwortTaste(widget, taste))
        return false;
    const QWidget *fokus = widget ? widget->window()->focusWidget() : nullptr;
    const QString text = taste.text();
    const bool zeichen = taste.key() != Qt::Key_Return && taste.key() != Qt::Key_Enter
                         && taste.key() != Qt::Key_Backspace && text != QLatin1String(" ");
    return zeichen && widget && !nimmtText(fokus ? fokus : widget);
}

void TzVorauseingabe::merkeTastenZeit(unsigned long zeit, bool vorausgetippt)
{
    if (!m_xZeiten || zeit == 0)
        return;
    m_imStoss = vorausgetippt;
    m_stossZeit = zeit;
}

bool TzVorauseingabe::nativeEventFilter(const QByteArray &typ, void *nachricht, long *)
{
    if (!m_offen || !m_feld)
        return false;
    TzXTaste taste;
    if (!TzXTaste::lies(typ, nachricht, &taste))
        return false;
    QWindow *frage = QGuiApplication::modalWindow();
    if (!frage) {
        // A key the server sent to a window of the program that has gone
        // since (the window of the wait, which had the keyboard as the
        // answer came) reaches no window in Qt: it was typed ahead.
        if (getFenster(taste.fenster))
            return false;
        if (taste.gedrueckt && (taste.key != 0 || !taste.text.isEmpty()))
            behalte(taste.key, taste.text, taste.zeit);
        return true;
    }
    // Qt gives a key to the window that has the keyboard, or else to the
    // one the server sent it to.
    QWindow *ziel = QGuiApplication::focusWindow();
    if (!ziel)
        ziel = getFenster(taste.fenster);
    const QWidget *feldFenster = m_feld->window();
    if (!ziel || ziel == frage || ziel != feldFenster->windowHandle() || !isBlockiert(m_feld))
        return false;
    // The question has not got the keyboard yet: what reaches the blocked
    // window was typed before it showed.
    if (!taste.gedrueckt)
        return true;
    if (taste.key == 0 && taste.text.isEmpty())
        return false;
    behalte(taste.key, taste.text, taste.zeit);
    return true;
}

QWindow *TzVorauseingabe::getFenster(quintptr xFenster)
{
    const QWindowList fenster = QGuiApplication::allWindows();
    const auto gefunden = std::find_if(fenster.cbegin(), fenster.cend(), [xFenster](const QWindow *w) {
        return w->handle() && w->winId() == xFenster;
    });
    return gefunden == fenster.cend() ? nullptr : *gefunden;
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
    if (m_suchen == 0 && m_tasten.isEmpty()) {
        m_offen = false;
        m_frageKommt = false;
        m_frageDa = false;
    }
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
    if (typ == QEvent::Show && m_offen && m_suchen > 0 && !m_nimmt) {
        // The window of the look-up's wait is about to block the field's
        // window: keys the window system has handed on already, which wait
        // in Qt's queue for that window, would be dropped there. They are
        // typed ahead, taken in now.
        const auto *fenster = qobject_cast<const QWidget *>(objekt);
        if (fenster && fenster->isWindow() && qobject_cast<const TzWarteDialog *>(fenster))
            nimmGetipptes();
    }
    if (typ == QEvent::Show && m_frageKommt) {
        // The question's window shows: from now on, its keys are judged by
        // their time against this moment.
        const auto *fenster = qobject_cast<const QWidget *>(objekt);
        if (fenster && fenster->isWindow() && fenster->isModal() && !qobject_cast<const TzWarteDialog *>(fenster)) {
            m_frageKommt = false;
            m_frageZeit = xServerZeit();
        }
        return false;
    }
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
    // The keys the field takes as they come: a burst may go on into a
    // question of their look-up.
    if (objekt == m_feld && typ == QEvent::KeyPress && !m_nimmt && !m_offen)
        merkeTastenZeit(xZeitDer(*taste), true);
    if (!m_nimmt && m_offen && m_frageDa && xZeitDer(*taste) != 0 && isInFrage(objekt)) {
        // A key the question's window gets: typed ahead, or the clerk's.
        if (!isVorFrage(objekt, *taste)) {
            if (typ == QEvent::KeyPress)
                merkeTastenZeit(xZeitDer(*taste), false);
            return false;
        }
        if (typ == QEvent::ShortcutOverride)
            event->accept();
        else if (typ == QEvent::KeyPress)
            behalte(taste->key(), taste->text(), xZeitDer(*taste));
        return true;
    }
    if (!m_nimmt && !(m_offen && gehoertZumFeld(objekt)))
        return false;
    if (typ == QEvent::ShortcutOverride) {
        // No shortcut takes it: it comes as a key, to be kept. A window that
        // a question blocks gets the offer alone, never the key: it is kept
        // now.
        event->accept();
    }
    if (typ == QEvent::KeyPress || (typ == QEvent::ShortcutOverride && isBlockiert(objekt)))
        behalte(taste->key(), taste->text(), xZeitDer(*taste));
    return true;
}

void TzVorauseingabe::behalte(int key, const QString &text, unsigned long zeit)
{
    m_tasten.append(Taste{key, text});
    merkeTastenZeit(zeit, true);
    // Typed ahead while no look-up runs (the hand-over is due): the field
    // takes it in its turn.
    if (m_suchen == 0 && !m_gibtWeiter && !m_nimmt)
        QMetaObject::invokeMethod(this, &TzVorauseingabe::gibWeiter, Qt::QueuedConnection);
}

bool TzVorauseingabe::isInFrage(const QObject *objekt)
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    const QWidget *frage = QApplication::activeModalWidget();
    return widget && frage && !qobject_cast<const TzWarteDialog *>(frage) && widget->window() == frage->window();
}
