#pragma once

#include <QString>
#include <QStringList>

// A country as the system passes it around: its ISO 3166-1 alpha-3 code
// ("DEU"), as used by addresses, the VAT table and the server configuration.
// The lookups are static and go to the process-wide country table.
class Land
{
public:
    Land() = default;
    // Takes the code as it is; Land::toAlpha3 makes one from other forms.
    Land(const QString &code) : m_code(code) {}

    const QString &getCode() const { return m_code; }
    operator QString() const { return m_code; }
    bool isEmpty() const { return m_code.isEmpty(); }

    // False when the country list could not be read (the program must then be
    // installed again).
    static bool isGeladen();
    static bool isBekannt(const QString &code);
    static QString getName(const QString &alpha3);
    static QString getAlpha2(const QString &alpha3);
    static QString getAlpha3FromAlpha2(const QString &alpha2);
    // "D" or "d" is Germany, "A" Austria.
    static QString getAlpha3FromBuchstabe(const QString &buchstabe);
    // One letter, an alpha-2 or a known alpha-3 code, as upper-case alpha-3;
    // empty when nothing fits.
    static QString toAlpha3(const QString &code);
    // Assigns the alpha-3 form of the code, unless there is none.
    static void setCode(Land &land, const QString &code);
    static void setCode(QString &ziel, const QString &code);

    static QString getStandardLandCode();
    static Land getStandardLand();
    static bool isDeutschland(const QString &code);
    static bool isOesterreich(const QString &code);

    // The code's characters as one number for item data (DEU -> 68069085);
    // 0 for an unknown code.
    static int toLandId(const QString &code);
    static QString fromLandId(int id);

    static QStringList getLandCodesNachName();
    static const QStringList &getStandardLaender();
    static const QStringList &getEULaender();
    static const QStringList &getNichtEULaender();

private:
    QString m_code;
};
