/*
 * Fills the combo box with lists of integer kinds and checks the rows, their order, the pictures,
 * the selection and the change signal. Each fill passes a fresh stub worker that paints icons
 * itself, so no network is needed. The workers record requested hosts in one static list, which is
 * emptied before each test so that a result shows only its own requests.
 */
#include "client/catalogues/comboonlinesystem.h"

#include "tests/support/widgeteingabe.h"
#include "widgets/faviconworker.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QAbstractItemView>
#include <QFont>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Hands out a plain picture for every site, without the network, and notes
// which sites were asked for.
class BildWorker : public FaviconWorker
{
public:
    BildWorker() : FaviconWorker(16) {}

    // True for every site, so a kind that ends up without a favicon, such as 1 or 6 below, was
    // left out by the combo box and not by this stub.
    bool hasFavicon(const QUrl &, int) override { return true; }

    // Paints a QImage, which unlike QPixmap may be used outside the GUI thread. The lock covers
    // only the append, so painting does not hold up other callers.
    TzImage loadFavicon(const QUrl &url, int size) override
    {
        {
            QMutexLocker locker(&s_lock);
            s_hosts.append(url.host());
        }
        QImage bild(size, size, QImage::Format_ARGB32);
        bild.fill(Qt::red);
        return TzImage(bild);
    }

    static QStringList hosts()
    {
        QMutexLocker locker(&s_lock);
        return s_hosts;
    }
    static void reset()
    {
        QMutexLocker locker(&s_lock);
        s_hosts.clear();
    }

private:
    // Static because the tests keep no pointer to the workers they pass in; the mutex guards the
    // list against loads running in parallel.
    static QMutex s_lock;
    static QStringList s_hosts;
};

QMutex BildWorker::s_lock;
QStringList BildWorker::s_hosts;

QStringList texte(const ComboOnlineSystem &combo)
{
    QStringList liste;
    for (int i = 0; i < combo.count(); ++i)
        liste << combo.itemText(i);
    return liste;
}

} // namespace

class TestComboOnlineSystem : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row.
    void init() { BildWorker::reset(); }

    void leereListe();
    void reihenfolge_data();
    void reihenfolge();
    void bilderUndFavicons();
    void neuAufbauenBehaeltAuswahl_data();
    void neuAufbauenBehaeltAuswahl();
    void setTyp_data();
    void setTyp();
    void benutzerWaehlt();
};

void TestComboOnlineSystem::leereListe()
{
    ComboOnlineSystem combo;
    // Even an empty list leaves the row for kind 0, which is then the selected one.
    combo.setOnlineSysteme({}, new BildWorker);
    QCOMPARE(texte(combo), QStringList{QStringLiteral("Nicht verwenden")});
    QCOMPARE(combo.getTyp(), 0);
    QVERIFY(combo.getPopupTable()->getItem(0, TzComboBox::SpalteText)->isBold());
    QCOMPARE(combo.getCacheKeyPrefix(), QStringLiteral("onlinesystem"));
    QCOMPARE(combo.getCacheKey(12), QStringLiteral("onlinesystem_12"));
    QCOMPARE(combo.sizeAdjustPolicy(), QComboBox::AdjustToContents);
}

void TestComboOnlineSystem::reihenfolge_data()
{
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<QList<int>>("erwartet"); // kinds of the rows after "Nicht verwenden"

    // "velo.connect" (45) sorts among the V before "WMKat" (13) and "webU" (1).
    QTest::newRow("ohne Rücksicht auf Groß- und Kleinschreibung")
        << QList<int>{13, 45, 2, 17, 1} << QList<int>{17, 2, 45, 1, 13};
    QTest::newRow("Art ohne Namen fällt weg") << QList<int>{96, 0, -3, 2} << QList<int>{2};
    // Duplicates are kept: two entries of kind 2 give two rows with the same name.
    QTest::newRow("doppelte Art einmal je Name") << QList<int>{2, 2} << QList<int>{2, 2};
}

