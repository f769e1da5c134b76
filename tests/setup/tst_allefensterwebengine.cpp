#include "setup/dlgcodeeingabe.h"
#include "setup/setup.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizfortschritt.h"
#include "setup/widwizinstall.h"
#include "setup/widwizintro.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Every window of the installation assistant at the size it opens with on a
// laptop's screen (1366×768), with long German paths and texts: each page of
// an installation of all products and of a removal, the typed confirmations
// and a message box. Texts must be readable whole, windows must fit the
// screen; a screenshot of each goes to the build folder (tests/fenster).
class TestSetupAlleFenster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void installation();
    void deinstallation();
    void bestaetigungen_data();
    void bestaetigungen();
    void meldung();

private:
    QString pfad(const QString &relativ) const { return m_root.path() + QLatin1Char('/') + relativ; }
    // A folder the windows only show: below a root as long as the old test
    // folder /tmp/k-XXXXXX, so that the paths are as long as a user's. Only
    // its parent exists (and may be written); nothing below it is made.
    static QString anzeige(const QString &relativ) { return QStringLiteral("/tmp/Laufwerk/") + relativ; }
    void pruefe(QWidget *fenster, const QString &name);
    // The assistant started as the program at that path; its runs do not
    // start, so that the last pages can be looked at as they open.
    std::unique_ptr<Setup> starte(const QString &programm, bool complete);

    // The package and the assistant's own folders, in the test's temporary folder.
    QTemporaryDir m_root {QDir::tempPath() + QStringLiteral("/k-XXXXXX")};
    std::unique_ptr<MitTestPlattform> m_plattform;
    QStringList m_funde;
};

void TestSetupAlleFenster::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString schirm = FensterPruefung::keinLaptopBildschirm();
    QVERIFY2(schirm.isEmpty(), qPrintable(schirm));
    FensterPruefung::richteAnzeigeEin();
    richteUmgebungEin(m_root.path(), m_plattform);
    QVERIFY(m_plattform);
    (*m_plattform)->administrator = true;
    (*m_plattform)->programmOrdner = anzeige(QStringLiteral("Programme/Vellgrund Büro Software"));
}

void TestSetupAlleFenster::init()
{
    m_funde.clear();
    Setup::resetVirusNoticeConfirmedForTesting();
}

void TestSetupAlleFenster::pruefe(QWidget *fenster, const QString &name)
{
    QVERIFY(QTest::qWaitForWindowExposed(fenster));
    const QStringList funde = FensterPruefung::pruefe(fenster);
    QVERIFY(!FensterPruefung::speichereBild(fenster, name).isEmpty());
    for (const QString &fund : funde)
        m_funde << name + QStringLiteral(": ") + fund;
}

std::unique_ptr<Setup> TestSetupAlleFenster::starte(const QString &programm, bool complete)
{
    if (!QFile::exists(pfad(programm)))
        legeDateien(m_root.path(), {programm});
    Setup::setProgramPathForTesting(pfad(programm));
    auto setup = std::make_unique<Setup>(complete);
    QObject::disconnect(setup.get(), &QWizard::currentIdChanged, setup.get(), nullptr);
    setup->show();
    return setup;
}

