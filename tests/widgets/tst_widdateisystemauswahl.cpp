/*
 * Tests a path chooser made of a line edit and a browse button, in its modes for a folder, a file
 * to open and a file to save. Input comes as key presses, mouse clicks or direct calls, and the
 * results are read from the getters, the text colour and the signals. File dialogs don't appear: a
 * hook records each request and returns a prepared path, where an empty one stands for a cancelled
 * dialog. The folder and the file that the paths refer to are made once, before the first test.
 * The later tests put the chooser into real windows, since focus, Tab order and the Enter key need
 * an active one.
 */
#include "widgets/widdateisystemauswahl.h"

#include "utils/tzfarben.h"
#include "utils/tzmeldung.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QLineEdit *pfadFeld(WidDateiSystemAuswahl &w)
{
    // The lookup goes by object name, so the name has to match the one the widget gives its field;
    // findChild returns null for any other.
    return w.findChild<QLineEdit *>(QStringLiteral("Lineed_pfad"));
}

QPushButton *suchKnopf(WidDateiSystemAuswahl &w)
{
    return w.findChild<QPushButton *>(QStringLiteral("But_suche"));
}

bool istRot(WidDateiSystemAuswahl &w)
{
    // The marking is read from the palette's Text role, so a red set by a style sheet would not
    // count here.
    return pfadFeld(w)->palette().color(QPalette::Text) == Tz::getFarbeRot();
}

// Types the path into the field, as the user does.
void tippe(WidDateiSystemAuswahl &w, const QString &pfad)
{
    // Key events go through the same path as real typing, whereas setText would not count as a
    // user edit. Clearing the field first makes the new path replace the old one instead of being
    // appended to it.
    QLineEdit *feld = pfadFeld(w);
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClicks(feld, pfad);
}

// Answers the browse dialogs through the library's file-dialog hook and
// keeps what they were asked.
struct DateiAntwort
{
    explicit DateiAntwort(const QString &antwort)
    {
        // The hook captures this, so the object must stay in place while dialogs can be asked for.
        // The answer is captured by value and given to every request.
        TzMeldung::setDateiHook([this, antwort](const TzMeldung::DateiDialog &d) {
            fragen << d;
            return antwort;
        });
    }
    // Takes the hook out again, because it would otherwise point to a destroyed object and answer
    // the dialogs of later tests.
    ~DateiAntwort() { TzMeldung::setDateiHook({}); }
    QList<TzMeldung::DateiDialog> fragen;
};

} // namespace

class TestWidDateiSystemAuswahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grundzustand();
    void gueltigUndFarbe_data();
    void gueltigUndFarbe();
    void tippenMeldetJedeAenderung();
    void suchen_data();
    void suchen();
    void suchenAbgebrochen();
    void fokusGehtInsFeld();
    void tastaturErreichtFeld_data();
    void tastaturErreichtFeld();
    void enterImDialog_data();
    void enterImDialog();

private:
    // QTemporaryDir removes the folder with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_datei;
};

void TestWidDateiSystemAuswahl::initTestCase()
{
    // If a check fails in initTestCase, QtTest skips the test functions, so they can rely on the
    // folder and on liste.csv.
    QVERIFY(m_dir.isValid());
    m_datei = m_dir.filePath(QStringLiteral("liste.csv"));
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a;b\n");
}

void TestWidDateiSystemAuswahl::grundzustand()
{
    WidDateiSystemAuswahl w;
    QCOMPARE(w.getModus(), int(WidDateiSystemAuswahl::Verzeichnis));
    QVERIFY(w.isEmpty());
    QVERIFY(!w.isGueltig());
    QCOMPARE(suchKnopf(w)->text(), QStringLiteral("&Verzeichnis wählen..."));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter in a field
    // could then press it. enterImDialog checks the effect of this setting in a dialog.
    QVERIFY(!suchKnopf(w)->autoDefault());
    QVERIFY(!suchKnopf(w)->isDefault());
    QVERIFY(!suchKnopf(w)->icon().isNull());
    w.setModus(WidDateiSystemAuswahl::DateiSpeichern, m_datei);
    QCOMPARE(suchKnopf(w)->text(), QStringLiteral("&Datei wählen..."));
    QCOMPARE(w.getPfad(), m_datei);
    QCOMPARE(w.getFileInfo().fileName(), QStringLiteral("liste.csv"));
    w.setDir(QDir(m_dir.path()));
    QCOMPARE(w.getDir().absolutePath(), QDir(m_dir.path()).absolutePath());
}

