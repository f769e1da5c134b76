#pragma once

#include <QString>

class Menge;

// The check of what a user typed into a quantity field. The quantity reader
// is lenient by design (imports and stored files rely on it): it drops every
// trailing character that is not a digit, so "2,5," reads as 25 and "7,5 kg,"
// as 75. Where a user types a quantity, such a text is refused with this
// message instead, and the field gets its old value back.
namespace Tz {

// Empty when the text is a number with at most one decimal point, optionally
// followed by a unit word ("2,5", "1.200", "2,5 kg", "3qm", "1,5 m²");
// otherwise the message to show. An empty text, and the sign and size of the
// number, are left to the caller's own checks. Group separators must stand
// between groups of three digits ("1.5" is refused, not read as 15); a field's
// validator, which regroups the digits while the user types, passes
// gruppenStreng = false to let a group be one digit short or long.
QString pruefeMengenEingabe(const QString &text, bool gruppenStreng = true);

// Empty when one line of a document can carry the quantity; otherwise the
// message to show. The protocol's readers take a line of at most the largest
// quantity (Menge::getMax, the 32-bit range in hundredths) and refuse the
// whole message for one beyond it, so a basket line that holds more could
// never be ordered. Every road that makes or changes a line asks this one
// rule: a quantity typed, imported, handed over or taken from a catalogue.
// Sign, sales unit and an article's own maximum are the callers' checks.
QString pruefeMengenGrenze(const Menge &menge);

// What one quantity field takes. Every field a user types a quantity into
// (a basket's cell, a return quantity, a complaint, a credit note) asks this
// one rule before it reads the text, and refuses a text it fails with the
// message instead of making another number of it.
struct MengenRegel
{
    // The unit the field counts in (Menge::Einheit): a unit word typed must
    // name it. -1 takes any unit word the quantity reader knows.
    int einheit = -1;
    // False for pieces: no decimal mark at all, "1,0" included.
    bool nachkommastellen = true;
    bool negativ = false;

    // The rule of a field that counts in the quantity's unit.
    static MengenRegel fuer(const Menge &menge, bool negativ = false);
};

// Empty when the text is a quantity as typed by the field's rule; otherwise
// the message to show. Beyond pruefeMengenEingabe it refuses a unit word that
// is not the field's unit (or none the reader knows), a decimal mark where
// the unit has no decimals, a minus where none is allowed, more than two
// decimals (a quantity holds hundredths) and a number beyond what one line
// carries (pruefeMengenGrenze). Group separators and blanks around the
// number are fine. An empty text is left to the caller.
QString pruefeMengenFeld(const QString &text, const MengenRegel &regel, bool gruppenStreng = true);
// The number without its group separators, the blanks between groups of
// digits ("1 000") included: what the quantity reader then reads.
QString ohneGruppenTrenner(const QString &text);
// pruefeMengenFeld without the size: a field that regroups the digits as the
// user types tidies a well-formed number that is too large before refusing it.
QString pruefeMengenForm(const QString &text, const MengenRegel &regel, bool gruppenStreng = true);

} // namespace Tz
