#include "client/documents/dlgkordobestellen.h"
#include "client/documents/widkordowartezustand.h"
#include "client/kordoinstanzsperre.h"
#include "client/pelmorakordo.h"
#include "client/basket/kordopositionstable.h"
#include "client/basket/kordotable.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/wartenstopp.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzwartedialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>
#include <QtTest>

#include <memory>

// A basket sent while the server hangs, in the main window against the
// loopback ordering server: the wait names the server and can be left, the
// send is recorded before the request goes out, the clerk reads that its
// outcome is unknown, and the basket is not sent again before the clerk has
// seen the order the server made of it, neither in the same session nor
// after the client was killed during the send and started again.
namespace {

using Antwort = TestPelmoraServer::Antwort;
using AnfrageReiterTest::AnfrageServer;
using BestellTest::Form;
using ReiterTest::Boxen;
using WidgetEingabe::imNaechstenDialog;

// What the next process finds of the baskets and sends in the settings file.
const QStringList kGruppen{ "Warenkorb", "WarenkorbSicherung", "WarenkorbBesitzer", "WarenkorbVersand",
                            "Versandvermerk", "EigeneBelege" };
using WarenkorbTest::Dateistand;

Dateistand leseDatei()
{
    return WarenkorbTest::leseDatei(kGruppen);
}

void setzeStand(const Dateistand &stand)
{
    WarenkorbTest::setzeStand(stand, kGruppen, { QStringLiteral("WarenkorbVersand") });
}

// The article lines of the tabs: number and quantity.
QStringList zeilen(const PelmoraKordo &fenster)
{
    QStringList liste;
    for (const WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter()) {
        for (const KordoVerkaufsPositionsWrapper &position : reiter->getWarenkorb().getPositionen()) {
            if (position->isArtikel())
                liste << position->getArtikel()->getArtikelnummer() + QStringLiteral(" x ")
                             + position->getMenge().toCentString();
        }
    }
    return liste;
}

} // namespace

class TestPelmoraKordoVersand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void unterbrochenerVersand_data();
    void unterbrochenerVersand();
    void nachDemSendenDerNeueAuftrag();
    void nachDemSendenListeNichtGeladen();
    void uebergabeEinerZuGrossenMenge_data();
    void uebergabeEinerZuGrossenMenge();
    void uebergabeWaehrendDesSendens();
    void ohneVermerkNichtGesendet_data();
    void ohneVermerkNichtGesendet();

private:
    // Clicks "Senden" of the tab and plays the order dialog; with warten,
    // the wait for the order runs it once the server has the request.
    bool sende(WidKordoArtikelAnfrage *reiter, const std::function<void(TzWarteDialog *)> &warten = {});
    // Shows the window, logs in and looks up two of N-11 and one of N-12
    // in its basket, which it returns.
    static WidKordoArtikelAnfrage *fuelleKorb(PelmoraKordo &fenster);

    AnfrageServer m_server;
    KordoSitzung::Vorgaben m_vorgaben;
    // While set, the server makes the order but never answers.
    bool m_haengt = false;
    // While set, the server never answers for the pending documents.
    bool m_belegeHaengen = false;
    // The orders the server made, as it lists them among the pending documents.
    QStringList m_angelegt;
};

