#include "tecdoc/widgets/widtecdocbaugruppeneinspeiser.h"

#include "baugruppentesthilfe.h"
#include "tecdoc/widgets/dlgtecdocbaugruppeneinspeiser.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "utils/tzcompression.h"
#include "widgets/views/widauswahllinksrechts.h"

#include <QAction>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

using ID = TecDocFahrzeug::FahrzeugID;
using Vorgaben = QMap<int, QList<int>>;

class TestWidTecDocBaugruppenEinspeiser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gruppeZeigen_data();
    void gruppeZeigen();
    void speichern();
    void exportUndImport();
    void importFehlendeEinspeiser();
    void importFremdeDatei_data();
    void importFremdeDatei();
    void zuruecksetzen();
    void dialogOhneBaugruppen();
    void einspeiserOhneAntwort();

private:
    QRadioButton *radio(const QString &name) const
    {
        return m_widget->findChild<QRadioButton *>(name);
    }
    void aktion(int daten);
    QString schreibeDatei(const QByteArray &inhalt);

    BaugruppenTestHilfe::Katalog m_katalog;
    std::unique_ptr<TecDocConnector> m_connector;
    std::unique_ptr<WidTecDocBaugruppenEinspeiser> m_widget;
    WidTecDocBaugruppen *m_baum = nullptr;
    WidAuswahlLinksRechts *m_auswahl = nullptr;
    QTemporaryDir m_ordner;
    QString m_datei;
};

void TestWidTecDocBaugruppenEinspeiser::initTestCase()
{
    QVERIFY(m_katalog.start());
    QVERIFY(m_ordner.isValid());
}

void TestWidTecDocBaugruppenEinspeiser::init()
{
    m_katalog.beginne();
    m_connector = m_katalog.connector();
    m_widget = std::make_unique<WidTecDocBaugruppenEinspeiser>();
    m_baum = m_widget->findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"));
    m_auswahl = m_widget->findChild<WidAuswahlLinksRechts *>(QStringLiteral("Wid_linksrechts"));
    m_widget->setConnector(m_connector.get(), ID(TecDocFahrzeug::PKW, 0), QSet<int>{ 7, 21, 30 });
    m_datei.clear();
    TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &) { return m_datei; });
}

void TestWidTecDocBaugruppenEinspeiser::cleanup()
{
    TzMeldung::setDateiHook(TzMeldung::DateiHook());
    m_widget.reset();
    m_connector.reset();
    m_katalog.beende();
}

void TestWidTecDocBaugruppenEinspeiser::aktion(int daten)
{
    for (QAction *action : m_widget->findChild<QPushButton *>(QStringLiteral("But_aktion"))->menu()->actions()) {
        if (action->data().toInt() == daten)
            action->trigger();
    }
}

QString TestWidTecDocBaugruppenEinspeiser::schreibeDatei(const QByteArray &inhalt)
{
    static int nummer = 0;
    const QString roh = m_ordner.filePath(QStringLiteral("roh%1").arg(++nummer));
    const QString ziel = m_ordner.filePath(QStringLiteral("datei%1.bgz").arg(nummer));
    QFile rohDatei(roh);
    rohDatei.open(QIODevice::WriteOnly);
    rohDatei.write(inhalt);
    rohDatei.close();
    QFile zielDatei(ziel);
    Tz::packDatei(&rohDatei, &zielDatei);
    return ziel;
}

