#include "utils/tzwidgetutils.h"

#include "utils/tzmeldung.h"
#include "utils/tztexts.h"
#include "utils/tzsettings.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace Tz {

namespace {

// A solid brush of the colour with the given alpha; none for an invalid colour.
std::optional<QBrush> vollerPinsel(const QColor &color, int alpha)
{
    if (!color.isValid())
        return std::nullopt;
    QColor c(color);
    c.setAlpha(alpha);
    return QBrush(c, Qt::SolidPattern);
}

} // namespace

void setTextColor(QWidget *widget, const QColor &color, int alpha)
{
    const std::optional<QBrush> pinsel = vollerPinsel(color, alpha);
    if (!widget || !pinsel)
        return;
    QPalette palette = widget->palette();
    const QBrush &brush = *pinsel;
    palette.setBrush(QPalette::Active, widget->foregroundRole(), brush);
    palette.setBrush(QPalette::Inactive, widget->foregroundRole(), brush);
    palette.setBrush(QPalette::Active, QPalette::WindowText, brush);
    palette.setBrush(QPalette::Active, QPalette::Text, brush);
    widget->setPalette(palette);
}

void setBackgroundColor(QWidget *widget, const QColor &color, int alpha)
{
    const std::optional<QBrush> pinsel = vollerPinsel(color, alpha);
    if (!widget || !pinsel)
        return;
    QPalette palette = widget->palette();
    const QBrush &brush = *pinsel;
    for (QPalette::ColorRole role : {widget->backgroundRole(), QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setBrush(QPalette::All, role, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBackgroundGradient(QWidget *widget, const QColor &start, const QColor &end, int length, bool vertical)
{
    if (!widget || !start.isValid() || !end.isValid())
        return;
    QLinearGradient gradient(QPointF(0, 0), vertical ? QPointF(0, length) : QPointF(length, 0));
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(gradient));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Window);
}

Qt::WindowFlags getDialogWindowFlags()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
        | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
}

int getIconSize(const QWidget *widget)
{
    return widget ? 16 : 0;
}

int getTextWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.boundingRect(text).width();
}

int getTextWidth(const QFont &font, const QString &text)
{
    return getTextWidth(QFontMetrics(font), text);
}

int getTextWidth(const QWidget *widget, const QString &text)
{
    return widget ? getTextWidth(widget->fontMetrics(), text) : 0;
}

QString elideText(const QString &text, const QFont &font, int maxWidth, int mode)
{
    const bool middle = mode == ElideMiddle;
    const QString &ellipsis = getEllipsis();
    const QFontMetrics metrics(font);
    const auto tooWide = [&](const QString &t) { return getTextWidth(metrics, t) > maxWidth; };

    QString result = text;
    int pos = 0;
    bool shortened = false;

    // No character is narrower than a pixel, so a first cut to maxWidth
    // characters spares measuring long texts one character at a time.
    if (result.length() > qMax(0, maxWidth)) {
        const int keep = qMax(0, maxWidth);
        if (middle) {
            result = result.left(keep / 2) + result.right(keep / 2);
            pos = result.length() / 2;
        } else {
            result = result.left(keep);
            pos = result.length();
        }
        shortened = true;
    }

    if (tooWide(result)) {
        while (!result.isEmpty()) {
            pos = middle ? result.length() / 2 : result.length() - 1;
            result.remove(pos, 1);
            if (result.isEmpty())
                break;
            shortened = true;
            QString candidate = result;
            candidate.insert(pos, ellipsis);
            if (!tooWide(candidate))
                break;
        }
    }

    if (shortened) {
        result.insert(qBound(0, pos, result.length()), ellipsis);
        while (!result.isEmpty() && tooWide(result)) {
            if (middle)
                result.remove(result.length() / 2, 1);
            else
                result.chop(1);
        }
    }
    return result;
}

QString getStyleSheet(const QString &selector, const QList<QPair<QString, QString>> &properties)
{
    QString sheet = selector + QLatin1Char('{');
    for (const auto &property : properties)
        sheet += property.first + QLatin1Char(':') + property.second + QLatin1Char(';');
    sheet += QLatin1Char('}');
    return sheet;
}

QString getWindowName(const QWidget *widget, const QString &suffix)
{
    if (!widget)
        return suffix.trimmed();
    return QString::fromLatin1(widget->metaObject()->className()) + suffix.trimmed();
}

