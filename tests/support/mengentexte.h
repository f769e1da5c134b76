#pragma once

#include <QString>
#include <QtTest>

// What a user types into a quantity field, and what every such field (a
// basket's cell, a return quantity, a complaint, a credit note) makes of it:
// the quantity in hundredths, or the message that refuses the text while the
// field keeps what it held before. One table for every field, so that they
// all follow one rule. The fields count in pieces or in litres and have at
// least 2.000 pieces or 2 litres open.
namespace MengenTexte {

inline QString keineMenge(const QString &text)
{
    return QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem "
                          "Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.")
        .arg(text);
}

inline QString keineMenge(const QString &text, const QString &grund)
{
    return QStringLiteral("\"%1\" ist keine gültige Menge: %2").arg(text, grund);
}

// Columns: "getippt" (the keys), "stueck" (the field counts pieces, else
// litres), "meldung" (empty: taken) and "cent" (the quantity taken).
inline void spalten()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<bool>("stueck");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<qint64>("cent");
}

// Without litres for a field whose articles are all counted in pieces.
inline void zeilen(bool mitLitern = true)
{
    spalten();
    const QString ganz = QStringLiteral("diese Menge wird in ganzen Zahlen angegeben, ohne Dezimaltrennzeichen (,).");
    const QString minus = QStringLiteral("hier ist nur eine Menge ohne Minuszeichen möglich.");
    const auto einheit = [](const QString &wort, const QString &name) {
        return QStringLiteral("\"%1\" ist nicht die Einheit dieser Menge (%2).").arg(wort, name);
    };
    const auto neu = [](const char *name, const QString &getippt, bool stueck, const QString &meldung, qint64 cent) {
        QTest::newRow(name) << getippt << stueck << meldung << cent;
    };

    neu("pieces", QStringLiteral("2"), true, QString(), 200);
    neu("pieces grouped", QStringLiteral("1.000"), true, QString(), 100000);
    neu("pieces grouped by a blank", QStringLiteral("1 000"), true, QString(), 100000);
    neu("pieces with their unit", QStringLiteral("12 Stk"), true, QString(), 1200);
    neu("pieces, a decimal", QStringLiteral("2,5"), true, keineMenge(QStringLiteral("2,5"), ganz), 0);
    neu("pieces, a zero decimal", QStringLiteral("1,0"), true, keineMenge(QStringLiteral("1,0"), ganz), 0);
    neu("pieces, below one", QStringLiteral("0,3"), true, keineMenge(QStringLiteral("0,3"), ganz), 0);
    neu("pieces, a trailing comma", QStringLiteral("12,"), true, keineMenge(QStringLiteral("12,"), ganz), 0);
    neu("pieces, a minus", QStringLiteral("-1"), true, keineMenge(QStringLiteral("-1"), minus), 0);
    neu("pieces in kilograms", QStringLiteral("2 kg"), true,
        keineMenge(QStringLiteral("2 kg"), einheit(QStringLiteral("kg"), QStringLiteral("Stück"))), 0);
    neu("article numbers run together", QStringLiteral("98SD-323"), true, keineMenge(QStringLiteral("98SD-323")), 0);
    neu("an article number", QStringLiteral("C30005"), true, keineMenge(QStringLiteral("C30005")), 0);
    neu("letters inside", QStringLiteral("12a3"), true, keineMenge(QStringLiteral("12a3")), 0);
    neu("more digits than a line holds", QStringLiteral("99999999999"), true,
        QStringLiteral("Die Menge 99.999.999.999 ist zu groß: eine Position kann höchstens 21.474.836 aufnehmen."),
        0);
    if (!mitLitern)
        return;
    neu("litres", QStringLiteral("1,5"), false, QString(), 150);
    neu("litres below one", QStringLiteral("0,25"), false, QString(), 25);
    neu("litres with their unit", QStringLiteral("1,5 l"), false, QString(), 150);
    neu("litres, a third decimal", QStringLiteral("1,255"), false,
        keineMenge(QStringLiteral("1,255"), QStringLiteral("eine Menge hat höchstens zwei Nachkommastellen.")), 0);
    neu("litres in kilograms", QStringLiteral("1,5 kg"), false,
        keineMenge(QStringLiteral("1,5 kg"), einheit(QStringLiteral("kg"), QStringLiteral("Liter"))), 0);
    neu("litres, a minus", QStringLiteral("-0,5"), false, keineMenge(QStringLiteral("-0,5"), minus), 0);
    neu("litres, a second comma", QStringLiteral("1,5,"), false, keineMenge(QStringLiteral("1,5,")), 0);
}

} // namespace MengenTexte
