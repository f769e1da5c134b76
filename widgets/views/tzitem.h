#pragma once

#include "utils/datum.h"
#include "utils/gewicht.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/zeit.h"

#include <QColor>
#include <QDate>
#include <QPixmap>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstddef>
#include <memory>

// One cell of a table row or a tree record. The cell holds one typed value
// (text, number, quantity, price, date ...) chosen by an integer type code,
// and everything a view needs to show and edit it: an optional display text
// that replaces the value's own text, an optional text for the editor, flag
// bits, colours and a pixmap. Tables, trees, delegates, validators and sorting
// all go by the type code and the flag bits.
//
// Items are plain objects owned by their record. Text put into a cell is read
// in the application's (German) number form; a number handed over as a number
// is taken as it is, so no value passes through a text on its way in.
class TzItem
{
public:
    using Typ = int;
    enum : int {
        TypString = 0,
        TypInteger = 1,
        TypDouble = 2,
        TypMenge = 3,
        TypProzent = 4,
        TypPreis = 5,
        TypDatum = 6,
        TypDatumZeit = 7,
        TypDatumZeitSekunden = 8,
        TypZeit = 9,
        TypZeitSekunden = 10,
        TypGewicht = 11,
        TypAnzahl = 12
    };

    // Flag bits; the getters below read them one by one.
    enum Flag : quint16 {
        FlagSelectable = 1 << 0,
        FlagEnabled = 1 << 1,
        FlagEditable = 1 << 2,
        FlagReplaceOnTyping = 1 << 3,
        FlagCheckable = 1 << 4,
        FlagChecked = 1 << 5,
        FlagRadioLook = 1 << 6,
        FlagBold = 1 << 7,
        FlagItalic = 1 << 8,
        FlagButton = 1 << 9,
        FlagStrikeOut = 1 << 10,
        FlagRichText = 1 << 11,
        FlagIndented = 1 << 12,
        FlagSmallButton = 1 << 13,
        FlagActive = 1 << 14
    };
    static constexpr quint16 StandardFlags = FlagSelectable | FlagEnabled | FlagReplaceOnTyping | FlagActive;

    virtual ~TzItem();

    TzItem(const TzItem &) = delete;
    TzItem &operator=(const TzItem &) = delete;

    virtual Typ getTyp() const = 0;
    // Parses a new value; text is read in the application's number and date
    // forms. Drops the display and edit texts.
    virtual void setValue(const QVariant &value) = 0;
    // Sort order against another cell. Cells of one class compare by value;
    // cells of different classes are ordered by their class, so that any
    // mixture of cells still sorts consistently.
    virtual bool lessThan(const TzItem &other, bool localeAware = false) const = 0;
    virtual bool equals(const TzItem &other) const = 0;
    // The value's own text.
    virtual QString toString() const = 0;
    virtual QVariant getValue() const = 0;

    // A new cell of the class for the code, or null for a code outside 0 to 11.
    static TzItem *create(Typ typ);
    // For an owner that keeps many cells in one block of memory (a table
    // row): the room a cell of the code takes there, a multiple of
    // BlockAusrichtung (0 for a code outside 0 to 11), and the cell made in
    // room of that size and alignment. Such a cell is ended by calling its
    // destructor, never by delete.
    static constexpr std::size_t BlockAusrichtung = 8;
    static std::size_t getBlockGroesse(Typ typ);
    static TzItem *createIn(Typ typ, void *platz);
    // Horizontal alignment of the type combined with vertical centring.
    static int getDefaultAlignment(Typ typ);
    static bool isGueltigerTyp(Typ typ) { return typ >= TypString && typ < TypAnzahl; }

