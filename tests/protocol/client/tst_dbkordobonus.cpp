#include "protocol/client/dbkordobonus.h"
#include "protocol/client/kordosettings.h"
#include "utils/tzprogram.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Boni = QMap<int, Prozent>;

// The rows of the bonus table as "lieferantid/einspeiserid=zielbonus", in key order.
QStringList zeilen(const QString &datei)
{
    DBDealerBase dealer(DBPool::SQLiteVerbindung, datei);
    QStringList liste;
    if (!dealer.exec(QStringLiteral("SELECT lieferantid, einspeiserid, zielbonus FROM bonus "
                                    "ORDER BY lieferantid, einspeiserid")))
        return {QStringLiteral("<Fehler>")};
    while (dealer.next())
        liste << dealer.value(0).toString() + QLatin1Char('/') + dealer.value(1).toString() + QLatin1Char('=')
                     + dealer.value(2).toString();
    return liste;
}

void ausfuehren(const QString &datei, const QStringList &statements)
{
    DBDealerBase dealer(DBPool::SQLiteVerbindung, datei);
    for (const QString &sql : statements)
        QVERIFY2(dealer.exec(sql), qPrintable(sql));
}

} // namespace

class TestDBKordoBonus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstUseCreatesTable();
    void valuesStoredAsHundredths_data();
    void valuesStoredAsHundredths();
    void writingReplacesTheSuppliersRows();
    void readingByEitherId();
    void missingColumnIsAdded();
    void columnOfAnotherTypeFailsTheCheck();
    void settingsObjectUsesTheFile();

private:
    QString datei() const { return m_ordner.filePath(QStringLiteral("multiplexer.db")); }

    QTemporaryDir m_ordner;
};

void TestDBKordoBonus::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(m_ordner.isValid());
    QVERIFY(DBKordoBonus::getDateiPfad().endsWith(QStringLiteral("/multiplexer.db")));
    QVERIFY(QFileInfo(DBKordoBonus::getDateiPfad()).isAbsolute());
}

void TestDBKordoBonus::init()
{
    QFile::remove(datei());
}

void TestDBKordoBonus::firstUseCreatesTable()
{
    QVERIFY(!QFile::exists(datei()));
    {
        DBKordoBonus bonus(datei());
        QVERIFY(bonus.getTabellen().contains(QStringLiteral("bonus")));
        QCOMPARE(bonus.getPrimaerSchluessel(QStringLiteral("bonus")).spalten,
                 (QStringList{"lieferantid", "einspeiserid"}));
        QStringList namen;
        for (const DBTabellenSpalte &spalte : bonus.getTabellenSpalten(QStringLiteral("bonus"))) {
            namen << spalte.name;
            QCOMPARE(spalte.typ, int(DBSpaltenTyp::Integer));
            QVERIFY(!spalte.nullable);
        }
        QCOMPARE(namen, (QStringList{"lieferantid", "einspeiserid", "zielbonus"}));
        bonus.setZielBonus(21, {{35, Prozent(2.5)}});
    }
    QVERIFY(QFile::exists(datei()));
    // A second use finds the table and keeps its rows.
    DBKordoBonus wieder(datei());
    QVERIFY(wieder.checkTabelle());
    QCOMPARE(zeilen(datei()), QStringList{"21/35=250"});
}

void TestDBKordoBonus::valuesStoredAsHundredths_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<double>("gelesen");
    QTest::newRow("2.5 %") << 2.5 << "250" << 2.5;
    QTest::newRow("zero") << 0.0 << "0" << 0.0;
    QTest::newRow("negative") << -1.25 << "-125" << -1.25;
    QTest::newRow("rounded up") << 2.345 << "235" << 2.35;
    QTest::newRow("rounded away from zero") << -2.345 << "-235" << -2.35;
    QTest::newRow("rounded down") << 3.334 << "333" << 3.33;
}

void TestDBKordoBonus::valuesStoredAsHundredths()
{
    QFETCH(double, wert);
    QFETCH(QString, gespeichert);
    QFETCH(double, gelesen);

    DBKordoBonus bonus(datei());
    bonus.setZielBonus(7, {{3, Prozent(wert)}});
    QCOMPARE(zeilen(datei()), QStringList{QStringLiteral("7/3=") + gespeichert});
    const Prozent ergebnis = bonus.getZielBoniByLieferant(7).value(3);
    QCOMPARE(ergebnis.toDouble(), gelesen);
    QVERIFY(ergebnis.isValid());
}

