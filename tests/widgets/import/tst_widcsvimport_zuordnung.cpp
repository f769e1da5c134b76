/*
 * Drives the CSV import page through its public interface and through simulated clicks, and checks
 * what the page then shows, stores and reports. Each test starts on a fresh page with the host
 * attributes already set. It writes a file to a temporary directory, selects it, assigns
 * attributes to columns and then reads the table, the page's filter or the recorded message boxes.
 * In the table, row 1 holds the filter buttons and the first file record is in row 2, so record n
 * of a file is in row n + 1. Two small delegates stand in for the rules of a concrete import kind.
 */
#include "csvimporttesthilfe.h"
#include "dlgfiltertesthilfe.h"
#include "utils/import/dateicsv.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/tzfarben.h"
#include "widgets/import/csvimportdelegate.h"
#include "widgets/import/widcsvimport.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace CSVImportTestHilfe;

namespace {

// Hooks of a kind of import that has rules for its rows: Menge must be a
// number (error) and should not be above 100 (warning); Hersteller shows in
// bold. The last check answers as the test sets it.
class PruefDelegate : public CSVImportDelegate
{
public:
    // The values come keyed by attribute id, not by column, so the rule follows Menge to whatever
    // column it is assigned to.
    ZeilenStatus checkZeile(const QMap<int, QString> &werte) override
    {
        ZeilenStatus status;
        // Without an assigned Menge there is nothing to judge, and the empty status leaves the row
        // uncoloured.
        if (!werte.contains(AttrMenge))
            return status;
        bool ok = false;
        const int menge = werte.value(AttrMenge).toInt(&ok);
        // The conversion has to be judged first: for text such as "viel" toInt() returns 0, which
        // would otherwise pass as a valid quantity. An empty cell is an error for the same reason,
        // 100 is still fine and 101 gives the warning.
        if (!ok)
            status.insert(AttrMenge, qMakePair(int(StatusFehler), QStringLiteral("Keine Zahl")));
        else if (menge > 100)
            status.insert(AttrMenge, qMakePair(int(StatusWarnung), QStringLiteral("Sehr viel")));
        else
            status.insert(AttrMenge, qMakePair(int(StatusOk), QString()));
        return status;
    }
    // The result holds entries just for columns whose display differs from the value, here "Acme"
    // as "<b>Acme</b>". An attribute without an entry keeps its plain text.
    QMap<int, QString> getAnzeigeTexte(const QMap<int, QString> &werte) override
    {
        QMap<int, QString> texte;
        if (werte.contains(Hersteller))
            texte.insert(Hersteller, QStringLiteral("<b>") + werte.value(Hersteller) + QStringLiteral("</b>"));
        return texte;
    }
    bool checkZuordnung(const QSet<int> &ids, QString &fehler, QString &warnung) override
    {
        // Kept so that a test can compare the attribute ids the page handed over with the columns
        // it had assigned.
        gesehen = ids;
        fehler = m_fehler;
        warnung = m_warnung;
        return m_ergebnis;
    }

    // With these defaults the check passes without any text, so a test that is about row checks
    // can use the delegate as it is.
    bool m_ergebnis = true;
    QString m_fehler;
    QString m_warnung;
    QSet<int> gesehen;
};

// Hooks of an import with article master data, found by article number
// and manufacturer.
class StammDatenDelegate : public CSVImportDelegate
{
public:
    // Sets the first two keys and leaves the other three as the caller passed them in.
    // stammDatenQuelle() expects those to come out as -1.
    bool getStammDatenAttribute(int &key1, int &key2, int &, int &, int &) override
    {
        key1 = Artikelnummer;
        key2 = Hersteller;
        return true;
    }
    TzSmartPointer<StammDatenQuelleBase> createStammDatenQuelle() override
    {
        // The object goes to the caller in the smart pointer, and the list keeps a plain pointer
        // beside it. A listed pointer may outlive its object once the page replaces its filter, so
        // use it for comparing identity and do not dereference it.
        quellen.append(new StammDatenQuelleBase);
        return TzSmartPointer<StammDatenQuelleBase>(quellen.last());
    }
    QList<StammDatenQuelleBase *> quellen;
};

} // namespace