void TestWidTecDocBaugruppenEinspeiser::gruppeZeigen_data()
{
    QTest::addColumn<Vorgaben>("vorgaben");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<bool>("alleSichtbar");
    QTest::addColumn<bool>("ausblendenSichtbar");
    QTest::addColumn<bool>("rechtsAktiv");
    QTest::addColumn<bool>("auswahlAktiv");
    QTest::addColumn<QList<int>>("eingeblendet");

    QTest::newRow("hidden by its parent") << Vorgaben{ { 1, {} } } << 2 << "Radio_ausblenden" << false << true
                                          << false << false << QList<int>();
    QTest::newRow("no preset above") << Vorgaben() << 3 << "Radio_vatereinstellung" << false << true << true << false
                                     << QList<int>();
    QTest::newRow("grandparent lists suppliers") << Vorgaben{ { 1, { 21, 7 } } } << 3 << "Radio_vatereinstellung"
                                                 << false << true << true << false << QList<int>({ 21, 7 });
    QTest::newRow("search without group") << Vorgaben() << 0 << "Radio_alle" << true << false << true << false
                                          << QList<int>();
    QTest::newRow("top-level group hidden") << Vorgaben{ { 8, {} } } << 8 << "Radio_ausblenden" << true << true
                                            << true << false << QList<int>();
    QTest::newRow("own suppliers") << Vorgaben{ { 5, { 30 } } } << 5 << "Radio_einspeiser" << true << true << true
                                   << true << QList<int>{ 30 };
}

void TestWidTecDocBaugruppenEinspeiser::gruppeZeigen()
{
    QFETCH(Vorgaben, vorgaben);
    QFETCH(int, gruppe);
    QFETCH(QString, gewaehlt);
    QFETCH(bool, alleSichtbar);
    QFETCH(bool, ausblendenSichtbar);
    QFETCH(bool, rechtsAktiv);
    QFETCH(bool, auswahlAktiv);
    QFETCH(QList<int>, eingeblendet);
    m_widget->setEinspeiserVorgaben(vorgaben);
    m_baum->selectBaugruppe(gruppe);
    QCOMPARE(m_baum->getBaugruppenID(false), gruppe);
    QVERIFY(radio(gewaehlt)->isChecked());
    QCOMPARE(radio(QStringLiteral("Radio_alle"))->isVisibleTo(m_widget.get()), alleSichtbar);
    QCOMPARE(radio(QStringLiteral("Radio_vatereinstellung"))->isVisibleTo(m_widget.get()), !alleSichtbar);
    QCOMPARE(radio(QStringLiteral("Radio_ausblenden"))->isVisibleTo(m_widget.get()), ausblendenSichtbar);
    QCOMPARE(m_widget->findChild<QWidget *>(QStringLiteral("Wid_rechts"))->isEnabled(), rechtsAktiv);
    QCOMPARE(m_auswahl->isEnabled(), auswahlAktiv);
    QCOMPARE(m_auswahl->getPositivIds(), eingeblendet);
    // Showing stores nothing.
    QCOMPARE(m_widget->getEinspeiserVorgaben(), vorgaben);
}

void TestWidTecDocBaugruppenEinspeiser::speichern()
{
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
    QSignalSpy geaendert(m_widget.get(), &WidTecDocBaugruppenEinspeiser::changed);
    // Group 0 with chosen suppliers, none moved: an empty list that still
    // means "only these".
    m_baum->selectBaugruppe(0);
    QTest::mouseClick(radio(QStringLiteral("Radio_einspeiser")), Qt::LeftButton);
    QCOMPARE(m_widget->getEinspeiserVorgaben(), (Vorgaben{ { 0, {} } }));
    QVERIFY(m_auswahl->isEnabled());
    // A top-level group with chosen suppliers, none moved, is hidden.
    m_baum->selectBaugruppe(5);
    QTest::mouseClick(radio(QStringLiteral("Radio_einspeiser")), Qt::LeftButton);
    QCOMPARE(m_widget->getEinspeiserVorgaben().value(5), QList<int>());
    m_auswahl->setPositivIds({ 30, 7 }, false);
    emit m_auswahl->changed();
    QCOMPARE(m_widget->getEinspeiserVorgaben().value(5), QList<int>({ 30, 7 }));
    QTest::mouseClick(radio(QStringLiteral("Radio_alle")), Qt::LeftButton);
    QVERIFY(!m_widget->getEinspeiserVorgaben().contains(5));
    m_baum->selectBaugruppe(6);
    QTest::mouseClick(radio(QStringLiteral("Radio_ausblenden")), Qt::LeftButton);
    QCOMPARE(m_widget->getEinspeiserVorgaben(), (Vorgaben{ { 0, {} }, { 6, {} } }));
    QVERIFY(geaendert.count() >= 5);
}

