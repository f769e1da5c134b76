/*
 * Puts a fresh licence page into a QWizard for each test and works it from outside, through the
 * widgets a user would touch. The tests that click first call setInstallOption(), which settles
 * how the product is offered, and then zeige(), because the clicks need a shown wizard. Results
 * are read from two sides: from the page, through isComplete() and isInstallSelected(), and from
 * the wizard, through its "Weiter" button. The office switch in Tz outlives a test, so cleanup()
 * puts back what hausrechnerStimmtZu() turns on.
 */
#include "setup/setupressourcen.h"
#include "setup/wideula.h"
#include "setup/widwizlizenz.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzprogram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QWizard>
#include <QtTest>

// The licence-agreement page inside a wizard, driven by clicks: which answer
// a new page starts with, when "Weiter" is enabled, and what the page flow
// reads as the product's choice.
class TestWidWizLizenz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void form();
    void vereinbarungstexte_data();
    void vereinbarungstexte();
    void zustaende_data();
    void zustaende();
    void pflichtProduktWartetAufJa();
    void hausrechnerStimmtZu();
    void setEulaAccepted();
    void klickAufGewaehlteAntwort();
    void antwortenPerKuerzel();
};

namespace {

// The page sits in the wizard under id 3. The accessors find the widgets by object name and return
// null when a name no longer matches, so renaming a widget in the page makes the tests crash here
// rather than fail a comparison.
struct Seite : WizardSeite<WidWizLizenz> {
    explicit Seite(const QString &name = QStringLiteral("PostgreSQL"))
        : WizardSeite(new WidWizLizenz(name), 3)
    {
        page->setTitle(QStringLiteral("Lizenzvereinbarungen für %1").arg(name));
    }
    QCheckBox *check() const { return page->findChild<QCheckBox *>(QStringLiteral("Check_install")); }
    QRadioButton *ja() const { return page->findChild<QRadioButton *>(QStringLiteral("Radio_ja")); }
    QRadioButton *nein() const { return page->findChild<QRadioButton *>(QStringLiteral("Radio_nein")); }
    WidEula *eula() const { return page->findChild<WidEula *>(QStringLiteral("Eula")); }
};

void klicke(QAbstractButton *button)
{
    // A check box or radio button reacts only on its indicator and label, not across its whole
    // width. The default click in the centre would miss in a wide layout: with a widget of 400
    // pixels and a label ending at 150, x = 200 hits nothing, while x = 6 is on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

} // namespace

void TestWidWizLizenz::initTestCase()
{
    initSetupRessourcen();
}

void TestWidWizLizenz::cleanup()
{
    // QtTest runs this after each test function and each data row, also after a failed one, so an
    // aborted test cannot leave the switch on.
    Tz::setTzOfficeForTesting(false);
}

void TestWidWizLizenz::form()
{
    Seite seite(QStringLiteral("Pelmora kordo"));
    QCOMPARE(seite.page->objectName(), QStringLiteral("WidWizLizenz"));
    QCOMPARE(seite.eula()->objectName(), QStringLiteral("Eula"));
    QCOMPARE(seite.check()->text(), QStringLiteral("Pelmora kordo jetzt &installieren"));
    QVERIFY(!seite.check()->isChecked());
    // A new page leaves the product out, so the agreement cannot be answered yet.
    QVERIFY(!seite.eula()->isEnabled());
    QVERIFY(seite.page->findChild<QTextEdit *>(QStringLiteral("TextEdit"))->isReadOnly());
    QCOMPARE(seite.ja()->text(), QStringLiteral("&Ja, ich stimme den Lizenzvereinbarungen zu."));
    QCOMPARE(seite.nein()->text(), QStringLiteral("&Nein, ich stimme den Vereinbarungen nicht zu."));
    QVERIFY(seite.nein()->isChecked());
    // Auto-exclusive buttons under one parent switch each other off, and Qt refuses to uncheck the
    // selected one directly. setEulaAccepted() further down relies on this.
    QVERIFY(seite.ja()->autoExclusive());
}

void TestWidWizLizenz::vereinbarungstexte_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("name");
    QTest::newRow("Kesvan") << ":/setup/txt/eula_kesvan.txt" << "Kesvan";
    QTest::newRow("PostgreSQL") << ":/setup/txt/eula_postgresql.txt" << "PostgreSQL";
    QTest::newRow("Pelmora kordo") << ":/setup/txt/eula_pelmora.txt" << "Pelmora kordo";
}

