/*
 * Holds the access data of an online ordering system as a record that is read from JSON, edited
 * through setters and written back, beside a fixed catalogue that gives a name, status, provider
 * link, logo and delivery fee rules for a kind number. Loading and saving use the same key
 * constants and mostly the same trimming, and equality is decided on the saved form. The catalogue
 * functions are driven by the tables and number lists at the top, with the status deciding whether
 * a name gets a suffix and whether a link is given. The settings of a multiplexer supplier at the
 * end are a separate value type with setters and comparisons.
 */
#include "utils/onlinesystemdaten.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>

namespace {

// These names are the storage format: fromJson() and toJson() both go through them. If one is
// changed, data saved under the old name reads as empty, 0 or false, because a missing key raises
// no error.
const QString keyTyp = QStringLiteral("typ");
const QString keyBeschreibung = QStringLiteral("beschreibung");
const QString keyBenutzername = QStringLiteral("benutzername");
const QString keyKundennummer = QStringLiteral("kundennummer");
const QString keyPasswort = QStringLiteral("passwort");
const QString keyServer = QStringLiteral("server");
const QString keySsl = QStringLiteral("ssl");
const QString keyUrl = QStringLiteral("url");
const QString keyString1 = QStringLiteral("string1");
const QString keyString2 = QStringLiteral("string2");
const QString keyString3 = QStringLiteral("string3");
const QString keyString4 = QStringLiteral("string4");
const QString keyAuswahl1 = QStringLiteral("auswahl1");
const QString keyAuswahl2 = QStringLiteral("auswahl2");
const QString keyBool1 = QStringLiteral("bool1");
const QString keyBool2 = QStringLiteral("bool2");
const QString keyInteger1 = QStringLiteral("integer1");
const QString keyInteger2 = QStringLiteral("integer2");
const QString keyLieferAdressId = QStringLiteral("lieferadressid");
const QString keyRechnungsAdressId = QStringLiteral("rechnungsadressid");
const QString keyZertifikat = QStringLiteral("zertifikat");
const QString keyFilialIds = QStringLiteral("filialids");

QUrl urlFromText(const QString &text)
{
    return text.isEmpty() ? QUrl() : QUrl::fromUserInput(text);
}

// Only JSON strings are read. A missing key or a value of another type gives an empty text, so a
// customer number stored as the number 123 instead of "123" would read as empty.
QString text(const QJsonObject &json, const QString &key)
{
    return json.value(key).toString();
}

// Display names of the kinds 1 to 95, used as they stand.
const char *const typNamen[] = {
    "webU (Kolb & Sörgel)", "TecCom", "BovacWeb", "Offline-System", "Hess-Service",
    "Pelmora", "NexMart", "Partego2 (Stahlgruber)", "Coler-Webservice", "WebConnect",
    "QC-Webservice (Schlütter Turbolader)", "COSy (Carat-Gruppe)", "WMKat (Wessels+Müller)", "Servotec", "Wütschner (SOAP)",
    "MotoKlient (Moto-Profil)", "Optimal", "Carla", "Metzger", "PV Automotive",
    "Prasco", "Birner", "SWG", "APM", "Topmotive",
    "CPWebservice (CarParts)", "Bugiad", "Vegaz", "Tricat (Triscan)", "Knoll DMS",
    "JohnsSoapServer", "Göhrum.Partner.Services", "Rauh Hydraulik", "Glavista (Guardian)", "Lizarte",
    "TOLBasic (Trost)", "Vredestein", "Hengstenberg-Webservice", "ATL", "SBShop (Schäferbarthold)",
    "PartsNet (Nipparts)", "InterTeam", "Zimmermann", "Polcar", "velo.connect",
    "Löffler & König", "SBS-Webservice", "ELIT eConnector", "Mapco", "EDIWheel",
    "APAxWebService (Auto Partner S.A.)", "LRT", "Schwenker-Webservice", "Falcon5", "Gordon-Webservice",
    "HARTService", "Frig Air Services", "Autonet Webshop Engine", "AXEP Upload", "SHC Online",
    "Filial-Loopback-System", "Motorol-Service", "PSH (Pos Service Holland)", "JP Group AX Service", "ISAK (Information-System Auto Kelly)",
    "Flennor", "Tokić", "Kesvan-Connect", "Durite", "SCT Drop-Shipping",
    "CENTROdigital BlackBox", "AJS-Service", "DBV", "Materom", "Denckermann-Webservice",
    "Alanko-Webservice", "SparkLink", "Kastner ATP", "J+M Autodíly", "Auto Partner Client Webservice",
    "Mandanten-Loopback-System", "Göhrum Web API", "Offline-System", "Konrad ATP", "LKQ OM Connector (ISAK)",
    "Wütschner", "Profi Parts ATP", "LKQ OM Connector (EOS)", "GH-Parts-Service", "SBS Auto WS",
    "Master Sport", "VPOM (LKQ)", "AVZ Autoteile", "Moto-Profil", "WM-Service (Wessels+Müller)",
};
// Derived from the table, so the range check in getTypName() follows its length. The assertion
// below stops the build when a name is added or dropped by mistake. It cannot notice a swapped
// order: the name of kind n must stay at index n - 1.
constexpr int letzterTyp = int(sizeof(typNamen) / sizeof(typNamen[0]));
static_assert(letzterTyp == 95, "one name per kind 1 to 95");

// Web hosts of the providers, for their icons beside the kinds. The providers'
// real addresses are not known to this library; these stand in for them and
// resolve nowhere until they are filled in.
const QHash<int, QString> &anbieterHosts()
{
    // Built on the first call and shared by later ones. The key is the kind number. An entry alone
    // does not produce a link, because getAnbieterUrl() looks at the status first: kind 76 has a
    // host here but is retired and so gets none.
    static const QHash<int, QString> hosts = {
        {2, QStringLiteral("www.teccom.example")},
        {7, QStringLiteral("www.nexmart.example")},
        {9, QStringLiteral("www.coler.example")},
        {10, QStringLiteral("www.webconnect.example")},
        {11, QStringLiteral("www.schluetter-turbolader.example")},
        {12, QStringLiteral("www.carat-gruppe.example")},
        {13, QStringLiteral("www.wessels-mueller.example")},
        {14, QStringLiteral("www.servotec.example")},
        {16, QStringLiteral("www.moto-profil.example")},
        {17, QStringLiteral("www.optimal.example")},
        {19, QStringLiteral("www.metzger.example")},
        {21, QStringLiteral("www.prasco.example")},
        {22, QStringLiteral("www.birner.example")},
        {25, QStringLiteral("www.topmotive.example")},
        {27, QStringLiteral("www.bugiad.example")},
        {28, QStringLiteral("www.vegaz.example")},
        {29, QStringLiteral("www.triscan.example")},
        {31, QStringLiteral("www.johnssoapserver.example")},
        {34, QStringLiteral("www.glavista.example")},
        {35, QStringLiteral("www.lizarte.example")},
        {36, QString()},
        {37, QStringLiteral("www.vredestein.example")},
        {39, QStringLiteral("www.atl.example")},
        {40, QStringLiteral("www.schaeferbarthold.example")},
        {41, QStringLiteral("www.nipparts.example")},
        {42, QStringLiteral("www.interteam.example")},
        {43, QStringLiteral("www.zimmermann.example")},
        {44, QStringLiteral("www.polcar.example")},
        {45, QStringLiteral("www.velo-connect.example")},
        {46, QStringLiteral("www.loeffler-koenig.example")},
        {49, QStringLiteral("www.mapco.example")},
        {50, QStringLiteral("www.ediwheel.example")},
        {52, QStringLiteral("www.lrt.example")},
        {54, QStringLiteral("www.falcon5.example")},
        {55, QStringLiteral("www.gordon.example")},
        {56, QStringLiteral("www.hartservice.example")},
        {57, QStringLiteral("www.frigair.example")},
        {58, QStringLiteral("www.autonet.example")},
        {59, QStringLiteral("www.axep.example")},
        {60, QStringLiteral("www.shc-online.example")},
        {62, QStringLiteral("www.motorol.example")},
        {63, QStringLiteral("www.pos-service-holland.example")},
        {64, QStringLiteral("www.jp-group.example")},
        {66, QStringLiteral("www.flennor.example")},
        {67, QStringLiteral("www.tokic.example")},
        {69, QStringLiteral("www.durite.example")},
        {70, QStringLiteral("www.sct-dropshipping.example")},
        {71, QStringLiteral("www.centrodigital.example")},
        {72, QStringLiteral("www.ajs-service.example")},
        {73, QStringLiteral("www.dbv.example")},
        {74, QStringLiteral("www.materom.example")},
        {75, QStringLiteral("www.denckermann.example")},
        {76, QStringLiteral("www.alanko.example")},
        {77, QString()},
        {78, QStringLiteral("www.kastner.example")},
        {79, QStringLiteral("www.jm-autodily.example")},
        {80, QStringLiteral("www.auto-partner.example")},
        {82, QStringLiteral("www.goehrum.example")},
        {84, QStringLiteral("www.konrad.example")},
        {86, QStringLiteral("www.wuetschner.example")},
        {87, QStringLiteral("www.profi-parts.example")},
        {89, QStringLiteral("www.gh-parts.example")},
        {90, QStringLiteral("www.sbs-auto.example")},
        {91, QStringLiteral("www.master-sport.example")},
        {92, QStringLiteral("www.lkq-vpom.example")},
        {93, QStringLiteral("www.avz-autoteile.example")},
        {94, QStringLiteral("www.moto-profil.example")},
        {95, QStringLiteral("www.wessels-mueller.example")},
    };
    return hosts;
}

// Kinds whose provider link is built with http; getAnbieterUrl() uses https for the others.
bool hatHttpAnbieter(int typ)
{
    return typ == 31 || typ == 46 || typ == 75 || typ == 91;
}

// Kinds for which a delivery fee is mandatory. isZustellGebuehrOptional() is simply the absence
// from this set, so a kind entered here must not also be one of the elective kinds below.
const QSet<int> &zustellGebuehrPflicht()
{
    static const QSet<int> kinds = {2, 6, 7, 10, 11, 12, 13, 14, 15, 19, 20, 21, 27, 28, 29, 31, 36, 39, 40,
                                    43, 46, 52, 55, 57, 60, 63, 64, 70, 76, 77, 78, 80, 81, 82, 84, 86,
                                    87, 92, 95};
    return kinds;
}

// Kinds that know a delivery fee but can do without it. Together with the mandatory set they make
// up the answer of hatZustellGebuehr().
bool isZustellGebuehrWahl(int typ)
{
    return typ == 25 || typ == 68;
}

// Kinds whose available delivery fees the server names only at ordering time.
bool isZustellGebuehrErstBeiBestellung(int typ)
{
    // Each kind listed here is also a mandatory or an elective one. Keep it so when adding a kind:
    // getZustellGebuehrIcon() asks hatZustellGebuehr() first, and a kind unknown there gets no
    // icon and never reaches this test.
    static const QSet<int> kinds = {6, 10, 12, 25, 31, 36, 52, 55, 68, 81};
    return kinds.contains(typ);
}

} // namespace

