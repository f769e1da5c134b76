/*
 * Checks the widget that edits one condition of a column filter, in its two modes: comparing text
 * with a pattern, and comparing two formulas. Tests prepare a condition, let the widget load it,
 * operate the fields and then look at the description, the visible page and the values written
 * back into the condition. The widget works directly on the condition it was given, so condition
 * and filter have to outlive its use. Several tests also count the changed signal, which user
 * edits must send and loading a condition must not.
 */
#include "tests/support/importattributtestliste.h"
#include "tests/support/widgeteingabe.h"
#include "utils/import/filterbedingung.h"
#include "widgets/import/butplatzhalterauswahl.h"
#include "widgets/import/widfilterteilbedingung.h"
#include "widgets/import/widformellineedit.h"
#include "widgets/tzcombobox.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "widgets/tzcompleter.h"

using namespace ImportAttributTestListe;

// There is no init() here. Each test builds its own filter, condition and widget, so tests share
// no state.
class TestWidFilterTeilBedingung : public QObject
{
    Q_OBJECT

private slots:
    void neueBedingung();
    void spaltenUndPlatzhalter();
    void beschreibung_data();
    void beschreibung();
    void benutzerBearbeitet();
    void spalteWaehlen();
    void vergleichsArtWechseln();
    void unbekannteVergleichsSpalte();
    void setBedingungMeldetNichts();
    void unveraendertBleibtGleich_data();
    void unveraendertBleibtGleich();
    void ohneSpalten();
};

namespace {

// A condition of the quantity column of a filter over the test attributes,
// edited in a widget shown in a window.
struct Editor
{
    // The order of the members matters. The condition takes the address of the filter, so the
    // filter is constructed first. The window comes last and is destroyed first, taking the widget
    // with it while the condition still exists.
    DatenFilter filter{attribute()};
    DatenFilter::FilterBedingung bedingung{Anzahl, &filter};
    QWidget fenster;
    // Owned by fenster as its child. It is null until zeige() has run, and the accessors below
    // depend on it.
    WidFilterTeilBedingung *wid = nullptr;

    // Separate from construction so that a test can first fill the condition: the widget reads it
    // when it is created. The function returns void because QVERIFY leaves it with a plain return.
    void zeige()
    {
        wid = new WidFilterTeilBedingung(&bedingung, &fenster);
        auto *layout = new QVBoxLayout(&fenster);
        layout->addWidget(wid);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    }
    template<class T>
    T *kind(const char *name) const
    {
        // Finds the field by object name and type at any depth. The result is null when either
        // does not match, so renaming a field in the form breaks these tests.
        return wid->findChild<T *>(QLatin1String(name));
    }
    TzComboBox *spalten() const { return kind<TzComboBox>("Combo_quellspalte"); }
    // The page currently on top of the stack. The tests tell the two modes apart by its object
    // name.
    QWidget *seite() const { return kind<QStackedWidget>("widgetstack_vergleich")->currentWidget(); }
};

// On the indicator: the middle of a wide check box may lie beyond its text.
void klicke(QAbstractButton *knopf)
{
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, QPoint(8, knopf->height() / 2));
}

// Snapshot of everything the condition would save, so that one comparison covers all its settings.
QJsonObject json(const DatenFilter::FilterBedingung &bedingung)
{
    QJsonObject objekt;
    bedingung.toJson(objekt);
    return objekt;
}

} // namespace

