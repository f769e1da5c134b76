/*
 * Exercises LagerInfo, a stock record made of branches, external places, and multiplexer suppliers
 * with their own places and quantity steps. The cases fill a new record through its setters or XML
 * readers, then compare the answers of its questions or the elements its writers produce. A case
 * with a matching _data function runs once per table row and fetches the row's columns by name.
 * The clock stands still from initTestCase to cleanupTestCase, and expected delivery times are
 * worked out from that moment. Two cases let reader threads question a record while the main
 * thread keeps changing it, and count bad answers in an atomic.
 */
#include "protocol/model/lagerinfo.h"
#include "protocol/model/xmlcodecs.h"
#include "tests/support/testxml.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QtTest>

#include <limits>
#include <atomic>
#include <thread>

// Status is used as a column type in addColumn and QFETCH, which store values in a QVariant. The
// declaration must stand at global scope and before the first such use.
Q_DECLARE_METATYPE(LagerInfo::Status)

namespace {

// The moment the tests treat as now: 5 March 2024, 10:00. Expected times are either derived from
// it or written out as literals, so changing it breaks texts such as "Heute 10:45 Uhr" and the XML
// dates.
const QDateTime jetzt(QDate(2024, 3, 5), QTime(10, 0));

// Writes the stock children of an article element for a peer.
QDomElement schreiben(const LagerInfo &info, QDomDocument &doc, ClientType client, const TzVersion &version)
{
    // The article element is returned without being appended to the document. Branches, external
    // places and suppliers are written in this order, which the tests rely on when they take the
    // first or last child. Only the branch writer depends on the client type and only the
    // multiplexer writer on the peer's version.
    QDomElement artikel = createXmlElement(doc, XmlElement::Artikel);
    info.writeFilialen(doc, artikel, client);
    info.writeExternLager(doc, artikel);
    info.writeMultiplexer(doc, artikel, version);
    return artikel;
}

// Lists the direct child elements in document order. Grandchildren do not appear, so the places
// inside a supplier need a second call on the supplier element.
QStringList tags(const QDomElement &eltern)
{
    QStringList namen;
    for (QDomElement e = eltern.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        namen.append(e.tagName());
    return namen;
}

} // namespace

// Qt Test runs the private slots as tests in the order of declaration, apart from initTestCase,
// cleanupTestCase and the _data slots, which it calls by their names. The cases build their own
// records, so what they share is only the locale and the clock set up at the start.
class TestLagerInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void filialIds_data();
    void filialIds();
    void setFilialeErsetzt();
    void filialName();
    void bestand_data();
    void bestand();
    void ersatzbestand();
    void bestandNeuGesetzt();
    void lieferzeiten();
    void lieferdatum();
    void lieferdatumText();
    void externLager();
    void externMeldungen_data();
    void externMeldungen();
    void indexAusserhalb();
    void multiplexerReihenfolge_data();
    void multiplexerReihenfolge();
    void besterMultiplexerLieferant_data();
    void besterMultiplexerLieferant();
    void multiplexerBlock();
    void filialReihenfolge();
    void updateStatus();
    void statusFuerMenge_data();
    void statusFuerMenge();
    void statusKeys();
    void wrapperTeiltDenSatz();
    void parallelesLesenUndRetain();
    void parallelesLesenDerFilialen();

    void xmlFiliale();
    void xmlFilialeLieferzeitWeitVoraus();
    void xmlFilialeOhneBestand();
    void xmlFilialeLieferzeit();
    void xmlStandardfiliale();
    void xmlFilialNamenJeClient_data();
    void xmlFilialNamenJeClient();
    void xmlExternLager();
    void xmlMultiplexerJeVersion_data();
    void xmlMultiplexerJeVersion();
    void xmlMultiplexerLesen();
};

void TestLagerInfo::initTestCase()
{
    // Qt's default locale is set to C, so the German forms expected below, such as "12,5" or
    // "1.250", cannot come from it or from the machine's settings. The German locale is handed to
    // Tz instead; the call's return value is not used.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // Durations are turned into dates and back by way of the current time. With a running clock,
    // exact comparisons such as 90 minutes being 11:30 would depend on how fast the test runs.
    TzClock::setJetzt(jetzt);
}

void TestLagerInfo::cleanupTestCase()
{
    // The clock is set through static calls and is therefore shared by the whole process; the
    // reset ends the fixed time once the last case is done.
    TzClock::reset();
}

void TestLagerInfo::filialIds_data()
{
    // eintraege and typen run in parallel: entry i is a branch id with its type, set in that
    // order. The expected ids come twice, with and without id 0, followed by the id that must be
    // answered as the default branch.
    QTest::addColumn<QList<int>>("eintraege");
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<QList<int>>("mitNull");
    QTest::addColumn<QList<int>>("ohneNull");
    QTest::addColumn<int>("standardFiliale");

    const int f = LagerInfo::Filiale;
    const int s = LagerInfo::Standardfiliale;
    const int z = LagerInfo::Zentrallager;
    QTest::newRow("list order") << QList<int>{3, 1, 2} << QList<int>{f, f, f} << QList<int>{3, 1, 2}
                                << QList<int>{3, 1, 2} << 0;
    // The default branch moves to the front and the others keep their order: 3, 1, 2 with 2 as
    // default becomes 2, 3, 1.
    QTest::newRow("default leads") << QList<int>{3, 1, 2} << QList<int>{f, f, s} << QList<int>{2, 3, 1}
                                   << QList<int>{2, 3, 1} << 2;
    // With no default branch set, the central store takes its role: it leads the list and is also
    // the id getStandardFiliale answers.
    QTest::newRow("central store leads without default")
        << QList<int>{3, 1, 2} << QList<int>{f, z, f} << QList<int>{1, 3, 2} << QList<int>{1, 3, 2} << 1;
    QTest::newRow("central store keeps its place beside a default")
        << QList<int>{3, 1, 2} << QList<int>{f, z, s} << QList<int>{2, 3, 1} << QList<int>{2, 3, 1} << 2;
    // Both entries are set as default. The later one, 1, takes over the role and the front, and 3
    // follows as the second branch.
    QTest::newRow("the last default counts") << QList<int>{3, 1} << QList<int>{s, s} << QList<int>{1, 3}
                                             << QList<int>{1, 3} << 1;
    // Id 0 is a placeholder: it is listed and counted only when the flag asks for it, and it does
    // not become the default branch.
    QTest::newRow("unnamed branch") << QList<int>{0} << QList<int>{f} << QList<int>{0} << QList<int>{} << 0;
}

void TestLagerInfo::filialIds()
{
    QFETCH(QList<int>, eintraege);
    QFETCH(QList<int>, typen);
    QFETCH(QList<int>, mitNull);
    QFETCH(QList<int>, ohneNull);
    QFETCH(int, standardFiliale);

    LagerInfo info;
    // The types travel as plain ints and are cast back here. Both lists of a row need the same
    // length, since typen is read at the index of eintraege.
    for (int i = 0; i < eintraege.size(); ++i)
        info.setFiliale(eintraege.at(i), QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::FilialTyp(typen.at(i)));
    QCOMPARE(info.getFilialIds(true), mitNull);
    QCOMPARE(info.getFilialIds(false), ohneNull);
    QCOMPARE(info.getFilialAnzahl(true), mitNull.size());
    QCOMPARE(info.getFilialAnzahl(false), ohneNull.size());
    QCOMPARE(info.getStandardFiliale(), standardFiliale);
}

