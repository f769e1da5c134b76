#include "widgets/tzvorauseingabe.h"

#include "widgets/tzblockdialog.h"
#include "widgets/tzungesehen.h"
#include "widgets/tzwartedialog.h"
#include "widgets/tzxtaste.h"
#include "utils/tzwidgetutils.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QItemSelectionModel>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A scanner types a key every 0 to 8 ms and ends the number with Enter (or
// Tab); a password manager or a fast typist types 10 to 25 ms apart, a
// person tens to hundreds of ms (a hurried one 40 ms a key) and presses
// Enter after reading what he typed. A busy machine stretches the gaps the
// X server sees, a scanner's now and then to a tenth of a second: a run is
// told by the middle of its gaps, and one gap of a busy moment does not end
// it.
// The longest gap after a key typed ahead at which the scanner still goes
// on without a question; also the longest a key waits for a focus that
// takes no text.
constexpr qint32 kScannerLuecke = 80;
// The middle gap of a scanner's run, at most: below the pace of a password
// manager or of the fastest typist. What a run is, is told by it alone.
constexpr qint32 kScannerTakt = 9;
// The longest gap that a scan crosses back to the key before without asking
// whether the keys before it came at its pace: a scanner's gap that a busy
// moment stretched a little. A longer one is the scan's only where the keys
// before it came at a scanner's pace themselves, as a busy machine
// stretches it, or where one key alone began the run (a person's last key
// before a scan is none of it, however soon the scan follows).
constexpr qint32 kScanLuecke = 16;
// The middle gap, at most, of a scanner's keys on a busy machine: keys at
// that pace wait at a focus that takes no text until their end tells what
// they are (a password manager's then go there at their end).
constexpr qint32 kHaltTakt = 25;
// The longest gap within a run; a longer one ends it, and a run not ended
// by Enter is a person's.
constexpr qint32 kLaufLuecke = 300;
// A scan is a code of at least kScanZeichen keys: fewer, however fast, are a
// person's (one digit and Enter, a short word rolled over the keys). It is
// still a scan when its Enter comes up to kScanEnterLuecke after its last
// key: a scanner that sends the line end as a key of its own, or a busy
// machine, brings it up to a few seconds later. No person types that many
// keys that fast.
constexpr qint32 kScanEnterLuecke = 3000;
constexpr int kScanZeichen = 4;
// The most keys of a menu given free that wait to come again.
constexpr int kFreigegebenHoechstens = 64;

// The middle of the gaps (of an even number, the upper one, or with
// untere the lower) is at most that pace (false for no gaps).
bool imTakt(QList<qint32> luecken, qint32 takt, bool untere)
{
    if (luecken.isEmpty())
        return false;
    std::sort(luecken.begin(), luecken.end());
    return luecken.at(untere ? (luecken.size() - 1) / 2 : luecken.size() / 2) <= takt;
}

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

// The text of the key as typed: by the modifiers the X server sent with it
// where it came from there (see TzXTaste::textMit), else as Qt gives it.
QString getipptDer(const QKeyEvent &taste)
{
    QString text;
    if (xZeitDer(taste) != 0 && TzXTaste::textMit(taste.nativeScanCode(), taste.nativeModifiers(), &text))
        return text;
    return taste.text();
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
    // A table whose current cell a typed key opens for editing (a
    // quantity), unlike a list whose letters only search.
    if (const auto *liste = qobject_cast<const QAbstractItemView *>(widget))
        return (liste->editTriggers() & QAbstractItemView::AnyKeyPressed)
               && (liste->currentIndex().flags() & Qt::ItemIsEditable);
    return qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

} // namespace

// The one watch over every window the program shows: a modal window that
// shows goes to the keeper where the clerk scans, for as long as it stands.
class TzVorauseingabe::Wache : public QObject
{
public:
    using QObject::QObject;

    static void installiere()
    {
        static QPointer<Wache> wache;
        if (wache || !qApp)
            return;
        wache = new Wache(qApp);
        qApp->installEventFilter(wache);
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        QWidget *fenster = TzUngesehen::getGezeigtesFenster(objekt, event);
        if (!fenster)
            return false;
        if (event->type() == QEvent::Hide) {
            for (TzVorauseingabe *vorauseingabe : alle())
                vorauseingabe->schliesseFuer(fenster);
            return false;
        }
        if (!fenster->isModal() && !isAuswahlFenster(fenster))
            return false;
        // The busy popup of a window the clerk asked for, as it builds: what
        // he types meanwhile is that window's.
        if (isWarteFenster(fenster) && TzUngesehen::getAufbau())
            return false;
        if (TzVorauseingabe *vorauseingabe = getZustaendig(fenster))
            vorauseingabe->oeffneFuer(fenster);
        return false;
    }
};

QList<TzVorauseingabe *> &TzVorauseingabe::alle()
{
    static QList<TzVorauseingabe *> liste;
    return liste;
}

TzVorauseingabe *TzVorauseingabe::getZustaendig(const QWidget *fenster)
{
    // From the widget up to its window: the keeper whose area is on screen
    // there; of several, the one whose area has the window's keyboard.
    const auto suche = [](const QWidget *von) -> TzVorauseingabe * {
        for (const QWidget *w = von; w; w = w->parentWidget()) {
            TzVorauseingabe *gefunden = nullptr;
            for (TzVorauseingabe *vorauseingabe : alle()) {
                const QWidget *bereich = vorauseingabe->m_bereich;
                if (!vorauseingabe->m_feld || !bereich || !bereich->isVisible()
                    || (bereich != w && !w->isAncestorOf(bereich)))
                    continue;
                const QWidget *fokus = bereich->window()->focusWidget();
                if (fokus && (fokus == bereich || bereich->isAncestorOf(fokus)))
                    return vorauseingabe;
                if (!gefunden)
                    gefunden = vorauseingabe;
            }
            if (gefunden)
                return gefunden;
        }
        return nullptr;
    };
    if (TzVorauseingabe *vorauseingabe = suche(fenster->parentWidget()))
        return vorauseingabe;
    const QWidget *aktiv = QApplication::activeWindow();
    if (TzVorauseingabe *vorauseingabe = aktiv && aktiv != fenster ? suche(aktiv) : nullptr)
        return vorauseingabe;
    // A window that came from another that stands before a keeper (a
    // window without a parent of its own, a box over it) belongs to that
    // keeper too.
    for (TzVorauseingabe *vorauseingabe : alle()) {
        if (!vorauseingabe->m_fenster.isEmpty())
            return vorauseingabe;
    }
    return nullptr;
}

TzVorauseingabe *TzVorauseingabe::getZustaendigOhneText(const QWidget *widget)
{
    // The keeper whose area holds the widget where that area is shown, else
    // the one that takes the window's scans.
    const QWidget *fenster = widget->window();
    for (TzVorauseingabe *vorauseingabe : alle()) {
        const QWidget *bereich = vorauseingabe->m_bereich;
        if (vorauseingabe->m_feld && bereich && bereich->isVisible() && bereich->isAncestorOf(widget))
            return vorauseingabe;
    }
    for (const FensterFeld &eintrag : qAsConst(fensterFelder())) {
        if (eintrag.fenster != fenster)
            continue;
        TzVorauseingabe *vorauseingabe = eintrag.feld();
        return vorauseingabe && vorauseingabe->m_feld && vorauseingabe->m_feld->window() == fenster ? vorauseingabe
                                                                                                  : nullptr;
    }
    return nullptr;
}