void TestWidFilterTeilBedingung::neueBedingung()
{
    Editor e;
    e.zeige();
    QCOMPARE(e.wid->objectName(), QStringLiteral("WidFilterTeilBedingung"));
    // A new condition compares its own column, which is neither the first entry nor an empty
    // selection.
    QCOMPARE(e.spalten()->currentItemEnum(-1), int(Anzahl));
    QCOMPARE(e.spalten()->currentText(), QStringLiteral("Menge"));
    QCOMPARE(e.kind<QComboBox>("Combo_suchart")->currentText(), QStringLiteral("am Anfang"));
    QVERIFY(e.kind<QCheckBox>("Check_grossklein")->isChecked());
    QVERIFY(!e.kind<QCheckBox>("Check_filtern")->isChecked());
    QCOMPARE(e.kind<QCheckBox>("Check_filtern")->text(),
             QStringLiteral("vorher alle Filter der Spalte \"Menge\" abarbeiten"));
    QVERIFY(e.kind<QRadioButton>("Radio_treffer")->isChecked());
    QVERIFY(e.kind<QRadioButton>("Radio_zeichenfolgenvergleich")->isChecked());
    QCOMPARE(e.seite()->objectName(), QStringLiteral("page_zeichenfolgenvergleich"));
    // The pattern is empty and the search is for a beginning, which would fit any text, so the
    // condition counts as empty.
    QCOMPARE(e.wid->getBeschreibung(), QStringLiteral("Leere Bedingung"));

    const QStringList suchArten = {QStringLiteral("am Anfang"), QStringLiteral("in der Mitte"),
                                   QStringLiteral("am Ende"), QStringLiteral("Exakt gleich"),
                                   QStringLiteral("Wildcards (? und *)")};
    auto *suchart = e.kind<QComboBox>("Combo_suchart");
    QCOMPARE(suchart->count(), suchArten.size());
    for (int i = 0; i < suchart->count(); ++i) {
        QCOMPARE(suchart->itemText(i), suchArten.at(i));
        // The stored search type is equal to the position in the list, 0 for the beginning up to 4
        // for wildcards. Reordering the entries would change the meaning of saved conditions.
        QCOMPARE(suchart->itemData(i).toInt(), i);
    }
    const QStringList operatoren = {QStringLiteral("größer"), QStringLiteral("größer gleich"),
                                    QStringLiteral("kleiner"), QStringLiteral("kleiner gleich"),
                                    QStringLiteral("gleich"), QStringLiteral("ungleich")};
    auto *formel = e.kind<QComboBox>("Combo_formel");
    QCOMPARE(formel->count(), operatoren.size());
    for (int i = 0; i < formel->count(); ++i) {
        QCOMPARE(formel->itemText(i), operatoren.at(i));
        // The same holds for the operators, from 0 for "größer" to 5 for "ungleich". Other tests
        // rely on it when they set an operator by number.
        QCOMPARE(formel->itemData(i).toInt(), i);
    }
    WidgetEingabe::bild(&e.fenster, QStringLiteral("widfilterteilbedingung_text"));
}

void TestWidFilterTeilBedingung::spaltenUndPlatzhalter()
{
    Editor e;
    e.zeige();
    // The ignore entry is no column; a column without placeholder is listed
    // but offers no placeholder.
    QCOMPARE(e.spalten()->getItemEnums(),
             (QList<int>{Artikelnummer, Anzahl, Einkaufspreis, Verkaufspreis, Bezeichnung, Sieben, OhnePlatzhalter,
                         Hilfsspalte}));
    // Both formula fields get the same set of placeholders, independent of each other.
    for (const char *name : {"Formel1", "Formel2"}) {
        auto *formel = e.kind<WidFormelLineEdit>(name);
        // Eight columns are offered for comparison but only seven placeholders, because one of the
        // columns has none. The comparison is by set, so the order does not matter here.
        QCOMPARE(formel->getBekanntePlatzhalter(),
                 (QSet<QString>{QStringLiteral("ANR"), QStringLiteral("MENGE"), QStringLiteral("EK"),
                                QStringLiteral("VK"), QStringLiteral("BEZ"), QStringLiteral("S7"),
                                QStringLiteral("H1")}));
        QCOMPARE(formel->getPraefix(), QChar(QLatin1Char('#')));
        QCOMPARE(formel->getButton()->getPlatzhalter().first().first, QStringLiteral("Artikelnummer"));
        QCOMPARE(formel->getButton()->getHinweis(), QStringLiteral("Es stehen keine Platzhalter zur Auswahl"));
    }
}