// Follows one record through repeated setFiliale calls, to fix what a second call for the same id
// keeps and what it discards.
void TestLagerInfo::setFilialeErsetzt()
{
    LagerInfo info;
    // Id 0 stands in for a branch that is not known yet. As soon as branch 3 is set below, the
    // placeholder is gone: the list is {3}, not {0, 3}.
    info.setFiliale(0, QStringLiteral("noch ohne Namen"), LagerInfo::Ja, Menge(3.0), LagerInfo::Filiale);
    QCOMPARE(info.getFilialIds(true), QList<int>{0});
    info.setFiliale(3, QStringLiteral("  Köln   Süd "), LagerInfo::Teilweise, Menge(2.0), LagerInfo::Filiale);
    QCOMPARE(info.getFilialIds(true), QList<int>{3});
    QCOMPARE(info.getFilialName(3, false), QStringLiteral("Köln Süd"));

    // The second branch makes the order visible: when 3 is set again, {3, 4} shows that it stayed
    // in place, where removing and appending it would give {4, 3}.
    info.setFiliale(4, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    info.setLieferdauer(3, 45);
    info.setErsatzbestand(3, QStringLiteral("Köln"), Menge(7.0));
    QCOMPARE(info.getLieferdauer(3), 45);

    // The same id again keeps its place and loses delivery data and replacement stock.
    info.setFiliale(3, QStringLiteral("Köln"), LagerInfo::Nein, Menge(0.0), LagerInfo::Filiale);
    QCOMPARE(info.getFilialIds(true), (QList<int>{3, 4}));
    // Status and stock come from the new call, while the delivery time of 45 minutes and the
    // replacement stock of 7 fall back to 0. A caller has to set those two after setFiliale, not
    // before it.
    QCOMPARE(info.getStatus(3), LagerInfo::Nein);
    QCOMPARE(info.getLieferdauer(3), 0);
    QCOMPARE(info.getErsatzbestand(3, false).toDouble(), 0.0);

    // Type 3 stores nothing.
    info.setFiliale(9, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::KeineFiliale);
    QCOMPARE(info.getFilialIds(true), (QList<int>{3, 4}));
    QCOMPARE(info.getStandardFiliale(), 0);
}

// The flag true asks for a substitute when a branch has no name; with false the stored name is
// returned even if it is empty. A stored name wins over any substitute, as "Bonn" shows.
void TestLagerInfo::filialName()
{
    LagerInfo info;
    info.setFiliale(7, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Zentrallager);
    info.setFiliale(9, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    info.setFiliale(4, QStringLiteral("Bonn"), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    // No default branch exists yet, so central store 7 acts as one and is named "Standardfiliale".
    // The same branch gets the name "Zentrallager" below, once branch 2 takes that role: the
    // substitute depends on the other entries too.
    QCOMPARE(info.getStandardFiliale(), 7);
    QCOMPARE(info.getFilialName(7, true), QStringLiteral("Standardfiliale"));
    QCOMPARE(info.getFilialName(9, true), QStringLiteral("Filiale 9"));
    QCOMPARE(info.getFilialName(9, false), QString());
    QCOMPARE(info.getFilialName(4, true), QStringLiteral("Bonn"));

    // With a default branch beside it the central store is named as such.
    info.setFiliale(2, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Standardfiliale);
    QCOMPARE(info.getFilialName(2, true), QStringLiteral("Standardfiliale"));
    QCOMPARE(info.getFilialName(7, true), QStringLiteral("Zentrallager"));
}

void TestLagerInfo::bestand_data()
{
    // The columns give the text and status passed to setFiliale, then whether a figure could be
    // read from it, that figure, and the text the record keeps.
    QTest::addColumn<QString>("text");
    QTest::addColumn<LagerInfo::Status>("status");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<double>("bestand");
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("number") << "12" << LagerInfo::Ja << true << 12.0 << "12";
    QTest::newRow("with unit") << "2,5 m" << LagerInfo::Ja << true << 2.5 << "2,5 m";
    // The dot groups thousands in the German form, so "1.250" is 1250 and not 1.25. The text
    // itself is kept as it was given.
    QTest::newRow("grouped") << "1.250" << LagerInfo::Ja << true << 1250.0 << "1.250";
    // An empty text is replaced by the word for the status, so there is something to show, but the
    // stock does not count as valid and reads as 0.
    QTest::newRow("status word when empty") << "" << LagerInfo::Teilweise << false << 0.0 << "teilweise";
    // Runs of spaces are collapsed before the text is stored. Without a figure in it the stock is
    // invalid and reads as 0.
    QTest::newRow("words only") << "auf   Anfrage" << LagerInfo::Nein << false << 0.0 << "auf Anfrage";
}

void TestLagerInfo::bestand()
{
    QFETCH(QString, text);
    QFETCH(LagerInfo::Status, status);
    QFETCH(bool, gueltig);
    QFETCH(double, bestand);
    QFETCH(QString, gespeichert);

    LagerInfo info;
    info.setFiliale(1, QString(), status, text, LagerInfo::Filiale);
    QCOMPARE(info.getBestandText(1), gespeichert);
    QCOMPARE(info.isBestandGueltig(1), gueltig);
    QCOMPARE(info.getBestand(1).toDouble(), bestand);
}

// Covers the replacement stock of a branch and the way negative figures and unknown ids are
// answered.
void TestLagerInfo::ersatzbestand()
{
    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Ja, Menge(6.0), LagerInfo::Filiale);
    info.setFiliale(2, QString(), LagerInfo::Ja, Menge(-3.0), LagerInfo::Filiale);
    // The name passed along is trimmed and becomes the name of the branch, which had none. The
    // next call names branch 8, which is not in the record: it has no effect and does not create
    // the branch.
    info.setErsatzbestand(1, QStringLiteral(" Mitte "), Menge(4.0));
    info.setErsatzbestand(8, QStringLiteral("fehlt"), Menge(4.0));

    QCOMPARE(info.getErsatzbestand(1, false).toDouble(), 4.0);
    // With true, only what the replacement stock adds beyond the branch's own stock is answered,
    // and not less than 0: 4 against a stock of 6 gives 0, while 9 against 5 gives 4 in
    // bestandNeuGesetzt.
    QCOMPARE(info.getErsatzbestand(1, true).toDouble(), 0.0);
    QCOMPARE(info.getFilialName(1, false), QStringLiteral("Mitte"));
    QVERIFY(info.getErsatzbestand(8, false).isValid());
    QCOMPARE(info.getErsatzbestand(8, false).toDouble(), 0.0);
    QCOMPARE(info.getFilialIds(true), (QList<int>{1, 2}));

    // A negative stock is stored as 0.
    QCOMPARE(info.getBestandText(2), QStringLiteral("0"));
    // The argument is the branch to leave out, and 0 leaves out none: 6 + 0 = 6. Leaving out
    // branch 1 keeps just the stored 0 of branch 2.
    QCOMPARE(info.getBestandSumme(0).toDouble(), 6.0);
    QCOMPARE(info.getBestandSumme(1).toDouble(), 0.0);
    QCOMPARE(info.getBestand(99).toDouble(), 0.0);
    // An unknown branch answers with a valid stock of 0, unlike a known branch whose text holds no
    // figure, which answers 0 and is not valid.
    QVERIFY(info.isBestandGueltig(99));
}

// The stock of a branch is read from its text once, when it is set: every
// later question must follow a branch set again (by quantity, by text, by the
// server's element) and a new order of the branches.
void TestLagerInfo::bestandNeuGesetzt()
{
    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Ja, Menge(5.0), LagerInfo::Standardfiliale);
    info.setFiliale(2, QString(), LagerInfo::Ja, Menge(4.0), LagerInfo::Filiale);
    info.setFiliale(3, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    info.setErsatzbestand(1, QString(), Menge(9.0));
    // Branch 1 is left out, so the sum is 4 + 1 = 5.
    QCOMPARE(info.getBestandSumme(1).toDouble(), 5.0);
    QCOMPARE(info.getErsatzbestand(1, true).toDouble(), 4.0);
    info.updateStatus(Menge(3.0));
    QCOMPARE(info.getStatus(2), LagerInfo::Ja);

    // Lowering branch 2 from 4 to 2 must reach each question that builds on the stock: the sum
    // without branch 1 drops to 2 + 1 = 3, and for a need of 3 the status turns from ja to
    // teilweise.
    info.setFiliale(2, QString(), LagerInfo::Ja, Menge(2.0), LagerInfo::Filiale);
    QCOMPARE(info.getBestand(2).toDouble(), 2.0);
    QCOMPARE(info.getBestandSumme(1).toDouble(), 3.0);
    info.updateStatus(Menge(3.0));
    QCOMPARE(info.getStatus(2), LagerInfo::Teilweise);
    // Without branch 1 there remain 2 and 1 against a need of 3, so neither branch has enough and
    // teilweise is the best status.
    QCOMPARE(info.getBesterStatus(1), LagerInfo::Teilweise);

    // A status word instead of a figure: no valid stock, nothing to add.
    info.setFiliale(1, QString(), LagerInfo::Ja, QStringLiteral("auf Anfrage"), LagerInfo::Standardfiliale);
    QVERIFY(!info.isBestandGueltig(1));
    // Branch 2 is left out and branch 1 has no figure, which leaves the 1 of branch 3.
    QCOMPARE(info.getBestandSumme(2).toDouble(), 1.0);
    info.updateStatus(Menge(1.0));
    // The branch was set with status ja, but updateStatus goes by the stock, and a text without a
    // figure counts as none.
    QCOMPARE(info.getStatus(1), LagerInfo::Nein);
    info.setFiliale(1, QString(), LagerInfo::Ja, QStringLiteral("1.500 m"), LagerInfo::Standardfiliale);
    QVERIFY(info.isBestandGueltig(1));
    QCOMPARE(info.getBestand(1).toDouble(), 1500.0);
    QCOMPARE(info.getBestand(1).getEinheit(), Menge::Meter);
    // Branch 3 is left out: 1500 + 2 = 1502. The figures are added although branch 1 is the one
    // whose text named metres.
    QCOMPARE(info.getBestandSumme(3).toDouble(), 1502.0);

    QDomDocument doc;
    // An element for a known id replaces that branch just as setFiliale does, so its stock changes
    // from 1 to 6.
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"3\" bestand=\"6\" status=\"ja\"/>")));
    QCOMPARE(info.getBestand(3).toDouble(), 6.0);
    QCOMPARE(info.getBestandText(3), QStringLiteral("6"));

    // Reordered, each branch keeps its own stock; the default branch leads.
    info.setFilialReihenfolge({3, 2, 1});
    // The order asked for was 3, 2, 1. Default branch 1 still goes to the front and the remaining
    // two follow in the requested order.
    QCOMPARE(info.getFilialIds(true), (QList<int>{1, 3, 2}));
    QList<double> andere;
    for (const Menge &bestand : info.getAndereBestaende(1))
        andere.append(bestand.toDouble());
    // The stocks come in list order without the branch named: 3 holds 6 and 2 holds 2. With 0
    // nothing is left out, so all three are returned, and the sum without branch 1 is 6 + 2 = 8.
    QCOMPARE(andere, (QList<double>{6.0, 2.0}));
    QCOMPARE(info.getAndereBestaende(0).size(), 3);
    QCOMPARE(info.getBestandSumme(1).toDouble(), 8.0);
}

