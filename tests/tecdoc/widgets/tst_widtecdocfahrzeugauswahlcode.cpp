/*
 * Drives the vehicle finder against a catalogue test server and compares what a code leaves in the
 * model table, the vehicle table, the code button and the hint group. m_lauf brackets each test
 * through init and cleanup, and finder() builds the widget and empties the request log, so request
 * counts refer to the test alone. A code enters either directly through setCode or through the
 * input dialog, whose answers must be queued in m_lauf.benutzer before the dialog opens. Work that
 * the widget does later from the event loop is awaited with QTRY macros.
 */
#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"

#include "tecdoc/widgets/combotecdocfahrzeugtyp.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace FahrzeugTestHilfe;
using Eintrag = WidTecDocFahrzeugAuswahl::HerstellerModell;

// The code entry of the vehicle finder: engine codes, KBA numbers and
// national codes searched at the catalogue test server, the input dialog
// answered as a user, and the identification hints.
class TestWidTecDocFahrzeugAuswahlCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codes_data();
    void codes();
    void fahrzeugIdText();
    void eingabeNormalisiertUndNichtGefunden();
    void buttonBehaeltCodeBeimAbbrechen();
    void leereEingabeLoescht();
    void kbaNummerFormatiertInNaechsterEingabe();
    void nutzfahrzeugeOhneSchluesselnummer();
    void typWechselLoeschtCode();
    void andereModelleMitCode();
    void teilDerSucheFehlgeschlagen();
    void hinweise_data();
    void hinweise();
    void doppelteEntfernen_data();
    void doppelteEntfernen();

private:
    Finder finder();
    QStringList aufrufe(const QString &operation, const QString &schluessel) const;

    Testlauf m_lauf;
    // Refers into m_lauf and must therefore stay declared after it: members are constructed in the
    // order of declaration.
    Katalog &m_katalog = m_lauf.katalog;
};

namespace {

// Joins columns 2 and 3, maker and model, with a blank, so a row reads like "VW GOLF IV". The
// result keeps the row order, which the comparisons rely on.
QStringList zeilen(const TzTable *tab)
{
    QStringList liste;
    for (int row = 0; row < tab->rowCount(); ++row)
        liste << tab->getString(row, 2) + QLatin1Char(' ') + tab->getString(row, 3);
    return liste;
}

// The maker number goes both into the entry and into its model series, so the two cannot disagree
// in the test data.
Eintrag eintrag(int hersteller, const QString &name, int modell, const QString &modellName)
{
    return Eintrag{ hersteller, name, TecDocModellreihe(hersteller, modell, modellName) };
}

} // namespace

