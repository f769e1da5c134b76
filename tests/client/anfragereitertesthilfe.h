#pragma once

// Shared pieces of the tests of the article-request tab's sending, import and
// export: a loopback server that also looks articles up, baskets filled the
// way the lookup road fills them, and the tab's widgets found by name.

#include "client/widkordoartikelanfrage.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelliste.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"

#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace AnfrageReiterTest {

using Antwort = TestPelmoraServer::Antwort;

// One article of the test catalogue: 10,00 net, 11,90 gross, list price
// 12,00, calculated by the server, so that the lookup road adds it at once.
inline QString artikelXml(int index, int id, const QString &nummer, const QString &extra = QString(),
                          const QString &kinder = QString())
{
    return QStringLiteral(R"(<artikel anfrageid="%1" id="%2" artikelnummer="%3" beschreibung="Teil %3" )"
                          R"(hersteller="Acme" einspeiserid="30" eancode="40%2" mwst="19" paketfaehig="T" )"
                          R"(listenpreis="12,00" kalkuliert="T" %4>)"
                          R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>%5</artikel>)")
        .arg(index)
        .arg(id)
        .arg(nummer, extra, kinder);
}

// The order the server makes of an order request, as it lists it among the
// pending documents: of customer 4711, made now, with every line sent.
inline QString angelegterAuftrag(int id, const TestPelmoraServer::Empfang &empfang)
{
    QString positionen;
    const QDomNodeList liste = empfang.inhalt.documentElement().elementsByTagName(QStringLiteral("position"));
    for (int i = 0; i < liste.size(); ++i) {
        const QDomElement p = liste.at(i).toElement();
        positionen += QStringLiteral(R"(<position id="%1" typ="artikel" status="bestellt" artikelid="%2" )"
                                     R"(artikelnummer="%3" menge="%4"/>)")
                          .arg(7000 + i)
                          .arg(p.attribute(QStringLiteral("artikelid")), p.attribute(QStringLiteral("artikelnummer")),
                               p.attribute(QStringLiteral("menge")));
    }
    return QStringLiteral(R"(<beleg typ="auftrag" id="%1" belegnummer="A-%1" kundennummer="4711" )"
                          R"(erstellt="%2">%3</beleg>)")
        .arg(id)
        .arg(TzClock::jetzt().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), positionen);
}

// The order server of the order dialog tests, which also answers article
// queries: every number and every EAN is a known article (an EAN alone
// gives the number "EAN-" and the code), the same number always the same id.
class AnfrageServer : public BestellTest::BestellServer
{
public:
    AnfrageServer()
    {
        weitere = [this](const Empfang &empfang) {
            if (empfang.requestKey != QLatin1String("artikelanfrage"))
                return Antwort::mitInhalt(QString());
            const int nummer = artikelAnfragen.size();
            artikelAnfragen << anfrageAus(empfang);
            if (artikelAusgang.contains(nummer))
                return artikelAusgang.value(nummer);
            QString xml;
            const PelmoraArtikelAnfrage anfrage = artikelAnfragen.last();
            const auto artikel = [this, &xml](int index, const QString &artikelnummer) {
                if (!ids.contains(artikelnummer))
                    ids.insert(artikelnummer, 100 + ids.size());
                xml += artikelXml(index, ids.value(artikelnummer), artikelnummer, extra.value(artikelnummer),
                                  kinder.value(artikelnummer));
            };
            for (const int index : anfrage.getIndizes()) {
                QString artikelnummer = anfrage.getSuchmuster(index);
                // Asked by id: the article of that id, and its substitutes
                // when they are asked for.
                if (anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::ArtikelId) {
                    artikelnummer = ids.key(anfrage.getArtikelID(index));
                    if (artikelnummer.isEmpty())
                        continue;
                    artikel(index, artikelnummer);
                    if (anfrage.getErsatzartikelSuche(index)) {
                        for (const QString &weiterer : ersatz.value(artikelnummer))
                            artikel(index, weiterer);
                    }
                    continue;
                }
                if (artikelnummer.isEmpty())
                    artikelnummer = QStringLiteral("EAN-") + anfrage.getEanCode(index);
                if (unbekannt.contains(artikelnummer))
                    continue;
                artikel(index, artikelnummer);
                for (const QString &weiterer : mehrere.value(artikelnummer))
                    artikel(index, weiterer);
            }
            Antwort antwort =
                Antwort::mitInhalt(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
            antwort.verzoegerungMs = artikelVerzoegerungMs;
            return antwort;
        };
    }

    static PelmoraArtikelAnfrage anfrageAus(const Empfang &empfang)
    {
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        return anfrage;
    }

    // The codes the clerk had looked up (not the questions by id), in turn.
    QStringList gesucht() const
    {
        QStringList codes;
        for (const PelmoraArtikelAnfrage &anfrage : artikelAnfragen) {
            for (const int index : anfrage.getIndizes()) {
                if (anfrage.getSuchTyp(index) != PelmoraArtikelAnfrage::ArtikelId)
                    codes << anfrage.getSuchmuster(index);
            }
        }
        return codes;
    }

    void vergiss()
    {
        artikelAnfragen.clear();
        artikelAusgang.clear();
        unbekannt.clear();
        extra.clear();
        kinder.clear();
        mehrere.clear();
        ersatz.clear();
        artikelVerzoegerungMs = 0;
    }

    // The article queries received, in turn.
    QList<PelmoraArtikelAnfrage> artikelAnfragen;
    // Replies in place of the article list, by the number of the query (from 0).
    QMap<int, Antwort> artikelAusgang;
    QMap<QString, int> ids;
    // Numbers the server does not know, and further attributes of an
    // article by number (a sales unit, a maximum quantity).
    QSet<QString> unbekannt;
    QMap<QString, QString> extra;
    // Further elements of an article by number (add-on articles, price
    // tiers, substitutes), the further articles a number finds besides
    // itself, and the substitutes an article asked for by id brings along.
    QMap<QString, QString> kinder;
    QMap<QString, QStringList> mehrere;
    QMap<QString, QStringList> ersatz;
    // How late each list of articles goes out (a slow server).
    int artikelVerzoegerungMs = 0;
};

// A tab on a tab widget, as the main window holds it.
struct Reiter
{
    Reiter() : tab(new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb"), &reiter))
    {
        reiter.addTab(tab, QStringLiteral("Warenkorb"));
        reiter.resize(1000, 500);
    }

    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        T *widget = tab->findChild<T *>(name);
        if (!widget)
            qFatal("widget %s missing", qPrintable(name));
        return widget;
    }

