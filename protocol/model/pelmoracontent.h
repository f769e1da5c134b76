#pragma once

#include "protocol/model/clienttype.h"
#include "utils/tzversion.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Base of every business object that travels in a protocol message. A content
// writes itself as one element (its scalar fields as attributes, its
// sub-objects as child elements) for a given kind of peer and protocol
// version, and reads itself back from such an element. A failed read leaves a
// German reason in the error text where the class gives one; containers copy
// the reason of a failing member into their own.
class PelmoraContent
{
public:
    virtual ~PelmoraContent();

    // zeitDifferenz: seconds by which the peer's clock runs ahead of the local
    // one, for turning the peer's date-times into local ones.
    virtual bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) = 0;
    // Creates the element in the document without appending it anywhere.
    virtual QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const = 0;

    // The error text of the last failed read, white space simplified.
    QString getFehler() const { return m_fehler.simplified(); }

    // The content version this program speaks (59).
    static TzVersion getProtokollVersion();

protected:
    PelmoraContent() = default;
    PelmoraContent(const PelmoraContent &) = default;
    PelmoraContent &operator=(const PelmoraContent &) = default;

    void setFehler(const QString &fehler) { m_fehler = fehler; }

    QString m_fehler;
};
