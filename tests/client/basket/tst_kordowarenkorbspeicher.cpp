#include "client/basket/kordowarenkorb.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/zustandsmelder.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"
#include "utils/tzsettings.h"

#include <QSignalSpy>
#include <QtTest>

using namespace WarenkorbTest;

namespace {

const QString Gruppe = QStringLiteral("Warenkorb/");

TzSettings *store()
{
    return PelmoraClientSettings::getTzSettings();
}

QString gespeichert(const QString &name)
{
    return store()->getString(Gruppe + name);
}

// The article queries of a request as "index:article id:quantity".
QStringList anfragen(const TestPelmoraServer::Empfang &empfang)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    QStringList liste;
    for (const int index : anfrage.getIndizes()) {
        liste << QStringLiteral("%1:%2:%3")
                     .arg(index)
                     .arg(anfrage.getArtikelID(index))
                     .arg(anfrage.getMenge(index).toString(QStringLiteral(".")));
    }
    return liste;
}

// A server that knows the articles of the ids 1 to 899 (one article each),
// answers twice for 900 and never for ids from 901 on.
TestPelmoraServer::Antwort speicherAntwort(const TestPelmoraServer::Empfang &empfang)
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    QString xml = QStringLiteral("<artikelliste>");
    for (const int index : anfrage.getIndizes()) {
        const int id = anfrage.getArtikelID(index);
        const QString eintrag = QStringLiteral(R"(<artikel anfrageid="%1" id="%2" artikelnummer="A-%2" )"
                                               R"(verkaufstext="nicht gespeichert" mwst="19"/>)")
                                    .arg(index)
                                    .arg(id);
        if (id < 900)
            xml += eintrag;
        else if (id == 900)
            xml += eintrag + eintrag;
    }
    return TestPelmoraServer::Antwort::mitInhalt(xml + QStringLiteral("</artikelliste>"));
}

// The basket as "id:quantity:unit" for article lines and "typ:text:bezug"
// for text lines.
QStringList zeilen(const KordoWarenkorb &korb)
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &p : korb.getPositionen()) {
        if (p->isArtikel())
            liste << QStringLiteral("%1:%2:%3")
                         .arg(p->getArtikel()->getId())
                         .arg(p->getMenge().toString(QStringLiteral(".")))
                         .arg(int(p->getMenge().getEinheit()));
        else
            liste << QStringLiteral("%1:%2:%3").arg(p->getTyp()).arg(p->getText()).arg(p->getBezugsId());
    }
    return liste;
}

} // namespace

class TestKordoWarenkorbSpeicher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void saveWritesCompactJson_data();
    void saveWritesCompactJson();
    void emptyBasketReplacesOnlyTheDefault();
    void refusedNameKeepsStoredBasket();
    void saveAndLoadRoundTrip();
    void handEnteredArticlesComeBack();
    void chosenSupplierComesBack();
    void loadKeepsArticlesTheServerCannotName();
    void loadOfUnknownNameAsksNothing();
    void failedLoadKeepsEveryEntry_data();
    void failedLoadKeepsEveryEntry();
    void longBasketLoadsInParts();
    void failedPartKeepsEveryEntry();

private:
    TestPelmoraServer m_server;
};

void TestKordoWarenkorbSpeicher::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    initProgramm();
    QVERIFY(m_server.start());
    QVERIFY(setProfilFuer(m_server));
    // Client and server read one frozen clock, so the clock check passes.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

void TestKordoWarenkorbSpeicher::init()
{
    setConfig(QString());
    store()->remove(QStringLiteral("Warenkorb"));
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_server.setAntwortHandler(speicherAntwort);
}

void TestKordoWarenkorbSpeicher::cleanupTestCase()
{
    TzClock::reset();
}

