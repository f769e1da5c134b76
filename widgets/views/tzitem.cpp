/*
 * Implements table cells that pair a typed value, such as a text, number, quantity, price, date or
 * weight, with a display text made on first demand. A value setter stores the value and calls
 * resetText, and the next getText builds the text again through the class's toString. setText lays
 * another text over the value until a new value is set. Comparisons settle the class of the two
 * cells first and look at the values after that. Colours, pixmap and edit text sit in a separate
 * block that exists once one of them has been set.
 */
#include "widgets/views/tzitem.h"

#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QPixmapCache>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <new>
#include <optional>

// The extras of a cell, kept behind a pointer so that a cell without them pays for one pointer and
// no more. An empty optional means "not set", which differs from a set but empty text.
struct TzItem::Zusatz
{
    std::optional<QString> editText;
    std::optional<QColor> textColor;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> secondBackgroundColor;
    std::optional<QPixmap> pixmap;
};

namespace {

// Without localeAware the order follows the case-folded character codes, so "ä" comes after "z";
// with it, the rules of the user's locale decide.
bool textKleiner(const QString &a, const QString &b, bool localeAware)
{
    if (localeAware)
        return QString::localeAwareCompare(a, b) < 0;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool textGleich(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Date cells: invalid dates come first, among themselves by their texts, so
// that the order stays consistent whatever texts the invalid cells show.
template<typename D>
bool datumKleiner(const D &a, const D &b, const QString &textA, const QString &textB)
{
    // If just one date is valid, the invalid one is the smaller: an empty cell against a dated one
    // gives true, the reverse gives false.
    const bool gueltig = a.isValid();
    if (gueltig != b.isValid())
        return !gueltig;
    if (gueltig)
        return a < b;
    return textKleiner(textA, textB, false);
}

// Counterpart of datumKleiner: two invalid dates are equal when their texts are, so cells showing
// "offen" and "unklar" stay distinct although neither holds a date.
template<typename D>
bool datumGleich(const D &a, const D &b, const QString &textA, const QString &textB)
{
    if (a.isValid() != b.isValid())
        return false;
    if (a.isValid())
        return a == b;
    return textGleich(textA, textB);
}

// Not-a-number sorts before every number and equals itself, so that a stray
// NaN cannot break the order a sort relies on.
bool doubleKleiner(double a, double b)
{
    // NaN against 5 gives true, 5 against NaN false and NaN against NaN false as well. A plain <
    // would answer false in all three cases, and NaN would then seem equivalent to numbers that
    // differ from each other.
    if (std::isnan(a))
        return !std::isnan(b);
    if (std::isnan(b))
        return false;
    return a < b;
}

bool doubleGleich(double a, double b)
{
    // A plain == would make NaN unequal to itself, in contradiction to doubleKleiner, which places
    // two NaN on the same rank.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b;
}

// Whether a text handed to a cell is the text the cell's value already shows;
// then the stored value stays as it is, so opening and closing an editor never
// rounds a quantity, a price or a weight to the decimals it is shown with.
bool zeigtSchon(const QVariant &value, const QString &eigenerText)
{
    // Blanks around the incoming text are ignored. A value that shows as empty does not match, so
    // an empty input goes on to be parsed.
    return !eigenerText.isEmpty() && value.toString().trimmed() == eigenerText;
}

QString doubleText(double wert)
{
    // Without group separators 1234567.5 is written as one run of digits up to the decimal sign.
    // The 'g' form with 12 significant digits drops trailing zeros and may switch to an exponent
    // for very large or small numbers.
    QLocale locale = Tz::getLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(wert, 'g', 12);
}

} // namespace

// ---------------------------------------------------------------------------
// TzItem

TzItem::TzItem(int klasse)
    : m_klasse(quint8(klasse))
{
}

// Defined here and not in the header because the owning pointer needs the complete Zusatz type to
// delete it.
TzItem::~TzItem() = default;

// Creates the extras on first use. Code that reads or clears an extra tests m_zusatz instead of
// calling this, otherwise merely painting or clearing a cell would allocate the block.
TzItem::Zusatz &TzItem::zusatz()
{
    if (!m_zusatz)
        m_zusatz = std::make_unique<Zusatz>();
    return *m_zusatz;
}

namespace {

// A cell in the given room, or on the heap without one.
template<class T, class... Args>
TzItem *neueZelle(void *platz, Args... args)
{
    // Placement new requires room aligned for T. A cell built in given room must be ended by an
    // explicit destructor call, since delete would try to free memory that new did not allocate.
    static_assert(alignof(T) <= TzItem::BlockAusrichtung, "cells are placed at this alignment");
    return platz ? new (platz) T(args...) : new T(args...);
}

// Rounds the size up to a multiple of the block alignment, so that cells laid one after another
// stay aligned. With a size of 40 and an alignment of 16: (40 + 15) / 16 = 3, times 16 gives 48.
template<class T>
constexpr std::size_t blockGroesse()
{
    return (sizeof(T) + TzItem::BlockAusrichtung - 1) / TzItem::BlockAusrichtung * TzItem::BlockAusrichtung;
}

} // namespace

// Null room means the heap, so the caller releases this cell with delete.
TzItem *TzItem::create(Typ typ)
{
    return createIn(typ, nullptr);
}

// The room must hold at least getBlockGroesse(typ) bytes at BlockAusrichtung. A type code without
// a case gives null and leaves the room untouched. The variants with seconds use the same class as
// those without; the argument 1 tells them apart, while the class code stored in the cell is
// TypDatumZeit or TypZeit for both.
TzItem *TzItem::createIn(Typ typ, void *platz)
{
    switch (typ) {
    case TypString:
        return neueZelle<TzItemString>(platz);
    case TypInteger:
        return neueZelle<TzItemInteger>(platz);
    case TypDouble:
        return neueZelle<TzItemDouble>(platz);
    case TypMenge:
        return neueZelle<TzItemMenge>(platz);
    case TypProzent:
        return neueZelle<TzItemProzent>(platz);
    case TypPreis:
        return neueZelle<TzItemPreis>(platz);
    case TypDatum:
        return neueZelle<TzItemDatum>(platz);
    case TypDatumZeit:
        return neueZelle<TzItemDatumZeit>(platz, 0);
    case TypDatumZeitSekunden:
        return neueZelle<TzItemDatumZeit>(platz, 1);
    case TypZeit:
        return neueZelle<TzItemZeit>(platz, 0);
    case TypZeitSekunden:
        return neueZelle<TzItemZeit>(platz, 1);
    case TypGewicht:
        return neueZelle<TzItemGewicht>(platz);
    default:
        return nullptr;
    }
}

// The entries must stand in the order of the Typ codes, which index the table. When a type is
// added, its entry has to be added too: a missing one at the end would compile and silently yield
// 0. DatumZeit and Zeit appear twice because their variants with seconds share the class. An
// invalid type gives 0.
std::size_t TzItem::getBlockGroesse(Typ typ)
{
    // By type code.
    static constexpr std::size_t groessen[TypAnzahl] = {
        blockGroesse<TzItemString>(),    blockGroesse<TzItemInteger>(),   blockGroesse<TzItemDouble>(),
        blockGroesse<TzItemMenge>(),     blockGroesse<TzItemProzent>(),   blockGroesse<TzItemPreis>(),
        blockGroesse<TzItemDatum>(),     blockGroesse<TzItemDatumZeit>(), blockGroesse<TzItemDatumZeit>(),
        blockGroesse<TzItemZeit>(),      blockGroesse<TzItemZeit>(),      blockGroesse<TzItemGewicht>()};
    return isGueltigerTyp(typ) ? groessen[typ] : 0;
}

// Returns Qt alignment flags as an int. Plain dates are centred, while both types with date and
// time fall to the default and stand on the left, like texts.
int TzItem::getDefaultAlignment(Typ typ)
{
    switch (typ) {
    case TypInteger:
    case TypDouble:
    case TypPreis:
    case TypZeit:
    case TypZeitSekunden:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case TypMenge:
    case TypProzent:
    case TypDatum:
    case TypGewicht:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Decides in the setValue methods whether a value is taken as a number or read as text. The stored
// type counts, not the content: a QString "5" is no number here, and neither is a bool.
bool TzItem::isZahl(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The shown text decides whether there is a value, but the value's own text is returned. A cell
// blanked by setText("") gives a null variant, and one overlaid with "ca. 5" still gives the text
// of its quantity.
QVariant TzItem::eigenerTextWennSichtbar() const
{
    if (getText().isEmpty())
        return QVariant();
    return QVariant(toString());
}

// Although const, the first call after a value change writes the cache and marks it EigenerText. A
// toString must therefore not call getText: the mark is set after toString returns, so the two
// would call each other without end.
QString TzItem::getText() const
{
    if (m_textArt == KeinText) {
        m_text = toString();
        m_textArt = EigenerText;
    }
    return m_text;
}

QVariant TzItem::getDisplayValue() const
{
    return QVariant(getText());
}

// An edit text given to setText takes precedence; without one the editor starts from getValue,
// which differs by class.
QVariant TzItem::getEditValue() const
{
    if (m_zusatz && m_zusatz->editText)
        return QVariant(*m_zusatz->editText);
    return getValue();
}

// Lays a display text over the value, which itself stays unchanged. If the text equals the one
// already shown, the cell keeps its state, so a text generated from the value does not turn into
// an own text.
void TzItem::setText(const QString &text, const QString &editText)
{
    if (getText() == text)
        return;
    m_text = text;
    m_textArt = AnzeigeText;
    // The test is for null, not for empty: a non-null empty string is stored and makes the editor
    // start blank, while a null one removes an earlier edit text.
    if (!editText.isNull())
        zusatz().editText = editText;
    else if (m_zusatz)
        m_zusatz->editText.reset();
}

// Answers a search without building the cell's text when the pattern holds a character the class
// cannot write. Searching "abc" in an integer column thus fails at "a" and leaves the caches
// empty. This holds only while no text is cached, because an own text may contain anything.
bool TzItem::textContains(const QString &muster, Qt::CaseSensitivity cs) const
{
    if (m_textArt == KeinText) {
        // A quantity in pieces has no unit text.
        const bool ohneEinheit = m_klasse == TypMenge
            && Menge::getEinheitText(static_cast<const TzItemMenge *>(this)->getMenge().getEinheit(), Menge::Symbol)
                   .isEmpty();
        // Quantities without unit text are treated like integers, others go to the default and are
        // searched in full. TypDouble is left out because its text can contain an exponent letter,
        // TypGewicht because of its unit. Whoever changes what a listed class writes must extend
        // the alphabet, or matching cells will be missed.
        switch (ohneEinheit ? int(TypInteger) : int(m_klasse)) {
        case TypInteger:
        case TypProzent:
        case TypPreis:
        case TypDatum:
        case TypDatumZeit:
        case TypZeit: {
            // Everything these classes write: digits, separators, signs,
            // blanks, the per-cent sign and the currency symbol.
            static const QString alphabet = QStringLiteral("0123456789.,-+:/ %") + QChar(0x20AC);
            for (const QChar c : muster) {
                if (!alphabet.contains(c))
                    return false;
            }
            break;
        }
        default:
            break;
        }
    }
    // An empty pattern passes the loop above and matches here, as an empty string is contained in
    // any text.
    return getText().contains(muster, cs);
}

// True for a text laid over by setText, false for one that was merely cached from the value.
bool TzItem::hasOwnText() const
{
    return m_textArt == AnzeigeText;
}

bool TzItem::hasEditText() const
{
    return m_zusatz && m_zusatz->editText;
}

QString TzItem::getEditText() const
{
    return hasEditText() ? *m_zusatz->editText : QString();
}

// The value setters call this after storing, since a cached text would otherwise go on showing the
// old value. It also drops a text and an edit text given by setText; colours and pixmap stay.
void TzItem::resetText()
{
    if (m_textArt != KeinText) {
        m_text.clear();
        m_textArt = KeinText;
    }
    if (m_zusatz)
        m_zusatz->editText.reset();
}

void TzItem::setEnabled(bool enabled)
{
    m_flags = enabled ? (m_flags | FlagEnabled) : (m_flags & ~FlagEnabled);
}

// Both flags are written on each call, so a call without replaceOnTyping also takes back an
// earlier one.
void TzItem::setEditable(bool editable, bool replaceOnTyping)
{
    m_flags = editable ? (m_flags | FlagEditable) : (m_flags & ~FlagEditable);
    m_flags = replaceOnTyping ? (m_flags | FlagReplaceOnTyping) : (m_flags & ~FlagReplaceOnTyping);
}

void TzItem::setCheckable(bool checkable)
{
    m_flags = checkable ? (m_flags | FlagCheckable) : (m_flags & ~FlagCheckable);
}

void TzItem::setChecked(bool checked)
{
    m_flags = checked ? (m_flags | FlagChecked) : (m_flags & ~FlagChecked);
}

void TzItem::setBold(bool bold)
{
    m_flags = bold ? (m_flags | FlagBold) : (m_flags & ~FlagBold);
}

// As in setEditable, both bits are written independently: small is stored even if button is false.
void TzItem::setButton(bool button, bool small)
{
    m_flags = button ? (m_flags | FlagButton) : (m_flags & ~FlagButton);
    m_flags = small ? (m_flags | FlagSmallButton) : (m_flags & ~FlagSmallButton);
}

void TzItem::setRichText(bool richText)
{
    m_flags = richText ? (m_flags | FlagRichText) : (m_flags & ~FlagRichText);
}

// Gives an invalid QColor when none is set; hasTextColor must be asked first because the optional
// may be empty.
QColor TzItem::getTextColor() const
{
    return hasTextColor() ? *m_zusatz->textColor : QColor();
}

QColor TzItem::getBackgroundColor() const
{
    return hasBackgroundColor() ? *m_zusatz->backgroundColor : QColor();
}

QColor TzItem::getSecondBackgroundColor() const
{
    return hasSecondBackgroundColor() ? *m_zusatz->secondBackgroundColor : QColor();
}

bool TzItem::hasTextColor() const
{
    return m_zusatz && m_zusatz->textColor;
}

bool TzItem::hasBackgroundColor() const
{
    return m_zusatz && m_zusatz->backgroundColor;
}

bool TzItem::hasSecondBackgroundColor() const
{
    return m_zusatz && m_zusatz->secondBackgroundColor;
}

void TzItem::setTextColor(const QColor &color)
{
    zusatz().textColor = color;
}

// An invalid second colour removes an earlier one, so a cell reused with a single background does
// not keep half of its old look.
void TzItem::setBackgroundColors(const QColor &background, const QColor &second)
{
    Zusatz &z = zusatz();
    z.backgroundColor = background;
    if (second.isValid())
        z.secondBackgroundColor = second;
    else
        z.secondBackgroundColor.reset();
}

// Returns early so that clearing a cell without extras does not allocate them.
void TzItem::clearBackgroundColors()
{
    if (!m_zusatz)
        return;
    m_zusatz->backgroundColor.reset();
    m_zusatz->secondBackgroundColor.reset();
}

QPixmap TzItem::getPixmap() const
{
    return hasPixmap() ? *m_zusatz->pixmap : QPixmap();
}

bool TzItem::hasPixmap() const
{
    return m_zusatz && m_zusatz->pixmap;
}

// With a cache key, a pixmap already cached under that key is used in place of the one passed in.
// The key must therefore identify picture and size completely. Cells with the same key share the
// pixel data.
void TzItem::setPixmap(const QPixmap &pixmap, const QString &cacheKey)
{
    // Cleared first, so that a null pixmap leaves the cell without a picture and hasPixmap answers
    // false.
    clearPixmap();
    if (pixmap.isNull())
        return;
    if (cacheKey.isEmpty()) {
        zusatz().pixmap = pixmap;
        return;
    }
    QPixmap gecacht;
    if (!QPixmapCache::find(cacheKey, &gecacht)) {
        QPixmapCache::insert(cacheKey, pixmap);
        gecacht = pixmap;
    }
    // The cell holds its own reference, so the picture survives when QPixmapCache evicts the entry
    // or refuses to take it.
    zusatz().pixmap = gecacht;
}

// Icon 0 stands for no icon and removes the present picture.
void TzItem::setIcon(int icon, int height)
{
    if (icon == 0) {
        clearPixmap();
        return;
    }
    // A table sets the same few icons on thousands of cells: each size of
    // an icon is looked up (its key written, the pixmap cache asked) once.
    // Pixmaps live on the GUI thread only.
    static QHash<quint64, QPixmap> gesetzt;
    // Icon in the upper 32 bits, height in the lower: icon 3 at height 16 gives 3 * 2^32 + 16 =
    // 12884901904. The casts to quint32 keep a negative number from spreading its sign into the
    // other half.
    const quint64 schluessel = (quint64(quint32(icon)) << 32) | quint32(height);
    auto bekannt = gesetzt.constFind(schluessel);
    if (bekannt == gesetzt.constEnd()) {
        setPixmap(Tz::getPixmap(icon, height), Tz::getIconCacheKey(icon, height));
        // An icon without a picture is remembered as a null pixmap, so that it is not looked up
        // again for the next cell.
        bekannt = gesetzt.insert(schluessel, hasPixmap() ? getPixmap() : QPixmap());
        return;
    }
    clearPixmap();
    // For an icon remembered as null nothing is stored, which also avoids allocating the extras.
    if (!bekannt.value().isNull())
        zusatz().pixmap = bekannt.value();
}

void TzItem::clearPixmap()
{
    if (m_zusatz)
        m_zusatz->pixmap.reset();
}

// ---------------------------------------------------------------------------
// TzItemString

TzItemString::TzItemString()
    : TzItem(TypString)
{
}

// A variant that cannot be converted to text gives an empty string.
void TzItemString::setValue(const QVariant &value)
{
    setString(value.toString());
}

// The class check must come before the cast, which is valid only for another string cell. With
// cells of different classes the class decides, so a mixed column falls into groups. Of the
// classes here, this is the one that uses localeAware.
bool TzItemString::lessThan(const TzItem &other, bool localeAware) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return textKleiner(m_string, static_cast<const TzItemString &>(other).m_string, localeAware);
}

bool TzItemString::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && textGleich(m_string, static_cast<const TzItemString &>(other).m_string);
}

// An empty text is reported as a null variant, so callers can tell an empty cell by isNull.
QVariant TzItemString::getValue() const
{
    if (m_string.isEmpty())
        return QVariant();
    return QVariant(m_string);
}

void TzItemString::setString(const QString &text)
{
    m_string = text;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemInteger

TzItemInteger::TzItemInteger()
    : TzItem(TypInteger)
{
}

void TzItemInteger::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        setInteger(value.toInt());
        return;
    }
    // A text is read as a German number ("1.250" is twelve hundred and fifty);
    // a text that is no whole number in the int range gives 0.
    bool ok = false;
    const double wert = Tz::stringToDouble(value.toString(), &ok);
    // The range is tested before the conversion because casting a double outside the int range is
    // undefined. "1,5" fails the comparison with trunc and "3000000000" the upper bound, so both
    // give 0.
    const bool ganz = ok && std::isfinite(wert) && wert == std::trunc(wert)
        && wert >= double(std::numeric_limits<int>::min()) && wert <= double(std::numeric_limits<int>::max());
    setInteger(ganz ? int(wert) : 0);
}

bool TzItemInteger::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return m_wert < static_cast<const TzItemInteger &>(other).m_wert;
}

bool TzItemInteger::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_wert == static_cast<const TzItemInteger &>(other).m_wert;
}

