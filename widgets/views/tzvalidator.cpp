#include "widgets/views/tzvalidator.h"

#include "utils/gewicht.h"
#include "utils/import/formel.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"
#include "widgets/infobox.h"
#include "widgets/views/tztable.h"

#include <QLineEdit>
#include <QRegularExpression>

// --- TzValidator -------------------------------------------------------------

void TzValidator::clampCursor(int &cursor, const QString &text)
{
    if (cursor < 0)
        cursor = 0;
    else if (cursor > text.size())
        cursor = text.size();
}

void TzValidator::fixupMitCursor(QString &text, int &cursor, int abstandVomEnde) const
{
    fixup(text);
    cursor = text.size() - abstandVomEnde;
    clampCursor(cursor, text);
}

bool TzValidator::passtGanzzahlTeil(const QString &text, bool nurZiffern)
{
    const int punkt = nurZiffern ? -1 : text.lastIndexOf(Tz::getDezimalTrenner());
    const QString ganz = punkt < 0 ? text : text.left(punkt);
    QString ziffern;
    for (const QChar c : ganz) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ziffern += c;
    }
    bool ok = false;
    ziffern.toInt(&ok);
    return ziffern.isEmpty() || ok;
}

bool TzValidator::hatMehrereDezimalTrenner(const QString &text)
{
    return text.count(Tz::getDezimalTrenner()) > 1;
}

void TzValidator::fixup(QString &input) const
{
    if (hatMehrereDezimalTrenner(input))
        return;
    Tz::fixupZahlEingabe(input, m_negativErlaubt);
}

// --- MengenValidator ---------------------------------------------------------

QString MengenValidator::einheitsTeil(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size()
           && (t.at(i).isDigit() || t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+') || t.at(i).isSpace()
               || QStringView(t).mid(i).startsWith(Tz::getDezimalTrenner())
               || QStringView(t).mid(i).startsWith(Tz::getTausenderTrenner())))
        ++i;
    return t.mid(i).trimmed();
}

bool MengenValidator::isBekannteEinheit(const QString &wort)
{
    if (wort.isEmpty())
        return true;
    static const QStringList stueck{QStringLiteral("st"), QStringLiteral("st."), QStringLiteral("stk"),
                                    QStringLiteral("stk."), QStringLiteral("stück"), QStringLiteral("stck")};
    return Menge::parseEinheit(wort) != Menge::Stueck || stueck.contains(wort.toLower());
}

QString MengenValidator::gruppiereGanzzahlTeil(const QString &text)
{
    const QString dezimal = Tz::getDezimalTrenner();
    const int punkt = text.indexOf(dezimal);
    QString ganz = (punkt < 0 ? text : text.left(punkt)).trimmed();
    const QString rest = punkt < 0 ? QString() : text.mid(punkt);
    QString vorzeichen;
    if (ganz.startsWith(QLatin1Char('-')) || ganz.startsWith(QLatin1Char('+'))) {
        vorzeichen = ganz.left(1);
        ganz.remove(0, 1);
    }
    ganz = Tz::ohneGruppenTrenner(ganz);
    if (ganz.isEmpty())
        return text;
    for (const QChar c : qAsConst(ganz)) {
        if (!c.isDigit())
            return text;
    }
    QString gruppiert;
    for (int i = 0; i < ganz.size(); ++i) {
        if (i > 0 && (ganz.size() - i) % 3 == 0)
            gruppiert += Tz::getTausenderTrenner();
        gruppiert += ganz.at(i);
    }
    return vorzeichen + gruppiert + rest;
}

MengenValidator::MengenValidator(QObject *parent, int nachkommastellenErlaubt, int negativErlaubt)
    : TzValidator(parent, negativErlaubt), m_nachkommastellenErlaubt(nachkommastellenErlaubt)
{
}

Tz::MengenRegel MengenValidator::getRegel() const
{
    Tz::MengenRegel regel;
    regel.nachkommastellen = m_nachkommastellenErlaubt != 0;
    regel.negativ = m_negativErlaubt != 0;
    return regel;
}

