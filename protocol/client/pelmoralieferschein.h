#pragma once

#include "protocol/model/pelmorabeleg.h"

// A delivery note: what left the warehouse for the customer, with its tracking numbers and delivery state.
// It adds nothing to the common document but the check of its kind on reading.
class PelmoraLieferschein : public PelmoraBeleg
{
public:
    PelmoraLieferschein() = default;
    PelmoraLieferschein(const PelmoraLieferschein &) = default;
    PelmoraLieferschein &operator=(const PelmoraLieferschein &) = default;

    // False, with nothing read, when the element is of another kind.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override
    {
        return fromXmlMitTyp(element, zeitDifferenz, version);
    }
    Typ getTyp() const override { return Lieferschein; }
};
