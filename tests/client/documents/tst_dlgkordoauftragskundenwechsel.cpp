/*
 * Fills the profile store, builds the dialog on it and checks what its tree offers and what it
 * hands back after it ends. setProfile() must run before the dialog is constructed, because the
 * tests expect the tree to be filled right after construction. The tests that run the dialog pass
 * a lambda to fuehreAus(), which clicks and types in it, and then compare the result code and
 * getProfilName(). The store is shared by all tests and emptied after each one.
 */
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

KordoSettings *settings()
{
    return KordoSettings::instance();
}

struct Profil
{
    QString name;
    int kundennummer;
    // Decides which profiles are offered together; an empty one matches no other, not even another
    // empty one.
    QString server;
};

// Profiles in stored order; every password names its profile so that a
// leaked one would be recognised.
void setProfile(const QList<Profil> &profile, const QString &aktuell)
{
    // Emptied first, so the store holds exactly the given profiles in the given order. A failed
    // QVERIFY below leaves only this function and skips setting the current profile.
    settings()->removeAlleProfile();
    for (const Profil &p : profile)
        QVERIFY(settings()->setProfil(p.name, p.kundennummer, QStringLiteral("geheim-") + p.name, p.server, true));
    settings()->setAktuellesProfil(aktuell);
}

// "Fremd" is on another server and stands before "Werkstatt", so a dialog that stopped at the
// first foreign server would lose "Werkstatt" and fail the tests.
const QList<Profil> kProfile{{"Filiale Nord", 10001, "127.0.0.1"},
                             {"Filiale Süd", 10002, "127.0.0.1"},
                             {"Fremd", 20001, "pelmora.example"},
                             {"Werkstatt", 10003, "127.0.0.1"}};

} // namespace

// The customer change dialog: only the other profiles on the current
// server, the chosen name and nothing else back, and no accepting without a
// chosen profile.
class TestDlgKordoAuftragsKundenWechsel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void form();
    void offersOtherProfilesOnTheSameServer_data();
    void offersOtherProfilesOnTheSameServer();
    void choose_data();
    void choose();
    void enterElsewhereCancels();
    void noOtherProfile_data();
    void noOtherProfile();

private:
    // The tests find widgets by object name; findChild() returns null once a name in the dialog
    // changes, so both must be changed together.
    static QTreeWidget *baum(QDialog &d) { return d.findChild<QTreeWidget *>(QStringLiteral("TreeWidget")); }
    static QPushButton *knopf(QDialog &d, const char *name) { return d.findChild<QPushButton *>(QLatin1String(name)); }
    static QStringList zeilen(QDialog &d);
};

QStringList TestDlgKordoAuftragsKundenWechsel::zeilen(QDialog &d)
{
    QStringList liste;
    for (int i = 0; i < baum(d)->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = baum(d)->topLevelItem(i);
        // A row reads like "Filiale Süd|10002". A "+" is added for an item with children, so
        // comparing the rows also proves that the list is flat.
        liste << item->text(0) + QLatin1Char('|') + item->text(1) + (item->childCount() ? QStringLiteral("+") : QString());
    }
    return liste;
}

void TestDlgKordoAuftragsKundenWechsel::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(settings());
}

void TestDlgKordoAuftragsKundenWechsel::cleanup()
{
    // Qt Test calls cleanup() after a failed test and after each data row too, so no profile is
    // carried over.
    settings()->removeAlleProfile();
    settings()->setAktuellesProfil(QString());
}

