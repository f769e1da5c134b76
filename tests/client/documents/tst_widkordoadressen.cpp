/*
 * Drives a WidKordoAdressen form with simulated keys and clicks and checks what its fields, its
 * template combo and getAdresse() say afterwards. Each test builds a form of its own and usually
 * fills it by setVorlagen() with the three addresses of vorlagen() and a kind, invoice or
 * delivery. The form reads the remembered template index from the settings store in that call and
 * writes the current one back when it is destroyed. So a test that needs a remembered choice
 * stores it before setVorlagen(), and a test of the storing closes an inner scope before it reads
 * the store. init() removes both keys, which keeps one form's parting write out of the next test.
 */
#include "client/documents/widkordoadressen.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/import/land.h"
#include "utils/tzprogram.h"
#include "widgets/comboanrede.h"
#include "widgets/comboland.h"
#include "widgets/views/tztable.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

// Keys of the remembered template index, one for each kind of address: a form of kind 1 uses the
// first, one of kind 0 the second.
const QString kRechnung = QStringLiteral("LetzteRechnungsAdresse");
const QString kLieferung = QStringLiteral("LetzteLieferAdresse");

WebAdresse adresse(int anrede, const QString &vorname, const QString &name, const QString &strasse,
                   const QString &plz, const QString &ort, const QString &land)
{
    // The kind is the same for all templates, also in the delivery tests. The form must report the
    // kind given to setVorlagen() and not this one, which the checks of getTyp() rely on.
    WebAdresse a(WebAdresse::Rechnungsadresse);
    a.setAnrede(anrede);
    a.setVorname(vorname);
    a.setName(name);
    a.setZusatz(name + QStringLiteral(" Zusatz"));
    a.setStrasse(strasse);
    a.setPlz(plz);
    a.setOrt(ort);
    a.setLand(land);
    a.setTelefon(QStringLiteral("tel ") + ort);
    a.setHandy(QStringLiteral("mobil ") + ort);
    a.setTelefax(QStringLiteral("fax ") + ort);
    a.setEmail(ort.toLower() + QStringLiteral("@teile.example"));
    a.setUstIdNr(QStringLiteral("UST-") + ort);
    // Set although the form has no field for it: addressAsTyped() needs a template with a tax
    // number to show that getAdresse() leaves it out.
    a.setSteuernummer(QStringLiteral("12/345/") + ort);
    return a;
}

// A company with a first name that stays hidden, a man and a woman.
QList<WebAdresse> vorlagen()
{
    // The tests address these by number: 0 is the company, 1 the man, 2 the woman. A change of the
    // order breaks the expected indexes and the checks on the first name. A new list is built on
    // each call, so a test may alter its own.
    return {adresse(Tz::AnredeFirma, QStringLiteral("Otto"), QStringLiteral("Teilehandel Muster"),
                    QStringLiteral("Hauptstraße 5"), QStringLiteral("54321"), QStringLiteral("Musterstadt"),
                    QStringLiteral("DEU")),
            adresse(Tz::AnredeHerr, QStringLiteral("Max"), QStringLiteral("Mustermann"), QStringLiteral("Ringweg 1"),
                    QStringLiteral("A-1010"), QStringLiteral("Wien"), QStringLiteral("AUT")),
            adresse(Tz::AnredeFrau, QStringLiteral("Erika"), QStringLiteral("Beispiel"), QStringLiteral("Seestr. 9"),
                    QStringLiteral("8000"), QStringLiteral("Zürich"), QStringLiteral("CHE"))};
}

TzSettings *store()
{
    return KordoSettings::getTzSettings();
}

} // namespace

