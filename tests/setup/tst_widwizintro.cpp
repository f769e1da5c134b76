/*
 * Checks the setup wizard's welcome page when installing and when uninstalling: its fixed
 * measures, the greeting built from the product's name, the notice shown only for an installation,
 * and that the page never holds up the wizard. The bool given to the constructor selects the mode,
 * and setApplicationName fills the greeting. Tests of plain properties use a page on its own,
 * while those of visibility and buttons show it in a wizard first.
 */
#include "setup/setupressourcen.h"
#include "setup/widwizintro.h"
#include "tests/support/widgeteingabe.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWizard>
#include <QtTest>

// The welcome page in both run modes: the greeting with the product's name,
// the copying notice only when installing, the picture at its fixed size.
class TestWidWizIntro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void begruessung_data();
    void begruessung();
    void spaetererNameErsetzt();
    void immerVollstaendig_data();
    void immerVollstaendig();
};

namespace {

// Null when no QLabel has this object name, and the callers do not check for it, so the names here
// must follow the page's.
QLabel *label(WidWizIntro &page, const char *name)
{
    return page.findChild<QLabel *>(QLatin1String(name));
}

} // namespace

void TestWidWizIntro::initTestCase()
{
    initSetupRessourcen();
}

void TestWidWizIntro::form()
{
    // Never shown and without a wizard, so only properties can be checked here, not visibility.
    WidWizIntro page(true);
    QCOMPARE(page.objectName(), QStringLiteral("WidWizIntro"));
    QCOMPARE(page.size(), QSize(378, 278));
    QLabel *bild = label(page, "Lbl_pixmap");
    QCOMPARE(bild->minimumSize(), QSize(120, 260));
    QCOMPARE(bild->maximumSize(), QSize(120, 260));
    QVERIFY(bild->hasScaledContents());
    // Plain text keeps the label from reading anything in the notice as markup.
    QCOMPARE(label(page, "Lblf_disclaimer")->textFormat(), Qt::PlainText);
    QVERIFY(!label(page, "Lblf_disclaimer")->text().isEmpty());
    // The greeting stays empty until a name is set.
    QVERIFY(label(page, "Lblv_greeting")->text().isEmpty());

    page.setPixmap(QPixmap(QStringLiteral(":/setup/images/panel_kesvan.png")));
    // Asks for the size of the stored picture, not of the label, so the page must scale the
    // picture itself.
    QCOMPARE(bild->pixmap(Qt::ReturnByValue).size(), QSize(120, 260));
    // A picture of another size is brought to the label's size.
    page.setPixmap(QPixmap(40, 40));
    // 40 by 40 becomes 120 by 260: the proportions are not kept.
    QCOMPARE(bild->pixmap(Qt::ReturnByValue).size(), QSize(120, 260));
}

void TestWidWizIntro::begruessung_data()
{
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("Installation") << true << "Kesvan"
                                  << "Herzlich willkommen zum Setup von Kesvan. Dieses Programm installiert Kesvan auf "
                                     "diesem Computer.";
    // The name goes in as given, blanks included and without an article.
    QTest::newRow("Installation Name mit Leerzeichen")
        << true << "Pelmora kordo App"
        << "Herzlich willkommen zum Setup von Pelmora kordo App. Dieses Programm installiert Pelmora kordo App auf "
           "diesem Computer.";
    QTest::newRow("Deinstallation") << false << "Pelmora kordo"
                                    << "Dieses Programm entfernt Pelmora kordo von diesem Computer. Es werden alle "
                                       "Daten und auch eventuell mit dem Programm installierte Datenbanken von der "
                                       "Festplatte unwiderruflich gelöscht. Erhalten bleiben die persönlichen "
                                       "Einstellungen und Protokolldateien der Benutzer in ihren eigenen Ordnern; sie "
                                       "können bei Bedarf von Hand gelöscht werden.";
}

void TestWidWizIntro::begruessung()
{
    QFETCH(bool, install);
    QFETCH(QString, name);
    QFETCH(QString, text);

    QWizard wizard;
    // Set explicitly, because the default wizard style depends on the platform.
    wizard.setWizardStyle(QWizard::ModernStyle);
    auto *page = new WidWizIntro(install, &wizard);
    page->setPixmap(QPixmap(QStringLiteral(":/setup/images/panel_pelmora.png")));
    page->setApplicationName(name);
    page->setTitle((install ? QStringLiteral("Installation von %1") : QStringLiteral("Deinstallation von %1")).arg(name));
    wizard.setPage(0, page);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));

    QCOMPARE(label(*page, "Lblv_greeting")->text(), text);
    // isVisible() is meaningful only now that the wizard is shown; the notice must be there
    // exactly when installing.
    QCOMPARE(label(*page, "Lblf_disclaimer")->isVisible(), install);
    // The row's tag becomes part of the name, such as "widwizintro_Deinstallation", so the rows do
    // not share one.
    WidgetEingabe::bild(&wizard, QStringLiteral("widwizintro_") + QString::fromLatin1(QTest::currentDataTag()));
}

void TestWidWizIntro::spaetererNameErsetzt()
{
    WidWizIntro page(true);
    page.setApplicationName(QStringLiteral("Kesvan"));
    // The second call must build the greeting from its pattern again. Replacing a placeholder in
    // the label's own text would work only once and leave "Kesvan" standing.
    page.setApplicationName(QStringLiteral("PostgreSQL"));
    const QString text = label(page, "Lblv_greeting")->text();
    QVERIFY(!text.contains(QStringLiteral("Kesvan")));
    // The install greeting names the product twice, and both places must change.
    QCOMPARE(text.count(QStringLiteral("PostgreSQL")), 2);
}

void TestWidWizIntro::immerVollstaendig_data()
{
    QTest::addColumn<bool>("install");
    QTest::newRow("Installation") << true;
    QTest::newRow("Deinstallation") << false;
}

void TestWidWizIntro::immerVollstaendig()
{
    QFETCH(bool, install);

    QWizard wizard;
    auto *page = new WidWizIntro(install, &wizard);
    wizard.setPage(0, page);
    // A second page gives "Next" somewhere to lead; alone, the welcome page would be the last one.
    wizard.setPage(1, new QWizardPage(&wizard));
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // No name or picture has been set, and the page counts as complete all the same, which is what
    // keeps "Next" enabled.
    QVERIFY(page->isComplete());
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
    // The click really changed the page, so nothing in the welcome page's validation stopped it.
    QCOMPARE(wizard.currentId(), 1);
}

QTEST_MAIN(TestWidWizIntro)
#include "tst_widwizintro.moc"