void TestDBKordoBonus::writingReplacesTheSuppliersRows()
{
    DBKordoBonus bonus(datei());
    bonus.setZielBonus(1, {{10, Prozent(1.0)}, {11, Prozent(2.0)}});
    bonus.setZielBonus(2, {{10, Prozent(5.0)}});
    QCOMPARE(zeilen(datei()), (QStringList{"1/10=100", "1/11=200", "2/10=500"}));

    // Writing the same supplier again: no key conflict, old rows gone.
    bonus.setZielBonus(1, {{11, Prozent(3.0)}, {12, Prozent(4.0)}});
    QCOMPARE(zeilen(datei()), (QStringList{"1/11=300", "1/12=400", "2/10=500"}));

    // An empty map removes every bonus of that supplier, and only those.
    bonus.setZielBonus(1, {});
    QCOMPARE(zeilen(datei()), QStringList{"2/10=500"});
}

void TestDBKordoBonus::readingByEitherId()
{
    DBKordoBonus bonus(datei());
    bonus.setZielBonus(21, {{35, Prozent(2.5)}, {2, Prozent(1.0)}});
    bonus.setZielBonus(22, {{35, Prozent(4.0)}});

    const Boni nachEinspeiser = bonus.getZielBoniByEinspeiser(35);
    QCOMPARE(nachEinspeiser.keys(), (QList<int>{21, 22}));
    QCOMPARE(nachEinspeiser.value(21).toDouble(), 2.5);
    QCOMPARE(nachEinspeiser.value(22).toDouble(), 4.0);

    const Boni nachLieferant = bonus.getZielBoniByLieferant(21);
    QCOMPARE(nachLieferant.keys(), (QList<int>{2, 35}));
    QCOMPARE(nachLieferant.value(2).toDouble(), 1.0);

    QVERIFY(bonus.getZielBoniByEinspeiser(99).isEmpty());
    QVERIFY(bonus.getZielBoniByLieferant(99).isEmpty());
}

void TestDBKordoBonus::missingColumnIsAdded()
{
    ausfuehren(datei(), {QStringLiteral("CREATE TABLE bonus (lieferantid INTEGER NOT NULL, einspeiserid INTEGER NOT "
                                        "NULL, PRIMARY KEY(lieferantid,einspeiserid))"),
                         QStringLiteral("INSERT INTO bonus (lieferantid, einspeiserid) VALUES (4, 8)")});
    DBKordoBonus bonus(datei());
    QVERIFY(bonus.checkTabelle());
    const Boni boni = bonus.getZielBoniByLieferant(4);
    QCOMPARE(boni.keys(), QList<int>{8});
    QCOMPARE(boni.value(8).toDouble(), 0.0);
    bonus.setZielBonus(4, {{8, Prozent(1.5)}});
    QCOMPARE(bonus.getZielBoniByLieferant(4).value(8).toDouble(), 1.5);
}

void TestDBKordoBonus::columnOfAnotherTypeFailsTheCheck()
{
    ausfuehren(datei(), {QStringLiteral("CREATE TABLE bonus (lieferantid INTEGER NOT NULL, einspeiserid INTEGER NOT "
                                        "NULL, zielbonus DATE NOT NULL, PRIMARY KEY(lieferantid,einspeiserid))")});
    DBKordoBonus bonus(datei());
    QVERIFY(!bonus.checkTabelle());
}

void TestDBKordoBonus::settingsObjectUsesTheFile()
{
    DBKordoBonus::setDateiPfad(datei());
    KordoSettings *settings = KordoSettings::instance();
    settings->setZielBonus(21, {{35, Prozent(2.5)}, {2, Prozent(-1.0)}});
    QCOMPARE(zeilen(datei()), (QStringList{"21/2=-100", "21/35=250"}));
    QCOMPARE(settings->getZielBoniByLieferant(21).value(2).toDouble(), -1.0);
    QCOMPARE(settings->getZielBoniByEinspeiser(35).keys(), QList<int>{21});
    settings->setZielBonus(21, {});
    QVERIFY(settings->getZielBoniByLieferant(21).isEmpty());
}

QTEST_GUILESS_MAIN(TestDBKordoBonus)
#include "tst_dbkordobonus.moc"