void TestWidWizLizenz::vereinbarungstexte()
{
    QFETCH(QString, pfad);
    QFETCH(QString, name);

    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(datei.readAll());
    // Ties the resource to its product: a path that led to another product's agreement would be
    // noticed here, before the page is involved.
    QVERIFY(text.contains(name));

    Seite seite(name);
    seite.page->setInstallOption(true, name == QLatin1String("PostgreSQL"));
    seite.page->setEulaText(text);
    QVERIFY(seite.zeige());
    // Blank space at both ends is ignored, so a final line break in the file does not matter.
    // Everything between must match, line breaks included, which works because the file was opened
    // in text mode.
    QCOMPARE(seite.page->findChild<QTextEdit *>(QStringLiteral("TextEdit"))->toPlainText().trimmed(), text.trimmed());
    // The data tag keeps the names of the rows apart, for example "widwizlizenz_Kesvan".
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizlizenz_") + QString::fromLatin1(QTest::currentDataTag()));
}

void TestWidWizLizenz::zustaende_data()
{
    QTest::addColumn<bool>("haken");
    QTest::addColumn<bool>("zustimmen");
    QTest::addColumn<bool>("eulaAn");
    QTest::addColumn<bool>("weiter");
    QTest::addColumn<bool>("gewaehlt");

    // After the two inputs come the expected values. The agreement is enabled exactly when the
    // tick is set, "Weiter" is on when the tick is missing or the answer is yes, and the product
    // counts as chosen only with both. Without a tick even a yes gives weiter = true and gewaehlt
    // = false.
    QTest::newRow("Haken, zugestimmt") << true << true << true << true << true;
    QTest::newRow("Haken, abgelehnt") << true << false << true << false << false;
    QTest::newRow("kein Haken, zugestimmt") << false << true << false << true << false;
    QTest::newRow("kein Haken, abgelehnt") << false << false << false << true << false;
}

void TestWidWizLizenz::zustaende()
{
    QFETCH(bool, haken);
    QFETCH(bool, zustimmen);
    QFETCH(bool, eulaAn);
    QFETCH(bool, weiter);
    QFETCH(bool, gewaehlt);

    // An optional product: the user ticks, answers, and may clear the tick again.
    Seite seite;
    seite.page->setInstallOption(true, true);
    QVERIFY(seite.zeige());
    QVERIFY(seite.check()->isVisible());
    // The answer has to come before the tick is cleared, since clearing it disables the agreement
    // and the click would have no effect.
    klicke(zustimmen ? seite.ja() : seite.nein());
    if (!haken)
        klicke(seite.check());

    QCOMPARE(seite.check()->isChecked(), haken);
    QCOMPARE(seite.eula()->isEnabled(), eulaAn);
    QCOMPARE(seite.page->isComplete(), weiter);
    // QWizard asks isComplete() again only when the page emits completeChanged. Comparing the
    // button as well as the page catches a change that was never signalled.
    QCOMPARE(seite.weiterAn(), weiter);
    QCOMPARE(seite.page->isInstallSelected(), gewaehlt);
    // With the product left out, the answer cannot be changed.
    if (!haken) {
        klicke(zustimmen ? seite.nein() : seite.ja());
        QCOMPARE(seite.eula()->isAccepted(), zustimmen);
    }
}

void TestWidWizLizenz::pflichtProduktWartetAufJa()
{
    Seite seite(QStringLiteral("Kesvan"));
    seite.page->setInstallOption(false, false);
    QVERIFY(seite.zeige());
    QVERIFY(seite.check()->isHidden());
    // Both options were false, yet the box is ticked and merely hidden: a product the user is not
    // asked about counts as wanted, so only the answer holds up "Weiter".
    QVERIFY(seite.check()->isChecked());
    QVERIFY(seite.eula()->isEnabled());
    QVERIFY(!seite.weiterAn());
    QVERIFY(!seite.page->isInstallSelected());

    klicke(seite.ja());
    QVERIFY(seite.weiterAn());
    QVERIFY(seite.page->isInstallSelected());
    klicke(seite.nein());
    QVERIFY(!seite.weiterAn());

    // The answer stays when the user goes on and comes back.
    klicke(seite.ja());
    seite.weiter();
    QCOMPARE(seite.wizard.currentId(), 4);
    // QWizard does not initialise a page again when the user returns to it, so the yes has to
    // survive in the page's own widgets.
    seite.wizard.back();
    QCOMPARE(seite.wizard.currentId(), 3);
    QVERIFY(seite.ja()->isChecked());
    QVERIFY(seite.weiterAn());
}

