/*
 * Checks the supplier dialog, which loads its list while it is being constructed, against a local
 * test server. After construction the table is either filled, or the dialog is already rejected
 * and a message has been reported. init() gives the server a good answer for getBrands and
 * collects messages through a hook; single tests then replace or wrap that answer. The cache test
 * lets several connectors share one cache file and counts the server's calls to see who read from
 * the file and who asked the server.
 */
#include "tecdoc/widgets/dlgtecdoceinspeiser.h"

#include "tecdoc/tecdocconnectorcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tztablemodel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using Reply = TestHttpServer::Reply;

namespace {

// A connector of the ordering client's kind, whose answers are kept in a
// file of the test's folder.
class CacheConnector : public TecDocConnectorCache
{
public:
    // The credentials are fixed and the file is passed in, so connectors built with the same path
    // share their stored answers even though they are separate objects.
    CacheConnector(TzSettings *store, const QString &datei)
        : TecDocConnectorCache(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, store),
          m_datei(datei)
    {
    }
    // Both lists of recently used entries stay empty, since these tests ask for the suppliers
    // alone.
    QList<int> loadZuletztBaugruppen(int) override { return QList<int>(); }
    QList<int> loadZuletztEinspeiser(int) override { return QList<int>(); }
    QString getCacheDatei() const override { return m_datei; }

private:
    QString m_datei;
};

} // namespace

class TestDlgTecDocEinspeiser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void liste();
    void ohneAntwortTabelle();
    void fehler();

private:
    static QList<QPair<int, QString>> zeilen(const TzTable *tab);

    TzSettings *m_store = nullptr;
    TestTecDocServer m_server;
    QStringList m_meldungen;
    // Removes the folder and the cache file in it when the test object goes. The connectors using
    // the file are locals of a test function and are gone by then.
    QTemporaryDir m_ordner;
};

void TestDlgTecDocEinspeiser::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY2(m_server.start(), qPrintable(m_server.zertifikat().getFehler()));
    m_server.verbinden(m_store);
    QVERIFY(m_ordner.isValid());
}

void TestDlgTecDocEinspeiser::init()
{
    // The cache test expects absolute call counts, 1 and then 2, so requests of earlier tests must
    // not count. The answer is set anew because fehler() replaces it.
    m_server.clearRequests();
    m_server.removeAntworten();
    m_server.setAntwort(QStringLiteral("getBrands"),
                        TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("einspeiser.json"))));
    m_meldungen.clear();
    // Keeps each message as title and text, for example "Fehler: Die Einspeiser konnten nicht
    // geladen werden."
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_meldungen << box.titel + QStringLiteral(": ") + box.text;
        return 0;
    });
}

