/*
 * Drives the order dialog through a locally started test server and compares the text of its cost
 * label with text rebuilt from the orders that come back. Both tests follow one path: change the
 * server's configuration, log in, build a basket from articles the server returns, then pick
 * charges and send from a callback that works the dialog. The demo server, the test server, the
 * active profile and the message box hook are shared by all rows, so the configuration has to be
 * changed before the login and whatever a row alters stays altered unless it is put back.
 */
#include "client/documents/dlgkordobestellen.h"
#include "client/kordositzung.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "utils/tzmeldung.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "Kosten der Bestellung" of the order dialog against the demo's ordering
// server: every figure the box shows before "Senden" is what the orders the
// server books carry, to the cent, with deposits, levies and procurement
// costs, net and gross prices, the customer's discount and several
// suppliers.
namespace {

using BestellTest::Form;
using WidgetEingabe::imNaechstenDialog;

// One line of the basket: the demo's article number, the quantity and the
// supplier (0 the own branch).
struct Zeile
{
    QString nummer;
    double menge = 1.0;
    // Stays 0 when a row leaves it out, so {"BT-76", 1} is a line for the own branch and {"BT-76",
    // 1, 501} one for supplier 501.
    int lieferant = 0;
};
using Zeilen = QList<Zeile>;

// The charge chosen per supplier.
using Zustellungen = QMap<int, int>;

// The amount of a booked line as the customer's prices show it.
Preis betrag(const PelmoraPosition &zeile, bool brutto)
{
    return brutto ? zeile.getPositionspreisBrutto() : zeile.getPositionspreisNetto();
}

// The expected text is compared as a string, so amounts need the dialog's exact formatting, two
// decimals included.
QString euro(const Preis &preis)
{
    return preis.toString(true, Menge::getEins(), 2);
}

// What the box has to say, read from the orders the server booked: per
// supplier the goods and the charge the order carries, then its totals.
QString ausDenAuftraegen(const PelmoraBelegListe &auftraege, bool brutto)
{
    // Each order yields one line, followed by two lines of totals. The order of the list matters,
    // because the result is compared as a whole with the label's text.
    QStringList zeilen;
    Preis netto;
    Preis summeBrutto;
    for (const PelmoraAuftrag &auftrag : auftraege.getAuftraege()) {
        Preis gebuehr;
        QString gebuehrName;
        for (const PelmoraPosition &zeile : auftrag.getPositionen(0)) {
            // The charge is booked as a position of its own type within the order. Its amounts are
            // added up here so that they can be taken out of the order's total again.
            if (zeile.getTyp() == KordoWarenkorb::ZustellGebuehrTyp) {
                gebuehr += betrag(zeile, brutto);
                gebuehrName = zeile.getBeschreibung();
            }
        }
        const Preis gesamt = brutto ? auftrag.getEndpreisBrutto() : auftrag.getEndpreisNetto();
        const QString name =
            auftrag.isMultiplexerAuftrag() ? auftrag.getMultiplexerLieferantName() : QStringLiteral("Filiale");
        // The order total includes the charge, so the goods are the difference: a total of 25,90
        // with a charge of 4,90 gives 21,00 for the goods.
        QString zeile = QStringLiteral("%1: Waren %2").arg(name, euro(gesamt - gebuehr));
        // The name decides whether a charge is mentioned, not the amount. A position booked at
        // zero therefore still appears, as "kostenlos", while an order without such a position
        // shows the goods only.
        if (!gebuehrName.isEmpty())
            zeile += gebuehr.isNull() ? QStringLiteral(", %1 kostenlos").arg(gebuehrName)
                                      : QStringLiteral(", %1 %2").arg(gebuehrName, euro(gebuehr));
        zeilen << zeile;
        // Both totals are summed whichever prices the customer sees, since the text ends with both
        // of them.
        netto += auftrag.getEndpreisNetto();
        summeBrutto += auftrag.getEndpreisBrutto();
    }
    const QString n = QStringLiteral("Gesamt (netto): ") + euro(netto);
    const QString b = QStringLiteral("Gesamt (brutto): ") + euro(summeBrutto);
    // The kind of price the customer works with comes first, the other one second.
    zeilen << (brutto ? b : n) << (brutto ? n : b);
    return zeilen.join(QLatin1Char('\n'));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry these types in a QVariant. The macro has to stand outside
// the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(Zeilen)
Q_DECLARE_METATYPE(Zustellungen)

class TestDlgKordoBestellenKosten : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the slots by name: initTestCase runs once before the tests, cleanupTestCase
    // once after them, and a slot ending in _data supplies the rows for the test of the same name.
    void initTestCase();
    void cleanupTestCase();
    void kostenWieGebucht_data();
    void kostenWieGebucht();
    void gebuehrOhneSinn_data();
    void gebuehrOhneSinn();

private:
    // Sets these attributes of the server's "verhalten".
    void setzeVerhalten(const QString &verhalten);
    // The customer's profile on the demo server, logged in.
    bool meldeAn(int kunde);
    // The basket of those lines, with the articles as the server gives them.
    KordoWarenkorb korb(const Zeilen &zeilen);

    // Members are destroyed in reverse order: the server that serves the demo goes first, then the
    // demo, and last the directory holding its database file. Keep this order when adding members.
    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
};

void TestDlgKordoBestellenKosten::initTestCase()
{
    ReiterTest::initProgramm();
    QVERIFY(m_ordner.isValid());
    m_demo = std::make_unique<DemoBestellServer>(m_ordner.filePath(QStringLiteral("demo.db")));
    // The motor oil with a levy per can and procurement costs per line.
    QString tabelle = DemoSortiment::getStandardTabelle();
    const QString oel = QStringLiteral(";Motoröl 5W-30 5 l;54,00;PM6;");
    // QString::replace does nothing when the text is not found. Without this check a changed
    // assortment table would silently drop the levy and the procurement costs from the rows meant
    // to cover them.
    QVERIFY(tabelle.contains(oel));
    tabelle.replace(oel, QStringLiteral(";Motoröl 5W-30 5 l;54,00;PM6U1,35Z7,50;"));
    QString fehler;
    QVERIFY2(m_demo->setSortiment(tabelle, &fehler), qPrintable(fehler));
    QVERIFY2(m_demo->oeffne(&fehler), qPrintable(fehler));
    bedieneMitDemo(m_server, *m_demo);
    QVERIFY(m_server.start());
    // The charges' hints are read; a supplier's stock that says it cannot
    // deliver a line is ordered from anyway ("Trotzdem bestellen").
    TzMeldung::setBoxHook([](const TzMeldung::Box &box) {
        // A second button with a text marks the box as a question, which is answered with the
        // first button. Any other box is closed through its escape button, so no box waits for a
        // user.
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        return frage ? 0 : box.escapeButton;
    });
}

void TestDlgKordoBestellenKosten::cleanupTestCase()
{
    // An empty hook takes the place of the one set in initTestCase, which would otherwise outlive
    // the tests.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

void TestDlgKordoBestellenKosten::setzeVerhalten(const QString &verhalten)
{
    // Wraps the text in an element so that the XML parser splits it into attributes, then copies
    // these one by one onto the existing element. Attributes not named keep their value, also one
    // set by an earlier row, so a test that relies on a certain value has to name it.
    m_demo->aendereKonfiguration([&verhalten](QDomDocument &config) {
        QDomDocument neu;
        QVERIFY(neu.setContent(QStringLiteral("<verhalten %1/>").arg(verhalten)));
        QDomElement alt = config.documentElement().firstChildElement(QStringLiteral("verhalten"));
        const QDomNamedNodeMap attribute = neu.documentElement().attributes();
        for (int i = 0; i < attribute.size(); ++i)
            alt.setAttribute(attribute.item(i).nodeName(), attribute.item(i).nodeValue());
    });
}

bool TestDlgKordoBestellenKosten::meldeAn(int kunde)
{
    KordoSettings *settings = KordoSettings::instance();
    // Old profiles go first, so that "Demo" stands for the customer of the current row only. The
    // server's address is read at run time, which requires the server to be started already.
    settings->removeAlleProfile();
    QString fehler;
    if (!settings->setProfil(QStringLiteral("Demo"), kunde, QStringLiteral("demo"), m_server.serverText(), false,
                             &fehler))
        return false;
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    // Only a received configuration counts as success; every other outcome makes the calling test
    // fail.
    return KordoSitzung::connectToServer(nullptr, false) == KordoSitzung::KonfigurationErhalten;
}

KordoWarenkorb TestDlgKordoBestellenKosten::korb(const Zeilen &zeilen)
{
    PelmoraArtikelAnfrage anfrage;
    for (int i = 0; i < zeilen.size(); ++i) {
        // The index of the basket line is also the key of the query, and the same index fetches
        // its result from the answer below. Exact search without substitutes keeps other articles
        // out.
        anfrage.addAnfrage(i, PelmoraArtikelAnfrage::Exaktsuche);
        anfrage.setSuchmuster(i, zeilen.at(i).nummer);
        anfrage.setErsatzartikelSuche(i, false);
        anfrage.setMenge(i, Menge(zeilen.at(i).menge));
    }
    // Uses the current profile, so meldeAn() has to have succeeded before.
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const PelmoraArtikelListe liste = request.getArtikelListe(anfrage);
    KordoWarenkorb warenkorb;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QList<PelmoraArtikelWrapper> gefunden = liste.getArtikel(i);
        // A mistyped article number in a row ends the whole test program here, since this helper
        // returns a basket and cannot report a failed check to its caller.
        if (gefunden.isEmpty())
            qFatal("the demo does not know %s", qPrintable(zeilen.at(i).nummer));
        KordoVerkaufsPositionsWrapper position(new KordoVerkaufsPosition(gefunden.first(), Menge(zeilen.at(i).menge)));
        if (zeilen.at(i).lieferant > 0)
            position->setLieferantId(zeilen.at(i).lieferant);
        warenkorb.addPosition(position);
    }
    return warenkorb;
}

void TestDlgKordoBestellenKosten::kostenWieGebucht_data()
{
    // The map in "zustellung" needs one entry for each supplier in the basket, with key 0 for the
    // own branch, because the test expects as many orders as the map has entries.
    QTest::addColumn<int>("kunde");
    QTest::addColumn<QString>("verhalten"); // attributes of the server's "verhalten"
    QTest::addColumn<Zeilen>("zeilen");
    QTest::addColumn<Zustellungen>("zustellung");

    // The demo's charges: 3 "Paketdienst", 4 "Abholung", 5 "Tour".
    const QString netto = QStringLiteral(R"(steuerberechnung="netto")");
    QTest::newRow("battery with deposit, picked up")
        << 4711 << netto << Zeilen{{"BT-76", 1}, {"OC90", 2}} << Zustellungen{{0, 4}};
    QTest::newRow("parcel service priced")
        << 4711 << netto << Zeilen{{"OC90", 3}, {"W712/75", 2}} << Zustellungen{{0, 3}};
    QTest::newRow("levy and procurement costs") << 4711 << netto << Zeilen{{"MO-500", 3}, {"OC90", 1}}
                                                << Zustellungen{{0, 3}};
    QTest::newRow("gross prices, discount on goods, deposit and levy")
        << 4711
        << QStringLiteral(R"(steuerberechnung="brutto" zusatzrabatt="3,5" pfandteileumweltbeitragrabattierbar="T")")
        << Zeilen{{"BT-76", 2}, {"MO-500", 1}, {"OC90", 3}} << Zustellungen{{0, 5}};
    QTest::newRow("discount, deposit not discountable")
        << 4711 << QStringLiteral(R"(steuerberechnung="netto" zusatzrabatt="5")")
        << Zeilen{{"BT-76", 1}, {"C30005", 3}} << Zustellungen{{0, 4}};
    QTest::newRow("several suppliers")
        << 4713 << netto
        << Zeilen{{"OC90", 2}, {"BT-76", 1, 501}, {"OC91", 3, 501}, {"W712/75", 4, 502}, {"MO-500", 1, 502}}
        << Zustellungen{{0, 3}, {501, 5}, {502, 3}};
    QTest::newRow("several suppliers, gross prices and discount")
        << 4713 << QStringLiteral(R"(steuerberechnung="brutto" zusatzrabatt="2")")
        << Zeilen{{"BT-77", 1}, {"OC92", 2, 501}, {"BT-78", 2, 502}} << Zustellungen{{0, 4}, {501, 3}, {502, 5}};
}

void TestDlgKordoBestellenKosten::kostenWieGebucht()
{
    QFETCH(int, kunde);
    QFETCH(QString, verhalten);
    QFETCH(Zeilen, zeilen);
    QFETCH(Zustellungen, zustellung);

    setzeVerhalten(verhalten);
    QVERIFY(meldeAn(kunde));
    // The expected price kind is derived from the row's own attribute text, so "brutto" must not
    // occur there for any other reason.
    const bool brutto = verhalten.contains(QLatin1String("brutto"));
    const KordoWarenkorb warenkorb = korb(zeilen);

    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    QString gezeigt;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        Form form(&dlg);
        // A supplier's own combo box is used if the dialog has one, otherwise the general one.
        // With {0, 3} and {501, 5}, charge 3 goes to "Combo_zustellung" and charge 5 to
        // "Combo_zustellung_501" if that exists.
        for (auto it = zustellung.cbegin(); it != zustellung.cend(); ++it)
            form.waehle(it.key() > 0 && dlg.findChild<QComboBox *>(QStringLiteral("Combo_zustellung_%1").arg(it.key()))
                            ? QStringLiteral("Combo_zustellung_%1").arg(it.key())
                            : QStringLiteral("Combo_zustellung"),
                        it.value());
        // Read after all charges are chosen and before sending, so it is the text the customer
        // would decide on.
        gezeigt = form.label("Lblv_kosten")->text();
        form.klicke("But_senden");
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(dlg.getAuftraege().getAuftraege().size(), zustellung.size());
    QVERIFY2(dlg.getFehlerGruende().isEmpty(), qPrintable(dlg.getFehlerGruende().values().join(QLatin1Char('\n'))));
    QCOMPARE(gezeigt, ausDenAuftraegen(dlg.getAuftraege(), brutto));
    // The goods of a basket of one supplier are what its tab shows as the sum.
    if (zustellung.size() == 1) {
        // A second check that does not rest on the booked orders: the basket's own sum has to
        // agree with the goods shown. The fixed "Filiale" fits because the rows with a single
        // charge order from the own branch.
        const SteuerSummen summen = warenkorb.getSteuerSummen();
        const Preis summe = brutto ? summen.getSummeBrutto() : summen.getSumme();
        QVERIFY2(gezeigt.startsWith(QStringLiteral("Filiale: Waren ") + euro(summe)), qPrintable(gezeigt));
    }
}

void TestDlgKordoBestellenKosten::gebuehrOhneSinn_data()
{
    QTest::addColumn<QString>("attribut"); // of the demo's charge 3 "Paketdienst"
    QTest::addColumn<QString>("wert");

    QTest::newRow("price infinite") << "preis" << "inf";
    QTest::newRow("price not a number") << "preis" << "NaN";
    QTest::newRow("price negative") << "preis" << "-5";
    QTest::newRow("price beyond any amount") << "preis" << "1e308";
    QTest::newRow("price no figure") << "preis" << "abc";
    QTest::newRow("surcharge infinite") << "aufpreis_sperrgut" << "inf";
    QTest::newRow("VAT beyond any rate") << "mwst" << "1e308";
    QTest::newRow("sane price") << "preis" << "5,90";
}

// A charge whose price the configuration gives as no sensible figure was read
// as 0: the dialog offered it as free and booked the order without it. Now it
// is named as of unknown price, the dialog says why and "Senden" refuses it.
void TestDlgKordoBestellenKosten::gebuehrOhneSinn()
{
    QFETCH(QString, attribut);
    QFETCH(QString, wert);
    // The sane row is recognised by its value, so changing "5,90" in the data means changing it
    // here and in the expected texts as well.
    const bool sinnvoll = wert == QLatin1String("5,90");

    const auto setzeGebuehr = [this](const QString &name, const QString &text) {
        m_demo->aendereKonfiguration([&](QDomDocument &config) {
            QDomElement gebuehr = config.documentElement().firstChildElement(QStringLiteral("zustellgebuehr"));
            // Walks the sibling elements up to the charge with id 3. If there is none the element
            // ends up null, and the check below reports it instead of writing to nothing.
            while (!gebuehr.isNull() && gebuehr.attribute(QStringLiteral("id")) != QLatin1String("3"))
                gebuehr = gebuehr.nextSiblingElement(QStringLiteral("zustellgebuehr"));
            QVERIFY(!gebuehr.isNull());
            // A null string means the attribute was not there before, so it is removed rather than
            // left behind empty.
            if (text.isNull())
                gebuehr.removeAttribute(name);
            else
                gebuehr.setAttribute(name, text);
        });
    };
    // The demo's own values, given back after the row.
    const QMap<QString, QString> vorher{{"preis", "4,90"}, {"mwst", "20"}};
    setzeVerhalten(QStringLiteral(R"(steuerberechnung="netto" zusatzrabatt="0")"));
    setzeGebuehr(attribut, wert);
    // Runs however the test function is left, including the early return of a failed check, so the
    // next row starts with the usual charge. "aufpreis_sperrgut" is not in the map, so value()
    // gives a null string and the attribute is removed.
    const auto zurueck = qScopeGuard([&]() { setzeGebuehr(attribut, vorher.value(attribut)); });
    QVERIFY(meldeAn(4711));
    const KordoWarenkorb warenkorb = korb(Zeilen{{"OC90", 1}});

    QStringList boxen;
    // Replaces the hook from initTestCase for this test, as the texts are needed here. It refers
    // to the local list, so it must be taken out before that list is destroyed; the guard below,
    // declared after the list, sees to that.
    const TzMeldung::BoxHook vorherHook = TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        boxen << box.text;
        WidgetEingabe::bildVonBox(box, QStringLiteral("gebuehr-unbekannt-box-%1").arg(boxen.size()));
        return box.escapeButton;
    });
    const auto hookZurueck = qScopeGuard([&]() { TzMeldung::setBoxHook(vorherHook); });

    DlgKordoBestellen dlg(warenkorb, QStringLiteral("Warenkorb"));
    QString eintrag;
    QString hinweis;
    QString kosten;
    const int ergebnis = WidgetEingabe::fuehreAus(&dlg, [&]() {
        Form form(&dlg);
        form.waehle(QStringLiteral("Combo_zustellung"), 3);
        eintrag = form.combo(QStringLiteral("Combo_zustellung"))->currentText();
        // A hidden label counts as no hint, whatever text it may still hold.
        hinweis = form.label(QStringLiteral("Lblv_zustellung_hinweis"))->isVisible()
                      ? form.label(QStringLiteral("Lblv_zustellung_hinweis"))->text()
                      : QString();
        kosten = form.label(QStringLiteral("Lblv_kosten"))->text();
        WidgetEingabe::bild(&dlg, QStringLiteral("gebuehr-unbekannt-dialog"));
        form.klicke(QStringLiteral("But_senden"));
        // A refused order leaves the dialog open, and cancelling then ends it with Rejected. After
        // a successful order it is already closed and there is nothing to cancel.
        if (dlg.isVisible())
            form.klicke(QStringLiteral("But_abbrechen"));
    });

    // The counter-check: a valid price in the same attribute must still be offered, shown and
    // booked, so that refusing every charge would not pass.
    if (sinnvoll) {
        QCOMPARE(eintrag, QStringLiteral("Paketdienst (5,90 €)"));
        QCOMPARE(hinweis, QString());
        QCOMPARE(ergebnis, int(QDialog::Accepted));
        QCOMPARE(kosten, ausDenAuftraegen(dlg.getAuftraege(), false));
        QVERIFY2(kosten.contains(QStringLiteral(", Paketdienst 5,90 €")), qPrintable(kosten));
        return;
    }
    // Names the attribute and the raw value from the configuration; for the first row the text
    // contains preis="inf".
    const QString grund = QStringLiteral("Die Konfiguration des Servers enthält bei dieser Versandart die Angabe "
                                         "%1=\"%2\", die kein gültiger Betrag oder Satz ist; was sie kostet, ist "
                                         "deshalb nicht bekannt. Bitte wählen Sie eine andere Versandart oder wenden "
                                         "Sie sich an Ihren Großhändler.")
                              .arg(attribut, wert);
    QCOMPARE(eintrag, QStringLiteral("Paketdienst (Preis unbekannt, nicht möglich)"));
    QCOMPARE(hinweis, QStringLiteral("Paketdienst nicht möglich: ") + grund);
    // The goods keep their figure while the charge is replaced by a remark. The line break belongs
    // to the expected start, so no amount may follow the remark.
    QVERIFY2(kosten.startsWith(QStringLiteral("Filiale: Waren ")
                               + QStringLiteral("%1, Paketdienst nicht möglich (siehe oben)\n")
                                     .arg(euro(warenkorb.getSteuerSummen().getSumme()))),
             qPrintable(kosten));
    // "Senden" says why and sends nothing.
    QVERIFY2(boxen.contains(grund), qPrintable(boxen.join(QLatin1String("\n--\n"))));
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    // The dialog's result alone would not show whether something was booked before the cancel, so
    // the list of orders is checked too.
    QVERIFY(dlg.getAuftraege().getAuftraege().isEmpty());
}

// Generates main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDlgKordoBestellenKosten)
#include "tst_dlgkordobestellenkosten.moc"
