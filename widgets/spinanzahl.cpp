/*
 * A spin box that shows a unit behind its number and keeps the word's form in step with the value.
 * Both a new value and a new unit lead to slotCheckSuffix, which asks getSuffix for the text.
 * getSuffix works from its two arguments alone: fixed suffixes come from a switch, counted words
 * from a table of three forms, and everything else gets a single blank.
 */
#include "widgets/spinanzahl.h"

#include "utils/tztexts.h"

SpinAnzahl::SpinAnzahl(QWidget *parent) : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sets no suffix yet; the first one comes with setEinheit or a changed value. Setting a suffix
    // leaves the value alone, so the slot does not trigger itself.
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &SpinAnzahl::slotCheckSuffix);
}

void SpinAnzahl::setEinheit(int einheit)
{
    m_einheit = einheit;
    // A new unit does not fire valueChanged, so the suffix is renewed by hand.
    slotCheckSuffix(value());
}

void SpinAnzahl::slotCheckSuffix(int wert)
{
    setSuffix(getSuffix(wert, m_einheit));
}

QString SpinAnzahl::getSuffix(int anzahl, int einheit)
{
    // These suffixes are the same for every number: 5 reads "5. Tag" or "5 mm".
    switch (einheit) {
    case TagImMonat:
        return tr(". Tag");
    case Millimeter:
        return QStringLiteral(" mm");
    case Kilometer:
        return QStringLiteral(" km");
    default:
        break;
    }
    // The words of the counted units: singular, plural and zero form, each
    // with its disambiguation for the translators.
    struct Form
    {
        const char *text;
        const char *kommentar;
    };
    // The rows below fill the members by position, so their order here must match the order in the
    // table.
    struct Woerter
    {
        int einheit;
        Form singular;
        Form plural;
        Form nullar;
    };
    // The macro only marks a text for translation and expands to the pair of text and comment that
    // fills a Form. The translation happens in the tr calls below, which find it by the same
    // context and comment, so both must stay equal. A counted unit without a row here gets just
    // the blank.
    static const Woerter woerter[] = {
        {Sekunden, QT_TRANSLATE_NOOP3("SpinAnzahl", "Sekunde", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Sekunden", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Sekunden", "nullar")},
        {Minuten, QT_TRANSLATE_NOOP3("SpinAnzahl", "Minute", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Minuten", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Minuten", "nullar")},
        {Stunden, QT_TRANSLATE_NOOP3("SpinAnzahl", "Stunde", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Stunden", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Stunden", "nullar")},
        {Tage, QT_TRANSLATE_NOOP3("SpinAnzahl", "Tag", "singular"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Tage", "plural"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Tage", "nullar")},
        {TageDativ, QT_TRANSLATE_NOOP3("SpinAnzahl", "Tag", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Tagen", "plural, dative"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Tagen", "nullar, dative")},
        {Wochen, QT_TRANSLATE_NOOP3("SpinAnzahl", "Woche", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Wochen", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Wochen", "nullar")},
        {Jahre, QT_TRANSLATE_NOOP3("SpinAnzahl", "Jahr", "singular"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Jahre", "plural"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Jahre", "nullar")},
        {Quartale, QT_TRANSLATE_NOOP3("SpinAnzahl", "Quartal", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Quartale", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Quartale", "nullar")},
        {Zeilen, QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeile", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeilen", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeilen", "nullar")},
        {Zeichen, QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeichen", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeichen", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Zeichen", "nullar")},
        {Kopien, QT_TRANSLATE_NOOP3("SpinAnzahl", "Kopie", "singular"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Kopien", "plural"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Kopien", "nullar")},
        {Raeder, QT_TRANSLATE_NOOP3("SpinAnzahl", "Rad", "singular"), QT_TRANSLATE_NOOP3("SpinAnzahl", "Räder", "plural"),
         QT_TRANSLATE_NOOP3("SpinAnzahl", "Räder", "nullar")},
    };
    for (const Woerter &w : woerter) {
        if (w.einheit == einheit) {
            // The blank is added here, so the words in the table carry none. All three forms are
            // handed over with the number: for TageDativ these are "Tag", "Tagen" and "Tagen", for
            // Tage "Tag", "Tage" and "Tage".
            return QLatin1Char(' ')
                   + Tz::getAnzahlText(anzahl, tr(w.singular.text, w.singular.kommentar),
                                       tr(w.plural.text, w.plural.kommentar), tr(w.nullar.text, w.nullar.kommentar));
        }
    }
    // No unit (or an unknown one): the number still stands apart from the edge.
    return QStringLiteral(" ");
}