void TestKordoWarenkorbSpeicher::saveWritesCompactJson_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fall");
    QTest::addColumn<QString>("json");

    QTest::newRow("articles and remarks") << "autosave" << 0
                                          << R"({"menge0":"250","menge2":"100","pos0":4711,)"
                                             R"("pos1":"Bitte  \"vorsichtig\" einpacken","pos2":815})";
    QTest::newRow("another name") << "Tab 2" << 0
                                  << R"({"menge0":"250","menge2":"100","pos0":4711,)"
                                     R"("pos1":"Bitte  \"vorsichtig\" einpacken","pos2":815})";
    QTest::newRow("metres keep their unit") << "Kabel" << 1 << R"({"einheit0":2,"menge0":"250","pos0":7})";
    QTest::newRow("hundredths rounded") << "Rest" << 2 << R"({"menge0":"133","pos0":7,"pos1":""})";
}

void TestKordoWarenkorbSpeicher::saveWritesCompactJson()
{
    QFETCH(QString, name);
    QFETCH(int, fall);
    QFETCH(QString, json);

    KordoWarenkorb korb;
    switch (fall) {
    case 0:
        // The sales text line of the first article is not stored.
        korb.addPosition(position(einfacherArtikel(4711, QStringLiteral(R"(verkaufstext="Top")")), 2.5),
                         QStringLiteral("Bitte  \"vorsichtig\" einpacken"));
        korb.addArtikel(einfacherArtikel(815), false);
        break;
    case 1:
        korb.addPosition(position(einfacherArtikel(7), 2.5, Menge::Meter));
        break;
    case 2:
        korb.addPosition(position(einfacherArtikel(7), 1.333));
        korb.insertTextZeile(0);
        break;
    }
    QVERIFY(korb.save(name));
    QVERIFY(korb.getFehler().isEmpty());
    QCOMPARE(gespeichert(name), json);
    QCOMPARE(KordoSettings::instance()->getWarenkorbNamen(), QStringList{name});
}

void TestKordoWarenkorbSpeicher::emptyBasketReplacesOnlyTheDefault()
{
    KordoWarenkorb voll;
    voll.addArtikel(einfacherArtikel(3), false);
    QVERIFY(voll.save(QStringLiteral("Tab 2")));
    QVERIFY(voll.save(KordoWarenkorb::getAutosaveName()));
    const QString vorher = gespeichert(QStringLiteral("Tab 2"));

    // Only sales texts: nothing that would be stored.
    KordoWarenkorb leer;
    leer.appendPosition(KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(QStringLiteral("x"), true, 0)));
    QVERIFY(leer.save(QStringLiteral("Tab 2")));
    QCOMPARE(gespeichert(QStringLiteral("Tab 2")), vorher);
    QVERIFY(leer.save(KordoWarenkorb::getAutosaveName()));
    QCOMPARE(gespeichert(KordoWarenkorb::getAutosaveName()), QStringLiteral("{}"));
    // An empty name stores nothing at all.
    QVERIFY(!leer.save(QString()));
    QVERIFY(!leer.getFehler().isEmpty());
    QCOMPARE(KordoSettings::instance()->getWarenkorbNamen().size(), 2);
}

void TestKordoWarenkorbSpeicher::refusedNameKeepsStoredBasket()
{
    KordoWarenkorb korb;
    korb.addArtikel(einfacherArtikel(3), false);
    QVERIFY(korb.save(QStringLiteral("Profiles")));
    const QString vorher = gespeichert(QStringLiteral("Profiles"));
    const QStringList schluessel = store()->allKeys();

    // A name that would reach outside the basket group is refused, and
    // nothing is written anywhere.
    korb.addArtikel(einfacherArtikel(4), false);
    QVERIFY(!korb.save(QStringLiteral("../Profiles")));
    QVERIFY(korb.getFehler().contains(QStringLiteral("../Profiles")));
    QCOMPARE(store()->allKeys(), schluessel);
    QCOMPARE(gespeichert(QStringLiteral("Profiles")), vorher);
}

