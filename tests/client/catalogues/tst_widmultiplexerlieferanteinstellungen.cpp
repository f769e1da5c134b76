/*
 * Drives the form for a supplier's hint text through its real widgets, found by object name. The
 * tests check the fixed layout, the path from a settings record into the text field, and the path
 * back after text has been typed. speichern() runs once per row of speichern_data() and builds a
 * new form and record each time.
 */
#include "client/catalogues/widmultiplexerlieferanteinstellungen.h"

#include "tests/support/widgeteingabe.h"
#include "utils/onlinesystemdaten.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QtTest>

class TestWidMultiplexerLieferantEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void laden();
    void speichern_data();
    void speichern();
};

void TestWidMultiplexerLieferantEinstellungen::form()
{
    WidMultiplexerLieferantEinstellungen wid;
    auto *gruppe = wid.findChild<QGroupBox *>(QStringLiteral("groupBox"));
    QVERIFY(gruppe);
    QCOMPARE(gruppe->title(), QStringLiteral("Hinweistext bei Artikelanfragen"));
    auto *feld = gruppe->findChild<QPlainTextEdit *>(QStringLiteral("TextEdit_hinweistext"));
    QVERIFY(feld);
    QCOMPARE(feld->minimumHeight(), 50);
    // Ignored makes the layout disregard the size hint, so the minimum height of 50 is what keeps
    // the field from collapsing.
    QCOMPARE(feld->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(wid.windowTitle(), QString());
}

void TestWidMultiplexerLieferantEinstellungen::laden()
{
    MultiplexerLieferantEinstellungen einstellungen;
    // The outer spaces must be gone once the text is displayed, while the inner line break has to
    // survive.
    einstellungen.setHinweis(QStringLiteral("  Bestellungen bis 12 Uhr\nkommen am selben Tag  "));
    WidMultiplexerLieferantEinstellungen wid;
    wid.loadEinstellungen(einstellungen);
    QCOMPARE(wid.findChild<QPlainTextEdit *>(QStringLiteral("TextEdit_hinweistext"))->toPlainText(),
             QStringLiteral("Bestellungen bis 12 Uhr\nkommen am selben Tag"));
}

void TestWidMultiplexerLieferantEinstellungen::speichern_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("hinweis");

    QTest::newRow("nur Leerraum") << "   \n\n  " << "";
    QTest::newRow("Zeilenumbruch bleibt") << "\n Erste Zeile\nZweite Zeile \n" << "Erste Zeile\nZweite Zeile";
    QTest::newRow("Umlaute") << "Rückfragen an Frau Öz" << "Rückfragen an Frau Öz";
}

void TestWidMultiplexerLieferantEinstellungen::speichern()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, hinweis);
    WidMultiplexerLieferantEinstellungen wid;
    MultiplexerLieferantEinstellungen einstellungen;
    // A non-empty start value gives the whitespace row its meaning: if saving skipped empty input,
    // "alt" would remain instead of "".
    einstellungen.setHinweis(QStringLiteral("alt"));
    wid.loadEinstellungen(einstellungen);
    wid.show();
    auto *feld = wid.findChild<QPlainTextEdit *>(QStringLiteral("TextEdit_hinweistext"));
    feld->setFocus();
    feld->selectAll();
    // Removes the loaded "alt", so the saved text stems from the typing alone.
    QTest::keyClick(feld, Qt::Key_Delete);
    WidgetEingabe::tippe(feld, eingabe);
    wid.saveEinstellungen(einstellungen);
    QCOMPARE(einstellungen.getHinweis(), hinweis);
    WidgetEingabe::bild(&wid, QStringLiteral("widmultiplexerlieferanteinstellungen"));
}

QTEST_MAIN(TestWidMultiplexerLieferantEinstellungen)
#include "tst_widmultiplexerlieferanteinstellungen.moc"