// --- Option ------------------------------------------------------------------

OnlineSystemDaten::Option::Option(const QString &labeltext)
    : labeltext(labeltext)
{
}

// Writes a flat object without nested arrays: the lists become numbered key and value pairs. A
// choice list of (3, "A") and (7, "B") gives auswahlliste_key0 = 3, auswahlliste_value0 = "A",
// auswahlliste_key1 = 7 and auswahlliste_value1 = "B". The numbering must start at 0 and have no
// gaps, because fromJson() stops at the first gap.
QJsonObject OnlineSystemDaten::Option::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("labeltext"), labeltext);
    json.insert(QStringLiteral("max_width"), max_width);
    json.insert(QStringLiteral("hinweistext"), hinweistext);
    json.insert(QStringLiteral("optional"), optional);
    json.insert(QStringLiteral("integer_min"), integer_min);
    json.insert(QStringLiteral("integer_max"), integer_max);
    // Only the pattern text is stored; options set on the expression are not part of the JSON.
    json.insert(QStringLiteral("regexp"), regexp.pattern());
    json.insert(QStringLiteral("passwort_echomode"), passwort_echomode);
    for (int i = 0; i < auswahlliste.size(); ++i) {
        json.insert(QStringLiteral("auswahlliste_key") + QString::number(i), auswahlliste.at(i).first);
        json.insert(QStringLiteral("auswahlliste_value") + QString::number(i), auswahlliste.at(i).second);
    }
    json.insert(QStringLiteral("auswahlliste_default_index"), auswahlliste_default_index);
    for (int i = 0; i < bekannte_server.size(); ++i) {
        json.insert(QStringLiteral("bekannte_server_key") + QString::number(i), bekannte_server.at(i).first);
        json.insert(QStringLiteral("bekannte_server_value") + QString::number(i), bekannte_server.at(i).second);
    }
    return json;
}

