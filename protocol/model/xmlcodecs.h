#pragma once

#include "protocol/model/xmlattribute.h"
#include "protocol/model/xmlelement.h"
#include "utils/datum.h"
#include "utils/gewicht.h"
#include "utils/mehrwertsteuer.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"

#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringView>

// The text forms of values in protocol attributes, and the small helpers with
// which content classes read and write their attributes by vocabulary name.
// Amounts travel with a decimal comma, at most two decimals and no grouping,
// weights as whole grams, dates as "yyyy-MM-dd". The writers round half away
// from zero like every amount of the system; the readers accept whatever the
// number parser of the library accepts.

// Readers. An unreadable amount gives an invalid value; "" and "-" a valid 0.
Preis preisFromXml(const QString &text);
// Trimmed, one trailing "%" dropped.
Prozent prozentFromXml(const QString &text);
// The percentage of prozentFromXml as a VAT rate.
MehrwertSteuer mwstFromXml(const QString &text);
// Trailing non-digits (a unit word) are dropped; invalid when nothing is left.
Menge mengeFromXml(const QString &text, Menge::Einheit einheit);
// Whole grams, rounded half away from zero.
Gewicht gewichtFromXml(const QString &text);
// A base-10 whole number, 0 when it is none (as QString::toInt).
int intFromXml(QStringView text);
// "T", "ja", "yes", "1" ... are true; anything else, the empty text too, false.
bool boolFromXml(QStringView text);
// "yyyy-MM-dd", "dd.MM.yy(yy)" or "yyyyMMdd"; a null date otherwise.
QDate dateFromXml(const QString &text);
// A date-time of the peer's clock moved to the local clock: zeitDifferenz is
// how many seconds the peer runs ahead.
Datum datumFromXml(const QString &text, int zeitDifferenz);

// A figure of an answer that is no sensible figure is noted in fehler as
// name="text" (the first one only): text that reads as no number or beyond
// any figure (the readers above give it as invalid), or a negative one where
// only amounts from 0 on make sense. An empty text is none and passes. The
// one check of every reader of figures from the server: an answer that holds
// such a figure is refused in words naming it.
void pruefeXmlZahl(const TzZahl &zahl, bool negativErlaubt, XmlAttribute attribut, const QString &text,
                   QString &fehler);
// A rate of an answer (a VAT rate, a discount or early-payment discount, the
// share of a line a discount reaches) checked as pruefeXmlZahl does, and
// beyond 100 % noted as well: no rate takes more than the whole. With
// negativErlaubt a rate down to -100 % passes (a document's discount that
// is a surcharge).
void pruefeXmlSatz(const Prozent &satz, bool negativErlaubt, XmlAttribute attribut, const QString &text,
                   QString &fehler);
// An amount or a rate of the element read and checked in one, as
// preisFromXml and pruefeXmlZahl, prozentFromXml and pruefeXmlSatz do.
Preis xmlPreisGeprueft(const QDomElement &element, XmlAttribute attribut, bool negativErlaubt, QString &fehler);
Prozent xmlSatzGeprueft(const QDomElement &element, XmlAttribute attribut, bool negativErlaubt, QString &fehler);

// Writers. The validity of a value is not consulted.
// The significant decimals, at most two ("12,5", "12", "0,05").
QString preisToXml(const TzZahl &wert);
// Always two decimals ("12,00").
QString preisToXmlFixed(const TzZahl &wert);
// As preisToXml, without a "%" sign; VAT rates too.
QString prozentToXml(const Prozent &prozent);
QString gewichtToXml(const Gewicht &gewicht);
// The empty text for a null or invalid date.
QString dateToXml(const QDate &datum);

// Line length of the Base64 text of pictures for peers of version 48 and later.
constexpr int maxBildGroesse()
{
    return 200;
}

// Attribute access by vocabulary name.
QDomElement createXmlElement(QDomDocument &document, XmlElement element);
// Exact, case-sensitive comparison of the tag.
bool isXmlElement(const QDomElement &element, XmlElement name);
bool hasXmlAttribut(const QDomElement &element, XmlAttribute attribut);
// The empty text when the attribute is missing.
QString xmlAttribut(const QDomElement &element, XmlAttribute attribut);
// For attributes whose few values repeat in every article of an answer
// (branch names, makers): of an element read from a stream, an equal text
// read before on this thread is handed out again instead of a new string.
// A document's element answers as xmlAttribut.
inline QString xmlAttributGeteilt(const QDomElement &element, XmlAttribute attribut)
{
    return xmlAttribut(element, attribut);
}
// Base-10 whole number; 0 when missing or not a number.
int xmlInt(const QDomElement &element, XmlAttribute attribut);
// "T", "ja", "yes", "1" ... are true; anything else, a missing attribute too, false.
bool xmlBool(const QDomElement &element, XmlAttribute attribut);
// The attribute's text, or fehlend when the element lacks it.
QString xmlAttributOder(const QDomElement &element, XmlAttribute attribut, const QString &fehlend);
// Every element of that tag below the element, in document order.
QList<QDomElement> xmlElementeUnter(const QDomElement &element, XmlElement name);

void setXmlAttribut(QDomElement &element, XmlAttribute attribut, const QString &text);
void setXmlAttribut(QDomElement &element, XmlAttribute attribut, int zahl);
// Flags are written "T" or "F" through setXmlFlag; a bool must not slip into
// the int overload as "1".
void setXmlAttribut(QDomElement &element, XmlAttribute attribut, bool flag) = delete;
void setXmlFlag(QDomElement &element, XmlAttribute attribut, bool flag);
// Optional attributes: written only for a text that is not empty, or a number
// above 0.
void setXmlAttributWennNichtLeer(QDomElement &element, XmlAttribute attribut, const QString &text);
void setXmlAttributWennPositiv(QDomElement &element, XmlAttribute attribut, int zahl);
