/*
 * Reads one vehicle object of the catalogue service into a TecDocFahrzeug and turns its fields
 * into display text. The JSON constructor does the parsing once: type names pass through
 * splitName, which also fills the model codes, and months through parseJahrMonat. The text getters
 * then work from the stored fields alone. getBild is the exception, as it fetches the picture on
 * demand and keeps it in the object. FahrzeugID converts to and from its text form with the same
 * letter codes that the constructor reads.
 */
#include "tecdoc/tecdocfahrzeug.h"

#include "tecdoc/tecdocjson.h"
#include "utils/tzdates.h"
#include "utils/tzweb.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

void registriereMetaTypen()
{
    // Queued signal connections find argument types by these names, so each text must match the
    // type as it is spelled in the signal's signature.
    qRegisterMetaType<TecDocModellreihe>("TecDocModellreihe");
    qRegisterMetaType<TecDocFahrzeug>("TecDocFahrzeug");
    qRegisterMetaType<TecDocFahrzeug::FahrzeugID>("TecDocFahrzeug::FahrzeugID");
    qRegisterMetaType<TecDocFahrzeug::VehicleType>("TecDocFahrzeug::VehicleType");
    qRegisterMetaType<QSet<TecDocFahrzeug::FahrzeugID>>("QSet<TecDocFahrzeug::FahrzeugID>");
    qRegisterMetaType<QList<TecDocFahrzeug>>("QList<TecDocFahrzeug>");
}
// Runs the registration while the binary is being loaded, so the types are known before main()
// starts.
Q_CONSTRUCTOR_FUNCTION(registriereMetaTypen)

// "min" and "max" of a power range with its unit, as the vehicle lists show it.
QString bereichText(int von, int bis, const QString &einheit)
{
    // 55 and 74 give "55 kW - 74 kW", 55 and 55 give "55 kW", 0 and 74 give "74 kW"; with both 0
    // the text is empty.
    QStringList teile;
    if (von > 0)
        teile << QString::number(von) + einheit;
    if (bis != von && bis > 0)
        teile << QString::number(bis) + einheit;
    return teile.join(QStringLiteral(" - "));
}

QDate jahrMonat(const QString &jahr, const QString &monat)
{
    bool okJahr = false;
    bool okMonat = false;
    const int j = jahr.toInt(&okJahr);
    const int m = monat.toInt(&okMonat);
    // toInt returns 0 for unreadable text, so the flags are what tells a failed conversion from a
    // number.
    if (!okJahr || !okMonat)
        return QDate();
    // QDate rejects impossible values itself: month 13 ends as an invalid date.
    const QDate datum(j, m, 1);
    return datum.isValid() ? datum : QDate();
}

} // namespace

QString TecDocFahrzeug::FahrzeugID::toString() const
{
    // The empty text reads back through fromString as a not valid id, because splitting it gives
    // one part instead of two.
    if (!isValid())
        return QString();
    return getTypCode(typ) + QLatin1Char(':') + QString::number(id);
}

TecDocFahrzeug::FahrzeugID TecDocFahrzeug::FahrzeugID::fromString(const QString &text)
{
    const QStringList teile = text.trimmed().split(QLatin1Char(':'));
    if (teile.size() != 2)
        return FahrzeugID();
    // No check is needed here: an unknown letter becomes KeinTyp and an unreadable number becomes
    // 0, and either one makes isValid() false. "P:4711" gives PKW and 4711.
    return FahrzeugID(getTypFromCode(teile.at(0)), teile.at(1).toInt());
}

TecDocFahrzeug::TecDocFahrzeug() = default;

