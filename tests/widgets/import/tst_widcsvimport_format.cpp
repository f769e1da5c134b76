/*
 * Tests how the CSV import page writes its settings to an XML document and takes them back, on a
 * page, through the format row and through files. A test usually drives the widgets of one page,
 * fetches the document with getImportFormat() and hands it, sometimes edited, to
 * setImportFormat(). The page and the temporary folder are made anew for a test run, so runs share
 * no state. Dialogs are answered by DateiDialoge and message boxes by Boxen; both have to exist
 * before the call that opens a dialog or box.
 */
#include "csvimporttesthilfe.h"
#include "tests/support/schreibgrenzen.h"
#include "utils/import/dateicsv.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterfesterinhalt.h"
#include "widgets/import/combocsvtrenner.h"
#include "widgets/import/combozeichensatz.h"
#include "widgets/import/widcsvimport.h"

#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

using namespace CSVImportTestHilfe;

namespace {

// Answers the file dialogs with the given paths and writes down what they
// were asked with.
class DateiDialoge
{
public:
    // The hook captures this, so the object must stay where it is for as long as the hook is set.
    // The tests keep it as a local variable.
    DateiDialoge()
    {
        m_vorher = TzMeldung::setDateiHook([this](const TzMeldung::DateiDialog &dialog) {
            gesehen.append(dialog);
            // With no answer left the result is a null string, as from a cancelled QFileDialog.
            // Tests use this to make a further call that just records which folder the dialog
            // would start in.
            return antworten.isEmpty() ? QString() : antworten.takeFirst();
        });
    }
    // Puts the earlier hook back, also when a failed QCOMPARE leaves the test early, so no hook
    // with a dangling this remains.
    ~DateiDialoge() { TzMeldung::setDateiHook(m_vorher); }

    // In call order, so last() is the latest dialog.
    QList<TzMeldung::DateiDialog> gesehen;
    // Used up from the front, one for each dialog.
    QStringList antworten;

private:
    TzMeldung::DateiHook m_vorher;
};

// Finds a menu entry by the number in its data, so the tests don't depend on its position. Returns
// null if the button has no menu or no entry matches. An action without data also reads as 0,
// which is why leeresFormat() checks the text of entry 0 as well.
QAction *menuEintrag(const QWidget *seite, const char *knopf, int daten)
{
    // QAbstractButton has no menu(), so the button is looked up by its base class and then cast to
    // the two kinds that have one.
    auto *button = kind<QAbstractButton>(seite, knopf);
    const QMenu *menu = nullptr;
    if (auto *tool = qobject_cast<QToolButton *>(button))
        menu = tool->menu();
    else if (auto *push = qobject_cast<QPushButton *>(button))
        menu = push->menu();
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == daten)
            return action;
    }
    return nullptr;
}

// An unreadable file gives the same empty array as an empty one, so callers compare with content
// that isn't empty.
QByteArray lese(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return QByteArray();
    return datei.readAll();
}

} // namespace

// Import formats of the CSV import page: the document, applying it, the
// format row and the format files.
class TestWidCSVImportFormat : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each test function and again for each data row. A
    // slot ending in _data fills the table for the test it is named after.
    void init();
    void cleanup();
    void rundreise();
    void kontext_data();
    void kontext();
    void formatOhneDatenfilter();
    void unbekanntesAttributBleibtIgnoriert();
    void zweiteDateiBleibtAngehakt();
    void fehlendeDateiErsetztGewaehlteNicht();
    void leeresFormat();
    void formatZeile();
    void exportieren_data();
    void exportieren();
    void exportUeberschreiben_data();
    void exportUeberschreiben();
    void exportFehlerUndVerzeichnis();
    void exportSchreibfehlerLaesstAlteDatei_data();
    void exportSchreibfehlerLaesstAlteDatei();
    void ladenAusDatei_data();
    void ladenAusDatei();

private:
    // Just joins the names; the file need not exist. Needs m_dir, so it can't be used before
    // init() has set it.
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<WidCSVImport> neueSeite() const;
    // A set-up with a second, joined file and a filter.
    void richteEin(WidCSVImport *seite);

    // Declared before m_seite, so that the page is destroyed first if both are still set.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WidCSVImport> m_seite;
};

