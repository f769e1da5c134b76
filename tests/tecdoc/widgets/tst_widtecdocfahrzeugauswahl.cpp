/*
 * Drives the vehicle finder widget with simulated keys and clicks against a catalogue test server,
 * then checks rows, columns, selection, signals and the number of requests sent. Each run of a
 * test is framed by init() and cleanup() on the shared m_lauf, and apart from form(), which builds
 * the bare widget, the tests get a Finder that bundles widget, tables, search line and connector.
 * Makers and models fill the left table; a model picked by click, arrow key or a filter that
 * leaves one row loads the vehicles table. Tests of failures swap the server's answer to
 * getLinkageTargets, and those that go on to a recovery put the normal one back first.
 */
#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"

#include "tecdoc/widgets/combotecdocfahrzeugtyp.h"
#include "tests/support/wartenstopp.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

using namespace FahrzeugTestHilfe;

// The vehicle finder against the catalogue test server: maker/model lists per
// vehicle type, the full-text filter, the vehicles list, keyboard and
// selection, driven as a user drives them.
class TestWidTecDocFahrzeugAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void herstellerModelleProTyp();
    void typAusEinstellungen();
    void herstellerFehlerVersuchtWieder();
    void modellFehlerZeigtGeladenes();
    void volltextSuche_data();
    void volltextSuche();
    void sortierenBehaeltFilter();
    void fahrzeugSpalten();
    void nutzfahrzeugSpalten();
    void ohneZeileKeinFahrzeug();
    void fahrzeugeNichtLadbar();
    void fahrzeugeNichtMehrGewartet();
    void auswahlPerDoppelklick();
    void returnTaste();
    void pfeilTasten();
    void codeFilter_data();
    void codeFilter();
    void ohneConnector();

private:
    // With verbinden false the widget starts without a connector, so a test can change the
    // connector's settings first and then attach it with setConnector().
    Finder finder(bool anzeigen = true, bool verbinden = true) { return Finder(m_lauf.katalog, anzeigen, verbinden); }
    // Model-series lists and vehicle lists the server was asked for.
    int modellAnfragen() const;
    int fahrzeugAnfragen() const;

    // Must stay declared before m_katalog, which is a reference into it: members are initialised
    // in the order of their declaration.
    Testlauf m_lauf;
    Katalog &m_katalog = m_lauf.katalog;
};

namespace {

// Joins maker and model with a blank, in the table's present order, and leaves out rows hidden by
// the filter. An entry reads like "VW GOLF IV (1J1)".
QStringList sichtbareZeilen(const TzTable *tab)
{
    QStringList zeilen;
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (!tab->isRowHidden(row))
            zeilen << tab->getString(row, 2) + QLatin1Char(' ') + tab->getString(row, 3);
    }
    return zeilen;
}

// Searches hidden rows too and gives the first row with exactly this model text, or -1. The number
// holds only until the table is sorted or filled again.
int zeileVon(const TzTable *tab, const QString &modell)
{
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (tab->getString(row, 3) == modell)
            return row;
    }
    return -1;
}

// The default column is 2 because the two id columns before it are hidden and have no area to
// click. The rectangle is in viewport coordinates, so the click has to go to the viewport and not
// to the table itself.
void klickeZeile(TzTable *tab, int row, int column = 2)
{
    aktivieren(tab);
    const QRect zelle = tab->visualRect(tab->getModel()->index(row, column));
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
}

// The order is that of loading, not of the alphabet, and tests rely on it: row 2 is the Alfa
// Romeo, row 3 the Golf IV, and the first two entries are all the models of the first maker.
const QStringList alleModelle{ "AUDI A4 B5 (8D2)",    "AUDI A3 (8L1)",      "ALFA ROMEO 156 (932)",
                               "VW GOLF IV (1J1)",    "VW GOLF VI (5K1)",   "VW PASSAT B5 (3B2, 3B5)" };

} // namespace