// Replaces the content of the option completely. Keys that are missing fall back to empty text, 0
// or false, with the default index of the choice list as the exception.
void OnlineSystemDaten::Option::fromJson(const QJsonObject &json)
{
    labeltext = text(json, QStringLiteral("labeltext"));
    max_width = json.value(QStringLiteral("max_width")).toInt();
    hinweistext = text(json, QStringLiteral("hinweistext"));
    optional = json.value(QStringLiteral("optional")).toBool();
    integer_min = json.value(QStringLiteral("integer_min")).toInt();
    integer_max = json.value(QStringLiteral("integer_max")).toInt();
    regexp.setPattern(text(json, QStringLiteral("regexp")));
    passwort_echomode = json.value(QStringLiteral("passwort_echomode")).toBool();
    // Falls back to -1, which is no list index, so a missing default stays distinct from 0, the
    // first entry.
    auswahlliste_default_index = json.value(QStringLiteral("auswahlliste_default_index")).toInt(-1);

    // Each list runs from index 0 up to the first index without a key.
    auswahlliste.clear();
    // The loop depends on the presence of the key only. A key whose value is not a number is read
    // as 0 and the list goes on, and a missing value text gives an entry with empty text.
    for (int i = 0;; ++i) {
        const QString key = QStringLiteral("auswahlliste_key") + QString::number(i);
        if (!json.contains(key))
            break;
        auswahlliste.append(qMakePair(json.value(key).toInt(),
                                      text(json, QStringLiteral("auswahlliste_value") + QString::number(i))));
    }
    // Emptied first, like the choice list, so that reading into an option already in use does not
    // append to its old entries.
    bekannte_server.clear();
    for (int i = 0;; ++i) {
        const QString key = QStringLiteral("bekannte_server_key") + QString::number(i);
        if (!json.contains(key))
            break;
        bekannte_server.append(qMakePair(text(json, key),
                                         text(json, QStringLiteral("bekannte_server_value") + QString::number(i))));
    }
}