void TestWidCSVImportFormat::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_seite = neueSeite();
    // The byte \xfc is "ü" in ISO-8859-1 and not valid UTF-8, so the name reads correctly only
    // with the right character set. The comma inside the quotes likewise needs the right
    // delimiter. The escape ends at "l" because that is no hex digit; a letter from a to f there
    // would become part of it.
    schreibe(pfad(QStringLiteral("a.csv")), "Kopf,Name\n1,'M\xfcller, Sohn'\n2,Bolt\n");
    // The rows are in the opposite order to a.csv, so a match by row position instead of article
    // number would show.
    schreibe(pfad(QStringLiteral("b.csv")), "2,EAN2\n1,EAN1\n");
}

void TestWidCSVImportFormat::cleanup()
{
    // The page goes first, while the files it has chosen still exist.
    m_seite.reset();
    m_dir.reset();
}

std::unique_ptr<WidCSVImport> TestWidCSVImportFormat::neueSeite() const
{
    auto seite = std::make_unique<WidCSVImport>();
    seite->setImportAttribute(hostAttribute());
    seite->resize(700, 400);
    // isVisible() on a child widget is true only if its parents are shown too, and several tests
    // ask for it.
    seite->show();
    return seite;
}

// Sets the page up through its widgets as a user would. The order matters: a fresh page splits at
// ";", so a.csv has a second column to assign only after the separator is set to a comma.
void TestWidCSVImportFormat::richteEin(WidCSVImport *seite)
{
    waehleDatei(seite, pfad(QStringLiteral("a.csv")));
    auto *trenner = kind<ComboCSVTrenner>(seite, "Combo_trennzeichen");
    trenner->setCurrentIndex(trenner->findData(ComboCSVTrenner::Komma));
    // setCurrentIndex() doesn't emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    emit trenner->activated(trenner->currentIndex());
    kind<QLineEdit>(seite, "Lineed_begrenzungszeichen")->setText(QStringLiteral("'"));
    auto *zeichen = kind<ComboZeichensatz>(seite, "Combo_zeichensatz");
    zeichen->setZeichensatzName(QStringLiteral("ISO-8859-1"));
    emit zeichen->activated(zeichen->currentIndex());
    // Counted from 1: reading starts at the second line, after the heading.
    setzeStartzeile(seite, 2);
    waehleZweiteDatei(seite, pfad(QStringLiteral("b.csv")));
    // The article number is assigned on both sides, as the key that joins the two files: row "1"
    // on the left belongs to row "1" on the right.
    zuordnen(seite, links(seite), 0, Artikelnummer);
    zuordnen(seite, links(seite), 1, Hersteller);
    zuordnen(seite, rechts(seite), 0, Artikelnummer);
    zuordnen(seite, rechts(seite), 1, EanCode);
    auto *fest = seite->getDatenFilter()->addContainer(Hersteller, DatenFilter::TypFesterInhalt);
    // The cast relies on the container having been requested with TypFesterInhalt just above.
    static_cast<DatenFilter::FilterFesterInhalt *>(fest->getFilter())->setFesterInhalt(QStringLiteral("FIX"));
}