QList<TzVorauseingabe::FensterFeld> &TzVorauseingabe::fensterFelder()
{
    static QList<FensterFeld> liste;
    return liste;
}

bool TzVorauseingabe::isOhneText(const QObject *objekt) const
{
    if (!m_xZeiten || !m_feld || !objekt->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(objekt);
    // Where the key arrives (the window's focus, also while a window
    // manager on a busy machine has yet to make the window active again),
    // never again as it passes on to the parents; a question or an open
    // list judges its own keys.
    const QWidget *empfaenger = widget->window()->focusWidget();
    if (widget != (empfaenger ? empfaenger : widget->window()) || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return false;
    // A run goes on in its window wherever its keys went (a person's key
    // that opened a cell's editor).
    if (!m_lauf.isEmpty() && m_laufFenster)
        return widget->window() == m_laufFenster;
    return !nimmtText(widget) && !isEigenesFeld(widget) && getZustaendigOhneText(widget) == this;
}

bool TzVorauseingabe::isImFensterLauf(const QObject *objekt) const
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    return widget && m_laufFenster && !m_lauf.isEmpty() && widget->window() == m_laufFenster;
}

QWidget *TzVorauseingabe::getLaufFenster() const
{
    if (m_laufFenster)
        return m_laufFenster;
    return getFrage();
}

void TzVorauseingabe::setFensterFeld(QWidget *fenster, std::function<TzVorauseingabe *()> feld)
{
    QList<FensterFeld> &liste = fensterFelder();
    liste.erase(std::remove_if(liste.begin(), liste.end(),
                               [fenster](const FensterFeld &eintrag) { return !eintrag.fenster || eintrag.fenster == fenster; }),
                liste.end());
    if (feld)
        liste.append(FensterFeld{fenster, std::move(feld)});
}

void TzVorauseingabe::zeigeFeld()
{
    // Each page on the way up that holds the field becomes the one shown
    // (the basket's tab beside the lists of documents).
    for (QWidget *w = m_feld; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stapel = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stapel || stapel->currentWidget() == w)
            continue;
        if (auto *reiter = qobject_cast<QTabWidget *>(stapel->parentWidget()))
            reiter->setCurrentWidget(w);
        else
            stapel->setCurrentWidget(w);
    }
}

bool TzVorauseingabe::isWarteFenster(const QObject *fenster)
{
    return qobject_cast<const TzWarteDialog *>(fenster) || qobject_cast<const TzBlockDialog *>(fenster);
}

void TzVorauseingabe::oeffneFuer(QWidget *fenster)
{
    // A look-up of the field (or a question it was told of) owns the
    // windows that come up meanwhile.
    if (!m_feld || m_suchen > m_fenster.size())
        return;
    for (const OffenesFenster &offen : qAsConst(m_fenster)) {
        if (offen.fenster == fenster)
            return;
    }
    OffenesFenster offen;
    offen.fenster = fenster;
    offen.weg = connect(fenster, &QObject::destroyed, this, [this, fenster]() { schliesseFuer(fenster); });
    m_fenster << offen;
    ++m_suchen;
    m_offen = true;
    // A question from now on. What was pressed before it showed went to the
    // window the clerk typed it for.
    if (!isWarteFenster(fenster))
        stelleFrage(false, false);
}

void TzVorauseingabe::schliesseFuer(const QObject *fenster)
{
    for (int i = 0; i < m_fenster.size(); ++i) {
        if (m_fenster.at(i).fenster != fenster)
            continue;
        disconnect(m_fenster.at(i).weg);
        m_fenster.removeAt(i);
        beendeSuche();
        return;
    }
}

TzVorauseingabe::TzVorauseingabe(QLineEdit *feld, QWidget *bereich, QObject *parent)
    : QObject(parent), m_feld(feld), m_bereich(bereich)
{
    alle().append(this);
    Wache::installiere();

    m_xZeiten = QGuiApplication::platformName() == QLatin1String("xcb");
    if (m_xZeiten)
        qApp->installNativeEventFilter(this);
    // The watch of windows that come by themselves reads every key first.
    TzUngesehen::installiere();
    m_laufUhr = new QTimer(this);
    m_laufUhr->setSingleShot(true);
    connect(m_laufUhr, &QTimer::timeout, this, &TzVorauseingabe::entscheideLauf);
    // Keys typed ahead may reach any window: the field, the quantity cell,
    // or a question of the look-up that the window system gives them to.
    qApp->installEventFilter(this);
}

TzVorauseingabe::~TzVorauseingabe()
{
    alle().removeAll(this);
    for (const OffenesFenster &offen : qAsConst(m_fenster))
        disconnect(offen.weg);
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

TzVorauseingabe::Frage::Frage(TzVorauseingabe *vorauseingabe) : m_vorauseingabe(vorauseingabe)
{
    vorauseingabe->beginneSuche();
    vorauseingabe->merkeFrage();
}

TzVorauseingabe::Frage::~Frage()
{
    if (m_vorauseingabe)
        m_vorauseingabe->beendeSuche();
}

void TzVorauseingabe::beginneSuche()
{
    m_nachSuche = true;
    ++m_suchen;
    m_offen = true;
    m_neueNummer = true;
}

bool TzVorauseingabe::isSucheImGange()
{
    // The windows a keeper took in count among its look-ups too.
    return std::any_of(alle().cbegin(), alle().cend(), [](const TzVorauseingabe *vorauseingabe) {
        return vorauseingabe->m_suchen > vorauseingabe->m_fenster.size();
    });
}

bool TzVorauseingabe::isLetzteFeldTaste(unsigned long zeit, const QWidget *fenster)
{
    return zeit != 0 && fenster
           && std::any_of(alle().cbegin(), alle().cend(), [zeit, fenster](const TzVorauseingabe *vorauseingabe) {
                  return vorauseingabe->m_feld && vorauseingabe->m_feld->window() == fenster
                         && !vorauseingabe->m_codeZeiten.isEmpty() && vorauseingabe->m_codeZeiten.constLast() == zeit;
              });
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
        Tz::zeichneGeaendertes(m_bereich);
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
        schliesseFragen();
    }
}

void TzVorauseingabe::schliesseFragen()
{
    m_nachSuche = false;
    m_offen = false;
    m_frageKommt = false;
    m_frageDa = false;
    m_vorherZumFeld = true;
}

void TzVorauseingabe::stelleFrage(bool kommt, bool vorherZumFeld)
{
    if (!m_xZeiten)
        return;
    m_vorherZumFeld = vorherZumFeld;
    m_frageKommt = kommt;
    m_frageDa = true;
    m_frageZeit = xServerZeit();
}

void TzVorauseingabe::merkeFrage()
{
    if (!m_offen)
        return;
    nimmGetipptes();
    // Until its window shows, the question counts from now. What was pressed
    // before it was typed into the number field's window, unless the clerk
    // had the keyboard in another one (the catalogue that sells into the
    // basket).
    const QWidget *aktiv = QApplication::activeWindow();
    stelleFrage(true, !aktiv || aktiv == m_feld->window() || isWarteFenster(aktiv));
}