// Column assignment, filter buttons, row checks and the check before the
// import on the CSV import page.
class TestWidCSVImportZuordnung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and around every row of a
    // data-driven one, so no row sees assignments or filters of the row before.
    void init();
    void cleanup();
    void attributListe();
    void attributWandertInDerTabelle();
    void gleichesAttributInBeidenTabellen();
    void filterKnopfOeffnetFilterDialog();
    void filterDialogAbbrechenAendertNichts();
    void pruefeImport_data();
    void pruefeImport();
    void letztePruefungDerHooks_data();
    void letztePruefungDerHooks();
    void zeilenPruefung();
    void ohneEigeneHooksKeineFarben();
    void vorschauNachFehlgeschlagenerPruefung();
    void stammDatenQuelle();

private:
    // Usable between init() and cleanup(), while m_dir is set.
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    void seiteMitDatei(const QByteArray &inhalt);

    // Declared before m_seite so that, even without cleanup(), the page is destroyed before the
    // directory holding its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WidCSVImport> m_seite;
};

void TestWidCSVImportZuordnung::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_seite = std::make_unique<WidCSVImport>();
    // The attributes are set before any file is selected, because the column boxes of the table
    // offer exactly this list.
    m_seite->setImportAttribute(hostAttribute());
    m_seite->resize(700, 400);
    m_seite->show();
    // Several tests click into the table or scroll it, which needs a window that is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_seite.get()));
}

void TestWidCSVImportZuordnung::cleanup()
{
    // The page goes first, so that the directory is not removed while the page still shows a file
    // from it.
    m_seite.reset();
    m_dir.reset();
}

void TestWidCSVImportZuordnung::seiteMitDatei(const QByteArray &inhalt)
{
    // The file has to exist with its full content before the page is told to select it. The name
    // is fixed, so a second call within one test would overwrite the first file.
    schreibe(pfad(QStringLiteral("daten.csv")), inhalt);
    waehleDatei(m_seite.get(), pfad(QStringLiteral("daten.csv")));
}

void TestWidCSVImportZuordnung::attributListe()
{
    const QList<ImportAttribut> liste = m_seite->getImportAttribute();
    // One entry for ignoring a column, the four host attributes and twenty helper columns, in this
    // order. The helper columns have the ids 1000 to 1019.
    QCOMPARE(liste.size(), 1 + 4 + 20);
    QCOMPARE(liste.first(), ImportAttribut(-1, QStringLiteral("IGNORIEREN"), QStringLiteral("ignorieren"), QString(), 1));
    QCOMPARE(liste.mid(1, 4), hostAttribute());
    QCOMPARE(liste.at(5), ImportAttribut(1000, QStringLiteral("Hilfsspalte 1"), QStringLiteral("hilfsspalte1"),
                                         QStringLiteral("H1"), 2));
    QCOMPARE(liste.last(), ImportAttribut(1019, QStringLiteral("Hilfsspalte 20"), QStringLiteral("hilfsspalte20"),
                                          QStringLiteral("H20"), 2));
    // The filter must know the same list as the page, otherwise a column could be assigned that no
    // filter can be stored for.
    QCOMPARE(m_seite->getDatenFilter()->getAttribute(), liste);

    seiteMitDatei("a;b\n");
    TzComboBox *combo = m_seite->getSpaltenCombo(links(m_seite.get()), 0);
    QCOMPARE(combo->count(), liste.size());
    QCOMPARE(combo->currentText(), QStringLiteral("IGNORIEREN"));
    // Index 0 is IGNORIEREN, 1 to 4 are the host attributes and 5 is helper column 1 with id 1000,
    // so index 6 must be helper column 2 with id 1001.
    QCOMPARE(combo->getItemEnums().at(6), 1001);
}