// The address editor of the order dialog: templates and the one chosen last,
// the choice that edits clear, the postal-code input and the address read back.
class TestWidKordoAdressen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once and init() before each test function and again before each
    // data row. A slot ending in _data only supplies the rows of the slot it is named after.
    void initTestCase();
    void init();

    void form();
    void rememberedTemplateLoaded_data();
    void rememberedTemplateLoaded();
    void emptyTemplateList();
    void editsClearTheChoice_data();
    void editsClearTheChoice();
    void salutationAndCountryChoiceClearTheChoice();
    void choosingTheTemplateAgainReloads();
    void companyHidesFirstName();
    void salutationsWithoutItem();
    void postalCodeInput_data();
    void postalCodeInput();
    void addedTemplateIsLoaded();
    void addressAsTyped();
    void choiceStoredOnDestruction_data();
    void choiceStoredOnDestruction();

private:
    // Looks the field up by its object name, at any depth below the form. The result is null when
    // no line edit has that name.
    static QLineEdit *feld(WidKordoAdressen &w, const QString &name)
    {
        return w.findChild<QLineEdit *>(name);
    }
    static QComboBox *auswahl(WidKordoAdressen &w)
    {
        return w.findChild<QComboBox *>(QStringLiteral("Combo_auswahl"));
    }
    static ComboAnrede *anrede(WidKordoAdressen &w) { return w.findChild<ComboAnrede *>(QStringLiteral("Combo_anrede")); }
    static ComboLand *land(WidKordoAdressen &w) { return w.findChild<ComboLand *>(QStringLiteral("Combo_land")); }
    static void zeige(WidKordoAdressen &w)
    {
        w.resize(560, 260);
        w.show();
        // A failed check in a helper marks the test as failed but returns only from the helper;
        // the calling test runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // The fields as the form shows them, to compare with a template.
    static void vergleiche(WidKordoAdressen &w, const WebAdresse &a);
    static void klickeAuswahl(QComboBox *combo, int row);
    static void klickeLand(ComboLand *combo, const QString &code);
};

void TestWidKordoAdressen::vergleiche(WidKordoAdressen &w, const WebAdresse &a)
{
    // Reads the widgets themselves and not getAdresse(), so a mistake in reading back cannot cover
    // one in filling. VAT id and tax number have no widget and are not compared here.
    QCOMPARE(int(anrede(w)->getAnrede()), a.getAnrede());
    QCOMPARE(feld(w, QStringLiteral("Lineed_vorname"))->text(), a.getVorname());
    QCOMPARE(feld(w, QStringLiteral("Lineed_name"))->text(), a.getName());
    QCOMPARE(feld(w, QStringLiteral("Lineed_name_zusatz"))->text(), a.getZusatz());
    QCOMPARE(feld(w, QStringLiteral("Lineed_strasse"))->text(), a.getStrasse());
    QCOMPARE(feld(w, QStringLiteral("Lineed_plz"))->text(), a.getPlz());
    QCOMPARE(feld(w, QStringLiteral("Lineed_ort"))->text(), a.getOrt());
    QCOMPARE(land(w)->getLand().getCode(), a.getLand());
    QCOMPARE(feld(w, QStringLiteral("Lineed_telefon"))->text(), a.getTelefon());
    QCOMPARE(feld(w, QStringLiteral("Lineed_mobil"))->text(), a.getHandy());
    QCOMPARE(feld(w, QStringLiteral("Lineed_telefax"))->text(), a.getTelefax());
    QCOMPARE(feld(w, QStringLiteral("Lineed_email"))->text(), a.getEmail());
}

void TestWidKordoAdressen::klickeAuswahl(QComboBox *combo, int row)
{
    // The row is clicked in the open list, because QComboBox reports an activation only for a
    // choice by the user. setCurrentIndex() would move the index without that signal.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // The list must be on screen before visualRect() gives a position worth clicking.
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
    // Waits until the list is closed, so that the next key or click of the test does not land in
    // it.
    QTRY_VERIFY(!view->isVisible());
}