void TestKordoWarenkorbSpeicher::saveAndLoadRoundTrip()
{
    KordoWarenkorb korb;
    korb.addPosition(position(einfacherArtikel(11, QStringLiteral(R"(verkaufstext="Top")")), 2.0),
                     QStringLiteral("zu elf"));
    korb.addPosition(position(einfacherArtikel(12), 2.5, Menge::Meter));
    korb.appendPosition(KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(QStringLiteral("frei"), false, 0)));
    korb.addPosition(position(einfacherArtikel(11), 1.0));
    QVERIFY(korb.save(QStringLiteral("Montag")));
    const QString text = gespeichert(QStringLiteral("Montag"));

    KordoWarenkorb geladen;
    geladen.addArtikel(einfacherArtikel(99), false);
    ZustandsMelder melder;
    QSignalSpy spy(&melder, &ZustandsMelder::stateChanged);
    QVERIFY(geladen.load(QStringLiteral("Montag"), &melder));
    QVERIFY(geladen.getFehler().isEmpty());
    QVERIFY(!geladen.hasUngeladeneEintraege());

    // One request, one query per article entry, numbered from 1.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    QCOMPARE(m_server.letzterEmpfang().requestKey, QStringLiteral("artikelanfrage"));
    QVERIFY(m_server.letzterEmpfang().fehler.isEmpty());
    QCOMPARE(m_server.letzterEmpfang().attribut(QStringLiteral("client")), QStringLiteral("kordo"));
    QCOMPARE(anfragen(m_server.letzterEmpfang()), (QStringList{"1:11:2", "2:12:2.5", "3:11:1"}));
    QVERIFY(!spy.isEmpty());

    // Lines as stored: no sales text line, remarks without reference, the
    // quantities with their units and unmerged.
    QCOMPARE(zeilen(geladen), (QStringList{"11:2:0", "4:zu elf:0", "12:2.5:2", "4:frei:0", "11:1:0"}));
    QCOMPARE(geladen.getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("A-11"));

    // Stored again, the basket gives the same entries, now with the numbers
    // the server gave, by which a line can be named should its article not
    // come back one day.
    store()->remove(QStringLiteral("Warenkorb"));
    QVERIFY(geladen.save(QStringLiteral("Montag")));
    QCOMPARE(gespeichert(QStringLiteral("Montag")),
             QStringLiteral(R"({"artikelnummer0":"A-11","artikelnummer2":"A-12","artikelnummer4":"A-11",)")
                 + text.mid(1));
}