// --- Record ------------------------------------------------------------------

OnlineSystemDaten::OnlineSystemDaten(const QJsonDocument &json)
{
    fromJson(json);
}

// Overwrites the stored fields directly instead of calling the setters, so loading does not set
// m_geaendert. A document that is not an object yields an empty object and therefore a blank
// record of kind 0; no error is reported.
void OnlineSystemDaten::fromJson(const QJsonDocument &document)
{
    const QJsonObject json = document.object();
    m_typ = json.value(keyTyp).toInt();
    // simplified() also reduces inner runs of white space, so " Shop   A " becomes "Shop A". The
    // other texts that are cleaned here only lose their outer blanks.
    m_beschreibung = text(json, keyBeschreibung).simplified();
    m_benutzername = text(json, keyBenutzername).trimmed();
    m_kundennummer = text(json, keyKundennummer).trimmed();
    m_passwort = text(json, keyPasswort);
    m_server = text(json, keyServer).trimmed();
    m_ssl = json.value(keySsl).toBool();
    m_url = urlFromText(text(json, keyUrl));
    m_string1 = text(json, keyString1).trimmed();
    m_string2 = text(json, keyString2).trimmed();
    m_string3 = text(json, keyString3).trimmed();
    m_string4 = text(json, keyString4).trimmed();
    m_auswahl1 = json.value(keyAuswahl1).toInt();
    m_auswahl2 = json.value(keyAuswahl2).toInt();
    m_bool1 = json.value(keyBool1).toBool();
    m_bool2 = json.value(keyBool2).toBool();
    m_integer1 = json.value(keyInteger1).toInt();
    m_integer2 = json.value(keyInteger2).toInt();
    m_lieferadressid = text(json, keyLieferAdressId).trimmed();
    m_rechnungsadressid = text(json, keyRechnungsAdressId).trimmed();
    // The certificate is binary and JSON holds only text, so it travels as Base64, whose
    // characters all fit into Latin-1. toJson() does the reverse.
    m_zertifikat = QByteArray::fromBase64(text(json, keyZertifikat).toLatin1());
    m_filialids.clear();
    // A missing or differently typed entry gives an empty array and so an empty list. An element
    // that is not a number is kept as id 0 rather than skipped.
    const QJsonArray filialen = json.value(keyFilialIds).toArray();
    for (const QJsonValue &id : filialen)
        m_filialids.append(id.toInt());
}

