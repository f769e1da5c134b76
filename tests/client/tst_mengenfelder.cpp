// Every field a clerk types a quantity into refuses a quantity the same way:
// the basket's cell, a return's cell, the credit note's field and cells and
// the complaint's field. Whether the text is no quantity of the field or
// asks for nothing or more than can go, the field shows again the last
// quantity it took, and the clerk reads why in the same kind of box.

#include "client/basket/kordopositionstable.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/artikelanfragetesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/mengentexte.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "widgets/views/tztable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace ReiterTest;
using W = WidKordoArtikelAnfrage;

namespace {

const QString kGanz = QStringLiteral("diese Menge wird in ganzen Zahlen angegeben, ohne Dezimaltrennzeichen (,).");

// A delivered line of five pieces, all open for return.
PelmoraPosition fuenfOffen(int id = 3001, const QString &nummer = QStringLiteral("BP 100"))
{
    return zeile(id, nummer, QStringLiteral("5"));
}

} // namespace

class TestMengenFelder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedQuantityBringsBackTheLastTaken_data();
    void refusedQuantityBringsBackTheLastTaken();

private:
    // Each field takes 2 first, then the clerk types the text. Returns what
    // the field shows afterwards, and whether the keyboard is in it.
    QString basket(const QString &getippt, bool *fokus);
    QString rueckgabe(const QString &getippt, bool *fokus);
    QString gutschrift(const QString &getippt, bool *fokus);
    QString gutschriftsTabelle(const QString &getippt, bool *fokus);
    QString reklamation(const QString &getippt, bool *fokus);

    TestPelmoraServer m_server;
    AnfrageTest::Katalog m_katalog;
};

void TestMengenFelder::initTestCase()
{
    initProgramm();
    QVERIFY(m_server.start());
    // VR 1 has plenty in stock; MH 1 goes at most 8 to an order.
    m_katalog.add(95, AnfrageTest::artikel(QStringLiteral("VR 1"), QStringLiteral("Schraube"),
                                           QStringLiteral("0,10"), 5000));
    m_katalog.add(91, AnfrageTest::artikel(QStringLiteral("MH 1"), QStringLiteral("Kontingentteil"),
                                           QStringLiteral("9,00"), 20, QStringLiteral(R"(maximalverkaufsmenge="8")")));
}

void TestMengenFelder::init()
{
    AnfrageTest::einstellungen(m_server);
    setConfig();
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &e) { return m_katalog.antwort(e); });
}

void TestMengenFelder::cleanup()
{
    m_server.setAntwortHandler({});
}

void TestMengenFelder::refusedQuantityBringsBackTheLastTaken_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("meldung");

    const QStringList felder{ "basket", "return cell", "credit note", "credit note cell", "complaint" };
    for (const QString &feld : felder) {
        QTest::newRow(qPrintable(feld + ", a decimal for pieces"))
            << feld << "2,5" << MengenTexte::keineMenge(QStringLiteral("2,5"), kGanz);
        // The basket's cell searches a number typed into it instead.
        if (feld != QLatin1String("basket"))
            QTest::newRow(qPrintable(feld + ", numbers run together"))
                << feld << "98SD-323" << MengenTexte::keineMenge(QStringLiteral("98SD-323"));
    }
    // What each field itself refuses, in its own words.
    QTest::newRow("basket, more than an order takes")
        << "basket" << "9"
        << "Bei diesem Artikel kann derzeit maximal eine Menge von 8 Stück bestellt werden.";
    QTest::newRow("return cell, nothing")
        << "return cell" << "0" << "Es muss eine positive Menge für den Artikel BP 100 von Bosch angegeben werden.";
    QTest::newRow("return cell, more than open")
        << "return cell" << "6" << "Es kann maximal 5 Stück für den Artikel BP 100 von Bosch zurückgegeben werden.";
    QTest::newRow("credit note, nothing") << "credit note" << "0" << "Es muss eine positive Menge angegeben werden.";
    QTest::newRow("credit note, more than open")
        << "credit note" << "6" << "Es können maximal 2 Stück gutgeschrieben werden.";
    QTest::newRow("credit note cell, nothing")
        << "credit note cell" << "0" << "Es muss eine positive Menge für den Artikel BP 100 von Bosch angegeben werden.";
    QTest::newRow("credit note cell, more than open")
        << "credit note cell" << "6"
        << "Es kann maximal 5 Stück für den Artikel BP 100 von Bosch zurückgegeben werden.";
    QTest::newRow("complaint, nothing") << "complaint" << "0" << "Es können nur positive Mengen reklamiert werden.";
    QTest::newRow("complaint, more than open")
        << "complaint" << "1.000" << "Es können nur maximal 5 Stück reklamiert werden.";
}