void TestWidTecDocFahrzeugAuswahlCode::initTestCase()
{
    QVERIFY2(m_lauf.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestWidTecDocFahrzeugAuswahlCode::init()
{
    m_lauf.beginne();
}

void TestWidTecDocFahrzeugAuswahlCode::cleanup()
{
    // An empty text means that the run ended as expected. Checking it here lets a test fail on
    // what m_lauf reports even if its own comparisons passed.
    const QString fehler = m_lauf.beende();
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

// Needs the server that initTestCase starts. The log is emptied after the construction, so
// requests made while the finder is being built do not count; fahrzeugIdText depends on this when
// it expects exactly 0 calls.
Finder TestWidTecDocFahrzeugAuswahlCode::finder()
{
    Finder f(m_katalog);
    // The calls of each test start here.
    m_katalog.server.clearRequests();
    return f;
}

// Returns the values of one parameter over the logged calls of an operation, in log order.
// getLinkageTargets is called with different parameters, so calls without the key are skipped:
// "engineCode" picks the code searches, "vehicleModelSeriesIds" the loading of a model. Going
// through QVariant makes a JSON number 5163 and a JSON string "5163" compare alike.
QStringList TestWidTecDocFahrzeugAuswahlCode::aufrufe(const QString &operation, const QString &schluessel) const
{
    QStringList werte;
    for (const auto &a : m_katalog.server.aufrufe(operation)) {
        if (a.parameter.contains(schluessel))
            werte << a.parameter.value(schluessel).toVariant().toString();
    }
    return werte;
}

// "modelle" and "fahrzeuge" are the expected rows of the two tables and "ergebnis" is the ID that
// setCode returns, which is invalid unless exactly one vehicle was found. "schluesselsuche" holds
// the key number requests as type:number, so an empty list demands that none was sent.
void TestWidTecDocFahrzeugAuswahlCode::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QStringList>("modelle");
    QTest::addColumn<QList<ID>>("fahrzeuge");
    QTest::addColumn<ID>("ergebnis");
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<QStringList>("schluesselsuche");

    QTest::newRow("engine code of one vehicle")
        << "AKL" << true << QStringList{ "VW GOLF IV" } << QList<ID>{ pkw(5001) } << pkw(5001) << "AKL"
        << QStringList();
    QTest::newRow("engine code of two vehicles of one model")
        << "AGR" << true << QStringList{ "VW GOLF IV" } << QList<ID>{ pkw(5003), pkw(5004) } << ID() << "AGR"
        << QStringList();
    // With hits in two models neither is opened on its own, so the vehicle table stays empty. In
    // the rows with a single model its vehicles are listed at once.
    QTest::newRow("engine code of two models")
        << "AFN" << true << QStringList{ "AUDI A4 B5", "VW PASSAT B5" } << QList<ID>() << ID() << "AFN"
        << QStringList();
    QTest::newRow("exact engine code") << "CAY" << true << QStringList{ "VW GOLF VI" } << QList<ID>{ pkw(5012) }
                                       << pkw(5012) << "CAY" << QStringList();
    // Same code as the row before, but not exact: the server is asked for *CAY* instead of CAY and
    // three vehicles match, so there is no single answer.
    QTest::newRow("part of an engine code")
        << "CAY" << false << QStringList{ "VW GOLF VI" } << QList<ID>{ pkw(5010), pkw(5011), pkw(5012) } << ID()
        << "CAY" << QStringList();
    // The blank is for display only. "0603 385" is sent as 0603385, and the button still shows it
    // with the blank.
    QTest::newRow("KBA number with blank")
        << "0603 385" << true << QStringList{ "VW GOLF IV" } << QList<ID>{ pkw(5001) } << pkw(5001) << "0603 385"
        << QStringList{ "20:0603385" };
    QTest::newRow("KBA number formatted on a hit")
        << "0603385" << true << QStringList{ "VW GOLF IV" } << QList<ID>{ pkw(5001) } << pkw(5001) << "0603 385"
        << QStringList{ "20:0603385" };
    QTest::newRow("second KBA number of a vehicle")
        << "0603386" << true << QStringList{ "VW GOLF IV" } << QList<ID>{ pkw(5001) } << pkw(5001) << "0603 386"
        << QStringList{ "20:0603386" };
    // Six digits go out with key system type 6, whereas the KBA rows use 20, and the display stays
    // as typed.
    QTest::newRow("national code") << "123456" << true << QStringList{ "VW PASSAT B5" }
                                   << QList<ID>{ pkw(19034) } << pkw(19034) << "123456" << QStringList{ "6:123456" };
}

void TestWidTecDocFahrzeugAuswahlCode::codes()
{
    QFETCH(QString, code);
    QFETCH(bool, exakt);
    QFETCH(QStringList, modelle);
    QFETCH(QList<ID>, fahrzeuge);
    QFETCH(ID, ergebnis);
    QFETCH(QString, anzeige);
    QFETCH(QStringList, schluesselsuche);

    Finder f = finder();
    // Has to be set before setCode, because the form of the engine code request depends on it.
    f.connector->getSettings()->setMotorCodesExakt(exakt);
    QCOMPARE(f.widget->setCode(code, {}), ergebnis);
    QCOMPARE(zeilen(f.herstellerModelle), modelle);
    QCOMPARE(fahrzeugIds(f.fahrzeuge), fahrzeuge);
    QCOMPARE(f.widget->getCode(), anzeige);
    QCOMPARE(f.code->text(), QStringLiteral("Code: ") + anzeige);
    QVERIFY(f.loeschen->isEnabled());
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList());
    // The first listed vehicle is selected even when the result is ambiguous: AGR returns an
    // invalid ID, yet 5003 is selected.
    QCOMPARE(f.widget->getSelectedFahrzeugID(), fahrzeuge.isEmpty() ? ID() : fahrzeuge.first());

    // Collects type and number of each key number request, for example "20:0603385". Comparing the
    // whole list also catches a repeated request.
    QStringList gesucht;
    for (const auto &a : m_katalog.server.aufrufe(QStringLiteral("getVehiclesByKeyNumberPlates")))
        gesucht << QStringLiteral("%1:%2").arg(a.parameter.value("keySystemType").toInt())
                       .arg(a.parameter.value("keySystemNumber").toString());
    QCOMPARE(gesucht, schluesselsuche);
    // The engine-code search runs for every code, with the blanks removed.
    QCOMPARE(aufrufe(QStringLiteral("getLinkageTargets"), QStringLiteral("engineCode")),
             QStringList{ (exakt ? QString() : QStringLiteral("*")) + QString(code).remove(' ').toUpper()
                          + (exakt ? QString() : QStringLiteral("*")) });
}

// A text of the form P:5003 already names the vehicle, so setCode hands back its ID without asking
// the server. The six models are the unfiltered list of the test catalogue; other tests use the
// same count to show that a filter is gone.
void TestWidTecDocFahrzeugAuswahlCode::fahrzeugIdText()
{
    Finder f = finder();
    QCOMPARE(f.widget->setCode(QStringLiteral("P:5003"), { { "Kennzeichen", "B-AB 1" } }), pkw(5003));
    // No search and no change of the lists or the code.
    QCOMPARE(m_katalog.server.anzahlAufrufe(), 0);
    QCOMPARE(zeilen(f.herstellerModelle).size(), 6);
    QVERIFY(f.widget->getCode().isEmpty());
    QVERIFY(!f.loeschen->isEnabled());
}

void TestWidTecDocFahrzeugAuswahlCode::eingabeNormalisiertUndNichtGefunden()
{
    Finder f = finder();
    // Typed with blanks around and two between; nothing carries the code, so
    // the input opens again with it; cancelling that one ends the code.
    m_lauf.benutzer->gibCodeEin(QStringLiteral("  ab  12  "));
    // Answers are used up in the order they were queued: the code goes to the dialog opened by the
    // click, the cancel to the one that follows the failed search.
    m_lauf.benutzer->brichEingabeAb();
    QTest::mouseClick(f.code, Qt::LeftButton);
    // Only one title so far: the second dialog is not opened within the click but later from the
    // event loop. The state in between can therefore be checked before QTRY_COMPARE lets the loop
    // run.
    QCOMPARE(m_lauf.benutzer->eingabeTitel, QStringList{ "Code-Eingabe" });
    QCOMPARE(m_lauf.benutzer->eingabeFragen, QStringList{ "Motorcode, KBA-Nummer oder nationaler Code:" });
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList{ "Mit dem Code AB 12 konnte kein Fahrzeug gefunden werden." });
    // The search drops the inner blank, while the message and the button keep one: "  ab  12  " is
    // searched as AB12 and shown as AB 12.
    QCOMPARE(aufrufe(QStringLiteral("getLinkageTargets"), QStringLiteral("engineCode")), QStringList{ "AB12" });
    QCOMPARE(f.herstellerModelle->rowCount(), 0);
    QCOMPARE(f.code->text(), QStringLiteral("Code: AB 12"));

    QTRY_COMPARE(m_lauf.benutzer->offeneAntworten(QStringLiteral("TzInputDialog")), 0);
    // The first dialog starts empty, the second with the tidied text and not with the raw input.
    QCOMPARE(m_lauf.benutzer->eingabeVorgaben, (QStringList{ "", "AB 12" }));
    QTRY_COMPARE(f.code->text(), QStringLiteral("Code-Eingabe..."));
    QVERIFY(!f.loeschen->isEnabled());
    QVERIFY(f.widget->getCode().isEmpty());
    QCOMPARE(zeilen(f.herstellerModelle).size(), 6);
    QCOMPARE(f.widget->focusWidget(), f.suche);
}

