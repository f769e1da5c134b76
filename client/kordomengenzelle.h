#pragma once

#include "utils/menge.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemView;
class QEvent;

// The quantity cell of a new line, which awaits its quantity right after the
// line's look-up. A scanner's next number reaches it when the clerk scans
// on: the keyboard hands keys on as they are typed, and a number typed after
// the cell showed lands in it. What is typed there is kept as typed (the
// cell's editor regroups digits and drops what cannot begin a number), so
// that a text that is no quantity can go to the number field instead:
// one that cannot even begin a quantity (a letter first) at its first key,
// one that turns out to be none (digits, then letters) at its Enter.
class KordoMengenZelle : public QObject
{
    Q_OBJECT

public:
    // tabelle: the table of the cell; wartet: whether the cell awaits the
    // quantity of a new line now (keys then belong to it).
    KordoMengenZelle(QAbstractItemView *tabelle, std::function<bool()> wartet, QObject *parent = nullptr);
    ~KordoMengenZelle() override;

    // The table's cell at row and column awaits a quantity from now on,
    // nothing typed yet, until the table's current cell moves elsewhere.
    void beginne(int row, int column);
    // What was typed into the cell since then, as typed; empty when the clerk
    // did more than type text and delete it (moved in the cell, pasted),
    // where the editor's text is what he means, or left the cell meanwhile.
    QString getGetippt() const { return m_aktiv && m_gueltig ? m_getippt : QString(); }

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
    // Whether a quantity can begin with the character (a digit, a sign, a
    // number mark or a blank), and so be a part of a number.
    static bool kannMengeBeginnen(QChar zeichen);

    QPointer<QAbstractItemView> m_tabelle;
    std::function<bool()> m_wartet;
    QString m_getippt;
    bool m_gueltig = true;
    // The cell awaits still: the table's current cell stayed on it.
    bool m_aktiv = false;
    int m_zeile = -1;
    int m_spalte = -1;
};