TecDocFahrzeug::TecDocFahrzeug(const QJsonObject &json)
{
    using namespace TecDocJson;

    // Without a known kind the vehicle is not valid, whatever its number, and TecDocFahrzeugCache
    // will not store it.
    m_fahrzeugId.typ = json.contains(QStringLiteral("linkageTargetType"))
                           ? getTypFromCode(getString(json, QStringLiteral("linkageTargetType")))
                           : KeinTyp;
    m_fahrzeugId.id = getInt(json, QStringLiteral("linkageTargetId"));
    m_aufbauArt = getString(json, QStringLiteral("bodyStyle"));
    m_zylinder = getInt(json, QStringLiteral("cylinders"));
    m_hubraumCcm = getInt(json, QStringLiteral("capacityCC"));
    // Read with toText because it may be a number or a string; 1.9 and "1.9" both give the text
    // 1.9.
    m_hubraumLiter = toText(json.value(QStringLiteral("capacityLiters")));
    m_kraftstoff = getString(json, QStringLiteral("fuelType"));
    m_gemischaufbereitung = getString(json, QStringLiteral("fuelMixtureFormationType"));
    m_antrieb = getString(json, QStringLiteral("driveType"));
    m_motorartSchluessel = getInt(json, QStringLiteral("engineTypeKey"));
    m_motorart = getString(json, QStringLiteral("engineType"));
    m_herstellerId = getInt(json, QStringLiteral("mfrId"));
    m_herstellerName = getString(json, QStringLiteral("mfrName"));
    m_modellreiheId = getInt(json, QStringLiteral("vehicleModelSeriesId"));
    // The series first: its codes come before those of the type name.
    m_modellreiheName = splitName(getString(json, QStringLiteral("vehicleModelSeriesName")));
    m_typBezeichnung = splitName(getString(json, QStringLiteral("description")));
    // A code named in both the series and the type name stays once, at its first place.
    m_modellCodes.removeDuplicates();
    m_psVon = getInt(json, QStringLiteral("horsePowerFrom"));
    m_psBis = getInt(json, QStringLiteral("horsePowerTo"));
    m_kwVon = getInt(json, QStringLiteral("kiloWattsFrom"));
    m_kwBis = getInt(json, QStringLiteral("kiloWattsTo"));
    m_ventile = getInt(json, QStringLiteral("valves"));
    m_baujahrVon = parseJahrMonat(getString(json, QStringLiteral("beginYearMonth")));
    m_baujahrBis = parseJahrMonat(getString(json, QStringLiteral("endYearMonth")));
    // The field counts hundredths of a tonne: 750 becomes 7.5 t. Dividing by 100.0 keeps the
    // fraction that an integer division would cut off.
    m_tonnage = Menge(getInt(json, QStringLiteral("tonnage")) / 100.0, Menge::Tonne);
    m_achskonfiguration = getString(json, QStringLiteral("axleConfiguration"));

    const QJsonArray motoren = json.value(QStringLiteral("engines")).toArray();
    // Each engine adds one entry, an empty one if its code is missing.
    for (const QJsonValue &motor : motoren)
        m_motorCodes << ohneLeerzeichen(toText(motor.toObject().value(QStringLiteral("code"))));

    const QJsonArray kba = json.value(QStringLiteral("kbaNumbers")).toArray();
    for (const QJsonValue &nummer : kba)
        m_kbaNummern << ohneLeerzeichen(nummer.toString());

    const QJsonArray bilder = json.value(QStringLiteral("vehicleImages")).toArray();
    // Only the first picture counts. Without an address m_bildUrl stays invalid, and getBild then
    // sends no request.
    if (!bilder.isEmpty()) {
        const QJsonObject erstes = bilder.first().toObject();
        if (erstes.contains(QStringLiteral("imageURL400")))
            m_bildUrl = QUrl::fromUserInput(toText(erstes.value(QStringLiteral("imageURL400"))));
    }
}

QString TecDocFahrzeug::getTypCode(int typ)
{
    // Takes an int so that stored numbers outside the enum can be passed; they share "U" with
    // KeinTyp.
    switch (typ) {
    case PKW:
        return QStringLiteral("P");
    case NKW:
        return QStringLiteral("O");
    case TypL:
        return QStringLiteral("L");
    default:
        return QStringLiteral("U");
    }
}

TecDocFahrzeug::VehicleType TecDocFahrzeug::getTypFromCode(const QString &code)
{
    // The comparison is exact, so "p", "U" and the empty text all end as KeinTyp. A new kind needs
    // its letter here, in getTypCode and in getVehicleTypes.
    if (code == QLatin1String("P"))
        return PKW;
    if (code == QLatin1String("O"))
        return NKW;
    if (code == QLatin1String("L"))
        return TypL;
    return KeinTyp;
}

