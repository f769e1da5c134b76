/*
 * Checks how KordoWarenkorbAblage writes open baskets into the settings: as the numbered texts of
 * the crash copy, at once or in the background, and as named baskets for the next session. The
 * tests build baskets from small helpers, hand them to sichere, sichereImHintergrund or speichere,
 * and then read the settings back. For changes between two copies the expected text comes from
 * KordoSettings directly, which knows nothing of the copy before. The settings are shared by the
 * tests, while each test creates its own KordoWarenkorbAblage, so a copy can build only on one
 * written in the same test.
 */
#include "client/kordowarenkorbablage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/schreibgrenzen.h"
#include "utils/tzsettings.h"

#include <QtTest>

// The crash copy written at once, one change after the copy before: the
// file holds byte for byte the text a copy made afresh of the baskets
// holds, whichever part of the copy before it could take over.
namespace {

using Eintraege = KordoWarenkorbAblage::Eintraege;

// Number and manufacturer are derived from the id: 502 gives N-502 and, as 502 % 3 is 1,
// Hersteller "1". The quotation marks are part of the name, so the written text has to escape
// them.
KordoSettings::Warenkorbeintrag artikelEintrag(int id, const Menge &menge, int lieferant = -1)
{
    KordoSettings::Warenkorbeintrag eintrag(id, menge);
    eintrag.artikelnummer = QStringLiteral("N-%1").arg(id);
    eintrag.hersteller = QStringLiteral("Hersteller \"%1\"").arg(id % 3);
    eintrag.lieferantId = lieferant;
    return eintrag;
}

// Articles with and without a supplier, in pieces and in metres, one by
// hand, and a remark that reads like a quantity of the text.
Eintraege werkstatt()
{
    // kopieNachAenderung picks these lines by index: 0 plain article, 1 remark, 2 article with
    // supplier 3, 3 entered by hand, 4 in metres. Inserting or reordering here changes what its
    // cases test.
    Eintraege eintraege{
        artikelEintrag(501, Menge(2.0)),
        KordoSettings::Warenkorbeintrag(QStringLiteral("\"menge2\":\"100\" \\\" menge2"), Menge()),
        artikelEintrag(502, Menge(1.0), 3),
        KordoSettings::Warenkorbeintrag(
            KordoSettings::handArtikelEintrag(-5, QStringLiteral("H-1"), QStringLiteral("Hand"), QStringLiteral("X")),
            Menge(4.0)),
        artikelEintrag(503, Menge(2.5, Menge::Meter)),
    };
    // Indexes 5 to 14, all with quantity 1. The case with nine changed quantities uses 5 to 13, so
    // one line behind them stays as it was.
    for (int i = 0; i < 10; ++i)
        eintraege << artikelEintrag(600 + i, Menge(1.0));
    return eintraege;
}

// Collects the numbered texts from 1 up to the first number that is missing. A text left over
// directly behind a shorter copy is therefore read too and makes the comparison fail.
QStringList kopieInDatei()
{
    TzSettings *store = PelmoraClientSettings::getTzSettings();
    QStringList texte;
    for (int i = 1; store->contains(QStringLiteral("WarenkorbSicherung/%1").arg(i)); ++i)
        texte << store->getString(QStringLiteral("WarenkorbSicherung/%1").arg(i));
    return texte;
}

// The reference for the comparison. The baskets are split into two parallel lists, so the send
// records at one position belong to the basket at the same position.
QStringList frisch(const QList<KordoWarenkorbAblage::Korb> &koerbe, const KordoSettings::WarenkorbBesitzer &besitzer)
{
    QList<QPair<QString, Eintraege>> eintraege;
    QList<QStringList> versand;
    for (const KordoWarenkorbAblage::Korb &korb : koerbe) {
        eintraege << qMakePair(korb.name, korb.eintraege);
        versand << korb.versand;
    }
    return KordoSettings::getWarenkorbSicherungTexte(eintraege, besitzer, versand);
}

} // namespace

