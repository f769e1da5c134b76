#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// A customer's vehicle as a complaint describes it, and the home of the number
// rules for vehicles: German KBA numbers ("1234 ABC" with an optional
// six-character type part) and Austrian Natcodes (six digits), which articles
// list as the vehicles they fit. The setters normalise what the user typed and
// remember whether a field the user cares about has changed.
class Fahrzeug
{
public:
    enum MotorArt {
        Verbrennungsmotor = 0,
        Ottomotor = 1,
        Dieselmotor = 2,
        Elektromotor = 3,
        HybridOttoElektro = 4,
        HybridDieselElektro = 5
    };

    enum GetriebeArt {
        GetriebeUnbekannt = 0,
        Schaltung = 1,
        Automatik = 2
    };

    enum NummerTyp {
        KeineNummer = 0,
        KbaNummer = 1,
        Natcode = 2
    };

    Fahrzeug() = default;
    virtual ~Fahrzeug() = default;
    Fahrzeug(const Fahrzeug &) = default;
    Fahrzeug &operator=(const Fahrzeug &) = default;

    virtual bool isGeaendert() const { return m_geaendert; }

    QString getHersteller() const { return m_hersteller; }
    QString getModell() const { return m_modell; }
    QString getTyp() const { return m_typ; }
    int getMotorArt() const { return m_motorArt; }
    QString getMotornummer() const { return m_motornummer; }
    QString getMotorcode() const { return m_motorcode; }
    int getLeistung() const { return m_leistung; }
    // Electric engines have no displacement, whatever was typed in.
    int getHubraum() const;
    int getGetriebeArt() const { return m_getriebeArt; }
    QString getKennzeichen() const;
    QString getFin() const { return m_fin.toUpper(); }
    QString getFahrzeugCode() const { return m_fahrzeugcode; }
    QDate getErstzulassung() const { return m_erstzulassung; }
    bool hasErstzulassung() const { return m_erstzulassung.isValid(); }

    void setHersteller(const QString &hersteller);
    void setModell(const QString &modell);
    void setTyp(const QString &typ);
    void setFahrzeugCode(const QString &code);
    void setFin(const QString &fin);
    void setKennzeichen(const QString &kennzeichen);
    void setLeistung(int leistung);
    void setHubraum(int hubraum);
    void setErstzulassung(const QDate &datum);
    // Engine and gearbox data are details that do not count as a change.
    void setMotornummer(const QString &nummer);
    void setMotorcode(const QString &code);
    void setMotorArt(int art);
    void setGetriebeArt(int art);

    static void normalizeNummer(QString &nummer);
    static QString normalizedNummer(const QString &nummer);
    static bool isKbaNummer(const QString &nummer);
    static bool isNatcode(const QString &nummer);
    static int getNummerTyp(const QString &nummer);
    static bool isValidNummer(const QString &nummer, int typ);
    // "1234ABC123" -> "1234 ABC 123", short "1234 ABC".
    static QString formatKbaNummer(const QString &nummer, bool kurz);
    static QString formatNummer(const QString &nummer, bool kurz);
    // "b-ab123" -> "B-AB 123".
    static QString formatKennzeichen(const QString &kennzeichen);
    static QString getNummerTypName(int typ);
    // The number kind of a country: KBA numbers in Germany, Natcodes in Austria.
    static QString getNummerTypName(const QString &landCode);

    static QString getMotorArtText(int art);
    static QString getGetriebeArtText(int art);
    static QList<int> getMotorArten();
    static QList<int> getGetriebeArten();
    static QStringList getKarosserieformen();

private:
    // Stores the value and marks the vehicle changed when it differs.
    void setGeaendert(QString &feld, const QString &wert);
    static QString kbaMitLeerzeichen(const QString &normalisiert);

    bool m_geaendert = false;
    QString m_hersteller;
    QString m_modell;
    QString m_typ;
    int m_motorArt = Verbrennungsmotor;
    QString m_motornummer;
    QString m_motorcode;
    int m_leistung = 0;
    int m_hubraum = 0;
    int m_getriebeArt = GetriebeUnbekannt;
    QString m_kennzeichen;
    QString m_fin;
    QString m_fahrzeugcode;
    QDate m_erstzulassung;
};

// The engine and gearbox kinds travel as signal arguments of the vehicle widgets.
Q_DECLARE_METATYPE(Fahrzeug::MotorArt)
Q_DECLARE_METATYPE(Fahrzeug::GetriebeArt)