void TestWidTecDocFahrzeugAuswahl::initTestCase()
{
    // If the start fails here, Qt Test runs none of the test functions, so they need no check of
    // their own for a running server.
    QVERIFY2(m_lauf.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestWidTecDocFahrzeugAuswahl::init()
{
    m_lauf.beginne();
}

// Runs after the test function has returned, so its local Finder with widget and connector is
// already gone. A text from beende() fails the test even if all its own checks passed.
void TestWidTecDocFahrzeugAuswahl::cleanup()
{
    const QString fehler = m_lauf.beende();
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

// Makers and models come through the same server function, so the calls are told apart by their
// parameters. Adding the bool counts 1 for each match. Tests compare absolute numbers, so the
// recorded calls have to start at zero for each test.
int TestWidTecDocFahrzeugAuswahl::modellAnfragen() const
{
    int anzahl = 0;
    for (const auto &a : m_katalog.server.aufrufe(QStringLiteral("getLinkageTargets")))
        anzahl += a.parameter.contains(QStringLiteral("includeVehicleModelSeriesFacets"));
    return anzahl;
}

int TestWidTecDocFahrzeugAuswahl::fahrzeugAnfragen() const
{
    int anzahl = 0;
    // Vehicles can be asked for by model series or by their own ids. The two checks are joined
    // with "or", so a call that carries both parameters still counts once.
    for (const auto &a : m_katalog.server.aufrufe(QStringLiteral("getLinkageTargets")))
        anzahl += a.parameter.contains(QStringLiteral("vehicleModelSeriesIds"))
                  || a.parameter.contains(QStringLiteral("linkageTargetIds"));
    return anzahl;
}

// The widget is never shown here, so the checks use isHidden(): isVisible() would be false for
// every child of an unshown window and prove nothing.
void TestWidTecDocFahrzeugAuswahl::form()
{
    WidTecDocFahrzeugAuswahl w;
    QCOMPARE(w.size(), QSize(349, 277));
    QVERIFY(!w.getConnector());

    auto *hinweise = w.findChild<QGroupBox *>(QStringLiteral("Group_identifikationshinweise"));
    QCOMPARE(hinweise->title(), QStringLiteral("Hinweise zur Identifikation"));
    QVERIFY(hinweise->isHidden());
    QVERIFY(w.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten_identifikationshinweise_links")));
    QVERIFY(w.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten_identifikationshinweise_rechts")));
    auto *splitter = w.findChild<QSplitter *>(QStringLiteral("Splitter"));
    QVERIFY(!splitter->childrenCollapsible());
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->sizePolicy().verticalStretch(), 1);
    QCOMPARE(w.findChild<QGroupBox *>(QStringLiteral("Group_hersteller_modell"))->title(),
             QStringLiteral("Hersteller und Modelle"));
    auto *typen = w.findChild<QGroupBox *>(QStringLiteral("Group_typen"));
    QCOMPARE(typen->title(), QStringLiteral("Typen"));
    QVERIFY(typen->isHidden());

    auto *combo = w.findChild<ComboTecDocFahrzeugTyp *>(QStringLiteral("Combo_fahrzeugtyp"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Fahrzeuge:"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("label"))->buddy(), combo);
    auto *code = w.findChild<QPushButton *>(QStringLiteral("But_code"));
    QCOMPARE(code->text(), QStringLiteral("&Code-Eingabe..."));
    // In a dialog an auto-default button would react to Return, the key that in the search line
    // moves on to the vehicles (see returnTaste()).
    QVERIFY(!code->isDefault());
    QVERIFY(!code->autoDefault());
    auto *loeschen = w.findChild<QToolButton *>(QStringLiteral("But_code_loeschen"));
    QVERIFY(loeschen->text().isEmpty());
    QVERIFY(!loeschen->icon().isNull());
    // No code has been set yet, so there is nothing to delete.
    QVERIFY(!loeschen->isEnabled());
    auto *lbl = w.findChild<QLabel *>(QStringLiteral("Lblf_hersteller"));
    QCOMPARE(lbl->text(), QStringLiteral("&Volltextsuche:"));
    QCOMPARE(lbl->buddy(), w.findChild<QLineEdit *>(QStringLiteral("Lineed_suche")));
    QCOMPARE(w.findChild<QWidget *>(QStringLiteral("widget"))->sizePolicy().horizontalStretch(), 1);

    auto *hm = w.findChild<TzTable *>(QStringLiteral("Tab_hersteller_modelle"));
    auto *fz = w.findChild<TzTable *>(QStringLiteral("Tab_fahrzeuge"));
    // The position of each column is part of the contract: the other tests read cells by number,
    // for example 0 for the maker id and 4 for the search text.
    const QStringList hmNamen{ "Hersteller-ID", "Modell-ID", "Hersteller", "Modell", "Suchtext (intern)" };
    const QList<int> hmTypen{ TzItem::TypInteger, TzItem::TypInteger, TzItem::TypString, TzItem::TypString,
                              TzItem::TypString };
    QCOMPARE(hm->columnCount(), hmNamen.size());
    for (int c = 0; c < hmNamen.size(); ++c) {
        QCOMPARE(hm->getModel()->getColumnName(c), hmNamen.at(c));
        QCOMPARE(hm->getColumnType(c), hmTypen.at(c));
        // The ids and the search text stay readable through the table although the user does not
        // see them.
        QCOMPARE(hm->isColumnHidden(c), c == 0 || c == 1 || c == 4);
    }
    // "Leistung" stands twice on purpose of the layout: column 4 shows kW and column 5 PS. A
    // lookup by caption would therefore be ambiguous, and the columns are addressed by number.
    const QStringList fzNamen{ "Fahrzeug-ID", "Typ",       "Ab Baujahr", "Bis Baujahr", "Leistung",
                               "Leistung",    "Hubraum",   "Zylinder",   "Ventile",     "Kraftstoff",
                               "Motor",       "Motorcodes", "Achsen",    "Tragfähigkeit", "Konstruktionstyp" };
    const QList<int> fzTypen{ TzItem::TypString,  TzItem::TypString,  TzItem::TypDatum,   TzItem::TypDatum,
                              TzItem::TypInteger, TzItem::TypInteger, TzItem::TypInteger, TzItem::TypInteger,
                              TzItem::TypInteger, TzItem::TypString,  TzItem::TypString,  TzItem::TypString,
                              TzItem::TypString,  TzItem::TypMenge,   TzItem::TypString };
    QCOMPARE(fz->columnCount(), fzNamen.size());
    for (int c = 0; c < fzNamen.size(); ++c) {
        QCOMPARE(fz->getModel()->getColumnName(c), fzNamen.at(c));
        QCOMPARE(fz->getColumnType(c), fzTypen.at(c));
    }
    QVERIFY(fz->isColumnHidden(0));
    for (TzTable *tab : { hm, fz }) {
        QVERIFY(tab->verticalHeader()->isHidden());
        QVERIFY(tab->isSortingEnabled());
        QVERIFY(!tab->showGrid());
        QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(tab->rowCount(), 0);
    }
    // With no rows in the vehicles table there is no current one, and the answer is an invalid id
    // rather than a default vehicle.
    QVERIFY(!w.getSelectedFahrzeugID().isValid());
}

void TestWidTecDocFahrzeugAuswahl::herstellerModelleProTyp()
{
    Finder f = finder();
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), alleModelle);
    // Makers once, then one model request per maker.
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getLinkageTargets")), 4);
    QCOMPARE(modellAnfragen(), 3);
    // Row 3 is the Golf IV: 121 is the id of its maker, 5164 that of the model.
    QCOMPARE(f.herstellerModelle->getInteger(3, 0), 121);
    QCOMPARE(f.herstellerModelle->getInteger(3, 1), 5164);
    // The search text is maker plus model in capitals without blanks: "VW" and "GOLF IV (1J1)"
    // give "VWGOLFIV(1J1)". This is why the filter can ignore case and blanks in what the user
    // types.
    QCOMPARE(f.herstellerModelle->getString(3, 4), QStringLiteral("VWGOLFIV(1J1)"));
    QCOMPARE(f.herstellerModelle->getString(2, 4), QStringLiteral("ALFAROMEO156(932)"));
    QVERIFY(f.typen->isHidden());
    // Filling the list must not make a row current, since that would load vehicles nobody asked
    // for.
    QCOMPARE(f.herstellerModelle->currentRow(), -1);
    WidgetEingabe::bild(f.widget.get(), QStringLiteral("widtecdocfahrzeugauswahl"));

    // The user switches to commercial vehicles and back: each type is loaded once.
    auto *combo = f.widget->findChild<ComboTecDocFahrzeugTyp *>(QStringLiteral("Combo_fahrzeugtyp"));
    // The arrow keys change the type only while the combo box has the focus, so it is set before
    // the first key.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->getTyp(), TecDocFahrzeug::NKW);
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), (QStringList{ "MAN TGA", "MERCEDES-BENZ ACTROS" }));
    QCOMPARE(m_katalog.server.letzterAufruf().parameter.value("linkageTargetType").toString(), QStringLiteral("O"));
    // Taken once both types have been loaded. The switches that follow must be served from the
    // lists already held, so the total has to be the same at the end.
    const int anfragen = m_katalog.server.anzahlAufrufe();
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), alleModelle);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(sichtbareZeilen(f.herstellerModelle).size(), 2);
    QCOMPARE(m_katalog.server.anzahlAufrufe(), anfragen);

    // A new connector while no vehicles are shown shows the list again, unasked.
    auto zweiter = m_katalog.connector();
    // The second connector brings no lists of its own, yet the total of requests stays as it was:
    // the lists belong to the widget and outlive a change of connector.
    f.widget->setConnector(zweiter.get());
    QCOMPARE(m_katalog.server.anzahlAufrufe(), anfragen);
    QCOMPARE(f.widget->getConnector(), zweiter.get());
}