// A package of all products, walked page by page to the install page; the
// database's notice on virus scanners comes on the way.
void TestSetupAlleFenster::installation()
{
    legeDateien(m_root.path(), {QStringLiteral("quelle/Kesvan/"), QStringLiteral("quelle/PostgreSQL/data/"),
                                QStringLiteral("quelle/PelmoraKordo/")});
    const std::unique_ptr<Setup> setup = starte(QStringLiteral("quelle/Setup/bin/setup"), true);
    const QString langesZiel = anzeige(QStringLiteral("Programme/Vellgrund Büro Software/Teilekatalog und Bestellwesen/"));
    const QString ueblichesZiel = anzeige(QStringLiteral("Programme/Vellgrund Büro Software/Kesvan"));
    for (int schritt = 0; schritt < 10 && setup->currentId() != Setup::InstallPageId; ++schritt) {
        const int id = setup->currentId();
        if (auto *lizenz = qobject_cast<WidWizLizenz *>(setup->currentPage()))
            WidgetEingabe::klicke(lizenz->findChild<QRadioButton *>(QStringLiteral("Radio_ja")));
        if (auto *verzeichnis = qobject_cast<WidWizDirectory *>(setup->currentPage())) {
            verzeichnis->setDirectory(QDir(langesZiel + QString::number(id)), true);
            // A target of a usual length is shown whole; a longer one is
            // shortened in the middle.
            verzeichnis->setDirectory(QDir(ueblichesZiel), true);
            const QString gezeigt = verzeichnis->findChild<QLabel *>(QStringLiteral("Lblv_directory"))->text();
            QVERIFY2(gezeigt.startsWith(QDir::toNativeSeparators(ueblichesZiel)), qPrintable(gezeigt));
            verzeichnis->setDirectory(QDir(langesZiel + QString::number(id)), true);
            // The page says where the product is installed already, beside the chosen folder.
            verzeichnis->setVorhandeneInstallation(QDir(langesZiel + QStringLiteral("bisher")));
        }
        pruefe(setup.get(), QStringLiteral("setup-seite-%1").arg(id));
        bool hinweis = false;
        if (id == Setup::PostgreSQLEulaPageId)
            WidgetEingabe::imNaechstenDialog<DlgCodeEingabe>(
                setup.get(),
                [this](DlgCodeEingabe *dialog) {
                    pruefe(dialog, QStringLiteral("setup-virenscanner"));
                    WidgetEingabe::tippe(dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_codewort")),
                                         QStringLiteral("JA"));
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
                },
                &hinweis);
        QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
        if (id == Setup::PostgreSQLEulaPageId)
            QTRY_VERIFY(hinweis);
        QTRY_VERIFY(setup->currentId() != id);
    }
    QCOMPARE(setup->currentId(), int(Setup::InstallPageId));
    auto *seite = qobject_cast<WidWizInstall *>(setup->currentPage());
    QVERIFY(seite);
    seite->setTask(QStringLiteral("Die Datenbank wird in %1 eingerichtet").arg(langesZiel));
    seite->setProgressRange(4);
    pruefe(setup.get(), QStringLiteral("setup-installation-laeuft"));
    seite->showFinishText(true, true, true, false);
    pruefe(setup.get(), QStringLiteral("setup-installation-fertig"));
    seite->showFinishText({QStringLiteral("Kesvan"), QStringLiteral("PostgreSQL")}, {},
                          {}, {QStringLiteral("Pelmora kordo (%1)").arg(langesZiel + QStringLiteral("6"))});
    pruefe(setup.get(), QStringLiteral("setup-installation-behalten"));
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// The removal started from the product's copied folder: its welcome page and
// the removal's page.
void TestSetupAlleFenster::deinstallation()
{
    const std::unique_ptr<Setup> setup =
        starte(QStringLiteral("tmp/Vellgrund/0815-kopie/PelmoraKordo/uninstall"), false);
    QCOMPARE(setup->currentId(), int(Setup::IntroPageId));
    const QString ordner = anzeige(QStringLiteral("Programme/Vellgrund Büro Software/Teilekatalog und Bestellwesen/"
                                               "PelmoraKordo"));
    setup->getIntroPage()->setOrdner(ordner);
    pruefe(setup.get(), QStringLiteral("setup-deinstallation-start"));
    QTest::mouseClick(setup->button(QWizard::NextButton), Qt::LeftButton);
    QTRY_COMPARE(setup->currentId(), int(Setup::UninstallPageId));
    auto *seite = qobject_cast<WidWizUninstall *>(setup->currentPage());
    QVERIFY(seite);
    seite->setTask(QStringLiteral("Die Verknüpfungen im Startmenü werden entfernt"));
    pruefe(setup.get(), QStringLiteral("setup-deinstallation-laeuft"));
    seite->showFinishText(true, true, true);
    pruefe(setup.get(), QStringLiteral("setup-deinstallation-fertig"));
    seite->showFinishText(false, false, true, {}, {},
                          {QStringLiteral("Das Verzeichnis %1 bleibt mit den Dateien, die nicht von der Installation "
                                          "stammen:")
                                   .arg(ordner)
                               + WidWizFortschritt::getListe({QStringLiteral(".eigenes/notiz.txt"),
                                                              QStringLiteral("data/lokal.ini"),
                                                              QStringLiteral("eigene/vorlage.csv"),
                                                              QStringLiteral("notizen.txt")})});
    pruefe(setup.get(), QStringLiteral("setup-deinstallation-geblieben"));
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

void TestSetupAlleFenster::bestaetigungen_data()
{
    QTest::addColumn<QString>("codewort");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<int>("ziffern");
    QTest::addColumn<bool>("email");

    QTest::newRow("datenbank-ueberschreiben")
        << QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR")
        << QStringLiteral("Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle darin befindlichen Daten "
                          "werden beim Installieren unwiderruflich gelöscht und anschließend überschrieben. Stellen Sie "
                          "sicher, dass vorher eine Datensicherung erstellt wurde.")
        << 0 << false;
    QTest::newRow("virenscanner") << QStringLiteral("JA") << Setup::getVirenscannerHinweis() << 0 << false;
    QTest::newRow("zustimmung-mit-email")
        << QStringLiteral("LÖSCHEN") << QStringLiteral("Alle Belege und Warenkörbe dieses Arbeitsplatzes werden "
                                                        "gelöscht.\nDer Hersteller wird per E-Mail benachrichtigt.")
        << 6 << true;
}

void TestSetupAlleFenster::bestaetigungen()
{
    QFETCH(QString, codewort);
    QFETCH(QString, hinweis);
    QFETCH(int, ziffern);
    QFETCH(bool, email);
    DlgCodeEingabe dialog(codewort, hinweis, Qt::CaseSensitive, ziffern);
    dialog.setEmailSenden(email);
    dialog.show();
    pruefe(&dialog, QStringLiteral("setup-bestaetigung-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// A message box of the assistant with a long German text and German buttons.
void TestSetupAlleFenster::meldung()
{
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook(TzMeldung::BoxHook());
    QWidget kontext;
    bool gesehen = false;
    QStringList knoepfe;
    WidgetEingabe::imNaechstenDialog<QMessageBox>(
        &kontext,
        [this, &knoepfe](QMessageBox *box) {
            pruefe(box, QStringLiteral("setup-meldung"));
            for (QAbstractButton *knopf : box->buttons())
                knoepfe << knopf->text();
        },
        &gesehen);
    TzMeldung::zeige(TzMeldung::beschreibe(
        TzMeldung::BoxArt::Fehler,
        QStringLiteral("Die PostgreSQL-Datenbank in %1 läuft noch und wird nicht überschrieben. Beenden Sie zuerst "
                       "alle Programme, die auf die Datenbank zugreifen, und starten Sie die Installation erneut.")
            .arg(anzeige(QStringLiteral("Programme/Vellgrund Büro Software/PostgreSQL/data")))));
    TzMeldung::setBoxHook(vorher);
    QVERIFY(gesehen);
    QCOMPARE(knoepfe, QStringList{QStringLiteral("OK")});
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSetupAlleFenster)
#include "tst_allefensterwebengine.moc"