void TestWidDateiSystemAuswahl::gueltigUndFarbe_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("pfad"); // "@" is the temporary folder
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<bool>("rot");
    const int ordner = WidDateiSystemAuswahl::Verzeichnis;
    const int oeffnen = WidDateiSystemAuswahl::DateiOeffnen;
    const int speichern = WidDateiSystemAuswahl::DateiSpeichern;
    QTest::newRow("folder: existing") << ordner << QStringLiteral("@") << true << false;
    QTest::newRow("folder: missing") << ordner << QStringLiteral("@/fehlt") << false << true;
    QTest::newRow("folder: a file") << ordner << QStringLiteral("@/liste.csv") << false << true;
    // Blanks count as an empty field: not valid, but not marked as an error either.
    QTest::newRow("folder: blanks only") << ordner << QStringLiteral("   ") << false << false;
    QTest::newRow("open: readable file") << oeffnen << QStringLiteral("@/liste.csv") << true << false;
    QTest::newRow("open: missing file") << oeffnen << QStringLiteral("@/fehlt.csv") << false << true;
    // A folder cannot be opened as a file: marked like a missing file.
    QTest::newRow("open: a folder") << oeffnen << QStringLiteral("@") << false << true;
    // When saving, the file itself need not exist; the folder that is to hold it decides about the
    // colour.
    QTest::newRow("save: new file in a folder") << speichern << QStringLiteral("@/neu.csv") << true << false;
    QTest::newRow("save: existing file") << speichern << QStringLiteral("@/liste.csv") << true << false;
    // Validity and colour are separate answers. Here the folder "fehlt" does not exist, which
    // turns the text red, yet the path is still accepted as a target.
    QTest::newRow("save: missing folder, red but valid")
        << speichern << QStringLiteral("@/fehlt/neu.csv") << true << true;
    QTest::newRow("save: a folder") << speichern << QStringLiteral("@") << false << false;
    // For a number that is no mode, even an existing file is not valid, and the text keeps its
    // normal colour.
    QTest::newRow("unknown mode") << 3 << QStringLiteral("@/liste.csv") << false << false;
}

void TestWidDateiSystemAuswahl::gueltigUndFarbe()
{
    QFETCH(int, modus);
    QFETCH(QString, pfad);
    QFETCH(bool, gueltig);
    QFETCH(bool, rot);
    // Puts the real folder in place of the marker, so "@/neu.csv" becomes the path of neu.csv in
    // the temporary folder.
    pfad.replace(QLatin1Char('@'), m_dir.path());
    WidDateiSystemAuswahl w;
    w.setModus(modus);
    // Has to be read before anything is typed, while the field still has its untouched colour.
    const QColor normal = pfadFeld(w)->palette().color(QPalette::Text);
    // Red first, so that the normal colour has to come back.
    tippe(w, m_dir.path() + QStringLiteral("/nirgends/x/y"));
    tippe(w, pfad);
    QCOMPARE(w.isGueltig(), gueltig);
    QCOMPARE(istRot(w), rot);
    if (!rot)
        QCOMPARE(pfadFeld(w)->palette().color(QPalette::Text), normal);
}

void TestWidDateiSystemAuswahl::tippenMeldetJedeAenderung()
{
    WidDateiSystemAuswahl w;
    QSignalSpy ordner(&w, &WidDateiSystemAuswahl::directoryChanged);
    QSignalSpy datei(&w, &WidDateiSystemAuswahl::fileChanged);
    // Four keys give four signals. The leading blank is reported too, although it is cut from the
    // path: the last signal and getPfad both give "/tm".
    QTest::keyClicks(pfadFeld(w), QStringLiteral(" /tm"));
    QCOMPARE(ordner.count(), 4);
    QCOMPARE(ordner.last().at(0).value<QDir>().path(), QStringLiteral("/tm"));
    QCOMPARE(datei.count(), 0);
    QCOMPARE(w.getPfad(), QStringLiteral("/tm"));

    // Written by the owner: no signal, though the colour follows.
    w.setPfad(m_dir.path() + QStringLiteral("/fehlt"));
    w.setDir(QDir(m_dir.path()));
    w.setModus(WidDateiSystemAuswahl::DateiOeffnen, m_dir.path() + QStringLiteral("/fehlt.csv"));
    QCOMPARE(ordner.count(), 4);
    QCOMPARE(datei.count(), 0);
    QVERIFY(istRot(w));

    QTest::keyClick(pfadFeld(w), Qt::Key_Backspace);
    // Backspace turns "fehlt.csv" into "fehlt.cs". The mode is now DateiOeffnen, so the edit is
    // reported by fileChanged and the folder count stays at 4.
    QCOMPARE(datei.count(), 1);
    QCOMPARE(datei.last().at(0).value<QFileInfo>().fileName(), QStringLiteral("fehlt.cs"));
    QCOMPARE(ordner.count(), 4);
}