void TestComboOnlineSystem::reihenfolge()
{
    QFETCH(QList<int>, typen);
    QFETCH(QList<int>, erwartet);
    ComboOnlineSystem combo;
    combo.setOnlineSysteme(typen, new BildWorker);
    QStringList namen{QStringLiteral("Nicht verwenden")};
    for (int typ : erwartet)
        namen << OnlineSystemDaten::getTypName(typ);
    QCOMPARE(texte(combo), namen);
    QCOMPARE(combo.getItemEnums(), QList<int>{0} + erwartet);
}

void TestComboOnlineSystem::bilderUndFavicons()
{
    ComboOnlineSystem combo;
    // 6 has a picture of its own, 2 and 17 a web site, 1 neither.
    combo.setOnlineSysteme({6, 2, 17, 1}, new BildWorker);
    QVERIFY(combo.hasItemPixmap(6));
    // Favicons arrive after the fill returns, so this polls instead of comparing once.
    QTRY_VERIFY(combo.hasFavicon(2) && combo.hasFavicon(17));
    // Once no thread is left, no late load can add a host or favicon, which the negative checks
    // and the host list below depend on.
    QTRY_COMPARE(combo.getThreadCount(), 0);
    QVERIFY(combo.hasItemPixmap(2));
    QVERIFY(!combo.hasFavicon(1));
    QVERIFY(!combo.hasFavicon(6));
    QStringList hosts = BildWorker::hosts();
    // Loads may finish in any order. The comparison also fails if a site was asked for twice.
    hosts.sort();
    QCOMPARE(hosts, (QStringList{QStringLiteral("www.optimal.example"), QStringLiteral("www.teccom.example")}));
    WidgetEingabe::bild(&combo, QStringLiteral("comboonlinesystem"));
}

void TestComboOnlineSystem::neuAufbauenBehaeltAuswahl_data()
{
    QTest::addColumn<QList<int>>("neu");
    QTest::addColumn<int>("typ");

    QTest::newRow("Art bleibt in der Liste") << QList<int>{17, 2} << 2;
    QTest::newRow("Art fällt weg") << QList<int>{17} << 0;
}

void TestComboOnlineSystem::neuAufbauenBehaeltAuswahl()
{
    QFETCH(QList<int>, neu);
    QFETCH(int, typ);
    ComboOnlineSystem combo;
    combo.setOnlineSysteme({2, 17, 13}, new BildWorker);
    combo.setTyp(2);
    // Attached after setTyp(2), so only signals from the rebuild count; even the fall from 2 to 0
    // must stay silent.
    QSignalSpy spy(&combo, &ComboOnlineSystem::currentTypChanged);
    combo.setOnlineSysteme(neu, new BildWorker);
    QCOMPARE(combo.getTyp(), typ);
    QCOMPARE(spy.count(), 0);
}

void TestComboOnlineSystem::setTyp_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("gelistet") << 17 << 17;
    QTest::newRow("nicht gelistet") << 13 << 0;
    QTest::newRow("keine Art") << 0 << 0;
}

void TestComboOnlineSystem::setTyp()
{
    QFETCH(int, typ);
    QFETCH(int, erwartet);
    ComboOnlineSystem combo;
    combo.setOnlineSysteme({2, 17}, new BildWorker);
    // Starts from 2 so that a result of 0 proves a reset and not just the initial state.
    combo.setTyp(2);
    QSignalSpy spy(&combo, &ComboOnlineSystem::currentTypChanged);
    combo.setTyp(typ);
    QCOMPARE(combo.getTyp(), erwartet);
    QCOMPARE(spy.count(), 0);
}

void TestComboOnlineSystem::benutzerWaehlt()
{
    ComboOnlineSystem combo;
    combo.setOnlineSysteme({2, 17}, new BildWorker);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &ComboOnlineSystem::currentTypChanged);
    // Rows: "Nicht verwenden", "Optimal", "TecCom".
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    // Each key press moves one row and signals once: first to 17, then to 2. Unlike setTyp, a
    // choice by the user is reported.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toInt(), 2);
    QCOMPARE(combo.getTyp(), 2);
}

QTEST_MAIN(TestComboOnlineSystem)
#include "tst_comboonlinesystem.moc"