int getComboDataInt(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return 0;
    bool ok = false;
    const int wert = combo->currentData(Qt::UserRole).toInt(&ok);
    return ok ? wert : 0;
}

void setFunktionstaste(QAbstractButton *knopf, const QKeySequence &taste)
{
    if (!knopf || taste.isEmpty())
        return;
    // A shortcut of the button is live only while the button is visible
    // and enabled, as the button's own shortcut would be. A key held down
    // is one press: its repeats do not act again.
    auto *kurz = new QShortcut(taste, knopf);
    kurz->setAutoRepeat(false);
    QObject::connect(kurz, &QShortcut::activated, knopf, [knopf]() { klickeSofort(knopf); });
}

namespace {

// Installs the watch on the application once, in a program with widgets.
template<typename Wache>
void installiereEinmal(QPointer<QObject> &wache)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app) || wache)
        return;
    wache = new Wache(app);
    app->installEventFilter(wache);
}

// The watch of installKuerzelSofort, one for the application.
class KuerzelSofort : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        // A letter that several buttons share moves the focus, as Qt does.
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        // A check box or option button only changes its mark and takes the
        // keyboard, as Qt does it: nothing opens or goes out behind it.
        auto *knopf = qobject_cast<QAbstractButton *>(objekt);
        if (!knopf || knopf->isCheckable() || !knopf->isEnabled() || !knopf->isVisible())
            return false;
        klickeSofort(knopf);
        return true;
    }
};

} // namespace

void installKuerzelSofort()
{
    static QPointer<QObject> wache;
    installiereEinmal<KuerzelSofort>(wache);
}

namespace {

// The watch of installKuerzelOhneText, one for the application.
class KuerzelOhneText : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !objekt->isWidgetType())
            return false;
        const auto *taste = static_cast<const QKeyEvent *>(event);
        const Qt::KeyboardModifiers umschalter = taste->modifiers();
        if (!(umschalter & Qt::AltModifier) || (umschalter & Qt::ControlModifier) || taste->text().isEmpty()
            || !taste->text().at(0).isPrint())
            return false;
        const QObject *w = objekt;
        const bool textFeld = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
                              || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
                              || (qobject_cast<const QComboBox *>(w) && static_cast<const QComboBox *>(w)->isEditable());
        if (!textFeld)
            return false;
        // Taken as the field's, so that it goes on to no other widget either.
        event->accept();
        return true;
    }
};

} // namespace

void installKuerzelOhneText()
{
    static QPointer<QObject> wache;
    installiereEinmal<KuerzelOhneText>(wache);
}

void klickeSofort(QAbstractButton *knopf)
{
    if (!knopf)
        return;
    const QPointer<QAbstractButton> wache(knopf);
    QElapsedTimer uhr;
    uhr.start();
    knopf->click();
    // The press shows after the action, for what is left of the time an
    // animated click holds the button; an action that took longer (a dialog
    // it opened) needs no more sign that the key was taken.
    const int rest = KlickAnzeigeMs - int(uhr.elapsed());
    if (!wache || rest <= 0 || !knopf->isEnabled() || !knopf->isVisible())
        return;
    knopf->setDown(true);
    QTimer::singleShot(rest, knopf, [knopf]() { knopf->setDown(false); });
}

namespace {

// The mnemonic of a caption, in lower case; null when it has none.
QChar kuerzelIn(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        ++i;
    }
    return QChar();
}

} // namespace

QSet<QChar> getKuerzel(const QWidget *fenster)
{
    QSet<QChar> belegt;
    if (!fenster)
        return belegt;
    QStringList texte;
    for (const QWidget *w : fenster->findChildren<QWidget *>()) {
        // What is hidden takes no key (also before the window is shown).
        if (!w->isVisibleTo(fenster))
            continue;
        if (const auto *knopf = qobject_cast<const QAbstractButton *>(w))
            texte << knopf->text();
        else if (const auto *label = qobject_cast<const QLabel *>(w))
            texte << label->text();
        else if (const auto *gruppe = qobject_cast<const QGroupBox *>(w))
            texte << gruppe->title();
        else if (const auto *reiter = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < reiter->count(); ++i)
                texte << reiter->tabText(i);
        }
    }
    for (const QString &text : qAsConst(texte)) {
        const QChar taste = kuerzelIn(text);
        if (!taste.isNull())
            belegt.insert(taste);
    }
    return belegt;
}