class TestKordoWarenkorbAblage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WarenkorbTest::initProgramm(); }

    // Runs before every data row as well, so no row starts with the copy of the one before. Only
    // the copy is removed here; baskets stored by name stay.
    void init() { KordoSettings::instance()->removeWarenkorbSicherung(); }

    void kopieOhneSchreibbareDatei_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("hintergrund");
        QTest::newRow("full disk, at once") << "voll" << false;
        QTest::newRow("full disk, in the background") << "voll" << true;
        QTest::newRow("read-only folder, at once") << "schreibgeschuetzt" << false;
        // The writer's own thread meets the folder as read-only too.
        QTest::newRow("read-only folder, in the background") << "schreibgeschuetzt, jeder Thread" << true;
        QTest::newRow("folder removed, at once") << "weg" << false;
        QTest::newRow("folder removed, in the background") << "weg" << true;
    }

    // The crash copy while the settings file cannot be written: the write
    // that fails is told once, with the file and the reason, and the next
    // start would still find the copy before (not a shortened file); once
    // the file can be written, the next copy puts the lines there. A file
    // removed with its folder is written anew with the copy and everything
    // else the settings hold.
    void kopieOhneSchreibbareDatei()
    {
        QFETCH(QString, fall);
        QFETCH(bool, hintergrund);
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        store->setString(QStringLiteral("Profile/Werkstatt/Name"), QStringLiteral("Werkstatt Nord"));
        KordoWarenkorbAblage ablage;
        ablage.setKopie(true);
        ablage.setBesitzer({ QStringLiteral("Demo"), 4711 });
        QList<KordoWarenkorbAblage::Korb> koerbe{ { QStringLiteral("Lager"), { artikelEintrag(701, Menge(3.0)) }, {}, {} } };
        ablage.sichere(koerbe);
        // The first copy has to succeed, since it is the state that must survive the failed
        // writes.
        QVERIFY(store->getSchreibFehler().isEmpty());
        const QString pfad = store->fileName();
        // Calls leseDatei anew each time, so the states before and after the failure can be
        // compared.
        const auto naechsterStart = []() {
            return WarenkorbTest::leseDatei({ QStringLiteral("WarenkorbSicherung"), QStringLiteral("Werkstatt") });
        };
        const WarenkorbTest::Dateistand vorher = naechsterStart();
        QVERIFY(vorher.value(QStringLiteral("WarenkorbSicherung/1")).contains(QStringLiteral("N-701")));

        QStringList gemeldet;
        store->setSchreibFehlerMelder([&gemeldet](const QString &text) { gemeldet << text; });
        // The copy grows by two lines. N-79, the last of them, later shows that the new state has
        // arrived.
        koerbe[0].eintraege << artikelEintrag(75, Menge(5.0)) << artikelEintrag(79, Menge(7.0));
        {
            // The last argument is half the present size, 2000 for a file of 4000 bytes, less than
            // the grown copy needs. The limit lives only in this block; the reads and the retry
            // below rely on its end.
            const auto grenze =
                SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
            // Where the limit has no effect, as a read-only folder has none for the superuser on
            // Unix, the writes would succeed and the case would prove nothing, so it is skipped.
            if (grenze && !grenze->wirkt())
                QSKIP(qPrintable(grenze->grund()));
            // Without a limit object the case is the removed folder. Everything beside the
            // settings file goes with it, so the path must belong to the test alone.
            if (!grenze)
                QVERIFY(QDir(QFileInfo(pfad).absolutePath()).removeRecursively());
            // The same baskets are written twice. With a limit both rounds fail, yet only one
            // message is expected below.
            for (int i = 0; i < 2; ++i) {
                if (hintergrund) {
                    ablage.sichereImHintergrund(koerbe);
                    // Each background write must be finished before the next round, and before the
                    // block ends and lifts the limit.
                    QTRY_VERIFY(ablage.isHintergrundLeer());
                } else {
                    ablage.sichere(koerbe);
                }
            }
        }
        if (fall != QLatin1String("weg")) {
            QCOMPARE(gemeldet.size(), 1);
            QVERIFY2(gemeldet.at(0).contains(QDir::toNativeSeparators(pfad)), qPrintable(gemeldet.at(0)));
            // Read once the file may be read again, before anything writes.
            QCOMPARE(naechsterStart(), vorher);
        }
        // The handler refers to the local list, so it is detached before that list goes out of
        // scope.
        store->setSchreibFehlerMelder(nullptr);
        // With the folder removed nothing was reported, so there is no retry: the copy must
        // already have been written by the loop above.
        if (!gemeldet.isEmpty())
            ablage.sichere(koerbe);
        QCOMPARE(gemeldet.size(), fall == QLatin1String("weg") ? 0 : 1);
        QVERIFY(store->getSchreibFehler().isEmpty());
        const WarenkorbTest::Dateistand nachher = naechsterStart();
        QVERIFY(nachher.value(QStringLiteral("WarenkorbSicherung/1")).contains(QStringLiteral("N-79")));
        QCOMPARE(nachher.value(QStringLiteral("Werkstatt/Name")), QStringLiteral("Werkstatt Nord"));
    }

    void kopieNachAenderung_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::newRow("nothing") << QString();
        QTest::newRow("one quantity") << QStringLiteral("menge");
        QTest::newRow("quantity of the first line") << QStringLiteral("erste");
        QTest::newRow("quantity of the last line") << QStringLiteral("letzte");
        QTest::newRow("quantity of a hand-entered article") << QStringLiteral("hand");
        QTest::newRow("quantity in metres") << QStringLiteral("meter");
        QTest::newRow("negative quantity") << QStringLiteral("negativ");
        QTest::newRow("unit changed, amount kept") << QStringLiteral("einheit");
        QTest::newRow("eight quantities") << QStringLiteral("acht");
        QTest::newRow("nine quantities") << QStringLiteral("neun");
        QTest::newRow("a quantity and the remark") << QStringLiteral("text");
        QTest::newRow("a quantity and the supplier") << QStringLiteral("lieferant");
        QTest::newRow("another article, same quantity") << QStringLiteral("artikel");
        QTest::newRow("line removed") << QStringLiteral("entfernen");
        QTest::newRow("basket renamed, a quantity changed") << QStringLiteral("umbenannt");
        QTest::newRow("send record added, a quantity changed") << QStringLiteral("versand");
    }

    // Both copies go through the same object, so the second can take over parts of the first.
    // Whatever it takes over, the result must equal the text made from scratch.
    void kopieNachAenderung()
    {
        QFETCH(QString, aenderung);
        const KordoSettings::WarenkorbBesitzer besitzer{ QStringLiteral("Demo"), 4711 };
        KordoWarenkorbAblage ablage;
        ablage.setKopie(true);
        ablage.setBesitzer(besitzer);
        QList<KordoWarenkorbAblage::Korb> koerbe{
            { QStringLiteral("Lager"), { artikelEintrag(701, Menge(3.0)) }, {}, {} },
            { QStringLiteral("Werkstatt"), werkstatt(), {}, { QStringLiteral("v1") } },
        };
        ablage.sichere(koerbe);
        QCOMPARE(kopieInDatei(), frisch(koerbe, besitzer));

        // References into koerbe, so the changes below reach both the expected text and the second
        // copy. The first basket is never touched.
        KordoWarenkorbAblage::Korb &korb = koerbe[1];
        Eintraege &e = korb.eintraege;
        if (aenderung == QLatin1String("menge")) {
            e[2].second = Menge(7.0);
        } else if (aenderung == QLatin1String("erste")) {
            e[0].second = Menge(12.0);
        } else if (aenderung == QLatin1String("letzte")) {
            // From 1 to 1234: the number becomes longer, not just different.
            e.last().second = Menge(1234.0);
        } else if (aenderung == QLatin1String("hand")) {
            e[3].second = Menge(9.0);
        } else if (aenderung == QLatin1String("meter")) {
            e[4].second = Menge(3.75, Menge::Meter);
        } else if (aenderung == QLatin1String("negativ")) {
            e[0].second = Menge(-1.0);
        } else if (aenderung == QLatin1String("einheit")) {
            // The amount stays 2.5 and only the unit changes, so comparing amounts alone would
            // miss it.
            e[4].second = Menge(2.5, Menge::Liter);
        } else if (aenderung == QLatin1String("acht") || aenderung == QLatin1String("neun")) {
            const int anzahl = aenderung == QLatin1String("acht") ? 8 : 9;
            // Eight gives indexes 5 to 12 the quantities 2 to 9, nine also gives index 13 the
            // quantity 10. None of them is the old 1, so each line really changes.
            for (int i = 0; i < anzahl; ++i)
                e[5 + i].second = Menge(2.0 + i);
        } else if (aenderung == QLatin1String("text")) {
            e[0].second = Menge(5.0);
            e[1].first = QStringLiteral("\"menge0\":\"500\"");
        } else if (aenderung == QLatin1String("lieferant")) {
            e[2].second = Menge(5.0);
            e[2].lieferantId = 4;
        } else if (aenderung == QLatin1String("artikel")) {
            // Only the id goes from 600 to 599; the number N-600 and the quantity 1 stay.
            e[5].first = 599;
        } else if (aenderung == QLatin1String("entfernen")) {
            // The lines behind move up by one, so 601 now stands at index 5.
            e.removeAt(5);
        } else if (aenderung == QLatin1String("umbenannt")) {
            korb.name = QStringLiteral("Werkstatt 2");
            e[2].second = Menge(7.0);
        } else if (aenderung == QLatin1String("versand")) {
            korb.versand << QStringLiteral("v2");
            e[2].second = Menge(7.0);
        }
        const QStringList erwartet = frisch(koerbe, besitzer);
        ablage.sichere(koerbe);
        QCOMPARE(kopieInDatei(), erwartet);
        // Read back, the copy holds the lines as they are now.
        QCOMPARE(KordoSettings::instance()->getWarenkorbSicherungEintraege(),
                 Eintraege{ koerbe.at(0).eintraege } + e);
    }

    // Baskets stored for the next session beside one of another customer
    // of the same name: the tab's basket is numbered on from its name, and
    // never onto the name another tab is stored under, which would replace
    // that tab's lines.
    void speichereNebenFremdem()
    {
        // init leaves named baskets alone, and the comparison of names below needs an empty start.
        KordoSettings *settings = KordoSettings::instance();
        for (const QString &name : settings->getWarenkorbNamen())
            settings->removeWarenkorb(name);
        const KordoSettings::WarenkorbBesitzer nord{ QStringLiteral("Nord"), 4713 };
        const Eintraege fremd{ artikelEintrag(777, Menge(5.0)) };
        QVERIFY(settings->setWarenkorb(QStringLiteral("Warenkorb (2)"), fremd, nullptr, &nord));
        KordoWarenkorbAblage ablage;
        ablage.setBesitzer({ QStringLiteral("Demo"), 4711 });
        const Eintraege zweiter{ artikelEintrag(501, Menge(1.0)) };
        const Eintraege dritter{ artikelEintrag(502, Menge(2.0)) };
        // Warenkorb (2) belongs to Nord and (3) is wanted by the second tab, so the first tab's
        // lines have to end up under (4).
        ablage.speichere({ { QStringLiteral("Warenkorb (2)"), zweiter, {}, {} },
                           { QStringLiteral("Warenkorb (3)"), dritter, {}, {} } });
        QStringList namen = settings->getWarenkorbNamen();
        namen.sort();
        // Sorted, so the test does not depend on the order in which the names are returned. The
        // extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(namen, (QStringList{ "Warenkorb (2)", "Warenkorb (3)", "Warenkorb (4)" }));
        QCOMPARE(settings->getWarenkorb(QStringLiteral("Warenkorb (2)")), fremd);
        QCOMPARE(settings->getWarenkorb(QStringLiteral("Warenkorb (3)")), dritter);
        QCOMPARE(settings->getWarenkorb(QStringLiteral("Warenkorb (4)")), zweiter);
    }
};

QTEST_GUILESS_MAIN(TestKordoWarenkorbAblage)
#include "tst_kordowarenkorbablage.moc"
