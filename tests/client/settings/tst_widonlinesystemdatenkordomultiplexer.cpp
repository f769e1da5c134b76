/*
 * Runs the supplier page of the multiplexer settings through its calls and through clicks on its
 * widgets, and compares rows, messages and bonuses with expected German texts. Before each test
 * init() empties the shared box list, hooks the message boxes and loads a configuration into the
 * KordoSettings singleton, so a page is built only after that. A test hands the page the system
 * data first, then the supplier's settings with the stored bonuses, and reads the outcome back
 * through the page's getters. Boxes raised on the way land in m_boxen, where tests count them and
 * compare their texts.
 */
#include "client/catalogues/comboonlinesystem.h"
#include "client/settings/widonlinesystemdatenkordomultiplexer.h"
#include "protocol/client/kordosettings.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/client/settings/einstellungentesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/csvimporttesthilfe.h"
#include "utils/import/csvimportformat.h"
#include "utils/import/dateicsv.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/views/tztable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using Seite = WidOnlineSystemDatenKordoMultiplexer;
using Links = QList<QPair<int, int>>;
using Boni = QMap<int, Prozent>;

namespace {

// Two delivery charges of the wholesaler and one without an id, and the fee
// names the multiplexer server knows for system kind 7.
const char *const Konfiguration = "<zustellgebuehr id=\"3\" name=\"Paketdienst\"/>"
                                  "<zustellgebuehr id=\"0\" name=\"Ohne Id\"/>"
                                  "<zustellgebuehr id=\"4\" name=\"Abholung\"/>"
                                  "<kordo><multiplexer><onlinesystem typ=\"7\"><zustellgebuehr name=\"Standard\"/>"
                                  "</onlinesystem><onlinesystem typ=\"9\"/><onlinesystem typ=\"25\"/>"
                                  "</multiplexer></kordo>";

// Fees are pairs of fee id and name, links are pairs of delivery charge id and fee id, and
// einspeiser maps a maker's id to its name. The link {3, 1} thus orders charge 3 as the supplier's
// fee 1.
MultiplexerLieferantEinstellungen einstellungen(const QList<QPair<int, QString>> &gebuehren, const Links &links,
                                                const QMap<int, QString> &einspeiser = {},
                                                const QString &hinweis = QString())
{
    MultiplexerLieferantEinstellungen e;
    e.setZustellGebuehren(gebuehren);
    e.setZustellGebuehrLinks(links);
    e.setEinspeiser(einspeiser);
    e.setHinweis(hinweis);
    return e;
}

// The user name is fixed so that storedLinksKeptAndDropped() can check that it comes back from the
// page unchanged. Kind 0 stands for a system that is not used.
OnlineSystemDaten daten(int typ)
{
    OnlineSystemDaten d;
    d.setTyp(typ);
    d.setBenutzername(QStringLiteral("kunde21"));
    return d;
}

// "id label: value/icon/text | ..." per row; icons by name, unnamed ones
// (the empty icon) by number.
QStringList beschreibe(const QList<WidStringComboZuordnung::Zeile> &zeilen)
{
    QStringList liste;
    for (const WidStringComboZuordnung::Zeile &zeile : zeilen) {
        QStringList wahl;
        // The arg() call with two strings fills %2 and %3 in one pass, so a percent sign in an
        // icon name or a text is not taken for a placeholder.
        for (const WidStringComboZuordnung::Auswahl &w : zeile.auswahl)
            wahl << QStringLiteral("%1/%2/%3")
                        .arg(w.wert)
                        .arg(Tz::getIconName(w.icon).isEmpty() ? QString::number(w.icon) : Tz::getIconName(w.icon),
                             w.text);
        liste << QString::number(zeile.id) + QLatin1Char(' ') + zeile.text + QLatin1Char(' ')
                + wahl.join(QStringLiteral(" | "));
    }
    return liste;
}

// The user clicks the tab of that page.
void zeigeTab(QWidget &seite, const char *name)
{
    // Both lookups go by object name, so the names passed here must match those in the page.
    auto *tabs = seite.findChild<QTabWidget *>(QStringLiteral("TabWid"));
    const int index = tabs->indexOf(seite.findChild<QWidget *>(QLatin1String(name)));
    // A real click on the middle of the tab, not setCurrentIndex(). Callers show the page first,
    // so that the tab bar is laid out and the rectangle is usable.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
    // On a mismatch QCOMPARE records the failure and leaves this helper only; the calling test
    // goes on.
    QCOMPARE(tabs->currentIndex(), index);
}

QString system(Seite &seite)
{
    return seite.findChild<QComboBox *>(QStringLiteral("Combo_onlinesystem"))->currentText();
}

} // namespace