// Counterpart to the test before: there the cancelled dialog came from a failed search and ended
// the code, here the user opened it on a code that had hits, and cancelling leaves code and lists
// alone.
void TestWidTecDocFahrzeugAuswahlCode::buttonBehaeltCodeBeimAbbrechen()
{
    Finder f = finder();
    m_lauf.benutzer->gibCodeEin(QStringLiteral("agr"));
    QTest::mouseClick(f.code, Qt::LeftButton);
    QCOMPARE(f.code->text(), QStringLiteral("Code: AGR"));
    QCOMPARE(fahrzeugIds(f.fahrzeuge), (QList<ID>{ pkw(5003), pkw(5004) }));

    // Opened through the button, a cancelled input keeps the code.
    m_lauf.benutzer->brichEingabeAb();
    aktivieren(f.code);
    QTest::mouseClick(f.code, Qt::LeftButton);
    // last() is the dialog of the second click; the first one was opened before there was a code.
    QCOMPARE(m_lauf.benutzer->eingabeVorgaben.last(), QStringLiteral("AGR"));
    QCOMPARE(f.code->text(), QStringLiteral("Code: AGR"));
    QCOMPARE(zeilen(f.herstellerModelle), QStringList{ "VW GOLF IV" });
    QCOMPARE(f.widget->focusWidget(), f.suche);

    // The delete button ends it and shows everything again.
    aktivieren(f.loeschen);
    QTest::mouseClick(f.loeschen, Qt::LeftButton);
    QCOMPARE(f.code->text(), QStringLiteral("Code-Eingabe..."));
    QVERIFY(!f.loeschen->isEnabled());
    QCOMPARE(zeilen(f.herstellerModelle).size(), 6);
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList());
}