void TestWidTecDocBaugruppenEinspeiser::exportUndImport()
{
    const Vorgaben vorgaben{ { 0, { 30 } }, { 1, { 21, 7 } }, { 8, {} } };
    m_widget->setEinspeiserVorgaben(vorgaben);
    m_widget->setSortierungVorgaben(QMap<int, int>{ { 1, 2 } });
    m_datei = m_ordner.filePath(QStringLiteral("vorgaben"));
    aktion(WidTecDocBaugruppenEinspeiser::AktionExportieren);
    QCOMPARE(m_katalog.meldungen.last(), QStringLiteral("Information: Die Daten wurden erfolgreich exportiert."));
    m_datei += QStringLiteral(".bgz");

    // The file's form: ids as texts, sort modes as numbers.
    bool ok = false;
    const QByteArray inhalt = Tz::importDatei(QStringLiteral("bgz"), &ok);
    QVERIFY(ok);
    const QJsonObject objekt = QJsonDocument::fromJson(inhalt).object();
    QCOMPARE(objekt.value("e").toObject().value("1").toArray(), QJsonArray({ "21", "7" }));
    QCOMPARE(objekt.value("e").toObject().value("8").toArray(), QJsonArray());
    QCOMPARE(objekt.value("s").toObject().value("1").toInt(), 2);

    m_widget->setEinspeiserVorgaben(Vorgaben{ { 5, {} } });
    aktion(WidTecDocBaugruppenEinspeiser::AktionImportieren);
    QCOMPARE(m_katalog.meldungen.last(),
             QStringLiteral("Information: Die Baugruppen-Einstellungen wurden erfolgreich importiert."));
    QCOMPARE(m_widget->getEinspeiserVorgaben(), vorgaben);
    QCOMPARE(m_widget->getSortierungVorgaben().value(1), 2);
}

void TestWidTecDocBaugruppenEinspeiser::importFehlendeEinspeiser()
{
    QJsonArray ids{ "21" };
    for (int id = 100; id < 123; ++id)
        ids.append(QString::number(id));
    const QJsonObject datei{ { "e", QJsonObject{ { "5", ids }, { "x", QJsonArray{ 7 } } } } };
    m_datei = schreibeDatei(QJsonDocument(datei).toJson());
    aktion(WidTecDocBaugruppenEinspeiser::AktionImportieren);
    QCOMPARE(m_widget->getEinspeiserVorgaben(), (Vorgaben{ { 5, { 21 } }, { 0, {} } }));
    QString text = QStringLiteral("Warnung: Die Baugruppen-Einstellungen wurden importiert. Allerdings sind folgende "
                                  "Einspeiser aus der Datei nicht verfügbar:<br>"
                                  "<br>0, 100, 101, 102, 103, 104, 105, 106, 107, 108"
                                  "<br>109, 110, 111, 112, 113, 114, 115, 116, 117, 118"
                                  "<br>119, 120, 121, 122");
    QCOMPARE(m_katalog.meldungen.last(), text);
}

void TestWidTecDocBaugruppenEinspeiser::importFremdeDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("gepackt");
    QTest::addColumn<QString>("meldung");
    const QString ungueltig = QStringLiteral("Fehler: Die Datei beinhaltet keine gültigen Einstellungen.");
    QTest::newRow("not JSON") << QByteArray("kein json") << true << ungueltig;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << true << ungueltig;
    QTest::newRow("other object") << QByteArray("{\"profil\": 1}") << true << ungueltig;
    QTest::newRow("presets of the wrong form") << QByteArray("{\"e\": [1, 2]}") << true << ungueltig;
    QTest::newRow("not packed") << QByteArray("{\"e\": {}}") << false
                                << QStringLiteral("Fehler: Die Datei ist keine gültige Importdatei.");
}