QString TzItemInteger::toString() const
{
    return QString::number(m_wert);
}

// A number's own text is never empty, so a null variant results only when the cell was blanked by
// setText.
QVariant TzItemInteger::getValue() const
{
    if (getText().isEmpty())
        return QVariant();
    return QVariant(m_wert);
}

void TzItemInteger::setInteger(int wert)
{
    m_wert = wert;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemDouble

TzItemDouble::TzItemDouble()
    : TzItem(TypDouble)
{
}

void TzItemDouble::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        setDouble(value.toDouble());
        return;
    }
    // The value stays, but resetText still removes a text laid over it, so the cell shows its
    // number again.
    if (zeigtSchon(value, toString())) {
        resetText();
        return;
    }
    bool ok = false;
    const double wert = Tz::stringToDouble(value.toString(), &ok);
    // Text that cannot be read as a number sets 0 and does not keep the former value.
    setDouble(ok ? wert : 0.0);
}

bool TzItemDouble::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return doubleKleiner(m_wert, static_cast<const TzItemDouble &>(other).m_wert);
}

bool TzItemDouble::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && doubleGleich(m_wert, static_cast<const TzItemDouble &>(other).m_wert);
}

QString TzItemDouble::toString() const
{
    // In the application's number form, so that the text an editor receives
    // reads back as the same number.
    return doubleText(m_wert);
}

