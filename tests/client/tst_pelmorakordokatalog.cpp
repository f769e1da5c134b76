#include "client/kordotecdocconnector.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/dlgtecdoceinstellungen.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "widgets/tzcombobox.h"
#include "widgets/tzinputdialog.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikellistetesthilfe.h"
#include "tests/tecdoc/widgets/baugruppentesthilfe.h"
#include "utils/threadcontroller.h"
#include "utils/tzmeldung.h"
#include "utils/tzwarten.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A basket tab as far as the catalogue sees it: the slot it sells into.
class Reiter : public QObject
{
    Q_OBJECT

public:
    QStringList verkauft;

public slots:
    void slotArtikelVerkaufen(TecDocArtikelWrapper artikel, TecDocFahrzeug, int)
    {
        verkauft << artikel->getArtikelNummer();
    }
};

const char *const konfiguration =
    R"(<tecdoc providerid="4711" vehicletype="0">)"
    R"(<endverbraucher><baugruppe id="3" einspeiserids="44"/></endverbraucher>)"
    R"(<geschaeftskunden><baugruppe id="3" einspeiserids="30"/></geschaeftskunden></tecdoc>)"
    R"(<verhalten bestand="nur_bei_mangel"/>)"
    R"(<kordo><tecdoc_katalog show="T" einspeiserids="30,10">)"
    R"(<fahrzeugsuche name="Golf" kennzeichen="B-AB 1" tecdocfahrzeugid="P:5001"/>)"
    R"(</tecdoc_katalog></kordo>)";

} // namespace