QList<TecDocFahrzeug::VehicleType> TecDocFahrzeug::getVehicleTypes()
{
    return { PKW, NKW, TypL };
}

QString TecDocFahrzeug::splitName(const QString &text)
{
    // "GOLF IV (1J1, 1J5)" returns "GOLF IV" and appends "1J1" and "1J5" to m_modellCodes. The
    // codes are appended, not replaced, so both calls in the constructor add to one list.
    const int klammer = text.indexOf(QLatin1Char('('));
    if (klammer < 0)
        return text.simplified();
    QString rest = text.mid(klammer);
    rest.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList codes = rest.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &code : codes)
        m_modellCodes << code.trimmed();
    return text.left(klammer).simplified();
}

QDate TecDocFahrzeug::parseJahrMonat(const QString &text)
{
    // Length and separator choose the layout: "200305" is cut at 4, "2003-05" skips the dash at 4,
    // and "05.2003" has the year from position 3.
    if (text.size() == 6)
        return jahrMonat(text.left(4), text.mid(4, 2));
    if (text.size() == 7 && text.contains(QLatin1Char('-')))
        return jahrMonat(text.left(4), text.mid(5, 2));
    if (text.size() == 7 && text.contains(QLatin1Char('.')))
        return jahrMonat(text.mid(3, 4), text.left(2));
    return QDate();
}

QString TecDocFahrzeug::getBezeichnung() const
{
    // simplified() closes the double blank that an empty part, such as a missing series name,
    // leaves behind.
    return QStringList({ m_herstellerName, m_modellreiheName, m_typBezeichnung })
        .join(QLatin1Char(' '))
        .simplified();
}

QString TecDocFahrzeug::getBaujahrVonText() const
{
    return Tz::monthYearToString(m_baujahrVon, 0);
}

QString TecDocFahrzeug::getBaujahrBisText() const
{
    return Tz::monthYearToString(m_baujahrBis, 0);
}

QString TecDocFahrzeug::getBaujahre() const
{
    const bool von = m_baujahrVon.isValid();
    const bool bis = m_baujahrBis.isValid();
    if (!von && !bis)
        return QString();
    // Two invalid dates also compare equal, so the check above must come first. Parsed dates fall
    // on the first of the month, hence equal dates mean the same month, shown once.
    if (m_baujahrVon == m_baujahrBis)
        return getBaujahrVonText();
    const QString bisWort = QCoreApplication::translate("Tz", "bis");
    if (!bis)
        return QCoreApplication::translate("Tz", "seit") + QLatin1Char(' ') + getBaujahrVonText();
    if (!von)
        return bisWort + QLatin1Char(' ') + getBaujahrBisText();
    return getBaujahrVonText() + QLatin1Char(' ') + bisWort + QLatin1Char(' ') + getBaujahrBisText();
}

QString TecDocFahrzeug::getLeistungKW() const
{
    // The unit brings its own leading blank, since bereichText puts it straight behind the number.
    return bereichText(m_kwVon, m_kwBis, QStringLiteral(" kW"));
}

QString TecDocFahrzeug::getLeistungPS() const
{
    return bereichText(m_psVon, m_psBis, QStringLiteral(" PS"));
}

TecDocModellreihe TecDocFahrzeug::getModellreihe() const
{
    // The name is the one shortened by splitName, so the series carries no model codes.
    return TecDocModellreihe(m_herstellerId, m_modellreiheId, m_modellreiheName);
}

QImage TecDocFahrzeug::getBild(int breite)
{
    // The picture is kept in this object only; a copy taken earlier, such as the one in
    // TecDocFahrzeugCache, does not receive it.
    if (m_bild.isNull() && m_bildUrl.isValid()) {
        const Tz::UrlResponse antwort = Tz::sendUrlRequest(m_bildUrl, Tz::UrlRequest(5, 1, 1));
        m_bild = QImage::fromData(antwort.getData());
    }
    if (m_bild.isNull() || breite <= 0)
        return m_bild;
    // Scales from the kept original each time, so a small width asked first does not blur a larger
    // one later. A width of 0 or less gets the original size above.
    return m_bild.scaledToWidth(breite, Qt::SmoothTransformation);
}