void TestWidCSVImportZuordnung::attributWandertInDerTabelle()
{
    seiteMitDatei("1;2;3\n");
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 0, Artikelnummer);
    // Within one table an attribute belongs to a single column. The second assignment therefore
    // takes it away from column 0, which falls back to -1, the id of IGNORIEREN.
    zuordnen(m_seite.get(), table, 2, Artikelnummer);

    QCOMPARE(m_seite->getSpaltenAttribut(table, 0), -1);
    QCOMPARE(m_seite->getSpaltenAttribut(table, 2), int(Artikelnummer));
    // This map leads from attribute to column, while getSpaltenListeLinks() further down pairs
    // column with attribute. Both have to tell the same story after the move.
    QCOMPARE(m_seite->getZuordnungLinks(), (QMap<int, int>{{Artikelnummer, 2}}));

    QColor farbe;
    // The return value says whether the column has a colour of its own. It must be set for the new
    // column and gone from the old one.
    QVERIFY(table->getModel()->getColumnColor(2, farbe));
    QCOMPARE(farbe, QColor(177, 221, 255));
    QVERIFY(!table->getModel()->getColumnColor(0, farbe));
    // The filter cell moves along with the attribute: column 2 gets a working button, while column
    // 0 is left empty and disabled.
    QCOMPARE(table->getString(1, 2), QStringLiteral("Ohne Filter"));
    QVERIFY(table->getItem(1, 2)->isEnabled());
    QVERIFY(table->getItem(1, 2)->isButton());
    QCOMPARE(table->getString(1, 0), QString());
    QVERIFY(!table->getItem(1, 0)->isEnabled());
    QCOMPARE(m_seite->getSpaltenListeLinks(), (CSVImportFormat::SpaltenListe{{2, Artikelnummer}}));
}

void TestWidCSVImportZuordnung::gleichesAttributInBeidenTabellen()
{
    seiteMitDatei("1;2\n");
    schreibe(pfad(QStringLiteral("b.csv")), "1;x\n");
    waehleZweiteDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));
    zuordnen(m_seite.get(), links(m_seite.get()), 0, Artikelnummer);
    // Across the two tables the same attribute may appear twice, and it has to, since the shared
    // attribute is what links the records of both files.
    zuordnen(m_seite.get(), rechts(m_seite.get()), 0, Artikelnummer);
    zuordnen(m_seite.get(), rechts(m_seite.get()), 1, Hersteller);

    QCOMPARE(m_seite->getSpaltenAttribut(links(m_seite.get()), 0), int(Artikelnummer));
    QCOMPARE(m_seite->getZuordnungLinks(), (QMap<int, int>{{Artikelnummer, 0}}));
    QCOMPARE(m_seite->getZuordnungRechts(), (QMap<int, int>{{Artikelnummer, 0}, {Hersteller, 1}}));
    QVERIFY(!m_seite->getDateiCSV()->getVerknuepfungsSpalten().isEmpty());
    // The ids are the union of both files, so the shared Artikelnummer counts once.
    QCOMPARE(m_seite->getDateiCSV()->getAttributIds(), (QSet<int>{Artikelnummer, Hersteller}));
}

void TestWidCSVImportZuordnung::filterKnopfOeffnetFilterDialog()
{
    seiteMitDatei("1;A\n2;B\n");
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 1, Hersteller);
    QCOMPARE(zeilen(table), (QStringList{QStringLiteral("1|A"), QStringLiteral("2|B")}));

    bool gesehen = false;
    // The handler is set up before the click, because gesehen is checked as soon as the click
    // helper returns and the dialog has to be operated by then.
    imDialog<DlgFilter>(this, &gesehen, [](DlgFilter *dlg) {
        DlgFilterTestHilfe::waehleTyp(dlg, DatenFilter::TypFesterInhalt);
        auto *edit = DlgFilterTestHilfe::kind<QLineEdit>(dlg, "Lineed_festerinhalt");
        QTest::keyClicks(edit, QStringLiteral("FIX"));
        DlgFilterTestHilfe::klicke(DlgFilterTestHilfe::kind<QPushButton>(dlg, "But_ok"));
    });
    klickeFilterKnopf(table, 1);
    QVERIFY(gesehen);

    QCOMPARE(table->getString(1, 1), QStringLiteral("1 Filter"));
    // The page's own filter was edited, and the preview shows it at once.
    QCOMPARE(m_seite->getDatenFilter()->getContainerAnzahl(Hersteller, false, false), 1);
    // A fixed content replaces every value of the assigned column, so A and B both become FIX.
    // Column 0 has no attribute and keeps its values.
    QCOMPARE(zeilen(table), (QStringList{QStringLiteral("1|FIX"), QStringLiteral("2|FIX")}));
}

