#pragma once

#include <QRegularExpression>
#include <QString>

// The numbered catalogue of regular expressions that input fields, validators,
// search functions and text cleaners share, so that one kind of input is
// checked the same way everywhere. Compiled expressions are cached per kind
// and case mode for the whole run.
namespace Tz {

// Kinds 1 to 67; the numbers are stored and passed around as int.
enum EingabeMuster {
    MusterZiffern = 1,
    MusterZiffernLeerzeichen = 2,
    MusterPositiveGanzzahl = 3,
    MusterKeinBuchstabe = 4,
    MusterVokal = 5,
    MusterKeineZifferPunkt = 6,
    MusterKeineZiffer = 7,
    MusterKeineZifferMinus = 8,
    MusterKeineZifferKommaPunkt = 9,
    MusterKeinBuchstabeZiffer = 10,
    MusterDezimalzahl = 11,
    MusterBuchstaben = 12,
    MusterGrossbuchstaben = 13,
    MusterBuchstabenZiffern = 14,
    MusterBezeichner = 15,
    MusterBuchstabenZiffernLeerzeichen = 16,
    MusterSonderzeichen = 17,
    MusterAuftragsnummer = 18,
    MusterBelegnummer = 19,
    MusterRueckstandsnummer = 20,
    MusterIban = 21,
    MusterBic = 22,
    MusterGlaeubigerId = 23,
    MusterSepaText = 24,
    MusterKeinSepaZeichen = 25,
    MusterKeinTextZeichen = 26,
    MusterName = 27,
    MusterNameMitBuchstabe = 28,
    MusterKeineZifferPlus = 29,
    MusterKeinTelefonZeichen = 30,
    MusterTelefon = 31,
    MusterTelefonInternational = 32,
    MusterEmail = 33,
    MusterHostMitPort = 34,
    MusterKeinHostZeichen = 35,
    MusterAdresseMitPfad = 36,
    MusterBuchstabenZiffernMinusLeerzeichen = 37,
    MusterFuenfZiffern = 38,
    MusterVierstelligeZahl = 39,
    MusterVierstelligeZahl2 = 40,
    MusterBuchstabenZiffernSchraegstrich = 41,
    MusterUstId = 42,
    MusterBuchstabenZiffernMinus = 43,
    MusterFahrzeugnummer = 44,
    MusterSechsZiffern = 45,
    MusterKurzzahl = 46,
    MusterTeilenummer = 47,
    MusterZiffern2 = 48,
    MusterGroesse = 49,
    MusterJahr = 50,
    MusterKeinNamenZeichen = 51,
    MusterTag = 52,
    MusterAbsatzAnfang = 53,
    MusterAbsatzLeer = 54,
    MusterTaste2 = 55,
    MusterTaste3 = 56,
    MusterTaste4 = 57,
    MusterTaste5 = 58,
    MusterTaste6 = 59,
    MusterTaste7 = 60,
    MusterTaste8 = 61,
    MusterTaste9 = 62,
    MusterBuchstabe = 63,
    MusterKeinBuchstabeOderZiffer = 64,
    MusterLeerraum = 65,
    MusterPlatzhalter = 66,
    MusterVersionsKennung = 67,
};

// Pattern text of a kind; the null text for 0 and kinds above 67.
QString getRegularExpressionText(int kind);

// The cached expression of a kind (case-insensitive unless asked otherwise);
// an empty expression when the kind has none that compiles.
QRegularExpression getRegularExpression(int kind, bool caseSensitive = false);

// Whether the expression matches the whole text.
bool matchesExactly(const QRegularExpression &expression, const QString &text);

// Whether a wildcard pattern (*, ?, [set]) matches the whole text.
bool matchesWildcard(const QString &pattern, const QString &text, bool caseSensitive = false);

} // namespace Tz
