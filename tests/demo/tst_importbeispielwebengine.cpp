#include "client/dlgkordoimportbericht.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/views/tztable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace CSV = CSVImportTestHilfe;

// The README's example of "Warenkorb" → "Import aus CSV-Datei…":
// demo/data/import-beispiel.csv, a basket as a shop sends it, imported in
// the main window against the demo's ordering server with the settings the
// README names. Its known numbers become basket lines with their
// quantities, its brake parts offer their add-on article, and the one
// number the demo does not know is named in the report.
class TestImportBeispiel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importWieImReadme();

private:
    KordoSitzung::Vorgaben m_vorgaben;
    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_antworten;
};

void TestImportBeispiel::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_ordner.isValid());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    BestellTest::setBoxHook(m_boxen, &m_antworten);
    BestellTest::vergissEingaben();
    QString fehler;
    QVERIFY2(starteDemoServer(m_server, m_demo, m_ordner.filePath(QStringLiteral("demo.db")), &fehler),
             qPrintable(fehler));
}

void TestImportBeispiel::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

void TestImportBeispiel::importWieImReadme()
{
    const QString datei = TestEnv::sourceDir() + QStringLiteral("/demo/data/import-beispiel.csv");
    QVERIFY(QFile::exists(datei));
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    fenster.slotAnmelden();
    WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();

    // The dialog as the README says: the file, from its 2nd line on,
    // "Artikelnummer" over column 2 and "Menge" over column 4, with the
    // default separator; the interactive choice left as it is.
    bool gesehen = false;
    QString trenner;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        CSV::waehleDatei(dlg, datei);
        trenner = CSV::kind<QComboBox>(dlg, "Combo_trennzeichen")->currentText();
        CSV::setzeStartzeile(dlg, 2);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 1, CSV::Artikelnummer);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 3, CSV::AttrMenge);
        auto *knopf = CSV::kind<QPushButton>(dlg, "But_importieren");
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    });
    // Every question the import asks is answered as offered (the quantity
    // tier, the add-on article, the substitute's choice); the unknown number
    // is not ordered by hand.
    const QStringList titel{ "Staffelinformation", "Zusatzartikelauswahl", "Ersatzartikelauswahl", "Artikelanfrage" };
    QStringList fragen;
    std::function<void()> antworte;
    antworte = [&]() {
        QTimer::singleShot(0, this, [&]() {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && titel.contains(dialog->windowTitle()) && dialog->isVisible()) {
                fragen << dialog->windowTitle();
                auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("But_ok"));
                if (ok && ok->isEnabled() && dialog->windowTitle() != QLatin1String("Artikelanfrage"))
                    QTest::mouseClick(ok, Qt::LeftButton);
                else
                    dialog->reject();
            }
            if (!qobject_cast<DlgKordoImportBericht *>(QApplication::activeModalWidget()))
                antworte();
        });
    };
    QString bericht;
    QStringList berichtZeilen;
    WidgetEingabe::imNaechstenDialog<DlgKordoImportBericht>(
        reiter,
        [&](DlgKordoImportBericht *dlg) {
            bericht = dlg->findChild<QLabel *>(QStringLiteral("Lblv_zusammenfassung"))->text();
            const TzTable *tab = dlg->findChild<TzTable *>(QStringLiteral("Tab_zeilen"));
            for (int row = 0; row < tab->rowCount(); ++row) {
                QStringList felder;
                for (int col = 0; col < tab->columnCount(); ++col)
                    felder << tab->getItem(row, col)->getText();
                berichtZeilen << felder.join(QLatin1Char('|'));
            }
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
        },
        nullptr, 6000);
    antworte();
    reiter->slotStartCSVImport();
    QVERIFY(gesehen);
    QCOMPARE(trenner, QStringLiteral("Semikolon"));

    QCOMPARE(fragen, (QStringList{ "Staffelinformation", "Zusatzartikelauswahl", "Zusatzartikelauswahl",
                                   "Ersatzartikelauswahl", "Staffelinformation", "Artikelanfrage" }));
    // Both brake parts offer the brake cleaner: the second adds to its line,
    // and the question names it as the basket shows it.
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().text.startsWith(QStringLiteral("Der Artikel BR-1 von Febi befindet sich bereits in "
                                                            "Zeile 2.")),
             qPrintable(m_boxen.first().text));
    QVERIFY2(bericht.startsWith(QStringLiteral("7 von 8 Zeilen wurden in den Warenkorb übernommen.")),
             qPrintable(bericht));
    QVERIFY2(berichtZeilen.contains(QStringLiteral("9|WB-600-X||2|Nicht übernommen|Artikel nicht gefunden, Zeile "
                                                   "übersprungen")),
             qPrintable(berichtZeilen.join(QLatin1Char('\n'))));
    QStringList zeilen;
    for (const KordoVerkaufsPositionsWrapper &position : reiter->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            zeilen << position->getArtikel()->getArtikelnummer() + QStringLiteral(" x ")
                          + position->getMenge().toCentString();
    }
    QCOMPARE(zeilen, (QStringList{ "0986479R58 x 200", "BR-1 x 200", "0986494660 x 100", "OC90 x 100",
                                   "C30005 x 100", "LA100 x 100", "0242135524 x 400", "OS-64210 x 200" }));
}

QTEST_MAIN(TestImportBeispiel)
#include "tst_importbeispielwebengine.moc"