    // Adds the articles as the lookup road does, without asking anything,
    // each answer filed under its own query index; with a supplier above 0
    // every new line gets it.
    bool fuelle(const QStringList &nummern, int lieferantId = 0, int ersteId = 0, const QString &extra = QString())
    {
        PelmoraArtikelAnfrage anfrage;
        QString xml;
        for (int i = 0; i < nummern.size(); ++i) {
            anfrage.addAnfrage(i, PelmoraArtikelAnfrage::Exaktsuche);
            anfrage.setSuchmuster(i, nummern.at(i));
            anfrage.setMenge(i, Menge(2.0, Menge::Stueck));
            const int id = ersteId > 0 ? ersteId + i : nummern.at(i).section(QLatin1Char('-'), -1).toInt();
            xml += artikelXml(i, id, nummern.at(i), extra);
        }
        QDomDocument dokument;
        dokument.setContent(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
        PelmoraArtikelListe liste;
        liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
        return tab->addAnfrageErgebnis(anfrage, liste, 0, true, lieferantId);
    }

    // The window shown and active, the keyboard in the number field.
    bool zeigeMitFokus()
    {
        reiter.show();
        reiter.activateWindow();
        if (!QTest::qWaitForWindowActive(&reiter))
            return false;
        auto *feld = w<QLineEdit>(QStringLiteral("Lineed_artikelnummer"));
        feld->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([feld]() { return feld->hasFocus(); });
    }

    // The article numbers of the basket's article lines, in basket order.
    QStringList nummern() const
    {
        QStringList liste;
        for (const KordoVerkaufsPositionsWrapper &position : tab->getWarenkorb().getPositionen()) {
            if (position->isArtikel())
                liste << position->getArtikel()->getArtikelnummer();
        }
        return liste;
    }

    QTabWidget reiter;
    WidKordoArtikelAnfrage *tab;
};

// Configures the outside catalogue systems; none when the list is empty.
inline void setKatalogSysteme(const QList<QPair<int, QString>> &systeme)
{
    KatalogSystemSettings settings(PelmoraClientSettings::getTzSettings());
    settings.clear();
    for (const auto &system : systeme) {
        settings.addKatalogSystem(system.first, QString(), system.second, QString(), true, false, 1, false, QString(),
                                  QString(), 0, QString(), QString());
    }
}

} // namespace AnfrageReiterTest
