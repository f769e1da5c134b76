/*
 * Answers country lookups from the process-wide LaenderTabelle and converts between code forms.
 * The table's keys are upper case, so lookups raise their argument first, and a miss gives an
 * empty string. toAlpha3 picks the lookup by code length, and both setCode overloads build on it.
 */
#include "utils/import/land.h"

#include "utils/import/laendertabelle.h"

bool Land::isGeladen()
{
    // DEU serves as the probe: the table counts as loaded when that row was read.
    return LaenderTabelle::instance().deuGeladen;
}

bool Land::isBekannt(const QString &code)
{
    return LaenderTabelle::instance().namen.contains(code.toUpper());
}

QString Land::getName(const QString &alpha3)
{
    return LaenderTabelle::instance().namen.value(alpha3.toUpper());
}

QString Land::getAlpha2(const QString &alpha3)
{
    return LaenderTabelle::instance().alpha2.value(alpha3.toUpper());
}

QString Land::getAlpha3FromAlpha2(const QString &alpha2)
{
    return LaenderTabelle::instance().alpha3.value(alpha2.toUpper());
}

QString Land::getAlpha3FromBuchstabe(const QString &buchstabe)
{
    // Answered without the table, so these letters resolve even when it is empty. Only D is
    // matched in either case; a lower-case "a" gives an empty result.
    if (buchstabe.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DEU");
    if (buchstabe == QLatin1String("A"))
        return QStringLiteral("AUT");
    return QString();
}

QString Land::toAlpha3(const QString &code)
{
    switch (code.size()) {
    case 1:
        return getAlpha3FromBuchstabe(code).toUpper();
    case 2:
        return getAlpha3FromAlpha2(code).toUpper();
    case 3:
        return isBekannt(code) ? code.toUpper() : QString();
    default:
        return QString();
    }
}

void Land::setCode(Land &land, const QString &code)
{
    setCode(land.m_code, code);
}

void Land::setCode(QString &ziel, const QString &code)
{
    // An unknown code leaves the target as it was, and the caller gets no sign of it.
    const QString alpha3 = toAlpha3(code);
    if (!alpha3.isEmpty())
        ziel = alpha3;
}

QString Land::getStandardLandCode()
{
    const QString deu = QStringLiteral("DEU");
    return isBekannt(deu) ? deu : QString();
}

Land Land::getStandardLand()
{
    return Land(getStandardLandCode());
}

bool Land::isDeutschland(const QString &code)
{
    return code.toUpper() == QLatin1String("DEU");
}

bool Land::isOesterreich(const QString &code)
{
    return code.toUpper() == QLatin1String("AUT");
}

int Land::toLandId(const QString &code)
{
    if (!isBekannt(code))
        return 0;
    QString ziffern;
    // Each character becomes three decimal digits, so AUT gives 065, 085, 084. toInt drops the
    // leading zero and yields 65085084.
    for (const QChar c : code)
        ziffern += QStringLiteral("%1").arg(int(c.toLatin1()) & 0xff, 3, 10, QLatin1Char('0'));
    return ziffern.toInt();
}

QString Land::fromLandId(int id)
{
    // Padding to nine digits restores the zero lost in the number, so that groups of three line up
    // again: 65085084 becomes 065085084, then A, U, T. An id of 0 gives three null characters,
    // which are no known code, and so an empty result.
    const QString ziffern = QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'));
    QString code;
    for (int i = 0; i + 3 <= ziffern.size(); i += 3)
        code += QChar(ziffern.midRef(i, 3).toInt());
    return isBekannt(code) ? code : QString();
}

QStringList Land::getLandCodesNachName()
{
    return LaenderTabelle::instance().codesNachName;
}

const QStringList &Land::getStandardLaender()
{
    static const QStringList laender = { QStringLiteral("DEU"), QStringLiteral("AUT"), QStringLiteral("CHE"),
                                         QStringLiteral("LIE") };
    return laender;
}

const QStringList &Land::getEULaender()
{
    // Kept as literals because the LaenderTabelle constructor calls this function; asking
    // LaenderTabelle::instance() here would re-enter the static while it is still being built.
    static const QStringList laender = {
        QStringLiteral("BEL"), QStringLiteral("BGR"), QStringLiteral("DNK"), QStringLiteral("DEU"),
        QStringLiteral("EST"), QStringLiteral("FIN"), QStringLiteral("FRA"), QStringLiteral("GRC"),
        QStringLiteral("IRL"), QStringLiteral("ITA"), QStringLiteral("HRV"), QStringLiteral("LVA"),
        QStringLiteral("LTU"), QStringLiteral("LUX"), QStringLiteral("MLT"), QStringLiteral("NLD"),
        QStringLiteral("AUT"), QStringLiteral("POL"), QStringLiteral("PRT"), QStringLiteral("ROU"),
        QStringLiteral("SWE"), QStringLiteral("SVK"), QStringLiteral("SVN"), QStringLiteral("ESP"),
        QStringLiteral("CZE"), QStringLiteral("HUN"), QStringLiteral("CYP")
    };
    return laender;
}

const QStringList &Land::getNichtEULaender()
{
    // The reference points into the static table and stays valid until the program ends.
    return LaenderTabelle::instance().nichtEUCodes;
}
