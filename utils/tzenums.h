#pragma once

#include <QString>
#include <Qt>

class Menge;

// Small enumerations of the trading domain exchanged with the server
// (salutations, complaint conditions, TecCom shipping modes, parcel carriers,
// position kinds) with their texts and codes, plus the formatting of bank data
// and the e-mail check of the web-shop settings.
namespace Tz {

// A fixed underlying type: a number read from the server or a setting that
// names no salutation is a value of the type, shown as unknown.
enum Anrede : int {
    AnredeUnbekannt = 0,
    AnredeFirma = 1,
    AnredeHerr = 2,
    AnredeFrau = 3,
    AnredeKeine = 4
};

// Condition under which a complained part fails; 0 is the complaint's own text.
enum ReklamationsFehlerTyp {
    ReklamationsFehlerSonstiges = 0,
    ReklamationsFehlerWarm = 1,
    ReklamationsFehlerKalt = 2,
    ReklamationsFehlerFeuchtigkeit = 3
};

enum TecComVersandart {
    TecComUndefined = 0,
    TecComStockOrder = 1,
    TecComNormal = 2,
    TecComExpress = 3,
    TecComOverNight = 4,
    TecComPickUp = 5,
    TecComCod = 6,
    TecComSeaFreight = 7,
    TecComAirFreight = 8,
    TecComSaturDayTillNine = 9,
    TecComTillNine = 10,
    TecComTillEighteen = 11,
    TecComSaturdayTillTwelve = 12,
    TecComTillTwelve = 13,
    TecComParcelPost = 14,
    TecComPrivateParcelService = 15,
    TecComMail = 16,
    TecComCourierExpress = 17
};

enum Dienstleister {
    DienstleisterKeiner = 0,
    DienstleisterGls = 1,
    DienstleisterDhl = 2,
    DienstleisterDpd = 3,
    DienstleisterUps = 4,
    DienstleisterTnt = 5,
    DienstleisterHellmann = 6,
    DienstleisterHermes = 7,
    DienstleisterNox = 8,
    DienstleisterEmons = 9,
    DienstleisterSchenker = 10,
    DienstleisterFedEx = 11,
    DienstleisterDachser = 12,
    DienstleisterNightStarExpress = 13,
    DienstleisterGo = 14,
    DienstleisterPartsExpress = 15,
    DienstleisterOetjenLogistik = 16,
    DienstleisterGeodis = 17,
    DienstleisterChronopost = 18
};

// Reads a salutation out of a letter-head text ("Sehr geehrte Frau" -> Frau);
// the default when no salutation word is found.
int parseAnrede(const QString &text, int standard);
QString getAnredeText(int anrede);

// Availability of a needed quantity as the server configuration wants it
// shown: kind 1 in words, kind 2 as the available quantity.
QString getVerfuegbarkeitsText(const Menge &benoetigt, const Menge &verfuegbar, bool leerWennNichtsVerfuegbar,
                               const QString &externeLagerMeldungen, int anzeigeArt);
// "5 (2)": the first quantity with the second in brackets.
QString getMengenText(const Menge &erste, const Menge &zweite);

QString getReklamationsFehlerTypText(int code);
QString getReklamationsFehlerText(int code, const QString &freiText);

// Codes outside the table give "Normal".
QString getTecComVersandartName(int code);
// Exact, case-sensitive; 0 when no name matches.
int getTecComVersandartFromString(const QString &name);

QString getDienstleisterName(int code);
// Without exact the text need only contain a carrier's name.
int getDienstleisterFromString(const QString &text, bool exakt = true,
                               Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Kinds of document lines that carry a list price.
bool isPositionsTypGruppeA(int typ);
// Kinds whose line totals make up the goods value.
bool isPositionsTypGruppeB(int typ);
// Article lines: 1 and 3; mode 1 adds sets (12), mode 2 adds 2, mode 3 both.
bool isArtikelPositionsTyp(int typ, int modus);

// "#", shown before a number in a table cell.
QString getNummernPrefix();
// "M", the letter that starts a price code in a price cell.
QString getPreisCodePrefix();
bool isPreisCodeNummer(int nummer);

// Upper-case letters and digits in groups of four.
QString formatIban(const QString &iban);
QString formatBic(const QString &bic);
// With liste the text may hold several addresses separated by ",".
bool isEmailAdresse(const QString &text, bool liste, bool leerErlaubt);

} // namespace Tz