// Confirming an empty text differs from cancelling: it removes the code and its filter.
// codeEingabe(false) asks through the dialog, codeEingabe(true) does the same clearing without
// one, and both return an invalid ID.
void TestWidTecDocFahrzeugAuswahlCode::leereEingabeLoescht()
{
    Finder f = finder();
    f.widget->setCode(QStringLiteral("AKL"), {});
    m_lauf.benutzer->gibCodeEin(QString());
    QVERIFY(!f.widget->codeEingabe(false).isValid());
    QCOMPARE(m_lauf.benutzer->eingabeVorgaben, QStringList{ "AKL" });
    QVERIFY(f.widget->getCode().isEmpty());
    QCOMPARE(zeilen(f.herstellerModelle).size(), 6);
    QVERIFY(f.fahrzeuge->rowCount() == 0);

    // Without the dialog the code is cleared as well.
    f.widget->setCode(QStringLiteral("AKL"), {});
    QVERIFY(!f.widget->codeEingabe(true).isValid());
    QVERIFY(f.widget->getCode().isEmpty());
    // Two calls but one dialog shown, which proves that the second call did not ask.
    QCOMPARE(m_lauf.benutzer->gezeigt, QStringList{ "TzInputDialog" });
}

void TestWidTecDocFahrzeugAuswahlCode::kbaNummerFormatiertInNaechsterEingabe()
{
    Finder f = finder();
    m_lauf.benutzer->gibCodeEin(QStringLiteral("0603454"));
    // codeEingabe passes on the ID of the single hit, as setCode does. The number was typed
    // without a blank and is kept in the form 0603 454, which the next dialog then offers.
    QCOMPARE(f.widget->codeEingabe(false), pkw(19034));
    QCOMPARE(f.code->text(), QStringLiteral("Code: 0603 454"));
    m_lauf.benutzer->brichEingabeAb();
    f.widget->codeEingabe(false);
    QCOMPARE(m_lauf.benutzer->eingabeVorgaben.last(), QStringLiteral("0603 454"));
}