void TestLagerInfo::lieferzeiten()
{
    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);

    // A duration of 0 means that no delivery time is known, so there is no date either, rather
    // than a delivery at this very moment.
    info.setLieferdauer(1, 0);
    QCOMPARE(info.getLieferdauer(1), 0);
    QVERIFY(!info.getFilialLieferdatum(1).isValid());

    info.setLieferdauer(1, 90);
    QCOMPARE(info.getLieferdauer(1), 90);
    QCOMPARE(info.getFilialLieferdatum(1).toQDateTime(), jetzt.addSecs(90 * 60));

    // A delivery time in the past is ignored.
    info.setLieferzeit(1, Datum(jetzt.addSecs(-60)));
    QCOMPARE(info.getLieferdauer(1), 90);

    const Datum morgen(jetzt.addDays(1));
    // A point in time is accepted as well as a duration. Seen from the fixed clock, one day ahead
    // reads as 24 * 60 = 1440 minutes, and the date comes back unchanged.
    info.setLieferzeit(1, morgen);
    QCOMPARE(info.getLieferdauer(1), 24 * 60);
    QCOMPARE(info.getFilialLieferdatum(1), morgen);

    // Unknown branches have no delivery time.
    info.setLieferdauer(5, 30);
    QCOMPARE(info.getLieferdauer(5), 0);
    QVERIFY(!info.getFilialLieferdatum(5).isValid());
}

void TestLagerInfo::lieferdatum()
{
    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Teilweise, Menge(1.0), LagerInfo::Filiale);
    info.setFiliale(2, QString(), LagerInfo::Ja, Menge(5.0), LagerInfo::Filiale);
    info.setFiliale(3, QString(), LagerInfo::Ja, Menge(5.0), LagerInfo::Filiale);
    // Branch 1 would deliver first, after 10 minutes, but has only part of the stock. Branches 2
    // and 3 share the best status, so the shorter of 300 and 200 minutes decides: 10:00 plus 200
    // minutes is 13:20.
    info.setLieferdauer(1, 10);
    info.setLieferdauer(2, 300);
    info.setLieferdauer(3, 200);

    // Only branches of the best status count; the earliest of them wins.
    QCOMPARE(info.getLieferdatum(0, false).toQDateTime(), jetzt.addSecs(200 * 60));
    // 13:20 rounds to the quarter hour and to the full hour.
    QCOMPARE(info.getLieferdatum(1, false).toQDateTime(), QDateTime(jetzt.date(), QTime(13, 15)));
    // The first argument selects the rounding: 0 keeps 13:20, 1 gives the quarter hour 13:15 and 2
    // the full hour 13:00.
    QCOMPARE(info.getLieferdatum(2, false).toQDateTime(), QDateTime(jetzt.date(), QTime(13, 0)));

    // The trailing underscore is needed because extern is a C++ keyword.
    LagerInfo extern_;
    extern_.setFiliale(1, QString(), LagerInfo::Nein, Menge(0.0), LagerInfo::Filiale);
    extern_.addExternLager(LagerInfo::Teilweise, 30, QString(), QString());
    extern_.addExternLager(LagerInfo::Ja, 600, QString(), QString());
    extern_.addExternLager(LagerInfo::Ja, 120, QString(), QString());
    // Without the flag the external places are not considered, and the only branch has no delivery
    // time, so the date is invalid and its text empty.
    QVERIFY(!extern_.getLieferdatum(0, false).isValid());
    // With the flag the same rule applies to external places: the partial one with 30 minutes is
    // passed over, and of the two with status ja 120 minutes beats 600, which makes 12:00.
    QCOMPARE(extern_.getLieferdatum(0, true).toQDateTime(), jetzt.addSecs(120 * 60));
    QCOMPARE(extern_.getLieferdatumText(0, false), QString());
}

void TestLagerInfo::lieferdatumText()
{
    // An invalid date gives an empty text. A date without a time of day gives the day word alone;
    // with a time, the clock time is added.
    QCOMPARE(LagerInfo::getLieferdatumText(Datum()), QString());
    QCOMPARE(LagerInfo::getLieferdatumText(Datum(QDate(2024, 3, 6))), QStringLiteral("Morgen"));
    QCOMPARE(LagerInfo::getLieferdatumText(Datum(QDateTime(QDate(2024, 3, 6), QTime(9, 15)))),
             QStringLiteral("Morgen 09:15 Uhr"));

    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    info.setLieferdauer(1, 50);
    // 50 minutes from 10:00 is 10:50; rounding mode 1 brings it to the quarter hour 10:45 before
    // the text is made.
    QCOMPARE(info.getLieferdatumText(1, false), QStringLiteral("Heute 10:45 Uhr"));
}

void TestLagerInfo::externLager()
{
    LagerInfo info;
    // A record without external places answers unbekannt, or ja when the flag asks for places to
    // be treated as available.
    QCOMPARE(info.getExternStatus(false), LagerInfo::Unbekannt);
    QCOMPARE(info.getExternStatus(true), LagerInfo::Ja);

    // A place of unknown status is changed when it is added: it becomes nein, its message gives
    // way to the word "nein" and its 30 minutes are dropped. Only the name survives, trimmed to
    // "Nord".
    info.addExternLager(LagerInfo::Unbekannt, 30, QStringLiteral("bitte anfragen"), QStringLiteral(" Nord  "));
    info.addExternLager(LagerInfo::Teilweise, Datum(jetzt.addDays(2)), QStringLiteral(" 2   Stück "),
                        QStringLiteral("Süd"));
    QCOMPARE(info.getExternAnzahl(), 2);
    // Unknown stock is shown as none, with the status word as message.
    QCOMPARE(info.getExternLagerStatus(0), LagerInfo::Nein);
    QCOMPARE(info.getExternLagerMeldung(0), QStringLiteral("nein"));
    QCOMPARE(info.getExternLieferdauer(0), 0);
    QCOMPARE(info.getExternLagerName(0), QStringLiteral("Nord"));
    QCOMPARE(info.getExternLagerMeldung(1), QStringLiteral("2 Stück"));
    // The second place was given a date, which reads back as a duration of 2 * 24 * 60 = 2880
    // minutes.
    QCOMPARE(info.getExternLieferdauer(1), 2 * 24 * 60);
    QCOMPARE(info.getExternLieferdatum(1).toQDateTime(), jetzt.addDays(2));
    // The overall status is the best among the places, here teilweise over nein, and the overall
    // message is taken from the place with that status.
    QCOMPARE(info.getExternStatus(false), LagerInfo::Teilweise);
    QCOMPARE(info.getExternMeldung(false), QStringLiteral("2 Stück"));
}

void TestLagerInfo::externMeldungen_data()
{
    // statusListe and dauern describe one place per index, and place i carries the message "m"
    // followed by i, so the expected texts show which places were picked and in what order. As the
    // row names tell, 1 is nein, 2 teilweise and 3 ja.
    QTest::addColumn<QList<int>>("statusListe");
    QTest::addColumn<QList<int>>("dauern");
    QTest::addColumn<bool>("alsJa");
    QTest::addColumn<QStringList>("erwartet");

    // Only places of the best status speak: with 1, 2, 2 that is teilweise, so m1 and m2 appear
    // and m0 is left out.
    QTest::newRow("partial places") << QList<int>{1, 2, 2} << QList<int>{0, 0, 0} << false
                                    << QStringList{"m1", "m2"};
    // When nein is the best there is, one message is enough. It is that of the place added first,
    // although the second one has the shorter duration.
    QTest::newRow("none only the first") << QList<int>{1, 1} << QList<int>{5, 3} << false << QStringList{"m0"};
    QTest::newRow("no places") << QList<int>{} << QList<int>{} << false << QStringList{};
    QTest::newRow("no places as yes") << QList<int>{} << QList<int>{} << true << QStringList{"ja"};
    // Messages are ordered by duration, and equal durations keep the order of adding: 30 (m1), 30
    // (m2), 90 (m0).
    QTest::newRow("sorted by duration") << QList<int>{3, 3, 3} << QList<int>{90, 30, 30} << false
                                        << QStringList{"m1", "m2", "m0"};
    // Asked for as ja, the list holds the word "ja" once per place with that status instead of the
    // messages. The partial place adds nothing; the rows without any ja place still give a single
    // "ja".
    QTest::newRow("as yes keeps duplicates") << QList<int>{3, 2, 3} << QList<int>{60, 0, 10} << true
                                             << QStringList{"ja", "ja"};
    QTest::newRow("as yes without yes places") << QList<int>{2} << QList<int>{0} << true << QStringList{"ja"};
}