// Saves a full set-up, checks the document, applies it to a fresh page and compares widgets,
// assignments, filter and preview. An attribute that is written but not read back, or the other
// way round, shows up here.
void TestWidCSVImportFormat::rundreise()
{
    richteEin(m_seite.get());
    const QDomDocument dokument = m_seite->getImportFormat();
    const QDomElement wurzel = dokument.documentElement();
    QCOMPARE(wurzel.tagName(), QStringLiteral("csvimport"));
    // The page got no context through setFormatAuswahl(), so the attribute is empty or missing;
    // attribute() gives an empty string for both.
    QCOMPARE(wurzel.attribute(QStringLiteral("kontext")), QString());
    QCOMPARE(wurzel.attribute(QStringLiteral("erste_datei")), pfad(QStringLiteral("a.csv")));
    QCOMPARE(wurzel.attribute(QStringLiteral("zweite_datei")), pfad(QStringLiteral("b.csv")));
    QCOMPARE(wurzel.attribute(QStringLiteral("zeichensatz")), QStringLiteral("ISO-8859-1"));
    QCOMPARE(wurzel.attribute(QStringLiteral("trennzeichen")), QStringLiteral(","));
    QCOMPARE(wurzel.attribute(QStringLiteral("begrenzungszeichen")), QStringLiteral("'"));
    // The document counts lines from 0 and the spin box from 1, so the 2 set in richteEin() is
    // stored as 1 and has to come back as 2 below.
    QCOMPARE(wurzel.attribute(QStringLiteral("startzeile")), QStringLiteral("1"));
    QVERIFY(wurzel.hasAttribute(QStringLiteral("datenfilter")));
    const QDomElement item = wurzel.firstChildElement(QStringLiteral("spaltenliste")).firstChildElement();
    // Column 0 of the left table, which carries the article number.
    QCOMPARE(item.attribute(QStringLiteral("spalte")), QStringLiteral("0"));
    QCOMPARE(item.attribute(QStringLiteral("id_key")), QStringLiteral("0"));
    QVERIFY(!wurzel.firstChildElement(QStringLiteral("spaltenliste_rechts")).isNull());

    auto zweite = neueSeite();
    zweite->setImportFormat(dokument);
    QCOMPARE(kind<WidDateiSystemAuswahl>(zweite.get(), "DateiSystemAuswahl_quelldatei")->getPfad(),
             pfad(QStringLiteral("a.csv")));
    QCOMPARE(kind<WidDateiSystemAuswahl>(zweite.get(), "DateiSystemAuswahl_quelldatei_zwei")->getPfad(),
             pfad(QStringLiteral("b.csv")));
    QVERIFY(kind<QCheckBox>(zweite.get(), "Check_zweite_datei")->isChecked());
    QCOMPARE(kind<ComboCSVTrenner>(zweite.get(), "Combo_trennzeichen")->getTrenner(), QChar(','));
    QCOMPARE(kind<QLineEdit>(zweite.get(), "Lineed_begrenzungszeichen")->text(), QStringLiteral("'"));
    QCOMPARE(kind<ComboZeichensatz>(zweite.get(), "Combo_zeichensatz")->getZeichensatzName(),
             QStringLiteral("ISO-8859-1"));
    QCOMPARE(kind<QSpinBox>(zweite.get(), "SpinBox_zeilenbeginn")->value(), 2);
    QCOMPARE(zweite->getZuordnungLinks(), m_seite->getZuordnungLinks());
    QCOMPARE(zweite->getZuordnungRechts(), m_seite->getZuordnungRechts());
    QCOMPARE(zweite->getSpaltenAttribut(links(zweite.get()), 1), int(Hersteller));
    // Row 1 of the table shows the number of filters for the column's attribute; column 1 is the
    // manufacturer with its one fixed text.
    QCOMPARE(links(zweite.get())->getString(1, 1), QStringLiteral("1 Filter"));
    QCOMPARE(zweite->getDatenFilter()->toJson(), m_seite->getDatenFilter()->toJson());
    // The preview reads with the format's settings and filter.
    QCOMPARE(zeilen(links(zweite.get())),
             (QStringList{QStringLiteral("Kopf|Name"), QStringLiteral("1|FIX"), QStringLiteral("2|FIX")}));
    // EAN1 comes before EAN2 although b.csv lists them the other way round: the right side follows
    // the article numbers of the left.
    QCOMPARE(zeilen(rechts(zweite.get())).mid(1),
             (QStringList{QStringLiteral("1|EAN1"), QStringLiteral("2|EAN2")}));
    // Comparing the whole text also covers what is in the document but not checked singly above.
    QCOMPARE(zweite->getImportFormat().toString(), dokument.toString());
}

// A format is refused only if page and format both have a context and the two differ. An empty
// context on either side fits any other.
void TestWidCSVImportFormat::kontext_data()
{
    QTest::addColumn<QString>("seite");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("angewandt");
    QTest::newRow("anderer Kontext") << QStringLiteral("Artikelanfrage") << QStringLiteral("Zielbonus") << false;
    QTest::newRow("gleicher Kontext") << QStringLiteral("Zielbonus") << QStringLiteral("Zielbonus") << true;
    QTest::newRow("Format ohne Kontext") << QStringLiteral("Zielbonus") << QString() << true;
    QTest::newRow("Seite ohne Kontext") << QString() << QStringLiteral("Zielbonus") << true;
}