void TestWidKordoAdressen::klickeLand(ComboLand *combo, const QString &code)
{
    combo->showPopup();
    TzTable *table = combo->getPopupTable();
    // The popup of this combo is a table, so the row is found by way of the country's id and not
    // by its text.
    const int row = combo->getRowOfItemEnum(Land::toLandId(code));
    // A negative row means that the combo does not offer the country; a click would then hit
    // nothing.
    QVERIFY(row >= 0);
    // The country may lie below the visible part of the table. Without scrolling, its rectangle
    // would be outside the viewport and the click would miss it.
    table->scrollTo(table->getModel()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->getModel()->index(row, 0)).center());
}

void TestWidKordoAdressen::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(KordoSettings::instance());
    // The country combo and klickeLand() depend on this list. Checked here, its absence stops the
    // run with one clear message instead of odd failures in several tests.
    QVERIFY2(Land::isGeladen(), "country list not found");
}

void TestWidKordoAdressen::init()
{
    // A form writes its choice when it is destroyed, so the previous test or row may have left an
    // index that would preselect a template in the next one.
    store()->remove(kRechnung);
    store()->remove(kLieferung);
}

void TestWidKordoAdressen::form()
{
    WidKordoAdressen w;
    QCOMPARE(w.objectName(), QStringLiteral("WidKordoAdressen"));
    QCOMPARE(w.size(), QSize(293, 250));
    QVERIFY(w.windowTitle().isEmpty());
    QVERIFY(w.findChild<QFrame *>(QStringLiteral("line_3")));
    QVERIFY(w.findChild<QFrame *>(QStringLiteral("line_4")));

    // Caption and the field it leads to. The keys leave those of the order
    // dialog around the editor free (Bes&tellung, An&frage, All&gemeines,
    // &Rechnungsadresse, &Lieferadresse, &Senden, &Abbrechen).
    const QList<QPair<QString, QString>> zeilen{
        {"Aus&wahl:", "Combo_auswahl"}, {"Anre&de:", "Combo_anrede"},     {"Na&me:", "Lineed_name"},
        {"&Zusatz:", "Lineed_name_zusatz"}, {"Strass&e:", "Lineed_strasse"}, {"&PLZ / Ort:", "Lineed_plz"},
        {"La&nd:", "Combo_land"},         {"Telef&on:", "Lineed_telefon"}, {"Mo&bil:", "Lineed_mobil"},
        {"Telefa&x:", "Lineed_telefax"},  {"E-Ma&il:", "Lineed_email"}};
    QStringList texte;
    // Collected only for the failure message, which lists the captions that do exist beside the
    // one looked for.
    for (QLabel *label : w.findChildren<QLabel *>())
        texte << label->text();
    for (const auto &zeile : zeilen) {
        QLabel *gefunden = nullptr;
        for (QLabel *label : w.findChildren<QLabel *>()) {
            if (label->text() == zeile.first)
                gefunden = label;
        }
        QVERIFY2(gefunden, qPrintable(zeile.first + QStringLiteral(" not among ") + texte.join(QLatin1Char('|'))));
        // The buddy is what makes the marked letter work: Alt+W on "Aus&wahl:" moves the focus to
        // Combo_auswahl. A label without a buddy would show the underline and do nothing.
        QVERIFY2(gefunden->buddy(), qPrintable(zeile.first));
        QCOMPARE(gefunden->buddy()->objectName(), zeile.second);
    }
    // These two have no caption of their own in the list above, so only their existence is
    // checked.
    for (const char *name : {"Lineed_vorname", "Lineed_ort"})
        QVERIFY2(feld(w, QLatin1String(name)), name);
    QCOMPARE(feld(w, QStringLiteral("Lineed_plz"))->maximumWidth(), 60);
    // Before setVorlagen() there is nothing to choose from.
    QCOMPARE(auswahl(w)->count(), 0);
}