// Makes the type known to QVariant for the Links column of inputCheck_data(). The macro has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Links)

// The supplier page of the multiplexer settings: the delivery-charge links a
// system kind offers and which of them are kept, the input check before
// saving, and the target-bonus table with its edit check.
class TestWidOnlineSystemDatenKordoMultiplexer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each test function and, with a data table, around
    // each of its rows; initTestCase() runs once at the start.
    void init();
    void cleanup();

    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once per row.
    void linkRowsBySystemKind_data();
    void linkRowsBySystemKind();
    void storedLinksKeptAndDropped();
    void systemNotUsedDisablesTabs();
    void inputCheck_data();
    void inputCheck();
    void bonusTable();
    void bonusEditChecked_data();
    void bonusEditChecked();
    void bonusCsvImport_data();
    void bonusCsvImport();
    void bonusCsvImportDialog_data();
    void bonusCsvImportDialog();
    void faviconsFromClientStore();

private:
    // The columns of this table are the maker's name (0), the maker's id (1) and the bonus in
    // percent (2).
    static TzTable *tabelle(Seite &seite) { return seite.findChild<TzTable *>(QStringLiteral("Tab_zielbonus")); }
    static void tippeBonus(Seite &seite, int row, const QString &text)
    {
        EinstellungenTest::tippeInZelle(tabelle(seite), row, 2, text);
    }

    // Boxes raised since the last clear(), in order. The hook set in init() fills the list.
    QList<TzMeldung::Box> m_boxen;
    // One folder for the whole run, removed with the test object. The rows of bonusCsvImport()
    // write the same file name in it one after another.
    QTemporaryDir m_ordner;
};

void TestWidOnlineSystemDatenKordoMultiplexer::initTestCase()
{
    // Product and locale are set before the first init(), so they are in place when a
    // configuration is read or a page is built.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    ConfigTest::setupLocale();
}

void TestWidOnlineSystemDatenKordoMultiplexer::init()
{
    m_boxen.clear();
    // Each box is recorded and answered with its escape button, as if the user had dismissed it,
    // so that no test waits for input.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    // The singleton outlives a single test, and inputCheck() loads configurations of its own into
    // it, so the common one is loaded again each time.
    KordoSettings::instance()->setConfiguration(ConfigTest::lies(QString::fromUtf8(Konfiguration)),
                                                TzVersion(59, 0, 0, 0));
    EinstellungenTest::legeFaviconsAb();
}

void TestWidOnlineSystemDatenKordoMultiplexer::cleanup()
{
    // The hook holds a pointer to this object, so it is taken out again after each test, also
    // after a failed one.
    TzMeldung::setBoxHook({});
}