void TestLagerInfo::externMeldungen()
{
    QFETCH(QList<int>, statusListe);
    QFETCH(QList<int>, dauern);
    QFETCH(bool, alsJa);
    QFETCH(QStringList, erwartet);

    LagerInfo info;
    for (int i = 0; i < statusListe.size(); ++i) {
        info.addExternLager(LagerInfo::Status(statusListe.at(i)), dauern.at(i), QStringLiteral("m%1").arg(i),
                            QString());
    }
    QCOMPARE(info.getExternMeldungen(alsJa), erwartet);
    // The single message is the first of the list. value(0) gives an empty string for an empty
    // list, which matches the row without places.
    QCOMPARE(info.getExternMeldung(alsJa), erwartet.value(0));
}

// Questions about a place take an index that the caller may have got before the list changed, so
// an index outside it must give an empty or neutral answer.
void TestLagerInfo::indexAusserhalb()
{
    LagerInfo info;
    info.addExternLager(LagerInfo::Ja, 10, QStringLiteral("da"), QStringLiteral("Lager"));
    info.addMultiplexerLager(4, LagerInfo::Ja, 10, QStringLiteral("da"), QStringLiteral("Lager"));
    // One place exists in either list, so 0 is the only valid index; tried are one below it, one
    // past the end and one far beyond.
    for (int index : {-1, 1, 1000}) {
        QCOMPARE(info.getExternLagerName(index), QString());
        QCOMPARE(info.getExternLagerStatus(index), LagerInfo::Unbekannt);
        QCOMPARE(info.getExternLagerMeldung(index), QString());
        QCOMPARE(info.getExternLieferdauer(index), 0);
        QVERIFY(!info.getExternLieferdatum(index).isValid());
        QCOMPARE(info.getMultiplexerLagerName(4, index), QString());
        QCOMPARE(info.getMultiplexerLagerStatus(4, index), LagerInfo::Unbekannt);
        QCOMPARE(info.getMultiplexerMeldung(4, index), QString());
        QCOMPARE(info.getMultiplexerLieferdauer(4, index), 0);
        QVERIFY(!info.getMultiplexerLieferdatum(4, index).isValid());
    }
    QCOMPARE(info.getMultiplexerLagerName(5, 0), QString());
    // The valid index still finds its name, which shows that the blanks above are due to the index
    // and not to an empty record.
    QCOMPARE(info.getMultiplexerLagerName(4, 0), QStringLiteral("Lager"));
}

void TestLagerInfo::multiplexerReihenfolge_data()
{
    QTest::addColumn<int>("sortierung");
    QTest::addColumn<bool>("mitRabatt");
    QTest::addColumn<QList<int>>("erwartet");
    // Suppliers: 3 "Berg" 10,00 teilweise; 5 "Adler" 12,00 ja; 8 "Berg" 9,00 no places.
    QTest::newRow("by id") << 0 << false << QList<int>{3, 5, 8};
    // Names are compared first: Adler (5), then the two named Berg, which the smaller id puts in
    // the order 3, 8.
    QTest::newRow("by name then id") << 1 << false << QList<int>{5, 3, 8};
    QTest::newRow("by price") << 2 << false << QList<int>{8, 3, 5};
    // The discount is taken off before comparing: supplier 5 falls from 12,00 to 6,00 and so
    // passes 9,00 (8) and 10,00 (3).
    QTest::newRow("by price with discount") << 2 << true << QList<int>{5, 8, 3};
    // Status comes before price: 5 has a ja place, 3 a partial one, and 8 comes last without a
    // place although it is the cheapest.
    QTest::newRow("by status then price") << 3 << false << QList<int>{5, 3, 8};
    // A mode without a meaning of its own sorts by id.
    QTest::newRow("unknown mode") << 9 << false << QList<int>{3, 5, 8};
}

void TestLagerInfo::multiplexerReihenfolge()
{
    QFETCH(int, sortierung);
    QFETCH(bool, mitRabatt);
    QFETCH(QList<int>, erwartet);

    LagerInfo info;
    // The suppliers are set in falling order of their ids, so a result sorted by id cannot come
    // from the order of insertion by chance.
    info.setMultiplexerLieferant(8, QStringLiteral("Berg"), QString(), Preis(9.0), {});
    info.setMultiplexerLieferant(5, QStringLiteral("Adler"), QString(), Preis(12.0), {});
    info.setMultiplexerLieferant(3, QStringLiteral("Berg"), QString(), Preis(10.0), {});
    info.addMultiplexerLager(3, LagerInfo::Teilweise, 0, QString(), QString());
    info.addMultiplexerLager(5, LagerInfo::Ja, 0, QString(), QString());
    QMap<int, Prozent> rabatte;
    if (mitRabatt)
        rabatte.insert(5, Prozent(50.0));
    QCOMPARE(info.getMultiplexerLieferantIds(sortierung, rabatte), erwartet);
}

void TestLagerInfo::besterMultiplexerLieferant_data()
{
    QTest::addColumn<QList<int>>("bevorzugt");
    QTest::addColumn<QList<int>>("rabattLieferanten");
    QTest::addColumn<QList<int>>("teilweiseLieferanten");
    QTest::addColumn<bool>("nurGelistete"); // getBevorzugterLieferant
    QTest::addColumn<int>("erwartet");
    const QList<int> keine;
    // Suppliers 3 and 8 have a "ja" place and the price 10,00; 6 has a
    // "teilweise" place and the price 5,00; 11 has no place.
    QTest::newRow("first preferred of equal price") << QList<int>{8, 3} << keine << keine << false << 8;
    // Supplier 3 costs 10,00 less 10 percent, that is 9,00, and beats the 10,00 of supplier 8
    // although 8 is preferred first. The preference only breaks ties.
    QTest::newRow("discount decides") << QList<int>{8, 3} << QList<int>{3} << keine << false << 3;
    // With equal prices and no preference the smaller id wins. Supplier 6 is cheaper at 5,00 but
    // has only part of the stock, so it is not considered while someone has all of it.
    QTest::newRow("ascending ids without preference") << keine << keine << keine << false << 3;
    QTest::newRow("unknown preferred ids ignored") << QList<int>{42, 8} << keine << keine << false << 8;
    // Now 3 and 8 are partial as well, so 6 wins by price. The preferred supplier 11 is cheaper
    // still, but without a place it ranks below those with stock.
    QTest::newRow("partial only when nobody has all") << QList<int>{11} << keine << QList<int>{3, 8} << false << 6;
    // Among the listed suppliers only: none when no listed one is a supplier.
    QTest::newRow("listed only: no preference") << keine << keine << keine << true << 0;
    // Neither 42 nor 7 is a supplier in the record, so the answer is 0. The general question falls
    // back on the other suppliers in such a case.
    QTest::newRow("listed only: unknown ids") << QList<int>{42, 7} << keine << keine << true << 0;
    QTest::newRow("listed only: discount decides") << QList<int>{8, 3} << QList<int>{3} << keine << true << 3;
    // Suppliers 3 and 8 have everything in stock, yet they are not listed. The choice is confined
    // to the list, so the partial supplier 6 is answered.
    QTest::newRow("listed only: better unlisted not taken") << QList<int>{6} << keine << keine << true << 6;
    QTest::newRow("listed only: partial among them") << QList<int>{11, 6} << keine << keine << true << 6;
    // Unknown id 42 is skipped, and 11 is then the first listed supplier. It is returned even
    // though it has no place.
    QTest::newRow("listed only: no place, first listed") << QList<int>{42, 11} << keine << keine << true << 11;
}

void TestLagerInfo::besterMultiplexerLieferant()
{
    QFETCH(QList<int>, bevorzugt);
    QFETCH(QList<int>, rabattLieferanten);
    QFETCH(QList<int>, teilweiseLieferanten);
    QFETCH(bool, nurGelistete);
    QFETCH(int, erwartet);

    LagerInfo info;
    for (int id : {3, 8}) {
        info.setMultiplexerLieferant(id, QString(), QString(), Preis(10.0), {});
        info.addMultiplexerLager(id, teilweiseLieferanten.contains(id) ? LagerInfo::Teilweise : LagerInfo::Ja, 0,
                                 QString(), QString());
    }
    info.setMultiplexerLieferant(6, QString(), QString(), Preis(5.0), {});
    info.addMultiplexerLager(6, LagerInfo::Teilweise, 0, QString(), QString());
    info.setMultiplexerLieferant(11, QString(), QString(), Preis(1.0), {});
    QMap<int, Prozent> rabatte;
    for (int id : rabattLieferanten)
        rabatte.insert(id, Prozent(10.0));
    // A discount of 0 percent leaves supplier 11 at 1,00, the lowest price in the record. It is
    // still expected only where it is the sole usable entry of a restricted list.
    rabatte.insert(11, Prozent(0.0));
    QCOMPARE(nurGelistete ? info.getBevorzugterLieferant(bevorzugt, rabatte)
                          : info.getBesterMultiplexerLieferant(bevorzugt, rabatte),
             erwartet);
}