void TestWidCSVImportZuordnung::filterDialogAbbrechenAendertNichts()
{
    seiteMitDatei("1;A\n");
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 0, Artikelnummer);
    bool gesehen = false;
    imDialog<DlgFilter>(this, &gesehen, [](DlgFilter *dlg) {
        // The type is changed and text is typed before the dialog is rejected, so the test fails
        // if the dialog writes to the page's filter while it is being edited.
        DlgFilterTestHilfe::waehleTyp(dlg, DatenFilter::TypFesterInhalt);
        QTest::keyClicks(DlgFilterTestHilfe::kind<QLineEdit>(dlg, "Lineed_festerinhalt"), QStringLiteral("FIX"));
        dlg->reject();
    });
    klickeFilterKnopf(table, 0);
    QVERIFY(gesehen);
    QCOMPARE(table->getString(1, 0), QStringLiteral("Ohne Filter"));
    QCOMPARE(m_seite->getDatenFilter()->getContainerAnzahl(Artikelnummer, false, false), 0);
    QCOMPARE(zeilen(table), QStringList{QStringLiteral("1|A")});

    // A column without attribute has no working filter button.
    gesehen = false;
    imDialog<DlgFilter>(this, &gesehen, [](DlgFilter *) {});
    klickeFilterKnopf(table, 1);
    // Gives a dialog that might be opened through the event loop the chance to appear before the
    // test concludes that none did.
    QCoreApplication::processEvents();
    QVERIFY(!gesehen);
}

void TestWidCSVImportZuordnung::pruefeImport_data()
{
    // The first column selects the steps that pruefeImport() carries out, the second is the
    // expected message. An empty message means that the import may start.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("keine Datei") << "keineDatei" << QStringLiteral("Es ist keine gültige CSV-Datei angegeben.");
    QTest::newRow("alles IGNORIEREN")
        << "nichts"
        << QStringLiteral("Alle Spalten haben derzeit die Zuordnung IGNORIEREN. Um den Import starten zu können, "
                          "müssen erst Spaltenzuweisungen durchgeführt werden.");
    QTest::newRow("Pflichtattribut fehlt, nur das erste zählt")
        << "pflicht"
        << QStringLiteral("Das Attribut \"Hersteller\" wurde keiner Spalte zugewiesen. Für den Import ist dieses "
                          "Attribut allerdings zwingende Voraussetzung.");
    // The second file carries Hersteller and is properly linked through Artikelnummer, yet the
    // import is refused: a mandatory attribute has to be assigned in the first file.
    QTest::newRow("Pflichtattribut nur in der zweiten Datei")
        << "pflichtRechts"
        << QStringLiteral("Das Attribut \"Hersteller\" wurde keiner Spalte zugewiesen. Für den Import ist dieses "
                          "Attribut allerdings zwingende Voraussetzung.");
    QTest::newRow("zweite Datei ohne gemeinsame Spalte")
        << "unverknuepft"
        << QStringLiteral("Die linke und rechte Datei müssen mindestens eine identische Spaltenzuordnung bekommen, "
                          "damit die Datensätze der beiden Dateien verknüpft werden können.");
    // The names are listed by helper column, 1 before 2, although the expression H2+#H1*2 mentions
    // them the other way round. References with and without the leading # are both found.
    QTest::newRow("Filter verweist auf fehlende Hilfsspalte")
        << "hilfsspalte"
        << QStringLiteral("Die Filtereinstellungen der Spalte Menge verweisen auf folgende Attribute, die keiner "
                          "Spalte in der Datei zugeordnet sind:\n\nHilfsspalte 1\nHilfsspalte 2\n");
    QTest::newRow("alles ignoriert, Startzeile 2")
        << "ignoriert"
        << QStringLiteral("Es stehen keine importierbaren Datensätze zur Verfügung. Ein Grund hierfür kann sein, dass "
                          "bei einer Spalte ein Ignorieren-Filter hinterlegt ist. Eventuell ist der Wert 2 für die "
                          "Startzeile nicht korrekt.");
    // Same situation as in the row above, but without an ignoring filter, so the message must not
    // offer that as a reason.
    QTest::newRow("nur Kopfzeile") << "leer"
                                   << QStringLiteral("Es stehen keine importierbaren Datensätze zur Verfügung. Eventuell "
                                                     "ist der Wert 2 für die Startzeile nicht korrekt.");
    QTest::newRow("in Ordnung") << "gut" << QString();
}

