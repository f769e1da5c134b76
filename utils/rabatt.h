#pragma once

#include "utils/prozent.h"

#include <QString>

// The discount a document or basket carries and prints: a percentage with the
// name under which it is shown. It counts only when it is a valid percentage
// other than 0.
class Rabatt : public Prozent
{
public:
    Rabatt() = default;
    Rabatt(const Prozent &prozent, const QString &name = QString()) : Prozent(prozent), m_name(name) {}

    bool isGesetzt() const { return isValid() && !isNull(); }
    // Empty unless the discount is set.
    QString getName() const { return isGesetzt() ? m_name : QString(); }
    void setName(const QString &name) { m_name = name; }
    bool isPositiv() const { return isPositive(); }

private:
    QString m_name;
};