void TestWidTecDocFahrzeugAuswahlCode::nutzfahrzeugeOhneSchluesselnummer()
{
    Finder f = finder();
    auto *combo = f.widget->findChild<ComboTecDocFahrzeugTyp *>();
    combo->setFocus();
    // One step down in the combo box switches from passenger cars to commercial vehicles. The log
    // is emptied afterwards, so that requests caused by the switch are not counted below.
    QTest::keyClick(combo, Qt::Key_Down);
    m_katalog.server.clearRequests();

    m_lauf.benutzer->gibCodeEin(QStringLiteral("d 2066 lf02"));
    // The first part of the ID is 1 here, unlike for passenger cars, so the hit belongs to the
    // chosen vehicle type.
    QCOMPARE(f.widget->codeEingabe(false), ID(1, 9002));
    QCOMPARE(m_lauf.benutzer->eingabeFragen, QStringList{ "Motorcode des Nutzfahrzeugs:" });
    QCOMPARE(zeilen(f.herstellerModelle), QStringList{ "MAN TGA" });

    // A KBA number means nothing for commercial vehicles.
    QVERIFY(!f.widget->setCode(QStringLiteral("0603385"), {}).isValid());
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getVehiclesByKeyNumberPlates")), 0);
    QCOMPARE(m_lauf.benutzer->meldungen,
             QStringList{ "Mit dem Code 0603385 konnte kein Fahrzeug gefunden werden." });
    // The failed setCode opens the input again from the event loop, so an answer queued now is
    // still in time. Waiting for it keeps the dialog from reaching into the next test.
    m_lauf.benutzer->brichEingabeAb();
    QTRY_COMPARE(m_lauf.benutzer->offeneAntworten(QStringLiteral("TzInputDialog")), 0);
    QTRY_VERIFY(f.widget->getCode().isEmpty());
}