void TestPelmoraKordoVersand::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_server.starte());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    m_server.auftrag = [this](const TestPelmoraServer::Empfang &empfang) {
        const QString beleg = AnfrageReiterTest::angelegterAuftrag(5144 + m_angelegt.size(), empfang);
        m_angelegt << beleg;
        if (m_haengt)
            return Antwort::stille();
        return Antwort::mitInhalt(QStringLiteral("<belegliste>") + beleg + QStringLiteral("</belegliste>"));
    };
    const AnfrageServer::AuftragsHandler artikel = m_server.weitere;
    m_server.weitere = [this, artikel](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey == QLatin1String("beleganfrage") && m_belegeHaengen)
            return Antwort::stille();
        if (empfang.requestKey == QLatin1String("beleganfrage"))
            return Antwort::mitInhalt(QStringLiteral("<belegliste>") + m_angelegt.join(QString())
                                      + QStringLiteral("</belegliste>"));
        // A stored basket asks for its articles by id.
        const PelmoraArtikelAnfrage anfrage = AnfrageServer::anfrageAus(empfang);
        if (empfang.requestKey == QLatin1String("artikelanfrage") && !anfrage.getIndizes().isEmpty()
            && anfrage.getSuchTyp(anfrage.getIndizes().first()) == PelmoraArtikelAnfrage::ArtikelId) {
            QString xml;
            for (const int index : anfrage.getIndizes()) {
                const int id = anfrage.getAnfrage(index).artikelid;
                xml += AnfrageReiterTest::artikelXml(index, id, m_server.ids.key(id));
            }
            return Antwort::mitInhalt(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
        }
        return artikel(empfang);
    };
}

void TestPelmoraKordoVersand::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.setKonfiguration(BestellTest::konfiguration(QStringLiteral(R"(<verkaufspreis show="T"/>)")));
    m_server.vergiss();
    m_haengt = false;
    m_belegeHaengen = false;
    m_angelegt.clear();
    BestellTest::vergissEingaben();
    AnfrageReiterTest::setKatalogSysteme({});
    setzeStand({});
    TzWarten::setAnzeigeVerzoegerung(60000);
}

void TestPelmoraKordoVersand::cleanupTestCase()
{
    TzWarten::setAnzeigeVerzoegerung(1000);
    TzClock::reset();
}

namespace {

// The wait window of the order's request, once it shows (the windows of
// other waits pass by); the action leaves it open or ends it.
void imWartenAufAuftrag(QObject *kontext, const std::function<void(TzWarteDialog *)> &aktion, int versuche = 1000)
{
    QTimer::singleShot(10, kontext, [kontext, aktion, versuche]() {
        auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        const QLabel *hinweis = dialog ? dialog->findChild<QLabel *>(QStringLiteral("Lblv_hinweis")) : nullptr;
        if (!dialog || !dialog->isVisible() || !hinweis
            || !hinweis->text().contains(QStringLiteral("ob der Auftrag angelegt wurde"))) {
            if (versuche > 0)
                imWartenAufAuftrag(kontext, aktion, versuche - 1);
            return;
        }
        aktion(dialog);
    });
}

} // namespace

bool TestPelmoraKordoVersand::sende(WidKordoArtikelAnfrage *reiter, const std::function<void(TzWarteDialog *)> &warten)
{
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [this, warten](DlgKordoBestellen *dlg) {
            Form form(dlg);
            if (form.combo("Combo_zustellung")->isVisibleTo(dlg) && form.combo("Combo_zustellung")->isEnabled())
                form.waehle("Combo_zustellung", 4);
            form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
            if (warten) {
                // The clerk meets the wait of the order's request; the wait
                // for the pending documents read right before it passes.
                TzWarten::setAnzeigeVerzoegerung(0);
                const int vorher = m_server.empfangen(QStringLiteral("createauftrag")).size();
                imWartenAufAuftrag(dlg, [this, warten, vorher](TzWarteDialog *dialog) {
                    QTRY_VERIFY(m_server.empfangen(QStringLiteral("createauftrag")).size() > vorher);
                    warten(dialog);
                });
            }
            form.klicke("But_senden");
            TzWarten::setAnzeigeVerzoegerung(60000);
        },
        &gesehen);
    QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    return gesehen;
}

WidKordoArtikelAnfrage *TestPelmoraKordoVersand::fuelleKorb(PelmoraKordo &fenster)
{
    fenster.show();
    fenster.slotAnmelden();
    WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
    reiter->anfrageArtikel(QStringLiteral("N-11"), 1, QString(), Menge(2.0));
    reiter->anfrageArtikel(QStringLiteral("N-12"), 1, QString(), Menge(1.0));
    return reiter;
}