void TestWidOnlineSystemDatenKordoMultiplexer::linkRowsBySystemKind_data()
{
    // The column zeilen holds the expected rows in the form of beschreibe(), legende the icon
    // names expected in the legend. The charge with id 0 appears in none of the rows.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("legende");

    // Kind 7 needs a fee: the supplier's fees, marked by whether the server knows them.
    QTest::newRow("fee required") << 7
                                  << QStringList{"3 Paketdienst bestellen als: -5/1/Nicht verwenden | "
                                                 "1/ok/Standard | 2/fehler/Express | 0/fehler/Gratis",
                                                 "4 Abholung bestellen als: -5/1/Nicht verwenden | "
                                                 "1/ok/Standard | 2/fehler/Express | 0/fehler/Gratis"}
                                  << QStringList{"ok", "fehler"};
    // Kind 25 may order without a fee; its fees are known only when ordering,
    // and the supplier's fee 0 is not offered a second time.
    QTest::newRow("fee optional") << 25
                                  << QStringList{"3 Paketdienst bestellen als: -5/1/Nicht verwenden | "
                                                 "0/ampel_gruen/Ohne Zustellgebühr bestellen | "
                                                 "1/warnung/Standard | 2/warnung/Express",
                                                 "4 Abholung bestellen als: -5/1/Nicht verwenden | "
                                                 "0/ampel_gruen/Ohne Zustellgebühr bestellen | "
                                                 "1/warnung/Standard | 2/warnung/Express"}
                                  << QStringList{"warnung"};
    // Kind 9 has no fees in the configuration, so a charge can only be used (value 0) or not
    // (value -5). Neither choice has a named icon, and the legend stays empty.
    QTest::newRow("no fees") << 9
                             << QStringList{"3 Paketdienst: -5/1/Nicht verwenden | 0/1/Verwenden",
                                            "4 Abholung: -5/1/Nicht verwenden | 0/1/Verwenden"}
                             << QStringList();
}

void TestWidOnlineSystemDatenKordoMultiplexer::linkRowsBySystemKind()
{
    QFETCH(int, typ);
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, legende);

    // Fee id 1 comes twice on purpose: the first name wins, so the rows offer "Standard" and no
    // "Doppelt". Fee 0 is offered for kind 7, while for kind 25 the choice to order without a fee
    // takes its place.
    const QList<QPair<int, QString>> gebuehren{{1, "Standard"}, {2, "Express"}, {0, "Gratis"}, {1, "Doppelt"}};
    // The static overload needs no page: kind, fees and configuration are all it gets.
    const auto ergebnis = Seite::getZustellGebuehrZeilen(typ, gebuehren, KordoSettings::instance()->getConfig());
    QCOMPARE(beschreibe(ergebnis), zeilen);
    // The legend is derived from the finished rows and names an icon once, however often it
    // occurs. For kind 25 it holds "warnung" alone, although the rows also show "ampel_gruen".
    QStringList icons;
    for (const auto &eintrag : Seite::getZustellGebuehrLegende(ergebnis))
        icons << Tz::getIconName(eintrag.first);
    QCOMPARE(icons, legende);

    // The page builds the same rows for a supplier of that kind.
    Seite seite;
    // The kind decides which rows are offered; it is set before the settings, as in the other
    // tests that pass both.
    seite.setOnlineSystemDaten(daten(typ));
    seite.setEinstellungen(einstellungen(gebuehren, {}), {});
    QCOMPARE(beschreibe(seite.getZustellGebuehrZeilen()), zeilen);
}

void TestWidOnlineSystemDatenKordoMultiplexer::storedLinksKeptAndDropped()
{
    Seite seite;
    seite.setOnlineSystemDaten(daten(7));
    // Charge 9 is no longer configured; 4 links to a fee the supplier lacks.
    seite.setEinstellungen(einstellungen({{1, "Standard"}}, {{9, 1}, {4, 8}, {3, 1}}, {}, "  Nur werktags "), {});
    // Of the three links only {3, 1} has both a configured charge and a fee of the supplier.
    // Charge 4 loses its link and does not come back as a "not used" entry either. The hint loses
    // its outer blanks.
    const MultiplexerLieferantEinstellungen e = seite.getEinstellungen();
    QCOMPARE(e.getZustellGebuehrLinks(), (Links{{3, 1}}));
    QCOMPARE(e.getHinweis(), QStringLiteral("Nur werktags"));
    // Only the links and the hint go back.
    QVERIFY(e.getZustellGebuehren().isEmpty());
    QVERIFY(e.getEinspeiserIDs().isEmpty());
    // The system data pass through the page unchanged, and the combo shows the name that belongs
    // to kind 7.
    QCOMPARE(seite.getOnlineSystemDaten().getTyp(), 7);
    QCOMPARE(seite.getOnlineSystemDaten().getBenutzername(), QStringLiteral("kunde21"));
    QCOMPARE(system(seite), OnlineSystemDaten::getTypName(7));
}

