#pragma once

#include "protocol/model/pelmorabeleg.h"

// A packing slip: what is being picked for the customer.
// It adds nothing to the common document but the check of its kind on reading.
class PelmoraPackschein : public PelmoraBeleg
{
public:
    PelmoraPackschein() = default;
    PelmoraPackschein(const PelmoraPackschein &) = default;
    PelmoraPackschein &operator=(const PelmoraPackschein &) = default;

    // False, with nothing read, when the element is of another kind.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override
    {
        return fromXmlMitTyp(element, zeitDifferenz, version);
    }
    Typ getTyp() const override { return Packschein; }
};