// Returns the shown text, not a double: a text laid over by setText comes back here as well.
QVariant TzItemDouble::getValue() const
{
    return QVariant(getText());
}

void TzItemDouble::setDouble(double wert)
{
    m_wert = wert;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemMenge

TzItemMenge::TzItemMenge()
    : TzItem(TypMenge)
{
}

// The unit of the present quantity is carried over: a bare number counts in that unit, and for a
// text it is passed along to the parser. The unit must therefore be set through setMenge before
// values are typed into the cell.
void TzItemMenge::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        setMenge(Menge(value.toDouble(), m_menge.getEinheit()));
        return;
    }
    if (zeigtSchon(value, toString())) {
        resetText();
        return;
    }
    setMenge(Menge(value.toString(), m_menge.getEinheit()));
}

bool TzItemMenge::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return m_menge < static_cast<const TzItemMenge &>(other).m_menge;
}

bool TzItemMenge::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_menge == static_cast<const TzItemMenge &>(other).m_menge;
}

QString TzItemMenge::toString() const
{
    return m_menge.toString(Menge::Symbol, -1);
}

QVariant TzItemMenge::getValue() const
{
    return eigenerTextWennSichtbar();
}

void TzItemMenge::setMenge(const Menge &menge)
{
    m_menge = menge;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemProzent

TzItemProzent::TzItemProzent()
    : TzItem(TypProzent)
{
}

// A number is handed to Prozent directly; a text goes through its parser unless it is the one
// already shown.
void TzItemProzent::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        setProzent(Prozent(value.toDouble()));
        return;
    }
    if (zeigtSchon(value, toString())) {
        resetText();
        return;
    }
    setProzent(Prozent(value.toString()));
}