void TestWidTecDocFahrzeugAuswahlCode::typWechselLoeschtCode()
{
    Finder f = finder();
    // Sets a code and a hint together, since the change of type has to remove both.
    f.widget->setCode(QStringLiteral("AGR"), { { "Kennzeichen", "B-AB 1" } });
    auto *hinweise = f.widget->findChild<QGroupBox *>(QStringLiteral("Group_identifikationshinweise"));
    QVERIFY(!hinweise->isHidden());
    auto *combo = f.widget->findChild<ComboTecDocFahrzeugTyp *>();
    aktivieren(combo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(f.widget->getCode().isEmpty());
    QCOMPARE(f.code->text(), QStringLiteral("Code-Eingabe..."));
    QVERIFY(hinweise->isHidden());
    // The list is loaded for the new type and is not narrowed by the old code: both commercial
    // models appear, not just those with AGR.
    QCOMPARE(zeilen(f.herstellerModelle), (QStringList{ "MAN TGA", "MERCEDES-BENZ ACTROS" }));
}

void TestWidTecDocFahrzeugAuswahlCode::andereModelleMitCode()
{
    Finder f = finder();
    f.widget->setCode(QStringLiteral("AFN"), {});
    QCOMPARE(f.fahrzeuge->rowCount(), 0);

    // Another model of the list loads by maker and model and keeps only the
    // vehicles with the code.
    const QRect passat = f.herstellerModelle->visualRect(f.herstellerModelle->getModel()->index(1, 2));
    // The models are listed as AUDI A4 B5 in row 0 and VW PASSAT B5 in row 1, as in the AFN row of
    // codes_data.
    aktivieren(f.herstellerModelle);
    QTest::mouseClick(f.herstellerModelle->viewport(), Qt::LeftButton, Qt::NoModifier, passat.center());
    QCOMPARE(fahrzeugIds(f.fahrzeuge), (QList<ID>{ pkw(19034), pkw(19035) }));
    // Checked before the second click, so only the request for the Passat, series 5163, can be in
    // the log.
    QCOMPARE(aufrufe(QStringLiteral("getLinkageTargets"), QStringLiteral("vehicleModelSeriesIds")),
             QStringList{ "5163" });
    const QRect audi = f.herstellerModelle->visualRect(f.herstellerModelle->getModel()->index(0, 2));
    aktivieren(f.herstellerModelle);
    QTest::mouseClick(f.herstellerModelle->viewport(), Qt::LeftButton, Qt::NoModifier, audi.center());
    QCOMPARE(fahrzeugIds(f.fahrzeuge), QList<ID>{ pkw(6002) });
}

// The key number finds its vehicle, the engine-code search of the same code
// fails: what came is listed, but not taken as the one answer (the code may
// name an engine of other vehicles), and the note under the code says that
// the search is not whole, why, and how to search again.
void TestWidTecDocFahrzeugAuswahlCode::teilDerSucheFehlgeschlagen()
{
    // The previous responder is kept and copied into the lambda, so only requests with an engine
    // code fail. Other getLinkageTargets calls are still answered, without which the Golf found by
    // its key number could not be listed.
    const TestTecDocServer::Beantworter vorher = m_katalog.server.getBeantworter(QStringLiteral("getLinkageTargets"));
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [vorher](const QJsonObject &p) {
        if (p.contains(QStringLiteral("engineCode")))
            return TestTecDocServer::fehler(500, QStringLiteral("Wartung"));
        return vorher(p);
    });
    Finder f = finder();
    // Exactly one vehicle is listed below, and still the returned ID is invalid.
    QCOMPARE(f.widget->setCode(QStringLiteral("0603385"), {}), ID());
    const QString text =
        QStringLiteral("Die Suche nach dem Code 0603 385 ist fehlgeschlagen. Interner Fehler am TecDoc-Server (Wartung)");
    QCOMPARE(m_lauf.benutzer->meldungen, QStringList{ text });
    QCOMPARE(zeilen(f.herstellerModelle), QStringList{ "VW GOLF IV" });
    QCOMPARE(fahrzeugIds(f.fahrzeuge), QList<ID>{ pkw(5001) });
    auto *hinweis = f.widget->findChild<QLabel *>(QStringLiteral("Lblv_code_hinweis"));
    QVERIFY(hinweis && hinweis->isVisible());
    QCOMPARE(hinweis->text(), text + QStringLiteral(". Über \"Code: 0603 385\" kann erneut gesucht werden."));
    QCOMPARE(f.code->text(), QStringLiteral("Code: 0603 385"));
}

// With at least one hint the left column takes anzahl / 2 + 1 rows in integer division and the
// right one the rest: 4 gives 3 and 1, 5 gives 3 and 2.
void TestWidTecDocFahrzeugAuswahlCode::hinweise_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("rechts");

    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one") << 1 << 1 << 0;
    QTest::newRow("three") << 3 << 2 << 1;
    QTest::newRow("four") << 4 << 3 << 1;
    QTest::newRow("five") << 5 << 3 << 2;
}