void TestPelmoraKordoVersand::unterbrochenerVersand_data()
{
    // When the client is killed, and what the next start then says of the send.
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("grund");
    // Whether the server still lists the order at the next start.
    QTest::addColumn<bool>("angelegt");
    const QString beendet = QStringLiteral("Grund: Pelmora kordo wurde während des Sendens beendet.");
    const QString verlassen = QStringLiteral("Grund: Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet. Ob "
                                             "der Server die Anfrage ausgeführt hat, ist unbekannt.");
    QTest::newRow("while it waits for the server") << "warten" << beendet << true;
    QTest::newRow("while the result is shown") << "ergebnis" << verlassen << true;
    QTest::newRow("while it waits, order gone") << "warten" << beendet << false;
    QTest::newRow("while the result is shown, order gone") << "ergebnis" << verlassen << false;
}

void TestPelmoraKordoVersand::unterbrochenerVersand()
{
    QFETCH(QString, moment);
    QFETCH(QString, grund);
    QFETCH(bool, angelegt);
    const QString server = m_server.serverText();
    if (grund.contains(QLatin1String("%1")))
        grund = grund.arg(server);
    Dateistand getoetet;
    {
        PelmoraKordo fenster(m_vorgaben);
        WidKordoArtikelAnfrage *reiter = fuelleKorb(fenster);
        QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));

        // The server makes the order and hangs: the clerk sees whom the
        // client waits for, leaves the wait, and reads that the outcome is
        // unknown; the lines stay.
        m_haengt = true;
        QStringList imWarten;
        Boxen boxen;
        QVERIFY(sende(reiter, [&](TzWarteDialog *dialog) {
            imWarten << dialog->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text()
                     << fenster.getStatusMeldung();
            WidgetEingabe::bildschirm(QStringLiteral("versand_warten"));
            // The client is killed here: what the file holds now is what
            // the next start finds.
            if (moment == QLatin1String("warten"))
                getoetet = leseDatei();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                              Qt::LeftButton);
        }));
        if (moment == QLatin1String("ergebnis"))
            getoetet = leseDatei();
        const QString warten = QStringLiteral("Warten auf Antwort von Pelmora-Server %1...").arg(server);
        QCOMPARE(imWarten, (QStringList{ warten, warten }));
        QCOMPARE(m_angelegt.size(), 1);
        const QString unbekannt = QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet. Ob der "
                                                 "Server die Anfrage ausgeführt hat, ist unbekannt.")
                                      .arg(server);
        QCOMPARE(boxen.texte(),
                 QStringList{ unbekannt.toHtmlEscaped() + "<br>"
                              + "Ob für folgende Lieferanten ein Auftrag angelegt wurde, ist unbekannt. Ihre Positionen "
                                "bleiben im Warenkorb; bevor er erneut gesendet wird, sieht Pelmora kordo im "
                                "Wartezustand nach:"
                              + Tz::listToHtml({ QStringLiteral("Teilehandel Muster GmbH") }, Tz::HtmlListePunkte) });
        QCOMPARE(boxen.gezeigt.first().icon, QMessageBox::Warning);
        QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
        // One message, no question about a new log-in after it.
        QCOMPARE(fenster.getStatusMeldung(), unbekannt);

        // The record was on disk, with the basket's copy, before the request
        // went out.
        QCOMPARE(reiter->getVersandVermerke().size(), 1);
        const QString id = reiter->getVersandVermerke().first();
        QVERIFY2(getoetet.value(QStringLiteral("Versandvermerk/") + id)
                     .contains(moment == QLatin1String("warten") ? QStringLiteral("\"unterwegs\"")
                                                                   : QStringLiteral("\"unbekannt\"")),
                 qPrintable(getoetet.keys().join(QLatin1Char(' '))));
        QVERIFY(getoetet.value(QStringLiteral("WarenkorbSicherung/1")).contains(id));
        QVERIFY(KordoVersandVermerk::get(id).isUnbekannt());

        // Sending again first shows what the server made: the order found
        // among the pending documents, and "Nicht senden" sends nothing.
        m_haengt = false;
        const int auftraege = m_server.empfangen(QStringLiteral("createauftrag")).size();
        Boxen frage;
        frage.antworten = { 1 };
        bool dialog = false;
        imNaechstenDialog<DlgKordoBestellen>(reiter, [](DlgKordoBestellen *) {}, &dialog);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QVERIFY(!dialog);
        QCOMPARE(frage.gezeigt.size(), 1);
        QCOMPARE(frage.gezeigt.first().buttons.mid(0, 2), (QStringList{ "Trotzdem &senden", "&Nicht senden" }));
        QCOMPARE(frage.gezeigt.first().escapeButton, 1);
        QVERIFY2(frage.texte().first().contains(QStringLiteral("Im Wartezustand steht der Auftrag A-5144 vom "
                                                               "10.03.2026 09:30 mit den Positionen N-11 (2 Stück), "
                                                               "N-12 (1 Stück).")),
                 qPrintable(frage.texte().first()));
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), auftraege);
        // The order is where the clerk finds it; once the question is
        // answered, the window is back at the basket he sends from.
        auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
        QCOMPARE(fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->currentWidget(),
                 static_cast<QWidget *>(reiter));
        QCOMPARE(wartezustand->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5144"));
        QCOMPARE(reiter->getVersandVermerke(), QStringList{ id });
    }

    // The next start after the kill during the send: the send under way is
    // named plainly as interrupted, with the order the server made. Its
    // lines are in that order: they leave the stored basket, which is not
    // offered for them, neither now nor at a later start.
    setzeStand(getoetet);
    if (angelegt) {
        const int auftraege = m_server.empfangen(QStringLiteral("createauftrag")).size();
        for (int start = 0; start < 2; ++start) {
            Boxen boxen;
            PelmoraKordo fenster(m_vorgaben);
            fenster.show();
            fenster.slotAnmelden();
            QVERIFY(zeilen(fenster).isEmpty());
            QVERIFY(KordoVersandVermerk::getAlle().isEmpty());
            if (start == 1) {
                QVERIFY2(boxen.gezeigt.isEmpty(), qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
                break;
            }
            QVERIFY2(boxen.gezeigt.size() == 1, qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
            WidgetEingabe::bildVonBox(boxen.gezeigt.at(0), QStringLiteral("versand_erhalten"));
            const QString hinweis = boxen.texte().at(0);
            for (const QString &teil :
                 { QStringLiteral("Das Senden wurde unterbrochen, der Server hat den Auftrag aber erhalten."),
                   QStringLiteral("Auftrag aus dem Warenkorb &quot;Warenkorb&quot; (2 Positionen), gesendet am "
                                  "10.03.2026 um 09:30 Uhr."),
                   grund,
                   QStringLiteral("Im Wartezustand steht der Auftrag A-5144 vom 10.03.2026 09:30 mit den "
                                  "Positionen N-11 (2 Stück), N-12 (1 Stück)."),
                   QStringLiteral("Die Positionen des erhaltenen Auftrags A-5144 wurden aus den gespeicherten "
                                  "Warenkörben genommen, wie nach einem erfolgreichen Senden.") })
                QVERIFY2(hinweis.contains(teil), qPrintable(hinweis + QStringLiteral("\nmissing: ") + teil));
            QVERIFY2(!hinweis.contains(QStringLiteral("ist unbekannt, ob der Server")), qPrintable(hinweis));
        }
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), auftraege);
        return;
    }

    // The server lists no order of the send: it is offered again with its
    // basket, and sent again only on the clerk's word.
    m_angelegt.clear();
    {
        Boxen boxen;
        boxen.antworten = { 0, 0 };
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QVERIFY2(boxen.gezeigt.size() == 2, qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
        WidgetEingabe::bildVonBox(boxen.gezeigt.at(0), QStringLiteral("versand_unterbrochen"));
        WidgetEingabe::bildVonBox(boxen.gezeigt.at(1), QStringLiteral("versand_angebot"));
        const QString hinweis = boxen.texte().at(0);
        QVERIFY2(hinweis.startsWith(QStringLiteral("Das Senden wurde unterbrochen: bei folgendem Auftrag ist "
                                                   "unbekannt, ob der Server ihn angelegt hat.")),
                 qPrintable(hinweis));
        for (const QString &teil :
             { QStringLiteral("Auftrag aus dem Warenkorb &quot;Warenkorb&quot; (2 Positionen), gesendet am "
                              "10.03.2026 um 09:30 Uhr."),
               grund,
               QStringLiteral("Im Wartezustand steht kein Auftrag mit den Positionen N-11 (2 Stück), N-12 (1 "
                              "Stück)."),
               QStringLiteral("Bevor sie erneut gesendet werden, fragt Pelmora kordo nach.") })
            QVERIFY2(hinweis.contains(teil), qPrintable(hinweis + QStringLiteral("\nmissing: ") + teil));
        QVERIFY2(boxen.texte().at(1).contains(QStringLiteral("2 Positionen, Senden unterbrochen, Ergebnis unbekannt")),
                 qPrintable(boxen.texte().at(1)));
        QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        QCOMPARE(reiter->getVersandVermerke().size(), 1);
        const int auftraege = m_server.empfangen(QStringLiteral("createauftrag")).size();

        // "Trotzdem senden", then "Abbrechen" in the order dialog: nothing
        // went out, the record stays, and the next "Senden" asks again.
        {
            Boxen frage;
            frage.antworten = { 0 };
            bool abgebrochen = false;
            imNaechstenDialog<DlgKordoBestellen>(
                reiter, [](DlgKordoBestellen *dlg) { Form(dlg).klicke("But_abbrechen"); }, &abgebrochen);
            QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            QVERIFY(abgebrochen);
            QCOMPARE(frage.gezeigt.size(), 1);
            QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), auftraege);
            QCOMPARE(reiter->getVersandVermerke().size(), 1);
            QVERIFY(KordoVersandVermerk::get(reiter->getVersandVermerke().first()).isUnbekannt());
        }

        // Sent again only once the clerk confirms after seeing it; the
        // question says that the first request may still arrive.
        Boxen frage;
        frage.antworten = { 0 };
        QVERIFY(sende(reiter));
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), auftraege + 1);
        QVERIFY2(frage.texte().first().contains(QStringLiteral("Im Wartezustand steht kein Auftrag mit den "
                                                               "Positionen N-11 (2 Stück), N-12 (1 Stück).")),
                 qPrintable(frage.texte().first()));
        QVERIFY2(frage.texte().first().contains(QStringLiteral("kann auch nach einem erneuten Senden noch beim "
                                                               "Server ankommen")),
                 qPrintable(frage.texte().first()));
        WidgetEingabe::bildVonBox(frage.gezeigt.first(), QStringLiteral("versand_nochmals"));
        // The send before stays of unknown outcome, and the clerk reads so.
        QCOMPARE(frage.texte().last(),
                 QStringLiteral("Der Auftrag A-5144 wurde erfolgreich versendet.<br>Ob das frühere Senden am "
                                "10.03.2026 um 09:30 Uhr einen Auftrag angelegt hat, ist weiter unbekannt. Legt der "
                                "Server daraus noch einen an, stehen die Positionen in zwei Aufträgen; Pelmora kordo "
                                "nennt ihn dann."));
        QVERIFY(zeilen(fenster).isEmpty());
        QVERIFY(reiter->getVersandVermerke().isEmpty());
        const QList<KordoVersandVermerk> offen = KordoVersandVermerk::getAlle();
        QCOMPARE(offen.size(), 1);
        QVERIFY(offen.first().isUnbekannt());
        QCOMPARE(offen.first().getErneutBestellt(), QStringList{ QStringLiteral("A-5144") });
    }
}