bool TzItemProzent::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return m_prozent < static_cast<const TzItemProzent &>(other).m_prozent;
}

bool TzItemProzent::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_prozent == static_cast<const TzItemProzent &>(other).m_prozent;
}

QString TzItemProzent::toString() const
{
    return m_prozent.toString(true, false, -1);
}

QVariant TzItemProzent::getValue() const
{
    return eigenerTextWennSichtbar();
}

void TzItemProzent::setProzent(const Prozent &prozent)
{
    m_prozent = prozent;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemPreis

TzItemPreis::TzItemPreis()
    : TzItem(TypPreis)
{
}

void TzItemPreis::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        setPreis(Preis(value.toDouble()));
        return;
    }
    // An editor receives the price without the currency symbol from getValue, while a copied cell
    // text may carry it. Either form counts as unchanged, otherwise the price would be replaced by
    // its rounded text.
    if (zeigtSchon(value, toString()) || zeigtSchon(value, getWertText())) {
        resetText();
        return;
    }
    setPreis(Preis(value.toString()));
}

bool TzItemPreis::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return m_preis < static_cast<const TzItemPreis &>(other).m_preis;
}

bool TzItemPreis::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_preis == static_cast<const TzItemPreis &>(other).m_preis;
}

QString TzItemPreis::toString() const
{
    return m_preis.toString(m_mitWaehrungsSymbol, Menge::getEins(Menge::Stueck), 2);
}