void TestWidWizLizenz::hausrechnerStimmtZu()
{
    // Set before the page is built, so that it holds from the constructor on. No answer is clicked
    // below: the yes is already there, where form() finds a no.
    Tz::setTzOfficeForTesting(true);
    Seite seite;
    seite.page->setInstallOption(true, false);
    QVERIFY(seite.zeige());
    QVERIFY(seite.ja()->isChecked());
    QVERIFY(seite.weiterAn());
    QVERIFY(seite.page->isInstallSelected());
}

void TestWidWizLizenz::setEulaAccepted()
{
    Seite seite;
    seite.page->setInstallOption(true, true);
    QVERIFY(seite.zeige());
    // Both spies start after zeige(), so the signals sent while the page is set up and shown are
    // not counted.
    QSignalSpy vollstaendig(seite.page, &QWizardPage::completeChanged);
    QSignalSpy geaendert(seite.eula(), &WidEula::changed);

    seite.page->setEulaAccepted(false);
    QVERIFY(seite.nein()->isChecked());
    QVERIFY(!seite.weiterAn());

    seite.page->setEulaAccepted(true);
    QVERIFY(seite.ja()->isChecked());
    QVERIFY(seite.weiterAn());
    QVERIFY(seite.page->isInstallSelected());

    // False cannot clear the selected button of the pair.
    seite.page->setEulaAccepted(false);
    QVERIFY(seite.ja()->isChecked());
    // One completeChanged for each of the three calls, including the first and the last, which
    // leave the selection as it was. The agreement's own changed signal stays silent when the
    // answer is set by code.
    QCOMPARE(vollstaendig.count(), 3);
    QCOMPARE(geaendert.count(), 0);
}

void TestWidWizLizenz::klickAufGewaehlteAntwort()
{
    Seite seite;
    seite.page->setInstallOption(true, true);
    QVERIFY(seite.zeige());
    QSignalSpy geaendert(seite.eula(), &WidEula::changed);
    QSignalSpy vollstaendig(seite.page, &QWizardPage::completeChanged);
    klicke(seite.nein());
    // The no was selected from the start, so this click alters nothing and is still reported once
    // by the agreement and once by the page. The signals stand for a click, not for a new value.
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(vollstaendig.count(), 1);
    QVERIFY(seite.nein()->isChecked());
    QVERIFY(!seite.weiterAn());
}

// Both answers are on an Alt letter of their own that the wizard's buttons
// leave free, as the window checker finds them; Alt+J agrees.
void TestWidWizLizenz::antwortenPerKuerzel()
{
    Seite seite(QStringLiteral("Kesvan"));
    seite.page->setInstallOption(false, false);
    // The buttons as the assistant names them.
    seite.wizard.setButtonText(QWizard::BackButton, QStringLiteral("< &Zurück"));
    seite.wizard.setButtonText(QWizard::NextButton, QStringLiteral("&Weiter >"));
    seite.wizard.setButtonText(QWizard::CancelButton, QStringLiteral("&Abbrechen"));
    seite.wizard.setButtonText(QWizard::FinishButton, QStringLiteral("&Beenden"));
    QVERIFY(seite.zeige());
    // Qt delivers shortcuts only in the active window, so the wizard must be active before Alt+J
    // is sent.
    QApplication::setActiveWindow(&seite.wizard);
    QVERIFY(QTest::qWaitForWindowActive(&seite.wizard));
    // Only keyboard gaps that mention the two radio buttons count here. The duplicate and dead
    // shortcuts added next are taken for the whole wizard.
    QStringList funde = FensterPruefung::tastaturLuecken(&seite.wizard).filter(QStringLiteral("Radio_"));
    funde << FensterPruefung::doppelteKuerzel(&seite.wizard) << FensterPruefung::wirkungsloseKuerzel(&seite.wizard);
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    QTest::keyClick(&seite.wizard, Qt::Key_J, Qt::AltModifier);
    // Polls for a while instead of checking once, as the shortcut may take effect only after
    // further events.
    QTRY_VERIFY(seite.ja()->isChecked());
    QVERIFY(seite.weiterAn());
}

// Creates the QApplication that widgets need. The moc file is included because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(TestWidWizLizenz)
#include "tst_widwizlizenz.moc"

