#pragma once

#include "utils/tzmengeneingabe.h"

#include <QString>
#include <QValidator>

// Input checks of the numeric line edits: the cell editors of quantity, price,
// percentage and weight columns and the number fields of order and filter
// dialogs. Each validator reads the text with the value type it guards, so a
// field accepts exactly what the value type can read (decimal comma, group
// separators, unit words, currency marks), and tidies the number as the user
// types. The magnitude of a value is not limited here.
class TzValidator : public QValidator
{
    Q_OBJECT

public:
    explicit TzValidator(QObject *parent = nullptr, int negativErlaubt = 0)
        : QValidator(parent), m_negativErlaubt(negativErlaubt)
    {
    }

    State validate(QString &input, int &pos) const override = 0;
    // Tidies the number: digits and separators only, group separators put
    // right, at most two decimals, a leading minus only when allowed.
    void fixup(QString &input) const override;

    static void clampCursor(int &cursor, const QString &text);

protected:
    // Runs fixup while validating; the cursor keeps its distance from the
    // end of the text, which is where the user types.
    void fixupMitCursor(QString &text, int &cursor, int abstandVomEnde) const;
    // Reads the text with the value type; a text that does not read is
    // tidied and read again. When it reads, the text is tidied.
    template <typename Zahl>
    bool liesZahl(QString &input, int &pos, int abstandVomEnde, Zahl &zahl) const
    {
        zahl = Zahl(input);
        if (!zahl.isValid()) {
            fixup(input);
            zahl = Zahl(input);
        }
        if (!zahl.isValid()) {
            clampCursor(pos, input);
            return false;
        }
        fixupMitCursor(input, pos, abstandVomEnde);
        return true;
    }
    // The number cleaner writes an integer part beyond 32 bits as 0; such a
    // text is refused instead, so one more digit never turns the number into
    // 0. With nurZiffern every digit counts, as when all separators go.
    static bool passtGanzzahlTeil(const QString &text, bool nurZiffern = false);
    static bool isNurMinus(const QString &text) { return text.trimmed() == QLatin1String("-"); }
    // A minus where negatives are not allowed: fixup would turn -5 into 5,
    // so such a text is refused as a whole and the field keeps what it had.
    bool isVorzeichenVerboten(const QString &text) const
    {
        return !m_negativErlaubt && text.trimmed().startsWith(QLatin1Char('-'));
    }
    // Tidying would merge the two numbers: 2,5, would become 25,.
    static bool hatMehrereDezimalTrenner(const QString &text);
    State getMinusAlleinState() const { return m_negativErlaubt ? Intermediate : Invalid; }

    int m_negativErlaubt;
};

// Quantities, by the rule every quantity field shares (Tz::pruefeMengenFeld):
// without decimals allowed a decimal point is no quantity even when nothing
// follows it, so 1, cannot be committed as 1. No key is ever refused: a text
// that is no quantity of the field stays as typed and Intermediate.
class MengenValidator : public TzValidator
{
    Q_OBJECT

public:
    explicit MengenValidator(QObject *parent = nullptr, int nachkommastellenErlaubt = 1, int negativErlaubt = 0);

    // A text that is no quantity of the field (2,5, or 12a3, 1,5 without
    // decimals, -1 without negatives, OC98, a number beyond what a line
    // carries) is left as typed and Intermediate: the place that takes the
    // quantity refuses it with a message, instead of the field silently
    // making 25, 123, 15, 1 or 98 of it.
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // The field's rule, without a unit: the cell or line edit does not know
    // the unit of the quantity it edits; the place that takes it checks that.
    Tz::MengenRegel getRegel() const;

private:
    // What follows the number: the unit word as typed so far.
    static QString einheitsTeil(const QString &text);
    // A unit the quantity knows, or no unit at all.
    static bool isBekannteEinheit(const QString &wort);
    // The digits before the decimal mark regrouped by threes, however many
    // they are: the number cleaner stops at 32 bits.
    static QString gruppiereGanzzahlTeil(const QString &text);

    int m_nachkommastellenErlaubt;
};

// Prices, or with formulas allowed a calculation such as 10*3 that the
// caller evaluates itself.
class PreisValidator : public TzValidator
{
    Q_OBJECT

public:
    explicit PreisValidator(QObject *parent = nullptr, int negativErlaubt = 0);

    void setFormelErlaubt(bool erlaubt) { m_formelErlaubt = erlaubt; }

    State validate(QString &input, int &pos) const override;

private:
    bool m_formelErlaubt = false;
};

// Percentages, with or without a trailing "%".
class ProzentValidator : public TzValidator
{
    Q_OBJECT

public:
    explicit ProzentValidator(QObject *parent = nullptr, int negativErlaubt = 0, int ueber100Erlaubt = 0);

    State validate(QString &input, int &pos) const override;

private:
    int m_ueber100Erlaubt;
};

// Weights with the unit "kg" or "g", or with whole grams only a plain number
// of grams.
class GewichtsValidator : public TzValidator
{
    Q_OBJECT

public:
    explicit GewichtsValidator(QObject *parent = nullptr, int negativErlaubt = 0, bool nurGanzeGramm = false);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // What is left of the text when blanks, the number and a leading minus
    // are taken away: "1.500 kg" gives "kg".
    static QString getEinheitTeil(const QString &text);

private:
    bool m_nurGanzeGramm;
};

class QLineEdit;
class TzTable;

// A field that holds one quantity (a complaint's, a credit note's) or a
// quantity cell of a table (the basket, returns, credit notes): what it
// holds is what it showed when it opened (the window's proposal, a quantity
// chosen before) and then each quantity its owner took from it. A text that
// fails the field's rule, or the owner's own checks (nothing, more than is
// open), is refused the same way in every field: the field shows again what
// it held before, and the clerk reads why in the same kind of box.
namespace TzMengenFeld {

// What the field holds: its text when it opens, then each quantity the owner
// took from it after all its checks.
void setGenommen(QLineEdit *feld, const QString &text);
// Empty when the field's text is a quantity by the rule; otherwise the
// message to refuse it with (weiseAb).
QString pruefe(const QLineEdit *feld, const Tz::MengenRegel &regel);
// Refuses the field's text: the field shows what it held before, and gets
// the keyboard with that text selected once the message was read.
void weiseAb(QLineEdit *feld, const QString &meldung);
// Refuses the text typed into the quantity cell: the cell shows its value
// from before the edit and is the current cell once the message was read.
void weiseAb(TzTable *tabelle, int row, int column, const QString &meldung);

} // namespace TzMengenFeld