// Walks through the life of a supplier block: creating it, setting it again, having it created by
// a place alone, and dropping it.
void TestLagerInfo::multiplexerBlock()
{
    LagerInfo info;
    // A preference alone does not make a supplier: without any block the answer is 0.
    QCOMPARE(info.getBesterMultiplexerLieferant({1}, {}), 0);

    // Nobody with stock: the first candidate.
    info.setMultiplexerLieferant(4, QStringLiteral("Nord"), QStringLiteral("Hinweis"), Preis(2.5),
                                 {Menge(10.0), Menge(5.0), Menge(10.001), Menge(1.0)});
    info.setMultiplexerLieferant(2, QStringLiteral("Süd"), QString(), Preis(1.0), {});
    // Neither supplier has a place, so status cannot decide. The preferred supplier 4 is answered,
    // although 2 is cheaper at 1,00 against 2,50.
    QCOMPARE(info.getBesterMultiplexerLieferant({4}, {}), 4);

    // The steps are sorted, and 10.001 counts as the same quantity as 10.0, so four given steps
    // leave three: 1, 5, 10.
    QCOMPARE(info.getMultiplexerStaffelMengen(4), (QList<Menge>{Menge(1.0), Menge(5.0), Menge(10.0)}));
    QCOMPARE(info.getMultiplexerStaffeln(4).size(), 3);
    QCOMPARE(info.getMultiplexerLieferantName(4), QStringLiteral("Nord"));
    QCOMPARE(info.getMultiplexerLieferantHinweis(4), QStringLiteral("Hinweis"));
    QCOMPARE(info.getMultiplexerPreis(4).toDouble(), 2.5);

    // Places are kept when the supplier data are set again; steps are replaced.
    info.addMultiplexerLager(4, LagerInfo::Unbekannt, 30, QStringLiteral("x"), QStringLiteral("Kassel"));
    // Name, note, price and steps are overwritten by this call while the place in Kassel stays, so
    // supplier data may be refreshed without adding the places again.
    info.setMultiplexerLieferant(4, QStringLiteral("Nord 2"), QString(), Preis(3.0), {Menge(2.0)});
    QCOMPARE(info.getMultiplexerAnzahl(4), 1);
    // Unknown stock turns into nein for a supplier's place too, as it does for external places,
    // and with this one place it is also the supplier's status.
    QCOMPARE(info.getMultiplexerLagerStatus(4, 0), LagerInfo::Nein);
    QCOMPARE(info.getMultiplexerStatus(4), LagerInfo::Nein);
    QCOMPARE(info.getMultiplexerStaffelMengen(4), QList<Menge>{Menge(2.0)});

    // A place for a new supplier makes an empty block with a valid price 0.
    info.addMultiplexerLager(9, LagerInfo::Ja, 15, QString(), QString());
    // Places may arrive before the data of their supplier. The block made for them has no name or
    // steps, but its price is a valid 0, so it can be read at once.
    QVERIFY(info.getMultiplexerPreis(9).isValid());
    QCOMPARE(info.getMultiplexerPreis(9).toDouble(), 0.0);
    QCOMPARE(info.getMultiplexerLieferdauer(9, 0), 15);

    // Unknown suppliers read as empty blocks.
    QCOMPARE(info.getMultiplexerStatus(77), LagerInfo::Unbekannt);
    QCOMPARE(info.getMultiplexerAnzahl(77), 0);
    QVERIFY(info.getMultiplexerPreis(77).isValid());
    QVERIFY(info.getMultiplexerStaffeln(77).isEmpty());

    // Only suppliers on the list are kept: 4 goes, while 55 is not in the record and is not
    // created. The given order 9, 2 does not matter to the sorting by id.
    info.retainMultiplexerLieferanten({9, 2, 55});
    QCOMPARE(info.getMultiplexerLieferantIds(0, {}), (QList<int>{2, 9}));
    // An empty list means that no supplier is kept. It is not a way of saying that there is no
    // restriction.
    info.retainMultiplexerLieferanten({});
    QVERIFY(info.getMultiplexerLieferantIds(0, {}).isEmpty());
}

void TestLagerInfo::filialReihenfolge()
{
    LagerInfo info;
    for (int id : {1, 2, 3, 4})
        info.setFiliale(id, QStringLiteral("F%1").arg(id), LagerInfo::Ja, Menge(double(id)), LagerInfo::Filiale);
    info.setLieferdauer(3, 20);

    // The listed branches come first in the given order, unknown id 9 is skipped, and the unlisted
    // 2 and 4 follow in their former order. The ids alone therefore never remove a branch.
    info.setFilialReihenfolge({3, 9, 1});
    QCOMPARE(info.getFilialIds(true), (QList<int>{3, 1, 2, 4}));
    // The whole entry moves, not just its id: delivery time and name are still found under branch
    // 3.
    QCOMPARE(info.getLieferdauer(3), 20);
    QCOMPARE(info.getFilialName(3, false), QStringLiteral("F3"));

    info.setFilialReihenfolge({3, 1, 2, 4});
    QCOMPARE(info.getFilialIds(true), (QList<int>{3, 1, 2, 4}));
    // An empty order leaves the branches as they are, in contrast to retainMultiplexerLieferanten,
    // where an empty list clears everything.
    info.setFilialReihenfolge({});
    QCOMPARE(info.getFilialIds(true), (QList<int>{3, 1, 2, 4}));
}

