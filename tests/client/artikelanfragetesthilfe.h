#pragma once

// The article-request tab against the loopback ordering server: a small
// article catalogue that the server searches as the real one does (from the
// start of the number, exactly, by id, substitutes of an id), and the
// settings of a new user.

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/client/positionstesthilfe.h"
#include "tests/support/testpelmoraserver.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace AnfrageTest {

// One article of the catalogue: its attributes and children without id and
// query index.
struct Eintrag
{
    QString attribute;
    QString kinder;
    // Substitutes the server names when asked for them.
    QList<int> ersatz;
    // Asked for by id the server answers with these attributes instead (an
    // article it prices only then).
    QString attributePerId;
    QString kinderPerId;
};

class Katalog
{
public:
    void add(int id, const Eintrag &eintrag) { m_artikel.insert(id, eintrag); }
    void clear() { m_artikel.clear(); }

    QString artikelXml(int id, int index, bool perId) const
    {
        const Eintrag eintrag = m_artikel.value(id);
        const QString attribute =
            perId && !eintrag.attributePerId.isEmpty() ? eintrag.attributePerId : eintrag.attribute;
        const QString kinder = perId && !eintrag.kinderPerId.isEmpty() ? eintrag.kinderPerId : eintrag.kinder;
        return QStringLiteral(R"(<artikel anfrageid="%1" id="%2" %3>%4</artikel>)")
            .arg(index)
            .arg(id)
            .arg(attribute, kinder);
    }

    QString nummer(int id) const
    {
        QDomDocument dokument;
        dokument.setContent(artikelXml(id, 0, false));
        return dokument.documentElement().attribute(QStringLiteral("artikelnummer"));
    }

    TestPelmoraServer::Antwort antwort(const TestPelmoraServer::Empfang &empfang) const
    {
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        QString xml = QStringLiteral("<artikelliste>");
        for (const int index : anfrage.getIndizes()) {
            const int typ = anfrage.getSuchTyp(index);
            if (typ == PelmoraArtikelAnfrage::ArtikelId) {
                const int id = anfrage.getArtikelID(index);
                if (!m_artikel.contains(id))
                    continue;
                xml += artikelXml(id, index, true);
                if (anfrage.getErsatzartikelSuche(index)) {
                    for (int ersatz : m_artikel.value(id).ersatz)
                        xml += artikelXml(ersatz, index, true);
                }
                continue;
            }
            const QString muster = anfrage.getSuchmuster(index).toUpper();
            for (auto it = m_artikel.constBegin(); it != m_artikel.constEnd(); ++it) {
                const QString nr = nummer(it.key()).toUpper();
                if (muster.isEmpty())
                    continue;
                if (typ == PelmoraArtikelAnfrage::Exaktsuche ? nr == muster : nr.startsWith(muster))
                    xml += artikelXml(it.key(), index, false);
            }
        }
        return TestPelmoraServer::Antwort::mitInhalt(xml + QStringLiteral("</artikelliste>"));
    }

private:
    QMap<int, Eintrag> m_artikel;
};

// An ordinary article: 19 % VAT, a price tier at the unit price, stock at the
// default branch 1, plus the extra attributes and children.
inline Eintrag artikel(const QString &nummer, const QString &beschreibung, const QString &netto, int bestand,
                       const QString &extra = QString(), const QString &kinder = QString())
{
    const double n = QString(netto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const QString brutto = QLocale(QLocale::German).toString(n * 1.19, 'f', 2);
    Eintrag eintrag;
    eintrag.attribute = QStringLiteral(R"(artikelnummer="%1" beschreibung="%2" hersteller="Mann" mwst="19" %3)")
                            .arg(nummer, beschreibung, extra);
    eintrag.kinder =
        QStringLiteral(R"(<lagerinfo filialid="1" filialname="Linz" bestand="%1" ersatzbestand="%2" status="%3" )"
                       R"(standard="T"/><staffel menge="1" nettopreis="%4" bruttopreis="%5"/>)")
            .arg(bestand)
            .arg(bestand + 3)
            .arg(bestand > 0 ? QStringLiteral("ja") : QStringLiteral("nein"), netto, brutto)
        + kinder;
    return eintrag;
}

// A new user's display settings, the configuration with stock shown when
// short and sales prices, and the server's profile as the current one.
inline void einstellungen(const TestPelmoraServer &server, const QString &kordo = QString(),
                          const QString &verhalten = QStringLiteral("bestand=\"nur_bei_mangel\""))
{
    PositionsTest::standardEinstellungen();
    KordoSettings::instance()->setBestaendeAnzeigen(true);
    WarenkorbTest::setProfilFuer(server);
    WarenkorbTest::setConfig(
        QStringLiteral(R"(<verhalten %1/><kordo><verkaufspreis show="T"/><kontakt show="T" firma="%2"/>%3</kordo>)")
            .arg(verhalten, ReiterTest::kFirma, kordo));
}

} // namespace AnfrageTest