void TestWidOnlineSystemDatenKordoMultiplexer::systemNotUsedDisablesTabs()
{
    // With kind 0 the check passes without a box, although charges and a fee exist and nothing is
    // linked. A used kind would be refused in that state, see the row "no link" in
    // inputCheck_data().
    Seite seite;
    seite.setOnlineSystemDaten(daten(0));
    seite.setEinstellungen(einstellungen({{1, "Standard"}}, {}, {{35, "Bremsen"}}), {});
    QVERIFY(!seite.findChild<QTabWidget *>(QStringLiteral("TabWid"))->isEnabled());
    QCOMPARE(system(seite), QStringLiteral("Nicht verwenden"));
    QVERIFY(seite.checkEingaben(QStringLiteral("Teilegroß")));
    QVERIFY(m_boxen.isEmpty());

    // A fresh page with only the system data set: the kind alone enables the tabs.
    Seite aktiv;
    aktiv.setOnlineSystemDaten(daten(7));
    QVERIFY(aktiv.findChild<QTabWidget *>(QStringLiteral("TabWid"))->isEnabled());
}

void TestWidOnlineSystemDatenKordoMultiplexer::inputCheck_data()
{
    // The column gespeichert is the expected result of checkEingaben(): true lets the supplier be
    // saved, false goes with one error box.
    QTest::addColumn<QString>("konfiguration");
    QTest::addColumn<int>("typ");
    QTest::addColumn<Links>("links");
    QTest::addColumn<bool>("gespeichert");

    const QString konfiguration = QString::fromUtf8(Konfiguration);
    // One linked charge is enough; charge 3 has no link here.
    QTest::newRow("linked") << konfiguration << 7 << Links{{4, 2}} << true;
    // A link to NichtVerwenden is present in the list but does not count as an assignment.
    QTest::newRow("only 'not used'") << konfiguration << 7 << Links{{3, Seite::NichtVerwenden}} << false;
    QTest::newRow("no link") << konfiguration << 25 << Links() << false;
    // For a kind without fees the value 0 means "used", so this link does count.
    QTest::newRow("used without fees") << konfiguration << 9 << Links{{3, 0}} << true;
    // Nothing to link: without charges in the configuration, or a kind that
    // needs fees for a supplier without any, the supplier stays savable.
    QTest::newRow("no delivery charges configured")
        << QStringLiteral("<kordo><multiplexer><onlinesystem typ=\"7\"/></multiplexer></kordo>") << 7 << Links()
        << true;
    // inputCheck() recognises this row by its name and then passes no fees, so the name must be
    // the same in both places.
    QTest::newRow("supplier without fees") << konfiguration << 7 << Links() << true;
}

