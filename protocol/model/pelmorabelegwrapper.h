#pragma once

#include "protocol/model/pelmorabeleg.h"
#include "utils/tzsmartpointer.h"

#include <QMetaType>
#include <QString>

class PelmoraAuftrag;
class PelmoraRechnung;

// The shared handle of one document: lists, tabs and signals hold the same
// document through it, and the last handle deletes it. It views the document
// as its kind and gives the payment texts of the document panel.
class PelmoraBelegWrapper : public TzSmartPointer<PelmoraBeleg>
{
public:
    PelmoraBelegWrapper() = default;
    // Takes ownership of the document.
    explicit PelmoraBelegWrapper(PelmoraBeleg *beleg) : TzSmartPointer<PelmoraBeleg>(beleg) {}

    QString className() const override { return QStringLiteral("PelmoraBelegWrapper"); }

    // The document as its kind; null, with an error line, for any other kind.
    PelmoraAuftrag *auftrag() const;
    PelmoraRechnung *rechnung() const;

    // The amount paid of an order; "ja", "nein" or the amount of an invoice.
    QString getBezahltText() const;
    // The open amount of an order or of an unpaid invoice.
    QString getOffenText() const;
    // "3 % bis 15.07.2026": the effective cash discount and, for invoices, its
    // last day; empty once that day has passed.
    QString getSkontoText() const;
};

Q_DECLARE_METATYPE(PelmoraBelegWrapper)