void TestLagerInfo::updateStatus()
{
    LagerInfo info;
    info.setFiliale(1, QString(), LagerInfo::Unbekannt, Menge(5.0), LagerInfo::Filiale);
    info.setFiliale(2, QString(), LagerInfo::Unbekannt, Menge(2.0), LagerInfo::Filiale);
    info.setFiliale(3, QString(), LagerInfo::Ja, Menge(0.0), LagerInfo::Filiale);
    info.setFiliale(4, QString(), LagerInfo::Ja, QStringLiteral("auf Anfrage"), LagerInfo::Filiale);
    // Branch 8 is set twice on purpose, first as the default and then as an ordinary branch, so
    // that updateStatus meets an entry that was replaced.
    info.setFiliale(8, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Standardfiliale);
    info.setFiliale(8, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    // Statuses given earlier are overwritten by comparing each stock with the 3 needed: 5 is
    // enough, 2 and 1 are partial, 0 is none, and a text without a figure counts as none despite
    // its former ja.
    info.updateStatus(Menge(3.0));
    QCOMPARE(info.getStatus(1), LagerInfo::Ja);
    QCOMPARE(info.getStatus(2), LagerInfo::Teilweise);
    QCOMPARE(info.getStatus(3), LagerInfo::Nein);
    QCOMPARE(info.getStatus(4), LagerInfo::Nein);
    QCOMPARE(info.getStatus(8), LagerInfo::Teilweise);
    QCOMPARE(info.getBesterStatus(0), LagerInfo::Ja);
    // Leaving out branch 1, the only one with enough, lowers the best status from ja to teilweise.
    QCOMPARE(info.getBesterStatus(1), LagerInfo::Teilweise);
}

void TestLagerInfo::statusFuerMenge_data()
{
    QTest::addColumn<double>("benoetigt");
    QTest::addColumn<double>("bestand");
    QTest::addColumn<LagerInfo::Status>("status");
    QTest::newRow("enough") << 3.0 << 3.0 << LagerInfo::Ja;
    QTest::newRow("more") << 3.0 << 10.0 << LagerInfo::Ja;
    QTest::newRow("less") << 3.0 << 2.0 << LagerInfo::Teilweise;
    QTest::newRow("none") << 3.0 << 0.0 << LagerInfo::Nein;
    QTest::newRow("negative") << 3.0 << -1.0 << LagerInfo::Nein;
    // Quantities are compared on two decimals: 0.004 rounds to 0.00 and counts as nothing, and
    // 0.999 in the next row rounds to 1.00 and covers a need of 1.
    QTest::newRow("below a cent") << 1.0 << 0.004 << LagerInfo::Nein;
    QTest::newRow("equal on cents") << 1.0 << 0.999 << LagerInfo::Ja;
}

void TestLagerInfo::statusFuerMenge()
{
    QFETCH(double, benoetigt);
    QFETCH(double, bestand);
    QFETCH(LagerInfo::Status, status);
    QCOMPARE(LagerInfo::getStatusFuerMenge(Menge(benoetigt), Menge(bestand)), status);
}

void TestLagerInfo::statusKeys()
{
    QCOMPARE(LagerInfo::lagerStatusFromKey(QStringLiteral("ja")), LagerInfo::Ja);
    QCOMPARE(LagerInfo::lagerStatusFromKey(QStringLiteral("teilweise")), LagerInfo::Teilweise);
    QCOMPARE(LagerInfo::lagerStatusFromKey(QStringLiteral("nein")), LagerInfo::Nein);
    // Keys are matched with their case, so "Ja" is not the key "ja". Whatever is not a key, the
    // empty string included, becomes unbekannt instead of an error.
    QCOMPARE(LagerInfo::lagerStatusFromKey(QStringLiteral("Ja")), LagerInfo::Unbekannt);
    QCOMPARE(LagerInfo::lagerStatusFromKey(QString()), LagerInfo::Unbekannt);
    // The written key of each status must lead back to the same status, since the XML carries the
    // keys and not the numbers.
    for (int status = 0; status <= 3; ++status)
        QCOMPARE(LagerInfo::lagerStatusFromKey(LagerInfo::getStatusKey(status)), LagerInfo::Status(status));
    QCOMPARE(LagerInfo::getStatusText(2), QStringLiteral("teilweise"));
    QCOMPARE(LagerInfo::getStatusIcon(0), 17);
    QCOMPARE(LagerInfo::getStatusIcon(1), 17);
    QCOMPARE(LagerInfo::getStatusIcon(2), 16);
    QCOMPARE(LagerInfo::getStatusIcon(3), 15);
    QCOMPARE(LagerInfo::getMeldungTrenner(), QStringLiteral(" | "));
}

// Copying a wrapper copies the reference and not the record: both count as holders of one
// LagerInfo, and a branch set through the second is seen through the first. Code that needs an
// independent record cannot get it by copying the wrapper.
void TestLagerInfo::wrapperTeiltDenSatz()
{
    LagerInfoWrapper erster(new LagerInfo);
    LagerInfoWrapper zweiter = erster;
    QCOMPARE(erster.getReferenceCounter(), 2);
    zweiter->setFiliale(3, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Standardfiliale);
    QCOMPARE(erster->getStandardFiliale(), 3);
    QCOMPARE(erster.className(), QStringLiteral("LagerInfoWrapper"));
}

// Readers on other threads walk the supplier blocks by index while the GUI
// side keeps narrowing and refilling them; every access must stay inside the
// lists it finds.
void TestLagerInfo::parallelesLesenUndRetain()
{
    LagerInfo info;
    // Both variables are touched by several threads and hence atomic. Readers only count errors,
    // because QCOMPARE in a reader would merely return from the lambda; the comparison follows on
    // the main thread after the joins.
    std::atomic<bool> fertig(false);
    std::atomic<int> fehler(0);

    // One round sets suppliers 1 to 6 and adds (id + runde) % 4 places to each, for example 2 for
    // supplier 3 in round 3. Places are added to those a retained supplier still has, so the lists
    // keep changing length.
    auto fuellen = [&info](int runde) {
        for (int id = 1; id <= 6; ++id) {
            info.setMultiplexerLieferant(id, QStringLiteral("L%1").arg(id), QString(), Preis(double(id)),
                                         {Menge(double(runde % 5 + 1))});
            // Each place is named after its supplier, which lets a reader notice when it is given
            // a place from another block.
            for (int p = 0; p < (id + runde) % 4; ++p)
                info.addMultiplexerLager(id, LagerInfo::Ja, p, QStringLiteral("m"), QStringLiteral("P%1").arg(id));
        }
        info.addExternLager(LagerInfo::Teilweise, runde, QString(), QString());
    };
    fuellen(0);

    auto leser = [&]() {
        while (!fertig.load()) {
            for (int id : info.getMultiplexerLieferantIds(3, {})) {
                // The count may be outdated as soon as it is returned, because the writer can drop
                // the supplier in between. Two extra indexes also reach past the end on purpose.
                const int anzahl = info.getMultiplexerAnzahl(id) + 2;
                for (int i = 0; i < anzahl; ++i) {
                    const QString name = info.getMultiplexerLagerName(id, i);
                    // An empty name is a proper answer for a place that has gone. A name that is
                    // not empty must be that of the supplier asked for.
                    if (!name.isEmpty() && name != QStringLiteral("P%1").arg(id))
                        ++fehler;
                    info.getMultiplexerLieferdauer(id, i);
                }
                info.getMultiplexerStaffelMengen(id);
                info.getMultiplexerLieferantName(id);
            }
            info.getBesterMultiplexerLieferant({3, 1}, {});
            const int extern_ = info.getExternAnzahl();
            for (int i = 0; i <= extern_; ++i)
                info.getExternLagerMeldung(i);
        }
    };

    std::thread erster(leser);
    std::thread zweiter(leser);
    // Narrowing and refilling alternate, so readers keep meeting suppliers that vanish and return.
    // The refill comes last in a round, which is why all six are present at the end.
    for (int runde = 1; runde < 20000; ++runde) {
        info.retainMultiplexerLieferanten({runde % 6 + 1, (runde * 7) % 6 + 1});
        fuellen(runde);
    }
    // The readers loop until they see this flag, so it must be set before the joins, or the test
    // would not end.
    fertig = true;
    erster.join();
    zweiter.join();
    QCOMPARE(fehler.load(), 0);
    QCOMPARE(info.getMultiplexerLieferantIds(0, {}).size(), 6);
}

// The basket's questions about the branches run on the GUI thread while the
// record may be read elsewhere and its branches set again (a placeholder
// coming and going, a new order): every answer must come from one whole
// list, never from storage given up meanwhile.
void TestLagerInfo::parallelesLesenDerFilialen()
{
    LagerInfo info;
    for (int id = 1; id <= 4; ++id)
        info.setFiliale(id, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    std::atomic<bool> fertig(false);
    std::atomic<int> fehler(0);

    auto leser = [&]() {
        while (!fertig.load()) {
            // The answer is held by value, so the loop below walks its own list, whatever the
            // writer does to the branches meanwhile.
            const QVarLengthArray<Menge, 8> bestaende = info.getAndereBestaende(0);
            // A branch holds its number as stock; the placeholder holds 0.
            for (const Menge &bestand : bestaende) {
                // Stocks start at 1 and are later set to the branch's number, so a value outside 0
                // to 4 can only come from a damaged read.
                if (bestand.toDouble() < 0.0 || bestand.toDouble() > 4.0)
                    ++fehler;
            }
            // Four branches exist throughout and the placeholder comes and goes, so a whole list
            // has four or five entries. Another size would mean a list caught halfway through a
            // change.
            if (bestaende.size() < 4 || bestaende.size() > 5)
                ++fehler;
            info.getLieferdatum(15, true);
            info.getBesterStatus(2);
            info.getFilialName(3, true);
            info.getErsatzbestand(2, true);
        }
    };

    std::thread erster(leser);
    std::thread zweiter(leser);
    for (int runde = 1; runde < 5000; ++runde) {
        // The placeholder is set and then displaced by the next call with a real id, so the list
        // grows and shrinks in the course of a round while the order is turned round every time.
        info.setFiliale(0, QString(), LagerInfo::Ja, Menge(0.0), LagerInfo::Filiale);
        const int id = runde % 4 + 1;
        info.setFiliale(id, QString(), LagerInfo::Ja, Menge(double(id)), LagerInfo::Filiale);
        info.setLieferdauer(id, runde);
        info.setFilialReihenfolge(runde % 2 == 0 ? QList<int>{4, 3, 2, 1} : QList<int>{1, 2, 3, 4});
        info.updateStatus(Menge(2.0));
    }
    fertig = true;
    erster.join();
    zweiter.join();
    QCOMPARE(fehler.load(), 0);
    // Each branch was last set to its own number and the placeholder is gone: 1 + 2 + 3 + 4 = 10.
    QCOMPARE(info.getBestandSumme(0).toDouble(), 10.0);
}

// A delivery time thousands of years ahead, as a server's (or a damaged)
// answer may carry: more minutes away than an int holds. Read and written
// again, the duration stops at the largest value instead of wrapping round.
void TestLagerInfo::xmlFilialeLieferzeitWeitVoraus()
{
    QDomDocument doc;
    const QDomElement element = TestXml::parse(doc, QStringLiteral(
        "<lagerinfo filialid=\"4\" bestand=\"1\" status=\"ja\" lieferzeit=\"6573-03-06 08:00:00\"/>"));
    LagerInfo info;
    info.readFiliale(element);
    // The time lies about 4549 years ahead, some 2.39 billion minutes, while an int ends at
    // 2147483647. A wrapped value would be negative and look like a delivery in the past.
    QCOMPARE(info.getLieferdauer(4), std::numeric_limits<int>::max());
    QDomDocument aus;
    const QDomElement lager = schreiben(info, aus, ClientKordo, TzVersion(59, 0, 0, 0)).firstChildElement();
    // The largest duration is about 4083 years, which from 2024 leads to roughly 6107, so the
    // written year is earlier than the one read but still above the 6000 checked below.
    QCOMPARE(lager.attribute("lieferdauer"), QString::number(std::numeric_limits<int>::max()));
    // The time written is taken from now and that duration: still millennia ahead.
    QVERIFY(lager.attribute("lieferzeit").left(4).toInt() > 6000);
}

// Reads one branch element, writes the record and reads the result again, so that reader and
// writer are held to the same attribute forms.
void TestLagerInfo::xmlFiliale()
{
    QDomDocument doc;
    const QDomElement element = TestXml::parse(doc, QStringLiteral(
        "<lagerinfo filialid=\"4\" filialname=\" Essen \" bestand=\"12,5\" status=\"teilweise\" lieferdauer=\"30\""
        " ersatzbestand=\"3\" standard=\"T\"/>"));
    LagerInfo info;
    info.readFiliale(element);
    QCOMPARE(info.getStandardFiliale(), 4);
    QCOMPARE(info.getFilialName(4, false), QStringLiteral("Essen"));
    QCOMPARE(info.getBestand(4).toDouble(), 12.5);
    QCOMPARE(info.getStatus(4), LagerInfo::Teilweise);
    QCOMPARE(info.getLieferdauer(4), 30);
    QCOMPARE(info.getErsatzbestand(4, false).toDouble(), 3.0);

    // Written again: the branch element and the article's own stock figures.
    QDomDocument aus;
    const QDomElement artikel = schreiben(info, aus, ClientKordo, TzVersion(59, 0, 0, 0));
    const QDomElement lager = artikel.firstChildElement();
    QCOMPARE(lager.tagName(), QStringLiteral("lagerinfo"));
    QCOMPARE(lager.attribute("filialid"), QStringLiteral("4"));
    QCOMPARE(lager.attribute("filialname"), QStringLiteral("Essen"));
    QCOMPARE(lager.attribute("bestand"), QStringLiteral("12,5"));
    QCOMPARE(lager.attribute("status"), QStringLiteral("teilweise"));
    QCOMPARE(lager.attribute("lieferdauer"), QStringLiteral("30"));
    // The element read had only a duration. The writer adds the point in time as well: 10:00 plus
    // 30 minutes.
    QCOMPARE(lager.attribute("lieferzeit"), QStringLiteral("2024-03-05 10:30:00"));
    QCOMPARE(lager.attribute("ersatzbestand"), QStringLiteral("3"));
    QCOMPARE(lager.attribute("standard"), QStringLiteral("T"));
    // The article itself repeats the stock and replacement stock of its default branch, next to
    // the branch elements below it.
    QCOMPARE(artikel.attribute("bestand"), QStringLiteral("12,5"));
    QCOMPARE(artikel.attribute("ersatzbestand"), QStringLiteral("3"));

    // Reading the written element gives the same record.
    LagerInfo wieder;
    // The written element carries both a time and a duration. The time takes precedence, and since
    // the clock has not moved it leads back to 30 minutes.
    wieder.readFiliale(lager);
    QCOMPARE(wieder.getFilialIds(true), info.getFilialIds(true));
    QCOMPARE(wieder.getBestand(4).toDouble(), 12.5);
    QCOMPARE(wieder.getLieferdauer(4), 30);
}

void TestLagerInfo::xmlFilialeOhneBestand()
{
    QDomDocument doc;
    LagerInfo info;
    // An element with id 0 makes the same placeholder as setFiliale, and the branch read next
    // displaces it.
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"0\" status=\"ja\"/>")));
    QCOMPARE(info.getFilialIds(true), QList<int>{0});
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"3\" status=\"ja\" lieferdauer=\"0\"/>")));
    QCOMPARE(info.getFilialIds(true), QList<int>{3});
    // Missing stock figures read as one piece.
    QCOMPARE(info.getBestand(3).toDouble(), 1.0);
    QCOMPARE(info.getErsatzbestand(3, false).toDouble(), 1.0);
    QCOMPARE(info.getLieferdauer(3), 0);
    QCOMPARE(info.getStandardFiliale(), 0);
}