void TestWidCSVImportFormat::kontext()
{
    QFETCH(QString, seite);
    QFETCH(QString, format);
    QFETCH(bool, angewandt);

    auto quelle = neueSeite();
    // The source page writes its own context into the document, which is how the format gets the
    // one from the data row.
    quelle->setFormatAuswahl(true, format);
    waehleDatei(quelle.get(), pfad(QStringLiteral("a.csv")));
    setzeStartzeile(quelle.get(), 3);
    const QDomDocument dokument = quelle->getImportFormat();

    m_seite->setFormatAuswahl(true, seite);
    Boxen boxen;
    m_seite->setImportFormat(dokument);
    QCOMPARE(boxen.texte(), angewandt ? QStringList()
                                      : QStringList{QStringLiteral("Dieses Importformat kann nicht geladen werden, da "
                                                                   "es für eine andere Art von CSV-Import erstellt "
                                                                   "wurde.")});
    // A refused format must not be applied in part: start line and file both keep the values of a
    // fresh page.
    QCOMPARE(kind<QSpinBox>(m_seite.get(), "SpinBox_zeilenbeginn")->value(), angewandt ? 3 : 1);
    QCOMPARE(kind<WidDateiSystemAuswahl>(m_seite.get(), "DateiSystemAuswahl_quelldatei")->getPfad(),
             angewandt ? pfad(QStringLiteral("a.csv")) : QString());
}

// A format without a filter attribute has to clear the filter of the page, not leave the old one
// in force.
void TestWidCSVImportFormat::formatOhneDatenfilter()
{
    richteEin(m_seite.get());
    // Kept to tell a new filter object from the old one merely emptied.
    const TzSmartPointer<DatenFilter> vorher = m_seite->getDatenFilter();
    QDomDocument dokument = m_seite->getImportFormat();
    // documentElement() returns a handle to the node in the document, not a copy, so this changes
    // dokument itself.
    dokument.documentElement().removeAttribute(QStringLiteral("datenfilter"));
    m_seite->setImportFormat(dokument);

    QVERIFY(m_seite->getDatenFilter().data() != vorher.data());
    QCOMPARE(m_seite->getDatenFilter()->getContainerAnzahl(Hersteller, true, true), 0);
    QCOMPARE(links(m_seite.get())->getString(1, 0), QStringLiteral("Ohne Filter"));
    QCOMPARE(links(m_seite.get())->getString(1, 1), QStringLiteral("Ohne Filter"));
    // With the fixed text gone the name from the file shows again. The umlaut and the comma within
    // the field prove that character set and delimiter were still applied.
    QCOMPARE(zeilen(links(m_seite.get())).at(1), QStringLiteral("1|Müller, Sohn"));
}

// Columns are matched to attributes by id_key. A key the page doesn't know leaves the column
// ignored, even if the item carries an id.
void TestWidCSVImportFormat::unbekanntesAttributBleibtIgnoriert()
{
    QDomDocument dokument;
    QVERIFY(dokument.setContent(
        QStringLiteral("<csvimport erste_datei=\"%1\" trennzeichen=\",\" startzeile=\"0\">"
                       "<spaltenliste><item spalte=\"0\" id=\"77\" id_key=\"gibtsnicht\"/>"
                       "<item spalte=\"1\" id=\"5\" id_key=\"1\"/></spaltenliste></csvimport>")
            .arg(pfad(QStringLiteral("a.csv")))));
    m_seite->setImportFormat(dokument);
    // -1 stands for a column without an attribute.
    QCOMPARE(m_seite->getSpaltenAttribut(links(m_seite.get()), 0), -1);
    QCOMPARE(m_seite->getSpaltenCombo(links(m_seite.get()), 0)->currentText(), QStringLiteral("IGNORIEREN"));
    // The key wins over the stored id.
    QCOMPARE(m_seite->getSpaltenAttribut(links(m_seite.get()), 1), int(Hersteller));
    // Maps attribute to column: the manufacturer is in column 1, and the ignored column 0 has no
    // entry.
    QCOMPARE(m_seite->getZuordnungLinks(), (QMap<int, int>{{Hersteller, 1}}));
}

