#include "client/documents/dlgkordobestellen.h"
#include "client/kordositzung.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzlogfile.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace AnfrageReiterTest;
using BestellTest::Form;
using WidgetEingabe::imNaechstenDialog;

// A session restart against the loopback server as the clerk meets it: the
// server goes away while the order dialog of a basket is open, the restart
// that follows waits for the dialog and loses no line, and the user chooses
// between a new log-in and working on.
namespace {

const QString kLaden = QStringLiteral("Ja, Warenkorb laden");
const QString kErneut = QStringLiteral("&Erneut anmelden");

TzSettings *store()
{
    return PelmoraClientSettings::getTzSettings();
}

QString sicherung()
{
    store()->sync();
    return store()->getString(QStringLiteral("WarenkorbSicherung/1"));
}

} // namespace

class TestKordoSitzung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.starte());
        m_port = m_server.port();
        // Stored baskets come back by article id.
        const BestellTest::BestellServer::AuftragsHandler nachNummer = m_server.weitere;
        m_server.weitere = [this, nachNummer](const TestPelmoraServer::Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("artikelanfrage")) {
                const PelmoraArtikelAnfrage anfrage = AnfrageServer::anfrageAus(empfang);
                QString xml;
                for (const int index : anfrage.getIndizes()) {
                    const int id = anfrage.getArtikelID(index);
                    if (id > 0)
                        xml += artikelXml(index, id, m_server.ids.key(id));
                }
                if (!xml.isEmpty())
                    return Antwort::mitInhalt(QStringLiteral("<artikelliste>") + xml + QStringLiteral("</artikelliste>"));
            }
            return nachNummer(empfang);
        };
        PelmoraKordo::setAnmeldungVerzoegerung(-1);
        PelmoraKordo::setBeenden([this](int code) { m_beendet << code; });
        // The profiles dialog brings the server back, as the clerk would
        // before confirming it.
        PelmoraKordo::setProfilDialog([this](QWidget *) {
            ++m_profilDialoge;
            if (!m_server.isListening())
                m_server.start(m_port);
            return true;
        });
        // The answers go by the question, so the order of the boxes may vary.
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            m_boxen << box;
            if (box.buttons.value(0).startsWith(QLatin1String("Ja, Warenk")))
                return m_korbAntwort;
            if (box.buttons.value(0) == kErneut)
                return m_neustartAntwort;
            return box.escapeButton;
        });
    }

    void init()
    {
        m_server.setzeZurueck(BestellTest::donnerstag());
        m_server.setKonfiguration(BestellTest::konfiguration(QStringLiteral(R"(<verkaufspreis show="T"/>)")));
        m_server.vergiss();
        if (!m_server.isListening())
            QVERIFY(m_server.start(m_port));
        m_boxen.clear();
        m_beendet.clear();
        m_profilDialoge = 0;
        m_korbAntwort = 0;
        m_neustartAntwort = 0;
        KordoSettings *settings = KordoSettings::instance();
        for (const QString &name : settings->getWarenkorbNamen())
            settings->removeWarenkorb(name);
        settings->removeWarenkorbSicherung();
    }

    void cleanupTestCase() { TzMeldung::setBoxHook(TzMeldung::BoxHook()); }

    // The rule itself: a restart asked for inside a dialog's loop, or while
    // a session start runs, waits until that has ended; one asked for while
    // another waits merges into it; "Spaeter" never runs inside the caller.
    void neustartWartet()
    {
        KordoSitzung sitzung;
        int laeufe = 0;
        const auto neustart = [&laeufe]() { ++laeufe; };
        QDialog dialog;
        bool gewartet = false;
        QTimer::singleShot(0, &dialog, [&]() {
            gewartet = !sitzung.fordereNeustart(QStringLiteral("im Dialog"), neustart);
            sitzung.fordereNeustart(QStringLiteral("noch einmal"), neustart);
            gewartet = gewartet && sitzung.isNeustartWartend() && laeufe == 0;
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(gewartet);
        QCOMPARE(laeufe, 0);
        QTRY_COMPARE(laeufe, 1);
        QVERIFY(!sitzung.isNeustartWartend());

        {
            const KordoSitzung::StartLaeuft laeuft(&sitzung);
            QVERIFY(!sitzung.fordereNeustart(QStringLiteral("im Start"), neustart));
            QVERIFY(!sitzung.kannNeustarten());
        }
        QTRY_COMPARE(laeufe, 2);

        QVERIFY(sitzung.fordereNeustart(QStringLiteral("aus dem Menü"), neustart));
        QCOMPARE(laeufe, 3);
        QVERIFY(!sitzung.fordereNeustart(QStringLiteral("vom Sender"), neustart, KordoSitzung::Spaeter));
        QCOMPARE(laeufe, 3);
        QTRY_COMPARE(laeufe, 4);
    }

    // The server goes away while the order dialog is open; "Senden" fails.
    // The restart waits until the dialog has closed, stores the basket (the
    // crash copy first), tells the clerk, logs in again once asked and
    // offers the basket: loaded or left stored, never lost and never under
    // a dialog that still runs.
    void sendenOhneServer_data()
    {
        QTest::addColumn<int>("antwort"); // to the basket question
        QTest::newRow("Ja") << 0;
        QTest::newRow("Nein") << 1;
    }

    void sendenOhneServer()
    {
        QFETCH(int, antwort);
        m_korbAntwort = antwort;
        PelmoraKordo fenster;
        fenster.show();
        fenster.slotAnmelden();
        QPointer<WidKordoArtikelAnfrage> reiter = fenster.getWarenkorbReiter().first();
        reiter->anfrageArtikel(QStringLiteral("OC 90"), 1, QString(), Menge(3.0));
        QCOMPARE(reiter->getWarenkorb().getAnzahl(), 1);

        bool gesehen = false;
        imNaechstenDialog<DlgKordoBestellen>(
            reiter.data(),
            [&](DlgKordoBestellen *dialog) {
                Form form(dialog);
                form.waehle(QStringLiteral("Combo_zustellung"), 4);
                form.tippeInCombo(QStringLiteral("Combo_besteller"), QStringLiteral("meyer"));
                m_server.close();
                form.klicke(QStringLiteral("But_senden"));
                if (!m_server.isListening())
                    m_server.start(m_port);
            },
            &gesehen);
        QTest::mouseClick(reiter->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
        QVERIFY(gesehen);

        // The restart runs from the event loop once the dialog is gone.
        const auto texte = [this]() {
            QStringList liste;
            for (const TzMeldung::Box &box : qAsConst(m_boxen))
                liste << box.text;
            return liste.join(QLatin1Char('|'));
        };
        const auto gefragt = [this]() {
            return std::any_of(m_boxen.cbegin(), m_boxen.cend(),
                               [](const TzMeldung::Box &box) { return box.buttons.value(0) == kLaden; });
        };
        QTRY_VERIFY2(gefragt(), qPrintable(texte()));
        // Loaded baskets replace the tab; declined, it stays, emptied.
        if (antwort == 0)
            QTRY_VERIFY(reiter.isNull());
        QCOMPARE(m_profilDialoge, 0);
        const auto neustart = std::find_if(m_boxen.cbegin(), m_boxen.cend(),
                                           [](const TzMeldung::Box &box) { return box.buttons.value(0) == kErneut; });
        QVERIFY2(neustart != m_boxen.cend(), qPrintable(texte()));
        QVERIFY2(neustart->text.startsWith(QStringLiteral("Der Pelmora-Server 127.0.0.1:%1 (Verbindungsprofil "
                                                          "\"Test\") ist nicht erreichbar.")
                                               .arg(m_port)),
                 qPrintable(neustart->text));
        QVERIFY(neustart->text.contains(
            QStringLiteral("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten.")));
        QCOMPARE(neustart->buttons.mid(0, 2), (QStringList{ kErneut, "&Weiterarbeiten" }));
        const auto frage = std::find_if(m_boxen.cbegin(), m_boxen.cend(),
                                        [](const TzMeldung::Box &box) { return box.buttons.value(0) == kLaden; });
        QVERIFY2(frage != m_boxen.cend(), qPrintable(texte()));
        QVERIFY(m_beendet.isEmpty());

        // The log tells what happened to the session.
        QFile log(TzLogFile::instance()->getDateiPfad());
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QString protokoll = QString::fromUtf8(log.readAll());
        QVERIFY2(protokoll.contains(QStringLiteral("{warning} Verbindungsfehler: 127.0.0.1:%1: Die Verbindung wurde "
                                                   "abgelehnt.")
                                        .arg(m_port)),
                 qPrintable(protokoll));
        QVERIFY(protokoll.contains(QStringLiteral("Sitzung wird neu gestartet: Verbindungsfehler: Die Verbindung wurde "
                                                  "abgelehnt.")));

        KordoSettings *settings = KordoSettings::instance();
        QCOMPARE(fenster.getWarenkorbReiter().size(), 1);
        WidKordoArtikelAnfrage *neu = fenster.getWarenkorbReiter().first();
        QVERIFY(neu->isEnabled());
        if (antwort == 0) {
            const QList<KordoSettings::Warenkorbeintrag> eintraege = neu->getWarenkorb().getEintraege();
            QCOMPARE(eintraege.size(), 1);
            QCOMPARE(eintraege.first().first.toInt(), m_server.ids.value(QStringLiteral("OC 90")));
            QCOMPARE(eintraege.first().second.toCent(), 300);
            QVERIFY(settings->getWarenkorbNamen().isEmpty());
            // The crash copy holds what the tab holds.
            QVERIFY(sicherung().contains(QStringLiteral("\"menge0\":\"300\"")));
        } else {
            QCOMPARE(neu->getWarenkorb().getAnzahl(), 0);
            QCOMPARE(settings->getWarenkorbNamen(), QStringList{ "Warenkorb" });
            const QList<KordoSettings::Warenkorbeintrag> eintraege =
                settings->getWarenkorb(QStringLiteral("Warenkorb"));
            QCOMPARE(eintraege.size(), 1);
            QCOMPARE(eintraege.first().second.toCent(), 300);
        }
    }

private:
    AnfrageServer m_server;
    quint16 m_port = 0;
    QList<TzMeldung::Box> m_boxen;
    QList<int> m_beendet;
    int m_profilDialoge = 0;
    int m_korbAntwort = 0;
    int m_neustartAntwort = 0;
};

QTEST_MAIN(TestKordoSitzung)
#include "tst_kordositzung.moc"