void TestWidDateiSystemAuswahl::suchen_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("pfad");  // "@" is the temporary folder
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("start"); // "~" is the stored start folder
    QTest::addColumn<int>("optionen");
    const int ordner = WidDateiSystemAuswahl::Verzeichnis;
    // Folder rows expect ShowDirsOnly on top of the option passed to setModus; file rows expect
    // that option unchanged.
    const int nurOrdner = int(QFileDialog::ShowDirsOnly);
    const int keinLink = int(QFileDialog::DontResolveSymlinks);
    const int oeffnen = int(TzMeldung::DateiDialogArt::Oeffnen);
    const int speichern = int(TzMeldung::DateiDialogArt::Speichern);
    const int verzeichnis = int(TzMeldung::DateiDialogArt::Verzeichnis);
    QTest::newRow("folder: starts in the folder")
        << ordner << QStringLiteral("@") << verzeichnis << QStringLiteral("@") << (keinLink | nurOrdner);
    QTest::newRow("folder: empty field starts in the start folder")
        << ordner << QString() << verzeichnis << QStringLiteral("~") << (keinLink | nurOrdner);
    QTest::newRow("open: starts above the file") << int(WidDateiSystemAuswahl::DateiOeffnen)
                                                 << QStringLiteral("@/liste.csv") << oeffnen << QStringLiteral("@")
                                                 << keinLink;
    // The folder "fehlt" does not exist, so the dialog can't open there and falls back to the
    // start folder.
    QTest::newRow("save: missing folder starts in the start folder")
        << int(WidDateiSystemAuswahl::DateiSpeichern) << QStringLiteral("@/fehlt/neu.csv") << speichern
        << QStringLiteral("~") << keinLink;
}

void TestWidDateiSystemAuswahl::suchen()
{
    QFETCH(int, modus);
    QFETCH(QString, pfad);
    QFETCH(int, art);
    QFETCH(QString, start);
    QFETCH(int, optionen);
    pfad.replace(QLatin1Char('@'), m_dir.path());
    // The root exists and is not the temporary folder, so the test can tell a start at "~" from a
    // start at "@".
    const QString startOrdner = QDir::rootPath();
    start.replace(QLatin1Char('@'), m_dir.path()).replace(QLatin1Char('~'), startOrdner);

    WidDateiSystemAuswahl w;
    w.setModus(modus, pfad, QStringLiteral("Importdatei wählen"), QDir(startOrdner), QStringLiteral("*.csv"),
               int(QFileDialog::DontResolveSymlinks));
    // The spies are created after setModus, so they count just what the click causes.
    QSignalSpy ordner(&w, &WidDateiSystemAuswahl::directoryChanged);
    QSignalSpy datei(&w, &WidDateiSystemAuswahl::fileChanged);
    QSignalSpy fertig(&w, &WidDateiSystemAuswahl::editingFinished);
    const QString antwort = m_dir.filePath(QStringLiteral("gewaehlt"));
    // The hook must be in place before the click, as it answers the dialog that the click asks
    // for.
    DateiAntwort hook(antwort);
    QTest::mouseClick(suchKnopf(w), Qt::LeftButton);

    QCOMPARE(hook.fragen.size(), 1);
    const TzMeldung::DateiDialog &d = hook.fragen.first();
    QCOMPARE(int(d.art), art);
    QCOMPARE(d.titel, QStringLiteral("Importdatei wählen"));
    // Both sides are made absolute first, so a different spelling of the same folder, such as a
    // trailing slash, does not matter.
    QCOMPARE(QDir(d.verzeichnis).absolutePath(), QDir(start).absolutePath());
    // A folder dialog gets no name filter, although setModus was given "*.csv" in every row.
    QCOMPARE(d.filter, art == int(TzMeldung::DateiDialogArt::Verzeichnis) ? QString() : QStringLiteral("*.csv"));
    QCOMPARE(d.parent, &w);
    QCOMPARE(d.optionen, optionen);

    QCOMPARE(w.getPfad(), antwort);
    // One signal for the choice, none for writing the field; the chosen path
    // is what the user meant, as one typed and left.
    QCOMPARE(ordner.count() + datei.count(), 1);
    QCOMPARE(fertig.count(), 1);
    if (modus == WidDateiSystemAuswahl::Verzeichnis)
        QCOMPARE(ordner.first().at(0).value<QDir>().path(), antwort);
    else
        QCOMPARE(datei.first().at(0).value<QFileInfo>().filePath(), antwort);
}

void TestWidDateiSystemAuswahl::suchenAbgebrochen()
{
    WidDateiSystemAuswahl w;
    w.setModus(WidDateiSystemAuswahl::DateiOeffnen, m_datei);
    QSignalSpy datei(&w, &WidDateiSystemAuswahl::fileChanged);
    // With round brackets this line would declare a function; the braces make it an object. The
    // empty string is the answer of a cancelled dialog.
    DateiAntwort hook{QString()};
    QVERIFY(!w.slotSuchen());
    QCOMPARE(hook.fragen.size(), 1);
    QCOMPARE(w.getPfad(), m_datei);
    QCOMPARE(datei.count(), 0);

    // A mode without a dialog asks nothing.
    w.setModus(7, m_datei);
    QVERIFY(!w.slotSuchen());
    // Still 1, the request from the first call above: the second call returned false without
    // reaching the hook.
    QCOMPARE(hook.fragen.size(), 1);
}