bool TzVorauseingabe::isScanTab(const QObject *objekt, const QKeyEvent &taste) const
{
    const unsigned long zeit = xZeitDer(taste);
    if (taste.key() != Qt::Key_Tab || (taste.modifiers() & ~Qt::KeypadModifier) || zeit == 0)
        return false;
    // The run that reached a question, or the code the number field holds
    // or waits for, with the Tab as its end.
    if (!m_nimmt && ((m_offen && m_frageDa && isInFrage(objekt)) || isImFensterLauf(objekt)))
        return !m_lauf.isEmpty() && getScanBeginnDesLaufs(zeit) >= 0;
    if (objekt == m_feld || m_nimmt || (m_offen && gehoertZumFeld(objekt)))
        return getScanBeginn(m_codeZeiten, zeit) >= 0;
    return false;
}

bool TzVorauseingabe::isEigenesFeld(const QWidget *widget)
{
    const auto *feld = qobject_cast<const QLineEdit *>(widget);
    if (!feld)
        return false;
    return feld->echoMode() != QLineEdit::Normal || feld->property(kCodeFeld).toBool();
}

bool TzVorauseingabe::isEnterFeld(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const QComboBox *>(widget))
        widget = box->lineEdit();
    if (!widget)
        return false;
    return isEigenesFeld(widget) || std::any_of(alle().cbegin(), alle().cend(), [widget](const TzVorauseingabe *v) {
               return v->m_feld == widget;
           });
}