    // The display text when one is set, else the value's own text.
    QString getText() const;
    QVariant getDisplayValue() const;
    // The edit text when one is set, else the value.
    QVariant getEditValue() const;
    // Sets the display text and the edit text (a null edit text removes it);
    // nothing changes when the cell already shows the text.
    void setText(const QString &text, const QString &editText = QString());
    // Whether the shown text contains the pattern. The table search asks this
    // of every cell; number, price, date and time cells whose own text cannot
    // hold a character of the pattern (a letter, say) answer without
    // formatting their value.
    bool textContains(const QString &muster, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    bool hasOwnText() const;
    bool hasEditText() const;
    QString getEditText() const;
    void resetText();

    bool isSelectable() const { return m_flags & FlagSelectable; }
    bool isEnabled() const { return m_flags & FlagEnabled; }
    bool isEditable() const { return m_flags & FlagEditable; }
    bool isReplaceOnTyping() const { return m_flags & FlagReplaceOnTyping; }
    bool isCheckable() const { return m_flags & FlagCheckable; }
    // Only a checkable cell counts as checked.
    bool isChecked() const { return (m_flags & (FlagCheckable | FlagChecked)) == (FlagCheckable | FlagChecked); }
    bool isRadioLook() const { return m_flags & FlagRadioLook; }
    bool isBold() const { return m_flags & FlagBold; }
    bool isItalic() const { return m_flags & FlagItalic; }
    bool isButton() const { return m_flags & FlagButton; }
    bool isStrikeOut() const { return m_flags & FlagStrikeOut; }
    bool isRichText() const { return m_flags & FlagRichText; }
    bool isIndented() const { return m_flags & FlagIndented; }
    bool isSmallButton() const { return m_flags & FlagSmallButton; }
    bool isActive() const { return m_flags & FlagActive; }
    quint16 getFlags() const { return m_flags; }

    void setEnabled(bool enabled);
    void setEditable(bool editable, bool replaceOnTyping = true);
    void setCheckable(bool checkable);
    void setChecked(bool checked);
    void setBold(bool bold);
    void setButton(bool button, bool small = false);
    void setRichText(bool richText);

    QColor getTextColor() const;
    QColor getBackgroundColor() const;
    QColor getSecondBackgroundColor() const;
    bool hasTextColor() const;
    bool hasBackgroundColor() const;
    bool hasSecondBackgroundColor() const;
    void setTextColor(const QColor &color);
    // The background is stored even when invalid; an invalid second colour
    // removes the gradient partner.
    void setBackgroundColors(const QColor &background, const QColor &second = QColor());
    void clearBackgroundColors();

    QPixmap getPixmap() const;
    bool hasPixmap() const;
    // With a cache key the cell shares the pixmap that the process-wide pixmap
    // cache holds under that key (the first one stored there).
    void setPixmap(const QPixmap &pixmap, const QString &cacheKey = QString());
    // An icon of the library's icon set at the height; icon 0 removes the pixmap.
    void setIcon(int icon, int height);
    void clearPixmap();

protected:
    // klasse: the type code that stands for the subclass (7 for both
    // date-time codes, 9 for both time codes).
    explicit TzItem(int klasse);

    // For cells of another class: the order of the classes decides.
    bool isGleicheKlasse(const TzItem &other) const { return m_klasse == other.m_klasse; }
    bool klasseKleiner(const TzItem &other) const { return m_klasse < other.m_klasse; }

    // The value's own text as the value, or none while the cell shows no text.
    QVariant eigenerTextWennSichtbar() const;

    // Whether a value handed over is a number rather than a text.
    static bool isZahl(const QVariant &value);

private:
    struct Zusatz;
    Zusatz &zusatz();

    // What m_text holds.
    enum TextArt : quint8 { KeinText, EigenerText, AnzeigeText };

    // Edit text, colours and pixmap: most cells have none of them, so they
    // live apart and cost one pointer.
    std::unique_ptr<Zusatz> m_zusatz;
    // The display text when one is set; else the value's own text, made on
    // first request: views and the table search ask for it again and again,
    // and number texts are costly to format. A table sets a display text on
    // many of its cells, so it lives here rather than apart. Every value
    // setter drops both through resetText.
    mutable QString m_text;
    quint16 m_flags = StandardFlags;
    const quint8 m_klasse;
    mutable TextArt m_textArt = KeinText;
};

// Code 0: a text, with the key of the entry chosen in a keyed choice editor.
class TzItemString : public TzItem
{
public:
    TzItemString();

    Typ getTyp() const override { return TypString; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override { return m_string; }
    QVariant getValue() const override;

    const QString &getString() const { return m_string; }
    void setString(const QString &text);
    int getItemEnum() const { return m_itemEnum; }
    // Leaves the texts alone: the key belongs to the choice, not to the text.
    void setItemEnum(int itemEnum) { m_itemEnum = itemEnum; }

private:
    // The key first: it fills the room the base class leaves at its end.
    int m_itemEnum = 0;
    QString m_string;
};

// Code 1: a whole number.
class TzItemInteger : public TzItem
{
public:
    TzItemInteger();