QString mitKuerzel(const QString &text, QSet<QChar> &belegt)
{
    QString ergebnis = text;
    ergebnis.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (int i = 0; i < ergebnis.size(); ++i) {
        const QChar zeichen = ergebnis.at(i);
        if (zeichen == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!zeichen.isLetter() || belegt.contains(zeichen.toLower()))
            continue;
        belegt.insert(zeichen.toLower());
        ergebnis.insert(i, QLatin1Char('&'));
        return ergebnis;
    }
    return ergebnis;
}

QStringList mitKuerzeln(const QStringList &texte)
{
    QSet<QChar> belegt;
    for (const QString &text : texte) {
        const QChar taste = kuerzelIn(text);
        if (!taste.isNull())
            belegt.insert(taste);
    }
    QStringList ergebnis;
    for (const QString &text : texte)
        ergebnis << (text.isEmpty() || !kuerzelIn(text).isNull() ? text : mitKuerzel(ohneKuerzel(text), belegt));
    return ergebnis;
}

QString ohneKuerzel(const QString &text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        ergebnis += text.at(i);
    }
    return ergebnis;
}

void zeichneGeaendertes(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return;
    // A change marks its part of the window and asks the window to draw
    // once control is back in the event loop; that request is served now.
    QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
}

ZeichnenZurueck::ZeichnenZurueck(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets) {
        // Set without setUpdatesEnabled(), which would draw the whole
        // widget again when drawing comes back.
        if (widget && widget->updatesEnabled()) {
            widget->setAttribute(Qt::WA_UpdatesDisabled, true);
            m_widgets.append(widget);
        }
    }
}