void TestLagerInfo::xmlFilialeLieferzeit()
{
    QDomDocument doc;
    LagerInfo info;
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"1\" status=\"ja\" lieferdauer=\"45\""
                                               " lieferzeit=\"2024-03-06 08:00:00\"/>")));
    // The time wins over the duration when both are present; the 45 minutes would have given 10:45
    // on the current day.
    QCOMPARE(info.getFilialLieferdatum(1).toQDateTime(), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    // A valid time in the past is ignored, and the duration is then not read.
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"2\" status=\"ja\" lieferdauer=\"45\""
                                               " lieferzeit=\"2024-03-01 08:00:00\"/>")));
    QCOMPARE(info.getLieferdauer(2), 0);
    // An unreadable time lets the duration count.
    info.readFiliale(TestXml::parse(doc, QStringLiteral("<lagerinfo filialid=\"3\" status=\"ja\" lieferdauer=\"45\""
                                               " lieferzeit=\"bald\"/>")));
    QCOMPARE(info.getLieferdauer(3), 45);
}

void TestLagerInfo::xmlStandardfiliale()
{
    LagerInfo info;
    info.setFiliale(2, QStringLiteral("Nord"), LagerInfo::Nein, Menge(0.0), LagerInfo::Filiale);
    info.setFiliale(5, QString(), LagerInfo::Unbekannt, QString(), LagerInfo::Standardfiliale);
    info.setFiliale(6, QString(), LagerInfo::Ja, QStringLiteral("-4"), LagerInfo::Filiale);

    QDomDocument doc;
    const QDomElement artikel = schreiben(info, doc, ClientKordo, TzVersion(59, 0, 0, 0));
    QCOMPARE(tags(artikel), (QStringList{"lagerinfo", "lagerinfo", "lagerinfo"}));
    const QDomElement standard = artikel.firstChildElement();
    // Branch 5 was set second but is written first, because the writer follows the record's order,
    // in which the default branch leads.
    QCOMPARE(standard.attribute("filialid"), QStringLiteral("5"));
    QCOMPARE(standard.attribute("status"), QStringLiteral("unbekannt"));
    // The branch has no figure, only the word for its status, and peers get a 0 in the stock
    // attribute rather than that word.
    QCOMPARE(standard.attribute("bestand"), QStringLiteral("0"));
    QCOMPARE(standard.attribute("standard"), QStringLiteral("T"));
    QCOMPARE(standard.nextSiblingElement().attribute("standard"), QStringLiteral("F"));
    // A negative stock is written as 0 in the branch element.
    QCOMPARE(artikel.lastChildElement().attribute("bestand"), QStringLiteral("0"));
    QCOMPARE(artikel.attribute("bestand"), QStringLiteral("0"));
    // A branch without a delivery time, or not in stock, gets none.
    QVERIFY(!standard.hasAttribute("lieferdauer"));

    // The article's own stock is the default branch's, a negative one included.
    LagerInfo negativ;
    negativ.setFiliale(6, QString(), LagerInfo::Ja, QStringLiteral("-4"), LagerInfo::Standardfiliale);
    QDomDocument doc2;
    const QDomElement artikel2 = schreiben(negativ, doc2, ClientKordo, TzVersion(59, 0, 0, 0));
    // The two attributes differ for the same stock: the article gets the text as stored, "-4",
    // while the branch element is held at 0. Only a negative stock given as text gets this far;
    // one given as Menge is already stored as 0.
    QCOMPARE(artikel2.attribute("bestand"), QStringLiteral("-4"));
    QCOMPARE(artikel2.firstChildElement().attribute("bestand"), QStringLiteral("0"));
}

void TestLagerInfo::xmlFilialNamenJeClient_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("name");
    for (int client = 0; client <= 7; ++client) {
        // Only these two client types are sent the substitute name of a nameless branch. The
        // others get an empty one and can tell that no name was set.
        const bool standardName = client == ClientShop || client == ClientDrittanbieter;
        QTest::addRow("client %d", client) << client << (standardName ? QStringLiteral("Filiale 9") : QString());
    }
}

void TestLagerInfo::xmlFilialNamenJeClient()
{
    QFETCH(int, client);
    QFETCH(QString, name);
    LagerInfo info;
    info.setFiliale(9, QString(), LagerInfo::Ja, Menge(1.0), LagerInfo::Filiale);
    QDomDocument doc;
    const QDomElement artikel = schreiben(info, doc, ClientType(client), TzVersion(59, 0, 0, 0));
    // attribute() answers an empty string for a missing attribute too, so for the other clients
    // this check does not tell whether the attribute is absent or empty.
    QCOMPARE(artikel.firstChildElement().attribute("filialname"), name);
    // The article's own stock comes from the default branch, and this record has none, so the
    // attribute is left out.
    QVERIFY(!artikel.hasAttribute("bestand"));
}