// The road of one order ends with the main window showing the new order in
// "Wartezustand"; a line left in the basket shows what of its article is
// ordered today, an earlier order of today included.
void TestPelmoraKordoVersand::nachDemSendenDerNeueAuftrag()
{
    // The log-in and the send leave no warnings about documents not yet
    // there in the log: a clerk's log is read for what went wrong.
    const LogMitschnitt log;
    PelmoraKordo fenster(m_vorgaben);
    WidKordoArtikelAnfrage *reiter = fuelleKorb(fenster);
    QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
    auto *tabelle = reiter->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
    QCOMPARE(tabelle->getMenge(1, WidKordoArtikelAnfrage::SpalteBestellt).toCentString(), QStringLiteral("0"));
    // Three of N-12 went out this morning.
    m_angelegt << QStringLiteral(R"(<beleg typ="auftrag" id="5100" belegnummer="A-5100" kundennummer="4711" )"
                                 R"(belegdatum="%1" erstellt="%1 07:15:00"><position id="6900" typ="artikel" )"
                                 R"(status="bestellt" artikelid="%2" artikelnummer="N-12" menge="3"/></beleg>)")
                      .arg(TzClock::heute().toString(Qt::ISODate))
                      .arg(m_server.ids.value(QStringLiteral("N-12")));

    // Only N-11 is sent, through "Nur markierte Positionen".
    tabelle->selectRows({ 0 });
    QAction *markierte = nullptr;
    for (QAction *action : reiter->actions())
        markierte = action->shortcut() == QKeySequence(Qt::SHIFT + Qt::Key_F12) ? action : markierte;
    QVERIFY(markierte);
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter,
        [](DlgKordoBestellen *dlg) {
            Form form(dlg);
            form.waehle("Combo_zustellung", 4);
            form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
            form.klicke("But_senden");
        },
        &gesehen);
    Boxen boxen;
    markierte->trigger();
    QVERIFY(gesehen);
    QVERIFY2(boxen.texte().size() == 1 && boxen.texte().first().startsWith(QStringLiteral("Der Auftrag A-5145")),
             qPrintable(boxen.texte().join(QLatin1Char('\n'))));
    QCOMPARE(zeilen(fenster), QStringList{ "N-12 x 100" });

    auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
    QCOMPARE(fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->currentWidget(), wartezustand->parentWidget());
    QVERIFY(!wartezustand->getAktuellerBeleg().isNull());
    QCOMPARE(wartezustand->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5145"));
    QCOMPARE(tabelle->getMenge(0, WidKordoArtikelAnfrage::SpalteBestellt).toCentString(), QStringLiteral("300"));

    QStringList leer;
    for (const QString &zeile : log.text().split(QLatin1Char('\n'))) {
        if (zeile.contains(QStringLiteral("TzSmartPointer")))
            leer << zeile;
    }
    QVERIFY2(leer.isEmpty(), qPrintable(QStringLiteral("%1 warnings: %2").arg(leer.size()).arg(leer.value(0))));
}

