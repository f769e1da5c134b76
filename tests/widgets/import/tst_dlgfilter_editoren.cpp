/*
 * Drives DlgFilter through its own widgets and checks three things: what the edited filter stores,
 * what the dialog shows, and what the filter does to records. A test builds a DatenFilter, opens
 * the dialog on it, picks a kind of filter and then works on the page for that kind. Before OK the
 * result is read from the dialog's working copy (getArbeitsKopie), after OK from the filter that
 * was handed in. The order counts: stored filters and the master data source are set before the
 * dialog is built, and the kind is chosen before the widgets of its page are used.
 */
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/import/dlgfiltertesthilfe.h"
#include "utils/import/filter.h"
#include "utils/import/filterartikelstammdaten.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterfesterinhalt.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/import/filtervorherigerdatensatz.h"
#include "widgets/import/widformellineedit.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

using namespace DlgFilterTestHilfe;

// Each slot builds its own filter and dialog, so no test depends on what another one left behind.
// A slot ending in _data supplies the rows for the slot of the same name without that ending, and
// the columns are matched by name in QFETCH.
class TestDlgFilterEditoren : public QObject
{
    Q_OBJECT

private slots:
    void jedeArtWirkt_data();
    void jedeArtWirkt();
    void unveraendertGleicheBytes_data();
    void unveraendertGleicheBytes();
    void loeschenPositionen();
    void einfuegenPosition();
    void berechnenRundungsbasis();
    void werteListe_data();
    void werteListe();
    void leererWertBleibtLeer_data();
    void leererWertBleibtLeer();
    void kopierenBeschriftung();
    void artikelStammDaten();
};

namespace {

// Finds one article for every key; its maker is "Bosch".
class StammDaten : public StammDatenQuelleBase
{
public:
    bool istVerfuegbar() const override { return true; }
    // Only a key1 that is not empty counts as found. The number and the maker are filled in either
    // way, so a caller has to go by gefunden and not by the fields.
    StammDatenArtikel getArtikel(const QString &key1, const QString &, const QString &, const QString &, int,
                                 const QString &) override
    {
        StammDatenArtikel artikel;
        artikel.gefunden = !key1.isEmpty();
        artikel.artikelnummer = key1;
        artikel.hersteller = QStringLiteral("Bosch");
        return artikel;
    }
};

using Aktion = std::function<void(DlgFilter *)>;
using Datensatz = QMap<int, QString>;

} // namespace

// QTest keeps the values of its data columns as meta types, and a std::function is not one by
// itself. The macro specialises a global template and so must stand outside any namespace, which
// is why the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Aktion)

namespace {

// Replaces the content of a field. The clearing is needed because WidgetEingabe::tippe adds to the
// text that is there: in berechnenRundungsbasis "0" followed by ",5" makes 0.5.
void tippe(DlgFilter *dlg, const char *name, const QString &text)
{
    auto *edit = kind<QLineEdit>(dlg, name);
    edit->clear();
    WidgetEingabe::tippe(edit, text);
}

// QSpinBox reports a change only when the new value differs from the shown one, and it limits the
// value to its range. Setting the value already shown therefore triggers nothing in the dialog.
void setzeSpin(DlgFilter *dlg, const char *name, int wert)
{
    kind<QSpinBox>(dlg, name)->setValue(wert);
}

// What the filtered records give for the edited column, "<ignoriert>" for
// a dropped one.
QStringList wende(DatenFilter &filter, int spalte, const QList<Datensatz> &datensaetze)
{
    QStringList ergebnis;
    // The records run through the same filter object in the order of the list. The row "Vorheriger
    // Datensatz" needs this, since its second result comes from the first record.
    for (const Datensatz &roh : datensaetze) {
        // A new map for each record, so that a value left from the one before cannot pass for a
        // result of this one.
        DatenFilter::WertMap gefiltert;
        // A true return means that the record is dropped, and the map is then not looked at. A
        // column missing from the map gives an empty string, so it cannot be told apart from an
        // empty value.
        ergebnis << (filter.filterDatensatz(roh, gefiltert) ? QStringLiteral("<ignoriert>") : gefiltert.value(spalte));
    }
    return ergebnis;
}

// A cell of the comparison list typed as the user does.
void tippeZelle(DlgFilter *dlg, int row, int col, const QString &text)
{
    auto *tabelle = kind<TzTable>(dlg, "Tab_vergleichsliste");
    // The text goes into the table first and the signal follows, so a handler that reads the table
    // instead of the signal's arguments finds the new value too.
    tabelle->setString(row, col, text);
    emit tabelle->contentChanged(row, col, text);
}

// The filter's settings as JSON without any layout, so that two states can be compared byte by
// byte. A setting that toJson leaves out would not be noticed here.
QByteArray bytes(const TzSmartPointer<DatenFilter> &filter)
{
    return filter.data()->toJson().toJson(QJsonDocument::Compact);
}

// The import's attributes with the values "A", "B" and "C" offered for the
// description, only those allowed when nurListe is set.
QList<ImportAttribut> mitWerteListe(bool nurListe)
{
    QList<ImportAttribut> liste = attribute();
    // The reference matters: with a copy as loop variable the list would be returned unchanged.
    for (ImportAttribut &a : liste) {
        if (a.id == Bezeichnung) {
            a.werteListe = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
            a.nurWerteAusListe = nurListe;
        }
    }
    return liste;
}

} // namespace