void TestWidKordoAdressen::rememberedTemplateLoaded_data()
{
    // The kind of address: 1 for invoice, 0 for delivery.
    QTest::addColumn<int>("art");
    QTest::addColumn<QVariant>("rechnung"); // stored value, invalid: none
    QTest::addColumn<QVariant>("lieferung");
    QTest::addColumn<int>("geladen");

    QTest::newRow("delivery, nothing stored") << 0 << QVariant() << QVariant() << 0;
    // Both keys are set, to different values, so reading the key of the other kind would load
    // template 1 instead of 2. The next row tests the same the other way round.
    QTest::newRow("delivery, remembered 2") << 0 << QVariant(1) << QVariant(2) << 2;
    QTest::newRow("invoice, remembered 1") << 1 << QVariant(1) << QVariant(2) << 1;
    QTest::newRow("remembered 5 of three") << 1 << QVariant(5) << QVariant() << 0;
    // The boundary: three templates have the indexes 0 to 2, so 3 is the first one out of range
    // and falls back to 0.
    QTest::newRow("remembered 3 of three") << 0 << QVariant() << QVariant(3) << 0;
    // The value an edited address leaves behind. It loads the first template; a 2 would mean that
    // the delivery key was read.
    QTest::newRow("remembered -1") << 1 << QVariant(-1) << QVariant(2) << 0;
}

void TestWidKordoAdressen::rememberedTemplateLoaded()
{
    QFETCH(int, art);
    QFETCH(QVariant, rechnung);
    QFETCH(QVariant, lieferung);
    QFETCH(int, geladen);

    // An invalid value stands for a key that is absent, as init() left it, which is not the same
    // as a stored 0.
    if (rechnung.isValid())
        store()->setInt(kRechnung, rechnung.toInt());
    if (lieferung.isValid())
        store()->setInt(kLieferung, lieferung.toInt());
    WidKordoAdressen w;
    // The store is filled before this call, since only here does the form learn its kind and with
    // it which key to look up.
    w.setVorlagen(vorlagen(), art);
    QCOMPARE(auswahl(w)->count(), 3);
    QCOMPARE(auswahl(w)->itemText(0), QStringLiteral("Hauptstraße 5, Musterstadt"));
    QCOMPARE(auswahl(w)->itemText(1), QStringLiteral("Ringweg 1, Wien"));
    QCOMPARE(auswahl(w)->itemText(2), QStringLiteral("Seestr. 9, Zürich"));
    QCOMPARE(auswahl(w)->currentIndex(), geladen);
    vergleiche(w, vorlagen().at(geladen));
    // The templates are all of the invoice kind, so for art 0 this shows that the kind comes from
    // the call.
    QCOMPARE(w.getAdresse().getTyp(), art);
    if (geladen == 1) {
        zeige(w);
        WidgetEingabe::bild(&w, QStringLiteral("widkordoadressen"));
    }
}

void TestWidKordoAdressen::emptyTemplateList()
{
    // A 2 would be valid for three templates. With an empty list it must select nothing, and the
    // form overwrites it with -1 at the end.
    store()->setInt(kRechnung, 2);
    {
        WidKordoAdressen w;
        w.setVorlagen({}, WebAdresse::Rechnungsadresse);
        QCOMPARE(auswahl(w)->count(), 0);
        QCOMPARE(auswahl(w)->currentIndex(), -1);
        // findChildren() also finds line edits inside other widgets of the form. The filter keeps
        // to direct children and to fields named as such.
        for (QLineEdit *e : w.findChildren<QLineEdit *>()) {
            if (e->parentWidget() == &w || e->objectName().startsWith(QLatin1String("Lineed_")))
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        }
        // A second call with templates replaces the list.
        w.setVorlagen(vorlagen().mid(0, 1), WebAdresse::Rechnungsadresse);
        QCOMPARE(auswahl(w)->count(), 1);
        w.setVorlagen({}, WebAdresse::Rechnungsadresse);
        QCOMPARE(auswahl(w)->count(), 0);
        // Activating a row that no longer exists does nothing.
        w.slotLoadVorlage(0);
        QCOMPARE(auswahl(w)->currentIndex(), -1);
    }
    // Read after the form is gone, since its destruction does the writing. The default of 99 tells
    // a missing key from a stored -1.
    QCOMPARE(store()->getInt(kRechnung, 99), -1);
}