    Typ getTyp() const override { return TypInteger; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    int getInteger() const { return m_wert; }
    void setInteger(int wert);

private:
    int m_wert = 0;
};

// Code 2: a floating-point number, shown with up to 12 significant digits.
class TzItemDouble : public TzItem
{
public:
    TzItemDouble();

    Typ getTyp() const override { return TypDouble; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    double getDouble() const { return m_wert; }
    void setDouble(double wert);

private:
    double m_wert = 0.0;
};

// Code 3: a quantity with its unit.
class TzItemMenge : public TzItem
{
public:
    TzItemMenge();

    Typ getTyp() const override { return TypMenge; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    const Menge &getMenge() const { return m_menge; }
    void setMenge(const Menge &menge);

private:
    Menge m_menge{Menge::Stueck};
};

// Code 4: a percentage.
class TzItemProzent : public TzItem
{
public:
    TzItemProzent();

    Typ getTyp() const override { return TypProzent; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    const Prozent &getProzent() const { return m_prozent; }
    void setProzent(const Prozent &prozent);

private:
    Prozent m_prozent{0.0};
};

// Code 5: a price, shown with two decimals and, when asked, the currency symbol.
class TzItemPreis : public TzItem
{
public:
    TzItemPreis();

    Typ getTyp() const override { return TypPreis; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    const Preis &getPreis() const { return m_preis; }
    // Keeps the currency-symbol flag.
    void setPreis(const Preis &preis);
    void setPreis(const Preis &preis, bool mitWaehrungsSymbol);
    bool isWaehrungsSymbol() const { return m_mitWaehrungsSymbol; }

    // The price as the cell hands it to an editor and to formulas: two
    // decimals, no currency symbol, per piece.
    QString getWertText() const;

private:
    // The flag first: it fills the room the base class leaves at its end.
    bool m_mitWaehrungsSymbol = false;
    Preis m_preis{0.0};
};

// Code 6: a date, with the bounds the date editor keeps to.
class TzItemDatum : public TzItem
{
public:
    TzItemDatum();

    Typ getTyp() const override { return TypDatum; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    QDate getDatum() const { return m_datum; }
    void setDatum(const QDate &datum);
    QDate getMinimum() const { return m_minimum; }
    QDate getMaximum() const { return m_maximum; }
    void setMinimum(const QDate &minimum) { m_minimum = minimum; }
    void setMaximum(const QDate &maximum) { m_maximum = maximum; }

private:
    QDate m_datum;
    QDate m_minimum;
    QDate m_maximum;
};

// Codes 7 and 8: a date with a time of day; sub-kind 1 (code 8) shows seconds.
class TzItemDatumZeit : public TzItem
{
public:
    explicit TzItemDatumZeit(int unterArt = 0);

    Typ getTyp() const override { return m_unterArt == 1 ? TypDatumZeitSekunden : TypDatumZeit; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    Datum getDatumZeit() const { return m_datum; }
    void setDatumZeit(const Datum &datum);
    int getUnterArt() const { return m_unterArt; }

private:
    // The sub-kind first: it fills the room the base class leaves at its end.
    int m_unterArt;
    Datum m_datum;
};

// Codes 9 and 10: a time of day; sub-kind 1 (code 10) shows seconds.
class TzItemZeit : public TzItem
{
public:
    explicit TzItemZeit(int unterArt = 0);

    Typ getTyp() const override { return m_unterArt == 1 ? TypZeitSekunden : TypZeit; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    Zeit getZeit() const { return m_zeit; }
    void setZeit(const Zeit &zeit);
    int getUnterArt() const { return m_unterArt; }

private:
    // The sub-kind first: it fills the room the base class leaves at its end.
    int m_unterArt;
    Zeit m_zeit;
};

// Code 11: a weight in whole grams, shown in kg from 1000 g on.
class TzItemGewicht : public TzItem
{
public:
    TzItemGewicht();

    Typ getTyp() const override { return TypGewicht; }
    void setValue(const QVariant &value) override;
    bool lessThan(const TzItem &other, bool localeAware = false) const override;
    bool equals(const TzItem &other) const override;
    QString toString() const override;
    QVariant getValue() const override;

    Gewicht getGewicht() const { return m_gewicht; }
    void setGewicht(const Gewicht &gewicht);

private:
    Gewicht m_gewicht;
};