void TestWidFilterTeilBedingung::beschreibung_data()
{
    // Comparison mode: 0 is text, 1 is formula. The settings of the other mode are filled in some
    // rows to show that they do not influence the description.
    QTest::addColumn<int>("vergleichsArt");
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<QString>("muster");
    // False turns the condition round, which the description expresses with "nicht".
    QTest::addColumn<bool>("treffer");
    QTest::addColumn<QString>("formel1");
    QTest::addColumn<QString>("formel2");
    // The trailing underscore is needed because operator is a C++ keyword.
    QTest::addColumn<int>("operator_");
    QTest::addColumn<QString>("text");

    // Expected where a condition has nothing to compare: a blank pattern for the beginning, middle
    // or end, or a formula comparison with just one side filled in. Exact and wildcard comparisons
    // with an empty pattern do mean something, namely an empty value, and get a real description.
    const QString leer = QStringLiteral("Leere Bedingung");
    QTest::newRow("Leerzeichen am Ende") << 0 << 2 << QStringLiteral("   ") << true << QString() << QString() << 0
                                         << leer;
    QTest::newRow("leer in der Mitte") << 0 << 1 << QString() << true << QString() << QString() << 0 << leer;
    QTest::newRow("leer exakt gleich") << 0 << 3 << QString() << true << QString() << QString() << 0
                                       << QStringLiteral("Gleich \"\"");
    QTest::newRow("leer Wildcards") << 0 << 4 << QString() << false << QString() << QString() << 0
                                    << QStringLiteral("Entspricht nicht \"\"");
    QTest::newRow("am Anfang nicht") << 0 << 0 << QStringLiteral("AB") << false << QString() << QString() << 0
                                     << QStringLiteral("\"AB\" nicht am Anfang");
    QTest::newRow("nur Formel 1") << 1 << 0 << QString() << true << QStringLiteral("LN") << QString() << 2 << leer;
    QTest::newRow("nur Formel 2") << 1 << 0 << QString() << true << QString() << QStringLiteral("2") << 2 << leer;
    // Shown upper-cased, but kept as stored while unchanged.
    QTest::newRow("kleiner") << 1 << 0 << QString() << true << QStringLiteral("menge / #ek")
                             << QStringLiteral("1,3") << 2 << QStringLiteral("Menge / #ek < 1,3");
    QTest::newRow("ungleich") << 1 << 0 << QStringLiteral("egal") << true << QStringLiteral("EK")
                              << QStringLiteral("VK") << 5 << QStringLiteral("EK <> VK");
}

void TestWidFilterTeilBedingung::beschreibung()
{
    QFETCH(int, vergleichsArt);
    QFETCH(int, suchTyp);
    QFETCH(QString, muster);
    QFETCH(bool, treffer);
    QFETCH(QString, formel1);
    QFETCH(QString, formel2);
    QFETCH(int, operator_);
    QFETCH(QString, text);

    Editor e;
    // All settings are made before zeige(), as the widget takes them over when it is created.
    e.bedingung.setVergleichsArt(vergleichsArt);
    e.bedingung.setSuchTyp(suchTyp);
    e.bedingung.setSuchMuster(muster);
    e.bedingung.setNurWennBedingungErfuellt(treffer);
    e.bedingung.setFormeln(formel1, formel2);
    e.bedingung.setFormelVergleichsArt(operator_);
    e.zeige();
    QCOMPARE(e.seite()->objectName(), vergleichsArt == 1 ? QStringLiteral("page_formelvergleich")
                                                         : QStringLiteral("page_zeichenfolgenvergleich"));
    // In the row "kleiner" the stored formula "menge / #ek" with operator 2 and "1,3" gives "Menge
    // / #ek < 1,3". The first letter becomes a capital, and the rest keeps its stored case rather
    // than the upper case of the field.
    QCOMPARE(e.wid->getBeschreibung(), text);
}

