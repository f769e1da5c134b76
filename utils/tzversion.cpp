/*
 * Turns version texts into three numbers and a status, and back again. The text constructors go
 * through parse, which takes an update key off and keeps it as the status; toString puts the key
 * back or words it for display. Ordering looks at the numbers alone, so an update step to 5.16 and
 * plain 5.16 rank equal.
 */
#include "utils/tzversion.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

const QString updateKey = QStringLiteral("update_to_");
const QString errorUpdateKey = QStringLiteral("error_update_to_");

bool zahlenGueltig(int major, int minor, int patch)
{
    return major >= 1 && minor >= 0 && patch >= 0;
}

} // namespace

TzVersion::TzVersion(int art)
    : art(art)
{
}

// In the initialisers these names mean the parameters, so status can be worked out before the
// members are set.
TzVersion::TzVersion(int major, int minor, int patch, int art)
    : art(art)
    , status(zahlenGueltig(major, minor, patch) ? Gueltig : Ungueltig)
    , major(major)
    , minor(minor)
    , patch(patch)
{
}

TzVersion::TzVersion(int major, int minor, int art)
    : TzVersion(major, minor, 0, art)
{
}

TzVersion::TzVersion(const QString &text, int art)
    : art(art)
{
    parse(text);
}

TzVersion::TzVersion(const char *text, int art)
    : TzVersion(QString::fromUtf8(text), art)
{
}

void TzVersion::parse(const QString &text)
{
    QString rest = text;
    if (rest.startsWith(updateKey)) {
        rest.remove(updateKey);
        status = UpdateSchritt;
    } else if (rest.startsWith(errorUpdateKey)) {
        rest.remove(errorUpdateKey);
        status = UpdateFehler;
    } else {
        status = Ungueltig;
    }

    const QStringList teile = rest.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // With no parts left, the numbers keep their earlier values.
    if (teile.isEmpty())
        return;
    // A part that is not a number counts as 0: "5.x" gives 5.0.0, while "abc" gives major 0 and so
    // Ungueltig.
    major = teile.at(0).toInt();
    minor = teile.size() > 1 ? teile.at(1).toInt() : 0;
    patch = teile.size() > 2 ? teile.at(2).toInt() : 0;
    // An update status stays whatever the numbers are, so isValid is false for update steps.
    if (status < UpdateSchritt)
        status = zahlenGueltig(major, minor, patch) ? Gueltig : Ungueltig;
}

bool TzVersion::operator<(const TzVersion &other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return patch < other.patch;
}

QString TzVersion::toString(int form, int stil) const
{
    // An art other than 0 or 1 leaves stil at 0, which pads nothing.
    if (stil == 0) {
        if (art == 0)
            stil = 1;
        else if (art == 1)
            stil = major >= 26 ? 2 : 1;
    }

    QString zahl = QString::number(major);
    // Zeros at the end are dropped: 5.0.0 gives "5", but 5.0.2 keeps its middle zero.
    if (minor > 0 || patch > 0) {
        zahl += QLatin1Char('.');
        // With stil 2, 26.3 becomes "26.03".
        if (stil == 2 && minor < 10)
            zahl += QLatin1Char('0');
        zahl += QString::number(minor);
    }
    if (patch > 0)
        zahl += QLatin1Char('.') + QString::number(patch);

    switch (form) {
    case SchluesselText:
        if (status == UpdateSchritt)
            return updateKey + zahl;
        if (status == UpdateFehler)
            return errorUpdateKey + zahl;
        return zahl;
    case AnzeigeText:
        switch (status) {
        case Ungueltig:
            return QCoreApplication::translate("Tz", "unbekannt");
        case Gueltig:
            return QCoreApplication::translate("Tz", "Version %1").arg(zahl);
        case UpdateSchritt:
            return QCoreApplication::translate("Tz", "Update auf Version %1").arg(zahl);
        case UpdateFehler:
            return QCoreApplication::translate("Tz", "Fehler beim Update auf Version %1").arg(zahl);
        default:
            return zahl;
        }
    default:
        return zahl;
    }
}
