#include "csvimporttesthilfe.h"
#include "dlgfiltertesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "utils/import/dateicsv.h"
#include "widgets/import/combozeichensatz.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/widcsvimport.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace CSVImportTestHilfe;

// The CSV import dialog as its callers use it.
class TestDlgCSVImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aufbau();
    void checkBox();
    void importMitFilterUndZweiterDatei();
    void pflichtAttributHaeltDialogOffen();
    void abbrechen();
    void jederAufrufEinNeuerLeser();
    void formatAndererArtWirdAngewandt();
    void zuordnungPerTastatur();
    void feldkuerzel();
    void dateifeldNeuGetipptErsetzt();

private:
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    static QList<QPair<int, QString>> artikelAnfrage();
    static void klicke(const QWidget *dlg, const char *knopf);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDlgCSVImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDlgCSVImport::cleanup()
{
    m_dir.reset();
}

QList<QPair<int, QString>> TestDlgCSVImport::artikelAnfrage()
{
    return {{Artikelnummer, QStringLiteral("Artikelnummer")},
            {EanCode, QStringLiteral("EAN-Code")},
            {Hersteller, QStringLiteral("Hersteller")},
            {AttrMenge, QStringLiteral("Menge")}};
}

void TestDlgCSVImport::klicke(const QWidget *dlg, const char *knopf)
{
    auto *button = kind<QPushButton>(dlg, knopf);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void TestDlgCSVImport::aufbau()
{
    DlgCSVImport dlg(artikelAnfrage(), {});
    QCOMPARE(dlg.windowTitle(), QStringLiteral("CSV-Import"));
    QCOMPARE(dlg.size(), QSize(775, 477));
    QVERIFY(kind<QLabel>(&dlg, "Lblv_hinweis")->isHidden());
    auto *importieren = kind<QPushButton>(&dlg, "But_importieren");
    auto *abbrechen = kind<QPushButton>(&dlg, "But_abbrechen");
    QCOMPARE(importieren->text(), QStringLiteral("&Importieren"));
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!importieren->isDefault() && !abbrechen->isDefault());
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(kind<QWidget>(&dlg, "wid_format")->isHidden());

    // Pairs become attributes keyed by their id, in the caller's order.
    const QList<ImportAttribut> attribute = dlg.getSeite()->getImportAttribute();
    QCOMPARE(attribute.at(1), ImportAttribut(Artikelnummer, QStringLiteral("Artikelnummer"), QStringLiteral("0"),
                                             QString(), 1));
    QCOMPARE(attribute.at(2), ImportAttribut(EanCode, QStringLiteral("EAN-Code"), QStringLiteral("2"), QString(), 1));
    QCOMPARE(attribute.at(4).key, QStringLiteral("3"));
}

void TestDlgCSVImport::checkBox()
{
    DlgCSVImport dlg(artikelAnfrage(), {});
    auto *box = kind<QCheckBox>(&dlg, "CheckBox");
    QVERIFY(box->isHidden());
    QVERIFY(!dlg.isCheckBoxChecked());

    const QString text = QStringLiteral("Interaktive Auswahl von Duplikaten, Ersatzartikeln und Staffelmengen anbieten");
    dlg.setCheckBox(text, true);
    QVERIFY(!box->isHidden());
    QCOMPARE(box->text(), text);
    QVERIFY(dlg.isCheckBoxChecked());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    QVERIFY(!dlg.isCheckBoxChecked());

    dlg.setCheckBox(QString(), false);
    QVERIFY(box->isHidden());
}