// Applying a format without a second file doesn't untick the box that an earlier format ticked.
void TestWidCSVImportFormat::zweiteDateiBleibtAngehakt()
{
    richteEin(m_seite.get());
    const QDomDocument mitZweiter = m_seite->getImportFormat();
    auto andere = neueSeite();
    waehleDatei(andere.get(), pfad(QStringLiteral("a.csv")));
    const QDomDocument ohneZweite = andere->getImportFormat();
    // The attribute must be missing altogether, not just empty, for this to test the case of no
    // second file.
    QVERIFY(!ohneZweite.documentElement().hasAttribute(QStringLiteral("zweite_datei")));

    auto seite = neueSeite();
    auto *check = kind<QCheckBox>(seite.get(), "Check_zweite_datei");
    seite->setImportFormat(mitZweiter);
    QVERIFY(check->isChecked());
    QVERIFY(rechts(seite.get())->isVisible());
    seite->setImportFormat(ohneZweite);
    QVERIFY(check->isChecked());
}

// If the file named in a format doesn't exist, the page keeps the one already chosen. The file
// weg.csv is not created anywhere in the test.
void TestWidCSVImportFormat::fehlendeDateiErsetztGewaehlteNicht()
{
    waehleDatei(m_seite.get(), pfad(QStringLiteral("b.csv")));
    QDomDocument dokument = m_seite->getImportFormat();
    dokument.documentElement().setAttribute(QStringLiteral("erste_datei"), pfad(QStringLiteral("weg.csv")));
    m_seite->setImportFormat(dokument);
    QCOMPARE(kind<WidDateiSystemAuswahl>(m_seite.get(), "DateiSystemAuswahl_quelldatei")->getPfad(),
             pfad(QStringLiteral("b.csv")));
    // The separator is still ";", so the whole line is one cell; zeilen() would put "|" between
    // two.
    QCOMPARE(zeilen(links(m_seite.get())).first(), QStringLiteral("2,EAN2"));
}

void TestWidCSVImportFormat::leeresFormat()
{
    m_seite->setFormatAuswahl(true, QString());
    richteEin(m_seite.get());
    auto *formate = kind<QComboBox>(m_seite.get(), "Combo_format");
    // The combo box keeps the text of the document as the data of its item.
    formate->addItem(QStringLiteral("Mein Format"), m_seite->getImportFormat().toString());
    formate->setCurrentIndex(0);

    // Entry 0 of the menu is the empty format.
    QAction *leer = menuEintrag(m_seite.get(), "But_format_neu", 0);
    QVERIFY(leer);
    QCOMPARE(leer->text(), QStringLiteral("Leeres Format"));
    leer->trigger();

    // Both tables must be cleared. Row 1 is then blank, unlike the "Ohne Filter" of a column that
    // has an attribute but no filter.
    for (TzTable *table : {links(m_seite.get()), rechts(m_seite.get())}) {
        for (int col = 0; col < table->columnCount(); ++col) {
            QCOMPARE(m_seite->getSpaltenAttribut(table, col), -1);
            QCOMPARE(table->getString(1, col), QString());
        }
    }
    QCOMPARE(m_seite->getDatenFilter()->getSpaltenMitKette(), QList<int>());
    // No stored format may stay selected, as the page no longer matches it.
    QCOMPARE(formate->currentIndex(), -1);
    QVERIFY(m_seite->getZuordnungLinks().isEmpty());
    QVERIFY(m_seite->getZuordnungRechts().isEmpty());
}