void TestLagerInfo::xmlExternLager()
{
    QDomDocument doc;
    LagerInfo info;
    info.readExternLager(TestXml::parse(doc, QStringLiteral("<externlagerinfo status=\"unbekannt\" meldung=\"frag\""
                                                   " lagername=\"A\"/>")));
    info.readExternLager(TestXml::parse(doc, QStringLiteral("<externlagerinfo status=\"nein\" lieferdauer=\"120\""
                                                   " meldung=\"spät\"/>")));
    info.readExternLager(TestXml::parse(doc, QStringLiteral("<externlagerinfo status=\"ja\" lieferdauer=\"60\""
                                                   " lieferzeit=\"2024-03-07 07:00:00\" meldung=\"x\"/>")));
    info.readExternLager(TestXml::parse(doc, QStringLiteral("<externlagerinfo status=\"ja\" lieferantid=\"4\"/>")));
    // Four elements were read but three places exist: the one with a lieferantid belongs to a
    // supplier and is not taken as an external place.
    QCOMPARE(info.getExternAnzahl(), 3);
    QCOMPARE(info.getExternLagerMeldung(0), QStringLiteral("nein"));
    QCOMPARE(info.getExternLieferdauer(1), 120);
    // As with branches, the given time counts and the 60 minutes beside it do not.
    QCOMPARE(info.getExternLieferdatum(2).toQDateTime(), QDateTime(QDate(2024, 3, 7), QTime(7, 0)));

    QDomDocument aus;
    const QDomElement artikel = schreiben(info, aus, ClientKordo, TzVersion(59, 0, 0, 0));
    QCOMPARE(tags(artikel), (QStringList{"externlagerinfo", "externlagerinfo", "externlagerinfo"}));
    const QDomElement erster = artikel.firstChildElement();
    QCOMPARE(erster.attribute("status"), QStringLiteral("nein"));
    // A place that was read as unbekannt is written as nein and has no duration, so the attribute
    // is omitted instead of being written as 0.
    QVERIFY(!erster.hasAttribute("lieferdauer"));
    QCOMPARE(erster.attribute("lagername"), QStringLiteral("A"));
    QVERIFY(!erster.hasAttribute("lieferantid"));
    // A place in status nein with a duration gets it written.
    const QDomElement zweiter = erster.nextSiblingElement();
    QCOMPARE(zweiter.attribute("lieferdauer"), QStringLiteral("120"));
    QCOMPARE(zweiter.attribute("lieferzeit"), QStringLiteral("2024-03-05 12:00:00"));
    QVERIFY(!zweiter.hasAttribute("lagername"));
    QCOMPARE(zweiter.attribute("meldung"), QStringLiteral("spät"));
}

void TestLagerInfo::xmlMultiplexerJeVersion_data()
{
    QTest::addColumn<TzVersion>("version");
    QTest::addColumn<QStringList>("kinder");
    QTest::addColumn<QStringList>("lieferantKinder");
    // Peers below 45.0.0 get the supplier's places as external places ahead of the supplier
    // element, which then holds only its steps. From 45.0.0 on they stand inside the supplier,
    // after the steps.
    QTest::newRow("44.9.9") << TzVersion(44, 9, 9, 0)
                            << QStringList{"externlagerinfo", "externlagerinfo", "multiplexerlieferant"}
                            << QStringList{"multiplexerstaffel", "multiplexerstaffel"};
    QTest::newRow("45.0.0") << TzVersion(45, 0, 0, 0) << QStringList{"multiplexerlieferant"}
                            << QStringList{"multiplexerstaffel", "multiplexerstaffel", "multiplexerlagerinfo",
                                           "multiplexerlagerinfo"};
    QTest::newRow("59") << TzVersion(59, 0, 0, 0) << QStringList{"multiplexerlieferant"}
                        << QStringList{"multiplexerstaffel", "multiplexerstaffel", "multiplexerlagerinfo",
                                       "multiplexerlagerinfo"};
}

void TestLagerInfo::xmlMultiplexerJeVersion()
{
    QFETCH(TzVersion, version);
    QFETCH(QStringList, kinder);
    QFETCH(QStringList, lieferantKinder);

    LagerInfo info;
    // The steps are given as 10, 2 and come out sorted, so the first child of the supplier is the
    // step 2.
    info.setMultiplexerLieferant(6, QStringLiteral("Nord"), QStringLiteral("ab 50 €"), Preis(12.5),
                                 {Menge(10.0), Menge(2.0)});
    info.addMultiplexerLager(6, LagerInfo::Ja, 30, QStringLiteral("sofort"), QStringLiteral("Kassel"));
    info.addMultiplexerLager(6, LagerInfo::Teilweise, 0, QStringLiteral("2 Stück"), QString());

    QDomDocument doc;
    const QDomElement artikel = schreiben(info, doc, ClientKordo, version);
    QCOMPARE(tags(artikel), kinder);
    const QDomElement lieferant = artikel.lastChildElement();
    QCOMPARE(lieferant.attribute("id"), QStringLiteral("6"));
    QCOMPARE(lieferant.attribute("name"), QStringLiteral("Nord"));
    QCOMPARE(lieferant.attribute("hinweis"), QStringLiteral("ab 50 €"));
    // Prices are written with two decimals, "12,50", whereas quantities drop the trailing zero, as
    // in "12,5".
    QCOMPARE(lieferant.attribute("nettopreis"), QStringLiteral("12,50"));
    QCOMPARE(tags(lieferant), lieferantKinder);
    QCOMPARE(lieferant.firstChildElement().attribute("menge"), QStringLiteral("2"));

    // The first expected tag tells which form the row uses, and the place is looked up
    // accordingly, so that one set of checks serves both forms.
    const QDomElement platz = kinder.first() == QLatin1String("externlagerinfo")
        ? artikel.firstChildElement()
        : lieferant.firstChildElement(QStringLiteral("multiplexerlagerinfo"));
    QCOMPARE(platz.attribute("status"), QStringLiteral("ja"));
    QCOMPARE(platz.attribute("lieferdauer"), QStringLiteral("30"));
    QCOMPARE(platz.attribute("lagername"), QStringLiteral("Kassel"));
    const bool alt = version < TzVersion(45, 0, 0, 0);
    // In the old form a place stands apart from its supplier and has to name it, with id, name and
    // price. In the new form the parent element says this, and the attributes read as empty.
    QCOMPARE(platz.attribute("lieferantid"), alt ? QStringLiteral("6") : QString());
    QCOMPARE(platz.attribute("lieferantname"), alt ? QStringLiteral("Nord") : QString());
    QCOMPARE(platz.attribute("lieferantpreis"), alt ? QStringLiteral("12,50") : QString());

    // This client reads its own output back: new-form places come back with
    // their supplier; old-form ones are skipped as external places.
    LagerInfo wieder;
    for (QDomElement kind = artikel.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
        if (kind.tagName() == QLatin1String("externlagerinfo"))
            wieder.readExternLager(kind);
        else
            wieder.readMultiplexer(kind);
    }
    QCOMPARE(wieder.getExternAnzahl(), 0);
    // The old form loses the two places on the way back, because an external place with a
    // lieferantid is skipped on reading. Name, price and steps still arrive through the supplier
    // element.
    QCOMPARE(wieder.getMultiplexerAnzahl(6), alt ? 0 : 2);
    QCOMPARE(wieder.getMultiplexerPreis(6).toDouble(), 12.5);
    // The steps written as "multiplexerstaffel" come back too.
    QCOMPARE(wieder.getMultiplexerStaffelMengen(6), (QList<Menge>{Menge(2.0), Menge(10.0)}));
}

void TestLagerInfo::xmlMultiplexerLesen()
{
    QDomDocument doc;
    LagerInfo info;
    // The element mixes both step tags and nests a step and a place one level deeper. Nested ones
    // count too, the step of 0 is dropped and the repeated 5 is merged, which leaves 5, 10 and 20.
    info.readMultiplexer(TestXml::parse(doc, QStringLiteral(
        "<multiplexerlieferant id=\"3\" name=\"Süd\" hinweis=\"h\" nettopreis=\"4,20\">"
        "<staffel menge=\"5\"/><gruppe><staffel menge=\"10\"/></gruppe><staffel menge=\"0\"/><staffel menge=\"5\"/>"
        "<multiplexerstaffel menge=\"20\"/>"
        "<multiplexerlagerinfo status=\"ja\" lieferdauer=\"15\" meldung=\"da\"/>"
        "<gruppe><multiplexerlagerinfo status=\"unbekannt\"/></gruppe>"
        "</multiplexerlieferant>")));
    QCOMPARE(info.getMultiplexerLieferantIds(0, {}), QList<int>{3});
    QCOMPARE(info.getMultiplexerLieferantName(3), QStringLiteral("Süd"));
    QCOMPARE(info.getMultiplexerPreis(3).toDouble(), 4.2);
    QCOMPARE(info.getMultiplexerStaffelMengen(3), (QList<Menge>{Menge(5.0), Menge(10.0), Menge(20.0)}));
    // One place is a direct child and the other sits inside the group, so both must be found. The
    // second was sent as unbekannt and is kept as nein.
    QCOMPARE(info.getMultiplexerAnzahl(3), 2);
    QCOMPARE(info.getMultiplexerLieferdauer(3, 0), 15);
    QCOMPARE(info.getMultiplexerLagerStatus(3, 1), LagerInfo::Nein);

    // A supplier id below 1 makes its places external ones.
    info.readMultiplexer(TestXml::parse(doc, QStringLiteral(
        "<multiplexerlieferant id=\"0\"><multiplexerlagerinfo status=\"ja\"/></multiplexerlieferant>")));
    QCOMPARE(info.getExternAnzahl(), 1);
}

// Supplies a main function with a core application only, so no display is needed. The moc file has
// to be included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestLagerInfo)
#include "tst_lagerinfo.moc"