// The order went out and its answer came; the clerk leaves the wait for
// the pending documents that follows, and the tab's own load as it comes to
// the front. The order's panel says that it was not loaded and how to load
// it, never an order of no lines; "Aktualisieren" then shows it.
void TestPelmoraKordoVersand::nachDemSendenListeNichtGeladen()
{
    PelmoraKordo fenster(m_vorgaben);
    WidKordoArtikelAnfrage *reiter = fuelleKorb(fenster);
    QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
    // The clerk filled the basket for more than a minute: the pending
    // documents the log-in loaded count as old, and their tab loads again
    // when it comes to the front.
    const QDateTime wanduhr = TzClock::jetzt();
    TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 61000);
    const auto uhrLaeuft = qScopeGuard([wanduhr]() {
        TzClock::reset();
        TzClock::setJetzt(wanduhr);
    });
    std::unique_ptr<WartenStopp> nutzer;
    QStringList texte;
    int listen = 0;
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        texte << box.text;
        // From the success on, the server does not answer for the pending
        // documents, and the clerk stops each wait for them.
        if (box.text.startsWith(QStringLiteral("Der Auftrag A-")) && !nutzer) {
            m_belegeHaengen = true;
            listen = m_server.empfangen(QStringLiteral("beleganfrage")).size();
            nutzer = std::make_unique<WartenStopp>(&m_server);
        }
        return box.escapeButton;
    });
    const bool gesendet = sende(reiter);
    TzMeldung::setBoxHook(vorher);
    QVERIFY(gesendet);
    QVERIFY2(nutzer, qPrintable(texte.join(QLatin1Char('\n'))));
    QCOMPARE(m_server.empfangen(QStringLiteral("beleganfrage")).size(), listen + 2);
    nutzer.reset();
    m_belegeHaengen = false;

    auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
    QCOMPARE(fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->currentWidget(), wartezustand->parentWidget());
    QVERIFY(wartezustand->getAktuellerBeleg().isNull());
    auto *liste = wartezustand->findChild<QLabel *>(QStringLiteral("Lblv_ladefehler"));
    QVERIFY(liste->isVisible());
    auto *fehlt = wartezustand->findChild<QLabel *>(QStringLiteral("Lblv_beleg_fehlt"));
    QVERIFY(fehlt && fehlt->isVisible());
    QCOMPARE(fehlt->text(), QStringLiteral("Der Auftrag wurde nicht geladen; seine Positionen stehen daher nicht "
                                           "hier.\nMit \"Aktualisieren\" werden die Belege erneut abgefragt, dann "
                                           "wird der Auftrag hier gezeigt."));
    // No sums of an order of nothing.
    QVERIFY(!wartezustand->findChild<QWidget *>(QStringLiteral("Summe"))->isVisible());
    WidgetEingabe::bild(&fenster, QStringLiteral("versand_liste_nicht_geladen"));

    QTest::mouseClick(wartezustand->findChild<QPushButton *>(QStringLiteral("But_reload")), Qt::LeftButton);
    QVERIFY(!liste->isVisible());
    QVERIFY(!fehlt->isVisible());
    QVERIFY(wartezustand->findChild<QWidget *>(QStringLiteral("Summe"))->isVisible());
    QVERIFY(!wartezustand->getAktuellerBeleg().isNull());
    QCOMPARE(wartezustand->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5144"));
    QCOMPARE(wartezustand->findChild<KordoPositionsTable *>(QStringLiteral("Tab"))->rowCount(), 2);
}