// The main window's catalogue access: one window for the run, built from the
// server configuration's catalogue access and presets, its sale bound to the
// basket tab it was opened for, and the catalogue settings behind its button.
class TestPelmoraKordoKatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WarenkorbTest::initProgramm();
        m_vorgaben.anmeldungVerzoegerung = -1;
        QVERIFY(m_server.start());
        m_server.verbinden(PelmoraClientSettings::getTzSettings());
        QVERIFY(m_bestellServer.start());
    }

    void init()
    {
        BaugruppenTestHilfe::hauptfensterKatalog(m_server);
        m_meldungen.clear();
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            m_meldungen << box.text;
            return 0;
        });
        WarenkorbTest::setConfig(QString::fromUtf8(konfiguration));
    }

    void cleanup()
    {
        PelmoraKordo::getTecDocKatalog(nullptr, 2);
        TzMeldung::setBoxHook(TzMeldung::BoxHook());
    }

    void einFensterAusDerKonfiguration()
    {
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(!PelmoraKordo::getTecDocKatalog(&fenster, 1));
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_teilekatalog"));
        QVERIFY(action && action->isEnabled());
        action->trigger();

        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 1);
        QVERIFY(katalog);
        QVERIFY(katalog->isVisible());
        QVERIFY(m_meldungen.isEmpty());
        // The catalogue service is asked under the configuration's provider.
        QVERIFY(m_server.anzahlAufrufe(QStringLiteral("getVersion")) > 0);
        QCOMPARE(m_server.aufrufe(QStringLiteral("getVersion")).first().parameter.value("provider").toString(),
                 QStringLiteral("4711"));

        TecDocSettings *settings = katalog->getConnector()->getSettings();
        QCOMPARE(settings->getModus(), 1);
        QCOMPARE(settings->getFahrzeugTyp(), 0);
        QCOMPARE(settings->getBaugruppenVorgaben(), (QMap<int, QList<int>>{ { 3, { 30 } } }));
        QCOMPARE(settings->getBestandAnzeige(), 1);
        QCOMPARE(settings->isVerkaufspreiseAnzeigen(), KordoSettings::instance()->isVerkaufspreiseAnzeigen());
        QCOMPARE(katalog->getEinspeiserIDs(), QList<int>({ 10, 30 }));
        QCOMPARE(katalog->getKundenFahrzeuge().size(), 1);

        // Opening again gives the same window.
        katalog->accept();
        action->trigger();
        QCOMPARE(PelmoraKordo::getTecDocKatalog(&fenster, 1), katalog);
        QVERIFY(katalog->isVisible());
        QCOMPARE(m_server.anzahlAufrufe(QStringLiteral("getVersion")), 1);
    }

    // A new session closes the catalogue window: it sold into a basket tab
    // that goes with the restart and held the old customer's session.
    void neueSitzungSchliesstKatalog()
    {
        m_vorgaben.beenden = [](int) {};
        m_vorgaben.profilDialog = [](QWidget *) { return false; };
        PelmoraKordo fenster(m_vorgaben);
        QPointer<DlgTecDocKatalog> katalog =
            PelmoraKordo::getTecDocKatalog(&fenster, 0, fenster.getWarenkorbReiter().first());
        QVERIFY(katalog);
        // No server answers: the start stops at the user's word.
        TzMeldung::setBoxHook([](const TzMeldung::Box &box) { return box.escapeButton; });
        fenster.startSitzung(true, false, true);
        QVERIFY(katalog.isNull());
        QVERIFY(!PelmoraKordo::getTecDocKatalog(&fenster, 1));
    }

    void verkaufGehtAnDenGewaehltenReiter()
    {
        PelmoraKordo fenster(m_vorgaben);
        Reiter erster;
        Reiter zweiter;
        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 0, &erster);
        QVERIFY(katalog);
        TecDocArtikelWrapper artikel(new TecDocArtikel(0, QJsonObject{ { "articleNumber", "A1" } }, nullptr));
        emit katalog->wantVerkauf(artikel, TecDocFahrzeug(), 0);
        QCOMPARE(erster.verkauft, QStringList{ "A1" });

        // Another tab takes the connection over; an opening without one keeps it.
        PelmoraKordo::getTecDocKatalog(&fenster, 0, &zweiter);
        PelmoraKordo::getTecDocKatalog(&fenster, 0, nullptr);
        emit katalog->wantVerkauf(artikel, TecDocFahrzeug(), 0);
        QCOMPARE(erster.verkauft.size(), 1);
        QCOMPARE(zweiter.verkauft, QStringList{ "A1" });
    }

    void kundenDatenUeberDenClientConnector()
    {
        PelmoraKordo fenster(m_vorgaben);
        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 0, nullptr);
        QVERIFY(katalog);
        // The client's connector: answer cache and used-group history.
        QVERIFY(qobject_cast<KordoTecDocConnector *>(katalog->getConnector()));

        // The window's request for the dealer's prices and stock reaches the
        // main window's fetcher, once, however often the window was opened.
        PelmoraKordo::getTecDocKatalog(&fenster, 0, nullptr);
        QSignalSpy beendet(ThreadController::instance(), &ThreadController::threadFinished);
        TecDocArtikelWrapper artikel(new TecDocArtikel(0, QJsonObject{ { "articleNumber", "A1" } }, nullptr));
        QObject empfaenger;
        emit katalog->wantKesvanArtikelListenInformation({ artikel }, &empfaenger, 0, true);
        QTRY_COMPARE(beendet.count(), 1);
        QCOMPARE(beendet.first().at(1).value<ThreadController::ThreadTyp>(), ThreadController::TecDocArtikelInfoFetcher);
        QTRY_VERIFY(ThreadController::instance()->getLaufendeThreads().isEmpty());
        QCOMPARE(beendet.count(), 1);
    }

    // "Teilekatalog" sells into one basket tab: the only one, the current
    // one, or the one the user names; the tab's own button binds its tab.
    void verkaufInDenGewaehltenWarenkorb()
    {
        QVERIFY(WarenkorbTest::setProfilFuer(m_bestellServer));
        PelmoraKordo fenster(m_vorgaben);
        auto *tabs = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_teilekatalog"));
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        WidKordoArtikelAnfrage *erster = fenster.getWarenkorbReiter().first();
        TecDocArtikelWrapper artikel(new TecDocArtikel(0, QJsonObject{ { "articleNumber", "A1" } }, nullptr));
        const auto verkaufe = [&] {
            emit PelmoraKordo::getTecDocKatalog(&fenster, 1)->wantVerkauf(artikel, TecDocFahrzeug(), 0);
        };

        // A page of the lower tabs that is no basket (and reloads nothing).
        auto *andere = new QWidget;
        tabs->addTab(andere, QStringLiteral("Andere"));

        // The only basket tab is taken even while another page is current.
        tabs->setCurrentWidget(andere);
        action->trigger();
        QCOMPARE(tabs->currentWidget(), erster);
        verkaufe();
        // An article the server says it does not carry comes as a described
        // line (and its notes); every later sale adds the same.
        const int n = erster->getWarenkorb().getAnzahl();
        QVERIFY(n > 0);
        QVERIFY(m_bestellServer.anzahlEmpfangen() > 0);

        // Several: the current basket tab.
        WidKordoArtikelAnfrage *zweiter = fenster.addWarenkorbReiter(QStringLiteral("Zweiter"));
        zweiter->updateConfig();
        tabs->setCurrentWidget(zweiter);
        action->trigger();
        verkaufe();
        QCOMPARE(zweiter->getWarenkorb().getAnzahl(), n);
        QCOMPARE(erster->getWarenkorb().getAnzahl(), n);

        // Another page current: the user names the basket; cancel opens nothing new.
        QStringList gefragt;
        const auto waehle = [&](int index) {
            bool gezeigt = false;
            WidgetEingabe::imNaechstenDialog<TzInputDialog>(
                &fenster,
                [&](TzInputDialog *dialog) {
                    gefragt << dialog->windowTitle() + QLatin1Char('|')
                                   + dialog->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text();
                    if (index < 0) {
                        static_cast<QDialog *>(dialog)->reject();
                        return;
                    }
                    auto *combo = dialog->findChild<TzComboBox *>(QStringLiteral("Combo_auswahl"));
                    gefragt << QString::number(combo->count());
                    combo->setCurrentIndex(index);
                    static_cast<QDialog *>(dialog)->accept();
                },
                &gezeigt);
            tabs->setCurrentWidget(andere);
            action->trigger();
            return gezeigt;
        };
        QVERIFY(waehle(-1));
        QCOMPARE(tabs->currentWidget(), andere);
        verkaufe();
        QCOMPARE(zweiter->getWarenkorb().getAnzahl(), 2 * n);

        QVERIFY(waehle(1));
        QCOMPARE(gefragt, (QStringList{ "Warenkorbauswahl|Für welchen Warenkrob soll der Teilekatalog geöffnet werden?",
                                        "Warenkorbauswahl|Für welchen Warenkrob soll der Teilekatalog geöffnet werden?",
                                        "2" }));
        QCOMPARE(tabs->currentWidget(), erster);
        verkaufe();
        QCOMPARE(erster->getWarenkorb().getAnzahl(), 2 * n);

        // The tab's catalogue button binds the catalogue to that tab (the
        // button itself waits for a log-in, which this test does not make).
        QVERIFY(QMetaObject::invokeMethod(zweiter, "slotTecDocKatalog"));
        verkaufe();
        QCOMPARE(zweiter->getWarenkorb().getAnzahl(), 3 * n);
        QCOMPARE(erster->getWarenkorb().getAnzahl(), 2 * n);
    }

    // "Artikel in Warenkorb legen" in the catalogue while the ordering server
    // is frozen: the user stops waiting. He reads that the article is not in
    // the basket and why, never nothing; the catalogue stays open with the
    // article, and once the server answers the same click puts it into the
    // basket and closes the catalogue.
    void verkaufOhneAntwortBleibtImKatalog()
    {
        QVERIFY(WarenkorbTest::setProfilFuer(m_bestellServer));
        m_bestellServer.clearAntworten();
        const QJsonArray alle = ArtikelListeTestHilfe::fixtureArtikel();
        m_server.setBeantworter(QStringLiteral("getArticles"), [alle](const QJsonObject &p) {
            if (p.contains(QStringLiteral("assemblyGroupFacetOptions")))
                return TestTecDocServer::json(BaugruppenTestHilfe::baum());
            return TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"),
                                           QJsonArray{ alle.at(0) });
        });
        PelmoraKordo fenster(m_vorgaben);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        QPointer<DlgTecDocKatalog> katalog = PelmoraKordo::getTecDocKatalog(&fenster, 0, reiter);
        QVERIFY(katalog);
        katalog->getConnector()->getSettings()->setCloseAfterWarenkorb(true);
        katalog->slotWantFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5003));
        katalog->findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"))->selectBaugruppe(3);
        QTRY_COMPARE(katalog->getArtikelListe()->getEintraege().size(), 1);
        // The prices of the card have come (or not) before the server freezes.
        QTRY_VERIFY(ThreadController::instance()->getLaufendeThreads().isEmpty());
        auto *legen = katalog->getArtikelListe()->getEintraege().first()->findChild<QAbstractButton *>(
            QStringLiteral("But_warenkorb"));
        QVERIFY(legen);
        QTRY_VERIFY(legen->isVisible());

        m_bestellServer.setStandardAntwort(TestPelmoraServer::Antwort::stille());
        QStringList gewartet;
        const QMetaObject::Connection verbindung =
            connect(&m_bestellServer, &TestHttpServer::requestReceived, this, [&gewartet]() {
                if (TzWarten *warten = TzWarten::getInnerste(); warten && !warten->isAbgebrochen()) {
                    gewartet << warten->getGegenstelle();
                    warten->abbrechen();
                }
            });
        WidgetEingabe::klicke(legen);
        disconnect(verbindung);
        QCOMPARE(gewartet, QStringList{ QStringLiteral("Pelmora-Server %1").arg(m_bestellServer.serverText()) });
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 0);
        QCOMPARE(m_meldungen.size(), 1);
        QVERIFY2(m_meldungen.first().startsWith(QStringLiteral("Der Artikel ")), qPrintable(m_meldungen.first()));
        QVERIFY2(m_meldungen.first().contains(QStringLiteral(" wurde nicht in den Warenkorb gelegt: Nicht mehr auf "
                                                             "die Antwort von Pelmora-Server %1 gewartet.\n\nLegen "
                                                             "Sie ihn erneut in den Warenkorb, sobald der Server "
                                                             "wieder antwortet.")
                                                  .arg(m_bestellServer.serverText())),
                 qPrintable(m_meldungen.first()));
        QVERIFY(katalog && katalog->isVisible());
        QCOMPARE(katalog->getArtikelListe()->getEintraege().size(), 1);
        WidgetEingabe::bild(katalog, QStringLiteral("katalog_nicht_genommen"));

        // The server answers again: the same click takes the article.
        m_bestellServer.setStandardAntwort(TestPelmoraServer::Antwort::mitInhalt(QString()));
        m_meldungen.clear();
        WidgetEingabe::klicke(legen);
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        QVERIFY(katalog.isNull() || !katalog->isVisible());
    }

    // The catalogue opens while its service is frozen, and the user leaves
    // the wait: the status line says so. Once the service answers again
    // (the data version read anew, as after the catalogue settings), it no
    // longer says so.
    void statuszeileNachAntwortGeklaert()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        bool gefroren = true;
        const auto version = m_server.getBeantworter(QStringLiteral("getVersion"));
        m_server.setBeantworter(QStringLiteral("getVersion"), [&gefroren, version](const QJsonObject &p) {
            return gefroren ? TestHttpServer::Reply::silent() : version(p);
        });
        DlgTecDocKatalog *katalog = nullptr;
        {
            int verlassen = 0;
            const WarteFensterNutzer nutzer([&](const QString &) {
                verlassen += gefroren ? 1 : 0;
                return gefroren;
            });
            fenster.findChild<QAction *>(QStringLiteral("action_teilekatalog"))->trigger();
            katalog = PelmoraKordo::getTecDocKatalog(&fenster, 1);
            QVERIFY(katalog);
            QVERIFY(verlassen >= 1);
            const QString nichtGewartet = QStringLiteral("Nicht mehr auf die Antwort von TecDoc-Server %1 gewartet.")
                                              .arg(m_server.getServer());
            QCOMPARE(fenster.getStatusMeldung(), nichtGewartet);

            gefroren = false;
            katalog->checkDatenVersion();
        }
        m_server.setBeantworter(QStringLiteral("getVersion"), version);
        QCOMPARE(katalog->findChild<QLabel *>(QStringLiteral("Lblv_dataversion"))->text(), QStringLiteral("0724"));
        QCOMPARE(fenster.getStatusMeldung(),
                 QStringLiteral("Kommunikation mit TecDoc-Server %1 beendet").arg(m_server.getServer()));
    }

    void fahrzeugUndOeNummer()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotTecDocKatalogFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5001));
        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 1);
        QVERIFY(katalog && katalog->isVisible());
        QCOMPARE(katalog->getFahrzeug().getFahrzeugID(), TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5001));

        fenster.slotTecDocKatalogOENummer(QStringLiteral("4A0615301"));
        QCOMPARE(katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->currentText(),
                 QStringLiteral("4A0615301"));
        QCOMPARE(katalog->findChild<QComboBox *>(QStringLiteral("Combo_suchtyp"))->currentData().toInt(), 1);
    }

    void einstellungen_data()
    {
        QTest::addColumn<QString>("feld"); // what the user changes in the settings dialog; empty: nothing
        QTest::addColumn<bool>("listeNeu"); // the article list is built again

        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("sorting") << QStringLiteral("Combo_sortierung") << true;
        QTest::newRow("pictures") << QStringLiteral("Combo_bilder") << true;
        QTest::newRow("compact list") << QStringLiteral("Check_miniansicht") << true;
        QTest::newRow("closing after the basket") << QStringLiteral("Check_close_after_warenkorb") << false;
    }

    // The settings behind the catalogue's button: cancelled they change
    // nothing; accepted they keep the vehicle, the search and its list, and
    // build the list again only when a setting shows it differently.
    void einstellungen()
    {
        QFETCH(QString, feld);
        QFETCH(bool, listeNeu);

        PelmoraKordo fenster(m_vorgaben);
        fenster.slotTecDocKatalogFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5001));
        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 1);
        QVERIFY(katalog->getFahrzeug().isValid());
        auto *suche = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"));
        suche->setEditText(QStringLiteral("4A0615301"));
        WidgetEingabe::klicke(katalog->findChild<QPushButton *>(QStringLiteral("But_suchen")));
        QPointer<WidTecDocArtikelListe> liste = katalog->getArtikelListe();
        QVERIFY(liste);
        auto *knopf = katalog->findChild<QToolButton *>(QStringLiteral("But_einstellungen"));
        QTRY_VERIFY(knopf->isEnabled());

        // Cancelled: nothing changes.
        bool gesehen = false;
        WidgetEingabe::imNaechstenDialog<DlgTecDocEinstellungen>(
            &fenster, [](DlgTecDocEinstellungen *dialog) { dialog->reject(); }, &gesehen);
        WidgetEingabe::klicke(knopf);
        QVERIFY(gesehen);
        QVERIFY(katalog->getFahrzeug().isValid());
        QCOMPARE(katalog->getArtikelListe(), liste.data());

        gesehen = false;
        WidgetEingabe::imNaechstenDialog<DlgTecDocEinstellungen>(
            &fenster,
            [feld](DlgTecDocEinstellungen *dialog) {
                if (auto *combo = dialog->findChild<QComboBox *>(feld)) {
                    combo->setFocus();
                    QTest::keyClick(combo, Qt::Key_Down);
                } else if (auto *check = dialog->findChild<QCheckBox *>(feld)) {
                    WidgetEingabe::klicke(check);
                }
                WidgetEingabe::klicke(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")));
            },
            &gesehen);
        WidgetEingabe::klicke(knopf);
        QVERIFY(gesehen);
        QVERIFY(katalog->isVisible());
        QCOMPARE(katalog->getFahrzeug().getFahrzeugID(), TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 5001));
        QVERIFY(katalog->findChild<QWidget *>(QStringLiteral("WidFahrzeugInfo"))->isVisibleTo(katalog));
        QCOMPARE(suche->currentText(), QStringLiteral("4A0615301"));
        QVERIFY(katalog->getArtikelListe());
        QCOMPARE(katalog->getArtikelListe() != liste.data(), listeNeu);
    }

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    TestTecDocServer m_server;
    // The ordering server, which the sale asks for an article the card holds
    // no answer for; it knows none (an empty answer).
    TestPelmoraServer m_bestellServer;
    QStringList m_meldungen;
};

QTEST_MAIN(TestPelmoraKordoKatalog)
#include "tst_pelmorakordokatalog.moc"