bool TzVorauseingabe::isModifierTaste(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool TzVorauseingabe::isScan(const QList<qint32> &luecken, qint32 enterNach, bool ohneText)
{
    if (enterNach < 0 || enterNach > kScanEnterLuecke || luecken.size() + 1 < kScanZeichen)
        return false;
    const qint32 takt = ohneText ? kHaltTakt : kScannerTakt;
    if (enterNach <= kLaufLuecke)
        return imTakt(luecken + QList<qint32>{enterNach}, takt, false);
    return imTakt(luecken, takt, false);
}

bool TzVorauseingabe::isScanDerZeiten(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText)
{
    if (zeiten.isEmpty() || zeiten.contains(0) || enterZeit == 0)
        return false;
    return isScan(getLuecken(zeiten), xZeitNach(enterZeit, zeiten.last()), ohneText);
}

int TzVorauseingabe::getTaktBeginn(const QList<unsigned long> &zeiten)
{
    int beginn = zeiten.size() - 1;
    while (beginn > 0 && zeiten.at(beginn - 1) != 0) {
        const qint32 luecke = xZeitNach(zeiten.at(beginn), zeiten.at(beginn - 1));
        if (luecke > kLaufLuecke)
            break;
        if (luecke <= kScanLuecke) {
            --beginn;
            continue;
        }
        // The keys before the gap, as far as they follow each other at a
        // scanner's gaps, stretched as a busy moment stretches them.
        int anfang = beginn - 1;
        while (anfang > 0 && zeiten.at(anfang - 1) != 0
               && xZeitNach(zeiten.at(anfang), zeiten.at(anfang - 1)) <= kScannerLuecke)
            --anfang;
        if (anfang == beginn - 1) {
            // One key alone before the gap: the scanner's first, which a busy
            // moment kept apart from the rest, where it began the run; a
            // person's last, where it followed his keys ("Huber", and a code
            // scanned 72 ms after his "r").
            const bool laufAnfang =
                anfang == 0 || zeiten.at(anfang - 1) == 0 || xZeitNach(zeiten.at(anfang), zeiten.at(anfang - 1)) > kLaufLuecke;
            if (!laufAnfang || luecke > kScannerLuecke)
                break;
        } else if (!imTakt(getLuecken(zeiten.mid(anfang, beginn - anfang)), kHaltTakt, true)) {
            // Keys at a person's pace before it are his.
            break;
        }
        beginn = anfang;
    }
    return beginn;
}

int TzVorauseingabe::getScanBeginn(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText)
{
    const int beginn = getTaktBeginn(zeiten);
    if (beginn < 0 || !isScanDerZeiten(zeiten.mid(beginn), enterZeit, ohneText))
        return -1;
    return beginn;
}

bool TzVorauseingabe::isScanVorbei(const QList<unsigned long> &zeiten, unsigned long naechste)
{
    if (zeiten.size() < kScanZeichen || zeiten.contains(0) || naechste == 0)
        return false;
    return xZeitNach(naechste, zeiten.last()) > kScannerLuecke && hatScannerTakt(getLuecken(zeiten));
}

unsigned long TzVorauseingabe::getXZeit(const QKeyEvent &taste)
{
    return xZeitDer(taste);
}

QList<qint32> TzVorauseingabe::getLuecken(const QList<unsigned long> &zeiten)
{
    QList<qint32> luecken;
    for (int i = 1; i < zeiten.size(); ++i)
        luecken << xZeitNach(zeiten.at(i), zeiten.at(i - 1));
    return luecken;
}

bool TzVorauseingabe::hatScannerTakt(QList<qint32> luecken)
{
    return imTakt(std::move(luecken), kScannerTakt, false);
}

QList<unsigned long> TzVorauseingabe::getLaufZeiten() const
{
    QList<unsigned long> zeiten = m_laufVorher;
    for (const GehalteneTaste &taste : m_lauf) {
        if (taste.typ == QEvent::KeyPress)
            zeiten << taste.zeit;
    }
    return zeiten;
}

int TzVorauseingabe::getLaufScanBeginn(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText)
{
    const int beginn = getScanBeginn(zeiten, enterZeit, ohneText);
    // A run that is a scan only with its first keys (a scanner's first key
    // that a busy moment kept apart from the rest) is one whole.
    if (beginn < 0 && isScanDerZeiten(zeiten, enterZeit, ohneText))
        return 0;
    return beginn;
}

int TzVorauseingabe::getScanBeginnDesLaufs(unsigned long enterZeit) const
{
    // Where the question's focus takes no text, no person types a run of
    // letters and Enter into it: a busy scanner's pace tells a scan there.
    const int beginn = getLaufScanBeginn(getLaufZeiten(), enterZeit, laufTaste() == Urteil::Halten);
    // A scan that began with the code typed ahead takes the whole run.
    return beginn < 0 ? -1 : qMax(0, beginn - m_laufVorher.size());
}

int TzVorauseingabe::getLaufTasten(int bis) const
{
    const auto ende = bis < 0 ? m_lauf.cend() : m_lauf.cbegin() + bis;
    return int(std::count_if(m_lauf.cbegin(), ende,
                             [](const GehalteneTaste &taste) { return taste.typ == QEvent::KeyPress; }));
}

TzVorauseingabe::Urteil TzVorauseingabe::laufTaste() const
{
    const QWidget *frage = getLaufFenster();
    const QWidget *fokus = frage ? frage->focusWidget() : nullptr;
    return fokus && nimmtText(fokus) ? Urteil::Frage : Urteil::Halten;
}

TzVorauseingabe::Urteil TzVorauseingabe::beurteile(const QKeyEvent &taste)
{
    const unsigned long zeit = xZeitDer(taste);
    // Pressed before the question of a look-up showed: typed into the
    // number field's window. (Before another window showed, it was typed
    // where the clerk had the keyboard, and is judged as any other.)
    if (m_frageDa && m_vorherZumFeld && xZeitNach(zeit, m_frageZeit) <= 0) {
        schliesseLauf();
        return Urteil::Feld;
    }
    // A password's keys never leave its field, whatever their pace (a
    // password manager types as fast as a slow scanner), and a field meant
    // for a code takes a scan: no run there is held or taken back.
    const QWidget *frage = getLaufFenster();
    if (isEigenesFeld(frage ? frage->focusWidget() : nullptr)) {
        schliesseLauf();
        return Urteil::Bleibt;
    }
    const bool enter = taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter;
    const bool zurueck = taste.key() == Qt::Key_Backspace;
    const qint32 luecke = xZeitNach(zeit, m_stossZeit);
    if (!m_lauf.isEmpty()) {
        // The Enter tells the run: a scan is taken back, anything else was
        // the clerk's and stays where it went, his Enter with it.
        if (enter) {
            m_scanBeginn = getScanBeginnDesLaufs(zeit);
            if (m_scanBeginn >= 0)
                return Urteil::Scan;
            return schliesseLauf(&taste) ? Urteil::Nachher : Urteil::Frage;
        }
        // No scanner deletes. Keys held for a focus that takes no text wait
        // only while the keys the run ends in come at a scanner's pace (a
        // person's keys before them are his, and went to the question).
        if (luecke <= kLaufLuecke && !zurueck) {
            const QList<unsigned long> zeiten = getLaufZeiten() + QList<unsigned long>{zeit};
            if (!imTakt(getLuecken(zeiten.mid(getTaktBeginn(zeiten))), kHaltTakt, false) && gibGehalteneFrei(&taste))
                return Urteil::Nachher;
            return laufTaste();
        }
        if (schliesseLauf(&taste))
            return Urteil::Nachher;
    }
    // The scanner goes on after a key typed ahead: its next number, or a
    // second line end; within a number, at its pace.
    if (luecke <= kScannerLuecke && m_imStoss
        && (m_codeZeiten.isEmpty() || imTakt(getLuecken(m_codeZeiten + QList<unsigned long>{zeit}), kHaltTakt, false)))
        return Urteil::Feld;
    // The late Enter of a code scanned into the field before the question
    // showed.
    if (enter && m_imStoss && isScan(getLuecken(m_codeZeiten), luecke, true))
        return Urteil::Feld;
    // An Enter or Backspace pressed apart is the clerk's at once; text
    // starts a run.
    if (enter || zurueck)
        return Urteil::Frage;
    // A run that goes on from a code typed ahead (after a gap of a busy
    // moment) is told with that code's keys.
    m_laufVorher = m_imStoss && luecke <= kLaufLuecke ? m_codeZeiten : QList<unsigned long>();
    return laufTaste();
}

bool TzVorauseingabe::nimmFragenTaste(QObject *objekt, QKeyEvent *taste)
{
    const QEvent::Type typ = taste->type();
    const unsigned long zeit = xZeitDer(*taste);
    const quint32 scanCode = taste->nativeScanCode();
    const GehalteneTaste gehalten{typ, taste->key(), taste->modifiers(), scanCode, taste->nativeVirtualKey(),
                                  taste->nativeModifiers(), getipptDer(*taste), zeit, true, {}};
    if (typ == QEvent::KeyRelease) {
        if (m_geschluckt.remove(scanCode))
            return true;
        // The release of a key held goes with it.
        for (int i = m_lauf.size() - 1; i >= 0; --i) {
            if (m_lauf.at(i).scanCode != scanCode)
                continue;
            if (m_lauf.at(i).typ != QEvent::KeyPress || !m_lauf.at(i).gehalten)
                break;
            m_lauf.append(gehalten);
            return true;
        }
        // The release of a key pressed before the question showed, or of a
        // scanner's key typed ahead.
        return (m_frageDa && xZeitNach(zeit, m_frageZeit) <= 0)
               || (m_imStoss && xZeitNach(zeit, m_stossZeit) <= kScannerLuecke);
    }
    // A key the question's widget leaves passes on to its parents, and a
    // press follows its own offer of a shortcut: judged once, and what it
    // became is done once, at its press. The same key is told by order,
    // never by its time: two presses of one key can share a millisecond.
    const auto *vorher = qobject_cast<const QWidget *>(m_letzterEmpfaenger.data());
    const bool weitergereicht =
        taste == m_letzteTaste && typ == m_letzterTyp && vorher && vorher->parentWidget() == objekt;
    m_letzteTaste = taste;
    m_letzterTyp = typ;
    m_letzterEmpfaenger = objekt;
    const bool zumAngebot =
        typ == QEvent::KeyPress && m_angebot.gueltig && !m_angebot.getan && m_angebot.scanCode == scanCode;
    const bool bekannt = m_angebot.gueltig && (weitergereicht || zumAngebot);
    if (typ == QEvent::ShortcutOverride && !bekannt)
        m_blockAngebot.gueltig = false;
    const Urteil urteil = bekannt ? m_angebot.urteil : beurteile(*taste);
    if (urteil == Urteil::Nachher) {
        // It comes again behind the held keys given free before it.
        m_angebot.gueltig = false;
        if (typ == QEvent::ShortcutOverride) {
            merkeNachher(*taste);
            taste->accept();
        }
        return true;
    }
    const bool getan = bekannt && m_angebot.getan;
    m_angebot = Angebot{scanCode, urteil, true, getan || typ == QEvent::KeyPress};
    if (typ == QEvent::ShortcutOverride) {
        if (urteil == Urteil::Frage || urteil == Urteil::Bleibt)
            return false;
        // No shortcut takes it: it comes as a key, to be kept or held.
        taste->accept();
        return true;
    }
    if (getan)
        return urteil != Urteil::Frage && urteil != Urteil::Bleibt;
    switch (urteil) {
    case Urteil::Bleibt:
        merkeTastenZeit(zeit, false);
        return false;
    case Urteil::Frage:
        if (!m_lauf.isEmpty() || (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter
                                  && taste->key() != Qt::Key_Backspace)) {
            // A key of the run goes to the question now; what it changes
            // there is noted first, to be undone should the run be a scan.
            QWidget *frage = getLaufFenster();
            GehalteneTaste durch = gehalten;
            durch.gehalten = false;
            if (QWidget *fokus = frage ? frage->focusWidget() : nullptr)
                durch.vorher = merkeStand(fokus, getLaufTasten());
            m_lauf.append(durch);
            m_laufUhr->start(kLaufLuecke + 1);
        }
        merkeTastenZeit(zeit, false);
        return false;
    case Urteil::Feld:
        m_geschluckt.insert(scanCode);
        behalte(taste->key(), getipptDer(*taste), zeit);
        return true;
    case Urteil::Scan:
        m_geschluckt.insert(scanCode);
        nimmLaufZurueck(taste->key(), zeit, m_scanBeginn);
        return true;
    case Urteil::Halten:
        m_lauf.append(gehalten);
        merkeTastenZeit(zeit, false);
        m_laufUhr->start(kScannerLuecke + 1);
        return true;
    case Urteil::Nachher:
        return true;
    }
    return false;
}

void TzVorauseingabe::merkeNachher(const QKeyEvent &taste)
{
    m_nachherCode = taste.nativeScanCode();
    m_nachherZeit = taste.timestamp();
}

void TzVorauseingabe::merkeFeldTaste(int key, unsigned long zeit)
{
    if (isModifierTaste(key))
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || zeit == 0)
        m_codeZeiten.clear();
    else
        m_codeZeiten << zeit;
}