// An article handed over by another program while the order waits for the
// hanging server: the hand-over poll, which runs inside the wait, leaves it
// in the segment; no look-up goes out, the wait window stays, and once the
// send is over the article comes into the basket.
void TestPelmoraKordoVersand::uebergabeWaehrendDesSendens()
{
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    fenster.slotAnmelden();
    QVERIFY(fenster.isAnfrageEmpfaenger());
    WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
    reiter->anfrageArtikel(QStringLiteral("N-11"), 1, QString(), Menge(2.0));
    QCOMPARE(zeilen(fenster), QStringList{ "N-11 x 200" });

    m_haengt = true;
    Boxen boxen;
    int uebergeben = -1;
    int neueAnfragen = -1;
    QStringList zeilenImWarten;
    bool fensterBlieb = false;
    QVERIFY(sende(reiter, [&](TzWarteDialog *dialog) {
        const int anfragen = m_server.empfangen(QStringLiteral("artikelanfrage")).size();
        KordoInstanzSperre anderesProgramm;
        uebergeben = anderesProgramm.handOverArtikel(QStringLiteral("N-13"), 0, Menge(3.0));
        // The poll comes round while the wait runs.
        for (int i = 0; i < 3; ++i)
            fenster.slotCheckSharedMemory();
        neueAnfragen = m_server.empfangen(QStringLiteral("artikelanfrage")).size() - anfragen;
        zeilenImWarten = zeilen(fenster);
        fensterBlieb = dialog->isVisible() && TzWarten::getAktiveAnzahl() == 1;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
    }));
    QCOMPARE(uebergeben, int(KordoInstanzSperre::Uebergeben));
    QCOMPARE(neueAnfragen, 0);
    QCOMPARE(zeilenImWarten, QStringList{ "N-11 x 200" });
    QVERIFY(fensterBlieb);
    QVERIFY(fenster.isPollAktiv());
    QCOMPARE(boxen.gezeigt.size(), 1);
    // The send is over: the next poll takes the article.
    QTRY_COMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-13 x 300" }));
    QCOMPARE(fenster.getAktuellerWarenkorbReiter(), reiter);
}