void TestDlgKordoAuftragsKundenWechsel::form()
{
    setProfile(kProfile, QStringLiteral("Filiale Nord"));
    DlgKordoAuftragsKundenWechsel d;
    QCOMPARE(d.objectName(), QStringLiteral("DlgKordoAuftragsKundenWechsel"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Beleg verschieben"));
    QCOMPARE(d.size(), QSize(355, 280));
    auto *hinweis = d.findChild<QLabel *>(QStringLiteral("Lblf_hinweis"));
    QCOMPARE(hinweis->text(), QStringLiteral("Zu welchem Kundenprofil soll der Beleg verschoben werden?"));
    QVERIFY(hinweis->wordWrap());
    QTreeWidget *tree = baum(d);
    QCOMPARE(tree->columnCount(), 2);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Profilname"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Kundennummer"));
    QVERIFY(!tree->rootIsDecorated());
    QVERIFY(tree->allColumnsShowFocus());
    QCOMPARE(tree->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(tree->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    QCOMPARE(knopf(d, "But_ok")->text(), QStringLiteral("&OK"));
    QCOMPARE(knopf(d, "But_abbrechen")->text(), QStringLiteral("&Abbrechen"));
    // With autoDefault on, a focused OK button would take Enter for itself. With it off, Enter
    // goes to the default button, Abbrechen; enterElsewhereCancels() relies on this.
    QVERIFY(!knopf(d, "But_ok")->autoDefault());
    QVERIFY(knopf(d, "But_abbrechen")->isDefault());
    QVERIFY(!knopf(d, "But_ok")->icon().isNull());
    // Equal cache keys mean that both icons share their data, so getIcon() has to return the same
    // icon again.
    QCOMPARE(knopf(d, "But_ok")->icon().cacheKey(), Tz::getIcon(Tz::IconOk).cacheKey());
    QCOMPARE(knopf(d, "But_abbrechen")->icon().cacheKey(), Tz::getIcon(Tz::IconAbbrechen).cacheKey());
}

void TestDlgKordoAuftragsKundenWechsel::offersOtherProfilesOnTheSameServer_data()
{
    QTest::addColumn<QString>("aktuell");
    QTest::addColumn<QStringList>("zeilen");

    QTest::newRow("first is current") << "Filiale Nord"
                                      << QStringList{"Filiale Süd|10002", "Werkstatt|10003"};
    QTest::newRow("middle is current") << "Filiale Süd" << QStringList{"Filiale Nord|10001", "Werkstatt|10003"};
    // An empty list skips the preselection check; noOtherProfile() covers how the dialog behaves
    // then.
    QTest::newRow("alone on its server") << "Fremd" << QStringList{};
}

void TestDlgKordoAuftragsKundenWechsel::offersOtherProfilesOnTheSameServer()
{
    QFETCH(QString, aktuell);
    QFETCH(QStringList, zeilen);

    setProfile(kProfile, aktuell);
    DlgKordoAuftragsKundenWechsel d;
    // The class name is needed because the fetched variable zeilen hides the method.
    QCOMPARE(TestDlgKordoAuftragsKundenWechsel::zeilen(d), zeilen);
    if (!zeilen.isEmpty()) {
        QCOMPARE(baum(d)->currentItem(), baum(d)->topLevelItem(0));
        // The first row is preselected and can be handed back at once: "Filiale Süd|10002" is cut
        // at the bar to "Filiale Süd".
        QCOMPARE(d.getProfilName(), zeilen.first().section(QLatin1Char('|'), 0, 0));
    }
    // Nothing the dialog shows carries a stored password.
    for (int i = 0; i < baum(d)->topLevelItemCount(); ++i) {
        for (int spalte = 0; spalte < 2; ++spalte) {
            QVERIFY(!baum(d)->topLevelItem(i)->text(spalte).contains(QStringLiteral("geheim")));
            QVERIFY(!baum(d)->topLevelItem(i)->toolTip(spalte).contains(QStringLiteral("geheim")));
        }
    }
}

void TestDlgKordoAuftragsKundenWechsel::choose_data()
{
    // Selects the case in the switch of choose(); 3 is handled by its default branch.
    QTest::addColumn<int>("weg");
    QTest::addColumn<QString>("profil");

    QTest::newRow("OK on the preselected profile") << 0 << "Filiale Süd";
    QTest::newRow("arrow down, OK") << 1 << "Werkstatt";
    QTest::newRow("double-click") << 2 << "Werkstatt";
    QTest::newRow("Enter in the list") << 3 << "Werkstatt";
}

void TestDlgKordoAuftragsKundenWechsel::choose()
{
    QFETCH(int, weg);
    QFETCH(QString, profil);

    // With "Filiale Nord" current, row 0 is "Filiale Süd" and row 1 "Werkstatt"; the expected
    // names depend on this order.
    setProfile(kProfile, QStringLiteral("Filiale Nord"));
    DlgKordoAuftragsKundenWechsel d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        QTreeWidget *tree = baum(d);
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordoauftragskundenwechsel"));
        // The rectangle is in viewport coordinates, so the clicks below go to the viewport.
        const QPoint zweite = tree->visualItemRect(tree->topLevelItem(1)).center();
        switch (weg) {
        case 0:
            QTest::mouseClick(knopf(d, "But_ok"), Qt::LeftButton);
            break;
        case 1:
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Down);
            QTest::mouseClick(knopf(d, "But_ok"), Qt::LeftButton);
            break;
        case 2:
            // The view reports a double-click only if the press before it hit the same item, so a
            // plain click on the row comes first.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, zweite);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, zweite);
            break;
        default:
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Down);
            // Return in the list accepts, although Abbrechen is the default button.
            QTest::keyClick(tree, Qt::Key_Return);
            break;
        }
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(d.getProfilName(), profil);
}