// A line keeps the supplier the user chose over a save (an added key that
// entries without a choice, and older ones, lack); a supplier that can no
// longer be had is named and the line goes to the own branch.
void TestKordoWarenkorbSpeicher::chosenSupplierComesBack()
{
    // Only "Teileprofi Süd" is still delivered from.
    setConfig(QStringLiteral(R"(<zustellgebuehr id="3" name="Paketdienst" preis="4,90">)"
                             R"(<lieferant id="502" name="Teileprofi Süd"/></zustellgebuehr>)"));
    m_server.setAntwortHandler([](const TestPelmoraServer::Empfang &empfang) {
        PelmoraArtikelAnfrage anfrage;
        anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
        QString xml = QStringLiteral("<artikelliste>");
        for (const int index : anfrage.getIndizes()) {
            xml += QStringLiteral(R"(<artikel anfrageid="%1" id="%2" artikelnummer="A-%2" mwst="19">)"
                                  R"(<staffel menge="1" nettopreis="17,06"/>)")
                       .arg(index)
                       .arg(anfrage.getArtikelID(index));
            for (const auto &lieferant : {qMakePair(501, QStringLiteral("Autoteile Nord")),
                                          qMakePair(502, QStringLiteral("Teileprofi Süd"))}) {
                xml += QStringLiteral(R"(<multiplexerlieferant id="%1" name="%2" nettopreis="17,57">)"
                                      R"(<multiplexerlagerinfo status="ja" lieferdauer="60" lagername="%2"/>)"
                                      R"(</multiplexerlieferant>)")
                           .arg(lieferant.first)
                           .arg(lieferant.second);
            }
            xml += QStringLiteral("</artikel>");
        }
        return TestPelmoraServer::Antwort::mitInhalt(xml + QStringLiteral("</artikelliste>"));
    });

    KordoWarenkorb korb;
    korb.addPosition(position(einfacherArtikel(11), 1.0));
    korb.addPosition(position(einfacherArtikel(12), 1.0));
    korb.addPosition(position(einfacherArtikel(13), 1.0));
    korb.addPosition(position(einfacherArtikel(14), 1.0));
    korb.getPosition(0)->setLieferantId(502);
    korb.getPosition(1)->setLieferantId(501);
    korb.getPosition(2)->setLieferantId(0);
    QVERIFY(korb.save(QStringLiteral("Montag")));
    QCOMPARE(gespeichert(QStringLiteral("Montag")),
             QStringLiteral(R"({"lieferant0":502,"lieferant1":501,"lieferant2":0,"menge0":"100","menge1":"100",)"
                            R"("menge2":"100","menge3":"100","pos0":11,"pos1":12,"pos2":13,"pos3":14})"));

    KordoWarenkorb geladen;
    QVERIFY(geladen.load(QStringLiteral("Montag")));
    QCOMPARE(geladen.getAnzahl(), 4);
    QList<int> lieferanten;
    for (const KordoVerkaufsPositionsWrapper &p : geladen.getPositionen())
        lieferanten << p->getLieferantId();
    QCOMPARE(lieferanten, (QList<int>{502, -1, 0, -1}));
    QCOMPARE(geladen.getOhneLieferant(), QStringList{"A-12 (bisher bei Autoteile Nord)"});
    // The supplier's price, as chosen.
    QCOMPARE(geladen.getPosition(0)->getGesamtpreis(false).toDouble(), 17.57);

    // An entry stored before the supplier was kept comes back without one.
    store()->setString(Gruppe + QStringLiteral("Alt"), QStringLiteral(R"({"menge0":"100","pos0":11})"));
    QVERIFY(geladen.load(QStringLiteral("Alt")));
    QCOMPARE(geladen.getPosition(0)->getLieferantId(), -1);
    QVERIFY(geladen.getOhneLieferant().isEmpty());
}