void TestPelmoraKordoVersand::uebergabeEinerZuGrossenMenge_data()
{
    QTest::addColumn<bool>("perId");
    QTest::newRow("another program's hand-over, by number") << false;
    QTest::newRow("a web shop's link, by id") << true;
}

// Another program hands over more than a line can carry (the client's own
// second start refuses it already on its command line), or a web shop's
// link asks for it: the window says so and puts nothing into the basket,
// neither that quantity nor one cut from it. The window takes a hand-over
// as it takes a link, through the basket tab's look-up.
void TestPelmoraKordoVersand::uebergabeEinerZuGrossenMenge()
{
    QFETCH(bool, perId);
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    fenster.slotAnmelden();
    WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
    // The article is known, and its id with it.
    reiter->anfrageArtikel(QStringLiteral("N-13"), 1, QString(), Menge(1.0));
    reiter->clearWarenkorb();
    QCOMPARE(zeilen(fenster), QStringList());
    Boxen boxen;
    if (perId)
        reiter->anfrageArtikelId(m_server.ids.value(QStringLiteral("N-13")), Menge(1000000000.0), 1, 0,
                                 QStringLiteral("N-13"));
    else
        reiter->anfrageArtikel(QStringLiteral("N-13"), 1, QString(), Menge(1000000000.0));
    QTRY_COMPARE(boxen.texte(),
                 QStringList{ "Nicht in den Warenkorb übernommen: N-13 – Die Menge 1.000.000.000 ist zu groß: eine "
                              "Position kann höchstens 21.474.836 aufnehmen." });
    QCOMPARE(zeilen(fenster), QStringList());
}