void TestWidTecDocFahrzeugAuswahl::typAusEinstellungen()
{
    // Connected by hand, because the widget takes the vehicle type from the settings at the moment
    // setConnector() is called; a value set later would come too late.
    Finder f = finder(true, false);
    f.connector->getSettings()->setFahrzeugTyp(1);
    f.widget->setConnector(f.connector.get());
    QCOMPARE(f.widget->findChild<ComboTecDocFahrzeugTyp *>()->getTyp(), TecDocFahrzeug::NKW);
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), (QStringList{ "MAN TGA", "MERCEDES-BENZ ACTROS" }));

    // While vehicles are shown, a later connector keeps the finder's state.
    klickeZeile(f.herstellerModelle, 0);
    QCOMPARE(f.fahrzeuge->rowCount(), 2);
    // The setting now contradicts what is on screen. If setConnector() read it again here, the
    // type would jump back and the two vehicles would be lost.
    f.connector->getSettings()->setFahrzeugTyp(0);
    f.widget->setConnector(f.connector.get());
    QCOMPARE(f.widget->findChild<ComboTecDocFahrzeugTyp *>()->getTyp(), TecDocFahrzeug::NKW);
    QCOMPARE(f.fahrzeuge->rowCount(), 2);
}

void TestWidTecDocFahrzeugAuswahl::herstellerFehlerVersuchtWieder()
{
    // The normal responder is kept and copied into the lambda, so requests other than the one
    // meant to fail still get their usual answer.
    const TestTecDocServer::Beantworter katalog = m_katalog.server.getBeantworter(QStringLiteral("getLinkageTargets"));
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [katalog](const QJsonObject &p) {
        if (p.contains(QStringLiteral("includeMfrFacets")))
            return TestTecDocServer::fehler(500, QStringLiteral("weg"));
        return katalog(p);
    });
    Finder f = finder();
    QCOMPARE(f.herstellerModelle->rowCount(), 0);
    // Just the request for the makers: without makers there is no one to ask models for.
    QCOMPARE(m_katalog.server.anzahlAufrufe(), 1);

    // The list of the type stayed empty, so the next showing asks again.
    m_katalog.laden();
    auto *combo = f.widget->findChild<ComboTecDocFahrzeugTyp *>();
    combo->setFocus();
    // Down leaves the type and Up returns to it. The return is what triggers the second attempt; a
    // failed load must not be remembered as a finished, empty list.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), alleModelle);
}