void TestDlgTecDocEinspeiser::cleanup()
{
    // The hook is static and its lambda holds this test object, so an empty one replaces it after
    // each test.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

// Reads the rows in the order the table shows them, as pairs of id and name, so a comparison
// covers the sorting as well as the content.
QList<QPair<int, QString>> TestDlgTecDocEinspeiser::zeilen(const TzTable *tab)
{
    QList<QPair<int, QString>> liste;
    for (int row = 0; row < tab->rowCount(); ++row)
        liste << qMakePair(tab->getInteger(row, 0), tab->getString(row, 1));
    return liste;
}

void TestDlgTecDocEinspeiser::liste()
{
    TecDocConnector connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    DlgTecDocEinspeiser dialog(&connector);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgTecDocEinspeiser"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("TecDoc-Einspeiser"));
    // The load in the constructor succeeded, so the dialog is still waiting for the user; compare
    // fehler(), where it is rejected at this point.
    QVERIFY(!dialog.isFinished());
    QVERIFY(m_meldungen.isEmpty());

    auto *tab = dialog.findChild<TzTable *>(QStringLiteral("Tab"));
    QVERIFY(tab);
    QCOMPARE(tab->columnCount(), 2);
    QCOMPARE(tab->getColumnType(0), int(TzItem::TypInteger));
    QCOMPARE(tab->getModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ID"));
    QCOMPARE(tab->getModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Name"));
    QVERIFY(tab->verticalHeader()->isHidden());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(tab->isSortingEnabled());
    // The service sends them in another order; the duplicate name is left out
    // by the connector.
    const QList<QPair<int, QString>> erwartet{ { 4, "ZETA FILTER" }, { 12, "BETA BREMSEN" }, { 30, "ALPHA" } };
    QCOMPARE(zeilen(tab), erwartet);

    // A click on the name header sorts by name.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A few pixels inside the second section, because a click right on a section's border can
    // start a resize instead of a sort.
    const int x = tab->horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(tab->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    // By id the names run ZETA FILTER, BETA BREMSEN, ALPHA, the exact reverse of name order, so a
    // click without effect would fail here.
    QCOMPARE(tab->getString(0, 1), QStringLiteral("ALPHA"));
    QCOMPARE(tab->getString(2, 1), QStringLiteral("ZETA FILTER"));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDlgTecDocEinspeiser::ohneAntwortTabelle()
{
    // Requested here and released at the end of the test. In between, the cache is switched on in
    // the settings.
    TecDocSettings *settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    settings->setCache(true);
    const QString datei = m_ordner.filePath(QStringLiteral("tecdoccache.db"));
    {
        // A first load keeps the answer in the table.
        CacheConnector erster(m_store, datei);
        bool ok = false;
        QCOMPARE(erster.getEinspeiser(ok).size(), 3);
        QVERIFY(ok);
    }
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 1);

    // While the dialog loads, the thread's setting stays on for every other
    // connector.
    QList<bool> cacheWaehrend;
    // The original answerer is kept so that the wrapper can note the setting and still give the
    // dialog the normal list.
    const TestTecDocServer::Beantworter original = m_server.getBeantworter(QStringLiteral("getBrands"));
    m_server.setBeantworter(QStringLiteral("getBrands"), [&](const QJsonObject &parameter) {
        cacheWaehrend << TecDocSettings::instance(nullptr, TecDocSettings::Abfragen)->isCache();
        return original(parameter);
    });

    CacheConnector connector(m_store, datei);
    DlgTecDocEinspeiser dialog(&connector);
    // The count goes from 1 to 2 although the file already holds the answer: the dialog went past
    // the cache. It did so through its connector's own switch, which is off again afterwards, and
    // not by turning off the shared setting.
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 2);
    QCOMPARE(cacheWaehrend, QList<bool>{ true });
    QVERIFY(settings->isCache());
    QVERIFY(!connector.isCacheUmgehen());
    QCOMPARE(dialog.findChild<TzTable *>(QStringLiteral("Tab"))->rowCount(), 3);

    // A later request of the same connector reads the table again.
    CacheConnector dritter(m_store, datei);
    bool ok = false;
    // The count stays at 2 below, so these three suppliers came from the file.
    QCOMPARE(dritter.getEinspeiser(ok).size(), 3);
    QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getBrands")), 2);
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

void TestDlgTecDocEinspeiser::fehler()
{
    // The cache is on here too, to show that a failed load leaves the setting as it was.
    TecDocSettings *settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    settings->setCache(true);
    m_server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::fehler(500, QStringLiteral("kaputt")));
    TecDocConnector connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    DlgTecDocEinspeiser dialog(&connector);
    QVERIFY(m_meldungen.contains(QStringLiteral("Fehler: Die Einspeiser konnten nicht geladen werden.")));
    // Already rejected before exec() is called, with an empty table and the message reported.
    QVERIFY(dialog.isRejected());
    QCOMPARE(dialog.findChild<TzTable *>(QStringLiteral("Tab"))->rowCount(), 0);
    QVERIFY(settings->isCache());
    // The owner's exec returns at once, without showing the dialog.
    QTimer::singleShot(2000, &dialog, [&dialog]() { dialog.done(99); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

QTEST_MAIN(TestDlgTecDocEinspeiser)
#include "tst_dlgtecdoceinspeiser.moc"