// Besides saving, this is the normal form operator==() compares. A field left out here would be
// lost on saving and would also stop counting as a difference. The cleaning is repeated here
// because some setters store their text as given.
QJsonDocument OnlineSystemDaten::toJson() const
{
    QJsonArray filialen;
    for (int id : m_filialids)
        filialen.append(id);

    QJsonObject json;
    json.insert(keyTyp, m_typ);
    json.insert(keyBeschreibung, m_beschreibung.simplified());
    json.insert(keyBenutzername, m_benutzername.trimmed());
    json.insert(keyKundennummer, m_kundennummer.trimmed());
    json.insert(keyPasswort, m_passwort);
    json.insert(keyServer, m_server.trimmed());
    json.insert(keySsl, m_ssl);
    json.insert(keyUrl, m_url.toString());
    json.insert(keyString1, m_string1.trimmed());
    json.insert(keyString2, m_string2.trimmed());
    json.insert(keyString3, m_string3.trimmed());
    json.insert(keyString4, m_string4.trimmed());
    json.insert(keyAuswahl1, m_auswahl1);
    json.insert(keyAuswahl2, m_auswahl2);
    json.insert(keyBool1, m_bool1);
    json.insert(keyBool2, m_bool2);
    json.insert(keyInteger1, m_integer1);
    json.insert(keyInteger2, m_integer2);
    json.insert(keyLieferAdressId, m_lieferadressid.trimmed());
    json.insert(keyRechnungsAdressId, m_rechnungsadressid.trimmed());
    json.insert(keyZertifikat, QString::fromLatin1(m_zertifikat.toBase64()));
    json.insert(keyFilialIds, filialen);
    return QJsonDocument(json);
}

bool OnlineSystemDaten::operator==(const OnlineSystemDaten &other) const
{
    // Comparing the kinds first avoids building two JSON documents when they already differ.
    // Otherwise the normalised forms decide: two records whose server differs only by a trailing
    // blank are equal. m_geaendert is not in the JSON and plays no part.
    return m_typ == other.m_typ && toJson() == other.toJson();
}

// Sorts by description, then by kind. Records that agree in both are equivalent for sorting even
// when operator==() tells them apart, for example by user name, so a container keyed on this order
// would hold only one of them.
bool OnlineSystemDaten::operator<(const OnlineSystemDaten &other) const
{
    if (m_beschreibung < other.m_beschreibung)
        return true;
    if (other.m_beschreibung < m_beschreibung)
        return false;
    return m_typ < other.m_typ;
}

void OnlineSystemDaten::setTyp(Typ typ) { change(m_typ, typ); }
// The text is cleaned before it goes to change(), so a new value that differs only in surplus
// blanks arrives there in the same form that toJson() writes.
void OnlineSystemDaten::setBeschreibung(const QString &beschreibung) { change(m_beschreibung, beschreibung.simplified()); }
void OnlineSystemDaten::setBenutzername(const QString &benutzername) { change(m_benutzername, benutzername.trimmed()); }
void OnlineSystemDaten::setKundennummer(const QString &kundennummer) { change(m_kundennummer, kundennummer.trimmed()); }
void OnlineSystemDaten::setPasswort(const QString &passwort) { change(m_passwort, passwort.trimmed()); }

// Server and SSL flag are set as a pair. Either one differing counts as a change, so switching SSL
// on for the same server marks the record, while passing the present values again leaves
// m_geaendert as it was.
void OnlineSystemDaten::setServer(const QString &server, bool ssl)
{
    const QString neu = server.trimmed();
    if (neu == m_server && ssl == m_ssl)
        return;
    m_server = neu;
    m_ssl = ssl;
    m_geaendert = true;
}