void TestWidFilterTeilBedingung::benutzerBearbeitet()
{
    Editor e;
    e.zeige();
    QSignalSpy changed(e.wid, &WidFilterTeilBedingung::changed);

    // Typed key by key, so each of the three characters sends its own changed signal. The leading
    // blank belongs to the pattern.
    WidgetEingabe::tippe(e.kind<QLineEdit>("Lineed_search"), QStringLiteral(" Öl"));
    auto *suchart = e.kind<QComboBox>("Combo_suchart");
    suchart->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test sends it itself.
    emit suchart->activated(2);
    klicke(e.kind<QRadioButton>("Radio_kein_treffer"));
    klicke(e.kind<QCheckBox>("Check_grossklein"));
    klicke(e.kind<QCheckBox>("Check_filtern"));
    // Three typed characters, one choice in the combo box and three clicks. An additional signal
    // from setCurrentIndex() would make the count wrong.
    QCOMPARE(changed.size(), 3 + 4);

    // saveBedingung() is not called in this test. Once getBeschreibung() has returned, the
    // condition has to hold the edited values.
    QCOMPARE(e.wid->getBeschreibung(), QStringLiteral("\" Öl\" nicht am Ende"));
    // The pattern is stored as typed, blanks included.
    QCOMPARE(e.bedingung.getSuchMuster(), QStringLiteral(" Öl"));
    QCOMPARE(e.bedingung.getSuchTyp(), int(DatenFilter::SuchEnde));
    QVERIFY(!e.bedingung.isNurWennBedingungErfuellt());
    // The box starts out checked, so the click switched ignoring the case off. The filter box
    // started unchecked and is on now.
    QVERIFY(!e.bedingung.isGrossKleinIgnorieren());
    QVERIFY(e.bedingung.isVergleichsSpalteGefiltert());
    QCOMPARE(e.bedingung.getVergleichsSpalte(), int(Anzahl));
}

void TestWidFilterTeilBedingung::spalteWaehlen()
{
    Editor e;
    e.zeige();
    QSignalSpy changed(e.wid, &WidFilterTeilBedingung::changed);
    QVERIFY(e.spalten()->setCurrentItemEnum(Bezeichnung));
    // Asks for at least one signal and leaves the exact number open.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(e.kind<QCheckBox>("Check_filtern")->text(),
             QStringLiteral("vorher alle Filter der Spalte \"Bezeichnung\" abarbeiten"));
    e.wid->saveBedingung();
    QCOMPARE(e.bedingung.getVergleichsSpalte(), int(Bezeichnung));
    // The condition still belongs to its own column.
    QCOMPARE(e.bedingung.getSpalte(), int(Anzahl));
}