void TestWidTecDocFahrzeugAuswahlCode::hinweise()
{
    QFETCH(int, anzahl);
    QFETCH(int, links);
    QFETCH(int, rechts);

    WidTecDocFahrzeugAuswahl w;
    WidTecDocFahrzeugAuswahl::Hinweise liste;
    // Hint 0 gets no text and the others "Text 1", "Text 2" and so on, so both kinds of row occur
    // in one list.
    for (int i = 0; i < anzahl; ++i)
        liste << qMakePair(QStringLiteral("Hinweis %1").arg(i), i == 0 ? QString() : QStringLiteral("Text %1").arg(i));
    // Without a connector only the hints change.
    QVERIFY(!w.setCode(QString(), liste).isValid());

    auto *gruppe = w.findChild<QGroupBox *>(QStringLiteral("Group_identifikationshinweise"));
    auto *l = w.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten_identifikationshinweise_links"));
    auto *r = w.findChild<WidSpaltenLabels *>(QStringLiteral("Spalten_identifikationshinweise_rechts"));
    // isHidden() reads the widget's own flag and works although w is never shown; isVisible()
    // would be false in every case.
    QCOMPARE(gruppe->isHidden(), anzahl == 0);
    QCOMPARE(l->rowCount(), links);
    QCOMPARE(r->rowCount(), rechts);
    if (anzahl > 0) {
        // A hint without text spans its row; the others show caption and text.
        QCOMPARE(l->getCaptionLabel(0)->text(), QStringLiteral("Hinweis 0"));
        QVERIFY(!l->getValueLabel(0));
    }
    // A caption gets its colon only when a text follows, hence "Hinweis 0" above but "Hinweis 1:"
    // here.
    if (anzahl > 1) {
        QCOMPARE(l->getCaptionLabel(1)->text(), QStringLiteral("Hinweis 1:"));
        QVERIFY(l->getValueLabel(1)->text().contains(QStringLiteral("Text 1")));
    }
    // The hints run down the left column and go on in the right one, so the last right row holds
    // the last hint: with 5 hints row 1 shows "Hinweis 4:".
    if (rechts > 0)
        QCOMPARE(r->getCaptionLabel(rechts - 1)->text(), QStringLiteral("Hinweis %1:").arg(anzahl - 1));
}

void TestWidTecDocFahrzeugAuswahlCode::doppelteEntfernen_data()
{
    QTest::addColumn<QList<Eintrag>>("eintraege");
    QTest::addColumn<QList<Eintrag>>("erwartet");

    // The entries differ from golf in one respect at a time where it matters: golfMitCode only in
    // the model name, andererName only in the maker name.
    const Eintrag golf = eintrag(121, "VW", 5164, "GOLF IV");
    const Eintrag golfMitCode = eintrag(121, "VW", 5164, "GOLF IV (1J1)");
    const Eintrag passat = eintrag(121, "VW", 5163, "PASSAT B5");
    const Eintrag a4 = eintrag(5, "AUDI", 3001, "A4 B5");
    const Eintrag andererName = eintrag(121, "VOLKSWAGEN", 5164, "GOLF IV");

    QTest::newRow("empty") << QList<Eintrag>() << QList<Eintrag>();
    QTest::newRow("first of each stays, order kept")
        << QList<Eintrag>{ golf, passat, golf, a4, passat, golf } << QList<Eintrag>{ golf, passat, a4 };
    QTest::newRow("model name does not count") << QList<Eintrag>{ golf, golfMitCode } << QList<Eintrag>{ golf };
    QTest::newRow("maker name counts") << QList<Eintrag>{ golf, andererName } << QList<Eintrag>{ golf, andererName };
}

void TestWidTecDocFahrzeugAuswahlCode::doppelteEntfernen()
{
    QFETCH(QList<Eintrag>, eintraege);
    QFETCH(QList<Eintrag>, erwartet);
    // Works in place on the fetched copy of the list.
    WidTecDocFahrzeugAuswahl::removeDoppelteHerstellerModelle(eintraege);
    // The sizes are compared first, since a failed QCOMPARE leaves the function and at(i) below
    // needs valid indexes.
    QCOMPARE(eintraege.size(), erwartet.size());
    for (int i = 0; i < erwartet.size(); ++i) {
        QVERIFY(eintraege.at(i) == erwartet.at(i));
        // The name is compared separately because it does not count when duplicates are found.
        // Only this shows that golf stayed and not golfMitCode.
        QCOMPARE(eintraege.at(i).modell.getName(), erwartet.at(i).modell.getName());
    }
}

QTEST_MAIN(TestWidTecDocFahrzeugAuswahlCode)
#include "tst_widtecdocfahrzeugauswahlcode.moc"
