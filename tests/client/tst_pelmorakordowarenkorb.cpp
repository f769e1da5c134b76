#include "client/basket/kordotable.h"
#include "client/kordosprache.h"
#include "client/kordowarenkoerbe.h"
#include "client/pelmorakordo.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/widkordoartikelanfrage.h"
#include "client/documents/widkordowartezustand.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/schreibgrenzen.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzsettings.h"
#include "utils/tzmeldung.h"
#include "widgets/infobox.h"
#include "widgets/tzinputdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

#include <cstdio>

// The basket tabs of the main window against the loopback ordering server:
// new, closed and focused tabs, documents and articles from outside that go
// into a tab, the baskets of the last session offered at log-in, the
// baskets kept over a restart for a new language, and what the settings file
// holds for the next start should the client be killed on any of these roads.
namespace {

using Antwort = TestPelmoraServer::Antwort;
using ReiterTest::Boxen;

const QString kKonfiguration = QStringLiteral(
    "<config><verhalten artikelrueckgaben=\"T\"/><kordo><bestellung enable=\"T\"/>"
    "<rechnungen show=\"nicht_anzeigen\"/><verkaufspreis show=\"T\"/>"
    "<kontakt show=\"T\" firma=\"Teilehandel Muster\"/></kordo></config>");

const QString kFrageGespeichert = QStringLiteral(
    "Es befinden sich noch Positionen im Warenkorb. Wie soll mit diesen Positionen verfahren werden?");
const QString kFrageNeustart = QStringLiteral(
    "Pelmora kordo muss neu gestartet werden, damit die Spracheinstellungen aktiviert werden. Soll der Neustart "
    "nun durchgeführt werden?");

PelmoraArtikelAnfrage leseAnfrage(const TestPelmoraServer::Empfang &empfang)
{
    return WarenkorbTest::artikelAnfrage(empfang.inhalt);
}

QStringList reiterTexte(const QTabWidget *tabs)
{
    QStringList texte;
    for (int i = 0; i < tabs->count(); ++i)
        texte << tabs->tabText(i);
    return texte;
}

QTabWidget *unten(const PelmoraKordo &fenster)
{
    return fenster.findChild<QTabWidget *>(QStringLiteral("TabWid"));
}

bool schliessenSichtbar(const WidKordoArtikelAnfrage *reiter)
{
    return !reiter->findChild<QWidget *>(QStringLiteral("Wid_schliessen"))->isHidden();
}

// The captions of the basket tabs, in list order.
QStringList reiterTexte(const KordoWarenkoerbe &warenkoerbe, const QTabWidget *tabs)
{
    QStringList texte;
    for (WidKordoArtikelAnfrage *reiter : warenkoerbe.getWarenkorbReiter())
        texte << tabs->tabText(tabs->indexOf(reiter));
    return texte;
}

int positionen(const KordoWarenkoerbe &warenkoerbe)
{
    int anzahl = 0;
    for (const WidKordoArtikelAnfrage *reiter : warenkoerbe.getWarenkorbReiter())
        anzahl += reiter->getWarenkorb().getAnzahl();
    return anzahl;
}

// The basket names the pending-documents tab offers for "In Warenkorb kopieren".
QStringList kopierZiele(const PelmoraKordo &fenster)
{
    auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
    QStringList namen;
    for (const QPushButton *knopf : wartezustand->findChildren<QPushButton *>(QStringLiteral("But_in_warenkorb"))) {
        if (!knopf->menu())
            continue;
        for (const QAction *action : knopf->menu()->actions())
            namen << action->text();
    }
    return namen;
}

// The stored baskets, their owners and the crash copy as the settings file
// holds them now (WarenkorbTest::leseDatei).
using WarenkorbTest::Dateistand;

const QStringList kKorbGruppen{ "Warenkorb", "WarenkorbSicherung", "WarenkorbBesitzer" };

Dateistand leseDatei()
{
    return WarenkorbTest::leseDatei(kKorbGruppen);
}

// A line as the test compares it: article id and quantity, or the text.
QString zeilenText(const QVariant &pos, const QString &mengeCent)
{
    if (pos.type() == QVariant::String)
        return pos.toString();
    return QString::number(pos.toInt()) + QStringLiteral(" x ") + mengeCent;
}

// Every line of every stored basket and of the crash copy.
QStringList zeilenImStand(const Dateistand &stand)
{
    QStringList zeilen;
    for (auto it = stand.cbegin(); it != stand.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("WarenkorbBesitzer/")))
            continue;
        const QJsonObject objekt = QJsonDocument::fromJson(it.value().toUtf8()).object();
        for (int i = 0; objekt.contains(QStringLiteral("pos") + QString::number(i)); ++i) {
            const QString nummer = QString::number(i);
            zeilen << zeilenText(objekt.value(QStringLiteral("pos") + nummer).toVariant(),
                                 objekt.value(QStringLiteral("menge") + nummer).toString());
        }
    }
    zeilen.sort();
    return zeilen;
}

QStringList zeilenInReitern(const QList<WidKordoArtikelAnfrage *> &reiter)
{
    QStringList zeilen;
    for (const WidKordoArtikelAnfrage *r : reiter) {
        for (const KordoSettings::Warenkorbeintrag &eintrag : r->getWarenkorb().getEintraege())
            zeilen << zeilenText(eintrag.first, eintrag.second.toCentString());
    }
    zeilen.sort();
    return zeilen;
}

// The lines as the tabs show them, read from their positions and not from
// what the baskets give for storing.
QStringList zeilenDerPositionen(const QList<WidKordoArtikelAnfrage *> &reiter)
{
    QStringList zeilen;
    for (const WidKordoArtikelAnfrage *r : reiter) {
        for (const KordoVerkaufsPositionsWrapper &position : r->getWarenkorb().getPositionen()) {
            if (position->isArtikel())
                zeilen << zeilenText(position->getArtikel()->getId(), position->getMenge().toCentString());
            else if (position->getTyp() == KordoVerkaufsPosition::Text)
                zeilen << zeilenText(position->getText(), QString());
        }
    }
    zeilen.sort();
    return zeilen;
}

// Clicks the row's header, which puts an empty text line behind the row
// and its texts.
void klickeZeilenkopf(KordoTable *tabelle, int row)
{
    QHeaderView *kopf = tabelle->verticalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(kopf->width() / 2, kopf->sectionViewportPosition(row) + kopf->sectionSize(row) / 2));
}

// Puts the baskets and the crash copy in place as the next process would
// find them in the file.
void setzeStand(const Dateistand &stand)
{
    WarenkorbTest::setzeStand(stand, kKorbGruppen);
}

using Staende = QList<QPair<QString, Dateistand>>;

// Notes the file at each box shown, but those asked before the user has
// decided, while it lives.
class BoxMitschrift
{
public:
    BoxMitschrift(Staende *staende, const QStringList &ausser = QStringList()) : m_staende(staende)
    {
        m_vorher = TzMeldung::setBoxHook([this, ausser](const TzMeldung::Box &box) {
            if (!ausser.contains(box.text))
                m_staende->append(qMakePair(QStringLiteral("box ") + box.text.left(40), leseDatei()));
            return m_vorher(box);
        });
    }
    ~BoxMitschrift() { TzMeldung::setBoxHook(m_vorher); }

private:
    Staende *m_staende;
    TzMeldung::BoxHook m_vorher;
};

// After the road: the file as it is, once everything pending is written,
// and once the open baskets were copied again.
void notiereEnde(Staende *staende, PelmoraKordo *fenster)
{
    staende->append(qMakePair(QStringLiteral("after"), leseDatei()));
    PelmoraClientSettings::getTzSettings()->sync();
    staende->append(qMakePair(QStringLiteral("after, written"), leseDatei()));
    fenster->getWarenkoerbe()->slotSichereWarenkoerbe();
    staende->append(qMakePair(QStringLiteral("copied again"), leseDatei()));
}

// A basket "Warenkorb" stored before, which the first log-in declines;
// returns its lines.
QStringList speichereAltenKorb()
{
    if (!KordoSettings::instance()->setWarenkorb(QStringLiteral("Warenkorb"),
                                                 { KordoSettings::Warenkorbeintrag(777, Menge(5.0)) }))
        return {};
    return { QStringLiteral("777 x 500") };
}

// A line in the first tab and one in a new tab "Lager", in the crash copy a
// moment later; returns their lines.
QStringList fuelleZweiReiter(PelmoraKordo *fenster, const Menge &erste, const Menge &zweite)
{
    fenster->getWarenkorbReiter().first()->anfrageArtikel(QStringLiteral("4711"), 1, QString(), erste);
    fenster->addWarenkorbReiter(QStringLiteral("Lager"))->anfrageArtikel(QStringLiteral("OC90"), 1, QString(), zweite);
    return zeilenInReitern(fenster->getWarenkorbReiter());
}

