// A reply of the ordering server: the envelope with its header (kind, peer,
// versions, clock, error text) and every kind of content read from it (or a
// bare content element), each written back once, as the client does when it
// forwards or stores it. Every document written is also checked against
// Qt's own writing of it, byte for byte.

#include "fuzzhilfe.h"
#include "protocol/client/pelmoraangebot.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelgrafik.h"
#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabelegbemerkung.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/client/pelmoralieferschein.h"
#include "protocol/client/pelmorapackschein.h"
#include "protocol/client/pelmorapositionsanfrage.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "protocol/client/pelmoratourfahrtanfrage.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraartikel.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "protocol/model/pelmorafahrzeug.h"
#include "protocol/model/pelmoralagerort.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/pelmorareklamation.h"
#include "protocol/model/pelmoratourfahrt.h"
#include "protocol/model/pelmoratourfahrtliste.h"
#include "protocol/model/webadresse.h"
#include "protocol/model/webtour.h"
#include "protocol/model/webzahlungsart.h"
#include "protocol/model/webzustellgebuehr.h"
#include "utils/tzxmlausgabe.h"

#include <QXmlStreamReader>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

namespace {

// An article list read as the stream passes it gives the articles of the
// document reading, in the same order.
void leseArtikelStrom(const QDomDocument &content, int zeit, const TzVersion &version)
{
    // As the reply is read: names with a colon are names, not namespaces.
    QXmlStreamReader leser(content.toByteArray(-1));
    leser.setNamespaceProcessing(false);
    while (!leser.atEnd() && !leser.isStartElement())
        leser.readNext();
    if (!leser.isStartElement())
        return;
    PelmoraArtikelListe strom;
    PelmoraArtikelListe dokument;
    // The document reading takes characters that XML forbids (control
    // characters in a text); the stream refuses such a reply as broken.
    if (!strom.fromXml(leser) || leser.hasError() || !dokument.fromXml(content.documentElement(), zeit, version))
        return;
    const QList<PelmoraArtikelWrapper> a = strom.getAlleArtikel();
    const QList<PelmoraArtikelWrapper> b = dokument.getAlleArtikel();
    if (a.size() != b.size())
        abort();
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i)->getArtikelnummer() != b.at(i)->getArtikelnummer() || a.at(i)->getId() != b.at(i)->getId())
            abort();
    }
}

// A document list read as the stream passes it holds what the document
// reading of the same text gives: the same documents with the same lines,
// the same reasons.
void leseBelegStrom(const QDomDocument &content, const TzVersion &version)
{
    // Both from the same bytes: a text written from a document need not read
    // back as that document (characters XML cannot hold).
    const QByteArray text = content.toByteArray(-1);
    QDomDocument ganz;
    if (!ganz.setContent(text))
        return;
    QXmlStreamReader leser(text);
    leser.setNamespaceProcessing(false);
    while (!leser.atEnd() && !leser.isStartElement())
        leser.readNext();
    if (!leser.isStartElement())
        return;
    // The server's clock an hour ahead: date-times are moved in both.
    constexpr int zeit = -3600;
    PelmoraBelegListe strom;
    PelmoraBelegListe dokument;
    const bool stromOk = strom.fromXml(leser, zeit, version);
    // As for the articles: what the stream refuses as broken is no reply.
    if (leser.hasError())
        return;
    const bool dokumentOk = dokument.fromXml(ganz.documentElement(), zeit, version);
    if (stromOk != dokumentOk || strom.getFehler() != dokument.getFehler())
        abort();
    QDomDocument a;
    QDomDocument b;
    a.appendChild(strom.toXml(a, ClientKordo, version));
    b.appendChild(dokument.toXml(b, ClientKordo, version));
    if (a.toByteArray(-1) != b.toByteArray(-1))
        abort();
}

void wieQt(const QDomDocument &dokument)
{
    if (Tz::xmlToUtf8(dokument) != dokument.toByteArray(-1))
        __builtin_trap();
}

template<typename T>
void lese(const QDomElement &element, int zeitDifferenz, const TzVersion &version, T content = T())
{
    if (content.fromXml(element, zeitDifferenz, version)) {
        QDomDocument ziel;
        for (ClientType client : { ClientKordo, ClientFiliale, ClientShop })
            ziel.appendChild(content.toXml(ziel, client, version));
        wieQt(ziel);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray eingabe = FuzzHilfe::bytes(data, size);
    const MessageDocument message(eingabe);
    if (!message.getRoot().isNull()) {
        message.getTyp();
        message.getClientType(true);
        message.checkPeerId();
        message.getKordoVersion();
        message.getTimestamp();
        message.getUhrAbweichung();
        message.checkUhrAbweichung();
        message.getErrorMessage();
        message.toLogText();
        message.toByteArray();
    }
    wieQt(message);
    // Without envelope: the contents the client keeps (stored baskets, cached
    // lists) are read back that way.
    QDomDocument content;
    int zeit = 0;
    TzVersion version;
    if (!FuzzHilfe::inhalt(message, eingabe, content, zeit, version))
        return 0;

    const QDomElement element = content.documentElement();
    lese<PelmoraArtikel>(element, zeit, version);
    lese<PelmoraArtikelListe>(element, zeit, version);
    leseArtikelStrom(content, zeit, version);
    lese<PelmoraArtikelAnfrage>(element, zeit, version);
    lese<PelmoraArtikelGrafik>(element, zeit, version);
    lese<PelmoraAuftrag>(element, zeit, version);
    lese<PelmoraAngebot>(element, zeit, version);
    lese<PelmoraLieferschein>(element, zeit, version);
    lese<PelmoraPackschein>(element, zeit, version);
    lese<PelmoraRechnung>(element, zeit, version);
    lese<PelmoraAuftragsAnfrage>(element, zeit, version);
    lese<PelmoraBelegListe>(element, zeit, version);
    leseBelegStrom(content, version);
    lese<PelmoraBelegAnfrage>(element, zeit, version);
    lese<PelmoraBelegBemerkung>(element, zeit, version);
    lese<PelmoraBelegKundenWechsel>(element, zeit, version);
    lese<PelmoraBelegUpdate>(element, zeit, version, PelmoraBelegUpdate(0, 0, 0));
    lese<PelmoraFahrzeug>(element, zeit, version);
    lese<PelmoraLagerOrt>(element, zeit, version);
    lese<PelmoraPosition>(element, zeit, version);
    lese<PelmoraPositionsAnfrage>(element, zeit, version);
    lese<PelmoraPositionsListe>(element, zeit, version);
    lese<PelmoraReklamation>(element, zeit, version);
    lese<PelmoraReklamationsListe>(element, zeit, version);
    lese<PelmoraTourFahrt>(element, zeit, version);
    lese<PelmoraTourFahrtListe>(element, zeit, version);
    lese<PelmoraTourFahrtAnfrage>(element, zeit, version);
    lese<WebAdresse>(element, zeit, version, WebAdresse(WebAdresse::Rechnungsadresse));
    lese<WebTour>(element, zeit, version);
    lese<WebZahlungsArt>(element, zeit, version);
    lese<WebZustellGebuehr>(element, zeit, version);
    return 0;
}