void TzVorauseingabe::liesStand(const QLineEdit *zeile, Stand *stand)
{
    stand->text = zeile->text();
    stand->cursor = zeile->cursorPosition();
    stand->auswahl = zeile->hasSelectedText() ? zeile->selectionStart() : -1;
    stand->auswahlLaenge = zeile->hasSelectedText() ? zeile->selectedText().size() : 0;
    stand->vomFenster = false;
}

QList<TzVorauseingabe::Stand> TzVorauseingabe::vergissStaende()
{
    for (const Stand &stand : qAsConst(m_staende))
        disconnect(stand.verbindung);
    return std::exchange(m_staende, {});
}

QLineEdit *TzVorauseingabe::getZeile(QWidget *widget)
{
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>();
    return qobject_cast<QLineEdit *>(widget);
}

bool TzVorauseingabe::liesWidgetStand(QWidget *widget, Stand *stand)
{
    stand->widget = widget;
    if (QLineEdit *zeile = getZeile(widget)) {
        stand->widget = zeile;
        liesStand(zeile, stand);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
        stand->text = text->toPlainText();
        stand->cursor = text->textCursor().position();
    } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
        stand->text = text->toPlainText();
        stand->cursor = text->textCursor().position();
    } else if (auto *liste = qobject_cast<QAbstractItemView *>(widget)) {
        stand->aktuell = liste->currentIndex();
        if (liste->selectionModel())
            stand->markiert = liste->selectionModel()->selection();
    } else {
        stand->widget = nullptr;
        return false;
    }
    return true;
}

void TzVorauseingabe::stelleHer(const Stand &stand)
{
    if (auto *zeile = qobject_cast<QLineEdit *>(stand.widget)) {
        zeile->setText(stand.text);
        // Marked as it was, the cursor at the end it stood at.
        if (stand.auswahlLaenge == 0)
            zeile->setCursorPosition(stand.cursor);
        else if (stand.cursor == stand.auswahl)
            zeile->setSelection(stand.auswahl + stand.auswahlLaenge, -stand.auswahlLaenge);
        else
            zeile->setSelection(stand.auswahl, stand.auswahlLaenge);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(stand.widget)) {
        text->setPlainText(stand.text);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(stand.cursor);
        text->setTextCursor(cursor);
    } else if (auto *text = qobject_cast<QTextEdit *>(stand.widget)) {
        text->setPlainText(stand.text);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(stand.cursor);
        text->setTextCursor(cursor);
    } else if (auto *liste = qobject_cast<QAbstractItemView *>(stand.widget)) {
        if (QItemSelectionModel *auswahl = liste->selectionModel()) {
            auswahl->setCurrentIndex(stand.aktuell, QItemSelectionModel::NoUpdate);
            auswahl->select(stand.markiert, QItemSelectionModel::ClearAndSelect);
        }
    }
}

TzVorauseingabe::Stand TzVorauseingabe::merkeStand(QWidget *widget, int taste)
{
    // What the widget shows right before this key: a scan that begins with
    // it is undone to that.
    Stand vorher;
    if (!liesWidgetStand(widget, &vorher))
        return vorher;
    for (Stand &stand : m_staende) {
        if (stand.widget != vorher.widget)
            continue;
        // The window filled the field after the run's keys before: that is
        // what it holds, before this key.
        if (stand.vomFenster) {
            liesWidgetStand(stand.widget, &stand);
            stand.ab = taste;
        }
        return vorher;
    }
    Stand stand = vorher;
    stand.ab = taste;
    if (auto *zeile = qobject_cast<QLineEdit *>(stand.widget)) {
        // The window's own change of the field (a text it sets, which the
        // keys of a run never do) is what it holds from then on.
        stand.verbindung = connect(zeile, &QLineEdit::textChanged, this, [this, zeile]() {
            if (zeile->isModified())
                return;
            for (Stand &gemerkt : m_staende) {
                if (gemerkt.widget == zeile)
                    gemerkt.vomFenster = true;
            }
        });
    }
    m_staende << stand;
    return vorher;
}

void TzVorauseingabe::nimmLaufZurueck(int enterKey, unsigned long enterZeit, int beginn)
{
    m_laufUhr->stop();
    QList<GehalteneTaste> lauf = std::exchange(m_lauf, {});
    const QList<Stand> staende = vergissStaende();
    m_laufVorher.clear();
    // The person's keys before the scan's first stay where they went.
    int teil = 0;
    for (int tasten = 0; teil < lauf.size(); ++teil) {
        if (lauf.at(teil).typ == QEvent::KeyPress && tasten++ == qMax(0, beginn))
            break;
    }
    const QList<GehalteneTaste> vonHand = lauf.mid(0, teil);
    lauf = lauf.mid(teil);
    // Undone in the question as it was before the scan's first key, or as
    // the window filled it since; a field the window filled after the run's
    // last key holds what it gave, and one only the person's keys reached
    // holds what he typed.
    for (const Stand &stand : staende) {
        if (!stand.widget || stand.vomFenster)
            continue;
        if (stand.ab >= beginn) {
            stelleHer(stand);
            continue;
        }
        const auto erste = std::find_if(lauf.cbegin(), lauf.cend(), [&stand](const GehalteneTaste &taste) {
            return taste.typ == QEvent::KeyPress && taste.vorher.widget == stand.widget;
        });
        if (erste != lauf.cend())
            stelleHer(erste->vorher);
    }
    for (const GehalteneTaste &taste : qAsConst(lauf)) {
        if (taste.typ == QEvent::KeyPress) {
            if (taste.gehalten)
                m_geschluckt.insert(taste.scanCode);
            behalte(taste.key, taste.text, taste.zeit);
        } else if (taste.gehalten) {
            m_geschluckt.remove(taste.scanCode);
        }
    }
    if (enterKey != 0)
        behalte(enterKey, QStringLiteral("\r"), enterZeit);
    // The person's keys still held go to the question as he typed them.
    if (std::any_of(vonHand.cbegin(), vonHand.cend(), [](const GehalteneTaste &taste) { return taste.gehalten; })) {
        m_lauf = vonHand;
        const QPointer<TzVorauseingabe> selbst(this);
        gibGehalteneFrei();
        if (!selbst)
            return;
        m_lauf.clear();
        vergissStaende();
    }
    m_laufFenster = nullptr;
}

