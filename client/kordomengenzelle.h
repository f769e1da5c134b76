#pragma once

#include "utils/menge.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QEvent;
class TzVorauseingabe;

// The quantity cells of the basket's table, which the scanner's next code
// reaches when the clerk scans on: the quantity cell of a new line awaits
// its quantity right after the line's look-up, and the keyboard hands keys
// on as they are typed; a clerk who clicked into a line's quantity has the
// keyboard there too. A run of keys proven a scan by its whole signature
// (TzVorauseingabe::isScan: its gaps on the X server's clock and its Enter)
// is the next article number in any quantity cell, whatever its characters:
// a code of digits is a code. In the cell that awaits a new line's
// quantity, a text that is no quantity is the next number too: what is typed
// there is kept as typed (the cell's editor regroups digits and drops what
// cannot begin a number), one that cannot even begin a quantity (a letter
// first) goes to the number field at its first key, one that turns out to
// be none (digits, then letters) at its Enter. The Enter that leaves a
// quantity cell hands the keyboard on to the number field: keys that reach
// the cell's editor before the table has taken its value (a code scanned
// as the clerk lets go of the Enter) were typed after the Enter, and are
// typed ahead for the number field, never a part of the quantity. A
// quantity the clerk typed before the scanner's keys is his (a "6" typed,
// the next box scanned a moment later, without his Enter): the scan is only
// the keys from where the scanner began (TzVorauseingabe::getScanBeginn),
// and what the cell held before them is the quantity, taken as his Enter
// would have taken it.
// Tests through an X server: tst_widkordoartikelanfragesuchendextasten and
// tst_widkordoartikelanfragextasten (numberTypedIntoTheQuantityCellIsLookedUp,
// quantityTypedBeforeAScanStaysWithItsLine); the widget test without one
// does not see a scan's keys.
class KordoMengenZelle : public QObject
{
    Q_OBJECT

public:
    // tabelle: the table (with a TzTableItemDelegate); spalte: its quantity
    // column; vorauseingabe: the keeper of keys typed ahead into the number
    // field, whose keys are none of the cells'; wartet: whether the cell
    // begun last awaits the quantity of a new line now.
    KordoMengenZelle(QAbstractItemView *tabelle, int spalte, TzVorauseingabe *vorauseingabe,
                     std::function<bool()> wartet, QObject *parent = nullptr);
    ~KordoMengenZelle() override;

    // The table's cell at row and column awaits a quantity from now on,
    // nothing typed yet, until the table's current cell moves elsewhere.
    void beginne(int row, int column);
    // What was typed into the cell since then, as typed; empty when the clerk
    // did more than type text and delete it (moved in the cell, pasted),
    // where the editor's text is what he means, or left the cell meanwhile.
    QString getGetippt() const { return m_aktiv && m_gueltig ? m_getippt : QString(); }

    // The next article number that the quantity cell's editor being taken
    // now holds instead of a quantity of that unit: the code its keys
    // scanned (ended by the Enter that takes it), or, in the cell that
    // awaited a new line's quantity (wartete), a text typed there that is
    // none (isArtikelnummer). Empty for a quantity.
    QString getNummer(bool wartete, Menge::Einheit einheit) const;
    // What the cell's editor held before the code that getNummer gives was
    // scanned into it: the quantity the clerk typed there first, for the
    // line, as his Enter would have taken it. Empty when the scan began in
    // an empty cell.
    QString getMengeVorScan() const { return m_gescannt.isEmpty() ? QString() : m_vorScan; }

    // Whether a text typed as a quantity of that unit is none but an
    // article number: one the quantity check refuses that has a letter or
    // another mark no number has ("C30005", "0986479R59", "12a3"), or a
    // number larger than any line can carry (an EAN of 13 digits). A text of
    // digits and number marks only ("1,2,", "-1") is a quantity mistyped,
    // which the cell refuses with its message.
    static bool isArtikelnummer(const QString &text, Menge::Einheit einheit);

signals:
    // The first key typed into the awaiting cell cannot begin a quantity:
    // it begins the next article number (the key's text). The key went
    // nowhere else.
    void nummerBegonnen(const QString &text);

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    // A run of keys begins: none of the keys before can be a part of a
    // scan.
    void beginneLauf();
    // Whether a quantity can begin with the character (a digit, a sign, a
    // number mark or a blank), and so be a part of a number.
    static bool kannMengeBeginnen(QChar zeichen);

    QPointer<QAbstractItemView> m_tabelle;
    int m_mengenSpalte = -1;
    QPointer<TzVorauseingabe> m_vorauseingabe;
    // Enters of the quantity column whose value the table has yet to take:
    // keys are typed ahead for the number field meanwhile.
    int m_enterOffen = 0;
    std::function<bool()> m_wartet;
    QString m_getippt;
    bool m_gueltig = true;
    // The cell awaits still: the table's current cell stayed on it.
    bool m_aktiv = false;
    int m_zeile = -1;
    int m_spalte = -1;
    // The run of keys typed into a cell since its editor opened, since the
    // Enter before (begun), or since a key no scanner types (a deletion, a
    // move, a key without the X server's time), which a scan can only
    // follow: the text of each key, the X server's time of its press and
    // what the editor held before it; valid in the quantity column only.
    QStringList m_laufTexte;
    QList<unsigned long> m_laufZeiten;
    QStringList m_laufVorher;
    bool m_laufBegonnen = false;
    bool m_laufGueltig = false;
    // The code the run scanned and what the editor held before its first
    // key, from its Enter until the next key.
    QString m_gescannt;
    QString m_vorScan;
};