void TestWidTecDocFahrzeugAuswahl::modellFehlerZeigtGeladenes()
{
    const TestTecDocServer::Beantworter katalog = m_katalog.server.getBeantworter(QStringLiteral("getLinkageTargets"));
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [katalog](const QJsonObject &p) {
        // The second maker's model series cannot be read.
        if (p.contains(QStringLiteral("includeVehicleModelSeriesFacets")) && p.value("mfrIds").toInt() == 2)
            return TestTecDocServer::fehler(500, QStringLiteral("weg"));
        return katalog(p);
    });
    Finder f = finder();
    // These two rows belong to the first maker, whose models arrived before the second maker's
    // request failed.
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), alleModelle.mid(0, 2));
    // Loading stopped at the failure: VW was never asked.
    QCOMPARE(modellAnfragen(), 2);
    // What came is shown, and the list says that it is not all.
    auto *hinweis = f.widget->findChild<QLabel *>(QStringLiteral("Lblv_code_hinweis"));
    QVERIFY(hinweis->isVisible());
    QVERIFY2(hinweis->text().startsWith(
                 QStringLiteral("Die Fahrzeughersteller und -modelle konnten nicht vollständig geladen werden. ")),
             qPrintable(hinweis->text()));
    auto *laden = f.widget->findChild<QToolButton *>(QStringLiteral("But_hersteller_laden"));
    QVERIFY(laden->isVisible());

    // The part is not kept as the list of all makers: once the service
    // answers, "Erneut laden" completes it.
    m_katalog.laden();
    // The normal responder has to be back before this click, because the button sends its requests
    // at once.
    QTest::mouseClick(laden, Qt::LeftButton);
    // Compared with the full list, so the rows already shown after the failure must not appear a
    // second time.
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), alleModelle);
    QVERIFY(!hinweis->isVisible());
    QVERIFY(!laden->isVisible());
}

void TestWidTecDocFahrzeugAuswahl::volltextSuche_data()
{
    // In "text" a \b stands for the Backspace key. An empty "fahrzeuge" means that the vehicles
    // must not be loaded at all, which is expected whenever the filter does not leave exactly one
    // model.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sichtbar");
    QTest::addColumn<QList<ID>>("fahrzeuge");

    QTest::newRow("two words, two rows") << "vw golf" << QStringList{ "VW GOLF IV (1J1)", "VW GOLF VI (5K1)" }
                                         << QList<ID>();
    // "golf iv" becomes GOLFIV, which is part of VWGOLFIV(1J1) but not of VWGOLFVI(5K1). One row
    // is left, and the finder picks it by itself.
    QTest::newRow("one row loads its vehicles")
        << "golf iv" << QStringList{ "VW GOLF IV (1J1)" } << QList<ID>{ pkw(5001), pkw(5003), pkw(5004), pkw(5005) };
    // Leading, repeated and trailing blanks all drop out: the text is compared as AUDIA4, found in
    // AUDIA4B5(8D2).
    QTest::newRow("case and blanks") << "  AUDI   a4 " << QStringList{ "AUDI A4 B5 (8D2)" }
                                     << QList<ID>{ pkw(6001), pkw(6002) };
    QTest::newRow("maker name with a blank") << "alfa romeo" << QStringList{ "ALFA ROMEO 156 (932)" }
                                             << QList<ID>{ pkw(7001) };
    QTest::newRow("part of a code") << "(3b" << QStringList{ "VW PASSAT B5 (3B2, 3B5)" }
                                    << QList<ID>{ pkw(19034), pkw(19035) };
    QTest::newRow("no match") << "xyz" << QStringList() << QList<ID>();
    // Two letters typed and both deleted again leave an empty filter, which shows each model and
    // picks none.
    QTest::newRow("cleared again") << "vw\b\b" << alleModelle << QList<ID>();
}

