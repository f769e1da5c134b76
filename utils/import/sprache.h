#pragma once

#include <QString>

// A language as a lower-case ISO 639 alpha-3 code ("deu"); the catalogue
// service wants the alpha-2 form ("de"). The lookups are static and go to the
// process-wide language table.
class Sprache
{
public:
    Sprache() = default;
    // Made through Sprache::toAlpha3: "DE" and "deu" both give "deu", an
    // unknown code an empty language.
    explicit Sprache(const QString &code) : m_code(toAlpha3(code)) {}

    const QString &getCode() const { return m_code; }
    bool isEmpty() const { return m_code.isEmpty(); }
    QString getAlpha2() const { return getAlpha2FromAlpha3(m_code); }
    QString getName() const { return getName(m_code); }

    static bool isBekannt(const QString &alpha3);
    static QString getName(const QString &alpha3);
    static QString getAlpha2FromAlpha3(const QString &alpha3);
    static QString getAlpha3(const QString &alpha2);
    // Two letters through the alpha-2 table, three when known; lower case.
    static QString toAlpha3(const QString &code);

private:
    QString m_code;
};