void TestWidCSVImportFormat::formatZeile()
{
    auto *zeile = kind<QWidget>(m_seite.get(), "wid_format");
    // The row stays hidden until setFormatAuswahl() turns it on.
    QVERIFY(zeile->isHidden());
    m_seite->setFormatAuswahl(true, QStringLiteral("Artikelanfrage"));
    QVERIFY(zeile->isVisible());

    QCOMPARE(menuEintrag(m_seite.get(), "But_format_neu", 1)->text(), QStringLiteral("Aus Datei laden..."));
    QCOMPARE(menuEintrag(m_seite.get(), "But_format_speichern", 2)->text(), QStringLiteral("In Datenbank speichern..."));
    QCOMPARE(menuEintrag(m_seite.get(), "But_format_speichern", 3)->text(), QStringLiteral("In Datei speichern..."));

    QSignalSpy speichern(m_seite.get(), &WidCSVImport::wantFormatSpeichern);
    QSignalSpy loeschen(m_seite.get(), &WidCSVImport::wantFormatLoeschen);
    // A click on the button and its menu entry 2 both ask for saving in the database, hence the
    // count of 2 below. Saving itself is left to whoever receives the signal.
    kind<QToolButton>(m_seite.get(), "But_format_speichern")->click();
    menuEintrag(m_seite.get(), "But_format_speichern", 2)->trigger();
    kind<QPushButton>(m_seite.get(), "But_format_loeschen")->click();
    QCOMPARE(speichern.count(), 2);
    QCOMPARE(loeschen.count(), 1);

    // A stored format chosen in the combo box applies.
    auto quelle = neueSeite();
    // Uses ";" so that the source page needs no change of separator to get two columns.
    schreibe(pfad(QStringLiteral("c.csv")), "3;EAN3\n");
    waehleDatei(quelle.get(), pfad(QStringLiteral("c.csv")));
    zuordnen(quelle.get(), links(quelle.get()), 1, EanCode);
    auto *formate = kind<QComboBox>(m_seite.get(), "Combo_format");
    formate->addItem(QStringLiteral("EAN"), quelle->getImportFormat().toString());
    formate->setCurrentIndex(0);
    // Selecting by code isn't enough; the signal of a user's choice is what applies the format.
    emit formate->activated(0);
    QCOMPARE(m_seite->getZuordnungLinks(), (QMap<int, int>{{EanCode, 1}}));
    QCOMPARE(zeilen(links(m_seite.get())), QStringList{QStringLiteral("3|EAN3")});
}

// Spaces around the path are dropped and ".kcf" is added unless the name already ends in just
// that. The check is case-sensitive, so "Y.KCF" becomes "Y.KCF.kcf".
void TestWidCSVImportFormat::exportieren_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("datei");
    QTest::newRow("ohne Endung, Groß- und Kleinschreibung bleibt")
        << QStringLiteral("Formate/Mein Format") << QStringLiteral("Formate/Mein Format.kcf");
    QTest::newRow("mit Endung, Leerzeichen drumherum")
        << QStringLiteral(" Formate/X.kcf ") << QStringLiteral("Formate/X.kcf");
    QTest::newRow("Endung groß geschrieben") << QStringLiteral("Formate/Y.KCF") << QStringLiteral("Formate/Y.KCF.kcf");
}

void TestWidCSVImportFormat::exportieren()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, datei);
    // The export doesn't create folders, so this one has to be there beforehand.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Formate")));
    richteEin(m_seite.get());

    DateiDialoge dialoge;
    // The folder goes in front of the trimmed input and the spaces are put back around the whole
    // path. " Formate/X.kcf " thus gives a path with a space at both ends, while the other rows
    // have just the leading one.
    dialoge.antworten << QStringLiteral(" ") + m_dir->path() + QLatin1Char('/') + eingabe.trimmed()
                             + (eingabe.endsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString());
    Boxen boxen;
    menuEintrag(m_seite.get(), "But_format_speichern", 3)->trigger();
    // The target is new, so neither a question nor an error may appear.
    QVERIFY(boxen.gesehen.isEmpty());
    QCOMPARE(dialoge.gesehen.size(), 1);
    const TzMeldung::DateiDialog &dialog = dialoge.gesehen.first();
    QCOMPARE(dialog.art, TzMeldung::DateiDialogArt::Speichern);
    QCOMPARE(dialog.titel, QStringLiteral("CSV-Importformat exportieren"));
    QCOMPARE(dialog.filter, QStringLiteral("*.kcf"));
    // Just the suggested file name is checked, as the starting folder isn't set by this test.
    QVERIFY(dialog.verzeichnis.endsWith(QStringLiteral("/csvimport_format.kcf")));
    // The page asks about overwriting itself, as exportUeberschreiben() checks; without this
    // option the user would be asked twice.
    QVERIFY(dialog.optionen & QFileDialog::DontConfirmOverwrite);

    const QByteArray inhalt = lese(pfad(datei));
    QVERIFY(inhalt.startsWith("<csvimport"));
    QVERIFY(inhalt.endsWith("\n"));
    QDomDocument gelesen;
    QVERIFY(gelesen.setContent(inhalt));
    QCOMPARE(gelesen.toString(), m_seite->getImportFormat().toString());
    // Nothing but the file itself was left in the folder.
    QCOMPARE(QDir(pfad(QStringLiteral("Formate"))).entryList(QDir::Files), QStringList{QFileInfo(datei).fileName()});
}