// Goes through the same conversion as loading, so a typed address and a saved one end up in the
// same form.
void OnlineSystemDaten::setUrl(const QString &url) { change(m_url, urlFromText(url)); }
// This and the three setters after it pass the text on untrimmed. toJson() trims it, so outer
// blanks are not saved and do not count in operator==().
void OnlineSystemDaten::setString1(const QString &text) { change(m_string1, text); }
void OnlineSystemDaten::setString2(const QString &text) { change(m_string2, text); }
void OnlineSystemDaten::setString3(const QString &text) { change(m_string3, text); }
void OnlineSystemDaten::setString4(const QString &text) { change(m_string4, text); }
void OnlineSystemDaten::setAuswahl1(int auswahl) { change(m_auswahl1, auswahl); }
void OnlineSystemDaten::setAuswahl2(int auswahl) { change(m_auswahl2, auswahl); }
void OnlineSystemDaten::setBool1(bool wert) { change(m_bool1, wert); }
void OnlineSystemDaten::setBool2(bool wert) { change(m_bool2, wert); }
void OnlineSystemDaten::setInteger1(int wert) { change(m_integer1, wert); }
void OnlineSystemDaten::setInteger2(int wert) { change(m_integer2, wert); }
// As with the free strings, both address ids are passed on as given and trimmed by toJson().
void OnlineSystemDaten::setLieferAdressId(const QString &id) { change(m_lieferadressid, id); }
void OnlineSystemDaten::setRechnungsAdressId(const QString &id) { change(m_rechnungsadressid, id); }
void OnlineSystemDaten::setZertifikat(const QByteArray &zertifikat) { change(m_zertifikat, zertifikat); }
void OnlineSystemDaten::setFilialIds(const QList<int> &ids) { change(m_filialids, ids); }

// --- Catalogue ---------------------------------------------------------------

QString OnlineSystemDaten::getTypName(Typ typ)
{
    // Guards the table access below. Kinds outside 1 to 95, including 0 and 96, have no name and
    // give a null text.
    if (typ < 1 || typ > letzterTyp)
        return QString();
    // The table starts at 0 and the kinds at 1. Kind 74 therefore reads index 73, "Materom", and
    // since its status is expiring the result is "Materom [auslaufend]". Retired and loopback
    // kinds keep the plain name.
    QString name = QString::fromUtf8(typNamen[typ - 1]);
    const int status = getTypStatus(typ);
    if (status == TypStatusInEntwicklung)
        name += QStringLiteral(" [noch in Entwicklung]");
    else if (status == TypStatusAuslaufend)
        name += QStringLiteral(" [auslaufend]");
    return name;
}

// Lists only the exceptions. A number not named here counts as active, even one beyond the table
// such as 97, so an active status does not prove that the kind exists; getTypName() returns an
// empty text for such a number.
int OnlineSystemDaten::getTypStatus(Typ typ)
{
    switch (typ) {
    case 0:
    case 96:
        return TypStatusKeinSystem;
    case 61:
    case 81:
        return TypStatusLoopback;
    case 1: case 3: case 5: case 8: case 15: case 18: case 20: case 23: case 24: case 26: case 30:
    case 32: case 33: case 38: case 47: case 48: case 51: case 53: case 65: case 76: case 88:
        return TypStatusAusgemustert;
    case 41: case 66: case 89: case 94: case 95:
        return TypStatusInEntwicklung;
    case 74:
        return TypStatusAuslaufend;
    default:
        return TypStatusAktiv;
    }
}

QUrl OnlineSystemDaten::getAnbieterUrl(Typ typ)
{
    const int status = getTypStatus(typ);
    // Only active, developing and expiring kinds get a link. Retired kinds, loopback systems and
    // the numbers 0 and 96 leave here whatever the host table says.
    if (status != TypStatusAktiv && status != TypStatusInEntwicklung && status != TypStatusAuslaufend)
        return QUrl();
    // value() gives an empty text for a kind without an entry, such as 4, and the check below
    // turns that into an empty URL instead of a bare scheme.
    const QString host = anbieterHosts().value(typ);
    if (host.isEmpty())
        return QUrl();
    const QString scheme = hatHttpAnbieter(typ) ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl::fromUserInput(scheme + QStringLiteral("://") + host);
}

bool OnlineSystemDaten::hatZustellGebuehr(Typ typ)
{
    return zustellGebuehrPflicht().contains(typ) || isZustellGebuehrWahl(typ);
}

// Also true for kinds that know no delivery fee at all, such as 4. Ask hatZustellGebuehr() as well
// to tell "may be left out" from "does not exist".
bool OnlineSystemDaten::isZustellGebuehrOptional(Typ typ)
{
    return !zustellGebuehrPflicht().contains(typ);
}