void TestWidFilterTeilBedingung::vergleichsArtWechseln()
{
    Editor e;
    // The text settings are filled although the test goes on to formulas, so that it can check
    // they are still there after switching back.
    e.bedingung.setSuchMuster(QStringLiteral("X"));
    e.bedingung.setSuchTyp(DatenFilter::SuchMitte);
    e.zeige();
    QSignalSpy changed(e.wid, &WidFilterTeilBedingung::changed);

    klicke(e.kind<QRadioButton>("Radio_formelvergleich"));
    QCOMPARE(e.seite()->objectName(), QStringLiteral("page_formelvergleich"));
    // The click changes two radio buttons, one on and one off, but may report a single change.
    QCOMPARE(changed.size(), 1);
    WidgetEingabe::tippe(e.kind<WidFormelLineEdit>("Formel1")->lineEdit(), QStringLiteral("ek*2"));
    WidgetEingabe::tippe(e.kind<WidFormelLineEdit>("Formel2")->lineEdit(), QStringLiteral("vk"));
    auto *op = e.kind<QComboBox>("Combo_formel");
    op->setCurrentIndex(1);
    emit op->activated(1);
    WidgetEingabe::bild(&e.fenster, QStringLiteral("widfilterteilbedingung_formel"));
    // The lower-case input appears in upper case, as the field shows it, and operator 1 becomes
    // ">=".
    QCOMPARE(e.wid->getBeschreibung(), QStringLiteral("EK*2 >= VK"));
    QCOMPARE(e.bedingung.getVergleichsArt(), 1);

    // Drops the signals from typing and from choosing the operator, so that the next count covers
    // the switch alone.
    changed.clear();
    klicke(e.kind<QRadioButton>("Radio_zeichenfolgenvergleich"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(e.seite()->objectName(), QStringLiteral("page_zeichenfolgenvergleich"));
    QCOMPARE(e.kind<QLineEdit>("Lineed_search")->text(), QStringLiteral("X"));
    QCOMPARE(e.wid->getBeschreibung(), QStringLiteral("\"X\" in der Mitte"));
    // The hidden formula page keeps and stores its values.
    QCOMPARE(e.bedingung.getFormel1(), QStringLiteral("EK*2"));
    QCOMPARE(e.bedingung.getFormel2(), QStringLiteral("VK"));
    QCOMPARE(e.bedingung.getFormelVergleichsArt(), 1);
}

void TestWidFilterTeilBedingung::unbekannteVergleichsSpalte()
{
    Editor e;
    // No column of the filter has this id, so the widget falls back to the condition's own column.
    // Saving then replaces the unknown id with that fallback.
    e.bedingung.setVergleichsSpalte(4711);
    e.zeige();
    QCOMPARE(e.spalten()->currentItemEnum(-1), int(Anzahl));
    e.wid->saveBedingung();
    QCOMPARE(e.bedingung.getVergleichsSpalte(), int(Anzahl));

    // A reused widget keeps the column of the condition shown before.
    DatenFilter::FilterBedingung erste(Anzahl, &e.filter);
    erste.setVergleichsSpalte(Einkaufspreis);
    e.wid->setBedingung(&erste);
    QCOMPARE(e.spalten()->currentItemEnum(-1), int(Einkaufspreis));
    // The second unknown id meets a widget that already shows Einkaufspreis. The selection stays
    // there instead of going back to Anzahl as on the first load, and saving writes it into the
    // new condition.
    DatenFilter::FilterBedingung zweite(Anzahl, &e.filter);
    zweite.setVergleichsSpalte(-5);
    e.wid->setBedingung(&zweite);
    QCOMPARE(e.spalten()->currentItemEnum(-1), int(Einkaufspreis));
    e.wid->saveBedingung();
    QCOMPARE(zweite.getVergleichsSpalte(), int(Einkaufspreis));
}

void TestWidFilterTeilBedingung::setBedingungMeldetNichts()
{
    Editor e;
    e.zeige();
    QSignalSpy changed(e.wid, &WidFilterTeilBedingung::changed);
    DatenFilter::FilterBedingung andere(Anzahl, &e.filter);
    andere.setVergleichsArt(1);
    andere.setFormeln(QStringLiteral("menge"), QStringLiteral("3"));
    andere.setVergleichsSpalte(Sieben);
    // Fills nearly every field from code. If that were reported as a change, whoever listens would
    // take mere loading for an edit by the user.
    e.wid->setBedingung(&andere);
    QVERIFY(changed.isEmpty());
    // The widget keeps the pointer itself and makes no copy, so andere has to exist as long as it
    // is being edited.
    QCOMPARE(e.wid->getBedingung(), &andere);
    QCOMPARE(e.seite()->objectName(), QStringLiteral("page_formelvergleich"));
    QCOMPARE(e.kind<QCheckBox>("Check_filtern")->text(),
             QStringLiteral("vorher alle Filter der Spalte \"Sieben\" abarbeiten"));
    // The condition holds "menge". The upper case comes from the field and belongs to the display.
    QCOMPARE(e.kind<WidFormelLineEdit>("Formel1")->text(), QStringLiteral("MENGE"));
    // Each loaded formula is offered by its field's completer.
    QVERIFY(e.kind<WidFormelLineEdit>("Formel1")->getCompleter()->getEintraege().contains(QStringLiteral("MENGE")));
}

void TestWidFilterTeilBedingung::unveraendertBleibtGleich_data()
{
    QTest::addColumn<int>("vergleichsArt");
    QTest::addColumn<QString>("formel1");
    QTest::addColumn<QString>("formel2");

    // In text mode the formulas are on the hidden page, yet they must survive the write-back too.
    QTest::newRow("Zeichenfolge") << 0 << QStringLiteral("EK") << QStringLiteral("2");
    QTest::newRow("Formel") << 1 << QStringLiteral("MAX(EK;#VK) * 1,19") << QStringLiteral("H1");
    // Lower case and double blanks are what the formula field would display differently. This row
    // fails if the widget simply writes back the field text.
    QTest::newRow("Formel klein geschrieben") << 1 << QStringLiteral("ek  +  1") << QStringLiteral("vk");
}

void TestWidFilterTeilBedingung::unveraendertBleibtGleich()
{
    QFETCH(int, vergleichsArt);
    QFETCH(QString, formel1);
    QFETCH(QString, formel2);

    Editor e;
    e.bedingung.setVergleichsArt(vergleichsArt);
    // The settings differ from those of a new condition where possible, so a value that is lost
    // and replaced by its default shows up in the comparison.
    e.bedingung.setVergleichsSpalte(Bezeichnung);
    e.bedingung.setVergleichsSpalteGefiltert(true);
    e.bedingung.setSuchTyp(DatenFilter::SuchWildcards);
    e.bedingung.setSuchMuster(QStringLiteral("  *Filter? "));
    e.bedingung.setGrossKleinIgnorieren(false);
    e.bedingung.setNurWennBedingungErfuellt(false);
    e.bedingung.setFormeln(formel1, formel2);
    e.bedingung.setFormelVergleichsArt(DatenFilter::FilterBedingung::KleinerGleich);

    // An unchanged widget writes back exactly what was stored, formulas in
    // their stored case and spacing included.
    const QJsonObject vorher = json(e.bedingung);

    e.zeige();
    // Called for its side effect of writing the fields back, not for the text. The second call
    // makes sure that the first one did not leave the widget in a state that alters the condition
    // later.
    e.wid->getBeschreibung();
    QCOMPARE(json(e.bedingung), vorher);
    e.wid->getBeschreibung();
    QCOMPARE(json(e.bedingung), vorher);

    // A real edit stores the formula as the field shows it.
    if (vergleichsArt == 1) {
        WidgetEingabe::tippe(e.kind<WidFormelLineEdit>("Formel2")->lineEdit(), QStringLiteral("+1"));
        e.wid->getBeschreibung();
        // Typing appends to the loaded text, so "vk" becomes "VK+1" and "H1" becomes "H1+1".
        QCOMPARE(e.bedingung.getFormel2(), (formel2.simplified() + QStringLiteral("+1")).toUpper());
        // Whether a formula was edited is decided for each field by itself: changing the second
        // one leaves the first with its stored case and blanks, such as "ek  +  1".
        QCOMPARE(e.bedingung.getFormel1(), formel1);
    }
}

void TestWidFilterTeilBedingung::ohneSpalten()
{
    // The ignore entry is the only attribute, and it is not offered as a column, so the combo box
    // stays empty.
    DatenFilter filter({ImportAttribut(-1, QStringLiteral("IGNORIEREN"), QStringLiteral("IGNORIEREN"))});
    DatenFilter::FilterBedingung bedingung(-1, &filter);
    // Created without parent or window, as the test reads and saves but does not click. Being
    // declared last, the widget is destroyed before the condition and the filter.
    WidFilterTeilBedingung wid(&bedingung);
    QCOMPARE(wid.findChild<TzComboBox *>(QStringLiteral("Combo_quellspalte"))->count(), 0);
    QCOMPARE(wid.findChild<QCheckBox *>(QStringLiteral("Check_filtern"))->text(),
             QStringLiteral("vorher alle Filter der Spalte \"\" abarbeiten"));
    // Set behind the widget's back after loading. With no column to select, saving overwrites the
    // 3 with -1.
    bedingung.setVergleichsSpalte(3);
    wid.saveBedingung();
    QCOMPARE(bedingung.getVergleichsSpalte(), -1);
    QVERIFY(wid.findChild<WidFormelLineEdit *>(QStringLiteral("Formel1"))->getBekanntePlatzhalter().isEmpty());
}

// Creates the QApplication that the widgets need before any test slot runs.
QTEST_MAIN(TestWidFilterTeilBedingung)
#include "tst_widfilterteilbedingung.moc"
