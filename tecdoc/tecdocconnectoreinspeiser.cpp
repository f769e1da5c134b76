// The reference data of TecDocConnector: data suppliers with their logos and
// addresses, the languages of the service with the connector's catalogue
// language, and the version of the suppliers' data.

#include "tecdoc/tecdocconnector.h"

#include "tecdoc/tecdocjson.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/import/sprache.h"
#include "utils/tzlog.h"
#include "utils/tztexts.h"

#include <QPointer>

// Loads the suppliers on first use and fills three maps from one answer: name to id, id to logo
// and id to name. A non-empty name map is the mark for "loaded", so after a failure, or an answer
// without entries, the next call asks again.
bool TecDocConnector::ensureEinspeiserLoaded()
{
    if (!m_einspeiserIds.isEmpty())
        return true;
    // Not read: asked for again outside the run (Bilderlauf).
    if (isBilderlaufVerlassen())
        return false;

    QJsonObject parameter;
    parameter.insert(QStringLiteral("articleCountry"), getLandCode());
    parameter.insert(QStringLiteral("includeDataSupplierLogo"), true);
    bool ok = false;
    // sendRequest() is virtual, so in a TecDocConnectorCache this answer can come from the local
    // table.
    const QJsonDocument antwort = sendRequest(ok, createAnfrage(GetBrands, parameter));
    // A failed exchange may have ended with the connector itself.
    if (!ok)
        return false;

    const QJsonArray eintraege = getAntwortArray(antwort, QStringList());
    for (const QJsonValue &wert : eintraege) {
        const QJsonObject eintrag = wert.toObject();
        // The upper-case name is the key, so names that differ only in case count as the same
        // supplier.
        const QString name = TecDocJson::getString(eintrag, QStringLiteral("mfrName")).toUpper();
        const int id = TecDocJson::getInt(eintrag, QStringLiteral("dataSupplierId"));
        const QUrl logo = QUrl::fromUserInput(
            eintrag.value(QStringLiteral("dataSupplierLogo")).toObject().value(QStringLiteral("imageURL200")).toString());

        // The first entry of a name wins. If "Abc" comes with id 10 and later "ABC" with id 20,
        // the second is logged and skipped in all three maps, and getEinspeiserName(20) finds
        // nothing.
        const auto vorhanden = m_einspeiserIds.constFind(name);
        if (vorhanden != m_einspeiserIds.constEnd()) {
            Tz::logError(QString::fromLatin1(Q_FUNC_INFO),
                         QStringLiteral("Der Einspeiser %1 mit Einspeiser-ID %2 ist bereits mit der Einspeiser-ID %3 "
                                        "vorhanden. Der doppelte Eintrag wird daher ignoriert.")
                             .arg(name)
                             .arg(id)
                             .arg(vorhanden.value()));
            continue;
        }
        m_einspeiserIds.insert(name, id);
        m_einspeiserLogoUrls.insert(id, logo);
        m_einspeiserNamen.insert(id, name);
    }
    return ok;
}

QList<QPair<int, QString>> TecDocConnector::getEinspeiser(bool &ok)
{
    ok = ensureEinspeiserLoaded();
    QList<QPair<int, QString>> einspeiser;
    if (!ok)
        return einspeiser;
    for (auto it = m_einspeiserIds.constBegin(); it != m_einspeiserIds.constEnd(); ++it)
        einspeiser << qMakePair(it.value(), it.key());
    return einspeiser;
}

// May send a request when the suppliers are not loaded yet. An unknown id and a failed load both
// give an empty name.
QString TecDocConnector::getEinspeiserName(int einspeiserId)
{
    if (!ensureEinspeiserLoaded())
        return QString();
    return m_einspeiserNamen.value(einspeiserId);
}

// Asks for one supplier on each call and keeps nothing in the connector. The result is keyed by
// the address type; when a type occurs twice, the later address replaces the earlier one.
QMap<int, QJsonObject> TecDocConnector::getEinspeiserAdressen(bool &ok, int einspeiserId)
{
    QMap<int, QJsonObject> adressen;
    ok = false;
    if (einspeiserId < 1)
        return adressen;

    QJsonObject parameter;
    parameter.insert(QStringLiteral("articleCountry"), getLandCode());
    parameter.insert(QStringLiteral("dataSupplierIds"), einspeiserId);
    parameter.insert(QStringLiteral("includeAddressDetails"), true);
    const QJsonArray eintraege = sendAnfrage(ok, GetBrands, parameter);
    // ok stays as sendAnfrage() left it, so an empty map alone does not tell whether the request
    // failed.
    if (eintraege.isEmpty())
        return adressen;

    // One id was asked for, so only the first entry is read.
    const QJsonArray details = eintraege.first().toObject().value(QStringLiteral("addressDetails")).toArray();
    for (const QJsonValue &wert : details) {
        const QJsonObject adresse = wert.toObject();
        adressen.insert(TecDocJson::getInt(adresse, QStringLiteral("addressType")), adresse);
    }
    return adressen;
}