ZeichnenZurueck::~ZeichnenZurueck()
{
    for (const QPointer<QWidget> &widget : qAsConst(m_widgets)) {
        if (widget)
            widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
}

void removeTab(QTabWidget *tabWidget, int index)
{
    if (!tabWidget)
        return;
    QWidget *page = tabWidget->widget(index);
    tabWidget->removeTab(index);
    if (page)
        page->deleteLater();
}

bool restoreWindowGeometry(TzSettings *settings, QDialog *dialog, const QString &suffix, const QSize &defaultSize)
{
    if (!settings || !dialog)
        return false;
    dialog->setSizeGripEnabled(true);
    const QString name = getWindowName(dialog, suffix);

    if (!settings->hasWindowGeometry(name)) {
        if (!defaultSize.isEmpty())
            dialog->resize(defaultSize.expandedTo(dialog->minimumSizeHint()));
        return false;
    }
    if (settings->isWindowMaximized(name)) {
        dialog->setWindowState(Qt::WindowMaximized | Qt::WindowActive);
        return true;
    }

    QPoint position = settings->getWindowPosition(name);
    QSize frame = dialog->frameGeometry().size();
    clampToScreen(position, frame);
    dialog->move(position);

    QSize size = settings->getWindowSize(name);
    QPoint current = dialog->pos();
    clampToScreen(current, size);
    dialog->resize(size.expandedTo(dialog->minimumSizeHint()));
    return true;
}

void saveWindowGeometry(TzSettings *settings, QWidget *widget, const QString &suffix)
{
    if (!settings || !widget)
        return;
    settings->setWindowGeometry(getWindowName(widget, suffix), widget->size(), widget->pos(), widget->isMaximized());
}

void clampToScreen(QPoint &position, QSize &size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect geometry = screen->geometry();
    const int left = geometry.left();
    const int top = geometry.top();
    const int right = left + geometry.width() - 1;
    const int bottom = top + geometry.height() - 1;

    if (position.x() < left)
        position.setX(left);
    if (position.y() < top)
        position.setY(top);

    if (position.x() + size.width() > right)
        position.setX(right - size.width());
    if (position.y() + size.height() > bottom)
        position.setY(bottom - size.height());

    if (position.x() + size.width() > left + geometry.width())
        size.setWidth(left + geometry.width() - position.x());
    if (position.y() + size.height() > top + geometry.height())
        size.setHeight(top + geometry.height() - position.y());
}

QSize getErsteGroesse(const QSize &wunsch, const QSize &minimum, const QRect &verfuegbar)
{
    // What a window manager adds around the window: a thin frame and the
    // title bar.
    constexpr int Rahmen = 8;
    constexpr int Titelleiste = 32;
    QSize groesse = wunsch.expandedTo(minimum);
    if (verfuegbar.isValid()) {
        const QSize platz(qMax(0, verfuegbar.width() - 2 * Rahmen),
                          qMax(0, verfuegbar.height() - 2 * Rahmen - Titelleiste));
        groesse = groesse.boundedTo(platz);
    }
    return groesse;
}

void setErsteGroesse(QWidget *fenster, const QSize &wunsch)
{
    if (!fenster)
        return;
    const QWidget *eltern = fenster->parentWidget() ? fenster->parentWidget()->window() : nullptr;
    const QScreen *screen = eltern ? eltern->screen() : fenster->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect verfuegbar = screen ? screen->availableGeometry() : QRect();
    fenster->resize(getErsteGroesse(wunsch, fenster->minimumSizeHint(), verfuegbar));
    if (!verfuegbar.isValid())
        return;
    QRect rahmen(QPoint(), fenster->size());
    rahmen.moveCenter(eltern && eltern->isVisible() ? eltern->frameGeometry().center() : verfuegbar.center());
    // Within the screen, the title bar on it.
    rahmen.moveLeft(qBound(verfuegbar.left(), rahmen.left(), qMax(verfuegbar.left(), verfuegbar.right() - rahmen.width())));
    rahmen.moveTop(qBound(verfuegbar.top(), rahmen.top(), qMax(verfuegbar.top(), verfuegbar.bottom() - rahmen.height())));
    fenster->move(rahmen.topLeft());
}

QRect getStartGeometrie(const QRect &verfuegbar, double anteil)
{
    anteil = qBound(0.1, anteil, 1.0);
    const QSize groesse(qRound(verfuegbar.width() * anteil), qRound(verfuegbar.height() * anteil));
    QRect rechteck(QPoint(0, 0), groesse);
    rechteck.moveCenter(verfuegbar.center());
    return rechteck;
}

bool restoreFensterGeometrie(TzSettings *settings, QWidget *fenster, const QString &suffix, double anteil)
{
    if (!fenster)
        return false;
    const QString name = getWindowName(fenster, suffix);
    if (!settings || !settings->hasWindowGeometry(name)) {
        const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            fenster->setGeometry(getStartGeometrie(screen->availableGeometry(), anteil));
        return false;
    }

    QSize groesse = settings->getWindowSize(name);
    if (!groesse.isValid() || groesse.isEmpty())
        groesse = fenster->size();
    QPoint position = settings->getWindowPosition(name);
    // A screen that was unplugged since, or a smaller one: the window comes
    // onto the screen nearest to where it was and no larger than its area.
    const QScreen *screen = QGuiApplication::screenAt(QRect(position, groesse).center());
    if (!screen)
        screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect verfuegbar = screen->availableGeometry();
        groesse = groesse.expandedTo(fenster->minimumSize()).boundedTo(verfuegbar.size());
        position.setX(qBound(verfuegbar.left(), position.x(), verfuegbar.left() + verfuegbar.width() - groesse.width()));
        position.setY(qBound(verfuegbar.top(), position.y(), verfuegbar.top() + verfuegbar.height() - groesse.height()));
    }
    fenster->resize(groesse);
    fenster->move(position);
    if (settings->isWindowMaximized(name))
        fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);
    return true;
}

void saveFensterGeometrie(TzSettings *settings, QWidget *fenster, const QString &suffix)
{
    if (!settings || !fenster)
        return;
    const bool maximiert = fenster->isMaximized() || fenster->isFullScreen();
    QRect normal = fenster->geometry();
    QPoint position = fenster->pos();
    if (maximiert && fenster->normalGeometry().isValid()) {
        normal = fenster->normalGeometry();
        // The stored position is that of the frame, as for dialogs.
        position = normal.topLeft() + (fenster->pos() - fenster->geometry().topLeft());
    }
    settings->setWindowGeometry(getWindowName(fenster, suffix), normal.size(), position, maximiert);
}

QString getVierstelligesJahrFormat(const QString &format)
{
    static const QRegularExpression zweistellig(QStringLiteral("(?<!y)yy(?!y)"));
    return QString(format).replace(zweistellig, QStringLiteral("yyyy"));
}