void TestWidCSVImportZuordnung::pruefeImport()
{
    QFETCH(QString, fall);
    QFETCH(QString, meldung);

    m_seite->setPflichtAttribute({Artikelnummer, Hersteller});
    // In the case without a file the later steps still run, and the page has to cope with a start
    // line being set while nothing is loaded.
    if (fall != QLatin1String("keineDatei"))
        seiteMitDatei(fall == QLatin1String("leer") ? QByteArray("Nr;Hersteller;Menge\n")
                                                    : QByteArray("Nr;Hersteller;Menge\n1;X;5\n2;Y;7\n"));
    TzTable *table = links(m_seite.get());
    if (fall != QLatin1String("nichts") && fall != QLatin1String("keineDatei")) {
        zuordnen(m_seite.get(), table, 0, Artikelnummer);
        if (fall != QLatin1String("pflicht") && fall != QLatin1String("pflichtRechts"))
            zuordnen(m_seite.get(), table, 1, Hersteller);
        zuordnen(m_seite.get(), table, 2, AttrMenge);
    }
    if (fall == QLatin1String("pflichtRechts") || fall == QLatin1String("unverknuepft")) {
        schreibe(pfad(QStringLiteral("b.csv")), "1;X\n");
        waehleZweiteDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));
        // Only a shared attribute joins the files.
        const bool verknuepft = fall == QLatin1String("pflichtRechts");
        // For "unverknuepft" the second file gets just EanCode, which the first file does not
        // have, so there is no common attribute to join on.
        zuordnen(m_seite.get(), rechts(m_seite.get()), 1, verknuepft ? int(Hersteller) : int(EanCode));
        if (verknuepft)
            zuordnen(m_seite.get(), rechts(m_seite.get()), 0, Artikelnummer);
    }
    if (fall == QLatin1String("hilfsspalte")) {
        auto *container = m_seite->getDatenFilter()->addContainer(AttrMenge, DatenFilter::TypBerechnen);
        // The cast holds because the container was created with TypBerechnen in the statement
        // before.
        static_cast<DatenFilter::FilterBerechnen *>(container->getFilter())->setAusdruck(QStringLiteral("H2+#H1*2"));
    }
    if (fall == QLatin1String("ignoriert"))
        m_seite->getDatenFilter()->addContainer(Hersteller, DatenFilter::TypIgnorieren);
    // Skips the header record. The number also shows up in the messages about missing records,
    // which is why those expect a 2.
    setzeStartzeile(m_seite.get(), 2);

    // Has to exist before checkImport() so that the message boxes of that call are recorded.
    Boxen boxen;
    const bool ergebnis = m_seite->checkImport();
    QCOMPARE(ergebnis, meldung.isEmpty());
    // Compares the complete list, so a second box after the first refusal would fail the test as
    // well.
    QCOMPARE(boxen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!meldung.isEmpty())
        QCOMPARE(boxen.gesehen.first().titel, QStringLiteral("Warnung"));
}

void TestWidCSVImportZuordnung::letztePruefungDerHooks_data()
{
    QTest::addColumn<bool>("antwortDerHooks");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<QString>("warnung");
    // Index of the button to press: 0 continues the import, 1 cancels it, and -1 queues no answer
    // because the row expects no question.
    QTest::addColumn<int>("klick");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<int>("boxen");

    QTest::newRow("Warnung, trotzdem") << true << QString() << QStringLiteral("Achtung") << 0 << true << 1;
    QTest::newRow("Warnung, abgebrochen") << true << QString() << QStringLiteral("Achtung") << 1 << false << 1;
    QTest::newRow("Fehler") << false << QStringLiteral("Geht nicht") << QString() << -1 << false << 1;
    // A refusal without any text still stops the import, but shows no box.
    QTest::newRow("Fehler ohne Text") << false << QString() << QString() << -1 << false << 0;
}