void TestDlgKordoAuftragsKundenWechsel::enterElsewhereCancels()
{
    setProfile(kProfile, QStringLiteral("Filiale Nord"));
    DlgKordoAuftragsKundenWechsel d;
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        knopf(d, "But_ok")->setFocus();
        // OK has the focus but is not autoDefault, so the key passes on to the dialog, which
        // clicks Abbrechen.
        QTest::keyClick(knopf(d, "But_ok"), Qt::Key_Return);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Rejected));
}

void TestDlgKordoAuftragsKundenWechsel::noOtherProfile_data()
{
    QTest::addColumn<QString>("aktuell");
    // Only the value "leer" has an effect: it makes noOtherProfile() add two profiles without a
    // server.
    QTest::addColumn<QString>("server");
    QTest::newRow("only the current profile on its server") << "Fremd" << "";
    QTest::newRow("no current profile") << "" << "";
    // Profiles without a server share none with the current one.
    QTest::newRow("current profile without server") << "Leer" << "leer";
}

void TestDlgKordoAuftragsKundenWechsel::noOtherProfile()
{
    QFETCH(QString, aktuell);
    QFETCH(QString, server);

    QList<Profil> profile = kProfile;
    if (server == QLatin1String("leer")) {
        // Comparing servers for equality alone would offer "Leer 2" while "Leer" is current, as
        // both are empty; the tree must stay empty.
        profile << Profil{QStringLiteral("Leer"), 1, QString()} << Profil{QStringLiteral("Leer 2"), 2, QString()};
    }
    setProfile(profile, aktuell);
    DlgKordoAuftragsKundenWechsel d;
    QCOMPARE(baum(d)->topLevelItemCount(), 0);
    QVERIFY(!knopf(d, "But_ok")->isEnabled());
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        // OK is disabled, so the click must leave the dialog open.
        QTest::mouseClick(knopf(d, "But_ok"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        // Even a direct accept has no profile to hand back.
        d.accept();
        QVERIFY(d.isVisible());
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordoauftragskundenwechsel_leer"));
        // With no profile to choose, Return in the list ends the dialog as rejected. This key is
        // what closes it, after the click and accept() have left it visible.
        QTest::keyClick(baum(d), Qt::Key_Return);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QVERIFY(d.getProfilName().isEmpty());
}

QTEST_MAIN(TestDlgKordoAuftragsKundenWechsel)
#include "tst_dlgkordoauftragskundenwechsel.moc"