void TestWidOnlineSystemDatenKordoMultiplexer::inputCheck()
{
    QFETCH(QString, konfiguration);
    QFETCH(int, typ);
    QFETCH(Links, links);
    QFETCH(bool, gespeichert);

    // Replaces the configuration from init() before the page is built, since one row needs one
    // without delivery charges.
    KordoSettings::instance()->setConfiguration(ConfigTest::lies(konfiguration), TzVersion(59, 0, 0, 0));
    EinstellungenTest::legeFaviconsAb();
    const QList<QPair<int, QString>> gebuehren =
        QByteArray(QTest::currentDataTag()) == "supplier without fees" ? QList<QPair<int, QString>>()
                                                                        : QList<QPair<int, QString>>{{1, "A"}, {2, "B"}};
    Seite seite;
    seite.setOnlineSystemDaten(daten(typ));
    seite.setEinstellungen(einstellungen(gebuehren, links), {});
    // The argument is the supplier's name, which the error text below repeats.
    QCOMPARE(seite.checkEingaben(QStringLiteral("Teilegroß")), gespeichert);
    if (gespeichert) {
        QVERIFY(m_boxen.isEmpty());
        return;
    }
    // Exactly one box: the check stops with a single message, even though two charges are without
    // a fee.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Beim Lieferanten Teilegroß muss mindestens eine Zustellgebühr zugewiesen werden."));
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusTable()
{
    // A supplier without makers has nothing to give a bonus for, so the group stays hidden.
    Seite ohne;
    ohne.setOnlineSystemDaten(daten(7));
    ohne.setEinstellungen(einstellungen({}, {}), {});
    ohne.show();
    zeigeTab(ohne, "tab_lieferanteneinstellungen");
    // Shows that the tab's content is really on screen; otherwise the hidden group below would
    // prove nothing, as children of a hidden page are never visible.
    QVERIFY(ohne.findChild<QWidget *>(QStringLiteral("MultiplexerLieferantenEinstellungen"))->isVisible());
    QVERIFY(!ohne.findChild<QGroupBox *>(QStringLiteral("Group_zielbonus"))->isVisible());

    Seite seite;
    seite.resize(484, 245);
    seite.setOnlineSystemDaten(daten(7));
    // Makers 2 and 7 have no stored bonus, and the stored bonus for 99 has no maker. Both cases
    // are checked below.
    seite.setEinstellungen(einstellungen({{1, "Standard"}}, {{3, 1}}, {{35, "Zeta Bremsen"}, {2, "Alpha Filter"}, {7, "Mitte"}}),
                           {{35, Prozent(2.5)}, {99, Prozent(4.0)}});
    seite.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seite));
    zeigeTab(seite, "tab_lieferanteneinstellungen");
    auto *gruppe = seite.findChild<QGroupBox *>(QStringLiteral("Group_zielbonus"));
    QVERIFY(gruppe->isVisible());
    QCOMPARE(gruppe->title(), QStringLiteral("Zielboni für Hersteller (nur an dieser Arbeitsstation)"));
    auto *knopf = seite.findChild<QPushButton *>(QStringLiteral("But_zielbonus_import"));
    QVERIFY(knopf->isVisible());
    QCOMPARE(knopf->text(), QStringLiteral("Zielboni von CSV-Datei importieren..."));
    // In a dialog Qt lets the Enter key press a default button. With both properties off, Enter
    // after typing a bonus does not start an import.
    QVERIFY(!knopf->isDefault() && !knopf->autoDefault());
    // Equal cache keys mean that both icons share the same data; the pixels are not compared.
    QCOMPARE(knopf->icon().cacheKey(), Tz::getIcon(Tz::IconImport).cacheKey());
    TzTable *t = tabelle(seite);
    QCOMPARE(t->rowCount(), 3);
    QStringList zeilen;
    for (int row = 0; row < t->rowCount(); ++row)
        zeilen << QStringLiteral("%1|%2|%3").arg(t->getString(row, 0)).arg(t->getInteger(row, 1)).arg(
                      t->getProzent(row, 2).toDouble());
    // Sorted by maker; a bonus for a data supplier the supplier lacks is ignored.
    QCOMPARE(zeilen, (QStringList{"Alpha Filter|2|0", "Mitte|7|0", "Zeta Bremsen|35|2.5"}));
    // The result has one entry for each maker in the table, in ascending order because it is a
    // QMap. The entry for 99 is gone.
    QCOMPARE(seite.getZielBoni().keys(), (QList<int>{2, 7, 35}));
    QCOMPARE(seite.getZielBoni().value(35).toDouble(), 2.5);
    // A maker without a stored bonus yields a valid 0 %, not an invalid percentage.
    QVERIFY(seite.getZielBoni().value(2).isValid());
    WidgetEingabe::bild(&seite, QStringLiteral("widonlinesystemdatenkordomultiplexer"));

    // After an import the column is read again.
    seite.setZielBoni({{2, Prozent(1.25)}});
    // The new map replaces the whole column: maker 2 gets 1.25, and maker 35, which it does not
    // name, drops from 2.5 to 0.
    QCOMPARE(seite.getZielBoni().value(2).toDouble(), 1.25);
    QCOMPARE(seite.getZielBoni().value(35).toDouble(), 0.0);
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusEditChecked_data()
{
    // The column wert is the bonus expected after the edit. For a refused input that is the stored
    // 2.5, so the old value must come back.
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<double>("wert");
    // Both ends of the range, 0 and 100, are accepted; 100,01 and -1 lie just outside.
    QTest::newRow("100") << "100" << true << 100.0;
    QTest::newRow("decimal comma") << "3,75" << true << 3.75;
    QTest::newRow("0") << "0" << true << 0.0;
    QTest::newRow("100,01") << "100,01" << false << 2.5;
    QTest::newRow("-1") << "-1" << false << 2.5;
    // The cell's editor takes no letters; what is left is empty, which reads 0 %.
    QTest::newRow("letters") << "viel" << true << 0.0;
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusEditChecked()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, angenommen);
    QFETCH(double, wert);

    Seite seite;
    seite.setOnlineSystemDaten(daten(7));
    // A single maker, so its bonus is in row 0.
    seite.setEinstellungen(einstellungen({}, {}, {{35, "Bremsen"}}), {{35, Prozent(2.5)}});
    seite.show();
    // The typed keys need a window with keyboard focus, hence the wait until the page is active.
    QApplication::setActiveWindow(&seite);
    QVERIFY(QTest::qWaitForWindowActive(&seite));
    zeigeTab(seite, "tab_lieferanteneinstellungen");
    tippeBonus(seite, 0, eingabe);
    QCOMPARE(seite.getZielBoni().value(35).toDouble(), wert);
    QCOMPARE(m_boxen.size(), angenommen ? 0 : 1);
    if (!angenommen)
        QCOMPARE(m_boxen.first().text,
                 QStringLiteral("Es muss ein gültiger Prozentwert zwischen 0% und 100% eingegeben werden."));
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusCsvImport_data()
{
    // The column anzahl is the expected return value, with -1 for an import that did not start.
    // The column boni lists "id=bonus" for the three makers after the import.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("beideSpalten");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("boni");

    // Header line, then id;bonus. 35 twice: the later value stays, both count.
    QTest::newRow("several") << QByteArray("Id;Bonus\n35;2,5\n2;1.25%\n35;4\n")
                             << true << 3 << "Es wurden 3 Zielboni importiert." << "2=1.25 7=0 35=4";
    // A single bonus has its own wording. Makers that the file does not name keep their value,
    // here 35 with 1.
    QTest::newRow("one") << QByteArray("Id;Bonus\n7;100\n") << true << 1
                         << "Es wurde ein Zielbonus erfolgreich importiert." << "2=0 7=100 35=1";
    // Above 100 %, below 0 %, no number, an id the supplier lacks, an id that is no number.
    QTest::newRow("none taken") << QByteArray("Id;Bonus\n7;150\n7;-1\n7;viel\n99;5\nx;5\n") << true << 0
                                << "Es wurde kein Zielbonus importiert." << "2=0 7=0 35=1";
    // With only the id column assigned nothing is read, and the bonuses stay as they were.
    QTest::newRow("column missing")
        << QByteArray("Id;Bonus\n7;5\n") << false << -1
        << "Um einen Import aus einer CSV-Datei zu starten, müssen beide Spalten zugewiesen werden."
        << "2=0 7=0 35=1";
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusCsvImport()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, beideSpalten);
    QFETCH(int, anzahl);
    QFETCH(QString, meldung);
    QFETCH(QString, boni);

    QVERIFY(m_ordner.isValid());
    // WriteOnly truncates the file, so nothing of the previous row's content is left.
    QFile datei(m_ordner.filePath(QStringLiteral("zielboni.csv")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(csv);
    // Closing writes out the buffered data before the reader opens the file by its name.
    datei.close();
    CSVImportFormat format;
    format.ersteDatei = datei.fileName();
    format.trenner = QLatin1Char(';');
    format.begrenzer = QLatin1Char('"');
    format.startZeile = 1;
    // Each pair is the column in the file, counted from 0, and the attribute it feeds.
    format.spaltenListe = {{0, Seite::ImportEinspeiserId}};
    if (beideSpalten)
        format.spaltenListe.append({1, Seite::ImportBonus});
    DateiCSV leser(format);

    Seite seite;
    seite.setOnlineSystemDaten(daten(7));
    seite.setEinstellungen(einstellungen({}, {}, {{35, "Bremsen"}, {2, "Filter"}, {7, "Mitte"}}),
                           {{35, Prozent(1.0)}});
    // The import reports its outcome itself: one box titled "Information" in each row, even when
    // no bonus was taken.
    QCOMPARE(seite.importiereZielBoni(leser), anzahl);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Information"));
    QCOMPARE(m_boxen.first().text, meldung);
    QStringList werte;
    const Boni ergebnis = seite.getZielBoni();
    // QMap iterates by ascending key, which gives the joined text a fixed order such as "2=1.25
    // 7=0 35=4".
    for (auto it = ergebnis.cbegin(); it != ergebnis.cend(); ++it)
        werte << QStringLiteral("%1=%2").arg(it.key()).arg(it.value().toDouble());
    QCOMPARE(werte.join(QLatin1Char(' ')), boni);
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusCsvImportDialog_data()
{
    // The column aktion steers the steps in the dialog: "eine Spalte" leaves the bonus column out,
    // "abbrechen" clicks cancel, and other text imports normally.
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QString>("boni");
    QTest::addColumn<bool>("formatGespeichert");

    // The file has three data lines, but 99 is no maker of this supplier, so 2 are counted: 35
    // gets 12 and 7 gets 3.5.
    QTest::newRow("imported") << "importieren" << QStringList{"Es wurden 2 Zielboni importiert."}
                              << "2=0 7=3.5 35=12" << true;
    // Both columns are mandatory in the dialog: it names the missing one and
    // stays open until the user gives up.
    QTest::newRow("bonus column unassigned")
        << "eine Spalte"
        << QStringList{"Das Attribut \"Bonus\" wurde keiner Spalte zugewiesen. Für den Import ist dieses Attribut "
                       "allerdings zwingende Voraussetzung."}
        << "2=0 7=0 35=1" << false;
    // Cancelling gives no message, changes no bonus and keeps no format.
    QTest::newRow("cancelled") << "abbrechen" << QStringList() << "2=0 7=0 35=1" << false;
}

void TestWidOnlineSystemDatenKordoMultiplexer::bonusCsvImportDialog()
{
    QFETCH(QString, aktion);
    QFETCH(QStringList, meldungen);
    QFETCH(QString, boni);
    QFETCH(bool, formatGespeichert);
    namespace CSV = CSVImportTestHilfe;

    KordoSettings *settings = KordoSettings::instance();
    // The singleton may still hold the format of an earlier row. Storing an empty document lets
    // the isNull() check at the end speak for this run alone.
    settings->setCSVImportFormat(QStringLiteral("Zielbonus"), QDomDocument());
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("boni.csv"));
    // A header line, then maker id and bonus; 99 is not among the supplier's makers.
    CSV::schreibe(pfad, "Einspeiser;Bonus\n35;12\n99;5\n7;3,5\n");

    Seite seite;
    seite.setOnlineSystemDaten(daten(7));
    seite.setEinstellungen(einstellungen({}, {}, {{35, "Bremsen"}, {2, "Filter"}, {7, "Mitte"}}),
                           {{35, Prozent(1.0)}});
    EinstellungenTest::zeige(seite);
    zeigeTab(seite, "tab_lieferanteneinstellungen");

    bool gesehen = false;
    QStringList attribute;
    // The steps are handed over before the click further down that opens the dialog. The flag
    // gesehen, checked after that click, tells whether the dialog appeared at all.
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        // Only the two attributes of the bonus import are collected, in the order in which the
        // dialog offers them.
        for (const ImportAttribut &attribut : dlg->getSeite()->getImportAttribute())
            if (attribut.id == Seite::ImportEinspeiserId || attribut.id == Seite::ImportBonus)
                attribute << attribut.bezeichnung;
        CSV::waehleDatei(dlg, pfad);
        CSV::setzeStartzeile(dlg, 2);
        CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 0, Seite::ImportEinspeiserId);
        // The cancelled run assigns both columns too, which shows that a complete assignment
        // changes nothing until the import button is clicked.
        if (aktion != QLatin1String("eine Spalte"))
            CSV::zuordnen(dlg->getSeite(), CSV::links(dlg), 1, Seite::ImportBonus);
        auto *knopf = CSV::kind<QPushButton>(dlg, aktion == QLatin1String("abbrechen") ? "But_abbrechen"
                                                                                      : "But_importieren");
        QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    });
    auto *knopf = seite.findChild<QPushButton *>(QStringLiteral("But_zielbonus_import"));
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    QVERIFY(gesehen);
    // The attributes offered, sorted by caption.
    QCOMPARE(attribute, (QStringList{"Bonus", "Einspeiser-ID"}));

    QStringList texte;
    for (const TzMeldung::Box &box : qAsConst(m_boxen))
        texte << box.text;
    // Comparing the whole list checks number, order and wording of the boxes at once; for the
    // cancelled run it has to be empty.
    QCOMPARE(texte, meldungen);
    QStringList werte;
    const Boni ergebnis = seite.getZielBoni();
    for (auto it = ergebnis.cbegin(); it != ergebnis.cend(); ++it)
        werte << QStringLiteral("%1=%2").arg(it.key()).arg(it.value().toDouble());
    QCOMPARE(werte.join(QLatin1Char(' ')), boni);

    // The format is stored under this key only when the import went through, not after a cancel or
    // a refused assignment.
    const QDomDocument format = settings->getCSVImportFormat(QStringLiteral("Zielbonus"));
    QCOMPARE(!format.isNull(), formatGespeichert);
    // The second part needs a kept format, so the other rows end here.
    if (!formatGespeichert)
        return;
    QCOMPARE(format.documentElement().attribute(QStringLiteral("erste_datei")), pfad);

    // The next import starts from the kept set-up: same file, same columns.
    m_boxen.clear();
    // Reset so that the second check of the flag speaks for the second dialog.
    gesehen = false;
    QMap<int, int> spalten;
    QString datei;
    CSV::imDialog<DlgCSVImport>(this, &gesehen, [&](DlgCSVImport *dlg) {
        // This time the test assigns nothing itself, so file and columns can only come from the
        // kept format. They are read before the click on cancel closes the dialog.
        spalten = dlg->getSeite()->getZuordnungLinks();
        datei = dlg->getImportFormat().documentElement().attribute(QStringLiteral("erste_datei"));
        auto *abbrechen = CSV::kind<QPushButton>(dlg, "But_abbrechen");
        QTest::mouseClick(abbrechen, Qt::LeftButton, Qt::NoModifier, abbrechen->rect().center());
    });
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, knopf->rect().center());
    QVERIFY(gesehen);
    // This map runs from attribute to column, the reverse of the pairs in
    // CSVImportFormat::spaltenListe.
    QCOMPARE(spalten, (QMap<int, int>{{Seite::ImportEinspeiserId, 0}, {Seite::ImportBonus, 1}}));
    QCOMPARE(datei, pfad);
    QVERIFY(m_boxen.isEmpty());
}