void TestPelmoraKordoVersand::ohneVermerkNichtGesendet_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("full disk") << "voll";
    QTest::newRow("read-only folder") << "schreibgeschuetzt";
}

// The settings file cannot take the record of the send: the order does not
// go out, the clerk reads why (the file and the reason), the lines stay in
// the basket, and the file names no send under way that a next start would
// take for one of unknown outcome. Once the file can be written, the same
// send goes out once.
void TestPelmoraKordoVersand::ohneVermerkNichtGesendet()
{
    QFETCH(QString, fall);
    PelmoraKordo fenster(m_vorgaben);
    WidKordoArtikelAnfrage *reiter = fuelleKorb(fenster);
    QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    QVERIFY(settings->sync());
    const QString pfad = settings->fileName();
    {
        Boxen boxen;
        const auto grenze =
            SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
        if (!grenze->wirkt())
            QSKIP(qPrintable(grenze->grund()));
        QVERIFY(sende(reiter));
        const QString texte = boxen.texte().join(QLatin1Char('\n'));
        QVERIFY2(texte.contains(QStringLiteral("Nicht gesendet")) && texte.contains(QDir::toNativeSeparators(pfad)),
                 qPrintable(texte));
        // The box a failed write gives the moment it fails, too.
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 0);
    QCOMPARE(m_angelegt, QStringList());
    QCOMPARE(zeilen(fenster), (QStringList{ "N-11 x 200", "N-12 x 100" }));
    QVERIFY(settings->sync());
    QStringList vermerke;
    for (const QString &key : leseDatei().keys()) {
        if (key.startsWith(QStringLiteral("Versandvermerk/")))
            vermerke << key;
    }
    QCOMPARE(vermerke, QStringList());

    Boxen boxen;
    QVERIFY(sende(reiter));
    QCOMPARE(m_angelegt.size(), 1);
    QCOMPARE(zeilen(fenster), QStringList());
}

QTEST_MAIN(TestPelmoraKordoVersand)
#include "tst_pelmorakordoversand.moc"
