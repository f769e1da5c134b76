#pragma once

#include "utils/import/filter.h"
#include "utils/import/formel.h"

#include <memory>

// Computes the value from a formula over the placeholders of the columns
// (filtered values, or raw ones with "#" in front) and rounds it to a step.
class DatenFilter::FilterBerechnen : public DatenFilter::Filter
{
public:
    enum PlatzierungBerechnen { AnDenAnfang = 0, AnDasEnde = 1, KomplettErsetzen = 2 };
    enum Rundung { MathematischKorrekt = 0, RichtungNull = 1, WegVonNull = 2 };

    using Filter::Filter;

    int apply(QString &wert) override;
    bool check(QString &meldung) const override;
    int getTyp() const override { return TypBerechnen; }
    QList<int> getGefilterteReferenzen(const Zuordnung &zuordnung) const override;
    QList<int> getUngefilterteReferenzen(const Zuordnung &zuordnung) const override;
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    QString getAusdruck() const { return m_ausdruck; }
    // Also finds the columns the formula reads.
    void setAusdruck(const QString &ausdruck);
    int getPlatzierung() const { return m_platzierung; }
    void setPlatzierung(int platzierung) { m_platzierung = platzierung; }
    int getRundung() const { return m_rundung; }
    void setRundung(int rundung) { m_rundung = rundung; }
    double getRundungsBasis() const { return m_rundungsBasis; }
    // Never below 0.01.
    void setRundungsBasis(double basis);

    // The rounded result as the filter writes it: at most 6 decimals, no
    // trailing zeros, decimal comma.
    static QString formatiereErgebnis(double wert, int rundung, double basis);

private:
    QString m_ausdruck;
    int m_platzierung = KomplettErsetzen;
    int m_rundung = MathematischKorrekt;
    double m_rundungsBasis = 1.0;
    QList<int> m_rohSpalten;
    QList<int> m_gefilterteSpalten;
    // The placeholder names of m_rohSpalten and m_gefilterteSpalten, as the
    // attributes of the data filter's attribute state m_namenStand name them.
    QStringList m_namen;
    quint64 m_namenStand = 0;
    // The formula as read for the current names; copies of the filter share it.
    std::shared_ptr<const Formel::Vorlage> m_vorlage;
};