void TestWidTecDocFahrzeugAuswahl::volltextSuche()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sichtbar);
    QFETCH(QList<ID>, fahrzeuge);

    Finder f = finder();
    f.suche->setFocus();
    // Typed as the user types: each key goes where the focus is.
    QVERIFY(aktivieren(f.widget.get()));
    f.suche->setFocus();
    for (const QChar c : text) {
        // Asking for the focus widget before every key lets a stolen focus show up: the remaining
        // letters would land elsewhere and be missing from the search line. Without any focus
        // widget the search line gets the key.
        QWidget *ziel = QApplication::focusWidget() ? QApplication::focusWidget() : f.suche;
        if (c == QLatin1Char('\b'))
            QTest::keyClick(ziel, Qt::Key_Backspace);
        else
            QTest::keyClick(ziel, c.toLatin1());
    }
    // Works out the expected content by replaying the keys: each \b removes the last character, so
    // "vw\b\b" ends as an empty text.
    QString getippt;
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            getippt.chop(1);
        else
            getippt += c;
    }
    QCOMPARE(f.suche->text(), getippt);
    // The search line keeps the keys, also once a single model is left.
    QCOMPARE(f.suche->window()->focusWidget(), static_cast<QWidget *>(f.suche));
    QCOMPARE(sichtbareZeilen(f.herstellerModelle), sichtbar);
    QCOMPARE(f.typen->isHidden(), fahrzeuge.isEmpty());
    QCOMPARE(fahrzeugIds(f.fahrzeuge), fahrzeuge);
    // When one model is left, its row and the first vehicle become current without a click, so a
    // vehicle can be taken straight from the search.
    if (!fahrzeuge.isEmpty()) {
        QVERIFY(aktivieren(f.widget.get()));
        QCOMPARE(f.herstellerModelle->currentColumn(), 2);
        QCOMPARE(f.fahrzeuge->currentRow(), 0);
        QCOMPARE(f.fahrzeuge->currentColumn(), 1);
        QCOMPARE(f.widget->getSelectedFahrzeugID(), fahrzeuge.first());
    } else {
        QCOMPARE(f.herstellerModelle->currentRow(), -1);
        QVERIFY(f.herstellerModelle->getSelectedRows().isEmpty());
        QCOMPARE(f.fahrzeuge->rowCount(), 0);
        // Covers the whole typing, not just its end: no shorter beginning of the text may leave a
        // single row either. For "vw golf" the steps go from three VW rows to two, so a new data
        // row without vehicles needs the same property.
        QCOMPARE(fahrzeugAnfragen(), 0);
    }
}

void TestWidTecDocFahrzeugAuswahl::sortierenBehaeltFilter()
{
    Finder f = finder();
    TzTable *hm = f.herstellerModelle;
    QTest::keyClicks(f.suche, QStringLiteral("vw"));
    QCOMPARE(sichtbareZeilen(hm).size(), 3);

    // Clicks on the caption "Hersteller" sort up, then down; the rows that
    // stay hidden are each time exactly those that do not match.
    QHeaderView *header = hm->horizontalHeader();
    // The middle of the caption of column 2, in the coordinates of the header's viewport. Near the
    // edge of a section a click could be taken for a resize.
    const QPoint mitte(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    for (const QString &erster : { QStringLiteral("ALFA ROMEO"), QStringLiteral("VW") }) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
        // Row 0 is read even while the filter hides it, as with ALFA ROMEO after the first click;
        // the order is checked over all rows.
        QCOMPARE(hm->getString(0, 2), erster);
        // Sorting puts other models at the same row numbers. Hidden marks that stayed at their old
        // numbers would hide VW rows and show others.
        for (int row = 0; row < hm->rowCount(); ++row)
            QCOMPARE(hm->isRowHidden(row), hm->getString(row, 2) != QLatin1String("VW"));
    }
}

void TestWidTecDocFahrzeugAuswahl::fahrzeugSpalten()
{
    Finder f = finder();
    klickeZeile(f.herstellerModelle, zeileVon(f.herstellerModelle, QStringLiteral("GOLF IV (1J1)")));
    QVERIFY(f.typen->isVisible());
    TzTable *fz = f.fahrzeuge;
    QCOMPARE(fahrzeugIds(fz), (QList<ID>{ pkw(5001), pkw(5003), pkw(5004), pkw(5005) }));
    // The first vehicle must not be chosen by a click on a model.
    QVERIFY(f.widget->focusWidget() != fz);

    // Column by column the first vehicle as the user sees it, units included. Columns without a
    // value, such as axles, must be empty texts.
    const QStringList golf{ "P:5001",   "1.6",     "08/1997",      "06/2003", "74 kW", "101 PS", "1595 ccm", "4", "8",
                            "Benzin", "Saugrohreinspritzung, Frontantrieb", "AKL", "", "", "Schrägheck" };
    for (int c = 0; c < golf.size(); ++c)
        QCOMPARE(fz->getItem(0, c)->getText(), golf.at(c));
    // Values under the texts, so that the headers sort by them.
    QCOMPARE(fz->getDatum(0, 2), QDate(1997, 8, 1));
    QCOMPARE(fz->getInteger(0, 4), 74);
    QCOMPARE(fz->getInteger(0, 6), 1595);

    // The electric one: no cylinders, valves or engine code, capacity 0 still shown.
    const QStringList elektro{ "P:5005", "Elektro", "01/2000", "", "", "", "0 ccm", "", "", "Elektro", "", "", "", "",
                               "Schrägheck" };
    // Row 3 is the fourth id of the list checked above, 5005.
    for (int c = 0; c < elektro.size(); ++c)
        QCOMPARE(fz->getItem(3, c)->getText(), elektro.at(c));

    // Passenger cars have no axles and no tonnage: those columns hide.
    for (int c = 0; c < fz->columnCount(); ++c)
        QCOMPARE(fz->isColumnHidden(c), c == 0 || c == 12 || c == 13);
}