void TestKordoWarenkorbSpeicher::handEnteredArticlesComeBack()
{
    // An article the user described by hand, with its hint line, between
    // two articles of the server.
    PelmoraArtikelWrapper hand(new PelmoraArtikel);
    hand->setId(-5, PelmoraArtikel::Einzelartikel);
    hand->setArtikelnummer(QStringLiteral("AB 12"));
    hand->setBeschreibung(QStringLiteral("Bremsbelag \"hinten\""));
    hand->setHersteller(0, QStringLiteral("Zulieferer"));
    KordoWarenkorb korb;
    korb.addArtikel(einfacherArtikel(11), false);
    korb.addPosition(position(hand, 2.5, Menge::Meter), QStringLiteral("Hinweis für unbekannten Artikel: blau"));
    korb.addArtikel(einfacherArtikel(12), false);
    QVERIFY(korb.save(QStringLiteral("Hand")));
    const QString text = gespeichert(QStringLiteral("Hand"));
    QCOMPARE(text, QStringLiteral(R"({"artikel1":{"artikelnummer":"AB 12","beschreibung":"Bremsbelag \"hinten\"",)"
                                  R"("hersteller":"Zulieferer"},"einheit1":2,"menge0":"100","menge1":"250",)"
                                  R"("menge3":"100","pos0":11,"pos1":-5,"pos2":"Hinweis für unbekannten Artikel: blau",)"
                                  R"("pos3":12})"));

    KordoWarenkorb geladen;
    QVERIFY(geladen.load(QStringLiteral("Hand")));
    // The server is asked only for its own articles.
    QCOMPARE(anfragen(m_server.letzterEmpfang()), (QStringList{"1:11:1", "2:12:1"}));
    QCOMPARE(geladen.getAnzahl(), 4);
    const KordoVerkaufsPositionsWrapper zurueck = geladen.getPosition(1);
    QVERIFY(zurueck->isManuellerArtikel());
    QCOMPARE(zurueck->getArtikel()->getArtikelnummer(), QStringLiteral("AB 12"));
    QCOMPARE(zurueck->getArtikel()->getBeschreibung(), QStringLiteral("Bremsbelag \"hinten\""));
    QCOMPARE(zurueck->getArtikel()->getHersteller(), QStringLiteral("Zulieferer"));
    QCOMPARE(zurueck->getMenge().toString(QStringLiteral(".")), QStringLiteral("2.5"));
    QCOMPARE(zurueck->getMenge().getEinheit(), Menge::Meter);
    QCOMPARE(geladen.getPosition(2)->getText(), QStringLiteral("Hinweis für unbekannten Artikel: blau"));

    // It comes back under a temporary id of this run, so an article typed by
    // hand now never shares it.
    const int neueId = zurueck->getArtikel()->getId();
    QVERIFY(neueId < 0);
    QVERIFY(Tz::getNextNegativeId() != neueId);

    // Stored again, only the id differs, and the server's articles keep the
    // numbers it gave them.
    store()->remove(QStringLiteral("Warenkorb"));
    QVERIFY(geladen.save(QStringLiteral("Hand")));
    QCOMPARE(gespeichert(QStringLiteral("Hand")),
             QString(text)
                 .replace(QStringLiteral(R"("pos1":-5)"), QStringLiteral(R"("pos1":%1)").arg(neueId))
                 .replace(QStringLiteral(R"("einheit1")"),
                          QStringLiteral(R"("artikelnummer0":"A-11","artikelnummer3":"A-12","einheit1")")));

    // A basket of hand-entered articles and texts needs no server at all.
    m_server.clearEmpfangen();
    store()->setString(Gruppe + QStringLiteral("Nur Hand"),
                       QStringLiteral(R"({"artikel0":{"artikelnummer":"X1","beschreibung":"","hersteller":""},)"
                                      R"("menge0":"300","pos0":-1,"pos1":"Text"})"));
    QVERIFY(geladen.load(QStringLiteral("Nur Hand")));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QCOMPARE(geladen.getAnzahl(), 2);
    QVERIFY(geladen.getPosition(0)->isManuellerArtikel());
    QCOMPARE(geladen.getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("X1"));
    QCOMPARE(geladen.getPosition(0)->getMenge().toString(QStringLiteral(".")), QStringLiteral("3"));
}

void TestKordoWarenkorbSpeicher::loadKeepsArticlesTheServerCannotName()
{
    const QString text =
        QStringLiteral(R"({"artikelnummer1":"XY 9","hersteller1":"Mann","menge0":"100","menge1":"100",)"
                       R"("menge3":"300","menge4":"100","menge5":"-200","pos0":5,"pos1":901,"pos2":"Text",)"
                       R"("pos3":900,"pos4":0,"pos5":6})");
    store()->setString(Gruppe + QStringLiteral("Alt"), text);
    KordoWarenkorb korb;
    QVERIFY(korb.load(QStringLiteral("Alt")));
    // 901 is unknown, 900 ambiguous, 0 no article id: each stands in the
    // basket as a text line that names it; the negative quantity is taken as
    // stored.
    QCOMPARE(zeilen(korb), (QStringList{"5:1:0", "4:Nicht geladen: Artikel XY 9 von Mann, Menge 1:0", "4:Text:0",
                                        "4:Nicht geladen: Artikel #900, Menge 3:0",
                                        "4:Nicht geladen: Artikel #0, Menge 1:0", "6:-2:0"}));
    QCOMPARE(anfragen(m_server.letzterEmpfang()), (QStringList{"1:5:1", "2:901:1", "3:900:3", "4:0:1", "5:6:-2"}));
    QVERIFY(korb.hasUngeladeneEintraege());
    QCOMPARE(korb.getUngeladeneArtikel(), (QStringList{"XY 9 von Mann", "#900", "#0"}));
    QCOMPARE(korb.getUngeladeneEintraege().size(), 3);

    // Stored again, they are the articles they were; a line the user rewrote
    // is his text, one he removed is gone.
    store()->remove(QStringLiteral("Warenkorb"));
    QVERIFY(korb.save(QStringLiteral("Alt")));
    QCOMPARE(gespeichert(QStringLiteral("Alt")),
             QStringLiteral(R"({"artikelnummer0":"A-5","artikelnummer1":"XY 9","artikelnummer5":"A-6",)")
                 + text.mid(QStringLiteral(R"({"artikelnummer1":"XY 9",)").size()));
    korb.getPosition(3)->setText(QStringLiteral("900 nachfragen"), KordoVerkaufsPosition::Text);
    korb.removePosition(4);
    QVERIFY(korb.save(QStringLiteral("Alt")));
    QCOMPARE(gespeichert(QStringLiteral("Alt")),
             QStringLiteral(R"({"artikelnummer0":"A-5","artikelnummer1":"XY 9","artikelnummer4":"A-6",)"
                            R"("hersteller1":"Mann","menge0":"100","menge1":"100","menge4":"-200","pos0":5,)"
                            R"("pos1":901,"pos2":"Text","pos3":"900 nachfragen","pos4":6})"));
}