void TestWidCSVImportFormat::exportUeberschreiben_data()
{
    // Index of the button that answers the question: 0 is yes, 1 is no.
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("geschrieben");
    QTest::newRow("Ja") << 0 << true;
    QTest::newRow("Nein") << 1 << false;
}

void TestWidCSVImportFormat::exportUeberschreiben()
{
    QFETCH(int, antwort);
    QFETCH(bool, geschrieben);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("alt")));
    const QString ziel = pfad(QStringLiteral("alt/f.kcf"));
    schreibe(ziel, "bisher");
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));

    DateiDialoge dialoge;
    dialoge.antworten << ziel;
    Boxen boxen;
    boxen.antworten << antwort;
    m_seite->exportFormatInDatei();
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Die Datei \"%1\" existiert bereits. Soll sie überschrieben "
                                                       "werden?")
                                            .arg(ziel)});
    // Both Enter and Escape mean no, so a hasty key press can't overwrite the file.
    QCOMPARE(boxen.gesehen.first().defaultButton, 1);
    QCOMPARE(boxen.gesehen.first().escapeButton, 1);
    // The old content must still be there exactly when the answer was no; one comparison covers
    // both rows.
    QCOMPARE(lese(ziel) == "bisher", !geschrieben);

    // The folder is remembered either way.
    m_seite->exportFormatInDatei();
    QCOMPARE(dialoge.gesehen.last().verzeichnis, pfad(QStringLiteral("alt/csvimport_format.kcf")));
}

void TestWidCSVImportFormat::exportFehlerUndVerzeichnis()
{
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));
    DateiDialoge dialoge;
    // Neither "fehlt" nor "tiefer" exists, so the file can't be opened for writing.
    dialoge.antworten << pfad(QStringLiteral("fehlt/tiefer/f"));
    Boxen boxen;
    m_seite->exportFormatInDatei();
    QCOMPARE(boxen.texte(), QStringList{QStringLiteral("Es gab einen Fehler beim Speichern der Datei. Eventuell liegen "
                                                       "keine ausreichenden Schreibberechtigungen vor.")});
    QCOMPARE(boxen.gesehen.first().titel, QStringLiteral("Warnung"));
    // A failed export must not leave newly made folders behind.
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("fehlt"))));

    // The nearest folder that exists is where the next export starts.
    m_seite->exportFormatInDatei();
    // Going up from fehlt/tiefer, the first folder that exists is the temporary one.
    QCOMPARE(dialoge.gesehen.last().verzeichnis, pfad(QStringLiteral("csvimport_format.kcf")));
}

// The names choose the kind of write limit and, for "pipe", a different target.
void TestWidCSVImportFormat::exportSchreibfehlerLaesstAlteDatei_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("volle Platte") << "voll";
    QTest::newRow("schreibgeschuetzter Ordner") << "schreibgeschuetzt";
    QTest::newRow("Pipe als Ziel") << "pipe";
}