// The price for one Stueck without the symbol, whatever m_mitWaehrungsSymbol says; toString
// differs from it in that point alone.
QString TzItemPreis::getWertText() const
{
    return m_preis.toString(false, Menge::getEins(Menge::Stueck), 2);
}

// The shown text decides whether the cell counts as empty, but the price text without symbol is
// returned, also when setText has laid another text over it.
QVariant TzItemPreis::getValue() const
{
    if (getText().isEmpty())
        return QVariant();
    return QVariant(getWertText());
}

void TzItemPreis::setPreis(const Preis &preis)
{
    m_preis = preis;
    resetText();
}

// The choice of symbol stays in force for later calls of the other setPreis and of setValue. Going
// through that setPreis also drops a text cached with the former choice.
void TzItemPreis::setPreis(const Preis &preis, bool mitWaehrungsSymbol)
{
    m_mitWaehrungsSymbol = mitWaehrungsSymbol;
    setPreis(preis);
}

// ---------------------------------------------------------------------------
// TzItemDatum

TzItemDatum::TzItemDatum()
    : TzItem(TypDatum)
{
}

// Strings are handled apart because QVariant::toDate reads them in the ISO form and would not
// accept the German one.
void TzItemDatum::setValue(const QVariant &value)
{
    // Typed and pasted dates come as text in the German form ("13.12.2026").
    if (value.userType() == QMetaType::QString)
        setDatum(Tz::getValidDate(Tz::stringToDate(value.toString().trimmed())));
    else
        setDatum(Tz::getValidDate(value.toDate()));
}