void TestKordoWarenkorbSpeicher::loadOfUnknownNameAsksNothing()
{
    KordoWarenkorb korb;
    korb.addArtikel(einfacherArtikel(3), false);
    QVERIFY(korb.load(QStringLiteral("nie gespeichert")));
    QVERIFY(korb.isEmpty());
    // Only texts: nothing to ask either.
    store()->setString(Gruppe + QStringLiteral("Texte"), QStringLiteral(R"({"pos0":"a","pos1":"b"})"));
    QVERIFY(korb.load(QStringLiteral("Texte")));
    QCOMPARE(zeilen(korb), (QStringList{"4:a:0", "4:b:0"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 0);

    // An empty name leaves the basket as it is.
    QVERIFY(!korb.load(QString()));
    QCOMPARE(korb.getAnzahl(), 2);
}

void TestKordoWarenkorbSpeicher::failedLoadKeepsEveryEntry_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<int>("zustand");

    TestPelmoraServer::Antwort http = TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<artikelliste/>"));
    http.status = 503;
    QTest::newRow("server message") << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung")) << 3;
    QTest::newRow("http error") << http << 1;
    QTest::newRow("time-out") << TestPelmoraServer::Antwort::stille() << 2;
}

void TestKordoWarenkorbSpeicher::failedLoadKeepsEveryEntry()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(int, zustand);

    const QString text = QStringLiteral(R"({"menge0":"200","menge2":"150","pos0":11,"pos1":"zu elf","pos2":12})");
    store()->setString(Gruppe + QStringLiteral("Montag"), text);
    m_server.setAntwort(RequestArtikelAnfrage, antwort);
    // Short against the default, yet long enough for the request to reach
    // the silent server on a loaded machine.
    if (antwort.stumm)
        KordoSettings::instance()->setServerTimeOut(2000);

    KordoWarenkorb korb;
    ZustandsMelder melder;
    QSignalSpy spy(&melder, &ZustandsMelder::stateChanged);
    QVERIFY(!korb.load(QStringLiteral("Montag"), &melder));
    QVERIFY(korb.getFehler().contains(QStringLiteral("Montag")));
    QVERIFY(korb.isEmpty());
    QVERIFY(korb.hasUngeladeneEintraege());
    QCOMPARE(spy.last().at(0).toInt(), zustand);
    // The stored basket is untouched.
    QCOMPARE(gespeichert(QStringLiteral("Montag")), text);

    // Whatever the user adds meanwhile is stored behind the old entries.
    korb.addArtikel(einfacherArtikel(13), Menge(4.0), false);
    QVERIFY(korb.save(QStringLiteral("Montag")));
    QCOMPARE(gespeichert(QStringLiteral("Montag")),
             QStringLiteral(R"({"menge0":"200","menge2":"150","menge3":"400","pos0":11,"pos1":"zu elf",)"
                            R"("pos2":12,"pos3":13})"));
    // Also an empty default basket keeps them.
    KordoWarenkorb standard;
    store()->setString(Gruppe + KordoWarenkorb::getAutosaveName(), text);
    QVERIFY(!standard.load(KordoWarenkorb::getAutosaveName()));
    QVERIFY(standard.save(KordoWarenkorb::getAutosaveName()));
    QCOMPARE(gespeichert(KordoWarenkorb::getAutosaveName()), text);

    // Once the server answers again, loading restores the basket.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_server.clearAntworten();
    m_server.setAntwortHandler(speicherAntwort);
    QVERIFY(korb.load(QStringLiteral("Montag")));
    QVERIFY(!korb.hasUngeladeneEintraege());
    QCOMPARE(zeilen(korb), (QStringList{"11:2:0", "4:zu elf:0", "12:1.5:0", "13:4:0"}));
    // Clearing the basket on purpose forgets the entries.
    QVERIFY(standard.hasUngeladeneEintraege());
    standard.clear();
    QVERIFY(!standard.hasUngeladeneEintraege());
}