bool TzVorauseingabe::gibGehalteneFrei(const QKeyEvent *naechste)
{
    if (qobject_cast<const QMenu *>(getLaufFenster())) {
        using Schlange = QWindowSystemInterfacePrivate;
        // To the window that has the keyboard, whose open menu takes them
        // while it stands; what the menu's entry opens takes them from there.
        QWindow *fenster = QGuiApplication::focusWindow();
        QList<Schlange::KeyEvent *> zurueck;
        for (GehalteneTaste &taste : m_lauf) {
            if (!taste.gehalten)
                continue;
            taste.gehalten = false;
            const bool druck = taste.typ == QEvent::KeyPress;
            m_freigegeben << Freigegeben{druck, taste.scanCode, taste.zeit};
            zurueck << new Schlange::KeyEvent(fenster, taste.zeit, druck ? QEvent::KeyPress : QEvent::KeyRelease,
                                              taste.key, taste.modifiers, taste.scanCode, taste.virtualKey,
                                              taste.nativeModifiers, taste.text);
        }
        if (zurueck.isEmpty())
            return false;
        while (m_freigegeben.size() > kFreigegebenHoechstens)
            m_freigegeben.removeFirst();
        if (naechste)
            zurueck << new Schlange::KeyEvent(fenster, naechste->timestamp(), QEvent::KeyPress, naechste->key(),
                                              naechste->modifiers(), naechste->nativeScanCode(),
                                              naechste->nativeVirtualKey(), naechste->nativeModifiers(),
                                              getipptDer(*naechste));
        while (!zurueck.isEmpty())
            Schlange::windowSystemEventQueue.prepend(zurueck.takeLast());
        if (QAbstractEventDispatcher *verteiler = QAbstractEventDispatcher::instance())
            verteiler->wakeUp();
        return naechste != nullptr;
    }
    for (int i = 0; i < m_lauf.size(); ++i) {
        if (!m_lauf.at(i).gehalten)
            continue;
        GehalteneTaste &taste = m_lauf[i];
        taste.gehalten = false;
        QWidget *frage = getLaufFenster();
        QWidget *ziel = frage ? (frage->focusWidget() ? frage->focusWidget() : frage) : nullptr;
        // Gone, the question leaves the keys to the number field's window.
        if (!ziel) {
            if (taste.typ == QEvent::KeyPress) {
                m_geschluckt.insert(taste.scanCode);
                behalte(taste.key, taste.text, 0);
                m_imStoss = false;
            } else {
                m_geschluckt.remove(taste.scanCode);
            }
            continue;
        }
        if (taste.typ == QEvent::KeyPress)
            taste.vorher = merkeStand(ziel, getLaufTasten(i));
        QKeyEvent event(taste.typ, taste.key, taste.modifiers, taste.scanCode, taste.virtualKey, taste.nativeModifiers,
                        taste.text);
        event.setTimestamp(taste.zeit);
        const QPointer<TzVorauseingabe> selbst(this);
        m_gibtFrei = true;
        QApplication::sendEvent(ziel, &event);
        if (!selbst)
            return false;
        m_gibtFrei = false;
    }
    return false;
}

bool TzVorauseingabe::schliesseLauf(const QKeyEvent *naechste)
{
    m_laufUhr->stop();
    const QPointer<TzVorauseingabe> selbst(this);
    const bool nachher = gibGehalteneFrei(naechste);
    if (!selbst)
        return nachher;
    m_lauf.clear();
    vergissStaende();
    m_laufVorher.clear();
    m_laufFenster = nullptr;
    return nachher;
}

void TzVorauseingabe::entscheideLauf()
{
    if (m_lauf.isEmpty() || m_entscheidet)
        return;
    const bool gehalten = std::any_of(m_lauf.cbegin(), m_lauf.cend(),
                                      [](const GehalteneTaste &taste) { return taste.gehalten; });
    // A code long enough at a scanner's pace waits for its late Enter;
    // else held keys go after a scanner's gap, and the run ends after the
    // longest gap within one.
    const int spaeterBeginn = getScanBeginnDesLaufs(m_stossZeit + kScanEnterLuecke);
    const bool spaet = spaeterBeginn >= 0;
    const qint32 frist = spaet ? kScanEnterLuecke : gehalten ? kScannerLuecke : kLaufLuecke;
    const unsigned long jetzt = xServerZeit();
    const qint32 seit = xZeitNach(jetzt, m_stossZeit);
    if (jetzt != 0 && seit <= frist) {
        m_laufUhr->start(qMax(1, frist + 1 - seit));
        return;
    }
    // What the server sent before now is judged first: a key that goes on
    // with the run, or one after a gap, which tells it.
    const unsigned long letzte = m_stossZeit;
    m_entscheidet = true;
    QGuiApplication::sync();
    m_entscheidet = false;
    if (m_lauf.isEmpty())
        return;
    if (m_stossZeit != letzte) {
        m_laufUhr->start(kScannerLuecke + 1);
        return;
    }
    // A code at a scanner's pace whose Enter did not come in time, held
    // where the focus takes no text, is never the question's (its letters
    // could answer it): it waits whole for the number field, without an
    // Enter, as it was scanned. Keys that a field took as text stay there:
    // without its end, no run is a scan.
    if (spaet) {
        const bool imText = std::any_of(m_lauf.cbegin(), m_lauf.cend(), [](const GehalteneTaste &taste) {
            return taste.typ == QEvent::KeyPress && !taste.gehalten;
        });
        if (imText)
            schliesseLauf();
        else
            nimmLaufZurueck(0, 0, spaeterBeginn);
        return;
    }
    if (!gehalten || seit > kLaufLuecke || jetzt == 0) {
        schliesseLauf();
        return;
    }
    // The held keys were a person's: they go now; the run may still end
    // with his Enter.
    gibGehalteneFrei();
    m_laufUhr->start(kLaufLuecke + 1 - qMax(0, seit));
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
        // A key the field does not take (F12 pressed right behind the
        // Return that closed a question) goes to the field's window, where
        // the clerk sees the keyboard now.
        if (taste.key == 0 && taste.text.isEmpty()) {
            if (QWindow *feldFenster = m_feld->window()->windowHandle()) {
                TzXTaste::lenkeUm(nachricht, feldFenster->winId());
                return false;
            }
        }
        if (taste.gedrueckt && (taste.key != 0 || !taste.text.isEmpty())) {
            // Keys the program read before this one wait in the window
            // system's queue still, for the window that has the keyboard in
            // Qt (read while the window of the wait went): this one follows
            // them there, to the field's window, and is typed ahead in its
            // turn. Kept at once it came before them: the first letter of a
            // code went after its Enter ("HK-3100" looked up for
            // "AHK-3100").
            using Schlange = QWindowSystemInterfacePrivate;
            QWindow *feldFenster = m_feld->window()->windowHandle();
            if (feldFenster && Schlange::windowSystemEventQueue.peekAtFirstOfType(Schlange::Key)) {
                TzXTaste::lenkeUm(nachricht, feldFenster->winId());
                return false;
            }
            behalte(taste.key, taste.text, taste.zeit);
        }
        return true;
    }
    // The window the server sent it to had the keyboard as it was pressed,
    // and Qt gives it the key. The window Qt names active may still be the
    // one before: Qt takes in that a window got the keyboard only after the
    // events read with that news, this key among them (a window manager
    // gives a question the keyboard, and the clerk's key follows at once).
    QWindow *ziel = getFenster(taste.fenster);
    // A function key sent to a question that has gone since (F12 pressed
    // with the Return that closed it), read while another window stands
    // (the busy popup, the next question): Qt has no window for it and
    // drops it. It was typed for the field's window, and acts there in its
    // turn.
    if (!ziel && taste.gedrueckt && taste.getFunktionsTaste() != 0) {
        behalteFuerFenster(taste.getFunktionsTaste(), QString(), TzXTaste::getModifiers(nachricht));
        return true;
    }
    if (!ziel || ziel == frage || !isFeldFenster(ziel) || !isBlockiert(m_feld))
        return false;
    // Pressed after the question showed, while the window manager has yet
    // to give it the keyboard: the clerk types into the question he sees,
    // which judges the key as one that reached it.
    if (m_xZeiten && m_frageDa && !m_frageKommt && frage->isVisible() && xZeitNach(taste.zeit, m_frageZeit) > 0
        && TzXTaste::gibAn(nachricht, taste, frage))
        return true;
    // The question has not got the keyboard yet: what reaches the blocked
    // window was typed before it showed.
    if (!taste.gedrueckt)
        return true;
    if (taste.key == 0 && taste.text.isEmpty()) {
        // A function key typed for the field's window while a look-up of the
        // field runs (F12 right behind the Return that closed a box, whose
        // held code raised this question): the blocked window would drop
        // it. It acts there in its turn, once the look-up is over.
        const int funktion = taste.getFunktionsTaste();
        if (funktion == 0 || m_suchen <= m_fenster.size())
            return false;
        behalteFuerFenster(funktion, QString(), TzXTaste::getModifiers(nachricht));
        return true;
    }
    behalte(taste.key, taste.text, taste.zeit);
    return true;
}