// One row for each kind of filter: the steps in its page, the records to filter and the expected
// value of Einkaufspreis for each record. An empty beschreibung means that no fixed list text is
// expected; the text is then compared with the filter's own description only.
void TestDlgFilterEditoren::jedeArtWirkt_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<Aktion>("aktion");
    QTest::addColumn<QList<Datensatz>>("datensaetze");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::addColumn<QString>("beschreibung");

    QTest::newRow("Löschen Zeichenbereich")
        << int(DatenFilter::TypLoeschen) << Aktion([](DlgFilter *d) {
               // The start is set before the end because the two fields push each other. From 1
               // and 1, a start of 2 lifts the end to 2, and then the end goes to 3. Both
               // positions count from 1 and are included, so B and C leave "ABCDEF".
               setzeSpin(d, "SpinBox_loeschen_position_von", 2);
               setzeSpin(d, "SpinBox_loeschen_position_bis", 3);
           })
        << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("ABCDEF")}}} << QStringList{QStringLiteral("ADEF")}
        << QString();
    // Index 1 of the combo box leads to deleting by kind of character. With the digits ticked,
    // "AB12C" loses 1 and 2, wherever they stand in the text.
    QTest::newRow("Löschen Ziffern") << int(DatenFilter::TypLoeschen) << Aktion([](DlgFilter *d) {
        waehle(kind<QComboBox>(d, "Combo_loeschen_art"), 1);
        klicke(kind<QCheckBox>(d, "Check_loeschen_ziffern"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("AB12C")}}}
                                     << QStringList{QStringLiteral("ABC")} << QString();
    // The pattern itself is kept: from "ABC-12" everything before the hyphen goes and "-12" stays.
    QTest::newRow("Löschen bis Suchmuster") << int(DatenFilter::TypLoeschen) << Aktion([](DlgFilter *d) {
        waehle(kind<QComboBox>(d, "Combo_loeschen_art"), 2);
        tippe(d, "Lineed_loeschen_bis_suchmuster", QStringLiteral("-"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("ABC-12")}}}
                                            << QStringList{QStringLiteral("-12")} << QString();
    // The condition decides which records are dropped. A lower-case "x" finds "X1", so case is
    // ignored unless the user changes that; "Y1" does not match and passes unchanged.
    QTest::newRow("Ignorieren mit Bedingung") << int(DatenFilter::TypIgnorieren) << Aktion([](DlgFilter *d) {
        klicke(kind<QCheckBox>(d, "Check_bedingungen"));
        tippe(d, "Lineed_search", QStringLiteral("x"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("X1")}}, {{Einkaufspreis, QStringLiteral("Y1")}}}
                                              << QStringList{QStringLiteral("<ignoriert>"), QStringLiteral("Y1")}
                                              << QString();
    // Index 1 puts the text behind the value, "12" becoming "12-X". The place has to be chosen,
    // since a new filter starts with "Komplett ersetzen", as einfuegenPosition shows.
    QTest::newRow("Einfügen am Ende") << int(DatenFilter::TypEinfuegen) << Aktion([](DlgFilter *d) {
        tippe(d, "Lineed_einfuegen", QStringLiteral("-X"));
        waehle(kind<QComboBox>(d, "Combo_einfuegen_ort"), 1);
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("12")}}}
                                      << QStringList{QStringLiteral("12-X")} << QString();
    // The placeholder menge stands for the column Anzahl: 3 * 2 gives 6. The column's own value 5
    // does not enter the formula and is replaced by the result.
    QTest::newRow("Berechnen") << int(DatenFilter::TypBerechnen) << Aktion([](DlgFilter *d) {
        WidgetEingabe::tippe(kind<WidFormelLineEdit>(d, "widformellineedit")->lineEdit(), QStringLiteral("menge*2"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}, {Anzahl, QStringLiteral("3")}}}
                               << QStringList{QStringLiteral("6")} << QString();
    // Search kind 1 also finds the pattern inside a value: in "212" only the 1 in the middle is
    // exchanged, giving "292".
    QTest::newRow("Ersetzen in der Mitte") << int(DatenFilter::TypErsetzen) << Aktion([](DlgFilter *d) {
        tippe(d, "Lineed_ersetzen_suchmuster", QStringLiteral("1"));
        waehle(kind<QComboBox>(d, "Combo_ersetzen_suchart"), 1);
        tippe(d, "Lineed_ersetzen_zielwert", QStringLiteral("9"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("212")}}}
                                           << QStringList{QStringLiteral("292")} << QString();
    // Placement 1 appends the copied value, so "5" and "A-1" make "5A-1" and the old content is
    // kept.
    QTest::newRow("Kopieren") << int(DatenFilter::TypKopieren) << Aktion([](DlgFilter *d) {
        kind<TzComboBox>(d, "Combo_kopieren_quellspalte")->setCurrentItemEnum(Artikelnummer);
        waehle(kind<QComboBox>(d, "Combo_kopieren_platzierung"), 1);
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}, {Artikelnummer, QStringLiteral("A-1")}}}
                              << QStringList{QStringLiteral("5A-1")} << QString();
    // The one row with a fixed list text, which shows that the description contains the typed
    // content.
    QTest::newRow("Fester Inhalt") << int(DatenFilter::TypFesterInhalt) << Aktion([](DlgFilter *d) {
        tippe(d, "Lineed_festerinhalt", QStringLiteral("FIX"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}}}
                                   << QStringList{QStringLiteral("FIX")} << QStringLiteral("Fester Inhalt 'FIX'");
    // The first record has no predecessor and keeps its "5". The second takes "A", the article
    // number of the first, and not its own "B".
    QTest::newRow("Vorheriger Datensatz") << int(DatenFilter::TypVorherigerDatensatz) << Aktion([](DlgFilter *d) {
        kind<TzComboBox>(d, "Combo_vorheriger_datensatz_quellspalte")->setCurrentItemEnum(Artikelnummer);
        klicke(kind<QCheckBox>(d, "Check_vorheriger_datensatz_filter_abarbeiten"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}, {Artikelnummer, QStringLiteral("A")}},
                           {{Einkaufspreis, QStringLiteral("6")}, {Artikelnummer, QStringLiteral("B")}}}
                                          << QStringList{QStringLiteral("5"), QStringLiteral("A")} << QString();
    // Two pairs and three records: 5 and 6 are replaced by their targets, while 7 has no pattern
    // in the list and stays as it is.
    QTest::newRow("Vergleichsliste") << int(DatenFilter::TypVergleichsListe) << Aktion([](DlgFilter *d) {
        tippeZelle(d, 0, 0, QStringLiteral("5"));
        tippeZelle(d, 0, 1, QStringLiteral("fünf"));
        // Row 1 exists by now, because filling the last row makes the table add an empty one below
        // it.
        tippeZelle(d, 1, 0, QStringLiteral("6"));
        tippeZelle(d, 1, 1, QStringLiteral("sechs"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}}, {{Einkaufspreis, QStringLiteral("6")}},
                           {{Einkaufspreis, QStringLiteral("7")}}}
                                     << QStringList{QStringLiteral("fünf"), QStringLiteral("sechs"), QStringLiteral("7")}
                                     << QString();
    // The first record has an article number and gets the maker from StammDaten. The second has
    // none, so no article is found and the text for that case, "?", is used.
    QTest::newRow("Artikel-Stammdaten") << int(DatenFilter::TypArtikelStammDaten) << Aktion([](DlgFilter *d) {
        kind<TzComboBox>(d, "Combo_artikelattribut")->setCurrentItemEnum(5);
        // Ticked before typing, because the text field is disabled until then.
        klicke(kind<QCheckBox>(d, "Check_artikel_nicht_gefunden"));
        tippe(d, "Lineed_artikel_nicht_gefunden", QStringLiteral("?"));
    }) << QList<Datensatz>{{{Einkaufspreis, QStringLiteral("5")}, {Artikelnummer, QStringLiteral("A-1")}},
                           {{Einkaufspreis, QStringLiteral("6")}}}
                                        << QStringList{QStringLiteral("Bosch"), QStringLiteral("?")} << QString();
}

// Runs one row from the choice of the kind to the filtered records. Before OK the list text is
// compared with the working copy; after OK the filter given to the dialog is applied, which proves
// that OK carried the edit over.
void TestDlgFilterEditoren::jedeArtWirkt()
{
    QFETCH(int, typ);
    QFETCH(Aktion, aktion);
    QFETCH(QList<Datensatz>, datensaetze);
    QFETCH(QStringList, ergebnis);
    QFETCH(QString, beschreibung);

    TzSmartPointer<DatenFilter> filter = neuerFilter();
    filter.data()->setStammDatenQuelle(TzSmartPointer<StammDatenQuelleBase>(new StammDaten), Artikelnummer, -1, -1,
                                       -1, -1);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    // The steps send key and mouse events, so the window has to be on the screen before they
    // start.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    waehleTyp(&dlg, typ);
    aktion(&dlg);
    WidgetEingabe::bild(&dlg, QStringLiteral("dlgfilter_%1").arg(typ));
    // The list row follows the edit.
    const QString zeile = zeilen(&dlg).first();
    // Read before OK: the list has to follow the working copy at once, not only when the dialog is
    // accepted.
    QCOMPARE(zeile, dlg.getArbeitsKopie()->getContainer(Einkaufspreis, 0)->getBeschreibung());
    if (!beschreibung.isEmpty())
        QCOMPARE(zeile, beschreibung);
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The column started without a filter of the test's own, so exactly the edited one may be
    // there after OK.
    QCOMPARE(filter.data()->getContainerAnzahl(Einkaufspreis, true, true), 1);
    QCOMPARE(wende(*filter.data(), Einkaufspreis, datensaetze), ergebnis);
}

// Case 0 puts a long chain on Einkaufspreis, case 1 the same chain with a call of
// ensureNeuerFilter at its end, case 2 leaves the edited column without a filter, and case 3 puts
// the chain on Bezeichnung.
void TestDlgFilterEditoren::unveraendertGleicheBytes_data()
{
    QTest::addColumn<int>("fall");
    QTest::newRow("jede Art mit Bedingungen") << 0;
    QTest::newRow("Kette endet mit neuem Filter") << 1;
    QTest::newRow("leere Spalte") << 2;
    QTest::newRow("Werteliste der Spalte") << 3;
}

// Opening the dialog, looking at each row and pressing OK must not change the stored filter. The
// settings below are picked so that loading them into widgets and reading them back carelessly
// would show: outer blanks, a repeated pattern, positions in the wrong order, values behind a
// switch that is off.
void TestDlgFilterEditoren::unveraendertGleicheBytes()
{
    QFETCH(int, fall);

    TzSmartPointer<DatenFilter> filter = neuerFilter();
    filter.data()->setStammDatenQuelle(TzSmartPointer<StammDatenQuelleBase>(new StammDaten), Artikelnummer, -1, -1,
                                       -1, -1);
    DatenFilter &f = *filter.data();
    const int spalte = fall == 3 ? int(Bezeichnung) : int(Einkaufspreis);
    // A filter in another column, which the dialog must hand back untouched. In case 2 it is the
    // only one this test adds.
    f.addContainer(Anzahl, DatenFilter::TypFesterInhalt);
    if (fall == 0 || fall == 1 || fall == 3) {
        // getFilter returns the base class. The cast is right only because the same kind was
        // passed to addContainer; kind and class have to be changed together here and in the
        // blocks below.
        auto *loeschen = static_cast<DatenFilter::FilterLoeschen *>(f.addContainer(spalte, DatenFilter::TypLoeschen)->getFilter());
        // Deleting to the end with an end position before the start.
        loeschen->setVon(4);
        // In the page an end below the start pulls the start along, as loeschenPositionen checks.
        // Stored 4 and 0 survive only if filling the fields does not write that correction back.
        loeschen->setBis(0);
        loeschen->setBisEnde(true);
        loeschen->setVonRechts(true);
        loeschen->setEinzelZeichen(QStringLiteral(" -"));
        auto *container = f.addContainer(spalte, DatenFilter::TypBerechnen);
        auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(container->getFilter());
        // The double blank and the decimal comma have to come back as they were entered; the
        // formula may not be tidied up or rewritten.
        berechnen->setAusdruck(QStringLiteral("max(menge;#ek)  * 1,19"));
        // berechnenRundungsbasis shows 2.5 as "2,50", with two decimals. A basis with three
        // decimals would be lost if the shown text were read back without an edit.
        berechnen->setRundungsBasis(0.125);
        berechnen->setRundung(DatenFilter::FilterBerechnen::WegVonNull);
        container->setBedingungenAktiv(true);
        DatenFilter::FilterBedingung *b = container->addBedingung();
        b->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
        b->setFormeln(QStringLiteral("menge"), QStringLiteral("2"));
        b->setFormelVergleichsArt(DatenFilter::FilterBedingung::KleinerGleich);
        DatenFilter::FilterBedingung *b2 = container->addBedingung();
        // The outer blanks belong to the pattern and must not be trimmed. In Qt labels and buttons
        // a single & marks a shortcut, so it is a character that easily gets lost on the way
        // through a widget.
        b2->setSuchMuster(QStringLiteral(" a&b "));
        b2->setSuchTyp(DatenFilter::SuchWildcards);
        b2->setVergleichsSpalte(Artikelnummer);
        b2->setNurWennBedingungErfuellt(false);
        auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(f.addContainer(spalte, DatenFilter::TypEinfuegen)->getFilter());
        einfuegen->setInhalt(QStringLiteral("Lampe"));
        einfuegen->setOrt(DatenFilter::FilterEinfuegen::OrtPosition);
        // The stored position counts from 0 and the field from 1, so 3 appears as 4 and has to
        // become 3 again.
        einfuegen->setPosition(3);
        auto *ersetzen = static_cast<DatenFilter::FilterErsetzen *>(f.addContainer(spalte, DatenFilter::TypErsetzen)->getFilter());
        ersetzen->setSuchMuster(QStringLiteral("x"));
        ersetzen->setZielWert(QStringLiteral("Filter"));
        ersetzen->setSuchArt(2);
        ersetzen->setGrossKleinIgnorieren(false);
        auto *kopieren = f.addContainer(spalte, DatenFilter::TypKopieren);
        static_cast<DatenFilter::FilterKopieren *>(kopieren->getFilter())->setQuellSpalte(Artikelnummer);
        // A filter that is switched off must stay in the chain and stay off.
        kopieren->setAktiv(false);
        static_cast<DatenFilter::FilterFesterInhalt *>(f.addContainer(spalte, DatenFilter::TypFesterInhalt)->getFilter())
            ->setFesterInhalt(QStringLiteral("Lampe"));
        auto *vorher = static_cast<DatenFilter::FilterVorherigerDatensatz *>(
            f.addContainer(spalte, DatenFilter::TypVorherigerDatensatz)->getFilter());
        vorher->setQuellSpalte(Anzahl);
        vorher->setFilterAbarbeiten(false);
        vorher->setPlatzierung(1);
        auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(
            f.addContainer(spalte, DatenFilter::TypVergleichsListe)->getFilter());
        // The pattern "A" appears twice, " b " has outer blanks and an empty target. The list must
        // keep all three pairs in this order, without merging, trimming or dropping one.
        liste->setListe({{QStringLiteral("A"), QStringLiteral("Filter")}, {QStringLiteral(" b "), QString()},
                         {QStringLiteral("A"), QStringLiteral("Lampe")}});
        liste->setSuchTyp(DatenFilter::SuchWildcards);
        liste->setDefaultZielwert(true, QStringLiteral("Lampe"));
        liste->setQuellSpalte(Artikelnummer);
        auto *stamm = static_cast<DatenFilter::FilterArtikelStammDaten *>(
            f.addContainer(spalte, DatenFilter::TypArtikelStammDaten)->getFilter());
        stamm->setAttribut(28);
        stamm->setAktion(0);
        // The text is stored although its switch is off. The field is disabled then, but its
        // content still belongs to the filter and must not be emptied.
        stamm->setFesterInhalt(false, QStringLiteral("bleibt"));
        auto *ignorieren = f.addContainer(spalte, DatenFilter::TypIgnorieren);
        ignorieren->setBedingungenAktiv(true);
        ignorieren->addBedingung()->setSuchMuster(QStringLiteral("X"));
        if (fall == 1)
            f.ensureNeuerFilter(spalte);
    }
    // Taken before the dialog exists, so that a change made while it is being built is noticed as
    // well.
    const QByteArray vorher = bytes(filter);

    // Collects the message boxes that appear from here on. The comparison with an empty list
    // further down means that merely looking through the filters raises no message.
    Boxen boxen;
    DlgFilter dlg(spalte, filter, nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The user looks at every element, each shown in its page.
    for (int row = 0; row < liste(&dlg)->rowCount(); ++row)
        waehleZeile(&dlg, row);
    // Going back to the first row makes the dialog leave the last page too, in case something is
    // written when a row is left.
    waehleZeile(&dlg, 0);
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(boxen.texte(), QStringList());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromUtf8(bytes(filter)), QString::fromUtf8(vorher));
}

// Checks the pair of position fields and the switches beside them. Start and end push each other
// so that the end never lies before the start, the fields count from 1 and the filter from 0.
void TestDlgFilterEditoren::loeschenPositionen()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    waehleTyp(&dlg, DatenFilter::TypLoeschen);
    QCOMPARE(kind<QLabel>(&dlg, "Lblv_zielspalte")->text(),
             QStringLiteral("Lösche folgende Zeichen in Spalte Einkaufspreis"));
    auto *von = kind<QSpinBox>(&dlg, "SpinBox_loeschen_position_von");
    auto *bis = kind<QSpinBox>(&dlg, "SpinBox_loeschen_position_bis");
    QCOMPARE(von->value(), 1);
    QCOMPARE(bis->value(), 1);
    QVERIFY(kind<QRadioButton>(&dlg, "Radio_loeschen_position")->isChecked());
    // End 3 and start 5 would be the wrong way round, so the end is lifted to 5. Then the end goes
    // down to 2 and takes the start with it to 2. The filter holds both as 1.
    bis->setValue(3);
    von->setValue(5);
    QCOMPARE(bis->value(), 5);
    bis->setValue(2);
    QCOMPARE(von->value(), 2);
    // Points into the dialog's working copy and is used again after later edits. That works as
    // long as the dialog changes this filter object and does not put a new one in its place.
    const auto *f = static_cast<const DatenFilter::FilterLoeschen *>(
        dlg.getArbeitsKopie()->getContainer(Einkaufspreis, 0)->getFilter());
    QCOMPARE(f->getVon(), 1);
    QCOMPARE(f->getBis(), 1);

    // Counting from the right turns both captions round: the start is measured from the right
    // edge, and "to the end" then means the left end.
    klicke(kind<QCheckBox>(&dlg, "Check_loeschen_position_von_rechts"));
    QCOMPARE(kind<QLabel>(&dlg, "Lblv_anfang")->text(), QStringLiteral("vom rechten Anfang ab Zeichen"));
    auto *ende = kind<QRadioButton>(&dlg, "Radio_loeschen_position_ende");
    QCOMPARE(ende->text(), QStringLiteral("zum linken Ende"));
    klicke(ende);
    // With "to the end" chosen the end position has no effect, so its field is locked.
    QVERIFY(!bis->isEnabled());
    QVERIFY(f->isBisEnde());
    QVERIFY(f->isVonRechts());

    waehle(kind<QComboBox>(&dlg, "Combo_loeschen_art"), 3);
    QCOMPARE(kind<QStackedWidget>(&dlg, "WidgetStack_loeschen")->currentWidget()->objectName(),
             QStringLiteral("page_loeschen_ab_suchmuster"));
}

// The position fields belong to one place only, index 3 of the combo box, and are hidden for the
// default place.
void TestDlgFilterEditoren::einfuegenPosition()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    // isVisible is false for every child of a window that is not shown. Without the shown dialog
    // the checks for hidden fields would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    waehleTyp(&dlg, DatenFilter::TypEinfuegen);
    auto *position = kind<QSpinBox>(&dlg, "SpinBox_einfuegen_position");
    auto *rechts = kind<QCheckBox>(&dlg, "Check_position_von_rechts");
    QCOMPARE(kind<QComboBox>(&dlg, "Combo_einfuegen_ort")->currentText(), QStringLiteral("Komplett ersetzen"));
    QVERIFY(!position->isVisible());
    QVERIFY(!rechts->isVisible());
    waehle(kind<QComboBox>(&dlg, "Combo_einfuegen_ort"), 3);
    QVERIFY(position->isVisible());
    QVERIFY(rechts->isVisible());
    position->setValue(1);
    const auto *f = static_cast<const DatenFilter::FilterEinfuegen *>(
        dlg.getArbeitsKopie()->getContainer(Einkaufspreis, 0)->getFilter());
    // Position 1 in the field is 0 in the filter, while the place is stored with the same number
    // as its index in the combo box.
    QCOMPARE(f->getPosition(), 0);
    QCOMPARE(f->getOrt(), 3);
}

// Checks how the text of the rounding basis becomes a number. Zero and text that is no number both
// give 0.01, and the field keeps what the user typed.
void TestDlgFilterEditoren::berechnenRundungsbasis()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    // The filter is there before the dialog opens, so the first row shows it and no kind has to be
    // chosen.
    static_cast<DatenFilter::FilterBerechnen *>(filter.data()->addContainer(Einkaufspreis, DatenFilter::TypBerechnen)->getFilter())
        ->setRundungsBasis(2.5);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    dlg.show();
    auto *basis = kind<QLineEdit>(&dlg, "Lineed_rundungsbasis");
    QCOMPARE(basis->text(), QStringLiteral("2,50"));
    const auto *f = static_cast<const DatenFilter::FilterBerechnen *>(
        dlg.getArbeitsKopie()->getContainer(Einkaufspreis, 0)->getFilter());
    basis->clear();
    WidgetEingabe::tippe(basis, QStringLiteral("0"));
    // A basis of 0 is not stored; 0.01 takes its place. The field still contains "0", so that
    // typing can go on.
    QCOMPARE(f->getRundungsBasis(), 0.01);
    // Added to the "0" in the field, giving "0,5". Had the dialog written 0.01 into the field
    // after the first key, this could not become 0.5.
    WidgetEingabe::tippe(basis, QStringLiteral(",5"));
    QCOMPARE(f->getRundungsBasis(), 0.5);
    basis->clear();
    WidgetEingabe::tippe(basis, QStringLiteral("x"));
    QCOMPARE(f->getRundungsBasis(), 0.01);
    // Only the filter falls back to 0.01; the unreadable text stays in the field for the user to
    // correct.
    QCOMPARE(basis->text(), QStringLiteral("x"));
    // The placeholders of the formula field: every column that has one.
    QCOMPARE(kind<WidFormelLineEdit>(&dlg, "widformellineedit")->getBekanntePlatzhalter().size(), 7);
}

// The same steps run for a column that takes nothing but its listed values and for one where the
// list is just an offer.
void TestDlgFilterEditoren::werteListe_data()
{
    QTest::addColumn<bool>("nurListe");
    QTest::newRow("eingeschränkt") << true;
    QTest::newRow("frei") << false;
}

// For a column with a list of values, the pages for inserting, fixed content and replacing show a
// combo box instead of a text field. The test covers a stored value outside the list and a new
// filter that starts with the first value.
void TestDlgFilterEditoren::werteListe()
{
    QFETCH(bool, nurListe);

    TzSmartPointer<DatenFilter> filter(new DatenFilter(mitWerteListe(nurListe)));
    static_cast<DatenFilter::FilterErsetzen *>(filter.data()->addContainer(Bezeichnung, DatenFilter::TypErsetzen)->getFilter())
        ->setZielWert(QStringLiteral("D"));
    DlgFilter dlg(Bezeichnung, filter, nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const char *name : {"WidgetStack_einfuegen", "WidgetStack_fester_inhalt", "WidgetStack_ersetzen"})
        QVERIFY2(kind<QStackedWidget>(&dlg, name)->currentWidget()->objectName().endsWith(QLatin1String("combo")), name);

    // A stored value from an older format outside the list stays.
    auto *ziel = kind<QComboBox>(&dlg, "Combo_ersetzen_zielwert");
    // True for the restricted list as well: "D" is not among A, B and C, and a combo box that
    // cannot be edited could not show it.
    QVERIFY(ziel->isEditable());
    QCOMPARE(ziel->currentText(), QStringLiteral("D"));

    // Row 1 lies below the one stored filter. Choosing a kind there creates the second filter of
    // the column, which is then read with index 1.
    waehleZeile(&dlg, 1);
    waehleTyp(&dlg, DatenFilter::TypFesterInhalt);
    auto *fest = kind<QComboBox>(&dlg, "Combo_festerinhalt");
    QCOMPARE(fest->isEditable(), !nurListe);
    QCOMPARE(fest->count(), 3);
    const auto *f = static_cast<const DatenFilter::FilterFesterInhalt *>(
        dlg.getArbeitsKopie()->getContainer(Bezeichnung, 1)->getFilter());
    // The shown first value is what the new filter stores.
    QCOMPARE(f->getFesterInhalt(), QStringLiteral("A"));
    if (!nurListe) {
        // lineEdit() is null for a combo box that cannot be edited, so this branch is only for the
        // free list.
        fest->lineEdit()->clear();
        WidgetEingabe::tippe(fest->lineEdit(), QStringLiteral("Z"));
        QCOMPARE(f->getFesterInhalt(), QStringLiteral("Z"));
    } else {
        fest->setCurrentIndex(1);
        // Qt sends activated for a choice by the user, not for setCurrentIndex. The signal is sent
        // by hand to stand for that choice.
        emit fest->activated(1);
        QCOMPARE(f->getFesterInhalt(), QStringLiteral("B"));
    }
    kind<QPushButton>(&dlg, "But_ok")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

// Six cases for each sort of list. "ok" just confirms the dialog, "muster" and "ort" change
// another setting of the same filter, and "zurueck" leaves the row and returns to it.
void TestDlgFilterEditoren::leererWertBleibtLeer_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("nurListe");
    QTest::addColumn<QString>("aktion");

    for (bool nurListe : {true, false}) {
        const QByteArray liste = nurListe ? " of a restricted list" : " of a free list";
        QTest::newRow(("Fester Inhalt, OK" + liste).constData()) << int(DatenFilter::TypFesterInhalt) << nurListe << "ok";
        QTest::newRow(("Ersetzen, OK" + liste).constData()) << int(DatenFilter::TypErsetzen) << nurListe << "ok";
        QTest::newRow(("Einfügen, OK" + liste).constData()) << int(DatenFilter::TypEinfuegen) << nurListe << "ok";
        QTest::newRow(("Ersetzen, pattern typed" + liste).constData()) << int(DatenFilter::TypErsetzen) << nurListe << "muster";
        QTest::newRow(("Einfügen, place chosen" + liste).constData()) << int(DatenFilter::TypEinfuegen) << nurListe << "ort";
        QTest::newRow(("Fester Inhalt, shown again" + liste).constData()) << int(DatenFilter::TypFesterInhalt) << nurListe
                                                            << "zurueck";
    }
}

// The counterpart to werteListe: there a new filter takes the first value shown, here a stored
// empty value must not turn into "A", neither by opening, by editing a neighbouring field, by
// returning to the row nor by OK.
void TestDlgFilterEditoren::leererWertBleibtLeer()
{
    QFETCH(int, typ);
    QFETCH(bool, nurListe);
    QFETCH(QString, aktion);

    TzSmartPointer<DatenFilter> filter(new DatenFilter(mitWerteListe(nurListe)));
    // A stored filter whose value is empty: it sets, inserts or replaces with nothing.
    DatenFilter::Filter *f = filter.data()->addContainer(Bezeichnung, typ)->getFilter();
    // Only the target is empty. The replace filter has a pattern, which the action "muster" later
    // changes to "y".
    if (typ == DatenFilter::TypErsetzen)
        static_cast<DatenFilter::FilterErsetzen *>(f)->setSuchMuster(QStringLiteral("x"));
    // Fetches the container anew at each call instead of keeping a pointer, so it is right even if
    // OK exchanges the containers of the filter.
    const auto wert = [&filter]() -> QString {
        const DatenFilter::Filter *gespeichert = filter.data()->getContainer(Bezeichnung, 0)->getFilter();
        switch (gespeichert->getTyp()) {
        case DatenFilter::TypFesterInhalt:
            return static_cast<const DatenFilter::FilterFesterInhalt *>(gespeichert)->getFesterInhalt();
        case DatenFilter::TypErsetzen:
            return static_cast<const DatenFilter::FilterErsetzen *>(gespeichert)->getZielWert();
        // Stands for TypEinfuegen, the only other kind in the data. A further kind in the rows
        // needs a case of its own, or this cast would be wrong.
        default:
            return static_cast<const DatenFilter::FilterEinfuegen *>(gespeichert)->getInhalt();
        }
    };
    QCOMPARE(wert(), QString());

    DlgFilter dlg(Bezeichnung, filter, nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidgetEingabe::bild(&dlg, QStringLiteral("filter_leerer_wert_%1_%2").arg(typ).arg(nurListe));
    if (aktion == QLatin1String("muster")) {
        tippe(&dlg, "Lineed_ersetzen_suchmuster", QStringLiteral("y"));
    } else if (aktion == QLatin1String("ort")) {
        // The enum value serves as the index in the combo box, so the entries have to stand in the
        // order of the enum.
        waehle(kind<QComboBox>(&dlg, "Combo_einfuegen_ort"), DatenFilter::FilterEinfuegen::OrtAnfang);
    } else if (aktion == QLatin1String("zurueck")) {
        waehleZeile(&dlg, 1);
        waehleZeile(&dlg, 0);
    }
    klicke(kind<QPushButton>(&dlg, "But_ok"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(wert(), QString());
}

// The caption of the check box names the source column. It starts with the edited column and
// changes when another source is chosen, even when that happens by program.
void TestDlgFilterEditoren::kopierenBeschriftung()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    waehleTyp(&dlg, DatenFilter::TypKopieren);
    auto *check = kind<QCheckBox>(&dlg, "Check_kopieren_filter_abarbeiten");
    QCOMPARE(check->text(), QStringLiteral("Vorher alle Filter der Spalte Einkaufspreis abarbeiten"));
    QVERIFY(check->isChecked());
    auto *quelle = kind<TzComboBox>(&dlg, "Combo_kopieren_quellspalte");
    QVERIFY(!quelle->containsItemEnum(-1));
    quelle->setCurrentItemEnum(Verkaufspreis);
    QCOMPARE(check->text(), QStringLiteral("Vorher alle Filter der Spalte Verkaufspreis abarbeiten"));
}

// Checks the choice of the attribute and the text for articles that are not found.
void TestDlgFilterEditoren::artikelStammDaten()
{
    TzSmartPointer<DatenFilter> filter = neuerFilter();
    filter.data()->setStammDatenQuelle(TzSmartPointer<StammDatenQuelleBase>(new StammDaten), Artikelnummer, -1, -1,
                                       -1, -1);
    DlgFilter dlg(Einkaufspreis, filter, nullptr);
    waehleTyp(&dlg, DatenFilter::TypArtikelStammDaten);
    auto *attribut = kind<TzComboBox>(&dlg, "Combo_artikelattribut");
    QCOMPARE(attribut->currentItemEnum(-1), 4);
    QCOMPARE(kind<QComboBox>(&dlg, "Combo_artikel_platzierung")->currentText(), QStringLiteral("komplett ersetzt"));
    QStringList texte;
    for (const int code : attribut->getItemEnums())
        texte << attribut->getItemText(code);
    QCOMPARE(texte.size(), 35);
    QStringList sortiert = texte;
    // std::sort compares QStrings by character code, without regard to the language. The entries
    // are expected in exactly that order.
    std::sort(sortiert.begin(), sortiert.end());
    QCOMPARE(texte, sortiert);
    // One entry carries the current year, so the expected text is worked out from today's date.
    QVERIFY(texte.contains(QStringLiteral("Verkauft %1").arg(QDate::currentDate().year())));

    auto *check = kind<QCheckBox>(&dlg, "Check_artikel_nicht_gefunden");
    auto *text = kind<QLineEdit>(&dlg, "Lineed_artikel_nicht_gefunden");
    QVERIFY(!text->isEnabled());
    klicke(check);
    QVERIFY(text->isEnabled());
    WidgetEingabe::tippe(text, QStringLiteral("fehlt"));
    klicke(check);
    QVERIFY(!text->isEnabled());
    // Switching the option off locks the field but keeps its text, so ticking it again does not
    // mean typing it again.
    QCOMPARE(text->text(), QStringLiteral("fehlt"));
}

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// here, after the declaration.
QTEST_MAIN(TestDlgFilterEditoren)
#include "tst_dlgfilter_editoren.moc"