namespace {

// A stored basket of that many articles: ids 1 to 899 over and over, the
// quantity the line's number.
QList<KordoSettings::Warenkorbeintrag> langerKorb(int anzahl)
{
    QList<KordoSettings::Warenkorbeintrag> eintraege;
    for (int i = 0; i < anzahl; ++i)
        eintraege << KordoSettings::Warenkorbeintrag(i % 899 + 1, Menge(double(i + 1)));
    return eintraege;
}

} // namespace

void TestKordoWarenkorbSpeicher::longBasketLoadsInParts()
{
    // A thousand articles per request: a basket of 20,000 lines asked in one
    // request held the answer's whole document in memory at once.
    QVERIFY(KordoSettings::instance()->setWarenkorb(QStringLiteral("Lang"), langerKorb(2100)));
    KordoWarenkorb korb;
    QVERIFY(korb.load(QStringLiteral("Lang")));
    QVERIFY(!korb.hasUngeladeneEintraege());

    QCOMPARE(m_server.anzahlEmpfangen(), 3);
    QList<int> groessen;
    QStringList alle;
    for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen()) {
        const QStringList teil = anfragen(empfang);
        groessen << int(teil.size());
        alle << teil;
    }
    QCOMPARE(groessen, (QList<int>{1000, 1000, 100}));
    // The queries are numbered on over the requests, and every line comes
    // back with its own article, in the stored order.
    QCOMPARE(alle.first(), QStringLiteral("1:1:1"));
    QCOMPARE(alle.at(1000), QStringLiteral("1001:102:1001"));
    QCOMPARE(alle.last(), QStringLiteral("2100:302:2100"));
    QCOMPARE(korb.getAnzahl(), 2100);
    for (int i = 0; i < korb.getAnzahl(); ++i) {
        QCOMPARE(korb.getPosition(i)->getArtikel()->getId(), i % 899 + 1);
        QCOMPARE(korb.getPosition(i)->getMenge().toDouble(), double(i + 1));
    }
}

void TestKordoWarenkorbSpeicher::failedPartKeepsEveryEntry()
{
    // The second of three requests fails: the basket shows nothing of the
    // stored one and keeps every entry for the next save.
    QVERIFY(KordoSettings::instance()->setWarenkorb(QStringLiteral("Lang"), langerKorb(2100)));
    const QString text = gespeichert(QStringLiteral("Lang"));
    int gefragt = 0;
    m_server.setAntwortHandler([&gefragt](const TestPelmoraServer::Empfang &empfang) {
        return ++gefragt == 2 ? TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung"))
                              : speicherAntwort(empfang);
    });
    KordoWarenkorb korb;
    QVERIFY(!korb.load(QStringLiteral("Lang")));
    QVERIFY(korb.getFehler().contains(QStringLiteral("Wartung")));
    QVERIFY(korb.isEmpty());
    QCOMPARE(korb.getUngeladeneEintraege().size(), 2100);
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
    QVERIFY(korb.save(QStringLiteral("Lang")));
    QCOMPARE(gespeichert(QStringLiteral("Lang")), text);
}

QTEST_GUILESS_MAIN(TestKordoWarenkorbSpeicher)
#include "tst_kordowarenkorbspeicher.moc"