// "Verhalten" from the menu: the customer password given, the dialog
// confirmed, with English chosen when asked. False when the dialog did not
// come.
bool bestaetigeVerhalten(PelmoraKordo *fenster, bool englisch)
{
    const QString passwort = KordoSettings::instance()->getAktuellesProfil().passwort;
    WidgetEingabe::imNaechstenDialog<QInputDialog>(fenster, [passwort](QInputDialog *dialog) {
        dialog->setTextValue(passwort);
        dialog->accept();
    });
    bool gesehen = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoVerhalten>(
        fenster,
        [englisch](DlgKordoVerhalten *dialog) {
            if (englisch) {
                auto *sprache = dialog->findChild<QComboBox *>(QStringLiteral("Combo_sprache"));
                sprache->setCurrentIndex(sprache->findData(QLocale(QLocale::English).name()));
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            // Kept open when the user kept the baskets: left then.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        },
        &gesehen);
    fenster->findChild<QAction *>(QStringLiteral("action_verhalten"))->trigger();
    return gesehen;
}

} // namespace

namespace {

// The option that makes this program the next start's storage instead of
// the test: it reads the settings file as a client started now would.
const QString kNaechsterStart = QStringLiteral("--naechster-start");

// How many lines the crash copy holds that a client started now would offer,
// as the line "sicherung <n>".
int zeigeNaechstenStart()
{
    WarenkorbTest::initProgramm();
    const int anzahl = int(KordoSettings::instance()->getWarenkorbSicherungEintraege().size());
    std::printf("sicherung %d\n", anzahl);
    return 0;
}

// What a client started now finds in the crash copy, asked of a process of
// its own: this one's settings object would show what it holds unwritten.
int sicherungImNaechstenStart()
{
    QProcess naechster;
    naechster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    naechster.start(QCoreApplication::applicationFilePath(), { kNaechsterStart });
    if (!naechster.waitForFinished(30000) || naechster.exitCode() != 0)
        return -1;
    const QByteArray zeile = naechster.readAllStandardOutput().trimmed();
    bool ok = false;
    const int anzahl = zeile.startsWith("sicherung ") ? zeile.mid(10).toInt(&ok) : -1;
    return ok ? anzahl : -1;
}

} // namespace

class TestPelmoraKordoWarenkorb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ReiterTest::initProgramm();
        m_vorgaben.anmeldungVerzoegerung = -1;
        m_vorgaben.beenden = [this](int code) { m_beendet << code; };
        // Cancelled, unless a case confirms the profiles for a moment.
        m_vorgaben.profilDialog = [this](QWidget *parent) { return m_profilDialog ? m_profilDialog(parent) : false; };
        DlgKordoVerhalten::setNeustart([this]() { ++m_neustarts; });
        m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) {
            if (m_beiAnfrage)
                m_beiAnfrage(empfang.requestKey);
            if (empfang.requestKey == QLatin1String("config")) {
                Antwort antwort = Antwort::mitInhalt(kKonfiguration);
                antwort.rootAttribute = { { QStringLiteral("version"), QStringLiteral("59") } };
                return antwort;
            }
            if (empfang.requestKey == QLatin1String("artikelanfrage")) {
                if (m_artikelGesperrt)
                    return Antwort::mitFehlermeldung(QStringLiteral("Artikelstamm gesperrt"));
                return Antwort::mitInhalt(artikelAntwort(leseAnfrage(empfang)));
            }
            return Antwort::mitInhalt(QStringLiteral("<belegliste>") + m_belege + QStringLiteral("</belegliste>"));
        });
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_artikelGesperrt = false;
        m_artikelAntwort = Vollstaendig;
        m_belege.clear();
        m_beiAnfrage = nullptr;
        m_beendet.clear();
        m_neustarts = 0;
        m_server.clearEmpfangen();
        KordoSettings *settings = KordoSettings::instance();
        settings->removeAlleProfile();
        QVERIFY(WarenkorbTest::setProfilFuer(m_server));
        for (const QString &name : settings->getWarenkorbNamen())
            settings->removeWarenkorb(name);
        settings->removeWarenkorbSicherung();
        settings->setSprache(QLocale(QStringLiteral("de_DE")));
    }

    // Before any log-in: one basket tab first, without a close area, and the
    // basket menu ready.
    void rahmen()
    {
        PelmoraKordo fenster(m_vorgaben);
        QCOMPARE(reiterTexte(unten(fenster)), (QStringList{ "Warenkorb", "Rückgaben", "Wartezustand" }));
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        QCOMPARE(reiter->getWarenkorbName(), QStringLiteral("Warenkorb"));
        QCOMPARE(unten(fenster)->widget(0), reiter);
        QCOMPARE(fenster.getAktuellerWarenkorbReiter(), reiter);
        QVERIFY(!schliessenSichtbar(reiter));
        for (const char *name :
             { "action_neuer_warenkorb", "action_import_extern", "action_import_csv", "action_teilekatalog" })
            QVERIFY2(fenster.findChild<QAction *>(QLatin1String(name))->isEnabled(), name);
        // The corner button runs the same action as the menu.
        auto *ecke = qobject_cast<QToolButton *>(unten(fenster)->cornerWidget(Qt::TopLeftCorner));
        QVERIFY(ecke);
        QCOMPARE(ecke->defaultAction(), fenster.findChild<QAction *>(QStringLiteral("action_neuer_warenkorb")));
    }

    // "Neuer Warenkorb": the proposed name counts on from the highest number
    // in the names of the open baskets; a cancelled question adds nothing and
    // counts nothing; an empty name cannot be confirmed.
    void neuerWarenkorb()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        fenster.addWarenkorbReiter(QStringLiteral("Warenkorb 1"));
        fenster.addWarenkorbReiter(QStringLiteral("Warenkorb 3"));
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_neuer_warenkorb"));
        auto *pane = fenster.findChild<QAction *>(QStringLiteral("action_warenkorb"));
        pane->trigger();
        QVERIFY(pane->isChecked());

        QStringList gesehen;
        const auto frage = [&](const std::function<void(TzInputDialog *)> &antwort) {
            bool gezeigt = false;
            WidgetEingabe::imNaechstenDialog<TzInputDialog>(
                &fenster,
                [&](TzInputDialog *dialog) {
                    gesehen << dialog->windowTitle() + QLatin1Char('|')
                                   + dialog->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text()
                                   + QLatin1Char('|')
                                   + dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"))->text();
                    antwort(dialog);
                },
                &gezeigt);
            action->trigger();
            return gezeigt;
        };
        const auto nenne = [](const QString &name) {
            return [name](TzInputDialog *dialog) {
                auto *feld = dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"));
                feld->selectAll();
                QTest::keyClick(feld, Qt::Key_Backspace);
                QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("But_ok"))->isEnabled());
                WidgetEingabe::tippe(feld, name);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            };
        };

        QVERIFY(frage(nenne(QStringLiteral("Reifen"))));
        QCOMPARE(gesehen.last(), QStringLiteral("Neuer Warenkorb|Name des Warenkorbs:|Warenkorb 4"));
        QCOMPARE(reiterTexte(unten(fenster)).mid(0, 5),
                 (QStringList{ "Reifen", "Warenkorb 3", "Warenkorb 1", "Warenkorb", "Rückgaben" }));
        QCOMPARE(unten(fenster)->currentIndex(), 0);
        QCOMPARE(fenster.getWarenkorbReiter().first()->getWarenkorbName(), QStringLiteral("Reifen"));
        for (const WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter())
            QVERIFY(schliessenSichtbar(reiter));
        // The hidden pane comes back for the new basket.
        QVERIFY(!pane->isChecked());
        QCOMPARE(kopierZiele(fenster), (QStringList{ "Reifen", "Warenkorb 3", "Warenkorb 1", "Warenkorb" }));

        QVERIFY(frage([](TzInputDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_abbrechen")), Qt::LeftButton);
        }));
        QCOMPARE(gesehen.last(), QStringLiteral("Neuer Warenkorb|Name des Warenkorbs:|Warenkorb 5"));
        QCOMPARE(fenster.getWarenkorbReiter().size(), 4);

        // A name the basket store cannot take makes no basket that would be
        // lost on closing.
        {
            Boxen boxen;
            QVERIFY(frage(nenne(QStringLiteral("Lager/Ost"))));
            QCOMPARE(boxen.texte(),
                     QStringList{ "Der Name \"Lager/Ost\" darf die Zeichen \"/\" und \"\\\" nicht enthalten." });
            QCOMPARE(fenster.getWarenkorbReiter().size(), 4);
        }

        QVERIFY(frage(nenne(QStringLiteral("Warenkorb 5"))));
        QCOMPARE(gesehen.last(), QStringLiteral("Neuer Warenkorb|Name des Warenkorbs:|Warenkorb 5"));
        QCOMPARE(unten(fenster)->tabText(0), QStringLiteral("Warenkorb 5"));

        // Taken from the corner button of the pane this time.
        bool gezeigt = false;
        WidgetEingabe::imNaechstenDialog<TzInputDialog>(
            &fenster,
            [&](TzInputDialog *dialog) {
                gesehen << dialog->findChild<QLineEdit *>(QStringLiteral("Lineed_text"))->text();
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &gezeigt);
        QTest::mouseClick(unten(fenster)->cornerWidget(Qt::TopLeftCorner), Qt::LeftButton);
        QVERIFY(gezeigt);
        QCOMPARE(gesehen.last(), QStringLiteral("Warenkorb 6"));
        QCOMPARE(unten(fenster)->tabText(0), QStringLiteral("Warenkorb 6"));
        QCOMPARE(fenster.getWarenkorbReiter().size(), 6);
    }

    // A basket tab asks to be closed: it goes unless it is the last one;
    // list and tab bar stay in step.
    void schliessen()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        WidKordoArtikelAnfrage *erster = fenster.getWarenkorbReiter().first();
        WidKordoArtikelAnfrage *a = fenster.addWarenkorbReiter(QStringLiteral("A"));
        WidKordoArtikelAnfrage *b = fenster.addWarenkorbReiter(QStringLiteral("B"));
        QCOMPARE(reiterTexte(unten(fenster)).mid(0, 4), (QStringList{ "B", "A", "Warenkorb", "Rückgaben" }));

        emit a->schliessen(a);
        QCOMPARE(fenster.getWarenkorbReiter(), (QList<WidKordoArtikelAnfrage *>{ b, erster }));
        QCOMPARE(reiterTexte(unten(fenster)).mid(0, 3), (QStringList{ "B", "Warenkorb", "Rückgaben" }));
        QVERIFY(schliessenSichtbar(b) && schliessenSichtbar(erster));
        QCOMPARE(kopierZiele(fenster), (QStringList{ "B", "Warenkorb" }));
        QPointer<WidKordoArtikelAnfrage> weg(a);
        QTRY_VERIFY(weg.isNull());

        emit b->schliessen(b);
        QCOMPARE(fenster.getWarenkorbReiter(), QList<WidKordoArtikelAnfrage *>{ erster });
        QVERIFY(!schliessenSichtbar(erster));
        QVERIFY(kopierZiele(fenster).isEmpty());

        // The last basket tab stays.
        emit erster->schliessen(erster);
        QCOMPARE(fenster.getWarenkorbReiter(), QList<WidKordoArtikelAnfrage *>{ erster });
        QCOMPARE(unten(fenster)->widget(0), erster);
        QCOMPARE(fenster.getAktuellerWarenkorbReiter(), erster);
    }

    // A lookup starting in a tab brings that tab to the front; when a
    // document tab is current, articles from outside go into the first basket.
    void fokus()
    {
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        WidKordoArtikelAnfrage *erster = fenster.getWarenkorbReiter().first();
        WidKordoArtikelAnfrage *neu = fenster.addWarenkorbReiter(QStringLiteral("Neu"));
        WidgetEingabe::bild(&fenster, QStringLiteral("hauptfenster_zwei_warenkoerbe"));
        auto *wartezustand = fenster.findChild<QWidget *>(QStringLiteral("tab_wartezustand"));
        unten(fenster)->setCurrentWidget(wartezustand);
        QCOMPARE(fenster.getAktuellerWarenkorbReiter(), neu);

        emit erster->wantFocus(erster);
        QCOMPARE(unten(fenster)->currentWidget(), erster);
        QCOMPARE(fenster.getAktuellerWarenkorbReiter(), erster);
        // Switching to a basket tab gives it the focus.
        fenster.activateWindow();
        unten(fenster)->setCurrentWidget(neu);
        QTRY_VERIFY(neu->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == neu);

        // A closed tab has no say any more.
        emit neu->schliessen(neu);
        emit neu->wantFocus(neu);
        QCOMPARE(unten(fenster)->currentWidget(), erster);
    }

    // The import entries of the basket menu act on the current basket tab
    // and on no other page.
    void importe_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("seite"); // empty: the basket tab
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("dialog");
        const QString keineKataloge = QStringLiteral(
            "Es wurden noch keine Katalogsysteme eingerichtet. Dies kann in den Verhaltens-Einstellungen "
            "vorgenommen werden.");
        QTest::newRow("outside basket") << "action_import_extern" << QString() << keineKataloge << QString();
        // From another tab the import goes into the basket tab, which
        // becomes current.
        QTest::newRow("outside basket on pending documents") << "action_import_extern" << "tab_wartezustand"
                                                             << keineKataloge << QString();
        QTest::newRow("CSV") << "action_import_csv" << QString() << QString() << "DlgCSVImport";
        QTest::newRow("CSV on returns") << "action_import_csv" << "tab_rueckgaben" << QString() << "DlgCSVImport";
    }

    void importe()
    {
        QFETCH(QString, action);
        QFETCH(QString, seite);
        QFETCH(QString, box);
        QFETCH(QString, dialog);
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        if (!seite.isEmpty())
            unten(fenster)->setCurrentWidget(fenster.findChild<QWidget *>(seite));
        Boxen boxen;
        // Every dialog that opens is recorded and cancelled.
        QStringList dialoge;
        QTimer wache;
        wache.setInterval(20);
        connect(&wache, &QTimer::timeout, this, [&dialoge]() {
            if (auto *offen = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialoge << QString::fromLatin1(offen->metaObject()->className());
                offen->reject();
            }
        });
        wache.start();
        fenster.findChild<QAction *>(action)->trigger();
        wache.stop();
        QCOMPARE(boxen.texte(), box.isEmpty() ? QStringList() : QStringList{ box });
        QCOMPARE(dialoge, dialog.isEmpty() ? QStringList() : QStringList{ dialog });
        QCOMPARE(unten(fenster)->currentWidget(), static_cast<QWidget *>(fenster.getWarenkorbReiter().value(0)));
    }

    // "In Warenkorb kopieren" of the pending documents: the chosen basket tab
    // comes to the front and looks the document's article lines up.
    void belegInWarenkorb_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("second basket") << 1 << "Warenkorb";
        QTest::newRow("first basket") << 0 << "Lager";
        QTest::newRow("beyond the baskets") << 2 << "Lager";
        QTest::newRow("negative") << -1 << "Lager";
    }

    void belegInWarenkorb()
    {
        QFETCH(int, index);
        QFETCH(QString, ziel);
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        fenster.addWarenkorbReiter(QStringLiteral("Lager"));
        unten(fenster)->setCurrentWidget(fenster.findChild<QWidget *>(QStringLiteral("tab_wartezustand")));
        m_server.clearEmpfangen();

        const QList<PelmoraBelegWrapper> belege = WarenkorbTest::belege(QStringLiteral(
            "<beleg typ=\"auftrag\" id=\"7001\" belegnummer=\"AU-7001\">"
            "<position id=\"1\" typ=\"artikel\" artikelid=\"501\" menge=\"2\"/>"
            "<position id=\"2\" typ=\"text\" text=\"Bitte liefern\"/>"
            "<position id=\"3\" typ=\"artikel\" artikelid=\"502\" menge=\"1\"/></beleg>"));
        QCOMPARE(belege.size(), 1);
        auto *wartezustand = fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
        emit wartezustand->wantBelegInWarenkorb(belege.first(), index);

        auto *reiter = qobject_cast<WidKordoArtikelAnfrage *>(unten(fenster)->currentWidget());
        QVERIFY(reiter);
        QCOMPARE(reiter->getWarenkorbName(), ziel);
        // The article lines are looked up by id, and become the tab's positions.
        QList<int> ids;
        for (const PelmoraArtikelAnfrage::Anfrage &anfrage : WarenkorbTest::artikelAnfragen(m_server.empfangen()))
            ids << anfrage.artikelid;
        QCOMPARE(ids, (QList<int>{ 501, 502 }));
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 2);
        for (WidKordoArtikelAnfrage *anderer : fenster.getWarenkorbReiter()) {
            if (anderer != reiter)
                QVERIFY(!anderer->hasPositionen());
        }
    }

    // The baskets kept at the end of the last session are offered once the
    // log-in is through.
    void gespeicherteWarenkoerbe_data()
    {
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QList<int>>("anzahlen"); // stored positions per name
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("text"); // empty: no question
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("reiter");
        QTest::addColumn<QStringList>("punkte"); // each basket of the question with its profile and customer

        const QString eine = QStringLiteral("In der letzten Sitzung wurde eine Position des Warenkorbs gespeichert. "
                                            "Soll diese nun geladen werden?");
        QTest::newRow("one position, loaded")
            << QStringList{ "Warenkorb 2" } << QList<int>{ 1 } << 0 << eine << "&Ja, Warenkorb laden"
            << QStringList{ "Warenkorb 2" } << QStringList{ "\"Warenkorb 2\" (Profil \"Test\", Kunde 4711): 1 Position" };
        QTest::newRow("two positions of one basket, loaded")
            << QStringList{ "Warenkorb 1" } << QList<int>{ 2 } << 0
            << "In der letzten Sitzung wurden 2 Positionen des Warenkorbs gespeichert. Sollen diese nun geladen werden?"
            << "&Ja, Warenkorb laden" << QStringList{ "Warenkorb 1" }
            << QStringList{ "\"Warenkorb 1\" (Profil \"Test\", Kunde 4711): 2 Positionen" };
        QTest::newRow("several baskets, loaded")
            << QStringList{ "Warenkorb 1", "autosave" } << QList<int>{ 2, 1 } << 0
            << "In der letzten Sitzung wurden 3 Positionen in 2 Warenkörben gespeichert. Sollen diese nun geladen "
               "werden?"
            << "&Ja, Warenkörbe laden" << QStringList{ "Warenkorb 1", "Automatisch gespeicherter Warenkorb" }
            << QStringList{ "\"Warenkorb 1\" (Profil \"Test\", Kunde 4711): 2 Positionen",
                            "\"Automatisch gespeicherter Warenkorb\" (Profil \"Test\", Kunde 4711): 1 Position" };
        QTest::newRow("declined") << QStringList{ "Warenkorb 1", "Lager" } << QList<int>{ 1, 1 } << 1
                                  << "In der letzten Sitzung wurden 2 Positionen in 2 Warenkörben gespeichert. Sollen "
                                     "diese nun geladen werden?"
                                  << "&Ja, Warenkörbe laden" << QStringList{ "Warenkorb" }
                                  << QStringList{ "\"Warenkorb 1\" (Profil \"Test\", Kunde 4711): 1 Position",
                                                  "\"Lager\" (Profil \"Test\", Kunde 4711): 1 Position" };
        QTest::newRow("declined, counts with thousands")
            << QStringList{ "Warenkorb 1", "Lager" } << QList<int>{ 1200, 1000 } << 1
            << "In der letzten Sitzung wurden 2.200 Positionen in 2 Warenkörben gespeichert. Sollen diese nun "
               "geladen werden?"
            << "&Ja, Warenkörbe laden" << QStringList{ "Warenkorb" }
            << QStringList{ "\"Warenkorb 1\" (Profil \"Test\", Kunde 4711): 1.200 Positionen",
                            "\"Lager\" (Profil \"Test\", Kunde 4711): 1.000 Positionen" };
        QTest::newRow("nothing stored") << QStringList{} << QList<int>{} << 0 << QString() << QString()
                                        << QStringList{ "Warenkorb" } << QStringList{};
    }

    void gespeicherteWarenkoerbe()
    {
        QFETCH(QStringList, namen);
        QFETCH(QList<int>, anzahlen);
        QFETCH(int, antwort);
        QFETCH(QString, text);
        QFETCH(QString, knopf);
        QFETCH(QStringList, reiter);
        QFETCH(QStringList, punkte);
        KordoSettings *settings = KordoSettings::instance();
        int artikelId = 501;
        for (int i = 0; i < namen.size(); ++i) {
            QList<KordoSettings::Warenkorbeintrag> eintraege;
            for (int n = 0; n < anzahlen.at(i); ++n)
                eintraege << KordoSettings::Warenkorbeintrag(artikelId++, Menge(2.0));
            QVERIFY(settings->setWarenkorb(namen.at(i), eintraege));
        }

        Boxen boxen;
        boxen.antworten << antwort;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();

        if (text.isEmpty()) {
            QVERIFY(boxen.gezeigt.isEmpty());
        } else {
            QCOMPARE(boxen.texte(), QStringList{ text + Tz::listToHtml(punkte, Tz::HtmlListePunkte) });
            QCOMPARE(boxen.gezeigt.first().buttons.mid(0, 2), (QStringList{ knopf, "&Nein" }));
            QCOMPARE(boxen.gezeigt.first().defaultButton, 0);
            QCOMPARE(boxen.gezeigt.first().escapeButton, 1);
        }
        QStringList captions;
        for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
            captions << unten(fenster)->tabText(unten(fenster)->indexOf(const_cast<WidKordoArtikelAnfrage *>(r)));
        QCOMPARE(captions, reiter);
        QVERIFY(fenster.isPollAktiv());
        if (antwort == 0 && !namen.isEmpty()) {
            // Loaded baskets leave the store and show their positions.
            QVERIFY(settings->getWarenkorbNamen().isEmpty());
            int positionen = 0;
            for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
                positionen += r->getWarenkorb().getAnzahl();
            QCOMPARE(positionen, artikelId - 501);
        } else {
            QCOMPARE(settings->getWarenkorbNamen().size(), namen.size());
        }
    }

    // A basket stored for another customer is named with its profile and
    // customer and stays stored for it, unless the user takes it over on
    // purpose; the current customer's baskets are asked about first.
    void fremderKunde_data()
    {
        QTest::addColumn<int>("antwort"); // to the question about the other customer's basket
        QTest::addColumn<QStringList>("reiter");
        QTest::addColumn<QStringList>("gespeichert");
        QTest::newRow("kept for its customer") << 0 << QStringList{ "Lager" } << QStringList{ "Nord" };
        QTest::newRow("taken over") << 1 << QStringList{ "Lager", "Nord" } << QStringList{};
    }

    void fremderKunde()
    {
        QFETCH(int, antwort);
        QFETCH(QStringList, reiter);
        QFETCH(QStringList, gespeichert);
        KordoSettings *settings = KordoSettings::instance();
        KordoSettings::WarenkorbBesitzer nord;
        nord.profil = QStringLiteral("Demo Werkstatt Nord");
        nord.kunde = 4713;
        QVERIFY(settings->setWarenkorb(QStringLiteral("Nord"), { KordoSettings::Warenkorbeintrag(501, Menge(2.0)) },
                                       nullptr, &nord));
        QVERIFY(settings->setWarenkorb(QStringLiteral("Lager"), { KordoSettings::Warenkorbeintrag(502, Menge(1.0)) }));
        Boxen boxen;
        boxen.antworten << 0 << antwort;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();

        QCOMPARE(boxen.gezeigt.size(), 2);
        QCOMPARE(boxen.texte().first(),
                 QStringLiteral("In der letzten Sitzung wurde eine Position des Warenkorbs gespeichert. Soll diese nun "
                                "geladen werden?")
                     + Tz::listToHtml({ "\"Lager\" (Profil \"Test\", Kunde 4711): 1 Position" }, Tz::HtmlListePunkte));
        QCOMPARE(boxen.texte().last(),
                 QStringLiteral("Für andere Kunden sind Warenkörbe gespeichert:")
                     + Tz::listToHtml({ "\"Nord\" (Profil \"Demo Werkstatt Nord\", Kunde 4713): 1 Position" },
                                      Tz::HtmlListePunkte)
                     + "Sie bleiben für diese Kunden gespeichert und werden bei deren Anmeldung angeboten. Sollen sie "
                       "stattdessen für den Kunden 4711 (Profil \"Test\") geladen werden?");
        QCOMPARE(boxen.gezeigt.last().buttons.mid(0, 2),
                 (QStringList{ "&Gespeichert lassen", "Für Kunden 4711 &übernehmen" }));
        QCOMPARE(boxen.gezeigt.last().escapeButton, 0);
        QStringList namen;
        for (const WidKordoArtikelAnfrage *r : fenster.getWarenkorbReiter())
            namen << r->getWarenkorbName();
        QCOMPARE(namen, reiter);
        QCOMPARE(settings->getWarenkorbNamen(), gespeichert);
        if (!gespeichert.isEmpty())
            QCOMPARE(settings->getWarenkorbBesitzer(QStringLiteral("Nord")).kunde, 4713);
    }

    // Fewer lines come back than were stored: the basket stays stored with
    // the lines that did not come back, the user is told which, and each
    // stands in the tab as a text line with number, maker and quantity,
    // which a later save stores as the article again.
    void gespeicherterWarenkorbNichtGanzGeladen_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QStringList>("zeilen");   // the tab's lines: article numbers or texts
        QTest::addColumn<QList<int>>("gespeichert"); // article ids left in the store
        QTest::addColumn<QString>("meldung");

        const QString teil = QStringLiteral(
            "Aus dem gespeicherten Warenkorb \"Lager\" konnten folgende Artikel nicht geladen werden:%1"
            "Sie stehen als Textzeilen im Warenkorb und bleiben für die nächste Sitzung gespeichert.");
        const QStringList zeilen{ "A501", "Nicht geladen: Artikel XY 9 von Mann, Menge 3", "bis Freitag" };
        const QString liste = Tz::listToHtml({ "XY 9 von Mann" }, Tz::HtmlListePunkte);
        QTest::newRow("article unknown") << int(OhneUnbekannte) << zeilen << QList<int>{ 777 } << teil.arg(liste);
        QTest::newRow("another article in the answer")
            << int(Vertauscht) << zeilen << QList<int>{ 777 } << teil.arg(liste);
        QTest::newRow("answer ends half-way") << int(Halb) << zeilen << QList<int>{ 777 } << teil.arg(liste);
        QTest::newRow("server refuses")
            << int(Gesperrt) << QStringList() << QList<int>{ 501, 777 }
            << "Die Artikel des Warenkorbs &quot;Lager&quot; konnten nicht geladen werden: Folgender Fehler wurde "
               "vom Server gemeldet:<br>Artikelstamm gesperrt<br><br>"
               "Aus dem gespeicherten Warenkorb \"Lager\" konnten folgende Artikel nicht geladen werden:"
                   + Tz::listToHtml({ "A501 von Bosch", "XY 9 von Mann" }, Tz::HtmlListePunkte)
                   + "Der Warenkorb bleibt für die nächste Sitzung gespeichert.";
    }

    void gespeicherterWarenkorbNichtGanzGeladen()
    {
        QFETCH(int, antwort);
        QFETCH(QStringList, zeilen);
        QFETCH(QList<int>, gespeichert);
        QFETCH(QString, meldung);
        KordoSettings::Warenkorbeintrag bekannt(501, Menge(4.0));
        bekannt.artikelnummer = QStringLiteral("A501");
        bekannt.hersteller = QStringLiteral("Bosch");
        KordoSettings::Warenkorbeintrag fremd(777, Menge(3.0));
        fremd.artikelnummer = QStringLiteral("XY 9");
        fremd.hersteller = QStringLiteral("Mann");
        QVERIFY(KordoSettings::instance()->setWarenkorb(
            QStringLiteral("Lager"),
            { bekannt, fremd, KordoSettings::Warenkorbeintrag(QStringLiteral("bis Freitag"), Menge(0.0)) }));
        m_artikelGesperrt = antwort == Gesperrt;
        m_artikelAntwort = ArtikelAntwort(antwort);
        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();

        QCOMPARE(boxen.texte().size(), 2);
        QCOMPARE(boxen.texte().at(1), meldung);
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        const KordoWarenkorb &korb = fenster.getWarenkorbReiter().first()->getWarenkorb();
        QStringList gezeigt;
        for (const KordoVerkaufsPositionsWrapper &position : korb.getPositionen())
            gezeigt << (position->isArtikel() ? position->getArtikel()->getArtikelnummer() : position->getText());
        QCOMPARE(gezeigt, zeilen);

        QList<int> ids;
        for (const KordoSettings::Warenkorbeintrag &eintrag :
             KordoSettings::instance()->getWarenkorb(QStringLiteral("Lager"))) {
            if (eintrag.first.type() == QVariant::Int)
                ids << eintrag.first.toInt();
        }
        QCOMPARE(ids, gespeichert);
        // Kept for the next session as well: the tab stores every line as it was.
        ids.clear();
        QStringList namen;
        for (const KordoSettings::Warenkorbeintrag &eintrag : korb.getEintraege()) {
            ids << eintrag.first.toInt();
            namen << eintrag.artikelnummer;
        }
        QCOMPARE(ids, (QList<int>{ 501, 777, 0 }));
        QCOMPARE(namen, (QStringList{ "A501", "XY 9", "" }));

        // How it looks: the window with the tab, and the message as a box.
        if (!qEnvironmentVariableIsEmpty("KORDO_BILDER")) {
            fenster.resize(1366, 768);
            fenster.show();
            WidgetEingabe::bild(&fenster, QStringLiteral("warenkorb_nicht_geladen_") + QTest::currentDataTag());
            const TzMeldung::BoxHook hook = TzMeldung::setBoxHook(TzMeldung::BoxHook());
            QTimer::singleShot(300, [] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    WidgetEingabe::bild(box, QStringLiteral("meldung_nicht_geladen_") + QTest::currentDataTag());
                    box->close();
                }
            });
            InfoBox::showWarnung(meldung);
            TzMeldung::setBoxHook(hook);
        }
    }

    // A line stored with a supplier that can no longer be had (the server
    // offers it no longer, the configuration delivers from none) comes back
    // for the own branch, and the user is told which line and where it was.
    void gespeicherterLieferantWeg()
    {
        KordoSettings::Warenkorbeintrag beimLieferanten(501, Menge(4.0));
        beimLieferanten.artikelnummer = QStringLiteral("A501");
        beimLieferanten.lieferantId = 502;
        QVERIFY(KordoSettings::instance()->setWarenkorb(QStringLiteral("Lager"), { beimLieferanten }));
        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();

        QCOMPARE(boxen.texte().size(), 2);
        const QString text = boxen.texte().at(1);
        QVERIFY2(text.startsWith(QStringLiteral("Im Warenkorb \"Lager\" können diese Positionen nicht mehr beim "
                                                "gewählten Lieferanten bestellt werden:")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(bisher bei Lieferant 502)")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Sie stehen nun bei der Filiale und zu deren Preis im Warenkorb. Einen "
                                              "anderen Lieferanten wählen Sie in der Bestandsauskunft der Position.")),
                 qPrintable(text));
        const KordoWarenkorb &korb = fenster.getWarenkorbReiter().first()->getWarenkorb();
        QCOMPARE(korb.getAnzahl(), 1);
        QVERIFY(!korb.getPosition(0)->hasLieferant());
    }

    // A kill at any moment of such a load, or later before the next save,
    // leaves each line once in the file: what did not come back stays
    // stored, the crash copy holds the rest, and the next start brings every
    // line back once.
    void nichtGanzGeladenAbgebrochen_data() { gespeicherterWarenkorbNichtGanzGeladen_data(); }

    void nichtGanzGeladenAbgebrochen()
    {
        QFETCH(int, antwort);
        KordoSettings::Warenkorbeintrag bekannt(501, Menge(4.0));
        bekannt.artikelnummer = QStringLiteral("A501");
        KordoSettings::Warenkorbeintrag fremd(777, Menge(3.0));
        fremd.artikelnummer = QStringLiteral("XY 9");
        QVERIFY(KordoSettings::instance()->setWarenkorb(
            QStringLiteral("Lager"),
            { bekannt, fremd, KordoSettings::Warenkorbeintrag(QStringLiteral("bis Freitag"), Menge(0.0)) }));
        PelmoraClientSettings::getTzSettings()->sync();
        const QStringList alle{ "501 x 400", "777 x 300", "bis Freitag" };
        m_artikelGesperrt = antwort == Gesperrt;
        m_artikelAntwort = ArtikelAntwort(antwort);

        Staende staende;
        {
            Boxen boxen;
            boxen.antworten << 0;
            const BoxMitschrift mitschrift(&staende);
            m_beiAnfrage = [&staende](const QString &anfrage) {
                if (anfrage == QLatin1String("artikelanfrage"))
                    staende << qMakePair(QStringLiteral("loading"), leseDatei());
            };
            PelmoraKordo fenster(m_vorgaben);
            fenster.slotAnmelden();
            m_beiAnfrage = nullptr;
            QCOMPARE(boxen.gezeigt.size(), 2);
            QCOMPARE(zeilenInReitern(fenster.getWarenkorbReiter()), alle);
            notiereEnde(&staende, &fenster);
        }
        pruefeStaende(staende, alle);
    }

    // Articles from outside go into the current basket tab: from the command
    // line once the stored baskets are settled, from another client at the
    // next poll.
    void artikelVonAussen()
    {
        QVERIFY(KordoSettings::instance()->setWarenkorb(QStringLiteral("Lager"),
                                                        { KordoSettings::Warenkorbeintrag(501, Menge(1.0)) }));
        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben, QStringLiteral(" 4711 "), 123, Menge(2.0));
        fenster.slotAnmelden();
        QCOMPARE(boxen.gezeigt.size(), 1);

        // The restored basket takes the article; nothing is thrown away.
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        QCOMPARE(reiter->getWarenkorbName(), QStringLiteral("Lager"));
        const TestPelmoraServer::Empfang letzte = m_server.empfangen().last();
        QCOMPARE(letzte.requestKey, QStringLiteral("artikelanfrage"));
        const PelmoraArtikelAnfrage anfrage = leseAnfrage(letzte);
        QCOMPARE(anfrage.getIndizes(), QList<int>{ 0 });
        QCOMPARE(anfrage.getSuchmuster(0), QStringLiteral("4711"));
        QCOMPARE(anfrage.getSuchTyp(0), int(PelmoraArtikelAnfrage::Exaktsuche));
        QCOMPARE(anfrage.getEinspeiserID(0), 123);
        QCOMPARE(anfrage.getMenge(0).toCent(), 200);
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 2);

        // Taken once: a second log-in looks nothing up.
        m_server.clearEmpfangen();
        fenster.slotAnmelden();
        for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen())
            QVERIFY(empfang.requestKey != QLatin1String("artikelanfrage"));

        // Another client started with an article hands it over.
        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        QVERIFY2(QFileInfo::exists(programm), "the program pelmorakordo is to be built before this test");
        fenster.addWarenkorbReiter(QStringLiteral("Zweiter"));
        m_server.clearEmpfangen();
        QProcess zweiter;
        zweiter.start(programm, { QStringLiteral("artikelnummer=OC 90"), QStringLiteral("einspeiserid=21"),
                                  QStringLiteral("menge=2,5 l") });
        QVERIFY(zweiter.waitForFinished(60000));
        QCOMPARE(zweiter.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.anzahlEmpfangen(), 1, 10000);
        const PelmoraArtikelAnfrage uebergeben = leseAnfrage(m_server.empfangen().first());
        QCOMPARE(uebergeben.getSuchmuster(0), QStringLiteral("OC 90"));
        QCOMPARE(uebergeben.getEinspeiserID(0), 21);
        QCOMPARE(uebergeben.getMenge(0).toCent(), 250);
        QCOMPARE(fenster.getAktuellerWarenkorbReiter()->getWarenkorbName(), QStringLiteral("Zweiter"));
        QTRY_COMPARE(fenster.getAktuellerWarenkorbReiter()->getWarenkorb().getAnzahl(), 1);
        QVERIFY(fenster.isPollAktiv());
    }

    // "Bestellt" beside a line says what of its article was ordered today
    // from the first moment after a restart, before the pending documents'
    // tab was ever opened; so does a line added then.
    void bestelltNachNeustart()
    {
        // Three of article 501 went out this morning, in another session.
        m_belege = QStringLiteral(R"(<beleg typ="auftrag" id="5100" belegnummer="A-5100" kundennummer="4711" )"
                                  R"(belegdatum="%1" erstellt="%1 07:15:00"><position id="6900" typ="artikel" )"
                                  R"(status="bestellt" artikelid="501" artikelnummer="A501" menge="3"/></beleg>)")
                       .arg(TzClock::heute().toString(Qt::ISODate));
        QVERIFY(KordoSettings::instance()->setWarenkorb(QStringLiteral("Warenkorb"),
                                                        { KordoSettings::Warenkorbeintrag(501, Menge(2.0)) }));
        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QCOMPARE(boxen.gezeigt.size(), 1);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        auto *tabelle = reiter->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        QCOMPARE(tabelle->getMenge(0, WidKordoArtikelAnfrage::SpalteBestellt).toCentString(), QStringLiteral("300"));
        reiter->anfrageArtikelId(501, Menge(1.0), 0, 0);
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 2);
        QCOMPARE(tabelle->getMenge(1, WidKordoArtikelAnfrage::SpalteBestellt).toCentString(), QStringLiteral("300"));
        // The pending documents' tab was never opened.
        QVERIFY(unten(fenster)->currentWidget() != fenster.findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"))->parentWidget());
    }

    // A crash loses no basket: the client, killed hard a moment after an
    // article came in, left a copy of its open baskets, which the next start
    // offers like stored ones; a normal close then leaves no copy behind.
    void absturz()
    {
        const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/pelmorakordo");
        QVERIFY2(QFileInfo::exists(programm), "the program pelmorakordo is to be built before this test");
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        store->sync();
        const auto sicherung = [store]() {
            store->sync();
            return store->getString(QStringLiteral("WarenkorbSicherung/1"));
        };

        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(programm, QStringList());
        QVERIFY(client.waitForStarted());
        const auto angemeldet = [this]() {
            for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen()) {
                if (empfang.requestKey == QLatin1String("config"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(angemeldet(), 60000);
        // An article from outside, as a web shop or another program hands it on.
        QProcess zweiter;
        zweiter.start(programm, { QStringLiteral("artikelnummer=OC 90"), QStringLiteral("menge=3") });
        QVERIFY(zweiter.waitForFinished(60000));
        QCOMPARE(zweiter.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(sicherung().contains(QStringLiteral("OC 90")), 30000);
        client.kill();
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitStatus(), QProcess::CrashExit);
        QVERIFY(KordoSettings::instance()->getWarenkorbNamen().isEmpty());

        // The next start.
        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        // Said as it is: not stored by the user, taken from the crash copy.
        QCOMPARE(boxen.texte(),
                 QStringList{ "Pelmora kordo wurde nicht ordnungsgemäß beendet. In der Sicherungskopie des "
                              "offenen Warenkorbs wurde eine Position gefunden. Soll diese nun geladen werden?"
                              + Tz::listToHtml({ "\"Warenkorb\" (Profil \"Test\", Kunde 4711): 1 Position" },
                                               Tz::HtmlListePunkte) });
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        QCOMPARE(reiter->getWarenkorbName(), QStringLiteral("Warenkorb"));
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        // The article the server gave for "OC 90", with the quantity handed over.
        QCOMPARE(reiter->getWarenkorb().getPosition(0)->getArtikel()->getId(), 800);
        QCOMPARE(reiter->getWarenkorb().getPosition(0)->getMenge(), Menge(3.0));
        QVERIFY(KordoSettings::instance()->getWarenkorbNamen().isEmpty());
        // This run keeps its own copy of what it shows.
        QTRY_VERIFY_WITH_TIMEOUT(sicherung().contains(QStringLiteral("\"pos0\":800")), 10000);

        // A normal close asks as always and leaves no copy behind.
        boxen.gezeigt.clear();
        boxen.antworten << 1;
        QVERIFY(fenster.close());
        QCOMPARE(boxen.texte(), QStringList{ kFrageGespeichert });
        QVERIFY(sicherung().isEmpty());
        QVERIFY(!KordoSettings::instance()->hasWarenkorbSicherung());
    }

    // The baskets come back in the tabs as the user had them, whether stored
    // at the end or left by the crash copy of a client that did not end as
    // the user wanted; the question says which of the two they are.
    void reiterFolgeUndHerkunft_data()
    {
        QTest::addColumn<bool>("absturz"); // the client ended as if killed, its crash copy left
        QTest::addColumn<bool>("vorher");  // a basket "Alt" was stored before, declined at the first log-in
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("punkte");
        QTest::addColumn<QStringList>("reiter");

        const auto punkt = [](const char *name, const char *dazu) {
            return QStringLiteral("\"%1\" (Profil \"Test\", Kunde 4711): 1 Position%2")
                .arg(QLatin1String(name), QLatin1String(dazu));
        };
        const QStringList drei{ "Zulauf", "Lager", "Warenkorb" };
        QTest::newRow("stored at the end")
            << false << false
            << "In der letzten Sitzung wurden 3 Positionen in 3 Warenkörben gespeichert. Sollen diese nun geladen "
               "werden?"
            << QStringList{ punkt("Zulauf", ""), punkt("Lager", ""), punkt("Warenkorb", "") } << drei;
        QTest::newRow("from the crash copy")
            << true << false
            << "Pelmora kordo wurde nicht ordnungsgemäß beendet. In der Sicherungskopie der offenen "
               "Warenkörbe wurden 3 Positionen in 3 Warenkörben gefunden. Sollen diese nun geladen werden?"
            << QStringList{ punkt("Zulauf", ""), punkt("Lager", ""), punkt("Warenkorb", "") } << drei;
        const char *kopie = ", aus der Sicherungskopie";
        QTest::newRow("from the crash copy beside a stored basket")
            << true << true
            << "Pelmora kordo wurde nicht ordnungsgemäß beendet. 4 Positionen in 4 Warenkörben liegen "
               "bereit, aus der Sicherungskopie der offenen Warenkörbe oder in einer früheren Sitzung gespeichert. "
               "Sollen diese nun geladen werden?"
            << QStringList{ punkt("Alt", ", gespeichert"), punkt("Zulauf", kopie), punkt("Lager", kopie),
                            punkt("Warenkorb", kopie) }
            << QStringList{ "Alt", "Zulauf", "Lager", "Warenkorb" };
    }

    void reiterFolgeUndHerkunft()
    {
        QFETCH(bool, absturz);
        QFETCH(bool, vorher);
        QFETCH(QString, text);
        QFETCH(QStringList, punkte);
        QFETCH(QStringList, reiter);
        KordoSettings *settings = KordoSettings::instance();
        if (vorher)
            QVERIFY(settings->setWarenkorb(QStringLiteral("Alt"), { KordoSettings::Warenkorbeintrag(777, Menge(5.0)) }));
        Dateistand kopie;
        {
            Boxen boxen;
            if (vorher)
                boxen.antworten << 1; // "Alt" declined
            if (!absturz)
                boxen.antworten << 0; // the baskets kept at the end
            PelmoraKordo fenster(m_vorgaben);
            fenster.show();
            fenster.slotAnmelden();
            // New tabs come first: "Zulauf", "Lager", "Warenkorb" from left to
            // right, neither in the order of their names nor the reverse.
            fenster.getWarenkorbReiter().first()->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(1.0));
            fenster.addWarenkorbReiter(QStringLiteral("Lager"))
                ->anfrageArtikel(QStringLiteral("OC90"), 1, QString(), Menge(1.0));
            fenster.addWarenkorbReiter(QStringLiteral("Zulauf"))
                ->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(2.0));
            QCOMPARE(reiterTexte(*fenster.getWarenkoerbe(), unten(fenster)),
                     (QStringList{ "Zulauf", "Lager", "Warenkorb" }));
            if (absturz) {
                // What a kill leaves: the crash copy, the stored basket beside it.
                fenster.getWarenkoerbe()->slotSichereWarenkoerbe();
                PelmoraClientSettings::getTzSettings()->sync();
                kopie = leseDatei();
                QVERIFY(kopie.contains(QStringLiteral("WarenkorbSicherung/3")));
            } else {
                QVERIFY(fenster.close());
            }
        }
        if (absturz)
            setzeStand(kopie);

        Boxen boxen;
        boxen.antworten << 0;
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        QCOMPARE(boxen.texte(), QStringList{ text + Tz::listToHtml(punkte, Tz::HtmlListePunkte) });
        QCOMPARE(reiterTexte(*fenster.getWarenkoerbe(), unten(fenster)), reiter);
        QCOMPARE(reiterTexte(unten(fenster)).mid(0, reiter.size()), reiter);
        QCOMPARE(unten(fenster)->currentIndex(), 0);
        QVERIFY(settings->getWarenkorbNamen().isEmpty());
    }

    // Closing the window with positions in a basket: kept for the next
    // session, thrown away, or the window stays.
    void schliessenMitPositionen_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<QStringList>("gespeichert");
        QTest::newRow("speichern") << 0 << true << QStringList{ "Lager", "Warenkorb" };
        QTest::newRow("verwerfen") << 1 << true << QStringList{};
        QTest::newRow("abbrechen") << 2 << false << QStringList{};
    }

    void schliessenMitPositionen()
    {
        QFETCH(int, antwort);
        QFETCH(bool, geschlossen);
        QFETCH(QStringList, gespeichert);
        PelmoraKordo fenster(m_vorgaben);
        fuelleZweiKoerbe(fenster);
        Boxen boxen;
        boxen.antworten << antwort;
        QCOMPARE(fenster.close(), geschlossen);
        QCOMPARE(boxen.texte(), QStringList{ kFrageGespeichert });
        QCOMPARE(boxen.gezeigt.first().buttons.mid(0, 3),
                 (QStringList{ "&Speichern für die nächste Sitzung", "Positionen &verwerfen", "&Abbrechen" }));
        QCOMPARE(boxen.gezeigt.first().escapeButton, 2);
        QStringList namen = KordoSettings::instance()->getWarenkorbNamen();
        namen.sort();
        QCOMPARE(namen, gespeichert);
    }

    // "Speichern für die nächste Sitzung" while the settings file cannot be
    // written: the clerk reads that the baskets were not stored, with the
    // file and the reason, and decides. "Abbrechen" keeps the window and
    // its lines; "Erneut versuchen" once the file can be written stores
    // them and closes; going on without stores nothing.
    void schliessenOhneSchreibbareDatei_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<QStringList>("gespeichert");
        // Going on without leaves the baskets stored in the running program
        // alone: a later write that works may still put them in the file,
        // which then offers them again; that row does not look at the file.
        for (const char *fall : { "voll", "schreibgeschuetzt" }) {
            QTest::addRow("%s, abbrechen", fall) << fall << 2 << false << QStringList{};
            QTest::addRow("%s, erneut versuchen", fall) << fall << 0 << true << QStringList{ "Lager", "Warenkorb" };
            QTest::addRow("%s, ohne speichern", fall) << fall << 1 << true << QStringList{ "?" };
        }
    }

    void schliessenOhneSchreibbareDatei()
    {
        QFETCH(QString, fall);
        QFETCH(int, antwort);
        QFETCH(bool, geschlossen);
        QFETCH(QStringList, gespeichert);
        PelmoraKordo fenster(m_vorgaben);
        fuelleZweiKoerbe(fenster);
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        QVERIFY(store->sync());
        const QString pfad = store->fileName();
        auto grenze =
            SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
        if (!grenze->wirkt())
            QSKIP(qPrintable(grenze->grund()));
        QList<TzMeldung::Box> boxen;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            boxen.append(box);
            if (boxen.size() == 1)
                return 0;
            // The clerk made room before he tries again.
            if (boxen.size() == 2 && antwort == 0)
                grenze.reset();
            return boxen.size() == 2 ? antwort : box.escapeButton;
        });
        const bool zu = fenster.close();
        // The box a failed write gives the moment it fails, too.
        QCoreApplication::sendPostedEvents();
        TzMeldung::setBoxHook(vorher);
        grenze.reset();
        QCOMPARE(zu, geschlossen);
        QVERIFY(boxen.size() >= 2);
        QCOMPARE(boxen.at(0).text, kFrageGespeichert);
        QVERIFY2(boxen.at(1).text.contains(QStringLiteral("nicht für die nächste Sitzung gespeichert"))
                     && boxen.at(1).text.contains(QDir::toNativeSeparators(pfad).toHtmlEscaped()),
                 qPrintable(boxen.at(1).text));
        QCOMPARE(boxen.at(1).buttons.mid(0, 3),
                 (QStringList{ "&Erneut versuchen", "&Ohne Speichern fortfahren", "&Abbrechen" }));
        QCOMPARE(boxen.at(1).escapeButton, 2);
        // What the next start finds.
        if (gespeichert == QStringList{ "?" })
            return;
        QStringList namen;
        for (const QString &key : WarenkorbTest::leseDatei({ QStringLiteral("Warenkorb") }).keys())
            namen << key.section(QLatin1Char('/'), 1);
        namen.sort();
        QCOMPARE(namen, gespeichert);
        // The window that stays keeps the lines in both tabs.
        if (!geschlossen) {
            int positionen = 0;
            for (const WidKordoArtikelAnfrage *reiter : fenster.getWarenkorbReiter())
                positionen += reiter->hasPositionen() ? 1 : 0;
            QCOMPARE(positionen, 2);
            QVERIFY(fenster.isVisible());
        }
    }

    // The crash copy a moment after each change, written on a thread of its
    // own, while the settings folder cannot be written (for that thread
    // too): the clerk is told once, with the file, however many copies
    // fail; the lines stay in the tabs, and once the folder can be written
    // the next copy puts them in the file.
    void kopieImHintergrundOhneSchreibbareDatei_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("full disk") << "voll";
        QTest::newRow("read-only folder") << "schreibgeschuetzt, jeder Thread";
    }

    void kopieImHintergrundOhneSchreibbareDatei()
    {
        QFETCH(QString, fall);
        PelmoraKordo fenster(m_vorgaben);
        fuelleZweiKoerbe(fenster);
        QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        QVERIFY(store->sync());
        const QString pfad = store->fileName();
        const auto kopie = []() { return WarenkorbTest::leseDatei({ QStringLiteral("WarenkorbSicherung") }); };
        const WarenkorbTest::Dateistand vorher = kopie();
        QCOMPARE(vorher.size(), 2);
        // Each line in a tab of its own: a basket with lines in it.
        const auto neuerKorb = [&fenster](const QString &name, const QString &nummer) {
            WidKordoArtikelAnfrage *reiter = fenster.addWarenkorbReiter(name);
            reiter->anfrageArtikel(nummer, 1, QString(), Menge(5.0));
            QTRY_COMPARE(reiter->getWarenkorb().getAnzahl(), 1);
            QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        };
        Boxen boxen;
        {
            const auto grenze =
                SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
            if (!grenze->wirkt())
                QSKIP(qPrintable(grenze->grund()));
            neuerKorb(QStringLiteral("Werkstatt"), QStringLiteral("4713"));
            QCoreApplication::sendPostedEvents();
            neuerKorb(QStringLiteral("Hof"), QStringLiteral("4714"));
            QCoreApplication::sendPostedEvents();
        }
        QList<TzMeldung::Box> gemeldet;
        for (const TzMeldung::Box &box : qAsConst(boxen.gezeigt)) {
            if (box.text.contains(QDir::toNativeSeparators(pfad)))
                gemeldet << box;
        }
        QVERIFY2(gemeldet.size() == 1, qPrintable(boxen.texte().join(QStringLiteral("\n---\n"))));
        QVERIFY(gemeldet.first().vonSelbst);
        QCOMPARE(gemeldet.first().icon, QMessageBox::Warning);
        // The file keeps the copy before, whole, and a client started now
        // offers its two lines; the tabs keep every line.
        QCOMPARE(kopie(), vorher);
        QCOMPARE(sicherungImNaechstenStart(), 2);
        QCOMPARE(fenster.getWarenkorbReiter().size(), 4);
        // Writable again: the next copy brings the new lines.
        neuerKorb(QStringLiteral("Keller"), QStringLiteral("4715"));
        const QString neu = kopie().values().join(QLatin1Char('\n'));
        QCOMPARE(kopie().size(), 5);
        QCOMPARE(sicherungImNaechstenStart(), 5);
        for (const char *nummer : { "4713", "4714", "4715" })
            QVERIFY2(neu.contains(QLatin1String(nummer)), qPrintable(neu));
        QCOMPARE(gemeldet.size(), 1);
    }

    // The window closed, its lines thrown away, while the settings file
    // cannot be written: the crash copy with those lines stays in the file,
    // and the next start would offer them as those of a crash. The clerk
    // reads so, with the file and why (before, nothing was said): "Erneut
    // versuchen" once the file can be written takes the copy out, "Trotzdem
    // beenden" ends with the copy where it is.
    void schliessenOhneEntfernteSicherung_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("antwort"); // to the box about the copy: 0 again, with room made; 1 end anyway
        // The folder read-only for every thread: the copy's own writer too.
        for (const char *fall : { "voll", "schreibgeschuetzt, jeder Thread" }) {
            QTest::addRow("%s, erneut versuchen", fall) << fall << 0;
            QTest::addRow("%s, trotzdem beenden", fall) << fall << 1;
        }
    }

    void schliessenOhneEntfernteSicherung()
    {
        QFETCH(QString, fall);
        QFETCH(int, antwort);
        PelmoraKordo fenster(m_vorgaben);
        fuelleZweiKoerbe(fenster);
        QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        QVERIFY(store->sync());
        // A client started now would offer both lines.
        QCOMPARE(sicherungImNaechstenStart(), 2);
        const QString pfad = store->fileName();
        auto grenze =
            SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
        if (!grenze->wirkt())
            QSKIP(qPrintable(grenze->grund()));
        const QString kopieText = QStringLiteral("Die Sicherungskopie der offenen Warenkörbe konnte nicht aus den "
                                                 "Einstellungen entfernt werden.");
        QList<TzMeldung::Box> kopieBoxen;
        QStringList texte;
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
            texte << box.text;
            if (box.text == kFrageGespeichert)
                return 1; // "Positionen verwerfen"
            if (box.text.contains(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")))
                return 1; // "Trotzdem beenden"
            if (!box.text.contains(kopieText))
                return box.escapeButton;
            kopieBoxen << box;
            // The box as the clerk sees it (a picture with KORDO_BILDER set).
            WidgetEingabe::bildVonBox(box, QStringLiteral("pelmorakordo_sicherung_nicht_entfernt"));
            // The clerk made room before he tries again.
            if (antwort == 0)
                grenze.reset();
            return antwort;
        });
        const bool zu = fenster.close();
        QCoreApplication::sendPostedEvents();
        TzMeldung::setBoxHook(vorher);
        grenze.reset();
        QVERIFY(zu);
        QVERIFY2(kopieBoxen.size() == 1, qPrintable(texte.join(QStringLiteral("\n---\n"))));
        const TzMeldung::Box &box = kopieBoxen.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY2(box.text.contains(QStringLiteral("Beim nächsten Start werden ihre Positionen deshalb wie nach einem "
                                                  "Absturz zum Laden angeboten, auch solche, die inzwischen "
                                                  "gespeichert, gesendet oder verworfen wurden."))
                     && box.text.contains(QDir::toNativeSeparators(pfad).toHtmlEscaped()),
                 qPrintable(box.text));
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{ "&Erneut versuchen", "&Trotzdem beenden" }));
        QCOMPARE(box.escapeButton, 1);
        // What the next start finds, asked of a process of its own: the copy
        // is gone once the file could be written. Ended anyway, the removal
        // stays in the running program alone, which a later write that works
        // may still put in the file; that row does not look at the file.
        if (antwort == 0)
            QCOMPARE(sicherungImNaechstenStart(), 0);
    }

    // A restart of the session or the program with positions in the baskets
    // (new connection profiles, another customer, changed behaviour
    // settings, a new language) or the window closed: whatever the user
    // answers, a kill at any moment after the answer leaves the kept lines
    // once in the file and the discarded ones nowhere, and the next start
    // brings back exactly the kept ones.
    void neustartMitPositionen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QList<int>>("antworten"); // to the boxes in turn: the basket question, the offers at the log-in
        QTest::addColumn<bool>("vorher"); // a basket "Warenkorb" was stored before, declined at the first log-in
        QTest::addColumn<bool>("behalten"); // the lines of the open tabs are kept
        const QString profile = QStringLiteral("Verbindungen");
        const QString verhalten = QStringLiteral("Verhalten");
        QTest::newRow("profiles, thrown away") << profile << QList<int>{ 1 } << false << false;
        QTest::newRow("profiles, thrown away beside a declined basket") << profile << QList<int>{ 1, 1 } << true << false;
        QTest::newRow("profiles, stored, declined") << profile << QList<int>{ 0, 1 } << false << true;
        QTest::newRow("profiles, stored, loaded") << profile << QList<int>{ 0, 0 } << false << true;
        QTest::newRow("profiles, stored beside a declined basket") << profile << QList<int>{ 0, 1 } << true << true;
        QTest::newRow("profiles, cancelled") << profile << QList<int>{ 2 } << false << true;
        QTest::newRow("behaviour, thrown away") << verhalten << QList<int>{ 1 } << false << false;
        QTest::newRow("behaviour, stored beside a declined basket, loaded")
            << verhalten << QList<int>{ 0, 0 } << true << true;
        // For another customer the baskets stored are the last customer's:
        // offered as such, kept for them or taken over.
        const QString kunde = QStringLiteral("Kunde");
        QTest::newRow("customer changed, stored, kept for the customer") << kunde << QList<int>{ 0, 0 } << false << true;
        QTest::newRow("customer changed, stored beside a declined basket, taken over")
            << kunde << QList<int>{ 0, 1 } << true << true;
        QTest::newRow("customer changed, thrown away") << kunde << QList<int>{ 1, 0 } << true << false;
        // "Ja, jetzt neu starten" first.
        const QString sprache = QStringLiteral("Sprache");
        QTest::newRow("language, thrown away") << sprache << QList<int>{ 0, 1 } << false << false;
        QTest::newRow("language, stored beside a declined basket") << sprache << QList<int>{ 0, 0 } << true << true;
        const QString schliessen = QStringLiteral("Schliessen");
        QTest::newRow("closed, thrown away") << schliessen << QList<int>{ 1 } << false << false;
        QTest::newRow("closed, thrown away beside a declined basket") << schliessen << QList<int>{ 1 } << true << false;
        QTest::newRow("closed, stored beside a declined basket") << schliessen << QList<int>{ 0 } << true << true;
        QTest::newRow("closed, cancelled") << schliessen << QList<int>{ 2 } << false << true;
        // The tab "Lager" closed: its lines go, the first tab's stay.
        const QString reiter = QStringLiteral("Reiter");
        QTest::newRow("tab closed, thrown away") << reiter << QList<int>{ 0 } << true << false;
        QTest::newRow("tab closed, cancelled") << reiter << QList<int>{ 1 } << false << true;
    }

    void neustartMitPositionen()
    {
        QFETCH(QString, weg);
        QFETCH(QList<int>, antworten);
        QFETCH(bool, vorher);
        QFETCH(bool, behalten);
        KordoSettings *settings = KordoSettings::instance();
        QStringList erwartet = vorher ? speichereAltenKorb() : QStringList();
        Staende staende;
        {
            Boxen boxen;
            boxen.antworten << 1; // the stored basket declined at the first log-in
            PelmoraKordo fenster(m_vorgaben);
            fenster.show();
            fenster.slotAnmelden();
            const QStringList offen = fuelleZweiReiter(&fenster, Menge(1.0), Menge(3.0));
            QCOMPARE(offen.size(), 2);
            QStringList vorDerFrage = erwartet + offen;
            vorDerFrage.sort();
            if (behalten)
                erwartet = vorDerFrage;
            else if (weg == QLatin1String("Reiter"))
                erwartet += zeilenInReitern({ fenster.getWarenkorbReiter().last() });
            // The copy holds the open lines a moment after they came.
            QTRY_COMPARE(zeilenImStand(leseDatei()), vorDerFrage);

            boxen.gezeigt.clear();
            boxen.antworten = antworten;
            const BoxMitschrift mitschrift(&staende, { kFrageGespeichert, kFrageNeustart });
            m_beiAnfrage = [&staende](const QString &anfrage) { staende << qMakePair(anfrage, leseDatei()); };
            QTemporaryDir kataloge;
            if (weg == QLatin1String("Verbindungen") || weg == QLatin1String("Kunde")) {
                // The profiles confirmed as they are, or another customer's
                // made the only one.
                const bool andererKunde = weg == QLatin1String("Kunde");
                m_profilDialog = [settings, andererKunde](QWidget *) {
                        if (!andererKunde)
                            return true;
                        PelmoraClientSettings::Profil nord = settings->getAktuellesProfil();
                        nord.name = QStringLiteral("Nord");
                        nord.kundennummer = 4713;
                        settings->removeAlleProfile();
                        return WarenkorbTest::setAktuellesProfil(nord);
                    };
                fenster.slotEinstellungen();
                m_profilDialog = nullptr;
            } else if (weg == QLatin1String("Schliessen")) {
                QCOMPARE(fenster.close(), antworten.first() != 2);
            } else if (weg == QLatin1String("Reiter")) {
                WidKordoArtikelAnfrage *lager = fenster.getWarenkorbReiter().first();
                QCOMPARE(lager->getWarenkorbName(), QStringLiteral("Lager"));
                QTest::mouseClick(lager->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
                QCOMPARE(fenster.getWarenkorbReiter().size(), antworten.first() == 0 ? 1 : 2);
            } else {
                const bool sprache = weg == QLatin1String("Sprache");
                // English is offered only where its catalogue is.
                QFile englisch(kataloge.filePath(QStringLiteral("kordo_en.qm")));
                QVERIFY(englisch.open(QIODevice::WriteOnly) && englisch.write("katalog") > 0);
                englisch.close();
                KordoSprache::setKatalogOrdner(kataloge.path());
                const bool gesehen = bestaetigeVerhalten(&fenster, sprache);
                KordoSprache::setKatalogOrdner(QString());
                QVERIFY(gesehen);
                QCOMPARE(m_neustarts, sprache ? 1 : 0);
            }
            m_beiAnfrage = nullptr;
            QVERIFY(boxen.texte().contains(kFrageGespeichert));
            if (weg == QLatin1String("Kunde")) {
                // Asked about as the last customer's baskets, never as the
                // new one's own.
                QVERIFY(!boxen.texte().last().startsWith(QStringLiteral("In der letzten Sitzung")));
                for (const QString &name : settings->getWarenkorbNamen())
                    QCOMPARE(settings->getWarenkorbBesitzer(name).kunde, 4711);
            }
            QCOMPARE(boxen.gezeigt.size(), antworten.size());
            notiereEnde(&staende, &fenster);
        }
        pruefeStaende(staende, erwartet);
    }

    void kundenwechselRundgang_data()
    {
        // To the boxes in turn: the basket question at the change to 4713,
        // the offer of 4711's baskets at its log-in ("Gespeichert lassen" /
        // "Für Kunden 4713 übernehmen"), then at the change back the basket
        // question when the tabs hold lines, and the offer at 4711's log-in.
        QTest::addColumn<QList<int>>("antworten");
        QTest::newRow("kept for 4711, loaded at its return") << QList<int>{ 0, 0, 0 };
        QTest::newRow("kept for 4711, declined at its return") << QList<int>{ 0, 0, 1 };
        QTest::newRow("taken over by 4713, kept for it") << QList<int>{ 0, 1, 0, 0 };
        QTest::newRow("taken over by 4713, taken back by 4711") << QList<int>{ 0, 1, 0, 1 };
    }

    // Customer 4711 -> 4713 -> 4711 with "Speichern für die nächste
    // Sitzung": at every box of the walk and after it, the file (kept
    // baskets and crash copy) holds each line once, and a start after a kill
    // at that moment brings back each line once, never a basket twice.
    void kundenwechselRundgang()
    {
        QFETCH(QList<int>, antworten);
        KordoSettings *settings = KordoSettings::instance();
        const PelmoraClientSettings::Profil test = settings->getAktuellesProfil();
        Staende staende;
        QStringList erwartet;
        {
            Boxen boxen;
            PelmoraKordo fenster(m_vorgaben);
            fenster.show();
            fenster.slotAnmelden();
            erwartet = fuelleZweiReiter(&fenster, Menge(1.0), Menge(3.0));
            QCOMPARE(erwartet.size(), 2);
            QTRY_COMPARE(zeilenImStand(leseDatei()), erwartet);
            boxen.gezeigt.clear();
            boxen.antworten = antworten;
            const BoxMitschrift mitschrift(&staende, { kFrageGespeichert, kFrageNeustart });
            for (const int kunde : { 4713, 4711 }) {
                wechsleKunde(&fenster, test, kunde);
                QCOMPARE(settings->getAktuellesProfil().kundennummer, kunde);
                staende << qMakePair(QStringLiteral("as customer %1").arg(kunde), leseDatei());
            }
            QStringList gezaehlt = zeilenInReitern(fenster.getWarenkorbReiter());
            for (const QString &name : settings->getWarenkorbNamen()) {
                for (const KordoSettings::Warenkorbeintrag &eintrag : settings->getWarenkorb(name))
                    gezaehlt << zeilenText(eintrag.first, eintrag.second.toCentString());
            }
            gezaehlt.sort();
            QCOMPARE(gezaehlt, erwartet);
            notiereEnde(&staende, &fenster);
        }
        pruefeStaende(staende, erwartet);
    }

    // A basket stored beside one of the same name is numbered on from the
    // name it was numbered from: "Warenkorb (2)" becomes "Warenkorb (3)",
    // never "Warenkorb (2) (2)", whether the crash copy brings it back or a
    // change of customer keeps it.
    void nummerierteNamen_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QStringList>("reiter");   // the basket tabs afterwards
        QTest::addColumn<QStringList>("gespeichert"); // stored baskets: name and customer
        QTest::newRow("crash copy beside a stored basket of another customer")
            << "absturz" << QStringList{"Warenkorb (3)"} << QStringList{"Warenkorb (2):4713"};
        QTest::newRow("kept at a change of customer beside one of another customer")
            << "kundenwechsel" << QStringList{"Warenkorb"}
            << QStringList{"Warenkorb (2):4713", "Warenkorb (3):4711"};
    }

    void nummerierteNamen()
    {
        QFETCH(QString, weg);
        QFETCH(QStringList, reiter);
        QFETCH(QStringList, gespeichert);
        KordoSettings *settings = KordoSettings::instance();
        const PelmoraClientSettings::Profil test = settings->getAktuellesProfil();
        const KordoSettings::WarenkorbBesitzer nord{ QStringLiteral("Nord"), 4713 };
        QVERIFY(settings->setWarenkorb(QStringLiteral("Warenkorb (2)"), { KordoSettings::Warenkorbeintrag(777, Menge(5.0)) },
                                       nullptr, &nord));
        Boxen boxen;
        if (weg == QLatin1String("absturz")) {
            // Left by a client killed with a tab of that name.
            const KordoSettings::WarenkorbBesitzer eigener = settings->getAktuellerBesitzer();
            settings->setWarenkorbSicherung({ qMakePair(QStringLiteral("Warenkorb (2)"),
                                                        QList<KordoSettings::Warenkorbeintrag>{
                                                            KordoSettings::Warenkorbeintrag(501, Menge(1.0)) }) },
                                            &eigener);
            boxen.antworten = { 0, 0 }; // load the own basket, keep the other customer's
        }
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        if (weg == QLatin1String("kundenwechsel")) {
            fenster.addWarenkorbReiter(QStringLiteral("Warenkorb (2)"))
                ->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(1.0));
            // Kept for the next session; 4713's basket not loaded, 4711's kept.
            boxen.antworten = { 0, 1, 0 };
            wechsleKunde(&fenster, test, 4713);
            QCOMPARE(settings->getAktuellesProfil().kundennummer, 4713);
        }
        QCOMPARE(reiterTexte(*fenster.getWarenkoerbe(), unten(fenster)), reiter);
        QStringList namen;
        for (const QString &name : settings->getWarenkorbNamen())
            namen << name + QLatin1Char(':') + QString::number(settings->getWarenkorbBesitzer(name).kunde);
        namen.sort();
        QCOMPARE(namen, gespeichert);
    }

    // A connection error or time-out: once control is back in the event
    // loop the baskets with positions are stored and the user chooses. A new
    // log-in empties the tabs and offers the stored baskets again; working
    // on keeps the tabs as they are and takes the save back, also where a
    // basket of the same name was stored before.
    void verbindungsfehler_data()
    {
        QTest::addColumn<int>("zustand");
        QTest::addColumn<int>("antwort"); // 0 log in again, 1 work on
        QTest::addColumn<bool>("vorher"); // a basket "Warenkorb" was stored before, declined at log-in
        QTest::newRow("error, log in again") << int(PelmoraClientConnector::Fehler) << 0 << false;
        QTest::newRow("time-out, log in again") << int(PelmoraClientConnector::TimeOut) << 0 << false;
        QTest::newRow("error, work on") << int(PelmoraClientConnector::Fehler) << 1 << false;
        QTest::newRow("stored before, log in again") << int(PelmoraClientConnector::Fehler) << 0 << true;
        QTest::newRow("stored before, work on") << int(PelmoraClientConnector::Fehler) << 1 << true;
    }

    void verbindungsfehler()
    {
        QFETCH(int, zustand);
        QFETCH(int, antwort);
        QFETCH(bool, vorher);
        KordoSettings *settings = KordoSettings::instance();
        if (vorher)
            QVERIFY(settings->setWarenkorb(QStringLiteral("Warenkorb"), { KordoSettings::Warenkorbeintrag(777, Menge(5.0)) }));
        Boxen boxen;
        boxen.antworten << 1; // the stored basket declined at log-in
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        QCOMPARE(boxen.gezeigt.size(), vorher ? 1 : 0);
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        reiter->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(3.0));
        fenster.addWarenkorbReiter(QStringLiteral("Leer"));
        boxen.gezeigt.clear();
        boxen.antworten = { antwort, 1 }; // then "Nein" to the stored baskets
        fenster.slotStateChanged(PelmoraClientConnector::State(zustand), QStringLiteral("Keine Verbindung"));
        QVERIFY(boxen.gezeigt.isEmpty());
        QTRY_VERIFY(!boxen.gezeigt.isEmpty());
        // A time-out is a server that did not answer in time, not one out of reach.
        const QString wie = zustand == int(PelmoraClientConnector::TimeOut) ? QStringLiteral("hat nicht rechtzeitig geantwortet.")
                                                                            : QStringLiteral("ist nicht erreichbar.");
        QVERIFY2(boxen.texte().first().contains(wie + QStringLiteral("\nKeine Verbindung\n\n")),
                 qPrintable(boxen.texte().first()));
        QVERIFY(boxen.texte().first().contains(
            QStringLiteral("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten.")));
        QVERIFY(m_beendet.isEmpty());

        QStringList namen = settings->getWarenkorbNamen();
        namen.sort();
        if (antwort == 1) {
            // Nothing changed here, nothing new in the store.
            QCOMPARE(boxen.gezeigt.size(), 1);
            QCOMPARE(fenster.getWarenkorbReiter().size(), 2);
            QCOMPARE(fenster.getWarenkorbReiter().last(), reiter);
            QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
            QCOMPARE(namen, vorher ? QStringList{ "Warenkorb" } : QStringList{});
            if (vorher)
                QCOMPARE(settings->getWarenkorb(QStringLiteral("Warenkorb")).first().first.toInt(), 777);
            return;
        }
        // Logged in again, the stored baskets declined: the tab is empty,
        // the lines are stored, beside the basket stored before.
        QCOMPARE(boxen.gezeigt.size(), 2);
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        QCOMPARE(fenster.getWarenkorbReiter().first()->getWarenkorb().getAnzahl(), 0);
        const QString neu = vorher ? QStringLiteral("Warenkorb (2)") : QStringLiteral("Warenkorb");
        QCOMPARE(namen, vorher ? (QStringList{ "Warenkorb", "Warenkorb (2)" }) : QStringList{ "Warenkorb" });
        const QList<KordoSettings::Warenkorbeintrag> eintraege = settings->getWarenkorb(neu);
        QCOMPARE(eintraege.size(), 1);
        QCOMPARE(eintraege.first().second.toCent(), 300);
        if (vorher)
            QCOMPARE(settings->getWarenkorb(QStringLiteral("Warenkorb")).first().first.toInt(), 777);
    }

    // The connection broke while the settings file cannot be written: the
    // baskets are not stored, so the box says so instead of offering a new
    // log-in that would empty the tabs; the lines stay open here and the
    // store holds no basket for them.
    void verbindungsfehlerOhneSchreibbareDatei_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("full disk") << "voll";
        QTest::newRow("read-only folder") << "schreibgeschuetzt";
    }

    void verbindungsfehlerOhneSchreibbareDatei()
    {
        QFETCH(QString, fall);
        KordoSettings *settings = KordoSettings::instance();
        PelmoraKordo fenster(m_vorgaben);
        fenster.slotAnmelden();
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        reiter->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(3.0));
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        QVERIFY(store->sync());
        const QString pfad = store->fileName();
        Boxen boxen;
        {
            const auto grenze =
                SchreibGrenzen::grenzeFuer(fall, QFileInfo(pfad).absolutePath(), QFileInfo(pfad).size() / 2);
            if (!grenze->wirkt())
                QSKIP(qPrintable(grenze->grund()));
            fenster.slotStateChanged(PelmoraClientConnector::Fehler, QStringLiteral("Keine Verbindung"));
            QTRY_VERIFY(boxen.texte().join(QLatin1Char('\n')).contains(QStringLiteral("Keine Verbindung")));
            // The box a failed write gives the moment it fails, too.
            QCoreApplication::sendPostedEvents();
        }
        // The box of the connection, beside the one the failed write gave.
        QString text;
        for (const QString &gezeigt : boxen.texte())
            text = gezeigt.contains(QStringLiteral("Keine Verbindung")) ? gezeigt : text;
        QVERIFY2(text.contains(QStringLiteral("konnten nicht gespeichert werden und bleiben hier geöffnet"))
                     && text.contains(QDir::toNativeSeparators(pfad)),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("sind gespeichert")));
        QVERIFY(m_beendet.isEmpty());
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        QVERIFY(settings->getWarenkorbNamen().isEmpty());
    }

    // A kill at any moment of that road, the question open or answered,
    // leaves each line once in the file, and the next start brings each back
    // once.
    void verbindungsfehlerAbgebrochen_data() { verbindungsfehler_data(); }

    void verbindungsfehlerAbgebrochen()
    {
        QFETCH(int, zustand);
        QFETCH(int, antwort);
        QFETCH(bool, vorher);
        QStringList erwartet = vorher ? speichereAltenKorb() : QStringList();
        Staende staende;
        {
            Boxen boxen;
            boxen.antworten << 1; // the stored basket declined at log-in
            PelmoraKordo fenster(m_vorgaben);
            fenster.slotAnmelden();
            erwartet += fuelleZweiReiter(&fenster, Menge(3.0), Menge(2.0));
            erwartet.sort();
            QCOMPARE(erwartet.size(), vorher ? 3 : 2);
            QTRY_COMPARE(zeilenImStand(leseDatei()), erwartet);

            boxen.gezeigt.clear();
            boxen.antworten = { antwort, 1 }; // then "Nein" to the stored baskets
            const BoxMitschrift mitschrift(&staende);
            m_beiAnfrage = [&staende](const QString &anfrage) { staende << qMakePair(anfrage, leseDatei()); };
            fenster.slotStateChanged(PelmoraClientConnector::State(zustand), QStringLiteral("Keine Verbindung"));
            QTRY_COMPARE(boxen.gezeigt.size(), antwort == 0 ? 2 : 1);
            m_beiAnfrage = nullptr;
            notiereEnde(&staende, &fenster);
        }
        pruefeStaende(staende, erwartet);
    }

    // A new language restarts the program. Positions in the baskets are kept
    // for the new process or stay here: the user is asked as when closing.
    void sprachwechsel_data()
    {
        QTest::addColumn<bool>("positionen");
        QTest::addColumn<int>("antwort"); // to the basket question
        QTest::addColumn<int>("neustarts");
        QTest::addColumn<QStringList>("gespeichert");
        QTest::addColumn<bool>("behalten"); // the tab still holds its positions
        QTest::newRow("empty basket") << false << -1 << 1 << QStringList{} << false;
        QTest::newRow("kept for the new process") << true << 0 << 1 << QStringList{ "Warenkorb" } << true;
        QTest::newRow("thrown away") << true << 1 << 1 << QStringList{} << true;
        // "Abbrechen" at the baskets: the dialog stays, and its "Abbrechen"
        // leaves the settings file as it was.
        QTest::newRow("restart cancelled") << true << 2 << 0 << QStringList{} << true;
    }

    void sprachwechsel()
    {
        QFETCH(bool, positionen);
        QFETCH(int, antwort);
        QFETCH(int, neustarts);
        QFETCH(QStringList, gespeichert);
        QFETCH(bool, behalten);
        // English is offered only where its catalogue of the program's texts is.
        QTemporaryDir kataloge;
        QFile englisch(kataloge.filePath(QStringLiteral("kordo_en.qm")));
        QVERIFY(englisch.open(QIODevice::WriteOnly) && englisch.write("katalog") > 0);
        englisch.close();
        KordoSprache::setKatalogOrdner(kataloge.path());
        PelmoraKordo fenster(m_vorgaben);
        fenster.show();
        fenster.slotAnmelden();
        WidKordoArtikelAnfrage *reiter = fenster.getWarenkorbReiter().first();
        if (positionen) {
            reiter->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(1.0));
            QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        }

        // The crash copy of that line is written a moment after it came (on
        // a slow machine while the dialogs below are open): the file as it
        // stands before the dialog is the one with it.
        QTRY_VERIFY(fenster.getWarenkoerbe()->isSicherungGeschrieben());
        TzSettings *store = PelmoraClientSettings::getTzSettings();
        store->sync();
        const auto dateiInhalt = [store]() {
            QFile datei(store->fileName());
            return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("fehlt");
        };
        const QByteArray vorher = dateiInhalt();
        Boxen boxen;
        boxen.antworten << 0 << antwort; // "Ja, jetzt neu starten", then the baskets
        QVERIFY(bestaetigeVerhalten(&fenster, true));

        QStringList erwartet{ kFrageNeustart };
        if (positionen)
            erwartet << kFrageGespeichert;
        QCOMPARE(boxen.texte(), erwartet);
        QCOMPARE(m_neustarts, neustarts);
        KordoSprache::setKatalogOrdner(QString());
        QCOMPARE(KordoSettings::instance()->getSprache().language(),
                 neustarts == 0 ? QLocale::German : QLocale::English);
        QCOMPARE(KordoSettings::instance()->getWarenkorbNamen(), gespeichert);
        if (neustarts == 0) {
            store->sync();
            QCOMPARE(dateiInhalt(), vorher);
            // The program runs on with the basket as it was.
            QCOMPARE(fenster.getWarenkorbReiter(), QList<WidKordoArtikelAnfrage *>{ reiter });
            QCOMPARE(reiter->getWarenkorb().getAnzahl(), behalten ? 1 : 0);
            QVERIFY(fenster.isAnfrageEmpfaenger());
        } else {
            // The new process is to receive the articles from outside.
            QVERIFY(!fenster.isAnfrageEmpfaenger());
        }
    }

    // The basket tabs on their own, in a tab widget with one document page:
    // the newest first, the close area only while there are two, the last
    // one never closed, and a reset down to a number of tabs that empties
    // the first and, unless kept, the document tabs.
    void warenkorbReiter_data()
    {
        QTest::addColumn<QStringList>("namen"); // made in this order
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("behalten");
        QTest::addColumn<QStringList>("danach");
        QTest::newRow("down to one") << QStringList{ "A", "B", "C" } << 1 << false << QStringList{ "A" };
        QTest::newRow("down to two, documents kept") << QStringList{ "A", "B", "C" } << 2 << true
                                                     << QStringList{ "B", "A" };
        QTest::newRow("none") << QStringList{ "A", "autosave" } << 0 << true << QStringList{};
        QTest::newRow("one from none") << QStringList{} << 1 << false << QStringList{ "Warenkorb" };
    }

    void warenkorbReiter()
    {
        QFETCH(QStringList, namen);
        QFETCH(int, anzahl);
        QFETCH(bool, behalten);
        QFETCH(QStringList, danach);
        konfiguriere();
        QTabWidget tabs;
        auto *dokumente = new QWidget;
        tabs.addTab(dokumente, QStringLiteral("Wartezustand"));
        KordoWarenkoerbe warenkoerbe(&tabs, []() { return false; });
        QList<WidKordoArtikelAnfrage *> angelegt;
        int geleert = 0;
        connect(&warenkoerbe, &KordoWarenkoerbe::reiterAngelegt, this,
                [&](WidKordoArtikelAnfrage *reiter) { angelegt << reiter; });
        connect(&warenkoerbe, &KordoWarenkoerbe::dokumentReiterLeeren, this, [&]() { ++geleert; });
        QStringList erwartet;
        for (const QString &name : namen) {
            WidKordoArtikelAnfrage *reiter = warenkoerbe.addWarenkorbReiter(name);
            QCOMPARE(angelegt.last(), reiter);
            QCOMPARE(tabs.currentWidget(), reiter);
            erwartet.prepend(name == QLatin1String("autosave") ? QStringLiteral("Automatisch gespeicherter Warenkorb")
                                                               : name);
        }
        QCOMPARE(reiterTexte(warenkoerbe, &tabs), erwartet);
        QCOMPARE(tabs.indexOf(dokumente), namen.size());
        for (const WidKordoArtikelAnfrage *reiter : warenkoerbe.getWarenkorbReiter())
            QCOMPARE(schliessenSichtbar(reiter), namen.size() > 1);

        // A document page is current: articles go into the first basket tab.
        tabs.setCurrentWidget(dokumente);
        QCOMPARE(warenkoerbe.getAktuellerWarenkorbReiter(), warenkoerbe.getWarenkorbReiter().value(0, nullptr));
        QVERIFY(!warenkoerbe.getWarenkorbReiter(dokumente));

        warenkoerbe.resetWarenkorbReiter(anzahl, behalten);
        QCOMPARE(reiterTexte(warenkoerbe, &tabs), danach);
        QCOMPARE(geleert, behalten ? 0 : 1);
        QCOMPARE(tabs.count(), danach.size() + 1);
        if (!danach.isEmpty()) {
            WidKordoArtikelAnfrage *erster = warenkoerbe.getWarenkorbReiter().first();
            QCOMPARE(warenkoerbe.getWarenkorbReiter(erster), erster);
            QCOMPARE(schliessenSichtbar(erster), danach.size() > 1);
            // The last one stays, whoever asks.
            if (danach.size() == 1) {
                warenkoerbe.slotCloseTab(erster);
                QCOMPARE(warenkoerbe.getWarenkorbReiter().size(), 1);
            }
        }
    }

    // The baskets of the last session on their own: offered, and when taken
    // they replace every basket tab and leave the store, with their lines in
    // the crash copy first; declined, the tabs stay as they are and the
    // store keeps them. Stored for the next session again, they can be taken
    // back.
    void ablage_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::newRow("loaded") << 0;
        QTest::newRow("declined") << 1;
    }

    void ablage()
    {
        QFETCH(int, antwort);
        konfiguriere();
        KordoSettings *settings = KordoSettings::instance();
        QVERIFY(settings->setWarenkorb(QStringLiteral("Werkstatt Berg"),
                                       { KordoSettings::Warenkorbeintrag(501, Menge(2.0)),
                                         KordoSettings::Warenkorbeintrag(502, Menge(1.0)) }));
        QTabWidget tabs;
        KordoWarenkoerbe warenkoerbe(&tabs, []() { return true; });
        warenkoerbe.addWarenkorbReiter(QStringLiteral("Warenkorb"));
        Boxen boxen;
        boxen.antworten << antwort;
        warenkoerbe.bieteGespeicherteWarenkoerbeAn();
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.gezeigt.first().buttons.mid(0, 2), (QStringList{ "&Ja, Warenkorb laden", "&Nein" }));
        if (antwort != 0) {
            QCOMPARE(reiterTexte(warenkoerbe, &tabs), QStringList{ "Warenkorb" });
            QCOMPARE(settings->getWarenkorbNamen(), QStringList{ "Werkstatt Berg" });
            QVERIFY(!settings->hasWarenkorbSicherung());
            // A tab without positions stores nothing.
            QVERIFY(warenkoerbe.speichereWarenkoerbe().isEmpty());
            return;
        }
        QCOMPARE(reiterTexte(warenkoerbe, &tabs), QStringList{ "Werkstatt Berg" });
        QCOMPARE(positionen(warenkoerbe), 2);
        QVERIFY(settings->getWarenkorbNamen().isEmpty());
        QVERIFY(settings->hasWarenkorbSicherung());

        // Stored for the next session under the tab's own name, and taken
        // back when what it was stored for does not happen.
        const KordoWarenkorbAblage::Ruecknahme gespeichert = warenkoerbe.speichereWarenkoerbe();
        QCOMPARE(settings->getWarenkorbNamen(), QStringList{ "Werkstatt Berg" });
        QCOMPARE(settings->getWarenkorb(QStringLiteral("Werkstatt Berg")).size(), 2);
        warenkoerbe.nimmZurueck(gespeichert);
        QVERIFY(settings->getWarenkorbNamen().isEmpty());
    }

    // The crash copy follows the baskets a moment after a change, but only
    // in the one client of the user, and no more once the program ends as
    // the user wanted.
    void sicherung_data()
    {
        QTest::addColumn<bool>("empfaenger");
        QTest::newRow("the user's client") << true;
        QTest::newRow("a second client") << false;
    }

    void sicherung()
    {
        QFETCH(bool, empfaenger);
        konfiguriere();
        KordoSettings *settings = KordoSettings::instance();
        QTabWidget tabs;
        KordoWarenkoerbe warenkoerbe(&tabs, [empfaenger]() { return empfaenger; });
        WidKordoArtikelAnfrage *reiter = warenkoerbe.addWarenkorbReiter(QStringLiteral("Lager"));
        reiter->anfrageArtikelId(501, Menge(4.0), 1, 0);
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);
        const auto gesichert = []() {
            TzSettings *store = PelmoraClientSettings::getTzSettings();
            store->sync();
            return store->getString(QStringLiteral("WarenkorbSicherung/1"));
        };
        if (empfaenger) {
            QTRY_VERIFY(gesichert().contains(QStringLiteral("\"pos0\":501")));
            // Lines sent leave the copy at once, not half a second later.
            reiter->anfrageArtikelId(503, Menge(1.0), 1, 0);
            emit reiter->positionenGesendet();
            QVERIFY(gesichert().contains(QStringLiteral("\"pos1\":503")));
            warenkoerbe.beendeSicherung();
            QVERIFY(!settings->hasWarenkorbSicherung());
            reiter->anfrageArtikelId(502, Menge(1.0), 1, 0);
            QCOMPARE(reiter->getWarenkorb().getAnzahl(), 3);
        }
        // What the copy's timer runs writes nothing.
        warenkoerbe.slotSichereWarenkoerbe();
        QVERIFY(!settings->hasWarenkorbSicherung());
        QVERIFY(gesichert().isEmpty());
    }

    // The copy a moment after a change is written away from the window's
    // thread, however large the baskets: when its moment has come, the
    // window's thread goes on before the file holds the change. At every
    // moment of that road, and when the baskets are stored or thrown away
    // while a copy is on its way, the file holds each line once: as before
    // the change or as after it, never half of it, and a copy on its way
    // never comes back after the store took the lines.
    void sicherungImHintergrund_data()
    {
        QTest::addColumn<int>("dazwischen");
        QTest::newRow("written") << 0;
        QTest::newRow("stored meanwhile") << 1;
        QTest::newRow("thrown away meanwhile") << 2;
    }

    void sicherungImHintergrund()
    {
        QFETCH(int, dazwischen);
        konfiguriere();
        Staende staende;
        QStringList vorher;
        QStringList nachher;
        {
            QTabWidget tabs;
            KordoWarenkoerbe warenkoerbe(&tabs, []() { return true; });
            WidKordoArtikelAnfrage *lager = warenkoerbe.addWarenkorbReiter(QStringLiteral("Lager"));
            lager->anfrageArtikelId(501, Menge(4.0), 1, 0);
            WidKordoArtikelAnfrage *werkstatt = warenkoerbe.addWarenkorbReiter(QStringLiteral("Werkstatt"));
            werkstatt->anfrageArtikelId(502, Menge(1.0), 1, 0);
            QTRY_VERIFY(warenkoerbe.isSicherungGeschrieben());
            vorher = zeilenInReitern(warenkoerbe.getWarenkorbReiter());
            QCOMPARE(zeilenImStand(leseDatei()), vorher);

            // Runs right after the copy's own handler of its moment.
            auto *zeitgeber = warenkoerbe.findChild<QTimer *>();
            QVERIFY(zeitgeber);
            bool gekommen = false;
            connect(zeitgeber, &QTimer::timeout, zeitgeber, [&]() {
                gekommen = true;
                staende.append(qMakePair(QStringLiteral("its moment"), leseDatei()));
                if (dazwischen == 1) {
                    warenkoerbe.speichereWarenkoerbe();
                    staende.append(qMakePair(QStringLiteral("stored"), leseDatei()));
                } else if (dazwischen == 2) {
                    warenkoerbe.verwirf();
                    staende.append(qMakePair(QStringLiteral("thrown away"), leseDatei()));
                }
            });
            werkstatt->anfrageArtikelId(503, Menge(2.0), 1, 0);
            nachher = zeilenInReitern(warenkoerbe.getWarenkorbReiter());
            QCOMPARE(nachher.size(), 3);
            // The file at each turn of the window's event loop until the copy
            // is on disk.
            QTimer notiz;
            connect(&notiz, &QTimer::timeout, &notiz, [&]() {
                if (gekommen)
                    staende.append(qMakePair(QStringLiteral("turn %1").arg(staende.size()), leseDatei()));
            });
            notiz.start(0);
            QTRY_VERIFY(gekommen && warenkoerbe.isSicherungGeschrieben());
            notiz.stop();
            staende.append(qMakePair(QStringLiteral("written"), leseDatei()));
            warenkoerbe.trenneAlle();
        }

        // The window's thread did not write the change at its moment.
        QCOMPARE(staende.first().first, QStringLiteral("its moment"));
        QCOMPARE(zeilenImStand(staende.first().second), vorher);
        const QStringList danach = dazwischen == 2 ? QStringList() : nachher;
        QCOMPARE(zeilenImStand(staende.last().second), danach);
        if (dazwischen == 1) {
            QVERIFY(staende.last().second.contains(QStringLiteral("Warenkorb/Werkstatt")));
            QVERIFY(staende.last().second.contains(QStringLiteral("Warenkorb/Lager")));
        }
        // Each moment's file: as before the change or as after it, and the
        // next start after a kill then brings back just that. Once the store
        // or the user took the lines, only what they left.
        bool genommen = false;
        QString zuletzt;
        for (const auto &stand : qAsConst(staende)) {
            genommen = genommen || stand.first == QLatin1String("stored") || stand.first == QLatin1String("thrown away");
            const QStringList inDatei = zeilenImStand(stand.second);
            const QString text = inDatei.join(QStringLiteral(", "));
            QVERIFY2((!genommen && inDatei == vorher) || inDatei == danach,
                     qPrintable(stand.first + QStringLiteral(": in the file ") + text));
            if (text == zuletzt)
                continue;
            zuletzt = text;
            const QStringList geladen = naechsterStart(stand.second);
            QVERIFY2(geladen == inDatei, qPrintable(stand.first + QStringLiteral(": next start ")
                                                    + geladen.join(QStringLiteral(", "))));
        }
    }

    // The copy written at once right after a change, while the copy of the
    // moment before is on disk already: the file holds each basket as a copy
    // made afresh would, and a kill then brings back every line once.
    void sicherungSofortNachAenderung_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::newRow("nothing changed") << QString();
        QTest::newRow("quantity typed") << QStringLiteral("menge");
        QTest::newRow("line deleted") << QStringLiteral("loeschen");
        QTest::newRow("article added") << QStringLiteral("neu");
        QTest::newRow("tab closed") << QStringLiteral("schliessen");
        QTest::newRow("lines with awkward texts") << QStringLiteral("texte");
        QTest::newRow("text line inserted") << QStringLiteral("textzeile");
        QTest::newRow("text line typed") << QStringLiteral("texttippen");
        QTest::newRow("basket emptied") << QStringLiteral("leeren");
        QTest::newRow("quantity typed, then an article added") << QStringLiteral("mengeneu");
    }

    void sicherungSofortNachAenderung()
    {
        QFETCH(QString, aenderung);
        konfiguriere();
        KordoSettings *settings = KordoSettings::instance();
        QTabWidget tabs;
        tabs.resize(1000, 600);
        KordoWarenkoerbe warenkoerbe(&tabs, []() { return true; });
        WidKordoArtikelAnfrage *lager = warenkoerbe.addWarenkorbReiter(QStringLiteral("Lager"));
        lager->anfrageArtikelId(501, Menge(4.0), 1, 0);
        lager->anfrageArtikelId(502, Menge(2.0), 1, 0);
        WidKordoArtikelAnfrage *werkstatt = warenkoerbe.addWarenkorbReiter(QStringLiteral("Werkstatt"));
        werkstatt->anfrageArtikelId(503, Menge(1.0), 1, 0);
        werkstatt->anfrageArtikelId(501, Menge(3.0), 1, 0);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        auto *tabelle = werkstatt->findChild<KordoTable *>(QStringLiteral("Tab_artikel"));
        if (aenderung == QLatin1String("texttippen")) {
            klickeZeilenkopf(tabelle, 0);
            QCOMPARE(werkstatt->getWarenkorb().getAnzahl(), 3);
        }
        QTRY_VERIFY(warenkoerbe.isSicherungGeschrieben());
        const QStringList vorher = zeilenInReitern(warenkoerbe.getWarenkorbReiter());
        QCOMPARE(zeilenImStand(leseDatei()), vorher);
        QCOMPARE(zeilenDerPositionen(warenkoerbe.getWarenkorbReiter()), vorher);

        const auto tippeMenge = [&](int row, const QString &menge) {
            tabelle->setFocus();
            tabelle->setCurrentCell(row, WidKordoArtikelAnfrage::SpalteMenge);
            QTest::keyClicks(tabelle, menge);
            QWidget *editor = QApplication::focusWidget();
            QTest::keyClick(editor ? editor : tabelle, Qt::Key_Return);
        };
        if (aenderung == QLatin1String("menge")) {
            tippeMenge(1, QStringLiteral("7"));
            QTRY_COMPARE(werkstatt->getWarenkorb().getPosition(1)->getMenge(), Menge(7.0));
        } else if (aenderung == QLatin1String("loeschen")) {
            tabelle->setCurrentCell(0, WidKordoArtikelAnfrage::SpalteArtikelnummer);
            tabelle->selectRow(0);
            TzMeldung::setBoxHook([](const TzMeldung::Box &box) { return box.defaultButton; });
            QTest::mouseClick(werkstatt->findChild<QPushButton *>(QStringLiteral("But_loeschen")), Qt::LeftButton);
            TzMeldung::setBoxHook(nullptr);
            QCOMPARE(werkstatt->getWarenkorb().getAnzahl(), 1);
        } else if (aenderung == QLatin1String("neu")) {
            werkstatt->anfrageArtikelId(502, Menge(5.0), 1, 0);
            QCOMPARE(werkstatt->getWarenkorb().getAnzahl(), 3);
        } else if (aenderung == QLatin1String("schliessen")) {
            // Closing the tab writes the copy at once by itself.
            warenkoerbe.slotCloseTab(lager);
            QCOMPARE(warenkoerbe.getWarenkorbReiter().size(), 1);
        } else if (aenderung == QLatin1String("texte")) {
            // Text lines a JSON writer may get wrong, from a stored basket.
            const QList<KordoSettings::Warenkorbeintrag> texte{
                {QVariant(QStringLiteral("Größe 3/4\" \\\\Server\\Teil \"Ü\"")), Menge()},
                {QVariant(QStringLiteral("Zeile 1\nZeile 2\r\n\tEinzug ") + QChar(1) + QChar(0x1f)), Menge()},
                {QVariant(QString::fromUtf16(u"Gesicht \U0001F600 \u20ac \u2028")), Menge()},
                {QVariant(QString()), Menge()},
            };
            QVERIFY(settings->setWarenkorb(QStringLiteral("Texte"), texte));
            werkstatt->loadWarenkorb(QStringLiteral("Texte"));
            settings->removeWarenkorb(QStringLiteral("Texte"));
            // They replace the tab's lines; a text line has no quantity.
            QTRY_COMPARE(werkstatt->getWarenkorb().getEintraege(), texte);
        } else if (aenderung == QLatin1String("textzeile")) {
            klickeZeilenkopf(tabelle, 0);
            QCOMPARE(werkstatt->getWarenkorb().getAnzahl(), 3);
            QVERIFY(werkstatt->getWarenkorb().getPosition(1)->isText());
        } else if (aenderung == QLatin1String("texttippen")) {
            tabelle->setFocus();
            tabelle->setCurrentCell(1, WidKordoArtikelAnfrage::SpalteArtikelnummer);
            // The first key opens the cell's editor, which takes the rest.
            QTest::keyClick(tabelle, 'b');
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != tabelle);
            QTest::keyClicks(editor, QStringLiteral("itte rot"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(werkstatt->getWarenkorb().getPosition(1)->getText(), QStringLiteral("bitte rot"));
        } else if (aenderung == QLatin1String("leeren")) {
            werkstatt->clearWarenkorb();
            QVERIFY(werkstatt->getWarenkorb().isEmpty());
        } else if (aenderung == QLatin1String("mengeneu")) {
            // Two changes, the copy of the moment between them.
            tippeMenge(0, QStringLiteral("6"));
            QTRY_COMPARE(werkstatt->getWarenkorb().getPosition(0)->getMenge(), Menge(6.0));
            QTRY_VERIFY(warenkoerbe.isSicherungGeschrieben());
            werkstatt->anfrageArtikelId(502, Menge(5.0), 1, 0);
            QCOMPARE(werkstatt->getWarenkorb().getAnzahl(), 3);
        }
        const QStringList nachher = zeilenInReitern(warenkoerbe.getWarenkorbReiter());
        QCOMPARE(nachher == vorher, aenderung.isEmpty());
        QCOMPARE(zeilenDerPositionen(warenkoerbe.getWarenkorbReiter()), nachher);
        warenkoerbe.slotSichereWarenkoerbe();
        const Dateistand stand = leseDatei();
        QCOMPARE(zeilenImStand(stand), nachher);

        // Text for text what a copy made afresh holds.
        QList<QPair<QString, QList<KordoSettings::Warenkorbeintrag>>> koerbe;
        QList<QStringList> versand;
        for (const KordoWarenkorbAblage::Korb &korb : warenkoerbe.getOffeneWarenkoerbe()) {
            // An empty basket has nothing in the copy.
            if (korb.eintraege.isEmpty())
                continue;
            koerbe.append(qMakePair(korb.name, korb.eintraege));
            versand.append(korb.versand);
        }
        const QStringList frisch =
            KordoSettings::getWarenkorbSicherungTexte(koerbe, settings->getAktuellerBesitzer(), versand);
        QStringList geschrieben;
        for (int i = 1; stand.contains(QStringLiteral("WarenkorbSicherung/%1").arg(i)); ++i)
            geschrieben << stand.value(QStringLiteral("WarenkorbSicherung/%1").arg(i));
        QCOMPARE(geschrieben, frisch);
        // And what QJsonDocument makes of each text, key order, escapes and
        // numbers alike.
        for (const QString &text : qAsConst(geschrieben)) {
            QJsonParseError fehler;
            const QJsonDocument dokument = QJsonDocument::fromJson(text.toUtf8(), &fehler);
            QCOMPARE(fehler.error, QJsonParseError::NoError);
            QCOMPARE(QString::fromUtf8(dokument.toJson(QJsonDocument::Compact)), text);
        }
        warenkoerbe.trenneAlle();
        QCOMPARE(naechsterStart(stand), nachher);
    }

private:
    // Logs in and puts one article into the first basket and three of
    // another into a new one, "Lager".
    static void fuelleZweiKoerbe(PelmoraKordo &fenster)
    {
        fenster.show();
        fenster.slotAnmelden();
        fenster.getWarenkorbReiter().first()->anfrageArtikel(QStringLiteral("4711"), 1, QString(), Menge(1.0));
        fenster.addWarenkorbReiter(QStringLiteral("Lager"))->anfrageArtikel(QStringLiteral("OC90"), 1, QString(),
                                                                            Menge(3.0));
    }

    // "Verbindungen" with the profile of the customer made the only one:
    // the test profile for 4711, "Nord" for 4713.
    void wechsleKunde(PelmoraKordo *fenster, const PelmoraClientSettings::Profil &test, int kunde)
    {
        KordoSettings *settings = KordoSettings::instance();
        m_profilDialog = [settings, test, kunde](QWidget *) {
            PelmoraClientSettings::Profil profil = test;
            if (kunde == 4713) {
                profil.name = QStringLiteral("Nord");
                profil.kundennummer = 4713;
            }
            settings->removeAlleProfile();
            return WarenkorbTest::setAktuellesProfil(profil);
        };
        fenster->slotEinstellungen();
        m_profilDialog = nullptr;
    }

    // The configuration of a session, without a log-in.
    void konfiguriere()
    {
        WarenkorbTest::setConfig(kKonfiguration.mid(8, kKonfiguration.size() - 17));
    }

    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    KordoSitzung::ProfilDialog m_profilDialog;
    // How the server answers the article queries.
    enum ArtikelAntwort { Vollstaendig, OhneUnbekannte, Vertauscht, Halb, Gesperrt };

    // One article per entry as WarenkorbTest::artikelAntwort gives it, but
    // article 777 unknown, answered as 778, or the answer cut after the first.
    QString artikelAntwort(const PelmoraArtikelAnfrage &anfrage) const
    {
        PelmoraArtikelAnfrage gefragt;
        for (const int index : anfrage.getIndizes()) {
            const PelmoraArtikelAnfrage::Anfrage eintrag = anfrage.getAnfrage(index);
            if (m_artikelAntwort == Halb && gefragt.getAnzahl() > 0)
                break;
            if (m_artikelAntwort == OhneUnbekannte && eintrag.artikelid == 777)
                continue;
            gefragt.addAnfrage(index, eintrag.suchtyp);
            gefragt.setSuchmuster(index, eintrag.suchmuster);
            gefragt.setArtikelID(index, m_artikelAntwort == Vertauscht && eintrag.artikelid == 777 ? 778
                                                                                                   : eintrag.artikelid);
        }
        return WarenkorbTest::artikelAntwort(gefragt);
    }

    // The next start after a kill that left the file as it was then: the
    // crash copy is taken over and everything offered is loaded. Returns the
    // lines of the tabs.
    QStringList naechsterStart(const Dateistand &stand)
    {
        setzeStand(stand);
        const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook([](const TzMeldung::Box &box) {
            if (box.buttons.value(0).startsWith(QLatin1String("&Ja, Warenk")))
                return 0;
            if (box.buttons.value(1).startsWith(QStringLiteral("Für Kunden")))
                return 1;
            return box.escapeButton;
        });
        QStringList zeilen;
        {
            PelmoraKordo fenster(m_vorgaben);
            fenster.slotAnmelden();
            zeilen = zeilenInReitern(fenster.getWarenkorbReiter());
        }
        TzMeldung::setBoxHook(vorher);
        return zeilen;
    }

    // Each moment's file holds the lines once, and the next start brings
    // back exactly those.
    void pruefeStaende(const Staende &staende, const QStringList &erwartet)
    {
        QVERIFY(!staende.isEmpty());
        for (const auto &stand : staende) {
            const QStringList inDatei = zeilenImStand(stand.second);
            QVERIFY2(inDatei == erwartet,
                     qPrintable(stand.first + QStringLiteral(": in the file ") + inDatei.join(QStringLiteral(", "))));
            const QStringList geladen = naechsterStart(stand.second);
            QVERIFY2(geladen == erwartet,
                     qPrintable(stand.first + QStringLiteral(": next start ") + geladen.join(QStringLiteral(", "))));
        }
    }

    TestPelmoraServer m_server;
    // Called with each request the server receives, before it answers.
    std::function<void(const QString &)> m_beiAnfrage;
    ArtikelAntwort m_artikelAntwort = Vollstaendig;
    QList<int> m_beendet;
    int m_neustarts = 0;
    bool m_artikelGesperrt = false;
    // The documents the server lists (its pending orders among them).
    QString m_belege;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (app.arguments().value(1) == kNaechsterStart)
        return zeigeNaechstenStart();
    TestPelmoraKordoWarenkorb test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pelmorakordowarenkorb.moc"