void TestWidDateiSystemAuswahl::fokusGehtInsFeld()
{
    QWidget fenster;
    QLineEdit davor(&fenster);
    WidDateiSystemAuswahl w(&fenster);
    w.move(0, 40);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    // Focus starts in another widget, so that it really has to move. Setting it on the chooser
    // must then pass it on to the inner field.
    davor.setFocus();
    w.setFocus();
    QTRY_VERIFY(pfadFeld(w)->hasFocus());
}

void TestWidDateiSystemAuswahl::tastaturErreichtFeld_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("caption's mnemonic") << QStringLiteral("kuerzel");
    QTest::newRow("Tab") << QStringLiteral("tab");
    QTest::newRow("Shift+Tab") << QStringLiteral("backtab");
}

// A form's caption names the chooser as its buddy: its mnemonic, Tab and
// Shift+Tab land in the path field, and Shift+Tab leaves it again.
void TestWidDateiSystemAuswahl::tastaturErreichtFeld()
{
    QFETCH(QString, weg);
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *davor = new QLineEdit(&fenster);
    // The "&" before the c makes Alt+C the mnemonic, the key sent below for "kuerzel".
    auto *beschriftung = new QLabel(QStringLiteral("Verzei&chnis:"), &fenster);
    auto *w = new WidDateiSystemAuswahl(&fenster);
    // Qt's Tab order follows the order of creation: davor, then the chooser with its field and
    // button, then danach.
    auto *danach = new QLineEdit(&fenster);
    beschriftung->setBuddy(w);
    layout->addWidget(davor);
    layout->addWidget(beschriftung);
    layout->addWidget(w);
    layout->addWidget(danach);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    QWidget *start = davor;
    // Shift+Tab has to start behind the field, and the browse button is the next stop after it.
    // The other two ways start in front of the chooser.
    if (weg == QLatin1String("backtab"))
        start = suchKnopf(*w);
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    if (weg == QLatin1String("kuerzel"))
        QTest::keyClick(start, Qt::Key_C, Qt::AltModifier);
    else
        QTest::keyClick(start, weg == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Backtab);
    QTRY_VERIFY(pfadFeld(*w)->hasFocus());
    // Focus given back to the chooser itself would return to the field, so arriving in davor shows
    // that the way out is open.
    QTest::keyClick(pfadFeld(*w), Qt::Key_Backtab);
    QTRY_VERIFY(davor->hasFocus());
}

void TestWidDateiSystemAuswahl::enterImDialog_data()
{
    QTest::addColumn<bool>("mitStandard");
    QTest::addColumn<bool>("aufKnopf");
    QTest::addColumn<int>("fragen");
    // Where OK is the default, Enter on "Verzeichnis wählen..." browses and
    // the dialog stays open; Enter in the path field is OK's.
    QTest::newRow("default OK, on the button") << true << true << 1;
    QTest::newRow("default OK, in the field") << true << false << 0;
    // Without a default button of the dialog's own, the browse button does
    // not become it: Enter in the field browses nothing.
    QTest::newRow("no default, in the field") << false << false << 0;
}

void TestWidDateiSystemAuswahl::enterImDialog()
{
    QFETCH(bool, mitStandard);
    QFETCH(bool, aufKnopf);
    QFETCH(int, fragen);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *w = new WidDateiSystemAuswahl(&dialog);
    auto *ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    // A QDialog without a default button takes the first auto-default one when shown. With this
    // off, OK is the default just when setDefault says so, and the last row tests the browse
    // button alone.
    ok->setAutoDefault(false);
    ok->setDefault(mitStandard);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(w);
    layout->addWidget(ok);
    w->setModus(WidDateiSystemAuswahl::Verzeichnis, m_dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    DateiAntwort hook{QString()};
    // The two pointer types have no common type for the conditional operator, so one of them is
    // cast to the base class.
    QWidget *ziel = aufKnopf ? static_cast<QWidget *>(suchKnopf(*w)) : pfadFeld(*w);
    ziel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ziel->hasFocus());
    QTest::keyClick(ziel, Qt::Key_Return);
    QCOMPARE(hook.fragen.size(), fragen);
    // The dialog closes in one case: OK is the default and Enter is pressed in the field. On the
    // button, or without a default, it stays open.
    QCOMPARE(dialog.isVisible(), aufKnopf || !mitStandard);
}

QTEST_MAIN(TestWidDateiSystemAuswahl)

#include "tst_widdateisystemauswahl.moc"
