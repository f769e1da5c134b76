#pragma once

#include "protocol/model/pelmorabeleg.h"

// An offer to the customer; the client can copy its lines into the basket.
// It adds nothing to the common document but the check of its kind on reading.
class PelmoraAngebot : public PelmoraBeleg
{
public:
    PelmoraAngebot() = default;
    PelmoraAngebot(const PelmoraAngebot &) = default;
    PelmoraAngebot &operator=(const PelmoraAngebot &) = default;

    // False, with nothing read, when the element is of another kind.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override
    {
        return fromXmlMitTyp(element, zeitDifferenz, version);
    }
    Typ getTyp() const override { return Angebot; }
};