QUrl TecDocConnector::getEinspeiserWebseite(bool &ok, int einspeiserId)
{
    if (einspeiserId < 1)
        return QUrl();
    ok = false;
    const QMap<int, QJsonObject> adressen = getEinspeiserAdressen(ok, einspeiserId);
    // Only the address of type 1 is looked at. When it is absent or has no web address the URL is
    // empty while ok still reports the request, so callers have to check both.
    const auto adresse = adressen.constFind(1);
    if (adresse == adressen.constEnd())
        return QUrl();
    QString text = TecDocJson::toText(adresse.value().value(QStringLiteral("wwwURL")));
    if (text.isEmpty())
        return QUrl();
    if (!text.startsWith(QLatin1String("http")))
        text.prepend(QStringLiteral("http://"));
    return QUrl::fromUserInput(text);
}

QStringList TecDocConnector::getSprachen()
{
    // The list is asked for once and then kept. A failure leaves it empty, so the next call tries
    // again.
    if (m_sprachen.isEmpty()) {
        bool ok = false;
        const QJsonDocument antwort = sendRequest(ok, createAnfrage(GetLanguages, QJsonObject()));
        if (!ok)
            return QStringList();
        const QJsonArray eintraege = getAntwortArray(antwort, QStringList());
        // Lower case, because setSpracheAlpha3() compares with lower-case codes.
        for (const QJsonValue &wert : eintraege)
            m_sprachen << TecDocJson::getString(wert.toObject(), QStringLiteral("languageCode")).toLower();
    }
    return m_sprachen;
}

QStringList TecDocConnector::getSprachenAlpha3()
{
    QStringList codes;
    const QStringList sprachen = getSprachen();
    for (const QString &sprache : sprachen) {
        const QString alpha3 = Sprache::getAlpha3(sprache);
        // Languages without a three-letter code are left out, so positions in this list need not
        // match those in getSprachen().
        if (alpha3.size() == 3)
            codes << alpha3;
    }
    return codes;
}

// Chooses the catalogue language in steps: the wanted one if the service offers it, then the
// standard language, then the first one offered. With "en" and "fr" offered and the standard
// language missing, a request for Italian ends at "en". A code that is not three characters long
// changes nothing.
void TecDocConnector::setSpracheAlpha3(const QString &alpha3)
{
    if (alpha3.size() != 3)
        return;
    const QString alpha2 = Sprache::getAlpha2FromAlpha3(alpha3).toLower();
    QPointer<TecDocConnector> self(this);
    const QStringList angeboten = getSprachen();
    // The connector may have gone while the language list was asked for.
    if (!self)
        return;
    if (angeboten.contains(alpha2)) {
        m_sprache = alpha2;
        return;
    }

    const QString signatur = QString::fromLatin1(Q_FUNC_INFO);
    Tz::logWarning(signatur, QStringLiteral("Ungültiger TecDoc-Sprachcode ") + alpha2
                                 + QStringLiteral("; vorhanden sind: ") + Tz::joinStringList(angeboten, true));
    const QString deutsch = Sprache::getAlpha2FromAlpha3(getStandardSprache()).toLower();
    // When the wanted code has no two-letter form and the standard language is not offered either,
    // neither branch applies and m_sprache keeps its value.
    if (angeboten.contains(deutsch)) {
        Tz::logWarning(signatur, QStringLiteral("Es wird die Sprache ") + deutsch + QStringLiteral(" verwendet"));
        m_sprache = deutsch;
    } else if (!alpha2.isEmpty()) {
        // An empty list means that there is nothing to check against, as after a failed query; the
        // standard language is then taken unchecked.
        if (angeboten.isEmpty()) {
            Tz::logWarning(signatur, QStringLiteral("Es wird Deutsch verwendet"));
            m_sprache = deutsch;
        } else {
            Tz::logWarning(signatur, QStringLiteral("Es wird die Sprache ") + angeboten.first()
                                         + QStringLiteral(" verwendet"));
            m_sprache = angeboten.first();
        }
    }
}

QString TecDocConnector::getSpracheAlpha3() const
{
    const QString alpha3 = Sprache::getAlpha3(m_sprache);
    // Covers a catalogue language that has no three-letter code, so callers do not get an empty
    // one.
    return alpha3.isEmpty() ? getStandardSprache() : alpha3;
}

QString TecDocConnector::getDatenVersion(bool &ok)
{
    const QJsonDocument anfrage = createAnfrage(GetVersion, QJsonObject());
    // The qualified call is not virtual: it goes past an override such as the one in
    // TecDocConnectorCache and straight to the base class.
    const QJsonDocument antwort = isVersionDirekt() ? TecDocConnector::sendRequest(ok, anfrage)
                                                    : sendRequest(ok, anfrage);
    const QJsonObject objekt = antwort.object();
    // An answer without content is returned before m_settings is touched, with ok as the request
    // left it.
    if (objekt.isEmpty())
        return QString();

    const QString version = TecDocJson::toText(objekt.value(QStringLiteral("supplierDataVersion"))).trimmed();
    if (version.isEmpty()) {
        Tz::logError(QStringLiteral("Keine Datenversion erhalten"));
        // A filled answer without a version counts as a failure even though the exchange
        // succeeded. It also switches the answer cache off in the settings and saves that, so the
        // effect goes beyond this call.
        ok = false;
        if (m_settings) {
            m_settings->setCache(false);
            m_settings->save();
        }
    }
    return version;
}
