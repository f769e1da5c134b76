/*
 * Drives the kordo main window against a local test server: log-in, tabs, menus, credit notes,
 * imports, hand-over from a second process and closing. Before each test init() resets the shared
 * members and installs a reply handler that reads them when a request arrives, so a test sets its
 * configuration, version or unknown article numbers first and then calls slotAnmelden(). Message
 * boxes are answered from the list in Boxen, modal dialogs by callbacks registered before the
 * action that opens them. The tests then compare what the window shows, what the server received
 * and which exit codes were recorded in m_beendet.
 */
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/dlgkordoabout.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/pelmorakordo.h"
#include "client/settings/dlgkordoeinstellungen.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzparameter.h"
#include "widgets/tzinputdialog.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/tztreeview.h"
#include "utils/tzsettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

namespace {

using Antwort = TestPelmoraServer::Antwort;
using ReiterTest::Boxen;
using ReiterTest::zeile;
using ReiterTest::ersetze;
using ReiterTest::listeXml;
using ReiterTest::zeileXml;

// Source of the reply to the "config" request. The defaults describe a server with the document
// features switched on; a test changes single fields before the log-in, because the handler from
// init() calls xml() anew for each such request.
struct Konfiguration
{
    // The four flags are sent as T or F. A flag that is on does not guarantee its tab:
    // sitzungReiter_data() leaves these at true and still expects fewer tabs for the older
    // protocol versions 45 and 39.
    bool rueckgaben = true;
    bool pfandteile = true;
    bool reklamationen = true;
    bool bestellung = true;
    // Goes unchanged into the show attribute. With "nicht_anzeigen" the invoices tab is missing,
    // and it is missing as well when bestellung is off, even with "alle_rechnungen_anzeigen".
    QString rechnungen = QStringLiteral("nur_offene_rechnungen");
    // Raw attribute text for the kontakt element, inserted without escaping, so a replacement has
    // to be a complete attribute list with its own quotes. anmeldungOhneKontakt() sends show="F"
    // this way.
    QString kontakt = QStringLiteral(R"(show="T" firma="Teilehandel Muster" plz="4020" ort="Linz")");
    // Empty leaves the motd element out altogether. Other text is wrapped without escaping, so
    // characters with a meaning in XML would have to be written as entities by the test.
    QString motd;
    // Finished XML that is placed last inside the kordo element. Empty adds nothing, and
    // anmeldung() then expects no "Multiplexer" menu.
    QString multiplexer;