namespace {

// Reads a typed date as written, whichever way the user came into the field.
// Qt puts the typed figures into the section that happens to be selected:
// after Shift+Tab the year, after a click the section under the mouse, after
// coming back to the window the one used last ("1.5.2027" became the 18th
// or a year 5202). A whole date typed at once (day, month and a four-figure
// year, each of one or two figures, between separators) is therefore taken
// as a whole once its last figure is typed; a date that does not exist
// (31.02.) is refused with a sentence naming it, and the field keeps the
// date it had before the typing began.
// Figures typed one section at a time are left to Qt. The field moves on to
// the next section by itself once a section is full ("18" in the day); the
// separator the user types next ("18.12.2026") would move it once more, and
// the month's digits would land in the year. A separator right after such a
// move is taken as the one the move already stood for.
// A field's earliest and latest date would refuse a digit whose intermediate
// date lies beyond them: with today 15.12.2026 as the latest, the "0" of
// "20.11.2026" (20.12.2026 for a moment) is dropped and the other digits land
// in the wrong sections. The limits are therefore held off while the user
// types and come back once the typing is finished and the date lies within
// them; a typed date beyond them stays as written, for the owner to refuse
// with a sentence instead of having it changed unseen.
class DatumsEingabe : public QObject
{
public:
    explicit DatumsEingabe(QDateTimeEdit *feld) : QObject(feld), m_feld(feld)
    {
        feld->installEventFilter(this);
        // A click into the field's text lands on its line edit.
        m_text = feld->findChild<QLineEdit *>();
        if (m_text)
            m_text->installEventFilter(this);
        QObject::connect(feld, &QAbstractSpinBox::editingFinished, this, [this] {
            gibGrenzenZurueck();
            m_feld->setProperty(GetipptEigenschaft, false);
        });
    }