void TestWidKordoAdressen::editsClearTheChoice_data()
{
    QTest::addColumn<QString>("feldName");
    // Whether typing in the field takes the choice away, which then reads -1.
    QTest::addColumn<bool>("loescht");
    for (const char *name : {"Lineed_vorname", "Lineed_name", "Lineed_name_zusatz", "Lineed_plz", "Lineed_ort",
                             "Lineed_email", "Lineed_mobil", "Lineed_telefon", "Lineed_telefax"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // The street is the exception: typing there leaves the template chosen.
    QTest::newRow("Lineed_strasse") << QStringLiteral("Lineed_strasse") << false;
}

void TestWidKordoAdressen::editsClearTheChoice()
{
    QFETCH(QString, feldName);
    QFETCH(bool, loescht);

    // Template 1 is a person. With the company of template 0 the first name would be hidden and
    // its row could not type into it.
    store()->setInt(kLieferung, 1);
    {
        WidKordoAdressen w;
        w.setVorlagen(vorlagen(), WebAdresse::Lieferadresse);
        zeige(w);
        QLineEdit *e = feld(w, feldName);
        QVERIFY(e->isVisible());
        e->setFocus();
        // Moves the cursor to the end, so the digit is appended. A 7 is used since the postal-code
        // field takes digits too: "A-1010" becomes "A-10107".
        QTest::keyClick(e, Qt::Key_End);
        WidgetEingabe::tippe(e, QStringLiteral("7"));
        QCOMPARE(auswahl(w)->currentIndex(), loescht ? -1 : 1);
        // Proves that the key arrived. Without this the street row would also pass if nothing had
        // been typed at all.
        QVERIFY(e->text().endsWith(QLatin1Char('7')));
    }
    QCOMPARE(store()->getInt(kLieferung, 99), loescht ? -1 : 1);
}

void TestWidKordoAdressen::salutationAndCountryChoiceClearTheChoice()
{
    WidKordoAdressen w;
    w.setVorlagen(vorlagen(), WebAdresse::Rechnungsadresse);
    zeige(w);
    QLineEdit *vorname = feld(w, QStringLiteral("Lineed_vorname"));
    QVERIFY(vorname->isHidden());

    // "Firma" -> "Herr" with the arrow key: a person, so the first name shows.
    anrede(w)->setFocus();
    // One step down from the company item is "Herr". isHidden() asks for the field's own state,
    // whatever the window does.
    QTest::keyClick(anrede(w), Qt::Key_Down);
    QCOMPARE(anrede(w)->getAnrede(), Tz::AnredeHerr);
    QVERIFY(!vorname->isHidden());
    QCOMPARE(auswahl(w)->currentIndex(), -1);

    // Back to the template, then a company salutation hides the first name.
    klickeAuswahl(auswahl(w), 0);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    // Goes to "Herr" first, which brings the first name back. Only then does the Home key to the
    // first item, no salutation, show that the field is hidden anew.
    QTest::keyClick(anrede(w), Qt::Key_Down);
    QTest::keyClick(anrede(w), Qt::Key_Home);
    QCOMPARE(anrede(w)->getAnrede(), Tz::AnredeKeine);
    QVERIFY(vorname->isHidden());
    QCOMPARE(auswahl(w)->currentIndex(), -1);

    klickeAuswahl(auswahl(w), 0);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    // Template 0 is in DEU, so LIE is a real change of the country.
    klickeLand(land(w), QStringLiteral("LIE"));
    QCOMPARE(land(w)->getLand().getCode(), QStringLiteral("LIE"));
    QCOMPARE(auswahl(w)->currentIndex(), -1);
    QCOMPARE(w.getAdresse().getLand(), QStringLiteral("LIE"));
}

void TestWidKordoAdressen::choosingTheTemplateAgainReloads()
{
    WidKordoAdressen w;
    w.setVorlagen(vorlagen(), WebAdresse::Rechnungsadresse);
    zeige(w);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    QLineEdit *name = feld(w, QStringLiteral("Lineed_name"));
    name->setFocus();
    // With the old name selected, the typing replaces it instead of adding to it.
    name->selectAll();
    WidgetEingabe::tippe(name, QStringLiteral("Neuer Name"));
    // The street would not clear the choice; the name did that. It is changed here so that the
    // reload has a second field to restore.
    WidgetEingabe::tippe(feld(w, QStringLiteral("Lineed_strasse")), QStringLiteral(" Hinterhaus"));
    QCOMPARE(auswahl(w)->currentIndex(), -1);
    QCOMPARE(w.getAdresse().getName(), QStringLiteral("Neuer Name"));

    // The same template as at the start, chosen from an index of -1. All fields must be filled
    // again, the changed name and street included.
    klickeAuswahl(auswahl(w), 0);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    vergleiche(w, vorlagen().at(0));

    // Another template from the list replaces every field.
    klickeAuswahl(auswahl(w), 2);
    QCOMPARE(auswahl(w)->currentIndex(), 2);
    vergleiche(w, vorlagen().at(2));
    // The VAT id has no field, yet it follows the template loaded last.
    QCOMPARE(w.getAdresse().getUstIdNr(), QStringLiteral("UST-Zürich"));
}

void TestWidKordoAdressen::companyHidesFirstName()
{
    WidKordoAdressen w;
    w.setVorlagen(vorlagen(), WebAdresse::Rechnungsadresse);
    zeige(w);
    QLineEdit *vorname = feld(w, QStringLiteral("Lineed_vorname"));
    QVERIFY(!vorname->isVisible());
    // Hiding does not clear: the first name stays in the hidden field and getAdresse() still
    // returns it.
    QCOMPARE(vorname->text(), QStringLiteral("Otto"));
    QCOMPARE(w.getAdresse().getVorname(), QStringLiteral("Otto"));
    QCOMPARE(w.getAdresse().getAnrede(), int(Tz::AnredeFirma));

    // From company to person and back, so the visibility is checked in both directions.
    w.slotLoadVorlage(1);
    QVERIFY(vorname->isVisible());
    QCOMPARE(w.getAdresse().getVorname(), QStringLiteral("Max"));
    w.slotLoadVorlage(2);
    QVERIFY(vorname->isVisible());
    w.slotLoadVorlage(0);
    QVERIFY(!vorname->isVisible());
    // A negative index leaves everything as it is.
    w.slotLoadVorlage(-1);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    vergleiche(w, vorlagen().at(0));
}

void TestWidKordoAdressen::salutationsWithoutItem()
{
    QList<WebAdresse> liste = vorlagen();
    liste[1].setAnrede(Tz::AnredeUnbekannt);
    // A number for which the salutation combo has no item, unlike AnredeUnbekannt above.
    liste[2].setAnrede(9);
    WidKordoAdressen w;
    w.setVorlagen(liste, WebAdresse::Rechnungsadresse);
    zeige(w);

    // Unknown gets its own item "unbekannt"; it is no person.
    w.slotLoadVorlage(1);
    QCOMPARE(anrede(w)->currentText(), QStringLiteral("unbekannt"));
    QCOMPARE(w.getAdresse().getAnrede(), int(Tz::AnredeUnbekannt));
    QVERIFY(feld(w, QStringLiteral("Lineed_vorname"))->isHidden());

    // A code without item leaves the salutation shown before.
    w.slotLoadVorlage(0);
    // The company is loaded just before, so its salutation is what remains. The other fields do
    // change: the result is "Beispiel" with the salutation of a company.
    w.slotLoadVorlage(2);
    QCOMPARE(w.getAdresse().getAnrede(), int(Tz::AnredeFirma));
    QCOMPARE(w.getAdresse().getName(), QStringLiteral("Beispiel"));
}

// The rows show the rule: digits, plain letters, hyphen and blank go in; other characters are
// dropped while the typing goes on, so "12/34" arrives as "1234".
void TestWidKordoAdressen::postalCodeInput_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("digits") << "54321" << "54321";
    QTest::newRow("country letter, hyphen, digits") << "D-12345" << "D-12345";
    QTest::newRow("with blank") << "SW1A 1AA" << "SW1A 1AA";
    QTest::newRow("lower case") << "a-1010" << "a-1010";
    QTest::newRow("slash refused") << "12/34" << "1234";
    QTest::newRow("full stop refused") << "12.34" << "1234";
    // A letter as well, but not one the field accepts, so only "-1" is left.
    QTest::newRow("umlaut refused") << "Ö-1" << "-1";
}

void TestWidKordoAdressen::postalCodeInput()
{
    QFETCH(QString, getippt);
    QFETCH(QString, ergebnis);

    // No templates are set, so the field starts empty and holds just what was typed.
    WidKordoAdressen w;
    zeige(w);
    QLineEdit *plz = feld(w, QStringLiteral("Lineed_plz"));
    plz->setFocus();
    WidgetEingabe::tippe(plz, getippt);
    QCOMPARE(plz->text(), ergebnis);
    QCOMPARE(w.getAdresse().getPlz(), ergebnis);
}

void TestWidKordoAdressen::addedTemplateIsLoaded()
{
    WidKordoAdressen w;
    // Two of the three templates, so that the third can be added as something new. Index 0 is
    // current because nothing is remembered.
    w.setVorlagen(vorlagen().mid(0, 2), WebAdresse::Lieferadresse);
    QCOMPARE(auswahl(w)->currentIndex(), 0);
    WebAdresse beleg = vorlagen().at(2);
    beleg.setStrasse(QStringLiteral("Belegweg 3"));
    // Returns the index of the new entry, here 2 after 0 and 1, and makes it the current one
    // without a further call.
    QCOMPARE(w.addVorlage(beleg), 2);
    QCOMPARE(auswahl(w)->count(), 3);
    QCOMPARE(auswahl(w)->currentIndex(), 2);
    QCOMPARE(auswahl(w)->itemText(2), QStringLiteral("Belegweg 3, Zürich"));
    vergleiche(w, beleg);
    // The editor keeps its kind, whatever the template says.
    QCOMPARE(w.getAdresse().getTyp(), int(WebAdresse::Lieferadresse));
}

void TestWidKordoAdressen::addressAsTyped()
{
    WidKordoAdressen w;
    w.setVorlagen(vorlagen(), WebAdresse::Rechnungsadresse);
    zeige(w);
    // A person is needed, since the first name must be visible to take focus and keys.
    w.slotLoadVorlage(1);
    // Several values begin or end with blanks, to show that nothing is trimmed on the way into the
    // address.
    const QList<QPair<QString, QString>> eingaben{
        {"Lineed_vorname", "  Moritz "}, {"Lineed_name", "Muster "},         {"Lineed_name_zusatz", ""},
        {"Lineed_strasse", " Am Ring 2"}, {"Lineed_plz", " 1020 "},         {"Lineed_ort", "Wien  "},
        {"Lineed_telefon", "01 23"},      {"Lineed_mobil", " 0664 1"},     {"Lineed_telefax", "-"},
        {"Lineed_email", " m@teile.example "}};
    for (const auto &eingabe : eingaben) {
        QLineEdit *e = feld(w, eingabe.first);
        e->setFocus();
        e->selectAll();
        // Deletes the template's value explicitly, so that the row with an empty input also ends
        // with an empty field.
        QTest::keyClick(e, Qt::Key_Delete);
        WidgetEingabe::tippe(e, eingabe.second);
    }
    const WebAdresse a = w.getAdresse();
    QCOMPARE(a.getTyp(), int(WebAdresse::Rechnungsadresse));
    QCOMPARE(a.getAnrede(), int(Tz::AnredeHerr));
    QCOMPARE(a.getVorname(), QStringLiteral("  Moritz "));
    QCOMPARE(a.getName(), QStringLiteral("Muster "));
    QCOMPARE(a.getZusatz(), QString());
    QCOMPARE(a.getStrasse(), QStringLiteral(" Am Ring 2"));
    QCOMPARE(a.getPlz(), QStringLiteral(" 1020 "));
    QCOMPARE(a.getOrt(), QStringLiteral("Wien  "));
    // The country was not touched and is still that of template 1.
    QCOMPARE(a.getLand(), QStringLiteral("AUT"));
    QCOMPARE(a.getTelefon(), QStringLiteral("01 23"));
    QCOMPARE(a.getHandy(), QStringLiteral(" 0664 1"));
    QCOMPARE(a.getTelefax(), QStringLiteral("-"));
    QCOMPARE(a.getEmail(), QStringLiteral(" m@teile.example "));
    // Not on the form: the VAT id of the template loaded last, no tax number.
    QCOMPARE(a.getUstIdNr(), QStringLiteral("UST-Wien"));
    QVERIFY(a.getSteuernummer().isEmpty());

    // No country chosen gives an empty code and not the one shown before.
    land(w)->setCurrentIndex(-1);
    QVERIFY(w.getAdresse().getLand().isEmpty());
}

void TestWidKordoAdressen::choiceStoredOnDestruction_data()
{
    QTest::addColumn<int>("art");   // -1: setVorlagen never called
    QTest::addColumn<int>("laden"); // template loaded by the user
    QTest::addColumn<QString>("bearbeiten");
    QTest::addColumn<int>("rechnung"); // stored afterwards, 99 untouched
    QTest::addColumn<int>("lieferung");

    QTest::newRow("invoice, template 2 kept") << 1 << 2 << QString() << 2 << 99;
    QTest::newRow("delivery, template 1 kept") << 0 << 1 << QString() << 99 << 1;
    QTest::newRow("invoice, edited") << 1 << 2 << "Lineed_ort" << -1 << 99;
    // As a street edit keeps the choice, the index 2 is stored and not -1.
    QTest::newRow("delivery, street edited") << 0 << 2 << "Lineed_strasse" << 99 << 2;
    // Without setVorlagen() the form has no kind, and neither key may be written.
    QTest::newRow("kind never set") << -1 << -1 << QString() << 99 << 99;
}

void TestWidKordoAdressen::choiceStoredOnDestruction()
{
    QFETCH(int, art);
    QFETCH(int, laden);
    QFETCH(QString, bearbeiten);
    QFETCH(int, rechnung);
    QFETCH(int, lieferung);

    // 99 marks a key as not written. It lies outside the three templates, so the form starts with
    // template 0 until the test chooses another.
    store()->setInt(kRechnung, 99);
    store()->setInt(kLieferung, 99);
    {
        auto w = std::make_unique<WidKordoAdressen>();
        if (art >= 0)
            w->setVorlagen(vorlagen(), art);
        // The list must be on screen before its popup can be clicked.
        zeige(*w);
        if (laden >= 0)
            klickeAuswahl(auswahl(*w), laden);
        if (!bearbeiten.isEmpty())
            WidgetEingabe::tippe(feld(*w, bearbeiten), QStringLiteral("x"));
        if (art < 0) {
            // Without a kind the editor hands out delivery addresses.
            QCOMPARE(w->getAdresse().getTyp(), int(WebAdresse::Lieferadresse));
        }
    }
    // The form was destroyed at the end of the block above, which is when it stores. The key of
    // the other kind must still hold 99.
    QCOMPARE(store()->getInt(kRechnung, 0), rechnung);
    QCOMPARE(store()->getInt(kLieferung, 0), lieferung);
}

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included after the class.
QTEST_MAIN(TestWidKordoAdressen)
#include "tst_widkordoadressen.moc"