    // Uses one arg() call with eight strings. It replaces the placeholders in a single pass, so a
    // percent sign with a digit in the message of the day is not mistaken for another placeholder,
    // as it could be with chained calls.
    QString xml() const
    {
        const auto flag = [](bool an) { return an ? QStringLiteral("T") : QStringLiteral("F"); };
        // The arguments follow the placeholders and not the order of the fields: bestellung fills
        // %3 and reklamationen %5. They are strings throughout, so a swapped pair would still
        // compile and switch the wrong feature.
        return QStringLiteral("<config><verhalten artikelrueckgaben=\"%1\" pfandteilrueckgaben=\"%2\"/>"
                              "<kordo><bestellung enable=\"%3\"/><rechnungen show=\"%4\"/>"
                              "<reklamationen enable=\"%5\"/><kontakt %6/>%7%8</kordo></config>")
            .arg(flag(rueckgaben), flag(pfandteile), flag(bestellung), rechnungen, flag(reklamationen), kontakt,
                 motd.isEmpty() ? QString() : QStringLiteral("<motd>") + motd + QStringLiteral("</motd>"),
                 multiplexer);
    }
};

// Lists the captions from left to right, so that one comparison checks the names, the order and
// the absence of further tabs.
QStringList reiterTexte(const QTabWidget *tabs)
{
    QStringList texte;
    for (int i = 0; i < tabs->count(); ++i)
        texte << tabs->tabText(i);
    return texte;
}

// Separators are included as empty strings because they carry no text. This is why rahmen() has ""
// between the groups of the "Pelmora" menu.
QStringList menueTexte(const QMenu *menu)
{
    QStringList texte;
    for (const QAction *action : menu->actions())
        texte << action->text();
    return texte;
}

// Looks for the exact title including its ampersand and returns nullptr when there is none.
// anmeldung() uses that null to show that a menu is absent; tests that go straight on to actions()
// depend on the menu being there.
QMenu *menue(const PelmoraKordo &fenster, const QString &titel)
{
    for (QAction *action : fenster.menuBar()->actions()) {
        if (action->text() == titel)
            return action->menu();
    }
    return nullptr;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the test of
// the same name, which then runs once per row with init() before each run, so rows do not see each
// other's member values.
class TestPelmoraKordoFenster : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The callbacks stored here write into members of this object, so
    // the windows can be given m_vorgaben as it is, while init() resets what the callbacks have
    // recorded. If the server does not start, QtTest runs none of the tests.
    void initTestCase()
    {
        WarenkorbTest::initProgramm();
        // The tests rely on no log-in starting by itself with this value: they call slotAnmelden()
        // on their own and count its requests and boxes exactly.
        m_vorgaben.anmeldungVerzoegerung = -1;
        // Records the exit code where the program would end, so the test process lives on. A
        // cancelled log-in leaves { 0 } in the list; an empty list means that the session did not
        // ask to end.
        m_vorgaben.beenden = [this](int code) { m_beendet << code; };
        // Stands in for the profiles dialog. It counts the calls and returns whether the dialog
        // was accepted. The action is looked up at the time of the call, so a test can set
        // m_profilDialogAktion after this point.
        m_vorgaben.profilDialog = [this](QWidget *) {
            ++m_profilDialoge;
            if (m_profilDialogAktion)
                return m_profilDialogAktion();
            // Without an action the dialog counts as cancelled, which is what
            // falschesPasswortAbgebrochen() and mehrereProfile() build on.
            return false;
        };
        QVERIFY(m_server.start());
    }

    // Restores the shared state before each test and each data row. Only the profiles of the
    // KordoSettings singleton are cleared here; a test that depends on other settings, such as the
    // display of open amounts or the stored baskets, sets or removes them itself.
    void init()
    {
        m_beendet.clear();
        m_profilDialoge = 0;
        m_profilDialogAktion = nullptr;
        m_konfiguration = Konfiguration();
        // For this protocol version sitzungReiter() expects no version box. The lower versions in
        // its rows bring one, which would disturb the exact box counts of the other tests.
        m_version = QStringLiteral("59");
        // Drops the fixed replies that a test has set with setAntwort(). Left in place, the reply
        // for the position request would carry over from schliessenNachNurGesuchterRueckgabe()
        // into the tests after it.
        m_server.clearAntworten();
        m_server.clearEmpfangen();
        // Takes back the credentials demanded by tests such as falschesPasswort(), which would
        // otherwise still apply to the next log-in.
        m_server.setZugangsdaten(QString(), QString());
        // The members are read when a request arrives and not when the handler is installed. Tests
        // may therefore change them after init(), and it does not matter that m_unbekannt and
        // m_kordoVersion are cleared further down.
        m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("config")) {
                Antwort antwort = Antwort::mitInhalt(m_konfiguration.xml());
                // The protocol version travels as an attribute on the root element of the reply,
                // outside the XML that Konfiguration produces.
                antwort.rootAttribute = { { QStringLiteral("version"), m_version } };
                // A wanted client version is announced only if the test has set one.
                // versionsAngebot() sets 26.11, which is newer than the 26.10 in the window title,
                // and gets the update offer.
                if (!m_kordoVersion.isEmpty())
                    antwort.rootAttribute << qMakePair(QStringLiteral("kordoversion"), m_kordoVersion);
                return antwort;
            }
            if (empfang.requestKey == QLatin1String("artikelanfrage")) {
                const PelmoraArtikelAnfrage anfrage = WarenkorbTest::artikelAnfrage(empfang.inhalt);
                // value(0) yields a default index when the request holds no article, where first()
                // would not be allowed on an empty list.
                const QString muster = anfrage.getSuchmuster(anfrage.getIndizes().value(0));
                // The empty list is returned for a request about one single article that is in
                // m_unbekannt. A request with several articles gets the normal reply even if one
                // of its numbers is in the set.
                if (anfrage.getAnzahl() == 1 && m_unbekannt.contains(muster))
                    return Antwort::mitInhalt(QStringLiteral("<artikelliste/>"));
                return Antwort::mitInhalt(WarenkorbTest::artikelAntwort(anfrage));
            }
            // Other requests, such as those of the document tabs, get a valid list without
            // documents, so the tabs load and stay empty.
            return Antwort::mitInhalt(QStringLiteral("<belegliste/>"));
        });
        m_unbekannt.clear();
        m_kordoVersion.clear();
        // Profiles are stored outside the window and outlive a test. Exactly one must be left for
        // the log-in to go ahead without asking; mehrereProfile() shows what happens with two.
        KordoSettings::instance()->removeAlleProfile();
        QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    }

    // The window before any log-in.
    void rahmen()
    {
        // No slotAnmelden() follows in this test, so what is compared below is the state built by
        // the constructor alone.
        PelmoraKordo fenster(m_vorgaben);
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        auto *oben = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
        QVERIFY(unten && oben);
        // Three tabs exist from the start. The others are added by the configuration of the
        // server, as the rows of sitzungReiter_data() show.
        QCOMPARE(reiterTexte(unten), (QStringList{ "Warenkorb", "Rückgaben", "Wartezustand" }));
        QVERIFY(!unten->isEnabled());
        QVERIFY(oben->isHidden());
        QCOMPARE(fenster.windowTitle(), QStringLiteral("Pelmora kordo - Version 26.10"));
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Kein Profil angemeldet"));
        QVERIFY(fenster.findChild<QSplitter *>(QStringLiteral("Splitter")));
        QVERIFY(fenster.findChild<QWidget *>(QStringLiteral("FirmenDaten")));
        // The window is the receiver for a second client from its construction on, but the poll
        // that collects what was handed over starts with the log-in. uebergabeVonZweitemClient()
        // depends on both.
        QVERIFY(fenster.isAnfrageEmpfaenger());
        QVERIFY(!fenster.isPollAktiv());

        QMenu *pelmora = menue(fenster, QStringLiteral("&Pelmora"));
        QMenu *warenkorb = menue(fenster, QStringLiteral("&Warenkorb"));
        QVERIFY(pelmora && warenkorb);
        QCOMPARE(menueTexte(pelmora), (QStringList{ "&Verbindungen...", "Ve&rhalten...", "&Update...", "",
                                                     "Über &Pelmora kordo...", "", "&Beenden" }));
        QCOMPARE(menueTexte(warenkorb), (QStringList{ "&Neuer Warenkorb...", "&Import aus externem Katalog...",
                                                       "Import aus &CSV-Datei...", "&Teilekatalog..." }));
        // The catalogue has no window behind it yet.
        QStringList aktiv;
        for (QMenu *m : { pelmora, warenkorb }) {
            for (QAction *action : m->actions()) {
                // Separators have to be skipped by hand: they count as enabled actions too and
                // would add empty entries to the list.
                if (!action->isSeparator() && action->isEnabled())
                    aktiv << action->text();
            }
        }
        QCOMPARE(aktiv, (QStringList{ "&Verbindungen...", "Ve&rhalten...", "&Update...", "Über &Pelmora kordo...",
                                      "&Beenden", "&Neuer Warenkorb...", "&Import aus externem Katalog...",
                                      "Import aus &CSV-Datei...", "&Teilekatalog..." }));
        // last() is "&Beenden", as the comparison of the menu texts above has established.
        QCOMPARE(pelmora->actions().last()->statusTip(), QStringLiteral("Pelmora kordo beenden"));
    }

    // One checkable action folds the lower pane away and back. Folded, the maximum height of the
    // tab widget equals the height of its tab bar, so the tabs remain clickable; unfolded it is
    // QWIDGETSIZE_MAX, which in Qt means no limit.
    void warenkorbVerbergen()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_warenkorb"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("&Warenkorb verbergen"));
        // Before a log-in the tab widget is disabled, and a disabled widget takes no mouse clicks.
        // Enabling it by hand spares this test the log-in.
        unten->setEnabled(true);

        action->trigger();
        QVERIFY(action->isChecked());
        QCOMPARE(action->text(), QStringLiteral("&Warenkorb anzeigen"));
        QCOMPARE(unten->maximumHeight(), unten->tabBar()->height());

        // A click on any tab brings the pane back.
        QTabBar *leiste = unten->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(1).center());
        QVERIFY(!action->isChecked());
        QCOMPARE(action->text(), QStringLiteral("&Warenkorb verbergen"));
        QCOMPARE(unten->maximumHeight(), QWIDGETSIZE_MAX);

        // Tab walks past the corner button; the mouse still clicks it.
        auto *knopf = qobject_cast<QToolButton *>(unten->cornerWidget(Qt::TopRightCorner));
        QVERIFY(knopf);
        QCOMPARE(knopf->defaultAction(), action);
        // The Tab presses below go to QApplication::focusWidget(), which is null as long as no
        // window of the program is active. Hence the wait for activation before the focus is set.
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        leiste->setFocus(Qt::TabFocusReason);
        QSet<QWidget *> erreicht;
        // Notes the widget that holds the focus and then presses Tab, 80 times in a row. The set
        // keeps a widget once, however often the walk comes round to it.
        for (int i = 0; i < 80; ++i) {
            erreicht.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Proves that the focus moved at all. If it had stayed on the tab bar, the absence of the
        // button in the next check would say nothing.
        QVERIFY(erreicht.size() > 1);
        QVERIFY(!erreicht.contains(knopf));
        // The tab click above had unfolded the pane, so this click has to leave the action checked
        // again.
        QTest::mouseClick(knopf, Qt::LeftButton);
        QVERIFY(action->isChecked());
    }

    void schliessenMitRueckgaben_data()
    {
        // The number is the index of the button in the box: 0 returns the articles now, 1 throws
        // the returns away, 2 cancels. Button 0 is covered by
        // gutschriftAngabenUeberAbbrechenUndFrage().
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("geschlossen");
        QTest::newRow("verwerfen") << 1 << true;
        QTest::newRow("abbrechen") << 2 << false;
    }

    // Closes the same window twice: first without returns, where no box may appear, then with one
    // return noted, where the answer decides.
    void schliessenMitRueckgaben()
    {
        QFETCH(int, antwort);
        QFETCH(bool, geschlossen);
        // Records the message boxes shown from here on and answers them with the button indexes in
        // antworten, so that none of them waits for a user.
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        QVERIFY(fenster.close());
        QVERIFY(boxen.gezeigt.isEmpty());

        // close() has merely hidden the window. The object lives on the stack of this test and can
        // be shown and closed a second time.
        fenster.show();
        fenster.slotGutschrift(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
        boxen.antworten << antwort;
        // close() returns false when the window refuses the close event, which is how "Abbrechen"
        // becomes visible here.
        QCOMPARE(fenster.close(), geschlossen);
        QCOMPARE(boxen.texte(), QStringList{ "Es sind noch Rückgaben vorgemerkt. Wie soll mit diesen Positionen "
                                             "verfahren werden?" });
        QCOMPARE(boxen.gezeigt.first().buttons,
                 (QStringList{ "&Artikel jetzt zurückgeben", "Rückgaben &verwerfen", "&Abbrechen" }));
        // Button 2 is "Abbrechen", so Escape keeps the window open and the returns noted.
        QCOMPARE(boxen.gezeigt.first().escapeButton, 2);
    }

    // Baskets to be kept and returns noted: the baskets are stored only when
    // the window really closes. Cancelled at the returns question, nothing is
    // stored that could come back after the basket was sent. "Abbrechen" at
    // the basket question ends the close there: no returns question follows,
    // and no credit note is started.
    void schliessenMitWarenkorbUndRueckgaben_data()
    {
        QTest::addColumn<int>("korbAntwort"); // to the basket question
        QTest::addColumn<int>("antwort"); // to the returns question, should it come
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<int>("fragen");
        QTest::newRow("returns thrown away") << 0 << 1 << true << 2;
        QTest::newRow("cancelled") << 0 << 2 << false << 2;
        // Answer 2 at the first box ends the close, so the 0 meant for the second box is not used
        // and the number of questions is 1 instead of 2.
        QTest::newRow("cancelled at the baskets") << 2 << 0 << false << 1;
    }

    // Prepares one article in the basket and one return, so that both questions could come, and
    // then checks how many did come and whether the basket was stored.
    void schliessenMitWarenkorbUndRueckgaben()
    {
        QFETCH(int, korbAntwort);
        QFETCH(int, antwort);
        QFETCH(bool, geschlossen);
        QFETCH(int, fragen);
        KordoSettings *settings = KordoSettings::instance();
        // Stored baskets are kept in the settings, which init() does not clear of them. A basket
        // left by another test would falsify the comparison of the names at the end.
        for (const QString &name : settings->getWarenkorbNamen())
            settings->removeWarenkorb(name);
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        // The request is answered before the call returns, so the number of lines can be compared
        // directly afterwards.
        fenster.getWarenkorbReiter().first()->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(1.0));
        QCOMPARE(fenster.getWarenkorbReiter().first()->getWarenkorb().getAnzahl(), 1);
        fenster.slotGutschrift(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
        Boxen boxen;
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QWidget *vorher = unten->currentWidget();
        // The answers are used in the order of the boxes: the basket question comes before the
        // question about the returns.
        boxen.antworten << korbAntwort << antwort;
        QCOMPARE(fenster.close(), geschlossen);
        QCOMPARE(boxen.gezeigt.size(), fragen);
        QVERIFY(boxen.texte().first().startsWith(QStringLiteral("Es befinden sich noch Positionen im Warenkorb.")));
        if (fragen == 1) {
            // Nothing else happened: the window shows what it showed.
            QCOMPARE(unten->currentWidget(), vorher);
            // A credit note dialog opened by mistake would be the active modal widget at this
            // point.
            QVERIFY(QApplication::activeModalWidget() == nullptr);
        }
        // The basket is stored under the caption of its tab. In the row "cancelled" it was chosen
        // to be kept as well, yet the list stays empty because the close did not go through.
        QCOMPARE(settings->getWarenkorbNamen(), geschlossen ? QStringList{ "Warenkorb" } : QStringList{});
    }

    // "Rückgaben" files a credit note; "Rechnungen" and the open amount in
    // its title show it at once, without "Aktualisieren" and without waiting
    // for the minute after which the tab loads again.
    // "Gutschrift senden" typed in, the connection refused, "Abbrechen": the
    // question at the close ("Artikel jetzt zurückgeben") opens it again with
    // what was typed, the quantity too.
    void importAusAnderemReiter_data()
    {
        // The column holds the complete menu text with its ampersand, because the test finds the
        // action by comparing it.
        QTest::addColumn<QString>("eintrag");
        QTest::newRow("CSV-Datei") << QStringLiteral("Import aus &CSV-Datei...");
        QTest::newRow("externer Katalog") << QStringLiteral("&Import aus externem Katalog...");
    }

    // "Warenkorb" → an import while "Rückgaben" is current goes into the
    // basket shown last, which becomes current: the clerk sees where it goes.
    void importAusAnderemReiter()
    {
        QFETCH(QString, eintrag);
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // value(0) returns a null pointer for an empty list, so the check in the next line can
        // report it instead of the test crashing.
        WidKordoArtikelAnfrage *erster = fenster.getWarenkorbReiter().value(0);
        QVERIFY(erster);
        bool benannt = false;
        // The callback has to be registered before the action is triggered: the name dialog is
        // modal, and trigger() returns only after the callback has closed it. The flag tells
        // afterwards whether the dialog was met.
        WidgetEingabe::imNaechstenDialog<TzInputDialog>(
            &fenster,
            [](TzInputDialog *dialog) {
                auto *feld = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"));
                ersetze(feld, QStringLiteral("Lager"));
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &benannt);
        fenster.findChild<QAction *>(QStringLiteral("action_neuer_warenkorb"))->trigger();
        QVERIFY(benannt);
        QCOMPARE(fenster.getWarenkorbReiter().size(), 2);
        WidKordoArtikelAnfrage *lager = fenster.getWarenkorbReiter().at(1);
        // Two switches in a row make "Lager" the basket shown last while "Rückgaben" is current.
        // The import then has to choose "Lager"; taking the first basket would fail the comparison
        // below.
        unten->setCurrentWidget(lager);
        unten->setCurrentWidget(fenster.findChild<QWidget *>(QStringLiteral("tab_rueckgaben")));

        QAction *import = nullptr;
        for (QAction *action : menue(fenster, QStringLiteral("&Warenkorb"))->actions()) {
            if (action->text() == eintrag)
                import = action;
        }
        // Fails when the entry was renamed, before the null pointer could be triggered.
        QVERIFY(import);
        Boxen boxen;
        // Receives the current tab at the moment the dialog is open. Comparing it later shows that
        // the switch to the basket came before the window of the import.
        QWidget *geoeffnetUeber = nullptr;
        bool geoeffnet = false;
        WidgetEingabe::imNaechstenDialog<QDialog>(
            &fenster, [&geoeffnetUeber, unten](QDialog *) { geoeffnetUeber = unten->currentWidget(); }, &geoeffnet);
        import->trigger();
        QCOMPARE(unten->currentWidget(), static_cast<QWidget *>(lager));
        // The import's window (or, without catalogue systems, the box that
        // says so) over the basket it fills.
        if (eintrag.contains(QLatin1String("CSV"))) {
            // Waits with the event loop running, since the CSV window need not have been handled
            // yet when trigger() returns.
            QTRY_VERIFY(geoeffnet);
            QCOMPARE(geoeffnetUeber, static_cast<QWidget *>(lager));
        } else {
            QCOMPARE(boxen.texte(), QStringList{ "Es wurden noch keine Katalogsysteme eingerichtet. Dies kann in den "
                                                 "Verhaltens-Einstellungen vorgenommen werden." });
        }
    }

    // Works in three steps: send to a server that cannot be reached and cancel, reopen the dialog
    // through the question at the close with the server back, then throw the returns away. What
    // was typed in the first dialog must reappear in the second.
    void gutschriftAngabenUeberAbbrechenUndFrage()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        fenster.slotGutschrift(zeile(501, QStringLiteral("SD-323"), QStringLiteral("2")));
        auto *rueckgaben = fenster.findChild<QWidget *>(QStringLiteral("Rueckgaben"));
        QVERIFY(rueckgaben);
        PelmoraClientSettings::Profil weg = m_server.profil();
        // The unreachable server is set after the log-in. The session is therefore up, and it is
        // the sending of the credit note that fails.
        weg.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(WarenkorbTest::setAktuellesProfil(weg));
        Boxen boxen;
        bool getippt = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoGutschrift>(
            &fenster,
            [](DlgKordoGutschrift *dlg) {
                // The line was noted with a quantity of 2 and is changed to 1. Finding 1 in the
                // reopened dialog thus proves that the typed value was kept, not filled in again
                // from the line.
                ersetze(dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_menge")), QStringLiteral("1"));
                ersetze(dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_bestellnummer")), QStringLiteral("B 17"));
                for (const auto &feld : { qMakePair(QStringLiteral("Combo_besteller"), QStringLiteral("Max Muster")),
                                          qMakePair(QStringLiteral("Combo_kommission"), QStringLiteral("Lager Nord")),
                                          qMakePair(QStringLiteral("Combo_bemerkung"), QStringLiteral("Defekt")) })
                    ersetze(dlg->findChild<QComboBox *>(feld.first)->lineEdit(), feld.second);
                // Sending fails with a message box and leaves the dialog open, so the click on
                // "Abbrechen" after it still finds its button.
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
            },
            &getippt);
        QTest::mouseClick(rueckgaben->findChild<QPushButton *>(QStringLiteral("But_rueckgabe")), Qt::LeftButton);
        QVERIFY(getippt);
        // The one box is the report of the failed sending; cancelling the dialog adds none.
        QCOMPARE(boxen.gezeigt.size(), 1);

        // Points the current profile at the running server again before the second attempt.
        QVERIFY(WarenkorbTest::setAktuellesProfil(m_server.profil()));
        QStringList gezeigt;
        bool gefragt = false;
        // Registered a second time because the helper handles just the next dialog, and the first
        // one has been used up.
        WidgetEingabe::imNaechstenDialog<DlgKordoGutschrift>(
            &fenster,
            [&gezeigt](DlgKordoGutschrift *dlg) {
                gezeigt << dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_menge"))->text()
                        << dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_bestellnummer"))->text();
                for (const char *name : { "Combo_besteller", "Combo_kommission", "Combo_bemerkung" })
                    gezeigt << dlg->findChild<QComboBox *>(QString::fromLatin1(name))->currentText();
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
            },
            &gefragt);
        // Answer 0 is "Artikel jetzt zurückgeben". It opens the credit note from within close(),
        // and since the callback cancels that dialog, the return stays noted and close() gives
        // false.
        boxen.antworten << 0;
        QVERIFY(!fenster.close());
        QVERIFY(gefragt);
        QCOMPARE(boxen.texte().last(),
                 QStringLiteral("Es sind noch Rückgaben vorgemerkt. Wie soll mit diesen Positionen verfahren werden?"));
        QCOMPARE(gezeigt, (QStringList{ "1", "B 17", "Max Muster", "Lager Nord", "Defekt" }));
        // Answer 1 throws the returns away, so the window really closes at the end of the test.
        boxen.antworten << 1;
        QVERIFY(fenster.close());
    }

    // A line only looked up in "Rückgaben" is no pending return: the window
    // closes without the question.
    void schliessenNachNurGesuchterRueckgabe()
    {
        // This fixed reply supplies one position for the search. The handler from init() would
        // answer the same request with an empty list.
        m_server.setAntwort(RequestPositionsAnfrage,
                            Antwort::mitInhalt(listeXml({ zeileXml(501, QStringLiteral("BT-84"), QStringLiteral("2")) })));
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        auto *rueckgaben = fenster.findChild<QWidget *>(QStringLiteral("Rueckgaben"));
        QVERIFY(rueckgaben);
        ersetze(rueckgaben->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer")), QStringLiteral("BT-84"));
        Boxen boxen;
        QTest::mouseClick(rueckgaben->findChild<QPushButton *>(QStringLiteral("But_suchen")), Qt::LeftButton);
        // Makes sure that the search did find a line. With an empty table, a close without a
        // question would prove nothing.
        QCOMPARE(rueckgaben->findChild<QAbstractItemView *>(QStringLiteral("Tab_positionen"))->model()->rowCount(), 1);
        QVERIFY(fenster.close());
        QVERIFY2(boxen.gezeigt.isEmpty(), qPrintable(boxen.texte().join(QLatin1Char('|'))));
    }

    void gutschriftAktualisiertRechnungen()
    {
        KordoSettings *settings = KordoSettings::instance();
        // The open amount appears in the title only if this display is switched on; the row
        // "abgeschaltet" of offenerBetrag_data() shows the plain title without it.
        settings->setOffenePostenAnzeigen(true);
        settings->setVerkaufspreiseAnzeigen(true);
        settings->setLetzterDruckertyp(0);
        // Stands for the state of the server: whether the credit note has been filed. It is
        // declared before the window, so it still exists for requests the window sends while it is
        // being destroyed.
        bool gutgeschrieben = false;
        // Replaces the handler from init() for this test; the next init() installs the usual one
        // again.
        m_server.setAntwortHandler([this, &gutgeschrieben](const TestPelmoraServer::Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("config")) {
                Antwort antwort = Antwort::mitInhalt(m_konfiguration.xml());
                antwort.rootAttribute = { { QStringLiteral("version"), m_version } };
                return antwort;
            }
            // From this request on, later document lists contain the credit note as well, just as
            // a real server would report it after filing.
            if (empfang.requestKey == QLatin1String("createauftrag")) {
                gutgeschrieben = true;
                return Antwort::mitInhalt(QStringLiteral(
                    R"(<belegliste><beleg typ="auftrag" id="90" belegnummer="RK-90"/></belegliste>)"));
            }
            // An invoice of 150,00 open; the credit note takes 50,00 off.
            QString rechnungen = QStringLiteral(
                R"(<beleg id="9002" typ="rechnung" belegnummer="R-9002" rechnungsnummer="2026-9002" )"
                R"(belegdatum="2026-02-15" endpreis_netto="126,05" endpreis_brutto="150,00" bezahlt="0" )"
                R"(status="aktiv"/>)");
            if (gutgeschrieben)
                rechnungen += QStringLiteral(
                    R"(<beleg id="9003" typ="rechnung" belegnummer="G-9003" rechnungsnummer="2026-9003" )"
                    R"(belegdatum="2026-03-10" endpreis_netto="-42,02" endpreis_brutto="-50,00" bezahlt="0" )"
                    R"(status="aktiv"/>)");
            // Sent for document requests of any kind, not only for invoices, so the other tabs
            // receive the same list.
            return Antwort::mitInhalt(QStringLiteral("<belegliste>") + rechnungen + QStringLiteral("</belegliste>"));
        });
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QWidget *rechnungen = fenster.findChild<QWidget *>(QStringLiteral("tab_rechnungen"));
        QVERIFY(rechnungen);
        // The amount is in the title directly after the log-in although the tab has not been
        // opened, so the invoices are loaded as part of the log-in.
        QCOMPARE(unten->tabText(unten->indexOf(rechnungen)), QStringLiteral("Rechnungen (Noch offen: 150,00 € insgesamt)"));

        fenster.slotGutschrift(zeile(501, QStringLiteral("BP 100"), QStringLiteral("3")));
        Boxen boxen;
        bool gesendet = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoGutschrift>(
            &fenster,
            [](DlgKordoGutschrift *dlg) {
                // Sends the dialog with the values it opened with, the quantity 3 of the noted
                // line among them.
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
            },
            &gesendet);
        auto *rueckgaben = fenster.findChild<QWidget *>(QStringLiteral("Rueckgaben"));
        QVERIFY(rueckgaben);
        QTest::mouseClick(rueckgaben->findChild<QPushButton *>(QStringLiteral("But_rueckgabe")), Qt::LeftButton);
        // On failure the texts of the boxes shown are printed, which usually tell why the dialog
        // did not come up.
        QVERIFY2(gesendet, qPrintable(boxen.texte().join(QLatin1Char('|'))));
        QVERIFY(gutgeschrieben);
        QCOMPARE(boxen.texte(), QStringList{ "Die Gutschrift wurde erfolgreich im Auftrag RK-90 erfasst." });
        // 150,00 from the invoice and -50,00 from the credit note give 100,00. The check waits
        // because the reload may run after the sending has returned.
        QTRY_COMPARE(unten->tabText(unten->indexOf(rechnungen)),
                     QStringLiteral("Rechnungen (Noch offen: 100,00 € insgesamt)"));
    }

    // The rows cover the text that is built from an amount: 734.9 gets its second decimal as
    // 734,90, 1822.86 a point for the thousands as 1.822,86, and 0 no bracket at all.
    void offenerBetrag_data()
    {
        QTest::addColumn<double>("betrag");
        QTest::addColumn<bool>("offenePosten");
        QTest::addColumn<QString>("text");
        // Every amount with two decimals.
        QTest::newRow("offen") << 150.0 << true << "Rechnungen (Noch offen: 150,00 € insgesamt)";
        QTest::newRow("offen, eine Stelle") << 734.9 << true << "Rechnungen (Noch offen: 734,90 € insgesamt)";
        QTest::newRow("offen, Tausender") << 1822.86 << true << "Rechnungen (Noch offen: 1.822,86 € insgesamt)";
        QTest::newRow("nichts offen") << 0.0 << true << "Rechnungen";
        QTest::newRow("abgeschaltet") << 150.0 << false << "Rechnungen";
    }

    // Hands the amount directly to the slot, without a log-in, so the formatting is tested apart
    // from the loading of invoices.
    void offenerBetrag()
    {
        QFETCH(double, betrag);
        QFETCH(bool, offenePosten);
        QFETCH(QString, text);
        KordoSettings::instance()->setOffenePostenAnzeigen(offenePosten);
        // Selling prices are permitted both in the server's configuration and in the user's
        // setting. Held constant here, they leave the amount and offenePosten as the only things
        // that vary between the rows.
        WarenkorbTest::setConfig(QStringLiteral("<kordo><verkaufspreis show=\"T\"/></kordo>"));
        KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
        PelmoraKordo fenster(m_vorgaben);
        // Adds the invoices tab, which otherwise comes with the configuration at the log-in.
        fenster.setRechnungenVisible(true);
        fenster.slotOffenerBetragChanged(Preis(betrag));
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // The invoices tab is looked up as the last one, the place it also has in the rows of
        // sitzungReiter_data().
        QCOMPARE(unten->tabText(unten->count() - 1), text);
    }

    // Which document tabs a configuration brings, by protocol version and flags.
    void sitzungReiter_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("bestellung");
        QTest::addColumn<QString>("rechnungen");
        QTest::addColumn<QStringList>("reiter");
        QTest::addColumn<bool>("wartezustandAktiv");
        QTest::newRow("alles") << "59" << true << "nur_offene_rechnungen"
                               << QStringList{ "Warenkorb", "Rückgaben", "Pfandteile", "Reklamationen",
                                               "Wartezustand", "Rechnungen" }
                               << true;
        // "Reklamationen" is missing although its flag is on: the protocol version alone takes the
        // tab away.
        QTest::newRow("version 45") << "45" << true << "alle_rechnungen_anzeigen"
                                    << QStringList{ "Warenkorb", "Rückgaben", "Pfandteile", "Wartezustand", "Rechnungen" }
                                    << true;
        // Two causes meet in this row: the version also removes "Rückgaben", and "nicht_anzeigen"
        // removes the invoices.
        QTest::newRow("version 39") << "39" << true << "nicht_anzeigen"
                                    << QStringList{ "Warenkorb", "Pfandteile", "Wartezustand" } << true;
        // Without orders the invoices are missing although they are all requested, while
        // "Wartezustand" keeps its place but is disabled.
        QTest::newRow("ohne bestellung") << "59" << false << "alle_rechnungen_anzeigen"
                                         << QStringList{ "Warenkorb", "Rückgaben", "Pfandteile", "Reklamationen", "Wartezustand" }
                                         << false;
    }

    // Carries the row into the members the reply handler reads and then logs in once. This must
    // happen before slotAnmelden(), as the tabs are built from that reply.
    void sitzungReiter()
    {
        QFETCH(QString, version);
        QFETCH(bool, bestellung);
        QFETCH(QString, rechnungen);
        QFETCH(QStringList, reiter);
        QFETCH(bool, wartezustandAktiv);
        m_version = version;
        m_konfiguration.bestellung = bestellung;
        m_konfiguration.rechnungen = rechnungen;
        Boxen boxen;

        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QCOMPARE(reiterTexte(unten), reiter);
        QVERIFY(unten->isEnabled());
        // The index in the expected list can be used for the tab widget because the comparison
        // above has shown both to be identical.
        QCOMPARE(unten->isTabEnabled(reiter.indexOf(QStringLiteral("Wartezustand"))), wartezustandAktiv);
        QCOMPARE(m_profilDialoge, 0);
        // An older server is offered the older client; declined, the log-in goes on.
        QCOMPARE(boxen.gezeigt.size(), version == QLatin1String("59") ? 0 : 1);
    }

    // A successful log-in: profile, dealer panel, message of the day, poll.
    void anmeldung()
    {
        m_konfiguration.motd = QStringLiteral("Am 24.12. nur bis 12 Uhr");
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();

        QVERIFY(m_beendet.isEmpty());
        // The configuration is the first request, since the tabs and the dealer panel are built
        // from it.
        QCOMPARE(m_server.empfangen().first().requestKey, QStringLiteral("config"));
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
        QCOMPARE(boxen.texte(), QStringList{ "Am 24.12. nur bis 12 Uhr" });
        auto *oben = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
        QCOMPARE(reiterTexte(oben), QStringList{ "Händler" });
        QVERIFY(oben->isVisible());
        QCOMPARE(fenster.findChild<QLabel *>(QStringLiteral("Lblv_firma"))->text(),
                 QStringLiteral("Teilehandel Muster"));
        QVERIFY(fenster.isPollAktiv());
        // The configuration sent here holds no multiplexer element, and therefore no such menu is
        // added.
        QVERIFY(!menue(fenster, QStringLiteral("&Multiplexer")));
    }

    // Document tabs load when they are opened and their content is older
    // than a minute.
    void reiterLadenBeimOeffnen()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // Counts the requests of the complaints tab alone. The log-in and the other tabs send
        // requests of their own, so the total would not show whether this tab has loaded.
        const auto anfragen = [this]() {
            int anzahl = 0;
            for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen())
                anzahl += empfang.requestKey == QLatin1String("reklamationsanfrage") ? 1 : 0;
            return anzahl;
        };
        // The log-in itself does not load this tab, unlike the invoices whose amount appears in
        // the title.
        QCOMPARE(anfragen(), 0);
        const int reklamationen = reiterTexte(unten).indexOf(QStringLiteral("Reklamationen"));
        // Covers two cases at once: -1 for a missing tab, and 0, which the test needs as a
        // different tab to switch away to.
        QVERIFY(reklamationen > 0);
        unten->setCurrentIndex(reklamationen);
        QCOMPARE(anfragen(), 1);
        // Leaves the tab and opens it again well within the minute, so the content counts as fresh
        // and the number of requests stays at 1.
        unten->setCurrentIndex(0);
        unten->setCurrentIndex(reklamationen);
        QCOMPARE(anfragen(), 1);
    }

    void reiterGibtTastaturAnSuchfeld_data()
    {
        // The first column is the object name of the widget inside the tab, hence "Rueckgaben"
        // without the umlaut, and not the caption the user sees.
        QTest::addColumn<QString>("reiter");
        QTest::addColumn<QString>("feld");
        QTest::newRow("Rückgaben") << "Rueckgaben" << "Lineed_artikelnummer";
        QTest::newRow("Pfandteile") << "Pfandteile" << "Lineed_volltextsuche";
        QTest::newRow("Reklamationen") << "Reklamationen" << "Lineed_artikelnummer";
        QTest::newRow("Wartezustand") << "Wartezustand" << "Lineed_volltextsuche";
        QTest::newRow("Rechnungen") << "Rechnungen" << "Lineed_volltextsuche";
    }

    // A click on a document tab, then keys typed or scanned at once: they
    // go into the tab's search field, replacing what it held, not to a
    // widget that takes no keys.
    void reiterGibtTastaturAnSuchfeld()
    {
        QFETCH(QString, reiter);
        QFETCH(QString, feld);
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        // Keys that are not sent to a particular widget end up in the active window, so the test
        // waits until that is this one.
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        auto *tab = fenster.findChild<QWidget *>(reiter);
        QVERIFY(unten && tab);
        auto *suchfeld = tab->findChild<QLineEdit *>(feld);
        QVERIFY(suchfeld);
        // Shows whether the old text is replaced: if the field merely got the focus with the
        // cursor at the end, "vorherOC90" would be the result.
        suchfeld->setText(QStringLiteral("vorher"));
        // The page of the tab bar that holds the tab.
        const int index = unten->indexOf(tab->parentWidget());
        // Excludes -1 for a page that was not found and also the first tab.
        QVERIFY(index > 0);
        QTabBar *leiste = unten->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(index).center());
        QCOMPARE(unten->currentIndex(), index);
        // The keys are not addressed to the search field. Where they arrive depends on the focus
        // that the tab click has set, and this is what the test is about.
        WidgetEingabe::tippeInsFenstersystem(QStringLiteral("OC90"));
        QTRY_COMPARE(suchfeld->text(), QStringLiteral("OC90"));
        QVERIFY(suchfeld->hasFocus());
    }

    void anmeldungOhneKontakt()
    {
        // The dealer's name is still sent, so it is the show attribute that decides. Without the
        // panel the upper tab widget has no tabs and stays hidden, while the log-in itself
        // succeeds.
        m_konfiguration.kontakt = QStringLiteral(R"(show="F" firma="Teilehandel Muster")");
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        auto *oben = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
        QCOMPARE(oben->count(), 0);
        QVERIFY(oben->isHidden());
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
    }

    // Wrong password: the server's message, then the profiles again; the
    // corrected profile logs in at once.
    void falschesPasswort()
    {
        // The server now insists on a password that the stored profile does not have, so the first
        // log-in is refused.
        m_server.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("richtig"));
        // Runs later, inside slotAnmelden(), when the session asks for the profiles. It stores the
        // corrected password and returns the result of storing as the acceptance of the dialog,
        // after which the log-in is tried again.
        m_profilDialogAktion = [this]() {
            PelmoraClientSettings::Profil profil = m_server.profil();
            profil.passwort = QStringLiteral("richtig");
            return WarenkorbTest::setAktuellesProfil(profil);
        };
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        QCOMPARE(boxen.texte(),
                 QStringList{ QStringLiteral("Der Server hat die Anmeldung als Kunde %1 mit dem Verbindungsprofil "
                                             "\"%2\" abgelehnt.\n\n"
                                             "Folgender Fehler wurde vom Server gemeldet:\nAnmeldung fehlgeschlagen\n\n"
                                             "Wurde das Passwort nicht angenommen, ändern Sie es unter "
                                             "\"Pelmora\" → \"Verbindungen\".")
                                  .arg(m_server.profil().kundennummer)
                                  .arg(m_server.profil().name) });
        QCOMPARE(m_profilDialoge, 1);
        QStringList anfragen;
        for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen())
            anfragen << empfang.requestKey;
        // The first "config" was refused, the second went through with the corrected password.
        // Only these two are compared, because a successful log-in is followed by further
        // requests.
        QCOMPARE(anfragen.mid(0, 2), (QStringList{ "config", "config" }));
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
        QVERIFY(fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->isEnabled());
    }

    void falschesPasswortAbgebrochen()
    {
        m_server.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("richtig"));
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QCOMPARE(m_profilDialoge, 1);
        QCOMPARE(m_server.anzahlEmpfangen(), 1);
        QVERIFY(fenster.isHidden());
        QCOMPARE(m_beendet, QList<int>{ 0 });
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Kein Profil angemeldet"));
        QVERIFY(!fenster.isPollAktiv());
    }

    // No server: the user reads which server is not reachable and what to
    // do, and chooses: try again, edit the profiles or stop. Nothing comes
    // back unasked; stopped, the window stays disabled and says how to log in.
    void keineVerbindung_data()
    {
        // Holds the button for each box in turn: 0 tries again, 1 edits the profiles, 2 stops. The
        // row { 0, 0, 2 } therefore means three attempts, three boxes and no profiles dialog.
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<int>("profilDialoge");
        QTest::newRow("stopped") << QList<int>{ 2 } << 0;
        QTest::newRow("tried again, then stopped") << QList<int>{ 0, 0, 2 } << 0;
        QTest::newRow("profiles edited and cancelled") << QList<int>{ 1 } << 1;
    }

    // Stores a profile whose server cannot be reached, logs in and plays the answers of the row.
    // The final state has to be the same for the three rows.
    void keineVerbindung()
    {
        QFETCH(QList<int>, antworten);
        QFETCH(int, profilDialoge);
        PelmoraClientSettings::Profil niemand = m_server.profil();
        niemand.server = TestPelmoraServer::unerreichbarerServer();
        niemand.ssl = false;
        QVERIFY(WarenkorbTest::setAktuellesProfil(niemand));
        Boxen boxen;
        boxen.antworten = antworten;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        // As many boxes as answers: each new attempt brings one box, and none follows after the
        // user has stopped.
        QCOMPARE(boxen.gezeigt.size(), antworten.size());
        for (const TzMeldung::Box &box : qAsConst(boxen.gezeigt)) {
            QCOMPARE(int(box.art), int(TzMeldung::BoxArt::Warnung));
            QVERIFY2(box.text.startsWith(QStringLiteral("Der Pelmora-Server %1 (Verbindungsprofil \"Test\") ist "
                                                         "nicht erreichbar.\nDie Verbindung wurde abgelehnt.")
                                             .arg(niemand.server)),
                     qPrintable(box.text));
            QVERIFY(box.text.contains(QStringLiteral("\"Pelmora\" → \"Verbindungen\"")));
            // Compares the first three buttons, whose positions are the answer numbers used in the
            // rows; a further button behind them would not disturb the test.
            QCOMPARE(box.buttons.mid(0, 3),
                     (QStringList{ "&Erneut versuchen", "&Verbindungen bearbeiten", "&Abbrechen" }));
            QCOMPARE(box.escapeButton, 2);
        }
        QCOMPARE(m_profilDialoge, profilDialoge);
        // Stopping here does not end the program. That differs from a cancelled profiles dialog
        // after a refused password, where code 0 is recorded.
        QVERIFY(m_beendet.isEmpty());
        QVERIFY(!fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->isEnabled());
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Kein Profil angemeldet"));
        QCOMPARE(fenster.getStatusMeldung(),
                 QStringLiteral("Nicht angemeldet. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich."));
    }

    // With no or several profiles the first start asks for one first.
    void mehrereProfile()
    {
        // A copy of the first profile under a second name. With two to choose from, the log-in
        // cannot decide by itself.
        PelmoraClientSettings::Profil zweites = m_server.profil();
        zweites.name = QStringLiteral("Zweites");
        QVERIFY(KordoSettings::instance()->setProfil(zweites));
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        QCOMPARE(m_profilDialoge, 1);
        // The question comes before the first request, so the server has not been contacted under
        // either profile.
        QCOMPARE(m_server.anzahlEmpfangen(), 0);
        // Cancelled at the start: the program ends.
        QCOMPARE(m_beendet, QList<int>{ 0 });
    }

    // A server that wants a newer client offers the update; declined, the
    // log-in goes on.
    void versionsAngebot()
    {
        m_kordoVersion = QStringLiteral("26.11");
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        QVERIFY(!boxen.gezeigt.isEmpty());
        // Compares just the beginning of the text, so the rest of the offer may change without
        // breaking this test.
        QVERIFY2(boxen.texte().first().startsWith(
                     QStringLiteral("Eine neuere Version von Pelmora kordo ist verfügbar.")),
                 qPrintable(boxen.texte().first()));
        QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
    }

    // The article of the command line is looked up in the basket tab once
    // the log-in is through.
    void kommandozeilenArtikel()
    {
        // The number is given with blanks around it and has to reach the server as "4711". The 123
        // arrives as einspeiserid, and Menge(2.0) reads as 200 in hundredths.
        PelmoraKordo fenster(m_vorgaben, QStringLiteral(" 4711 "), 123, Menge(2.0));
        // Creating the window sends nothing; the article is kept until the log-in is through.
        QCOMPARE(artikelAnfragen().size(), 0);
        fenster.slotAnmelden();
        QCOMPARE(artikelAnfragen().size(), 1);
        const PelmoraArtikelAnfrage::Anfrage artikel = artikelAnfragen().first();
        QCOMPARE(artikel.suchmuster, QStringLiteral("4711"));
        QCOMPARE(artikel.suchtyp, int(PelmoraArtikelAnfrage::Exaktsuche));
        QCOMPARE(artikel.einspeiserid, 123);
        QCOMPARE(artikel.menge.toCent(), 200);
        // Taken once: a second log-in looks nothing up.
        fenster.slotAnmelden();
        QCOMPARE(artikelAnfragen().size(), 1);
    }

    // A second client started with an article hands it to this one and ends
    // without a window; the article arrives at the next poll.
    void uebergabeVonZweitemClient()
    {
        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        QVERIFY2(QFileInfo::exists(programm), "the program pelmorakordo is to be built before this test");
        // This window has to exist before the second process starts, because that process looks
        // for a receiver to hand its article to.
        PelmoraKordo fenster(m_vorgaben);
        QVERIFY(fenster.isAnfrageEmpfaenger());
        fenster.slotAnmelden();
        QVERIFY(fenster.isPollAktiv());

        QProcess zweiter;
        // The quantity is passed the way a user writes it, with a decimal comma and a unit. It
        // arrives as 2.5, that is 250 in hundredths.
        zweiter.start(programm, { QStringLiteral("artikelnummer=4711"), QStringLiteral("einspeiserid=123"),
                                  QStringLiteral("menge=2,5 l") });
        // waitForFinished() does not run this program's event loop. The second client must
        // therefore be able to hand over its article and end without an answer from this window.
        QVERIFY(zweiter.waitForFinished(60000));
        QCOMPARE(zweiter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweiter.exitCode(), 0);

        // Looked up in the current basket tab as an exact search.
        QTRY_COMPARE(artikelAnfragen().size(), 1);
        const PelmoraArtikelAnfrage::Anfrage artikel = artikelAnfragen().first();
        QCOMPARE(artikel.suchmuster, QStringLiteral("4711"));
        QCOMPARE(artikel.suchtyp, int(PelmoraArtikelAnfrage::Exaktsuche));
        QCOMPARE(artikel.einspeiserid, 123);
        QCOMPARE(artikel.menge.toCent(), 250);
        // Taking over one article does not stop the poll, so a later hand-over would be collected
        // too.
        QVERIFY(fenster.isPollAktiv());
    }

    // An article handed over without a data supplier and with a quantity,
    // which the server does not know: the manual entry shows no maker "0",
    // and the new line keeps the quantity asked for.
    void uebergabeUnbekannterArtikel()
    {
        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        QVERIFY2(QFileInfo::exists(programm), "the program pelmorakordo is to be built before this test");
        // Makes the reply handler answer the search for this number with an empty list, which
        // leads to the manual entry.
        m_unbekannt.insert(QStringLiteral("FEHLT-9"));
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        QVERIFY(fenster.isPollAktiv());
        QStringList vorbelegt;
        bool manuell = false;
        // Registered before the second process is started: the dialog opens from a later poll, at
        // a time the test does not control.
        WidgetEingabe::imNaechstenDialog<DlgKordoManuellerArtikel>(
            &fenster,
            [&vorbelegt](DlgKordoManuellerArtikel *dlg) {
                // Reads the fields before anything is typed, so the list holds what the dialog was
                // opened with: the number, and an empty maker.
                for (const char *feld : {"Lineed_artikelnummer", "Lineed_hersteller"})
                    vorbelegt << dlg->findChild<QLineEdit *>(QLatin1String(feld))->text();
                dlg->findChild<QLineEdit *>(QStringLiteral("Lineed_beschreibung"))->setText(QStringLiteral("Kabel"));
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &manuell, 3000);
        QProcess zweiter;
        // Passes no einspeiserid, the case in which a "0" could turn up as the maker.
        zweiter.start(programm, {QStringLiteral("artikelnummer=FEHLT-9"), QStringLiteral("menge=7")});
        QVERIFY(zweiter.waitForFinished(60000));
        QCOMPARE(zweiter.exitCode(), 0);
        // Runs the event loop until the poll has fetched the article and the callback has dealt
        // with the dialog.
        QTRY_VERIFY(manuell);
        QCOMPARE(vorbelegt, (QStringList{"FEHLT-9", ""}));
        QCOMPARE(artikelAnfragen().size(), 1);
        QCOMPARE(artikelAnfragen().first().hersteller, QString());
        auto *reiter = fenster.findChild<WidKordoArtikelAnfrage *>();
        QVERIFY(reiter);
        // Described without a hint: no text line that names one.
        QTRY_COMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        const KordoVerkaufsPositionsWrapper position = reiter->getWarenkorb().getPosition(0);
        QCOMPARE(position->getArtikel()->getArtikelnummer(), QStringLiteral("FEHLT-9"));
        QCOMPARE(position->getArtikel()->getHersteller(), QString());
        // The quantity 7 was given to the second process and not typed in the dialog, so it must
        // have come through the search and the manual entry.
        QCOMPARE(position->getMenge().toDouble(), 7.0);
    }

    // A second client started without an article brings this one to the
    // front and ends; nothing is looked up.
    void aufrufVonZweitemClient()
    {
        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        QVERIFY2(QFileInfo::exists(programm), "the program pelmorakordo is to be built before this test");
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QVERIFY(fenster.isPollAktiv());
        // Takes the activation away from the main window. If that window is active again later,
        // the second client must have caused it.
        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        QTRY_VERIFY(anderes.isActiveWindow());

        QProcess zweiter;
        // Started without arguments, the second client has no article to pass on and just
        // announces itself.
        zweiter.start(programm, QStringList());
        QVERIFY(zweiter.waitForFinished(60000));
        QCOMPARE(zweiter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweiter.exitCode(), 0);

        // Needs the event loop, since the call of the second client is noticed at a poll of this
        // window.
        QTRY_VERIFY(fenster.isActiveWindow());
        QCOMPARE(artikelAnfragen().size(), 0);
        QVERIFY(fenster.isPollAktiv());
    }

    void werbeLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // The general form is a target, a bar and the visible text. A plain number becomes a link
        // with the scheme "artikelnummer".
        QTest::newRow("artikel") << "Neu: [[4711|Ölfilter]]!"
                                 << "Neu: <a href=\"artikelnummer:4711\">Ölfilter</a>!";
        // Without a bar the target serves as the visible text as well.
        QTest::newRow("ohne strich") << "[[OC90]]" << "<a href=\"artikelnummer:OC90\">OC90</a>";
        QTest::newRow("web") << "[[https://teile.example/a|Aktion]]"
                             << "<a href=\"https://teile.example/a\">Aktion</a>";
        // The target contains "://" and is still treated as an article number, so that sequence
        // alone does not make a web address.
        QTest::newRow("mailto bleibt artikel") << "[[mailto:a://b|x]]" << "<a href=\"artikelnummer:mailto:a://b\">x</a>";
        QTest::newRow("zwei") << "[[1|A]] und [[2|B]]"
                              << "<a href=\"artikelnummer:1\">A</a> und <a href=\"artikelnummer:2\">B</a>";
        // Tags inside the target are removed; the link carries the bare number.
        QTest::newRow("html innen") << "[[<b>4711</b>|Filter]]" << "<a href=\"artikelnummer:4711\">Filter</a>";
        // Without the closing brackets the text stays exactly as it was.
        QTest::newRow("keine markierung") << "[[offen" << "[[offen";
    }

    // Calls a static function that turns text into text, so neither a window nor a log-in is
    // needed.
    void werbeLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(KordoWebReiter::expandWerbeLinks(text), html);
    }

    void linkImTab_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("heim");
        QTest::addColumn<bool>("imTab");
        // Its directory, /kordo/, is the yardstick for the rows: on the same host, links in it or
        // below it stay in the tab.
        const QString heim = QStringLiteral("https://shop.example/kordo/start.php");
        QTest::newRow("gleiches verzeichnis") << "https://shop.example/kordo/liste.php?a=1" << heim << true;
        QTest::newRow("unterverzeichnis") << "https://shop.example/kordo/x/y.php" << heim << true;
        QTest::newRow("anderes verzeichnis") << "https://shop.example/blog/a.php" << heim << false;
        QTest::newRow("anderer host") << "https://fremd.example/kordo/a.php" << heim << false;
        // The ending is recognised in capitals and in front of a query, and it outweighs the
        // matching directory.
        QTest::newRow("pdf") << "https://shop.example/kordo/Rechnung.PDF?x=1" << heim << false;
        QTest::newRow("zip") << "https://shop.example/kordo/daten.zip" << heim << false;
        // With no home page there is nothing to compare with, so the link does not stay in the
        // tab.
        QTest::newRow("ohne heim") << "https://shop.example/kordo/a.php" << QString() << false;
        // Stays in the tab although /x/ and /a/ are different directories, which is not enough for
        // the shop's host in the row "anderes verzeichnis".
        QTest::newRow("katalogdienst") << "https://katalog.teiledienst.de/x/y" << "https://katalog.teiledienst.de/a/b"
                                       << true;
    }

    void linkImTab()
    {
        QFETCH(QString, link);
        QFETCH(QString, heim);
        QFETCH(bool, imTab);
        QCOMPARE(KordoWebReiter::isLinkImTab(QUrl(link), QUrl(heim)), imTab);
    }

    // The login goes into the shop's parameters, never into an address.
    void shopParameter()
    {
        // Set explicitly because the setting outlives the tests; the expected F for
        // "pelmorapermashoweks" below goes with it.
        KordoSettings::instance()->setVerkaufspreiseAnzeigen(false);
        // The link brings a plain item of its own and a packed map. The map contains a harmless
        // entry and also a login, 999, that is not the one of the current profile.
        QUrlQuery mitgebracht;
        mitgebracht.addQueryItem(QStringLiteral("x"), QStringLiteral("1"));
        // The map is serialised into one string and percent-encoded, so that its separators are
        // not read as separators of the query.
        mitgebracht.addQueryItem(QStringLiteral("pelmoraparams"),
                                 QString::fromLatin1(QUrl::toPercentEncoding(Tz::serializeMap(
                                     { { QStringLiteral("seite"), QStringLiteral("angebote") },
                                       { QStringLiteral("pelmorapermalogin"), QStringLiteral("999") } },
                                     true))));
        QUrl link(QStringLiteral("https://shop.example/a.php"));
        link.setQuery(mitgebracht);

        const QMap<QString, QString> parameter = KordoWebReiter::buildShopParameter(link);
        // Entries of the packed map that do not concern the login are taken over.
        QCOMPARE(parameter.value(QStringLiteral("seite")), QStringLiteral("angebote"));
        // The customer number of the profile replaces the 999 from the link, so a link cannot
        // determine as whom the shop is opened.
        QCOMPARE(parameter.value(QStringLiteral("pelmorapermalogin")), QStringLiteral("4711"));
        QCOMPARE(parameter.value(QStringLiteral("pelmorapermapasswort")), m_server.profil().passwort);
        QCOMPARE(parameter.value(QStringLiteral("pelmorapermashoweks")), QStringLiteral("F"));

        const QUrl adresse = KordoWebReiter::buildShopUrl(link);
        // The ordinary item x=1 stays in the address, while the packed item has been taken out of
        // it.
        QCOMPARE(adresse.toString(), QStringLiteral("https://shop.example/a.php?x=1"));
        // Searched in the fully decoded form, since a password hidden by percent-encoding would
        // not be found in the normal one.
        QVERIFY(!adresse.toString(QUrl::FullyDecoded).contains(m_server.profil().passwort));
    }

    // The customer password guards the behaviour and multiplexer settings.
    void kundenpasswort_data()
    {
        QTest::addColumn<QStringList>("eingaben"); // a null entry cancels
        QTest::addColumn<bool>("ergebnis");
        QTest::addColumn<int>("warnungen");
        QTest::newRow("richtig") << QStringList{ "Geheim 42" } << true << 0;
        // The first entry differs from the right one just in the case of a letter and is refused,
        // so upper and lower case matter.
        QTest::newRow("falsch, dann richtig") << QStringList{ "geheim 42", "Geheim 42" } << true << 1;
        // QString() is null and means cancelling. An empty but non-null string would be entered as
        // a password, which is why the test asks isNull() and not isEmpty().
        QTest::newRow("falsch, dann abgebrochen") << QStringList{ "x", QString() } << false << 1;
        QTest::newRow("abgebrochen") << QStringList{ QString() } << false << 0;
    }

    // checkKundenpasswort() blocks while its dialogs are open, so a timer plays the user. Each
    // visible dialog takes the next entry, until one is accepted or the row cancels.
    void kundenpasswort()
    {
        QFETCH(QStringList, eingaben);
        QFETCH(bool, ergebnis);
        QFETCH(int, warnungen);
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        // A working copy that is used up from the front; empty at the end, it shows that there
        // were as many dialogs as entries.
        QStringList offen = eingaben;
        QStringList titel;
        QStringList tasten;
        QStringList knoepfe;
        QTimer spieler;
        spieler.setInterval(5);
        // Fires inside the event loop of the modal dialog, which runs while the call below has not
        // yet returned.
        connect(&spieler, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            // Most ticks find nothing to do: no input dialog yet, one not visible yet, or no
            // entries left.
            if (!dialog || !dialog->isVisible() || offen.isEmpty())
                return;
            titel << dialog->windowTitle() + QLatin1Char('|') + dialog->labelText();
            QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
            // Alt+K reaches the field, Alt+O and Alt+A the buttons.
            tasten << FensterPruefung::doppelteKuerzel(dialog) << FensterPruefung::wirkungsloseKuerzel(dialog);
            // The captions are collected per dialog, so a second round adds the same ones again.
            // They are reduced and sorted before the comparison.
            for (QAbstractButton *knopf : dialog->findChildren<QAbstractButton *>())
                knoepfe << knopf->text();
            const QString eingabe = offen.takeFirst();
            if (eingabe.isNull()) {
                dialog->reject();
            } else {
                dialog->setTextValue(eingabe);
                dialog->accept();
            }
        });
        spieler.start();
        QCOMPARE(fenster.checkKundenpasswort(), ergebnis);
        // An entry left over would mean that the function stopped asking too early.
        QVERIFY(offen.isEmpty());
        QCOMPARE(titel.first(), QStringLiteral("Kundenpasswort|Bitte geben Sie das &Kundenpasswort ein:"));
        QVERIFY2(tasten.isEmpty(), qPrintable(tasten.join(QLatin1Char('\n'))));
        knoepfe.removeDuplicates();
        knoepfe.sort();
        QCOMPARE(knoepfe.mid(0, 2), (QStringList{QStringLiteral("&Abbrechen"), QStringLiteral("&OK")}));
        // There is one warning per wrong entry; cancelling brings none.
        QCOMPARE(boxen.gezeigt.size(), warnungen);
        if (warnungen)
            QCOMPARE(boxen.texte().first(), QStringLiteral("Falsche Eingabe des Kundenpassworts."));
    }

    // New orders: the pending documents are loaded again and shown, with
    // the keyboard on the first new order's row, where the clerk sees it.
    void auftraegeErzeugt()
    {
        // A fixed reply with two documents, so that the list has more than one row and the
        // selection of the first can be told apart.
        m_server.setAntwort(RequestBelegAnfrage,
                            TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                                "<belegliste><beleg id=\"5001\" typ=\"auftrag\" belegnummer=\"A-5001\"/>"
                                "<beleg id=\"5002\" typ=\"auftrag\" belegnummer=\"A-5002\"/></belegliste>")));
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        fenster.slotAnmelden();
        auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // Starts from another tab, so that the switch to "Wartezustand" below is the work of the
        // slot.
        unten->setCurrentIndex(0);
        // Forgets the requests of the log-in, so that the counts below belong to the slot alone.
        m_server.clearEmpfangen();
        // An empty list of new orders is a permitted call and does nothing: no request is sent.
        fenster.slotAuftraegeErzeugt({});
        QCOMPARE(m_server.anzahlEmpfangen(), 0);
        // Both ids occur in the reply. The row expected to be current is that of 5001, the first
        // id passed in.
        fenster.slotAuftraegeErzeugt({ 5001, 5002 });
        QCOMPARE(unten->currentWidget()->objectName(), QStringLiteral("tab_wartezustand"));
        QVERIFY(m_server.anzahlEmpfangen() >= 1);
        QCOMPARE(m_server.empfangen().first().requestKey, QStringLiteral("beleganfrage"));
        auto *liste = unten->currentWidget()->findChild<TzTreeView *>(QStringLiteral("TreeView"));
        QVERIFY(liste);
        // It is the list itself that must hold the keyboard, not just its tab, or the arrow keys
        // would not move from the new order.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(liste));
        QVERIFY(liste->getCurrentRecord());
        QCOMPARE(liste->getCurrentRecord()->getItem(0)->toString(), QStringLiteral("A-5001"));
    }

    // "Verhalten" runs the behaviour dialog; only its acceptance starts the
    // session again (without asking for the version).
    void verhaltenDialog_data()
    {
        QTest::addColumn<bool>("annehmen");
        QTest::newRow("OK") << true;
        QTest::newRow("Abbrechen") << false;
    }

    // The action opens two dialogs one after the other, the password question and then the
    // settings. Whether a new session starts is read from the requests that reach the server
    // afterwards.
    void verhaltenDialog()
    {
        QFETCH(bool, annehmen);
        Boxen boxen;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        // Without this the "config" of the first log-in would look like a restart in the cancelled
        // case too.
        m_server.clearEmpfangen();
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_verhalten"));
        QVERIFY(action && action->isEnabled());
        // The customer password comes first.
        const QString passwort = KordoSettings::instance()->getAktuellesProfil().passwort;
        bool gefragt = false;
        // Both callbacks are registered before trigger(), which does not return until the two
        // dialogs are closed. They are told apart by the dialog type.
        WidgetEingabe::imNaechstenDialog<QInputDialog>(
            &fenster,
            [passwort](QInputDialog *dialog) {
                dialog->setTextValue(passwort);
                dialog->accept();
            },
            &gefragt);
        bool gesehen = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoVerhalten>(
            &fenster,
            [annehmen](DlgKordoVerhalten *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Verhaltenseinstellungen"));
                QTest::mouseClick(dialog->findChild<QPushButton *>(annehmen ? QStringLiteral("But_ok")
                                                                             : QStringLiteral("But_abbrechen")),
                                  Qt::LeftButton);
            },
            &gesehen);
        action->trigger();
        QVERIFY(gefragt);
        QVERIFY(gesehen);
        // Accepting sends at least one request, cancelling none at all.
        QCOMPARE(m_server.anzahlEmpfangen() > 0, annehmen);
        if (annehmen)
            QCOMPARE(m_server.empfangen().first().requestKey, QStringLiteral("config"));
        QVERIFY(m_beendet.isEmpty());
    }

    void aboutBox()
    {
        // Needs no window and no log-in; the dialog is created and shown without exec(), so the
        // test goes on while it is open.
        DlgKordoAbout dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Über Pelmora kordo"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Lblf_kordo"))->text(),
                 QStringLiteral("Pelmora kordo\nVersion 26.10"));
        QCOMPARE(dialog.size(), QSize(405, 253));
        dialog.show();
        WidgetEingabe::bild(&dialog, QStringLiteral("dlgkordoabout"));
        auto *knopf = dialog.findChild<QPushButton *>(QStringLiteral("But_schliessen"));
        QCOMPARE(knopf->text(), QStringLiteral("&Schließen"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        // Closing by the button counts as accepting the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Joins the texts of the labels into one string, so the checks below do not depend on
        // which label holds which caption.
        const QString texte = [&dialog] {
            QStringList liste;
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                liste << label->text();
            return liste.join(QLatin1Char('|'));
        }();
        QVERIFY2(texte.contains(QStringLiteral("Versionsdatum")) && texte.contains(QStringLiteral("72548")),
                 qPrintable(texte));
        // The captions are read by every user: no slipped letters.
        QVERIFY2(texte.contains(QStringLiteral("Revision:")), qPrintable(texte));
        QVERIFY2(!texte.contains(QStringLiteral("Revsion")), qPrintable(texte));
    }

    // A stored password that lies in the desktop's keyring, which this test
    // has none of: the user is told so and asked before the server is, and
    // the password typed goes to the server, the stored reference stays.
    void anmeldungMitUnlesbaremPasswort_data()
    {
        QTest::addColumn<QString>("eingabe"); // null: the question is cancelled
        QTest::newRow("password typed") << QStringLiteral("Geheim 42");
        QTest::newRow("question cancelled") << QString();
    }

    void anmeldungMitUnlesbaremPasswort()
    {
        QFETCH(QString, eingabe);
        const PelmoraClientSettings::Profil profil = m_server.profil();
        // Makes the server check the login, so a wrong or missing password would not pass
        // unnoticed.
        m_server.setZugangsdaten(QString::number(profil.kundennummer), profil.passwort);
        // Stored in place of the password: a reference to an entry in the keyring, which cannot be
        // read in this test.
        const QString referenz = QStringLiteral("SCHLUESSELBUND:PelmoraKordo/Profiles/Test/Passwort");
        TzSettings *store = KordoSettings::getTzSettings();
        // Written straight into the store under the key of the profile. The profile is then
        // selected again by name, so that the session works with the changed entry.
        store->setString(QStringLiteral("Profiles/Test/Passwort"), referenz);
        KordoSettings::instance()->setAktuellesProfil(profil.name);
        Boxen boxen;

        PelmoraKordo fenster(m_vorgaben);
        QString frage;
        // Starts at -1 so that a callback that never ran cannot pass for the expected 0.
        int anfragenBeimFragen = -1;
        bool gefragt = false;
        WidgetEingabe::imNaechstenDialog<QInputDialog>(
            &fenster,
            [&](QInputDialog *dialog) {
                frage = dialog->labelText();
                // Counted while the question is still open, which proves that the user is asked
                // before the server is contacted.
                anfragenBeimFragen = m_server.anzahlEmpfangen();
                QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
                if (eingabe.isNull()) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    return;
                }
                auto *feld = dialog->findChild<QLineEdit *>();
                QVERIFY(feld);
                WidgetEingabe::tippe(feld, eingabe);
                QTest::keyClick(feld, Qt::Key_Return);
            },
            &gefragt);
        fenster.slotAnmelden();

        QVERIFY(gefragt);
        QCOMPARE(anfragenBeimFragen, 0);
        QVERIFY2(frage.startsWith(QStringLiteral("Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund "
                                                 "gelesen werden. Kein Schlüsselbund des Desktops ist erreichbar.")),
                 qPrintable(frage));
        QVERIFY2(frage.contains(QStringLiteral("„Test“")), qPrintable(frage));
        // The problem is explained in the text of the question itself; no separate message box
        // appears in either row.
        QCOMPARE(boxen.texte(), QStringList());
        const auto *unten = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // Cancelled, nothing was sent and the window stays disabled; typed, the normal log-in
        // follows.
        if (eingabe.isNull()) {
            QCOMPARE(m_server.anzahlEmpfangen(), 0);
            QVERIFY(!unten->isEnabled());
        } else {
            QCOMPARE(m_server.empfangen().first().requestKey, QStringLiteral("config"));
            QVERIFY(unten->isEnabled());
            QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
        }
        // An unreadable password is not treated like a refused one: the profiles dialog is not
        // opened.
        QCOMPARE(m_profilDialoge, 0);
        // Flushes the settings, because the next line reads the file through a separate QSettings
        // object. The reference must still be there, which means the typed password was not stored
        // over it.
        store->sync();
        QCOMPARE(QSettings(store->fileName(), QSettings::IniFormat).value(QStringLiteral("Profiles/Test/Passwort")).toString(),
                 referenz);
    }

    // "Verbindungen" with the real profiles dialog while a basket holds a
    // line: another customer number confirmed takes effect only when the
    // restart goes ahead. "Abbrechen" at the basket question keeps the
    // dialog open with the edit; cancelled then, the stored profile, the
    // session and the window stay as they were, and the next request still
    // goes out as the customer on the screen. Every profile deleted ends
    // the session.
    void verbindungenBearbeitet_data()
    {
        // One column serves both kinds of change: a number is typed into the field, the word
        // "loeschen" makes the callback press the delete button instead.
        QTest::addColumn<QString>("aenderung"); // a customer number, or "loeschen"
        QTest::addColumn<int>("korbAntwort");   // 0 store, 1 throw away, 2 cancel
        QTest::addColumn<QString>("kunde");     // of the next request; empty: none goes out
        QTest::newRow("another customer, cancelled at the baskets") << "4712" << 2 << "4711";
        QTest::newRow("another customer, lines thrown away") << "4712" << 1 << "4712";
        QTest::newRow("every profile deleted, cancelled at the baskets") << "loeschen" << 2 << "4711";
        QTest::newRow("every profile deleted") << "loeschen" << 1 << "";
    }

    void verbindungenBearbeitet()
    {
        QFETCH(QString, aenderung);
        QFETCH(int, korbAntwort);
        QFETCH(QString, kunde);
        KordoSitzung::Vorgaben vorgaben = m_vorgaben;
        vorgaben.profilDialog = nullptr; // the program's own dialog
        Boxen boxen;
        PelmoraKordo fenster(vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        auto *nummer = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
        // Captures nummer by reference. After a restart the variable is pointed at the field of
        // the new tab, and the same lambda then works there.
        const auto frageArtikel = [&]() {
            nummer->setFocus();
            nummer->clear();
            WidgetEingabe::tippe(nummer, QStringLiteral("OC90"));
            QTest::keyClick(nummer, Qt::Key_Return);
        };
        // Puts a line into the basket, without which there would be no question, and records the
        // customer number used before the change.
        frageArtikel();
        QVERIFY(reiter->hasPositionen());
        QCOMPARE(m_server.letzterEmpfang().attribut(QStringLiteral("username")), QStringLiteral("4711"));
        m_server.clearEmpfangen();
        // From here on the recorded boxes are limited to those that come while the profiles are
        // being edited.
        boxen.gezeigt.clear();
        boxen.antworten = { korbAntwort };

        bool gesehen = false;
        bool nachDerFrageOffen = false;
        WidgetEingabe::imNaechstenDialog<DlgKordoEinstellungen>(
            &fenster,
            [&](DlgKordoEinstellungen *dialog) {
                if (aenderung == QLatin1String("loeschen")) {
                    // With its single profile deleted, the list of the dialog is empty; nothing is
                    // confirmed until "OK" is pressed.
                    auto *loeschen = dialog->findChild<QPushButton *>(QStringLiteral("But_loeschen"));
                    QTest::mouseClick(loeschen, Qt::LeftButton);
                    QCOMPARE(dialog->findChild<QListWidget *>(QStringLiteral("ListWidget"))->count(), 0);
                } else {
                    auto *feld = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_kundennummer"));
                    feld->selectAll();
                    WidgetEingabe::tippe(feld, aenderung);
                }
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
                // The click on "OK" returns after the basket question has been answered. A dialog
                // still visible then means that the change was held back.
                nachDerFrageOffen = dialog->isVisible();
                // Cancels a dialog that stayed open; otherwise trigger() below would not return.
                if (dialog->isVisible())
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")),
                                      Qt::LeftButton);
            },
            &gesehen);
        // The first entry of the menu is "Verbindungen", as compared in rahmen().
        menue(fenster, QStringLiteral("&Pelmora"))->actions().first()->trigger();
        QVERIFY(gesehen);
        // Exactly one question: cancelling the dialog afterwards does not bring it up a second
        // time.
        QCOMPARE(boxen.texte(), QStringList{ QStringLiteral("Es befinden sich noch Positionen im Warenkorb. Wie "
                                                            "soll mit diesen Positionen verfahren werden?") });
        QCOMPARE(nachDerFrageOffen, korbAntwort == 2);

        KordoSettings *settings = KordoSettings::instance();
        // Applies to the changed number and to the deletion alike: "Abbrechen" at the baskets
        // undoes neither more nor less than the whole edit.
        if (korbAntwort == 2) {
            // Nothing changed: the profile, the session, the window.
            QCOMPARE(settings->getProfilAnzahl(), 1);
            QCOMPARE(settings->getProfil(QStringLiteral("Test")).kundennummer, 4711);
            QCOMPARE(settings->getAktuellesProfil().kundennummer, 4711);
            QCOMPARE(fenster.getProfilText(), QStringLiteral("Aktuelles Profil: Test"));
            QVERIFY(reiter->hasPositionen());
            QCOMPARE(m_server.anzahlEmpfangen(), 0);
        } else if (kunde.isEmpty()) {
            QCOMPARE(settings->getProfilAnzahl(), 0);
            QVERIFY(settings->getAktuellesProfil().server.isEmpty());
            QCOMPARE(fenster.getProfilText(), QStringLiteral("Kein Profil angemeldet"));
            QVERIFY(!fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"))->isEnabled());
            QCOMPARE(fenster.getStatusMeldung(),
                     QStringLiteral("Kein Verbindungsprofil vorhanden. Die Anmeldung ist über \"Pelmora\" → "
                                    "\"Verbindungen\" möglich."));
            QCOMPARE(m_server.anzahlEmpfangen(), 0);
            // No profile is left to send a request with, so the final article search does not
            // apply to this row.
            return;
        } else {
            // The edit has been stored under the same profile name, with 4712 in place of 4711.
            QCOMPARE(settings->getProfil(QStringLiteral("Test")).kundennummer, kunde.toInt());
            // Logged in again, as the new customer only.
            QCOMPARE(m_server.empfangen().first().requestKey, QStringLiteral("config"));
            // Checks each request since the edit, so that none still carries the old number.
            for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen())
                QCOMPARE(empfang.attribut(QStringLiteral("username")), kunde);
            // The basket tabs are fetched again after the restart, since the pointers from before
            // may belong to tabs that no longer exist.
            reiter = fenster.getWarenkorbReiter().first();
            nummer = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
        }
        // Reached by the cancelled rows and by the changed customer. The next search has to go out
        // under the number from the column "kunde": 4711 there, 4712 here.
        frageArtikel();
        QCOMPARE(m_server.letzterEmpfang().requestKey, QStringLiteral("artikelanfrage"));
        QCOMPARE(m_server.letzterEmpfang().attribut(QStringLiteral("username")), kunde);
    }

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    // Picks the article searches out of everything the server has received since it was last
    // cleared, which init() does, so a test can count them without regard to the requests of the
    // log-in.
    QList<PelmoraArtikelAnfrage::Anfrage> artikelAnfragen() const
    {
        return WarenkorbTest::artikelAnfragen(m_server.empfangen());
    }

    // Started once in initTestCase() and shared by the tests; init() empties its replies and its
    // record of requests.
    TestPelmoraServer m_server;
    // Numbers the server does not know.
    QSet<QString> m_unbekannt;
    Konfiguration m_konfiguration;
    QString m_version;
    // Empty means that the attribute is left out of the reply, so no particular client version is
    // asked for.
    QString m_kordoVersion;
    int m_profilDialoge = 0;
    // A null function makes the profiles dialog count as cancelled; a set one does the work of the
    // user and returns whether the dialog was accepted.
    std::function<bool()> m_profilDialogAktion;
    // A list and not a single code, so a comparison with { 0 } also shows that the end was asked
    // for just once.
    QList<int> m_beendet;
};

// Creates the main function with a QApplication. The include after it is needed because a class
// with Q_OBJECT defined in a .cpp file gets its meta-object code from the generated .moc file.
QTEST_MAIN(TestPelmoraKordoFenster)
#include "tst_pelmorakordofenster.moc"