void TestWidCSVImportZuordnung::letztePruefungDerHooks()
{
    QFETCH(bool, antwortDerHooks);
    QFETCH(QString, fehler);
    QFETCH(QString, warnung);
    QFETCH(int, klick);
    QFETCH(bool, ergebnis);
    QFETCH(int, boxen);

    // The pointer is read again after checkImport(), so the page must not have dropped the
    // delegate by then. Nothing in the test deletes it.
    auto *hooks = new PruefDelegate;
    hooks->m_ergebnis = antwortDerHooks;
    hooks->m_fehler = fehler;
    hooks->m_warnung = warnung;
    m_seite->setDelegate(hooks);
    seiteMitDatei("1;5\n");
    zuordnen(m_seite.get(), links(m_seite.get()), 1, AttrMenge);

    Boxen gezeigt;
    if (klick >= 0)
        gezeigt.antworten << klick;
    QCOMPARE(m_seite->checkImport(), ergebnis);
    // The check receives the assigned attributes alone. Column 0 is on IGNORIEREN, and its -1 must
    // not be among them.
    QCOMPARE(hooks->gesehen, QSet<int>{AttrMenge});
    QCOMPARE(gezeigt.gesehen.size(), boxen);
    if (boxen) {
        const TzMeldung::Box &box = gezeigt.gesehen.first();
        QCOMPARE(box.text, warnung.isEmpty() ? fehler : warnung);
        if (!warnung.isEmpty()) {
            QCOMPARE(box.buttons.mid(0, 2), (QStringList{QStringLiteral("&Import trotzdem durchführen"),
                                                         QStringLiteral("&Abbrechen")}));
            // Both Enter and Escape lead to button 1, Abbrechen, so a hasty key press does not
            // start an import that was warned about.
            QCOMPARE(box.defaultButton, 1);
            QCOMPARE(box.escapeButton, 1);
        }
    }
}

void TestWidCSVImportZuordnung::zeilenPruefung()
{
    m_seite->setDelegate(new PruefDelegate);
    seiteMitDatei("Nr;Hersteller;Menge\n1;Acme;5\n2;Bolt;500\n3;Cato;viel\n");
    setzeStartzeile(m_seite.get(), 2);
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 1, Hersteller);
    zuordnen(m_seite.get(), table, 2, AttrMenge);
    // Four records fill rows 2 to 5: the header, Acme with 5, Bolt with 500 and Cato with "viel".
    // The header stays visible although the start line skips it.
    QCOMPARE(zeilen(table).size(), 4);

    // Row 2 is the header record before the start line: never checked.
    QVERIFY(!table->getItem(2, 2)->hasBackgroundColor());
    // A value that passed the check gets neither colour nor button, just like one that was not
    // checked.
    QVERIFY(!table->getItem(3, 2)->hasBackgroundColor());
    QVERIFY(!table->isButton(3, 2));
    QCOMPARE(table->getItem(4, 2)->getBackgroundColor(), QColor(255, 234, 0));
    QVERIFY(table->isButton(4, 2));
    QCOMPARE(table->getItem(5, 2)->getBackgroundColor(), QColor(219, 31, 31));
    QVERIFY(table->isButton(5, 2));
    // Other columns stay as they are.
    QVERIFY(!table->getItem(5, 0)->hasBackgroundColor());
    // Display texts replace the value and show as rich text.
    QVERIFY(table->getItem(3, 1)->isRichText());
    // The item carries the marked-up display text, whereas getString() still returns the value
    // from the file. Code that needs the data must use the latter.
    QCOMPARE(table->getItem(3, 1)->getText(), QStringLiteral("<b>Acme</b>"));
    QCOMPARE(table->getString(3, 1), QStringLiteral("Acme"));
    QVERIFY(!table->getItem(3, 0)->isRichText());

    // The small button tells why.
    auto *delegate = static_cast<TzTableItemDelegate *>(table->itemDelegate());
    Boxen boxen;
    // The button rectangles are in viewport coordinates, so the cells must be scrolled into view
    // before the positions are taken.
    table->scrollToCell(5, 2);
    for (const int row : {4, 5}) {
        const QRect knopf = delegate->getButtonRect(table->model()->index(row, 2));
        QVERIFY(knopf.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, knopf.center());
    }
    // The order follows the clicks: row 4 explains the 500, row 5 the "viel". The box title
    // follows the severity of the status.
    QCOMPARE(boxen.texte(), (QStringList{QStringLiteral("Sehr viel"), QStringLiteral("Keine Zahl")}));
    QCOMPARE(boxen.gesehen.at(0).titel, QStringLiteral("Warnung"));
    QCOMPARE(boxen.gesehen.at(1).titel, QStringLiteral("Fehler"));

    // Moving the column away takes its colours with it.
    zuordnen(m_seite.get(), table, 2, -1);
    QVERIFY(!table->getItem(4, 2)->hasBackgroundColor());
    QVERIFY(!table->isButton(4, 2));
}