void TestWidCSVImportFormat::exportSchreibfehlerLaesstAlteDatei()
{
    QFETCH(QString, fall);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("alt")));
    const QString ziel = pfad(QStringLiteral("alt/f.kcf"));
    // The pipe already exists under the target name, so the question about overwriting comes up
    // for it as well.
    if (fall == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(ziel).constData(), 0600), 0);
    else
        schreibe(ziel, "bisher");
    waehleDatei(m_seite.get(), pfad(QStringLiteral("a.csv")));

    DateiDialoge dialoge;
    dialoge.antworten << ziel;
    Boxen boxen;
    boxen.antworten << 0; // overwrite: yes
    // Set after the old file is written and the CSV file chosen, so that only the export runs into
    // the limit. There may be no limit object, hence the null check below.
    auto sperre = SchreibGrenzen::grenzeFuer(fall, pfad(QStringLiteral("alt")), 4);
    // Where the limit has no effect the save would succeed and the test would fail for the wrong
    // reason.
    if (sperre && !sperre->wirkt())
        QSKIP(qPrintable(sperre->grund()));
    m_seite->exportFormatInDatei();
    // Lifted before the checks, so that reading the folder and cleaning up are not affected.
    sperre.reset();
    // The question about overwriting comes first, then the error.
    QCOMPARE(boxen.texte().size(), 2);
    QCOMPARE(boxen.texte().last(), QStringLiteral("Es gab einen Fehler beim Speichern der Datei. Eventuell liegen "
                                                  "keine ausreichenden Schreibberechtigungen vor."));
    if (fall == QLatin1String("pipe")) {
        struct stat info;
        // The target must still be a pipe, not replaced by a regular file. It is examined with
        // stat() because opening a pipe to read would wait for a writer.
        QCOMPARE(::stat(QFile::encodeName(ziel).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    } else {
        QCOMPARE(lese(ziel), QByteArray("bisher"));
    }
    // Finds temporary files left behind, including hidden ones. QDir::System is needed as well,
    // since Qt lists a pipe only with it.
    QCOMPARE(QDir(pfad(QStringLiteral("alt"))).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

void TestWidCSVImportFormat::ladenAusDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");
    const QString ungueltig = QStringLiteral("Die Datei enthält kein gültiges CSV-Importformat.");
    QTest::newRow("gültig") << QByteArray("<csvimport\n trennzeichen=\",\" startzeile=\"2\"\n erste_datei=\"%1\">\n"
                                          "<spaltenliste>\n <item spalte=\"1\" id=\"2\" id_key=\"2\"/>\n"
                                          "</spaltenliste>\n</csvimport>\n")
                            << QString();
    // Starts like a valid format but breaks off, so settings taken over before the end was reached
    // would show.
    QTest::newRow("abgebrochen") << QByteArray("<csvimport trennzeichen=\",\" startzeile=\"2\"><spaltenliste>")
                                 << ungueltig;
    // Well-formed XML, but the root element is not csvimport.
    QTest::newRow("anderes Dokument") << QByteArray("<basket startzeile=\"2\"/>") << ungueltig;
    QTest::newRow("kein XML") << QByteArray("Nr;Name\n1;2\n") << ungueltig;
    // Empty content means that the file isn't created at all.
    QTest::newRow("nicht lesbar") << QByteArray() << QStringLiteral("Die Datei konnte nicht gelesen werden.");
}

void TestWidCSVImportFormat::ladenAusDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    const QString datei = pfad(QStringLiteral("format.kcf"));
    // replace() leaves content without "%1" as it is, whereas arg() would print a warning for it.
    if (!inhalt.isEmpty())
        schreibe(datei, QString::fromUtf8(inhalt).replace(QStringLiteral("%1"), pfad(QStringLiteral("a.csv"))).toUtf8());

    DateiDialoge dialoge;
    dialoge.antworten << datei;
    Boxen boxen;
    menuEintrag(m_seite.get(), "But_format_neu", 1)->trigger();
    QCOMPARE(dialoge.gesehen.size(), 1);
    QCOMPARE(dialoge.gesehen.first().art, TzMeldung::DateiDialogArt::Oeffnen);
    QCOMPARE(dialoge.gesehen.first().titel, QStringLiteral("CSV-Importformat laden"));
    QCOMPARE(dialoge.gesehen.first().filter, QStringLiteral("*.kcf"));
    QCOMPARE(boxen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!meldung.isEmpty())
        QCOMPARE(boxen.gesehen.first().titel, QStringLiteral("Fehler"));

    // A refused file changes nothing on the page.
    const bool angewandt = meldung.isEmpty();
    // The stored 2 becomes 3. After a refusal the defaults 1, ";" and no assignments must remain.
    QCOMPARE(kind<QSpinBox>(m_seite.get(), "SpinBox_zeilenbeginn")->value(), angewandt ? 3 : 1);
    QCOMPARE(kind<ComboCSVTrenner>(m_seite.get(), "Combo_trennzeichen")->getTrenner(),
             angewandt ? QChar(',') : QChar(';'));
    const QMap<int, int> erwartet = angewandt ? QMap<int, int>{{EanCode, 1}} : QMap<int, int>();
    QCOMPARE(m_seite->getZuordnungLinks(), erwartet);

    // The next load starts in the folder of this one.
    m_seite->loadFormatAusDatei();
    QCOMPARE(dialoge.gesehen.last().verzeichnis, m_dir->path());
}

// Provides the main function with an application object, which widgets need, and runs the private
// slots of the class.
QTEST_MAIN(TestWidCSVImportFormat)
#include "tst_widcsvimport_format.moc"
