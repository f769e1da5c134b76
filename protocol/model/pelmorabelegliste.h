#pragma once

#include "protocol/client/pelmoraangebot.h"
#include "protocol/client/pelmoralieferschein.h"
#include "protocol/client/pelmorapackschein.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "protocol/model/pelmoracontent.h"

#include <QList>
#include <QStringList>

class QXmlStreamReader;

// The server's answer to document queries, order requests and document
// updates: the element "belegliste" with one "beleg" per document, each read
// as the kind its "typ" names. The request facade takes the documents out of
// it; each document appears once per kind and id.
class PelmoraBelegListe : public PelmoraContent
{
public:
    PelmoraBelegListe() = default;
    ~PelmoraBelegListe() override;

    // Documents of an unknown kind are left out. A document that does not read
    // completely is left out too; it is logged, its reason is kept in the
    // error text and the result is false, while the other documents are kept.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The same reading from a reader standing on the list's start element,
    // which it leaves on its end: one document at a time, and the lines of a
    // document one at a time, so that a reply of thousands of lines is never
    // a document as a whole.
    bool fromXml(QXmlStreamReader &reader, int zeitDifferenz, const TzVersion &version);
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // The handles share the documents with the list.
    QList<PelmoraBelegWrapper> getBelege() const { return m_belege; }
    int getAnzahl() const { return m_belege.size(); }

    // Independent copies of the documents of one kind, in list order.
    QList<PelmoraAuftrag> getAuftraege() const;
    QList<PelmoraAngebot> getAngebote() const;
    QList<PelmoraPackschein> getPackscheine() const;
    QList<PelmoraLieferschein> getLieferscheine() const;
    QList<PelmoraRechnung> getRechnungen() const;

    // Appends a copy unless the list already holds that order.
    void addAuftrag(const PelmoraAuftrag &auftrag);

private:
    bool enthaelt(const PelmoraBeleg &beleg) const;
    // Takes the document of that element into the list, with lines read
    // before (which the element then no longer holds); a reason why it could
    // not be read goes to fehler.
    void nimmAuf(const QDomElement &belegElement, int zeitDifferenz, const TzVersion &version,
                 const QList<PelmoraPosition> &positionen, QStringList &fehler);

    QList<PelmoraBelegWrapper> m_belege;
};