void TestWidTecDocFahrzeugAuswahl::nutzfahrzeugSpalten()
{
    // The type is set in the settings before connecting, so the list opens with commercial
    // vehicles and row 0 is the first of their models.
    Finder f = finder(true, false);
    f.connector->getSettings()->setFahrzeugTyp(1);
    f.widget->setConnector(f.connector.get());
    klickeZeile(f.herstellerModelle, 0);
    TzTable *fz = f.fahrzeuge;
    QCOMPARE(fahrzeugIds(fz), (QList<ID>{ ID(1, 9001), ID(1, 9002) }));
    QCOMPARE(fz->getString(0, 10), QStringLiteral("Dieselmotor"));
    QCOMPARE(fz->getString(0, 11), QStringLiteral("D2066LF01"));
    QCOMPARE(fz->getString(1, 12), QStringLiteral("6x2"));
    // Compared as a quantity with its unit, which is what sorting works on; for the text it is
    // enough that it is not empty.
    QCOMPARE(fz->getMenge(0, 13), Menge(18.0, Menge::Tonne));
    QVERIFY(!fz->getItem(0, 13)->getText().isEmpty());
    // No valves given: the column hides; axles and tonnage show.
    QVERIFY(fz->isColumnHidden(8));
    QVERIFY(!fz->isColumnHidden(12));
    QVERIFY(!fz->isColumnHidden(13));
}

// The slot is called by its name as a string, so a renamed slot still compiles and is noticed only
// when the test runs. The list has been loaded, but no row in it is current.
void TestWidTecDocFahrzeugAuswahl::ohneZeileKeinFahrzeug()
{
    Finder f = finder();
    // No current maker/model row: nothing is asked for and no vehicle shows.
    QMetaObject::invokeMethod(f.widget.get(), "slotHerstellerModellSelected");
    QVERIFY(f.typen->isVisible());
    QCOMPARE(f.fahrzeuge->rowCount(), 0);
    QCOMPARE(fahrzeugAnfragen(), 0);
    QVERIFY(!f.widget->getSelectedFahrzeugID().isValid());
}

void TestWidTecDocFahrzeugAuswahl::fahrzeugeNichtLadbar()
{
    Finder f = finder();
    klickeZeile(f.herstellerModelle, zeileVon(f.herstellerModelle, QStringLiteral("GOLF IV (1J1)")));
    // These four rows must be there first; otherwise an empty table at the end would not show that
    // the old vehicles were cleared.
    QCOMPARE(f.fahrzeuge->rowCount(), 4);

    // The vehicles of the next model cannot be read: the list shows, empty.
    m_katalog.server.setAntwort(QStringLiteral("getLinkageTargets"), TestTecDocServer::fehler(500));
    klickeZeile(f.herstellerModelle, zeileVon(f.herstellerModelle, QStringLiteral("PASSAT B5 (3B2, 3B5)")));
    // One request for the Golf and one for the Passat. The failed one must not leave the Golf's
    // vehicles standing under the new model.
    QCOMPARE(fahrzeugAnfragen(), 2);
    QVERIFY(f.typen->isVisible());
    QCOMPARE(f.fahrzeuge->rowCount(), 0);
    QVERIFY(!f.widget->getSelectedFahrzeugID().isValid());
}

