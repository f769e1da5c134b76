/*
 * Checks the dialog that lets the user pick one of several known vehicles, without a server. Each
 * test fills it from a list of search entries; an entry with nothing to search by gets no row, so
 * a hidden index column carries the entry's position in the list. That index leads from the
 * selected row back to the full entry, whatever the sorting. The dialog ends as accepted, as a
 * request for a new search or as rejected, and it rejects itself during construction when no row
 * is left. Tests that call exec() must queue their input beforehand, because exec() blocks.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"

#include "protocol/client/pelmoraconfig.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Suche = PelmoraConfig::FahrzeugSuche;

// The choice among the vehicles the wholesaler knows of a customer.
class TestDlgTecDocFahrzeugSuchenAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void zeilen();
    void hinweis_data();
    void hinweis();
    void auswahlNachSortieren();
    void doppelklickWaehlt();
    void ohneAuswahlLeer();
    void nichtsZuSuchenLehntAb();
    void abbrechenButton_data();
    void abbrechenButton();
};

namespace {

Suche suche(const QString &name, const QString &kennzeichen, const QString &code, const QString &motor,
            const TecDocFahrzeug::FahrzeugID &id = TecDocFahrzeug::FahrzeugID())
{
    Suche s(name, kennzeichen);
    s.setFahrzeugCode(code);
    s.setMotorCode(motor);
    s.setTecDocFahrzeugID(id);
    return s;
}

// Golf: KBA number; Ohne: nothing to search by; Passat: engine code only;
// Caddy: a TecDoc id only; Polo: a national code and an engine code.
QList<Suche> beispiel()
{
    // The unusable entry stands second on purpose of the index checks: behind it row and index
    // differ, with Passat in row 1 but at index 2, and Caddy in row 2 but at index 3.
    return { suche("Golf", "B-AB 123", "0603385123456", ""),
             suche("Ohne", "M-X 1", "kein Code", ""),
             suche("Passat", "HH-Z 9", "", "AFN"),
             suche("Caddy", "K-C 7", "", "", TecDocFahrzeug::FahrzeugID(0, 19034)),
             suche("Polo", "A-P 2", "123456", "AUA") };
}

// Includes the hidden "Index" column, so the expected rows begin with the entry's position in the
// list.
QStringList zeile(const TzTable *tab, int row)
{
    QStringList texte;
    for (int c = 0; c < tab->columnCount(); ++c)
        texte << tab->getItem(row, c)->getText();
    return texte;
}

} // namespace

void TestDlgTecDocFahrzeugSuchenAuswahl::form()
{
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), QStringLiteral("Welches?"));
    QCOMPARE(dialog.size(), QSize(563, 300));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fahrzeug auswählen"));
    auto *tab = dialog.findChild<TzTable *>(QStringLiteral("Tab"));
    const QStringList namen{ "Index", "Fahrzeug", "Kennzeichen", "Fahrzeug-Code", "Motor-Code" };
    QCOMPARE(tab->columnCount(), namen.size());
    for (int c = 0; c < namen.size(); ++c) {
        QCOMPARE(tab->getModel()->getColumnName(c), namen.at(c));
        QCOMPARE(tab->getColumnType(c), c == 0 ? int(TzItem::TypInteger) : int(TzItem::TypString));
    }
    QVERIFY(tab->isColumnHidden(0));
    QVERIFY(tab->verticalHeader()->isHidden());
    QVERIFY(tab->isSortingEnabled());
    QVERIFY(!tab->showGrid());
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    // An auto-default button becomes the default one when it gets the focus. With that off for
    // both buttons, Return keeps meaning OK even while "Abbrechen" has the focus.
    QVERIFY(!ok->autoDefault());
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!abbrechen->autoDefault());
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!abbrechen->icon().isNull());
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"))->wordWrap());
    // With rows to choose from the dialog waits for an answer; nichtsZuSuchenLehntAb covers the
    // case where it is over at once.
    QVERIFY(!dialog.isFinished());
}

void TestDlgTecDocFahrzeugSuchenAuswahl::zeilen()
{
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), QString());
    auto *tab = dialog.findChild<TzTable *>(QStringLiteral("Tab"));
    // The entry without anything to search by has no row.
    QCOMPARE(tab->rowCount(), 4);
    // The code "0603385123456" is shown as its first seven digits with a blank after the fourth,
    // "0603 385". The six-digit code of Polo below stays as it is.
    QCOMPARE(zeile(tab, 0), (QStringList{ "0", "Golf", "B-AB 123", "0603 385", "" }));
    // The index jumps from 0 to 2 because the entry at 1 was left out; the indexes are not
    // renumbered.
    QCOMPARE(zeile(tab, 1), (QStringList{ "2", "Passat", "HH-Z 9", "", "AFN" }));
    // A TecDoc id alone earns a row, even though both code cells stay empty.
    QCOMPARE(zeile(tab, 2), (QStringList{ "3", "Caddy", "K-C 7", "", "" }));
    QCOMPARE(zeile(tab, 3), (QStringList{ "4", "Polo", "A-P 2", "123456", "AUA" }));
}

void TestDlgTecDocFahrzeugSuchenAuswahl::hinweis_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("with hint") << "Welches bekannte Fahrzeug soll ausgewählt werden?";
    QTest::newRow("without") << "";
}

void TestDlgTecDocFahrzeugSuchenAuswahl::hinweis()
{
    QFETCH(QString, text);
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), text);
    // isVisible() is false for any child of a hidden window, so the label can be judged only once
    // the dialog is shown.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"));
    QCOMPARE(label->text(), text);
    QCOMPARE(label->isVisible(), !text.isEmpty());
    if (!text.isEmpty())
        WidgetEingabe::bild(&dialog, QStringLiteral("dlgtecdocfahrzeugsuchenauswahl"));
}

void TestDlgTecDocFahrzeugSuchenAuswahl::auswahlNachSortieren()
{
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *tab = dialog.findChild<TzTable *>(QStringLiteral("Tab"));
    QHeaderView *header = tab->horizontalHeader();
    // The middle of the "Kennzeichen" section, in the coordinates of the header's viewport.
    const QPoint kennzeichen(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, kennzeichen);
    // A-P 2, B-AB 123, HH-Z 9, K-C 7
    QCOMPARE(tab->getString(0, 1), QStringLiteral("Polo"));
    // "HH-Z 9" is third by number plate, so Passat has moved from row 1 to row 2, where Caddy
    // stood before the sorting.
    QCOMPARE(tab->getString(2, 1), QStringLiteral("Passat"));
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tab->visualRect(tab->getModel()->index(2, 1)).center());
    // The dialog was opened with show(), not exec(), so the outcome is read from result()
    // afterwards. The selection can still be read once the dialog has been accepted.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const Suche gewaehlt = dialog.getFahrzeugSuche();
    QCOMPARE(gewaehlt.getName(), QStringLiteral("Passat"));
    QCOMPARE(gewaehlt.getMotorCode(), QStringLiteral("AFN"));
}

void TestDlgTecDocFahrzeugSuchenAuswahl::doppelklickWaehlt()
{
    QList<Suche> liste = beispiel();
    // Entry 3 is Caddy. Hints have no column in the table, so getting them back shows that the
    // entry itself is returned and not one put together from the cells.
    liste[3].setHinweise({ { "Farbe", "rot" } });
    DlgTecDocFahrzeugSuchenAuswahl dialog(liste, QString());
    auto *tab = dialog.findChild<TzTable *>(QStringLiteral("Tab"));
    // Queued before exec(), whose event loop then runs it; code after exec() could not reach the
    // open dialog.
    QTimer::singleShot(0, &dialog, [&dialog, tab]() {
        dialog.activateWindow();
        // A QVERIFY in here would leave just the lambda, with exec() still waiting. After the
        // warning the clicks are still sent and can end the loop.
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("dialog not active");
        // Row 2 holds the entry at index 3, so using the row number as the index would return
        // Passat instead.
        const QPoint caddy = tab->visualRect(tab->getModel()->index(2, 1)).center();
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, caddy);
        QTest::mouseDClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, caddy);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    const Suche gewaehlt = dialog.getFahrzeugSuche();
    QCOMPARE(gewaehlt.getName(), QStringLiteral("Caddy"));
    QCOMPARE(gewaehlt.getTecDocFahrzeugID(), TecDocFahrzeug::FahrzeugID(0, 19034));
    QCOMPARE(gewaehlt.getHinweise(), (Suche::Hinweise{ { "Farbe", "rot" } }));
}

void TestDlgTecDocFahrzeugSuchenAuswahl::ohneAuswahlLeer()
{
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), QString());
    // Rows exist but none has been chosen: the result is an empty entry with the id (-1, 0), which
    // callers can tell from a real one.
    const Suche leer = dialog.getFahrzeugSuche();
    QVERIFY(leer.getName().isEmpty());
    QVERIFY(leer.getKennzeichen().isEmpty());
    QCOMPARE(leer.getTecDocFahrzeugID(), TecDocFahrzeug::FahrzeugID(-1, 0));
    QVERIFY(leer.getHinweise().isEmpty());
}

void TestDlgTecDocFahrzeugSuchenAuswahl::nichtsZuSuchenLehntAb()
{
    // An engine code of blanks counts as none, so this single entry gets no row.
    DlgTecDocFahrzeugSuchenAuswahl dialog({ suche("Ohne", "M-X 1", "", "  ") }, QStringLiteral("Welches?"));
    QVERIFY(dialog.isRejected());
    // exec() has to return at once with the earlier rejection. Nothing is queued to close the
    // dialog, so otherwise the test would hang here.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());

    // An empty list ends the same way as a list without a usable entry.
    DlgTecDocFahrzeugSuchenAuswahl leer({}, QString());
    QCOMPARE(leer.exec(), int(QDialog::Rejected));
}

void TestDlgTecDocFahrzeugSuchenAuswahl::abbrechenButton_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("ergebnis");
    // The button asks for a new search; Escape leaves the question.
    QTest::newRow("But_abbrechen") << false << int(DlgTecDocFahrzeugSuchenAuswahl::NeueSuche);
    QTest::newRow("Escape") << true << int(QDialog::Rejected);
}

void TestDlgTecDocFahrzeugSuchenAuswahl::abbrechenButton()
{
    QFETCH(bool, escape);
    QFETCH(int, ergebnis);
    DlgTecDocFahrzeugSuchenAuswahl dialog(beispiel(), QString());
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    // The cache key changes with the icon's content, so comparing it shows that the icon was
    // replaced and not merely present.
    const qint64 vorher = abbrechen->icon().cacheKey();
    // Text and icon change how the button looks; the click below must still end with NeueSuche.
    dialog.setAbbrechenText(QStringLiteral("Neues Fahrzeug suchen"));
    dialog.setAbbrechenIcon(Tz::IconNeu);
    QCOMPARE(abbrechen->text(), QStringLiteral("Neues Fahrzeug suchen"));
    QVERIFY(!abbrechen->icon().isNull());
    QVERIFY(abbrechen->icon().cacheKey() != vorher);
    // Both ways out are queued for the loop of exec(). Escape goes to the dialog and not to the
    // button, which is why the two results can differ.
    QTimer::singleShot(0, abbrechen, [abbrechen, &dialog, escape]() {
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(abbrechen, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), ergebnis);
}

QTEST_MAIN(TestDlgTecDocFahrzeugSuchenAuswahl)
#include "tst_dlgtecdocfahrzeugsuchenauswahl.moc"