void TestWidOnlineSystemDatenKordoMultiplexer::faviconsFromClientStore()
{
    // The kinds of the configuration have no logo of their own: their
    // favicons come from the client's store, through the page's worker.
    KordoSettings::instance()->clearFavicons();
    // init() has already stored icons, so the store is emptied first and filled again in blue; the
    // colour then shows that the page uses the new ones.
    EinstellungenTest::legeFaviconsAb(Qt::blue);
    // Built after the store is filled. The combo gets its icons without any system data or
    // settings being set.
    Seite seite;
    auto *combo = seite.findChild<ComboOnlineSystem *>(QStringLiteral("Combo_onlinesystem"));
    // The icons arrive some time after the page is built, so the condition is tried again while
    // the event loop runs, until it holds or the time limit is reached.
    QTRY_VERIFY(combo->hasFavicon(7) && combo->hasFavicon(9) && combo->hasFavicon(25));
    const TzImage bild = combo->getFavicon(25);
    QCOMPARE(bild.size(), QSize(16, 16));
    // The pixel at (8, 8) lies in the middle of the 16 x 16 image, away from its edges.
    QCOMPARE(bild.pixelColor(8, 8), QColor(Qt::blue));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, as done below.
QTEST_MAIN(TestWidOnlineSystemDatenKordoMultiplexer)
#include "tst_widonlinesystemdatenkordomultiplexer.moc"