// The service freezes while the vehicles of a model are loaded, and the user
// stops waiting. The list says that they were not loaded and how to load
// them, instead of looking like a model without vehicles; a double click on
// the same model loads them again, without choosing another one first.
void TestWidTecDocFahrzeugAuswahl::fahrzeugeNichtMehrGewartet()
{
    Finder f = finder();
    auto *hinweis = f.widget->findChild<QLabel *>(QStringLiteral("Lblv_typen_hinweis"));
    QVERIFY(hinweis);
    const int passat = zeileVon(f.herstellerModelle, QStringLiteral("PASSAT B5 (3B2, 3B5)"));
    const TestTecDocServer::Beantworter fahrzeuge = m_katalog.server.getBeantworter(QStringLiteral("getLinkageTargets"));
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [fahrzeuge](const QJsonObject &p) {
        // Only requests for the vehicles of a model stay without an answer; other calls still
        // reach the normal responder.
        if (p.contains(QStringLiteral("vehicleModelSeriesIds")))
            return TestHttpServer::Reply::silent();
        return fahrzeuge(p);
    });
    {
        // Has to exist before the click, because the wait for the answer happens within the click:
        // the next line already reads the result. The block ends its life before the server
        // answers normally again.
        const WartenStopp stopp(&m_katalog.server);
        klickeZeile(f.herstellerModelle, passat);
        QCOMPARE(stopp.gegenstellen, QStringList{ QStringLiteral("TecDoc-Server %1").arg(m_katalog.server.getServer()) });
    }
    // The request reached the server and is counted although no answer came, which is the baseline
    // for the double clicks below.
    QCOMPARE(fahrzeugAnfragen(), 1);
    QCOMPARE(f.fahrzeuge->rowCount(), 0);
    QVERIFY(hinweis->isVisible());
    QCOMPARE(hinweis->text(), QStringLiteral("Die Typen wurden nicht geladen: Nicht mehr auf die Antwort von "
                                             "TecDoc-Server %1 gewartet. Ein Doppelklick auf das Modell lädt sie "
                                             "erneut.")
                                  .arg(m_katalog.server.getServer()));
    WidgetEingabe::bild(f.widget.get(), QStringLiteral("fahrzeugauswahl_nicht_geladen"));

    // The service answers again; the same model, double-clicked.
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), fahrzeuge);
    // Measured anew, since the group with the types and its hint have appeared since the first
    // click and can change the position of the cell.
    const QRect zelle = f.herstellerModelle->visualRect(f.herstellerModelle->getModel()->index(passat, 2));
    // The row is already current, so no change of row can start the load; the double click itself
    // has to. The total of 2 shows that its several mouse events lead to one request.
    QTest::mouseDClick(f.herstellerModelle->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QCOMPARE(fahrzeugAnfragen(), 2);
    QVERIFY(f.fahrzeuge->rowCount() > 0);
    QVERIFY(hinweis->isHidden());
    // Loaded, a further double click asks nothing again.
    QTest::mouseDClick(f.herstellerModelle->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QCOMPARE(fahrzeugAnfragen(), 2);
}

void TestWidTecDocFahrzeugAuswahl::auswahlPerDoppelklick()
{
    Finder f = finder();
    QSignalSpy spy(f.widget.get(), &WidTecDocFahrzeugAuswahl::fahrzeugSelected);
    klickeZeile(f.herstellerModelle, zeileVon(f.herstellerModelle, QStringLiteral("GOLF IV (1J1)")));

    // Sorted by "Typ" descending, the id still comes from the clicked row.
    f.fahrzeuge->sortByColumn(1, Qt::DescendingOrder);
    // Makes sure the electric vehicle really is on top, as the clicks below aim at row 0.
    QCOMPARE(f.fahrzeuge->getString(0, 1), QStringLiteral("Elektro"));
    const QRect zelle = f.fahrzeuge->visualRect(f.fahrzeuge->getModel()->index(0, 1));
    QVERIFY(aktivieren(f.fahrzeuge));
    QTest::mouseClick(f.fahrzeuge->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    // A single click marks the row but announces nothing; the signal is kept for the double click.
    QCOMPARE(spy.count(), 0);
    QTest::mouseDClick(f.fahrzeuge->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QCOMPARE(spy.count(), 1);
    // Before sorting, row 0 was 5001. An id looked up by the order of loading would give that one
    // instead of 5005.
    QCOMPARE(spy.first().first().value<ID>(), pkw(5005));
    QCOMPARE(f.widget->getSelectedFahrzeugID(), pkw(5005));
}

void TestWidTecDocFahrzeugAuswahl::returnTaste()
{
    Finder f = finder();
    QSignalSpy spy(f.widget.get(), &WidTecDocFahrzeugAuswahl::fahrzeugSelected);

    // In the vehicles table without a current row: the invalid id.
    klickeZeile(f.herstellerModelle, zeileVon(f.herstellerModelle, QStringLiteral("GOLF IV (1J1)")));
    QVERIFY(aktivieren(f.widget.get()));
    f.fahrzeuge->setFocus();
    // Takes away the current row, so that Return meets a table with vehicles but none chosen.
    f.fahrzeuge->setCurrentCell(-1, -1);
    QTest::keyClick(f.fahrzeuge, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    // The signal is sent even then, so a receiver must expect an invalid id. takeFirst() also
    // empties the spy, and the next count starts at zero again.
    QCOMPARE(spy.takeFirst().first().value<ID>(), ID(-1, 0));

    // Return in the search line moves to the vehicles and selects the current one.
    QTest::keyClicks(f.suche, QStringLiteral("passat"));
    QVERIFY(aktivieren(f.widget.get()));
    f.suche->setFocus();
    // Row 1 is current but not marked after the next line. Return in the search line has to mark
    // it again, without jumping to row 0.
    f.fahrzeuge->setCurrentCell(1, 1);
    f.fahrzeuge->clearSelection();
    QTest::keyClick(f.suche, Qt::Key_Return);
    QVERIFY(f.fahrzeuge->hasFocus());
    QCOMPARE(f.fahrzeuge->getSelectedRows(), QList<int>{ 1 });
    // Return in the search line only moves the focus; a second key in the table is needed to
    // choose the vehicle.
    QCOMPARE(spy.count(), 0);

    // The Enter key of the number pad must work like Return. Row 1 of the Passat's vehicles is
    // 19035.
    QTest::keyClick(f.fahrzeuge, Qt::Key_Enter);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().first().value<ID>(), pkw(19035));
}

void TestWidTecDocFahrzeugAuswahl::pfeilTasten()
{
    Finder f = finder();
    TzTable *hm = f.herstellerModelle;
    // Two models remain, so none is picked automatically and the arrow keys start without a
    // current row.
    QTest::keyClicks(f.suche, QStringLiteral("golf"));
    QCOMPARE(sichtbareZeilen(hm).size(), 2);
    const int golf4 = zeileVon(hm, QStringLiteral("GOLF IV (1J1)"));
    const int golf6 = zeileVon(hm, QStringLiteral("GOLF VI (5K1)"));

    // Right after typing, Up goes to the last visible row, the next Up to the one above.
    const int vorher = fahrzeugAnfragen();
    // The keys are sent to the search line, not to the table, so a move in the table proves that
    // the widget passes them on. The window is activated before each key, because the focus
    // depends on it.
    const auto taste = [&f](Qt::Key key) {
        aktivieren(f.widget.get());
        QTest::keyClick(f.suche, key);
    };
    f.suche->setFocus();
    taste(Qt::Key_Up);
    QCOMPARE(hm->currentRow(), golf6);
    QCOMPARE(hm->currentColumn(), 2);
    QCOMPARE(hm->getSelectedRows(), QList<int>{ golf6 });
    QCOMPARE(fahrzeugIds(f.fahrzeuge).first(), pkw(5010));
    // One vehicle request per step.
    QCOMPARE(fahrzeugAnfragen(), vorher + 1);
    // The search line keeps the focus.
    QCOMPARE(f.widget->focusWidget(), f.suche);
    taste(Qt::Key_Up);
    QCOMPARE(hm->currentRow(), golf4);
    // At the first visible row Up stays where it is: the rows above are hidden and must not become
    // current. The same holds below for Down at the last one.
    taste(Qt::Key_Up);
    QCOMPARE(hm->currentRow(), golf4);
    taste(Qt::Key_Down);
    QCOMPARE(hm->currentRow(), golf6);
    taste(Qt::Key_Down);
    QCOMPARE(hm->currentRow(), golf6);

    // After the filter changes, Down starts at the first visible row.
    taste(Qt::Key_Space);
    // The blank does not change which rows match, but it drops the current row. Had golf6 stayed
    // current, Down would have remained there, as just seen.
    taste(Qt::Key_Down);
    QCOMPARE(hm->currentRow(), golf4);
    QCOMPARE(fahrzeugIds(f.fahrzeuge).first(), pkw(5001));

    // Without the focus in the search line the keys stay the table's.
    f.fahrzeuge->setFocus();
    // If the finder caught this key as well, the model would move on from golf4 to golf6.
    QTest::keyClick(f.fahrzeuge, Qt::Key_Down);
    QCOMPARE(hm->currentRow(), golf4);
}

void TestWidTecDocFahrzeugAuswahl::codeFilter_data()
{
    // "exakt" is the setting for engine codes, "modell" the text typed afterwards to pick the
    // model, and "erwartet" the vehicles left once the code has narrowed that model's list.
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("modell");
    QTest::addColumn<QList<ID>>("erwartet");

    const ID cayc = pkw(5010), cayb = pkw(5011), cay = pkw(5012);
    // All three vehicles of this model have a code containing CAY, but only 5012 has exactly that
    // code, so the exact mode leaves one and the other mode three.
    QTest::newRow("exact: only the equal engine code") << true << "CAY" << "golf vi" << QList<ID>{ cay };
    QTest::newRow("exact: any case") << true << "cay" << "golf vi" << QList<ID>{ cay };
    QTest::newRow("not exact: contained") << false << "CAY" << "golf vi" << QList<ID>{ cayc, cayb, cay };
    QTest::newRow("not exact: CAYC") << false << "cayc" << "golf vi" << QList<ID>{ cayc };
    // A KBA number narrows the list to one vehicle too, although it is no engine code.
    QTest::newRow("KBA number") << true << "0603BAW" << "golf vi" << QList<ID>{ cayb };
    // A code of this kind finds the model, but both of its vehicles stay in the list; narrowing by
    // it would wrongly leave fewer.
    QTest::newRow("national code does not narrow") << true << "123456" << "passat"
                                                   << QList<ID>{ pkw(19034), pkw(19035) };
}

void TestWidTecDocFahrzeugAuswahl::codeFilter()
{
    QFETCH(bool, exakt);
    QFETCH(QString, code);
    QFETCH(QString, modell);
    QFETCH(QList<ID>, erwartet);

    Finder f = finder();
    // Set before setCode(), so that the code is applied in the wanted mode from the start.
    f.connector->getSettings()->setMotorCodesExakt(exakt);
    f.widget->setCode(code, {});
    // Every code in the table belongs to a single model, so setting it alone must leave one
    // visible row.
    QCOMPARE(sichtbareZeilen(f.herstellerModelle).size(), 1);
    // The filter picks the model again: now its vehicles come by model and
    // only the code narrows them.
    const int vorher = fahrzeugAnfragen();
    QTest::keyClicks(f.suche, modell);
    // Asks for at least one new request and leaves the number open, since typing can pick the
    // model more than once. Without a new request the check below would see the old list.
    QVERIFY(fahrzeugAnfragen() > vorher);
    QCOMPARE(fahrzeugIds(f.fahrzeuge), erwartet);
}

void TestWidTecDocFahrzeugAuswahl::ohneConnector()
{
    Finder f = finder(true, false);
    QCOMPARE(f.herstellerModelle->rowCount(), 0);
    // Without a connector the code entry gives an invalid id at once, with no message to the user
    // and no request to the server.
    QVERIFY(!f.widget->codeEingabe(false).isValid());
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList());
    QCOMPARE(m_katalog.server.anzahlAufrufe(), 0);

    // A connector that goes away leaves the finder without one.
    f.widget->setConnector(f.connector.get());
    // Destroys the connector while the widget still refers to it. The widget has to notice this
    // and report none, or the next search would use a deleted object.
    f.connector.reset();
    QVERIFY(!f.widget->getConnector());
    // The models loaded earlier can still be filtered, so one row is left and picked. Its vehicles
    // would need a connector, hence the visible but empty list.
    QTest::keyClicks(f.suche, QStringLiteral("golf iv"));
    QVERIFY(f.typen->isVisible());
    QCOMPARE(f.fahrzeuge->rowCount(), 0);
}

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so its generated moc code has to be included below.
QTEST_MAIN(TestWidTecDocFahrzeugAuswahl)
#include "tst_widtecdocfahrzeugauswahl.moc"