QValidator::State MengenValidator::validate(QString &input, int &pos) const
{
    // An emptied field is on its way to a new number; refusing it would keep
    // the user from deleting the last digit.
    if (input.trimmed().isEmpty())
        return Intermediate;
    // Nothing typed is dropped: a key thrown away here would leave another
    // number in the field ("2,5" as 25, "-1" as 1, "OC98" as 98, a tenth
    // digit as nothing). A text that is no quantity of this field stays as
    // typed, and the place that takes the quantity refuses it with a message.
    // The digits are regrouped below, so a group changed by typing is fine.
    // A unit word being typed ("k" of "kg") stays until it is whole. The
    // number cleaner writes an integer part beyond 32 bits as 0: such a
    // number is never tidied.
    if (!Tz::pruefeMengenForm(input, getRegel(), false).isEmpty() || !isBekannteEinheit(einheitsTeil(input)))
        return Intermediate;
    // A unit word stays as typed: taken off, "2 kg" would be 2 of whatever
    // the field counts in. The place that takes the quantity checks that it
    // names the field's unit. A blank typed behind the number waits for it.
    if (!einheitsTeil(input).isEmpty())
        return Acceptable;
    if (input.back().isSpace())
        return Intermediate;
    if (!passtGanzzahlTeil(input)) {
        const int abstand = input.size() - pos;
        input = gruppiereGanzzahlTeil(input);
        pos = input.size() - abstand;
        clampCursor(pos, input);
        return Intermediate;
    }

    const int abstand = input.size() - pos;
    input = Tz::ohneGruppenTrenner(input);
    Menge menge;
    if (!liesZahl(input, pos, abstand, menge))
        return Intermediate;
    // More than one line carries: regrouped, and refused where it is taken.
    return Tz::pruefeMengenGrenze(menge).isEmpty() ? Acceptable : Intermediate;
}

void MengenValidator::fixup(QString &input) const
{
    // Only the number of a quantity of this field is tidied (groups
    // regrouped), one too large included; tidying anything else would make
    // another number of it, and a unit word stays.
    if (!Tz::pruefeMengenForm(input, getRegel(), false).isEmpty() || !passtGanzzahlTeil(input)
        || !einheitsTeil(input).isEmpty())
        return;
    TzValidator::fixup(input);
}

// --- PreisValidator ----------------------------------------------------------

PreisValidator::PreisValidator(QObject *parent, int negativErlaubt) : TzValidator(parent, negativErlaubt) {}

QValidator::State PreisValidator::validate(QString &input, int &pos) const
{
    if (isNurMinus(input))
        return getMinusAlleinState();
    if (m_formelErlaubt) {
        // The formula is evaluated by the caller; here only its characters count.
        return Tz::matchesExactly(Formel::getRegularExpression(false, QString()), input) ? Acceptable : Invalid;
    }
    if (isVorzeichenVerboten(input) || hatMehrereDezimalTrenner(input) || !passtGanzzahlTeil(input))
        return Invalid;

    const int abstand = input.size() - pos;
    input.remove(Tz::getTausenderTrenner());
    Preis preis;
    return liesZahl(input, pos, abstand, preis) ? Acceptable : Invalid;
}

// --- ProzentValidator --------------------------------------------------------

ProzentValidator::ProzentValidator(QObject *parent, int negativErlaubt, int ueber100Erlaubt)
    : TzValidator(parent, negativErlaubt), m_ueber100Erlaubt(ueber100Erlaubt)
{
}

QValidator::State ProzentValidator::validate(QString &input, int &pos) const
{
    if (isNurMinus(input))
        return getMinusAlleinState();
    if (input.endsWith(QLatin1Char('%')))
        input.chop(1);
    if (isVorzeichenVerboten(input) || hatMehrereDezimalTrenner(input) || !passtGanzzahlTeil(input))
        return Invalid;

    const int abstand = input.size() - pos;
    Prozent prozent;
    if (!liesZahl(input, pos, abstand, prozent))
        return Invalid;
    prozent = Prozent(input);
    if (!prozent.isValid())
        return Invalid;
    if (!m_ueber100Erlaubt && prozent > Prozent::getHundert())
        return Invalid;
    if (!m_negativErlaubt && prozent.isNegative())
        return Invalid;
    return Acceptable;
}