bool TzItemDatum::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    const auto &o = static_cast<const TzItemDatum &>(other);
    // The texts matter when both dates are invalid, yet they are fetched on each call, so the
    // first comparison also fills the text cache of both cells.
    return datumKleiner(m_datum, o.m_datum, getText(), o.getText());
}

bool TzItemDatum::equals(const TzItem &other) const
{
    if (!isGleicheKlasse(other))
        return false;
    const auto &o = static_cast<const TzItemDatum &>(other);
    return datumGleich(m_datum, o.m_datum, getText(), o.getText());
}

// An invalid date shows as an empty cell.
QString TzItemDatum::toString() const
{
    if (!m_datum.isValid())
        return QString();
    return Tz::dateToString(m_datum);
}

// Unlike the number cells, this returns a QDate even when it is invalid; the variant keeps its
// type, so test the date itself for emptiness.
QVariant TzItemDatum::getValue() const
{
    return QVariant(m_datum);
}

void TzItemDatum::setDatum(const QDate &datum)
{
    m_datum = datum;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemDatumZeit

TzItemDatumZeit::TzItemDatumZeit(int unterArt)
    : TzItem(TypDatumZeit)
    , m_unterArt(unterArt == 1 ? 1 : 0)
{
}

void TzItemDatumZeit::setValue(const QVariant &value)
{
    QDateTime zeitpunkt;
    // A string goes through Datum::parse after trimming; other types rely on the conversion
    // QVariant offers, which yields an invalid QDateTime when there is none.
    if (value.userType() == QMetaType::QString)
        zeitpunkt = Datum::parse(value.toString().trimmed(), QTimeZone());
    else
        zeitpunkt = value.toDateTime();
    // An unreadable value leaves an empty cell, never a half-read date.
    setDatumZeit(zeitpunkt.isValid() ? Datum(zeitpunkt) : Datum());
}

bool TzItemDatumZeit::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    const auto &o = static_cast<const TzItemDatumZeit &>(other);
    return datumKleiner(m_datum, o.m_datum, getText(), o.getText());
}

