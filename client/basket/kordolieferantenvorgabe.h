#pragma once

// The rule by which the article-request tab picks the supplier of newly
// entered articles in multiplexer mode. The tab keeps it as a plain value for
// the run of the program; the supplier rule dialog shows and edits a copy.
struct KordoLieferantenVorgabe
{
    enum Modus {
        Interaktiv = 0,
        Guenstigster = 1,
        FesterLieferant = 2
    };
    // Answers for a fixed supplier that cannot deliver the article; the
    // last one is only offered when the supplier has no availability.
    enum Ausweichen {
        AusweichenInteraktiv = 0,
        AusweichenGuenstigster = 1,
        AusweichenBeibehalten = 2
    };

    int modus = Interaktiv;
    // The fixed supplier (mode 2 only).
    int lieferantId = 0;
    // When the fixed supplier does not know the article: 0 or 1.
    int beiUnbekannt = AusweichenInteraktiv;
    // When the fixed supplier has no availability: 0, 1 or 2.
    int beiFehlenderVerfuegbarkeit = AusweichenInteraktiv;

    bool operator==(const KordoLieferantenVorgabe &other) const
    {
        return modus == other.modus && lieferantId == other.lieferantId && beiUnbekannt == other.beiUnbekannt
               && beiFehlenderVerfuegbarkeit == other.beiFehlenderVerfuegbarkeit;
    }
    bool operator!=(const KordoLieferantenVorgabe &other) const { return !(*this == other); }
};