// The field took 2 (the credit note's field was opened with 2 proposed); a
// text it refuses brings back 2, with the message in a warning, and the
// keyboard stays in the field.
void TestMengenFelder::refusedQuantityBringsBackTheLastTaken()
{
    QFETCH(QString, feld);
    QFETCH(QString, getippt);
    QFETCH(QString, meldung);

    Boxen boxen;
    bool fokus = false;
    QString danach;
    if (feld == QLatin1String("basket"))
        danach = basket(getippt, &fokus);
    else if (feld == QLatin1String("return cell"))
        danach = rueckgabe(getippt, &fokus);
    else if (feld == QLatin1String("credit note"))
        danach = gutschrift(getippt, &fokus);
    else if (feld == QLatin1String("credit note cell"))
        danach = gutschriftsTabelle(getippt, &fokus);
    else
        danach = reklamation(getippt, &fokus);
    QCOMPARE(danach, QStringLiteral("2"));
    QVERIFY(fokus);
    QCOMPARE(boxen.texte(), QStringList{ meldung });
    QCOMPARE(boxen.arten(), QList<TzMeldung::BoxArt>{ TzMeldung::BoxArt::Warnung });
    // Nothing went to the server on a refusal.
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("createauftrag")), 0);
    QCOMPARE(anzahlAnfragen(m_server, QStringLiteral("reklamation")), 0);
}

QString TestMengenFelder::basket(const QString &getippt, bool *fokus)
{
    QTabWidget reiter;
    auto *tab = new WidKordoArtikelAnfrage(QStringLiteral("Warenkorb 1"), &reiter);
    reiter.addTab(tab, QStringLiteral("Warenkorb 1"));
    tab->updateConfig();
    if (!zeigeAktiv(&reiter, QSize(1200, 500)))
        return QStringLiteral("<not shown>");
    const QString nummer = getippt == QLatin1String("9") ? QStringLiteral("MH 1") : QStringLiteral("VR 1");
    tab->anfrageArtikel(nummer, 1, QString(), Menge(1.0));
    auto *tabelle = kind<TzTable>(tab, "Tab_artikel");
    if (tabelle->rowCount() != 1)
        return QStringLiteral("<no line>");
    TabellenTest::tippeInZelle(tabelle, 0, W::SpalteMenge, QStringLiteral("2"));
    // The keyboard's return to the number field after the quantity is over.
    QCoreApplication::processEvents();
    TabellenTest::tippeInZelle(tabelle, 0, W::SpalteMenge, getippt);
    *fokus = QApplication::focusWidget() == tabelle && tabelle->currentRow() == 0
             && tabelle->currentColumn() == W::SpalteMenge;
    if (tab->getWarenkorb().getPosition(0)->getMenge() != tabelle->getMenge(0, W::SpalteMenge))
        return QStringLiteral("<cell and basket differ>");
    return tabelle->getMenge(0, W::SpalteMenge).toString(Menge::KeinText);
}