// Two cells without a valid time stamp are compared by their shown texts, as in lessThan, so that
// sorting and equality agree on them.
bool TzItemDatumZeit::equals(const TzItem &other) const
{
    if (!isGleicheKlasse(other))
        return false;
    const auto &o = static_cast<const TzItemDatumZeit &>(other);
    return datumGleich(m_datum, o.m_datum, getText(), o.getText());
}

QString TzItemDatumZeit::toString() const
{
    if (m_datum.isNull() || !m_datum.isValid())
        return QString();
    // Form 1 is the one createIn chooses for TypDatumZeitSekunden, form 0 the one for
    // TypDatumZeit.
    return m_datum.toDisplayString(m_unterArt == 1 ? 1 : 0);
}

QVariant TzItemDatumZeit::getValue() const
{
    return QVariant(m_datum.toQDateTime());
}

void TzItemDatumZeit::setDatumZeit(const Datum &datum)
{
    m_datum = datum;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemZeit

TzItemZeit::TzItemZeit(int unterArt)
    : TzItem(TypZeit)
    , m_unterArt(unterArt == 1 ? 1 : 0)
{
}

void TzItemZeit::setValue(const QVariant &value)
{
    // A value that is no string is converted by QVariant; without a conversion the result is a
    // null QTime.
    if (value.userType() != QMetaType::QString) {
        setZeit(Zeit(value.toTime()));
        return;
    }
    // Typed times may leave out leading zeros and seconds ("8:15"); a text
    // without digits gives no time rather than midnight.
    const QString text = value.toString().trimmed();
    bool ziffer = false;
    // One digit anywhere is enough to hand the text to Zeit::fromString; "abc" and an empty text
    // end up with the null QTime.
    for (const QChar c : text)
        ziffer = ziffer || c.isDigit();
    setZeit(ziffer ? Zeit::fromString(text) : Zeit(QTime()));
}

bool TzItemZeit::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    // Compared as QTime, where a null time lies before 00:00.
    return m_zeit.toQTime() < static_cast<const TzItemZeit &>(other).m_zeit.toQTime();
}

