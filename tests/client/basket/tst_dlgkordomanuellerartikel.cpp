/*
 * Tests an input dialog that asks for four texts about an article and hands them back through
 * getters. The tests build a fresh dialog, find its child widgets by object name and, where the
 * result counts, run it through WidgetEingabe::fuehreAus with a callback that plays the user. The
 * result and the getters are read after that run, so what is checked is what a caller sees once
 * the dialog has ended. Data functions feed the two tests that vary the typed texts and the way
 * out.
 */
#include "client/basket/dlgkordomanuellerartikel.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The dialog that turns an unknown article number into a manual request:
// what the user types reaches the caller unchanged, and only OK accepts.
class TestDlgKordoManuellerArtikel : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void prefillAndInfoText();
    void typedTextsReachTheCaller_data();
    void typedTextsReachTheCaller();
    void cancelAndClose_data();
    void cancelAndClose();

private:
    // Searches the dialog's children at every depth by object name and type. An unknown name or
    // another type gives null, so a caller that dereferences the result at once crashes when a
    // widget is renamed.
    template <typename T>
    static T *kind(QDialog &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
};

void TestDlgKordoManuellerArtikel::form()
{
    DlgKordoManuellerArtikel d;
    QCOMPARE(d.objectName(), QStringLiteral("DlgKordoManuellerArtikel"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Artikelanfrage"));
    QCOMPARE(d.size(), QSize(505, 150));
    // No info text has been set yet, so the label still shows the raw %1; setInfoText replaces the
    // whole text.
    QCOMPARE(kind<QLabel>(d, "Lblv_nicht_gefunden")->text(),
             QStringLiteral("Es konnte kein Artikel mit der Artikelnummer \"%1\" gefunden werden."));
    QCOMPARE(kind<QLabel>(d, "Lblf_nicht_gefunden")->text(),
             QStringLiteral("Sie können aber mit ein paar Angaben zu diesem Artikel dennoch eine Anfrage starten."));

    // Caption and field of each grid cell.
    const struct
    {
        const char *label;
        const char *text;
        const char *feld;
        // Row and column of the caption; the field sits one column to its right and covers spalten
        // columns. With 1, 0, 3 the caption is in column 0 and the field runs over columns 1 to 3,
        // below both pairs of row 0.
        int zeile, spalte, spalten;
    } zellen[] = {
        {"Lblf_artikelnummer", "Artikel&nummer:", "Lineed_artikelnummer", 0, 0, 1},
        {"Lblf_hersteller", "&Hersteller:", "Lineed_hersteller", 0, 2, 1},
        {"Lblf_beschreibung", "&Beschreibung:", "Lineed_beschreibung", 1, 0, 3},
        {"Lblf_hinweis", "H&inweis:", "Lineed_hinweis", 2, 0, 3},
    };
    auto *grid = d.findChild<QGridLayout *>();
    QVERIFY(grid);
    for (const auto &z : zellen) {
        QLabel *label = kind<QLabel>(d, z.label);
        QLineEdit *feld = kind<QLineEdit>(d, z.feld);
        // Stops before a null pointer is used and names the field of the failing row.
        QVERIFY2(label && feld, z.feld);
        QCOMPARE(label->text(), QString::fromUtf8(z.text));
        QCOMPARE(grid->itemAtPosition(z.zeile, z.spalte)->widget(), label);
        QCOMPARE(grid->itemAtPosition(z.zeile, z.spalte + 1)->widget(), feld);
        int row, col, rowSpan, colSpan;
        // itemAtPosition also answers for cells an item merely spans, so the width has to come
        // from getItemPosition.
        grid->getItemPosition(grid->indexOf(feld), &row, &col, &rowSpan, &colSpan);
        QCOMPARE(colSpan, z.spalten);
        QVERIFY(feld->text().isEmpty());
    }

    QPushButton *ok = kind<QPushButton>(d, "But_ok");
    QPushButton *abbrechen = kind<QPushButton>(d, "But_abbrechen");
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!abbrechen->icon().isNull());
    // Equal cache keys mean both icons share the same data, which pins the very icon without
    // comparing pixels.
    QCOMPARE(ok->icon().cacheKey(), Tz::getIcon(Tz::IconOk).cacheKey());
    QCOMPARE(abbrechen->icon().cacheKey(), Tz::getIcon(Tz::IconAbbrechen).cacheKey());
}

void TestDlgKordoManuellerArtikel::prefillAndInfoText()
{
    DlgKordoManuellerArtikel d;
    const QString info = QStringLiteral("Es konnte kein Artikel mit der Artikelnummer \"%1\" gefunden werden.")
                             .arg(QStringLiteral("0 986 4B"));
    d.setInfoText(info);
    d.setArtikelnummer(QStringLiteral("0 986 4B"));
    d.setHersteller(QStringLiteral("Bremsen Marke"));
    QCOMPARE(kind<QLabel>(d, "Lblv_nicht_gefunden")->text(), info);

    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&d]() {
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordomanuellerartikel"));
        QTest::mouseClick(kind<QPushButton>(d, "But_ok"), Qt::LeftButton);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(d.getArtikelnummer(), QStringLiteral("0 986 4B"));
    QCOMPARE(d.getHersteller(), QStringLiteral("Bremsen Marke"));
    // QString() compares equal to an empty text, so an untouched field may come back null or
    // empty.
    QCOMPARE(d.getBeschreibung(), QString());
    QCOMPARE(d.getHinweis(), QString());
}

void TestDlgKordoManuellerArtikel::typedTextsReachTheCaller_data()
{
    QTest::addColumn<QString>("artikelnummer");
    QTest::addColumn<QString>("hersteller");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("hinweis");

    QTest::newRow("all empty") << QString() << QString() << QString() << QString();
    QTest::newRow("plain") << "4711" << "Filter Marke" << "Ölfilter" << "bitte schnell";
    // Trimming anywhere between line edit and getter would fail this row, above all the hint made
    // of blanks alone.
    QTest::newRow("blanks kept") << "  4711 " << " Filter Marke" << "Ölfilter  " << "   ";
}

void TestDlgKordoManuellerArtikel::typedTextsReachTheCaller()
{
    QFETCH(QString, artikelnummer);
    QFETCH(QString, hersteller);
    QFETCH(QString, beschreibung);
    QFETCH(QString, hinweis);

    DlgKordoManuellerArtikel d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        // The user moves through the fields with Tab, as the tab order runs.
        QLineEdit *nummer = kind<QLineEdit>(d, "Lineed_artikelnummer");
        // Start of the Tab walk; a changed tab order would put the texts under the wrong getters.
        nummer->setFocus();
        WidgetEingabe::tippe(nummer, artikelnummer);
        for (const QString &text : {hersteller, beschreibung, hinweis}) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            WidgetEingabe::tippe(d.focusWidget(), text);
        }
        // The getters cannot show a wrong order in the "all empty" row, so the end of the walk is
        // checked too. A failing QCOMPARE leaves just the lambda, and the click on OK is then
        // skipped.
        QCOMPARE(d.focusWidget(), kind<QLineEdit>(d, "Lineed_hinweis"));
        QTest::mouseClick(kind<QPushButton>(d, "But_ok"), Qt::LeftButton);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(d.getArtikelnummer(), artikelnummer);
    QCOMPARE(d.getHersteller(), hersteller);
    QCOMPARE(d.getBeschreibung(), beschreibung);
    QCOMPARE(d.getHinweis(), hinweis);
}

void TestDlgKordoManuellerArtikel::cancelAndClose_data()
{
    QTest::addColumn<int>("weg");
    QTest::newRow("Abbrechen clicked") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window closed") << 2;
}

void TestDlgKordoManuellerArtikel::cancelAndClose()
{
    QFETCH(int, weg);

    DlgKordoManuellerArtikel d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        WidgetEingabe::tippe(kind<QLineEdit>(d, "Lineed_artikelnummer"), QStringLiteral("4711"));
        // Values other than 0 and 1 end in close(), so a further way out needs its own branch
        // before the else.
        if (weg == 0)
            QTest::mouseClick(kind<QPushButton>(d, "But_abbrechen"), Qt::LeftButton);
        else if (weg == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Rejected));
}

QTEST_MAIN(TestDlgKordoManuellerArtikel)
#include "tst_dlgkordomanuellerartikel.moc"
