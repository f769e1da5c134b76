/*
 * Puts markup-like text into a one-line import report, opens the dialog on it and checks that the
 * summary label and the table both give the text back unchanged.
 */
#include "client/dlgkordoimportbericht.h"
#include "client/kordoimportbericht.h"
#include "tests/support/gezeigtertext.h"
#include "widgets/views/tztable.h"

#include <QLabel>
#include <QtTest>

class TestDlgKordoImportBericht : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by the _data suffix and runs the test once per row.
    void fremderTextAlsText_data();
    void fremderTextAlsText();
};

void TestDlgKordoImportBericht::fremderTextAlsText_data()
{
    // Name and type must match the QFETCH in the test. If taken as rich text, the first two rows
    // would lose their tags; the third holds no markup.
    QTest::addColumn<QString>("text");
    QTest::newRow("Bild der eigenen Platte") << "<img src=\"file:///usr/share/pixmaps/debian-logo.png\">";
    QTest::newRow("Auszeichnung") << "<b>Werkstatt</b> <a href=\"http://127.0.0.1/\">Katalog</a>";
    QTest::newRow("gewoehnlicher Name") << "Katalog Nord";
}

// The names of outside catalogues and what a source said of its lines are
// shown in the report as the text they are.
void TestDlgKordoImportBericht::fremderTextAlsText()
{
    QFETCH(QString, text);
    KordoImportBericht bericht;
    KordoImportBericht::Zeile zeile;
    zeile.zeile = 1;
    zeile.nummer = QStringLiteral("OC 90");
    zeile.hersteller = text;
    zeile.ergebnis = KordoImportBericht::NichtImportiert;
    zeile.grund = QStringLiteral("unbekannt");
    bericht.addZeile(zeile);
    const QString nachsatz = QStringLiteral("Der Warenkorb von \"%1\" wurde nicht geleert.").arg(text);
    bericht.addNachsatz(nachsatz);

    // The report is filled before the dialog receives it. Its only line is table row 0, with
    // hersteller expected in column 2.
    DlgKordoImportBericht dlg(bericht);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString gezeigt = GezeigterText::von(dlg.findChild<QLabel *>(QStringLiteral("Lblv_zusammenfassung")));
    QVERIFY2(gezeigt.contains(nachsatz), qPrintable(gezeigt));
    const auto *tabelle = dlg.findChild<TzTable *>(QStringLiteral("Tab_zeilen"));
    QVERIFY(tabelle);
    QCOMPARE(tabelle->getString(0, 2), text);
}

QTEST_MAIN(TestDlgKordoImportBericht)

#include "tst_dlgkordoimportbericht.moc"