bool TzItemZeit::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_zeit == static_cast<const TzItemZeit &>(other).m_zeit;
}

QString TzItemZeit::toString() const
{
    return m_zeit.toString(m_unterArt == 1 ? 1 : 0);
}

QVariant TzItemZeit::getValue() const
{
    return QVariant(m_zeit.toString(0));
}

void TzItemZeit::setZeit(const Zeit &zeit)
{
    m_zeit = zeit;
    resetText();
}

// ---------------------------------------------------------------------------
// TzItemGewicht

TzItemGewicht::TzItemGewicht()
    : TzItem(TypGewicht)
{
}

// Numbers and texts without a unit take theirs from the weight now in the cell: above 999 g they
// count as kilograms, otherwise as grams. With 2500 g in the cell, 3 becomes 3000 g; with 500 g in
// it, 3 becomes 3 g.
void TzItemGewicht::setValue(const QVariant &value)
{
    if (isZahl(value)) {
        // A number counts in the unit the cell shows, as typed digits do.
        const double gramm = std::round(value.toDouble() * (m_gewicht.getGramm() > 999 ? 1000.0 : 1.0));
        // Infinity and NaN give an empty Gewicht. Finite values are bounded while still double,
        // because casting one outside the qint32 range is undefined: 5000000 in kilograms would be
        // 5000000000 g and becomes 2147483647.
        if (!std::isfinite(gramm))
            setGewicht(Gewicht());
        else
            setGewicht(Gewicht(qint32(qBound(double(std::numeric_limits<qint32>::min()), gramm,
                                             double(std::numeric_limits<qint32>::max())))));
        return;
    }
    const QString text = value.toString();
    if (zeigtSchon(value, toString())) {
        resetText();
        return;
    }
    // The unit word is what is left without the sign, digits and separators;
    // blanks around it do not count ("1,5 kg" is in kilograms).
    QString einheit = text.trimmed();
    // Only a leading minus is removed; one further inside remains in rest, which then matches
    // neither unit.
    if (einheit.startsWith(QLatin1Char('-')))
        einheit.remove(0, 1);
    const QString dezimal = Tz::getDezimalTrenner();
    const QString tausender = Tz::getTausenderTrenner();
    QString rest;
    // For "-1.250,5 kg" with "." and "," as separators, " kg" is left over and trimmed to "kg".
    // The separators come from the application's settings because the same sign can play either
    // part.
    for (const QChar c : qAsConst(einheit)) {
        if (!c.isDigit() && QString(c) != dezimal && QString(c) != tausender)
            rest += c;
    }
    rest = rest.trimmed();
    // The full text, sign included, goes to Gewicht; rest merely selects the unit. The comparison
    // is case-sensitive, so "KG" takes the unit of the present weight, just like a text without a
    // unit.
    if (rest == QLatin1String("kg"))
        setGewicht(Gewicht(text, Gewicht::Kilogramm));
    else if (rest == QLatin1String("g"))
        setGewicht(Gewicht(text, Gewicht::Gramm));
    else
        setGewicht(Gewicht(text, m_gewicht.getGramm() > 999 ? Gewicht::Kilogramm : Gewicht::Gramm));
}

bool TzItemGewicht::lessThan(const TzItem &other, bool) const
{
    if (!isGleicheKlasse(other))
        return klasseKleiner(other);
    return m_gewicht < static_cast<const TzItemGewicht &>(other).m_gewicht;
}

bool TzItemGewicht::equals(const TzItem &other) const
{
    return isGleicheKlasse(other) && m_gewicht == static_cast<const TzItemGewicht &>(other).m_gewicht;
}

QString TzItemGewicht::toString() const
{
    return m_gewicht.toString(Menge::Symbol);
}

// A copied or edited weight carries its unit text along, from which setValue can tell the unit
// again.
QVariant TzItemGewicht::getValue() const
{
    return eigenerTextWennSichtbar();
}

// Since bare numbers are read by the weight in the cell, storing a new one here can also change
// the unit in which the next input counts.
void TzItemGewicht::setGewicht(const Gewicht &gewicht)
{
    m_gewicht = gewicht;
    resetText();
}
