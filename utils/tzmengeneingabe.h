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

} // namespace Tz