// Gives logos for three kinds only; callers must expect a kind to be missing from the map. The
// images are made once per requested height and kept for the life of the program, so each
// different height adds a lasting entry.
QMap<OnlineSystemDaten::Typ, TzImage> OnlineSystemDaten::getTypLogos(int hoehe)
{
    static QMutex lock;
    static QHash<int, QMap<Typ, TzImage>> logosNachHoehe;
    // Held until the result has been copied, because an insert by another thread could otherwise
    // invalidate the iterator. The mutex is not recursive, so the image loading below must not
    // lead back into this function.
    QMutexLocker locker(&lock);
    auto it = logosNachHoehe.find(hoehe);
    if (it == logosNachHoehe.end()) {
        QMap<Typ, TzImage> logos;
        logos.insert(68, TzImage(Tz::getImage(Tz::IconKesvan, hoehe)));
        logos.insert(6, TzImage(Tz::getImage(Tz::IconPelmora, hoehe)));
        logos.insert(4, TzImage(Tz::getImage(Tz::IconImport, hoehe)));
        // insert() returns the iterator of the new entry, so a hit and a miss share the same
        // return below.
        it = logosNachHoehe.insert(hoehe, logos);
    }
    return *it;
}

// Rates a delivery fee text for display. Kind 4 has no fee and gets no icon; kind 6 gets the
// warning whatever the text; for kind 2 the text must be in the set of known fees to get the OK
// icon, otherwise it gets the error icon.
Tz::Icon OnlineSystemDaten::getZustellGebuehrIcon(Typ typ, const QString &zustellGebuehr,
                                                  const QSet<QString> &bekannteZustellGebuehren)
{
    if (!hatZustellGebuehr(typ))
        return Tz::IconKeins;
    // Must come before the lookup: for these kinds the fees are not known in advance, so a text
    // missing from the set proves nothing and must not be shown as an error.
    if (isZustellGebuehrErstBeiBestellung(typ))
        return Tz::IconWarnung;
    // The match is exact, including case and blanks.
    return bekannteZustellGebuehren.contains(zustellGebuehr) ? Tz::IconOk : Tz::IconFehler;
}

// Explains the three icons getZustellGebuehrIcon() can show; the case without an icon has no row,
// so both must be changed together. The list is built anew on each call and so follows the
// translator installed at that time. The German texts are the lookup keys, and changing one
// detaches it from its translation.
QList<QPair<Tz::Icon, QString>> OnlineSystemDaten::getZustellGebuehrLegende()
{
    return {
        {Tz::IconOk, QCoreApplication::translate("Tz", "Die Zustellgebühr ist beim gewählten Online-System bekannt "
                                                "und wird vom Server akzeptiert.")},
        {Tz::IconWarnung, QCoreApplication::translate("Tz", "Die korrekte Schreibweise muss am Multiplexer-Server sichergestellt "
                                                "werden, da die verfügbaren Zustellgebühren bei diesem Online-System "
                                                "erst zum Bestellzeitpunkt vom Server geliefert werden.")},
        {Tz::IconFehler, QCoreApplication::translate("Tz", "Die Zustellgebühr ist beim Online-System unbekannt und wird vom "
                                                "Server nicht akzeptiert.")},
    };
}

// --- Multiplexer supplier settings --------------------------------------------

void MultiplexerLieferantEinstellungen::setZustellGebuehren(const QList<QPair<int, QString>> &gebuehren)
{
    // Compares addresses, not contents: it only catches the object's own list being passed back
    // in. An equal but separate list is assigned normally.
    if (&gebuehren == &m_zustellGebuehren)
        return;
    m_zustellGebuehren = gebuehren;
}

void MultiplexerLieferantEinstellungen::setZustellGebuehrLinks(const QList<QPair<int, int>> &links)
{
    m_zustellGebuehrLinks = links;
}

void MultiplexerLieferantEinstellungen::setHinweis(const QString &hinweis)
{
    // Trimmed on the way in, so outer blanks affect neither equality nor the sort order, which
    // both use this text.
    m_hinweis = hinweis.trimmed();
}

void MultiplexerLieferantEinstellungen::setEinspeiser(const QMap<int, QString> &einspeiser)
{
    m_einspeiser = einspeiser;
}

bool MultiplexerLieferantEinstellungen::operator==(const MultiplexerLieferantEinstellungen &other) const
{
    return m_zustellGebuehrLinks == other.m_zustellGebuehrLinks && m_hinweis == other.m_hinweis
           && m_einspeiser == other.m_einspeiser;
}

// Only the note decides the order. Settings with the same note are equivalent for sorting even
// when their links or feeders differ, so their relative order is kept only by a stable sort.
bool MultiplexerLieferantEinstellungen::operator<(const MultiplexerLieferantEinstellungen &other) const
{
    return m_hinweis < other.m_hinweis;
}