// --- GewichtsValidator -------------------------------------------------------

namespace {

QString symbol(int einheit)
{
    return Gewicht::getEinheitText(einheit, Menge::Symbol);
}

} // namespace

GewichtsValidator::GewichtsValidator(QObject *parent, int negativErlaubt, bool nurGanzeGramm)
    : TzValidator(parent, negativErlaubt), m_nurGanzeGramm(nurGanzeGramm)
{
}

QString GewichtsValidator::getEinheitTeil(const QString &text)
{
    QString teil = text;
    teil.remove(Tz::getTausenderTrenner());
    teil.remove(QRegularExpression(QStringLiteral("\\s")));
    Tz::removeZahl(teil);
    return teil;
}

QValidator::State GewichtsValidator::validate(QString &input, int &pos) const
{
    bool einheitUnvollstaendig = false;
    if (!m_nurGanzeGramm) {
        const QString einheit = getEinheitTeil(input);
        if (!einheit.isEmpty()) {
            for (const QString &kandidat : {symbol(Gewicht::Kilogramm), symbol(Gewicht::Gramm)}) {
                if (kandidat == einheit) {
                    einheitUnvollstaendig = false;
                    break;
                }
                if (kandidat.startsWith(einheit))
                    einheitUnvollstaendig = true;
            }
        }
    }

    if (isNurMinus(input))
        return getMinusAlleinState();
    if (isVorzeichenVerboten(input) || hatMehrereDezimalTrenner(input) || !passtGanzzahlTeil(input, m_nurGanzeGramm))
        return Invalid;

    const int abstand = input.size() - pos;
    input.remove(Tz::getTausenderTrenner());
    const Gewicht gewicht(input);
    if (einheitUnvollstaendig) {
        // fixup drops a unit it does not know; the "k" of a "kg" being typed
        // has to stay, or "kg" could never be typed letter by letter.
        const QString anfang = getEinheitTeil(input);
        fixup(input);
        input = input.isEmpty() ? anfang : input + QLatin1Char(' ') + anfang;
        pos = input.size() - abstand;
        clampCursor(pos, input);
    } else {
        fixupMitCursor(input, pos, abstand);
    }
    if (!m_negativErlaubt && gewicht < Gewicht(0))
        return Invalid;
    return einheitUnvollstaendig ? Intermediate : Acceptable;
}

void GewichtsValidator::fixup(QString &input) const
{
    const QString einheit = getEinheitTeil(input);
    QString gemerkt;
    if (einheit == symbol(Gewicht::Kilogramm) || einheit == symbol(Gewicht::Gramm))
        gemerkt = einheit;
    if (m_nurGanzeGramm)
        input.remove(Tz::getRegularExpression(m_negativErlaubt ? Tz::MusterKeineZifferMinus : Tz::MusterKeineZiffer));
    TzValidator::fixup(input);
    // A unit without a number would leave a text that starts with a blank.
    if (!m_nurGanzeGramm && !gemerkt.isEmpty() && !input.isEmpty())
        input += QLatin1Char(' ') + gemerkt;
}

// --- TzMengenFeld ------------------------------------------------------------

namespace TzMengenFeld {

namespace {

const char *const GenommenEigenschaft = "tzGenommeneMenge";

} // namespace

void setGenommen(QLineEdit *feld, const QString &text)
{
    feld->setProperty(GenommenEigenschaft, text);
}

QString pruefe(const QLineEdit *feld, const Tz::MengenRegel &regel)
{
    return Tz::pruefeMengenFeld(feld->text(), regel);
}

void weiseAb(QLineEdit *feld, const QString &meldung)
{
    feld->setText(feld->property(GenommenEigenschaft).toString());
    InfoBox::showWarnung(meldung);
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
}

void weiseAb(TzTable *tabelle, int row, int column, const QString &meldung)
{
    tabelle->restoreEditValue();
    InfoBox::showWarnung(meldung);
    tabelle->setCurrentCell(row, column);
}

} // namespace TzMengenFeld