    static constexpr const char *GetipptEigenschaft = "tzDatumGetippt";

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        if (objekt == m_text && objekt != m_feld) {
            if (ereignis->type() == QEvent::MouseButtonPress)
                beginneNeu();
            return false;
        }
        if (objekt != m_feld)
            return false;
        switch (ereignis->type()) {
        case QEvent::FocusIn:
            return kommtHinein(static_cast<QFocusEvent *>(ereignis));
        case QEvent::FocusOut:
            m_mitFensterGegangen = static_cast<QFocusEvent *>(ereignis)->reason() == Qt::ActiveWindowFocusReason;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            beginneNeu();
            return false;
        case QEvent::KeyPress:
            return taste(static_cast<QKeyEvent *>(ereignis));
        default:
            return false;
        }
    }

private:
    // Qt's own widest limits of a date field.
    static QDateTime weitestesMaximum() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)); }
    static QDateTime weitestesMinimum() { return QDateTime(QDate(100, 1, 1), QTime(0, 0)); }

    // After its own handling of the focus, a field that has a section selected
    // takes typed figures. Coming back to the window Qt keeps what was
    // selected when the window was left; a field that got the focus while
    // the window was away (an owner refusing its date from a message box)
    // thus keeps the section typed last, or none with the cursor in the year,
    // where every figure is refused. The first section is selected then, as
    // Tab does. A click places the cursor where the user clicked.
    bool kommtHinein(QFocusEvent *fokus)
    {
        beginneNeu();
        static_cast<QObject *>(m_feld)->event(fokus);
        const Qt::FocusReason grund = fokus->reason();
        bool waehlen = m_text && !m_text->hasSelectedText();
        if (grund == Qt::ActiveWindowFocusReason && !m_mitFensterGegangen)
            waehlen = true;
        if (grund == Qt::MouseFocusReason || grund == Qt::PopupFocusReason)
            waehlen = false;
        m_mitFensterGegangen = false;
        if (waehlen)
            m_feld->setSelectedSection(m_feld->sectionAt(grund == Qt::BacktabFocusReason ? m_feld->sectionCount() - 1
                                                                                          : 0));
        return true;
    }

    // Whatever is typed from here on starts afresh.
    void beginneNeu()
    {
        m_nachZiffer = false;
        m_getippt.clear();
        m_abgebrochen = false;
        m_feld->setProperty(GetipptEigenschaft, false);
    }

    bool taste(QKeyEvent *taste)
    {
        const QString text = taste->text();
        const bool weitergerueckt = m_nachZiffer && m_feld->currentSection() != m_abschnitt;
        m_nachZiffer = false;
        const bool befehl = taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QChar zeichen = text.size() == 1 && !befehl ? text.at(0) : QChar();
        const bool ziffer = zeichen.isDigit();
        const bool trenner = !ziffer && (zeichen.isPunct() || zeichen.isSpace());
        if (!ziffer && !trenner) {
            // Shift and the like type nothing and end nothing.
            const int key = taste->key();
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta
                && key != Qt::Key_AltGr)
                beginneNeu();
            return false;
        }
        m_feld->setProperty(GetipptEigenschaft, true);
        if (nimmGanzesDatum(zeichen))
            return true;
        if (ziffer) {
            if (m_feld->currentSection() == QDateTimeEdit::NoSection)
                m_feld->setSelectedSection(m_feld->sectionAt(0));
            m_nachZiffer = true;
            m_abschnitt = m_feld->currentSection();
            haltGrenzenZurueck();
            return false;
        }
        return weitergerueckt;
    }

    // Collects what is typed while it can still become a whole date; true
    // when this key completed one, which is then taken (or refused) here.
    bool nimmGanzesDatum(QChar zeichen)
    {
        // The order of the date's sections as the field shows them.
        QList<QDateTimeEdit::Section> reihenfolge;
        for (int i = 0; i < m_feld->sectionCount(); ++i) {
            const QDateTimeEdit::Section abschnitt = m_feld->sectionAt(i);
            if (abschnitt == QDateTimeEdit::DaySection || abschnitt == QDateTimeEdit::MonthSection
                || abschnitt == QDateTimeEdit::YearSection)
                reihenfolge.append(abschnitt);
        }
        if (reihenfolge.size() != 3 || m_abgebrochen)
            return false;
        static const QRegularExpression anfang(
            QStringLiteral("^\\d{1,2}(?:[^\\d](?:\\d{1,2}(?:[^\\d]\\d{0,4})?)?)?$"));
        static const QRegularExpression ganz(QStringLiteral("^(\\d{1,2})[^\\d](\\d{1,2})[^\\d](\\d{4})$"));
        if (m_getippt.isEmpty())
            m_vorher = m_feld->dateTime();
        m_getippt += zeichen;
        const QRegularExpressionMatch treffer = ganz.match(m_getippt);
        if (!treffer.hasMatch()) {
            // Figures typed section by section ("18122026") are Qt's to place.
            if (!anfang.match(m_getippt).hasMatch()) {
                m_getippt.clear();
                m_abgebrochen = true;
            }
            return false;
        }
        const QString getippt = m_getippt;
        m_getippt.clear();
        int tag = 0;
        int monat = 0;
        int jahr = 0;
        for (int i = 0; i < 3; ++i) {
            const int zahl = treffer.captured(i + 1).toInt();
            switch (reihenfolge.at(i)) {
            case QDateTimeEdit::DaySection:
                tag = zahl;
                break;
            case QDateTimeEdit::MonthSection:
                monat = zahl;
                break;
            default:
                jahr = zahl;
                break;
            }
        }
        const QDate datum(jahr, monat, tag);
        if (!datum.isValid()) {
            verwirf(getippt);
            return true;
        }
        QDateTime neu = m_feld->dateTime();
        neu.setDate(datum);
        haltGrenzenZurueck();
        m_feld->setDateTime(neu);
        m_feld->setSelectedSection(reihenfolge.constLast());
        return true;
    }

    void verwirf(const QString &getippt)
    {
        m_feld->setDateTime(m_vorher);
        gibGrenzenZurueck();
        m_feld->setProperty(GetipptEigenschaft, false);
        // A field that is a table's cell editor closes when the box takes the
        // focus and goes, this filter with it: nothing of it is touched then.
        const QPointer<QDateTimeEdit> feld = m_feld;
        TzMeldung::zeige(TzMeldung::beschreibe(
            TzMeldung::BoxArt::Warnung,
            QCoreApplication::translate("Tz", "Das Datum %1 gibt es nicht. Das Feld behält das Datum %2.")
                .arg(getippt, m_feld->text())));
        if (!feld)
            return;
        // Ready for the date to be typed again.
        if (feld->isVisible())
            feld->setFocus(Qt::OtherFocusReason);
        feld->setSelectedSection(feld->sectionAt(0));
    }

    void haltGrenzenZurueck()
    {
        if (!m_maximum.isValid() && m_feld->maximumDateTime() < weitestesMaximum()) {
            m_maximum = m_feld->maximumDateTime();
            m_feld->setMaximumDateTime(weitestesMaximum());
        }
        if (!m_minimum.isValid() && m_feld->minimumDateTime() > weitestesMinimum()) {
            m_minimum = m_feld->minimumDateTime();
            m_feld->setMinimumDateTime(weitestesMinimum());
        }
    }

    void gibGrenzenZurueck()
    {
        // A limit the owner set meanwhile is the one that holds.
        if (m_maximum.isValid()) {
            if (m_feld->maximumDateTime() != weitestesMaximum())
                m_maximum = QDateTime();
            else if (m_feld->dateTime() <= m_maximum) {
                m_feld->setMaximumDateTime(m_maximum);
                m_maximum = QDateTime();
            }
        }
        if (m_minimum.isValid()) {
            if (m_feld->minimumDateTime() != weitestesMinimum())
                m_minimum = QDateTime();
            else if (m_feld->dateTime() >= m_minimum) {
                m_feld->setMinimumDateTime(m_minimum);
                m_minimum = QDateTime();
            }
        }
    }

    QDateTimeEdit *m_feld;
    QLineEdit *m_text = nullptr;
    // The field had the focus when its window was left for another.
    bool m_mitFensterGegangen = false;
    bool m_nachZiffer = false;
    QDateTimeEdit::Section m_abschnitt = QDateTimeEdit::NoSection;
    // What was typed since the user came into the field, while it can still
    // become a whole date, and the date the field had before.
    QString m_getippt;
    bool m_abgebrochen = false;
    QDateTime m_vorher;
    QDateTime m_maximum;
    QDateTime m_minimum;
};

} // namespace