void TestWidCSVImportZuordnung::ohneEigeneHooksKeineFarben()
{
    seiteMitDatei("1;Acme;viel\n");
    TzTable *table = links(m_seite.get());
    zuordnen(m_seite.get(), table, 1, Hersteller);
    zuordnen(m_seite.get(), table, 2, AttrMenge);
    // "viel" is the value that PruefDelegate marks as an error. Here no delegate is set, so it has
    // to stay unmarked, and the import check passes without a box.
    for (int col = 0; col < 3; ++col) {
        QVERIFY(!table->getItem(2, col)->hasBackgroundColor());
        QVERIFY(!table->getItem(2, col)->isRichText());
        QVERIFY(!table->isButton(2, col));
    }
    Boxen boxen;
    QVERIFY(m_seite->checkImport());
    QVERIFY(boxen.gesehen.isEmpty());
}

void TestWidCSVImportZuordnung::vorschauNachFehlgeschlagenerPruefung()
{
    QByteArray inhalt;
    for (int i = 1; i <= 250; ++i)
        inhalt += QByteArray::number(i) + ";x\n";
    seiteMitDatei(inhalt);
    TzTable *table = links(m_seite.get());
    scrolleAnsEnde(table);
    // The preview loads the file in portions. After one scroll 200 of the 250 records are there,
    // which leaves a rest to be read after the check.
    QCOMPARE(zeilen(table).size(), 200);

    Boxen boxen;
    // Fails because no column is assigned.
    QVERIFY(!m_seite->checkImport());
    QCOMPARE(boxen.gesehen.size(), 1);
    // Scrolling on after the check continues the file, it does not repeat it.
    for (int i = 0; i < 3; ++i)
        scrolleAnsEnde(table);
    const QStringList gezeigt = zeilen(table);
    QCOMPARE(gezeigt.size(), 250);
    // Every record carries its own number, so a repeated, missing or swapped portion shows up at
    // the exact row.
    for (int i = 0; i < gezeigt.size(); ++i)
        QCOMPARE(gezeigt.at(i), QString::number(i + 1) + QStringLiteral("|x"));
}

void TestWidCSVImportZuordnung::stammDatenQuelle()
{
    auto *hooks = new StammDatenDelegate;
    m_seite->setDelegate(hooks);
    QCOMPARE(hooks->quellen.size(), 1);
    QCOMPARE(m_seite->getDatenFilter()->getStammDatenQuelle().data(), hooks->quellen.at(0));
    // The delegate set the first two keys, and the unused three stay at -1.
    QCOMPARE(m_seite->getDatenFilter()->getStammDatenKeys(), (QList<int>{Artikelnummer, Hersteller, -1, -1, -1}));

    // A new attribute list and an applied format bring new filters; each
    // gets the master data again.
    m_seite->setImportAttribute(hostAttribute());
    QCOMPARE(m_seite->getDatenFilter()->getStammDatenQuelle().data(), hooks->quellen.at(1));
    seiteMitDatei("1;2\n");
    // Applies the page's own current format again. The assignment stays the same, but the filter
    // is replaced.
    m_seite->setImportFormat(m_seite->getImportFormat());
    QCOMPARE(hooks->quellen.size(), 3);
    QCOMPARE(m_seite->getDatenFilter()->getStammDatenQuelle().data(), hooks->quellen.at(2));
    QCOMPARE(m_seite->getDatenFilter()->getStammDatenKeys(), (QList<int>{Artikelnummer, Hersteller, -1, -1, -1}));
}

// The test class with its Q_OBJECT is defined in a .cpp file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestWidCSVImportZuordnung)
#include "tst_widcsvimport_zuordnung.moc"