void TestDlgCSVImport::importMitFilterUndZweiterDatei()
{
    // A Latin-1 file with a header line, quoted fields and a quantity column;
    // the EAN codes come from a second file joined by the article number.
    schreibe(pfad(QStringLiteral("artikel.csv")),
             "Nummer;Hersteller;Menge\nA-1;\"M\xfcller; Sohn\";2\nB-2;Bosch;5\n;leer;1\nC-3;Acme;7\n");
    schreibe(pfad(QStringLiteral("ean.csv")), "B-2;4000000000002\nA-1;4000000000001\n");

    DlgCSVImport dlg(artikelAnfrage(), {Artikelnummer});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidCSVImport *seite = dlg.getSeite();
    waehleDatei(&dlg, pfad(QStringLiteral("artikel.csv")));
    auto *zeichen = kind<ComboZeichensatz>(&dlg, "Combo_zeichensatz");
    zeichen->setZeichensatzName(QStringLiteral("ISO-8859-1"));
    emit zeichen->activated(zeichen->currentIndex());
    setzeStartzeile(&dlg, 2);
    QTest::keyClicks(kind<QLineEdit>(&dlg, "Lineed_begrenzungszeichen"), QStringLiteral("\""));
    zuordnen(seite, links(&dlg), 0, Artikelnummer);
    zuordnen(seite, links(&dlg), 1, Hersteller);
    zuordnen(seite, links(&dlg), 2, AttrMenge);
    waehleZweiteDatei(&dlg, pfad(QStringLiteral("ean.csv")));
    zuordnen(seite, rechts(&dlg), 0, Artikelnummer);
    zuordnen(seite, rechts(&dlg), 1, EanCode);

    // The user gives Hersteller a fixed text through the filter dialog.
    bool gesehen = false;
    imDialog<DlgFilter>(this, &gesehen, [](DlgFilter *filter) {
        DlgFilterTestHilfe::waehleTyp(filter, DatenFilter::TypFesterInhalt);
        QTest::keyClicks(DlgFilterTestHilfe::kind<QLineEdit>(filter, "Lineed_festerinhalt"), QStringLiteral("HERST"));
        DlgFilterTestHilfe::klicke(DlgFilterTestHilfe::kind<QPushButton>(filter, "But_ok"));
    });
    klickeFilterKnopf(links(&dlg), 1);
    QVERIFY(gesehen);

    Boxen boxen;
    klicke(&dlg, "But_importieren");
    QVERIFY(boxen.gesehen.isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    DateiCSV *datei = dlg.getDateiCSV();
    datei->open(true);
    QStringList gelesen;
    while (datei->readNextRecord() == 0) {
        gelesen << QStringList{datei->getAttributWert(Artikelnummer), datei->getAttributWert(Hersteller),
                               datei->getAttributWert(EanCode), datei->getAttributWert(AttrMenge)}
                       .join(QLatin1Char('|'));
    }
    QCOMPARE(gelesen, (QStringList{QStringLiteral("A-1|HERST|4000000000001|2"),
                                   QStringLiteral("B-2|HERST|4000000000002|5"), QStringLiteral("|HERST||1"),
                                   QStringLiteral("C-3|HERST||7")}));

    // The set-up to keep for the next import: no context of its own.
    const QDomElement wurzel = dlg.getImportFormat().documentElement();
    QCOMPARE(wurzel.attribute(QStringLiteral("kontext")), QString());
    QCOMPARE(wurzel.attribute(QStringLiteral("startzeile")), QStringLiteral("1"));
    QCOMPARE(wurzel.attribute(QStringLiteral("zweite_datei")), pfad(QStringLiteral("ean.csv")));
}

void TestDlgCSVImport::pflichtAttributHaeltDialogOffen()
{
    schreibe(pfad(QStringLiteral("a.csv")), "1;2\n");
    DlgCSVImport dlg(QList<QPair<int, QString>>{{0, QStringLiteral("Einspeiser-ID")}, {1, QStringLiteral("Bonus")}},
                     {0, 1});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    waehleDatei(&dlg, pfad(QStringLiteral("a.csv")));
    zuordnen(dlg.getSeite(), links(&dlg), 0, 0);

    Boxen boxen;
    klicke(&dlg, "But_importieren");
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Das Attribut \"Bonus\" wurde keiner Spalte zugewiesen. Für den "
                                                       "Import ist dieses Attribut allerdings zwingende "
                                                       "Voraussetzung.")});
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.getSeite()->getSpaltenAttribut(links(&dlg), 0), 0);

    zuordnen(dlg.getSeite(), links(&dlg), 1, 1);
    klicke(&dlg, "But_importieren");
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDlgCSVImport::abbrechen()
{
    DlgCSVImport dlg(artikelAnfrage(), {});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Boxen boxen;
    klicke(&dlg, "But_abbrechen");
    QVERIFY(boxen.gesehen.isEmpty());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestDlgCSVImport::jederAufrufEinNeuerLeser()
{
    schreibe(pfad(QStringLiteral("a.csv")), "1;x\n2;y\n");
    DlgCSVImport dlg(artikelAnfrage(), {});
    waehleDatei(&dlg, pfad(QStringLiteral("a.csv")));
    zuordnen(dlg.getSeite(), links(&dlg), 1, Hersteller);

    DateiCSV *erster = dlg.getDateiCSV();
    erster->open(true);
    QCOMPARE(erster->readNextRecord(), 0);
    QCOMPARE(erster->getAttributWert(Hersteller), QStringLiteral("x"));
    DateiCSV *zweiter = dlg.getDateiCSV();
    // The new reader starts from the top, whatever the last one read.
    QVERIFY(zweiter == dlg.getSeite()->getDateiCSV());
    zweiter->open(true);
    QCOMPARE(zweiter->readNextRecord(), 0);
    QCOMPARE(zweiter->getAttributWert(Hersteller), QStringLiteral("x"));
}

void TestDlgCSVImport::formatAndererArtWirdAngewandt()
{
    schreibe(pfad(QStringLiteral("a.csv")), "1;x\n");
    QDomDocument dokument;
    QVERIFY(dokument.setContent(QStringLiteral("<csvimport kontext=\"Artikelanfrage\" erste_datei=\"%1\" "
                                               "trennzeichen=\";\" startzeile=\"0\"><spaltenliste>"
                                               "<item spalte=\"1\" id=\"3\" id_key=\"3\"/></spaltenliste></csvimport>")
                                    .arg(pfad(QStringLiteral("a.csv")))));
    DlgCSVImport dlg(artikelAnfrage(), {});
    Boxen boxen;
    dlg.setImportFormat(dokument);
    QVERIFY(boxen.gesehen.isEmpty());
    QCOMPARE(dlg.getSeite()->getZuordnungLinks(), (QMap<int, int>{{AttrMenge, 1}}));
    QCOMPARE(dlg.getImportFormat().documentElement().attribute(QStringLiteral("kontext")), QString());
}

// The column assignment in the frozen rows of the preview, by keyboard
// alone: Tab reaches each column's choice, the arrow keys choose the
// attribute, and the window checker's Tab walk finds no control left out.
void TestDlgCSVImport::zuordnungPerTastatur()
{
    // A file of many lines and more columns than the window shows at once.
    const int spalten = 14;
    QByteArray inhalt;
    for (int zeile = 0; zeile < 60; ++zeile) {
        QStringList felder{QStringLiteral("A-%1").arg(zeile), QString::number(zeile + 1)};
        for (int spalte = 2; spalte < spalten; ++spalte)
            felder << QStringLiteral("Ein langer Text in Spalte %1").arg(spalte);
        inhalt += felder.join(QLatin1Char(';')).toUtf8() + '\n';
    }
    schreibe(pfad(QStringLiteral("artikel.csv")), inhalt);
    DlgCSVImport dlg(artikelAnfrage(), {Artikelnummer});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    WidCSVImport *seite = dlg.getSeite();
    waehleDatei(&dlg, pfad(QStringLiteral("artikel.csv")));
    TzTable *tabelle = links(&dlg);
    QTRY_COMPARE(tabelle->columnCount(), spalten);
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    // The walk of Tab and Shift+Tab; the captions' mnemonics are another
    // matter.
    const QStringList luecken =
        FensterPruefung::tastaturLuecken(&dlg).filter(QRegularExpression(QStringLiteral("Tab never|not leave")));
    QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QLatin1Char('\n'))));

    // One Tab from the preview to the choice of its first column, one more
    // to the next column's, each in view when it has the focus.
    tabelle->setFocus(Qt::TabFocusReason);
    const TzTable *zeilen = tabelle->getFrozenRowsTable();
    for (int spalte = 0; spalte < spalten; ++spalte) {
        TzComboBox *combo = seite->getSpaltenCombo(tabelle, spalte);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), combo);
        QTRY_VERIFY2(zeilen->viewport()->rect().contains(combo->geometry()),
                     qPrintable(QStringLiteral("column %1 out of view").arg(spalte)));
        if (spalte > 1)
            continue;
        // The arrow keys step through the attributes ("Artikelnummer" is the
        // first after "IGNORIEREN"), a typed letter finds one ("Menge").
        if (spalte == 0)
            QTest::keyClick(combo, Qt::Key_Down);
        else
            QTest::keyClicks(combo, QStringLiteral("M"));
    }
    QCOMPARE(seite->getSpaltenAttribut(tabelle, 0), int(Artikelnummer));
    QCOMPARE(seite->getSpaltenAttribut(tabelle, 1), int(AttrMenge));
    QCOMPARE(seite->getSpaltenAttribut(tabelle, 2), -1);
    // Tab goes on from the last choice, and Shift+Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *danach = QApplication::focusWidget();
    QVERIFY(danach && danach != seite->getSpaltenCombo(tabelle, spalten - 1));
    QTest::keyClick(danach, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), seite->getSpaltenCombo(tabelle, spalten - 1));
}