QString TestMengenFelder::rueckgabe(const QString &getippt, bool *fokus)
{
    WidKordoRueckgaben tab;
    if (!zeigeAktiv(&tab, QSize(900, 300)))
        return QStringLiteral("<not shown>");
    tab.addPosition(fuenfOffen());
    auto *tabelle = kind<KordoPositionsTable>(&tab, "Tab_positionen");
    TabellenTest::tippeInZelle(tabelle, 0, KordoPositionsTable::SpRueckgabemenge, QStringLiteral("2"));
    TabellenTest::tippeInZelle(tabelle, 0, KordoPositionsTable::SpRueckgabemenge, getippt);
    *fokus = QApplication::focusWidget() == tabelle && tabelle->currentRow() == 0
             && tabelle->currentColumn() == KordoPositionsTable::SpRueckgabemenge;
    if (tabelle->getPosition(0)->getGutschriftsmenge() != tabelle->getMenge(0, KordoPositionsTable::SpRueckgabemenge))
        return QStringLiteral("<cell and line differ>");
    return tabelle->getMenge(0, KordoPositionsTable::SpRueckgabemenge).toString(Menge::KeinText);
}

QString TestMengenFelder::gutschrift(const QString &getippt, bool *fokus)
{
    // Two pieces open, all of them proposed: what the field holds until a
    // quantity is taken from it.
    DlgKordoGutschrift dlg({ zeile(3001, QStringLiteral("BP 100"), QStringLiteral("2")) });
    if (!zeigeAktiv(&dlg, dlg.size()))
        return QStringLiteral("<not shown>");
    auto *menge = kind<QLineEdit>(&dlg, "Lineed_menge");
    ersetze(menge, getippt);
    QTest::mouseClick(kind<QPushButton>(&dlg, "But_senden"), Qt::LeftButton);
    *fokus = dlg.isVisible() && QApplication::focusWidget() == menge && menge->selectedText() == menge->text();
    return menge->text();
}

QString TestMengenFelder::gutschriftsTabelle(const QString &getippt, bool *fokus)
{
    DlgKordoGutschrift dlg({ fuenfOffen(), fuenfOffen(3002, QStringLiteral("BP 200")) });
    if (!zeigeAktiv(&dlg, dlg.size()))
        return QStringLiteral("<not shown>");
    auto *tabelle = kind<TzTable>(&dlg, "Tab_artikel");
    tabelle->sortByColumn(DlgKordoGutschrift::SpArtikelnummer, Qt::AscendingOrder);
    TabellenTest::tippeInZelle(tabelle, 0, DlgKordoGutschrift::SpMenge, QStringLiteral("2"));
    TabellenTest::tippeInZelle(tabelle, 0, DlgKordoGutschrift::SpMenge, getippt);
    *fokus = QApplication::focusWidget() == tabelle && tabelle->currentRow() == 0
             && tabelle->currentColumn() == DlgKordoGutschrift::SpMenge;
    return tabelle->getMenge(0, DlgKordoGutschrift::SpMenge).toString(Menge::KeinText);
}

QString TestMengenFelder::reklamation(const QString &getippt, bool *fokus)
{
    DlgKordoReklamationsAntrag dlg(fuenfOffen());
    if (!zeigeAktiv(&dlg, dlg.size()))
        return QStringLiteral("<not shown>");
    auto *menge = kind<QLineEdit>(&dlg, "Lineed_menge");
    auto *weiter = kind<QPushButton>(&dlg, "But_weiter");
    ersetze(menge, QStringLiteral("2"));
    QTest::mouseClick(weiter, Qt::LeftButton);
    QTest::mouseClick(kind<QPushButton>(&dlg, "But_zurueck"), Qt::LeftButton);
    ersetze(menge, getippt);
    QTest::mouseClick(weiter, Qt::LeftButton);
    *fokus = QApplication::focusWidget() == menge && menge->selectedText() == menge->text()
             && kind<QTabWidget>(&dlg, "TabWid")->currentWidget()->objectName() == QLatin1String("tab_artikel");
    return menge->text();
}

QTEST_MAIN(TestMengenFelder)
#include "tst_mengenfelder.moc"