void TestWidTecDocBaugruppenEinspeiser::importFremdeDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, gepackt);
    QFETCH(QString, meldung);
    const Vorgaben vorgaben{ { 1, { 21 } } };
    m_widget->setEinspeiserVorgaben(vorgaben);
    if (gepackt) {
        m_datei = schreibeDatei(inhalt);
    } else {
        m_datei = m_ordner.filePath(QStringLiteral("roh.bgz"));
        QFile datei(m_datei);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }
    aktion(WidTecDocBaugruppenEinspeiser::AktionImportieren);
    QCOMPARE(m_katalog.meldungen, QStringList{ meldung });
    QCOMPARE(m_widget->getEinspeiserVorgaben(), vorgaben);
}

void TestWidTecDocBaugruppenEinspeiser::zuruecksetzen()
{
    m_widget->setEinspeiserVorgaben(Vorgaben{ { 1, { 21 } } });
    m_katalog.antworten = { 1 };
    aktion(WidTecDocBaugruppenEinspeiser::AktionZuruecksetzen);
    QCOMPARE(m_widget->getEinspeiserVorgaben(), (Vorgaben{ { 1, { 21 } } }));
    QCOMPARE(m_katalog.meldungen.last(), QStringLiteral("Information: Soll die Konfiguration wirklich zurück gesetzt "
                                                        "und alle Einstellungen gelöscht werden?"));
    m_katalog.antworten = { 0 };
    aktion(WidTecDocBaugruppenEinspeiser::AktionZuruecksetzen);
    QCOMPARE(m_widget->getEinspeiserVorgaben(), Vorgaben());
}

void TestWidTecDocBaugruppenEinspeiser::dialogOhneBaugruppen()
{
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500));
    auto connector = m_katalog.connector();
    DlgTecDocBaugruppenEinspeiser dialog(connector.get(), ID(TecDocFahrzeug::PKW, 0), QSet<int>(), true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Einspeiserverwaltung"));
    QVERIFY(dialog.isRejected());
    QVERIFY(m_katalog.meldungen.contains(QStringLiteral("Fehler: Die Baugruppen konnten nicht geladen werden.")));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// The suppliers brought no answer while the groups came: the editor says
// so above the tree instead of offering no supplier, and its "Erneut laden"
// fills the chooser once the service answers.
void TestWidTecDocBaugruppenEinspeiser::einspeiserOhneAntwort()
{
    m_katalog.server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::fehler(500));
    auto connector = m_katalog.connector();
    WidTecDocBaugruppenEinspeiser editor;
    editor.setConnector(connector.get(), ID(TecDocFahrzeug::PKW, 0), QSet<int>{ 7, 21, 30 });
    auto *baum = editor.findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"));
    auto *auswahl = editor.findChild<WidAuswahlLinksRechts *>(QStringLiteral("Wid_linksrechts"));
    QVERIFY(editor.hasBaugruppen());
    QVERIFY(baum->isNichtGeladen());
    QVERIFY2(baum->getNichtGeladenText().startsWith(QStringLiteral("Die Einspeiser konnten nicht geladen werden.")),
             qPrintable(baum->getNichtGeladenText()));
    QVERIFY(auswahl->getNegativIds().isEmpty());

    m_katalog.server.setAntwort(QStringLiteral("getBrands"),
                                TestTecDocServer::json(BaugruppenTestHilfe::einspeiser()));
    QTest::mouseClick(baum->findChild<QToolButton *>(QStringLiteral("But_baugruppen_laden")), Qt::LeftButton);
    QVERIFY(!baum->isNichtGeladen());
    QVERIFY(editor.hasBaugruppen());
    QList<int> ids = auswahl->getNegativIds() + auswahl->getPositivIds();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, QList<int>({ 7, 21, 30 }));
}

QTEST_MAIN(TestWidTecDocBaugruppenEinspeiser)
#include "tst_widtecdocbaugruppeneinspeiser.moc"