void initDatumsFeld(QDateTimeEdit *feld)
{
    if (!feld)
        return;
    const QString format = getVierstelligesJahrFormat(feld->displayFormat());
    if (format != feld->displayFormat())
        feld->setDisplayFormat(format);
    if (!feld->findChild<QObject *>(QStringLiteral("DatumsEingabe"), Qt::FindDirectChildrenOnly)) {
        auto *eingabe = new DatumsEingabe(feld);
        eingabe->setObjectName(QStringLiteral("DatumsEingabe"));
    }
    if (feld->calendarPopup())
        initKalender(feld->calendarWidget());
}

bool isEingabeFeld(const QWidget *widget)
{
    if (const auto *zeile = qobject_cast<const QLineEdit *>(widget))
        return !zeile->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (qobject_cast<const QAbstractButton *>(widget))
        return qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget);
}

bool setFokusInsErsteFeld(QWidget *bereich)
{
    if (!bereich)
        return false;
    QWidget *w = bereich;
    for (int i = 0, n = bereich->findChildren<QWidget *>().size(); i <= n; ++i) {
        w = w->nextInFocusChain();
        if (w == bereich)
            break;
        // The edit line of a combo or spin box stands for its box.
        if (w->focusProxy() || !bereich->isAncestorOf(w) || !w->isVisibleTo(bereich) || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus) || !isEingabeFeld(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool isDatumGetippt(const QDateTimeEdit *feld)
{
    return feld && feld->property(DatumsEingabe::GetipptEigenschaft).toBool();
}

void initKalender(QCalendarWidget *kalender)
{
    if (!kalender)
        return;
    // The day names are drawn in the calendar's font, the weekend's and
    // today's in bold: measured bold, with a margin on either side.
    QFont font = kalender->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QLocale locale = kalender->locale();
    int breitester = metrics.horizontalAdvance(QStringLiteral("00"));
    for (int tag = Qt::Monday; tag <= Qt::Sunday; ++tag) {
        for (const QString &name : { locale.dayName(tag, QLocale::ShortFormat),
                                     locale.standaloneDayName(tag, QLocale::ShortFormat) })
            breitester = qMax(breitester, metrics.horizontalAdvance(name));
    }
    int spalten = 7;
    if (kalender->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader)
        ++spalten;
    kalender->setMinimumWidth(qMax(kalender->minimumWidth(), spalten * (breitester + 12)));
}

} // namespace Tz