// Each caption of the page's fields and each button is on an Alt letter of
// its own, with one file and with two.
void TestDlgCSVImport::feldkuerzel()
{
    schreibe(pfad(QStringLiteral("a.csv")), "A-1;2;Bremse\nA-2;1;Filter\n");
    schreibe(pfad(QStringLiteral("b.csv")), "x;y;z\n");
    DlgCSVImport dlg(artikelAnfrage(), {Artikelnummer});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    waehleDatei(&dlg, pfad(QStringLiteral("a.csv")));
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    for (const bool zweite : {false, true}) {
        if (zweite)
            waehleZweiteDatei(&dlg, pfad(QStringLiteral("b.csv")));
        // The columns' choices in the preview are reached by Tab; they have
        // no caption.
        QStringList funde = FensterPruefung::tastaturLuecken(&dlg).filter(
            QRegularExpression(QStringLiteral("^(?!TzComboBox \"\" in CSVImport/Splitter/).*mnemonic")));
        funde << FensterPruefung::doppelteKuerzel(&dlg) << FensterPruefung::wirkungsloseKuerzel(&dlg);
        QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    }
}

// The dialog offers the file of the last import. It opens with the keyboard
// in the file field and the path selected: the path the user types replaces
// it instead of being appended to it. Another window taking the activation
// meanwhile leaves the field as the user left it, and his typing goes on.
void TestDlgCSVImport::dateifeldNeuGetipptErsetzt()
{
    const QString alt = pfad(QStringLiteral("alt.csv"));
    const QString neu = pfad(QStringLiteral("neu.csv"));
    schreibe(alt, "A-1;2\n");
    schreibe(neu, "B-1;3\n");
    QDomDocument dokument;
    QVERIFY(dokument.setContent(QStringLiteral("<csvimport erste_datei=\"%1\" trennzeichen=\";\" startzeile=\"0\"/>")
                                    .arg(alt)));
    DlgCSVImport dlg(artikelAnfrage(), {});
    dlg.setImportFormat(dokument);
    auto *auswahl = kind<WidDateiSystemAuswahl>(&dlg, "DateiSystemAuswahl_quelldatei");
    auto *feld = auswahl->findChild<QLineEdit *>();
    QVERIFY(feld);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTRY_COMPARE(QApplication::focusWidget(), feld);
    QCOMPARE(feld->selectedText(), QDir::toNativeSeparators(alt));
    const QString getippt = QDir::toNativeSeparators(neu);
    const int haelfte = getippt.size() / 2;
    QTest::keyClicks(QApplication::focusWidget(), getippt.left(haelfte));
    QCOMPARE(feld->text(), getippt.left(haelfte));
    // A moment in another window, and back.
    QWidget anderes;
    anderes.show();
    QApplication::setActiveWindow(&anderes);
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTRY_COMPARE(QApplication::focusWidget(), feld);
    QTest::keyClicks(QApplication::focusWidget(), getippt.mid(haelfte));
    QCOMPARE(auswahl->getPfad(), neu);
}

QTEST_MAIN(TestDlgCSVImport)
#include "tst_dlgcsvimport.moc"