bool TzVorauseingabe::isFeldFenster(const QWindow *fenster) const
{
    if (fenster == m_feld->window()->windowHandle())
        return true;
    // The list of earlier numbers has the keyboard while it shows, and the
    // server goes on sending it the keys typed on as it goes, until the
    // question has the keyboard.
    const QCompleter *completer = m_feld->completer();
    return completer && completer->widget() == m_feld && fenster == completer->popup()->windowHandle();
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
    // The clerk sees the field that takes his keys.
    if (!m_feld->isVisible())
        zeigeFeld();
    while (!m_tasten.isEmpty() && m_feld && m_suchen == 0) {
        emit eingabeZurueck();
        while (!m_tasten.isEmpty() && m_feld && m_suchen == 0) {
            // A person's run that begins a number after a look-up is offered
            // to the window first (the quantity of the line it brought).
            if (m_neueNummer && bieteLaufAn())
                continue;
            const Taste taste = m_tasten.takeFirst();
            if (taste.fuerFenster) {
                // The last key typed ahead closes the keeper before it acts:
                // a window it opens (F12: "Gutschrift senden") takes its keys
                // and clicks as any other.
                if (m_tasten.isEmpty())
                    schliesseFragen();
                if (QWindow *fenster = m_feld->window()->windowHandle()) {
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                        fenster, QEvent::KeyPress, taste.key, taste.modifiers, taste.text);
                    if (m_feld && fenster == m_feld->window()->windowHandle())
                        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                            fenster, QEvent::KeyRelease, taste.key, taste.modifiers, taste.text);
                }
                continue;
            }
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
        schliesseFragen();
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
    if (m_suchen > 0 && isWarteFenster(widget->window()))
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
    if (typ == QEvent::Show && m_nimmt) {
        // A window that comes up while what was typed before is taken in
        // (from a timer, a queued call) runs its own loop inside the take-in:
        // the take-in ends for it, or it would get no key and no click.
        const auto *fenster = qobject_cast<const QWidget *>(objekt);
        if (fenster && fenster->isWindow() && fenster->isModal() && !qobject_cast<const TzWarteDialog *>(fenster))
            m_nimmt = false;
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
    if (typ != QEvent::KeyPress && typ != QEvent::KeyRelease && typ != QEvent::ShortcutOverride) {
        // A click in the question ends the run typed before it: what went
        // where the clerk saw it stays there.
        if (!m_nimmt && !m_lauf.isEmpty() && isMausEingabe(typ) && typ != QEvent::Wheel
            && (isInFrage(objekt) || isImFensterLauf(objekt)))
            schliesseLauf();
        return m_nimmt && isMausEingabe(typ);
    }
    auto *taste = static_cast<QKeyEvent *>(event);
    if (!m_feld || m_gibtFrei)
        return false;
    if (event->spontaneous() && taste->nativeScanCode() != 0) {
        const quint32 code = taste->nativeScanCode();
        const unsigned long zeit = taste->timestamp();
        // The press that follows the offer of a key given back: its copy
        // comes in its turn. (Its copy's offer, should Qt have sent the
        // press nowhere.)
        if (typ != QEvent::KeyRelease && code == m_nachherCode && zeit == m_nachherZeit) {
            m_nachherCode = 0;
            if (typ == QEvent::KeyPress)
                return true;
        }
        // A held key of a menu given free: judged already, it goes where
        // it comes.
        const bool druck = typ != QEvent::KeyRelease;
        for (int i = 0; i < m_freigegeben.size(); ++i) {
            const Freigegeben &frei = m_freigegeben.at(i);
            if (frei.druck != druck || frei.scanCode != code || frei.zeit != zeit)
                continue;
            // Its window sees it first, then the widget it reaches.
            if (typ != QEvent::ShortcutOverride && objekt->isWidgetType())
                m_freigegeben.removeAt(i);
            return false;
        }
    }
    // A scanner set to end its codes with Tab: that Tab ends the scan as its
    // Enter would (the code is looked up, the keyboard does not move on).
    std::optional<QKeyEvent> scanEnde;
    if (typ != QEvent::KeyRelease && isScanTab(objekt, *taste)) {
        if (objekt == m_feld && !m_offen && !m_nimmt) {
            if (typ == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            for (const QEvent::Type art : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent enter(art, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(m_feld, &enter);
                if (!m_feld)
                    break;
            }
            return true;
        }
        scanEnde.emplace(typ, Qt::Key_Return, Qt::NoModifier, taste->nativeScanCode(), taste->nativeVirtualKey(),
                         taste->nativeModifiers(), QStringLiteral("\r"));
        scanEnde->setTimestamp(taste->timestamp());
        scanEnde->setAccepted(event->isAccepted());
        taste = &*scanEnde;
    }
    // Whether no shortcut takes the key is told on the key as it came.
    const auto annahme = qScopeGuard([event, &scanEnde]() {
        if (scanEnde)
            event->setAccepted(scanEnde->isAccepted());
    });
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
    if (typ == QEvent::ShortcutOverride && event->spontaneous()) {
        QWidget *liste = QApplication::activePopupWidget();
        if (liste && isAuswahlFenster(liste)) {
            m_listenAngebotZeit = taste->timestamp();
            m_listenAngebotCode = taste->nativeScanCode();
        }
    }
    if (typ == QEvent::KeyPress && event->spontaneous() && isGeschlossen(objekt) && m_listenAngebotZeit != 0
        && taste->timestamp() == m_listenAngebotZeit && taste->nativeScanCode() == m_listenAngebotCode) {
        // The Escape or Enter that closed an open list (and chose its entry)
        // has done its work there; kept, it would act again in the window
        // below once the windows over it have closed (an Escape leaving the
        // quantity cell of the line a code scanned meanwhile became).
        m_listenAngebotZeit = 0;
        return true;
    }
    if (m_offen && !m_nimmt && event->spontaneous() && isGeschlossen(objekt)) {
        // Sent to a question answered since (F12 pressed with the Return
        // that closed the box): the closed window would do nothing with it.
        // It was typed for the field's window and waits there in its turn.
        if (typ == QEvent::ShortcutOverride)
            event->accept();
        else if (typ == QEvent::KeyPress && isFeldTaste(*taste))
            behalte(taste->key(), getipptDer(*taste), xZeitDer(*taste));
        else if (typ == QEvent::KeyPress && !isModifierTaste(taste->key()))
            behalteFuerFenster(*taste);
        return true;
    }
    if (!isFeldTaste(*taste)) {
        // Any other key the clerk presses (Tab, Escape, a shortcut) comes
        // after the run held: that run was his.
        if (!m_lauf.isEmpty() && typ != QEvent::KeyRelease && !isModifierTaste(taste->key()) && !m_nimmt
            && (isInFrage(objekt) || isImFensterLauf(objekt)) && schliesseLauf(taste)) {
            // It comes again behind the held keys given free before it.
            if (typ == QEvent::ShortcutOverride) {
                merkeNachher(*taste);
                event->accept();
            }
            return true;
        }
        // Read while what was typed before is taken in (F12 right after the
        // Return that answered a question): it acts in the field's window in
        // its turn, after the keys typed before it, never now, from within
        // the look-up's end, and is never lost. No shortcut takes its offer.
        if (m_nimmt && typ != QEvent::KeyRelease && !isModifierTaste(taste->key()) && taste->key() != 0
            && taste->key() != Qt::Key_unknown) {
            if (typ == QEvent::ShortcutOverride)
                event->accept();
            else
                behalteFuerFenster(*taste);
        }
        return m_nimmt;
    }
    // The keys the field takes as they come: a burst may go on into a
    // question of their look-up.
    if (objekt == m_feld && typ == QEvent::KeyPress && !m_nimmt && !m_offen) {
        merkeTastenZeit(xZeitDer(*taste), true);
        merkeFeldTaste(taste->key(), xZeitDer(*taste));
    }
    if (!m_nimmt && m_offen && m_frageDa && xZeitDer(*taste) != 0 && isInFrage(objekt)) {
        // A key the question's window gets: typed ahead, held, or the
        // clerk's.
        return nimmFragenTaste(objekt, taste);
    }
    if (!m_nimmt && !m_offen && xZeitDer(*taste) != 0 && isOhneText(objekt)) {
        // No question stands, and the key reaches a widget of the window
        // that takes no text (a list, a button, a page without a field),
        // where a scan would be lost: judged as at a question, a scan goes
        // to the number field.
        if (m_lauf.isEmpty())
            m_laufFenster = static_cast<QWidget *>(objekt)->window();
        const QPointer<TzVorauseingabe> selbst(this);
        const bool genommen = nimmFragenTaste(objekt, taste);
        if (selbst && m_lauf.isEmpty())
            m_laufFenster = nullptr;
        return genommen;
    }
    if (!m_nimmt && !(m_offen && gehoertZumFeld(objekt)))
        return false;
    if (typ == QEvent::ShortcutOverride) {
        // No shortcut takes it: it comes as a key, to be kept. A window that
        // a question blocks gets the offer alone, never the key: it is kept
        // now. The question may block the window only a moment later, as it
        // shows: then its press follows, and is the same key.
        event->accept();
        // The offer Qt makes of a key the program hands on itself (a key
        // typed before a window showed, for the window below it) is
        // followed by its press, which is kept.
        m_blockAngebot =
            Angebot{taste->nativeScanCode(), Urteil::Feld, isBlockiert(objekt) && event->spontaneous(), true};
        if (m_blockAngebot.gueltig)
            behalte(taste->key(), getipptDer(*taste), xZeitDer(*taste));
        return true;
    }
    if (typ == QEvent::KeyPress) {
        // The press that follows the offer kept is that key (by order: two
        // presses of one key can share a millisecond).
        const bool schonBehalten = m_blockAngebot.gueltig && m_blockAngebot.scanCode == taste->nativeScanCode();
        m_blockAngebot.gueltig = false;
        if (!schonBehalten)
            behalte(taste->key(), getipptDer(*taste), xZeitDer(*taste));
    }
    return true;
}

bool TzVorauseingabe::bieteLaufAn()
{
    if (!m_vorausNehmer || !m_nachSuche)
        return false;
    QString text;
    QList<unsigned long> zeiten;
    int ende = 0;
    bool enter = false;
    for (; ende < m_tasten.size(); ++ende) {
        const Taste &taste = m_tasten.at(ende);
        if (taste.fuerFenster)
            break;
        if (taste.key == Qt::Key_Return || taste.key == Qt::Key_Enter) {
            enter = true;
            break;
        }
        // No scanner deletes: a run with a deletion is a person's.
        if (taste.key == Qt::Key_Backspace) {
            text.chop(1);
            zeiten << 0;
            continue;
        }
        text += taste.text;
        zeiten << taste.zeit;
    }
    if (text.isEmpty() || (enter && isScanDerZeiten(zeiten, m_tasten.at(ende).zeit)))
        return false;
    // The keys it takes go where the window puts them, as typed, never
    // back to the keeper.
    const QPointer<TzVorauseingabe> selbst(this);
    m_gibtFrei = true;
    const bool genommen = m_vorausNehmer(text, enter);
    if (!selbst)
        return true;
    m_gibtFrei = false;
    if (genommen)
        m_tasten.erase(m_tasten.begin(), m_tasten.begin() + ende + (enter ? 1 : 0));
    return genommen;
}

void TzVorauseingabe::behalte(int key, const QString &text, unsigned long zeit)
{
    m_tasten.append(Taste{key, text, false, Qt::NoModifier, zeit});
    merkeTastenZeit(zeit, true);
    merkeFeldTaste(key, zeit);
    // Typed ahead while no look-up runs (the hand-over is due): the field
    // takes it in its turn.
    if (m_suchen == 0 && !m_gibtWeiter && !m_nimmt)
        QMetaObject::invokeMethod(this, &TzVorauseingabe::gibWeiter, Qt::QueuedConnection);
}

void TzVorauseingabe::behalteFuerFenster(const QKeyEvent &taste)
{
    behalteFuerFenster(taste.key(), taste.text(), taste.modifiers());
}

void TzVorauseingabe::behalteFuerFenster(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (key == 0 || key == Qt::Key_unknown)
        return;
    m_tasten.append(Taste{key, text, true, modifiers});
    if (m_suchen == 0 && !m_gibtWeiter && !m_nimmt)
        QMetaObject::invokeMethod(this, &TzVorauseingabe::gibWeiter, Qt::QueuedConnection);
}

bool TzVorauseingabe::isGeschlossen(const QObject *objekt)
{
    if (const auto *widget = qobject_cast<const QWidget *>(objekt))
        return !widget->window()->isVisible();
    const auto *fenster = qobject_cast<const QWindow *>(objekt);
    return fenster && !fenster->isVisible();
}

bool TzVorauseingabe::isInFrage(const QObject *objekt)
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    const QWidget *frage = getFrage();
    return widget && frage && widget->window() == frage->window();
}

QWidget *TzVorauseingabe::getFrage()
{
    // An open list or menu takes every key before the window it opened over.
    QWidget *liste = QApplication::activePopupWidget();
    if (liste && isAuswahlFenster(liste))
        return liste;
    QWidget *frage = QApplication::activeModalWidget();
    return frage && !isWarteFenster(frage) ? frage : nullptr;
}

bool TzVorauseingabe::isAuswahlFenster(const QWidget *fenster)
{
    return qobject_cast<const QMenu *>(fenster)
        || (fenster->isWindow() && qobject_cast<const QComboBox *>(fenster->parentWidget()));
}
