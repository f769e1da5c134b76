#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QList>
#include <QPointer>

#include <initializer_list>

class QAbstractButton;
class QCalendarWidget;
class QKeySequence;
class QComboBox;
class QDateTimeEdit;
class QDialog;
class QRect;
class QTabWidget;
class QWidget;
class TzSettings;

// Small widget helpers shared by the windows of every subsystem: colouring,
// dialog flags, text widths and shortening, style sheets, and the name and
// geometry under which a window is remembered in the settings store.
namespace Tz {

// Text colour of the widget in the active and inactive groups, with the given
// alpha; an invalid colour changes nothing.
void setTextColor(QWidget *widget, const QColor &color, int alpha = 255);
// Background colour in every colour group; switches automatic filling on.
void setBackgroundColor(QWidget *widget, const QColor &color, int alpha = 255);
// A linear gradient over the given length as the window background.
void setBackgroundGradient(QWidget *widget, const QColor &start, const QColor &end, int length, bool vertical);

Qt::WindowFlags getDialogWindowFlags();
int getIconSize(const QWidget *widget);

int getTextWidth(const QFontMetrics &metrics, const QString &text);
int getTextWidth(const QFont &font, const QString &text);
int getTextWidth(const QWidget *widget, const QString &text);

enum ElideMode { ElideEnd = 0, ElideMiddle = 1 };
// The text shortened with "..." until it fits the width in pixels.
QString elideText(const QString &text, const QFont &font, int maxWidth, int mode);

// "selector{key:value;...}"
QString getStyleSheet(const QString &selector, const QList<QPair<QString, QString>> &properties);

// The class name of the widget followed by the trimmed suffix.
QString getWindowName(const QWidget *widget, const QString &suffix = QString());

// The item data (user role) of the combo box's current item as an int; 0 when
// no item is current or its data is no number.
int getComboDataInt(const QComboBox *combo);

// Gives the button a function key (F12, Delete, F5) beside the mnemonic of
// its text: the key clicks it at once (klickeSofort), while the button is
// shown and enabled in the active window; a key held down clicks once.
// (QAbstractButton's own shortcut would replace the mnemonic.)
void setFunktionstaste(QAbstractButton *knopf, const QKeySequence &taste);
// From now on the mnemonic of every button's text (its Alt letter) clicks
// it at once (klickeSofort), not after the tenth of a second Qt shows it
// pressed: what the clerk types on right after the letter goes where the
// click leads, never into the window he has just finished with (a name
// typed after Alt+S in the order dialog went into "Besteller" and out with
// the order; a code after Alt+K went into the basket instead of the parts
// catalogue). A letter that several buttons share moves the focus between
// them, as Qt does; a check box's or option button's letter marks it and
// gives it the keyboard as Qt does. Needs the application object; a second
// call does nothing.
void installKuerzelSofort();
// From now on a key pressed with Alt types nothing into a text field (a line
// edit, a text box, an editable combo box, a spin box): it is a shortcut's
// letter, and one that no shortcut took (its button hidden on this page, as
// "&Weiter" on the complaint's last page, or none) was typed into the field
// ("w" in the remark after Alt+W). AltGr's characters (@, €) come without
// Alt and stay text; Control with Alt (AltGr on Windows) too. Needs the
// application object; a second call does nothing.
void installKuerzelOhneText();

// The mnemonics ("&x", in lower case) that the captions of the window's
// buttons, labels, group boxes and tabs hold, of those not hidden.
QSet<QChar> getKuerzel(const QWidget *fenster);
// The caption with a mnemonic on its first letter that belegt does not hold
// (belegt then holds it too), for captions the program makes itself (a
// supplier's name); an ampersand of the text stays text. Without a free
// letter the caption stays without one.
QString mitKuerzel(const QString &text, QSet<QChar> &belegt);
// The captions of buttons shown side by side (a message box's), each with a
// mnemonic: a caption that has one keeps it, the others get their first
// letter that none of them uses yet. Empty captions stay empty.
QStringList mitKuerzeln(const QStringList &texte);
// The caption as it reads: without its mnemonic's mark, "&&" as "&".
QString ohneKuerzel(const QString &text);

// How long a click by key shows the button pressed, as an animated click
// holds it.
constexpr int KlickAnzeigeMs = 100;

// Clicks the button at once, as a key does; it shows pressed afterwards
// until KlickAnzeigeMs after the key. An animated click would hold the
// action back for that time.
void klickeSofort(QAbstractButton *knopf);

// Removes the tab and deletes its page once control returns to the event loop.
void removeTab(QTabWidget *tabWidget, int index);

// Draws now what changed in the widget's window since it was last drawn,
// and only that: the window then shows this moment's state at the cost of
// its changed parts. A repaint() of a large area draws all of it and sends
// all of it to the window system, which then holds up the next round trip.
void zeichneGeaendertes(QWidget *widget);

// Holds back the drawing that changes of these widgets ask for, while it
// lives: a step that tries several states before it settles (widths tried
// and taken back) draws only what it settled on, as its owner then asks
// (update()). A widget already held back (its updates off) is left so.
class ZeichnenZurueck
{
public:
    explicit ZeichnenZurueck(std::initializer_list<QWidget *> widgets);
    ~ZeichnenZurueck();
    ZeichnenZurueck(const ZeichnenZurueck &) = delete;
    ZeichnenZurueck &operator=(const ZeichnenZurueck &) = delete;

private:
    QList<QPointer<QWidget>> m_widgets;
};

// Applies the stored geometry of the dialog; false when none was stored (the
// dialog then gets the default size, if one is given).
bool restoreWindowGeometry(TzSettings *settings, QDialog *dialog, const QString &suffix = QString(),
                           const QSize &defaultSize = QSize());
void saveWindowGeometry(TzSettings *settings, QWidget *widget, const QString &suffix = QString());
// Keeps a window on the primary screen: moves it in, then shrinks it to fit.
void clampToScreen(QPoint &position, QSize &size);
// The size a window opens with while none of it is stored: its wish, at
// least its minimum, and at most what the available area of its screen
// leaves once the window manager's frame and title bar are counted.
QSize getErsteGroesse(const QSize &wunsch, const QSize &minimum, const QRect &verfuegbar);
// Gives a window without stored geometry that size on the screen of its
// parent (or its own) and centres it over the parent, within the screen.
void setErsteGroesse(QWidget *fenster, const QSize &wunsch);

// The first geometry of a main window: the share (0 to 1) of the available
// area in each direction, centred on it.
QRect getStartGeometrie(const QRect &verfuegbar, double anteil);
// Main windows (not dialogs): the stored position, size and maximised state
// under the window's name, kept on the available area of the screen they
// land on. Without stored values the window takes the start geometry on the
// screen under the mouse pointer and false is returned.
bool restoreFensterGeometrie(TzSettings *settings, QWidget *fenster, const QString &suffix, double anteil);
// Stores position, size and maximised state; a maximised window stores the
// geometry it goes back to, so that leaving the maximised state later gives
// a window of sensible size.
void saveFensterGeometrie(TzSettings *settings, QWidget *fenster, const QString &suffix = QString());

// The format with four-digit years: a two-digit "yy" (the short format of
// many locales, German's "dd.MM.yy" among them) becomes "yyyy".
QString getVierstelligesJahrFormat(const QString &format);
// A date field as the user reads it: four-digit years (a two-digit year
// hides the century) and, with a calendar pop-up, a calendar whose day
// names fit their columns. A typed date is read as written, whatever the
// field's limits: one typed beyond them stays as typed (the limit then stays
// lifted until the date lies within it again), and the field's owner refuses
// it with a sentence. A whole date typed at once (1.5.2027, 01.05.2027) is
// taken as a whole, whichever section was selected when the typing began; a
// date that does not exist is refused with a sentence naming it, and the
// field keeps the date it had.
void initDatumsFeld(QDateTimeEdit *feld);
// Gives the keyboard to the first field of the area along Tab (a line, a
// text, a spin box or date field, a combo or check box, a radio button) that
// is shown with it and enabled: a window that asks for input opens with the
// keyboard there, not on a tab bar or a button. False when the area has none.
bool setFokusInsErsteFeld(QWidget *bereich);
// Whether the widget takes typed input or a choice: see setFokusInsErsteFeld.
bool isEingabeFeld(const QWidget *widget);
// Whether the field's date comes from figures the user typed and has not
// finished typing yet (editingFinished clears it): an owner that reacts to
// dateChanged tells a typed date from one set by the arrows or the calendar.
bool isDatumGetippt(const QDateTimeEdit *feld);
// Widens the calendar until each column holds its day name: at Qt's
// default width the German "Mo." is cut to "…".
void initKalender(QCalendarWidget *kalender);

} // namespace Tz
