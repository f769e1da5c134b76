/*
 * Operates the settings page for external catalogues as a user would, with mouse clicks and key
 * presses, and checks what it stores. Entries run from KatalogSystemSettings through
 * loadSettings() into one tab per catalogue, and back through saveSettings(), which first checks
 * the input. A refused save shows one message and leaves the stored entries as they were. The
 * message boxes go through a hook into m_boxen, so none of them blocks a test. Fields are looked
 * up by object name, so renaming one in the form also means changing it here.
 */
#include "client/catalogues/dvsebasket.h"
#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/widkatalogsystem.h"
#include "client/catalogues/widkatalogsysteme.h"

#include "protocol/client/kordosettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/comboserver.h"
#include "widgets/widdateisystemauswahl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// One stored entry, all thirteen keys, in the order of addKatalogSystem.
struct Eintrag
{
    // The tests fill this struct by position, as in {1, "Werkstatt", ...}, so the order of the
    // members must not change. The defaults are also what a page stores for settings it has no
    // field for.
    int typ = 0;
    QString name;
    QString pfad;
    QString pfadAw;
    bool herstellerMatch = true;
    bool reverse = false;
    int liefNum = 1;
    bool ignoreEk = false;
    QString user;
    QString pass;
    int nr = 0;
    QString subPass;
    QString knr;

    // Appends the entry to s and leaves the ones already there, so several calls build a list in
    // that order.
    void in(KatalogSystemSettings &s) const
    {
        s.addKatalogSystem(typ, name, pfad, pfadAw, herstellerMatch, reverse, liefNum, ignoreEk, user, pass, nr,
                           subPass, knr);
    }

    // The counterpart of in(): the getters stand in the order of the members, because the braces
    // assign by position.
    static Eintrag aus(const KatalogSystemSettings &s, int i)
    {
        return {s.getTyp(i),     s.getName(i),    s.getPfad(i), s.getPfadAw(i), s.isHerstellerMatch(i),
                s.isReverse(i),  s.getLiefNum(i), s.isIgnoreEk(i), s.getUser(i), s.getPass(i),
                s.getNr(i),      s.getSubPass(i), s.getKnr(i)};
    }

    // Puts the whole entry on one line, so that a failing comparison prints all values at once.
    // Flags appear as 0 or 1: an untouched Eintrag gives "0||||1|0|1|0|||0||".
    QString text() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
            .arg(typ)
            .arg(name, pfad, pfadAw)
            .arg(herstellerMatch)
            .arg(reverse)
            .arg(liefNum)
            .arg(ignoreEk)
            .arg(user, pass)
            .arg(nr)
            .arg(subPass, knr);
    }
};

// Ends the whole run when the field is missing, so callers can use the result without a null
// check. A widget of that name but of another type than T counts as missing too.
template <typename T = QWidget>
T *feld(const QWidget *wid, const char *name)
{
    T *w = wid->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("Feld %s fehlt", name);
    return w;
}

QTabWidget *tabs(const WidKatalogSysteme &wid)
{
    return feld<QTabWidget>(&wid, "TabWid_kataloge");
}

// Titles in the order the tabs have now, which changes when tabs are moved or closed.
QStringList titel(const WidKatalogSysteme &wid)
{
    QStringList liste;
    for (int i = 0; i < tabs(wid)->count(); ++i)
        liste << tabs(wid)->tabText(i);
    return liste;
}

// The index is the position of the tab, not the order of creation. Gives null when there is no
// such page.
WidKatalogSystem *seite(const WidKatalogSysteme &wid, int i)
{
    return qobject_cast<WidKatalogSystem *>(tabs(wid)->widget(i));
}

// Clears the line with a key press instead of clear(), so the widget also emits the signals that
// only user input causes. An empty text leaves the line empty.
void ersetze(QLineEdit *zeile, const QString &text)
{
    zeile->setFocus();
    zeile->selectAll();
    QTest::keyClick(zeile, Qt::Key_Delete);
    WidgetEingabe::tippe(zeile, text);
}

// The user closes the tab with its close button.
void schliesse(const WidKatalogSysteme &wid, int index)
{
    // Looks for the close button on the right; with a style that puts it on the left this would be
    // null and fail in the next line.
    QWidget *knopf = tabs(wid)->tabBar()->tabButton(index, QTabBar::RightSide);
    QVERIFY(knopf);
    QTest::mouseClick(knopf, Qt::LeftButton);
}

// The user picks a type by its name in the page's type combo.
void waehleTyp(WidKatalogSystem *s, int typ)
{
    // Looks the entry up by its type number, which is stored as item data. The list is sorted by
    // name, so the number says nothing about the position.
    auto *combo = feld<QComboBox>(s, "Combo_warenkorb_typ");
    const int index = combo->findData(typ);
    QVERIFY(index >= 0);
    combo->setFocus();
    // Goes one entry per key press, as from 2 to 5 with three times Down, so the page passes
    // through the types in between as it would for a user.
    while (combo->currentIndex() != index)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

} // namespace

// Lets whole entries stand as columns in the data table of ladenUndSpeichern().
Q_DECLARE_METATYPE(Eintrag)

class TestWidKatalogSysteme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void leerUndHinzufuegen();
    void typen();
    void titelNachEntfernenUndName();
    void ladenUndSpeichern_data();
    void ladenUndSpeichern();
    void reihenfolgeNachVerschieben();
    void passwortVerschluesseltImSpeicher();
    void pruefung_data();
    void pruefung();
    void fehlerhafteSeiteAendertNichts();
    void typWechselBehaeltZugang();
    void dvseGenerationen();

private:
    // The boxes the page wanted to show, recorded by the hook from initTestCase() and cleared
    // after each run.
    QList<TzMeldung::Box> m_boxen;
    // An existing folder for entries that need a file or directory. It stays for all tests and is
    // removed with the test object.
    QTemporaryDir m_ordner;
};

void TestWidKatalogSysteme::initTestCase()
{
    KordoSettings::instance();
    QVERIFY(m_ordner.isValid());
    // Takes the place of the modal boxes: the box is recorded and answered with its escape button,
    // so no test waits for a click. The hook holds on to this object and stays set for all tests.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
}

void TestWidKatalogSysteme::cleanup()
{
    m_boxen.clear();
}

void TestWidKatalogSysteme::leerUndHinzufuegen()
{
    WidKatalogSysteme wid;
    wid.setModus(1);
    // Without a store the entries live only in this object; passwortVerschluesseltImSpeicher()
    // passes a real store.
    KatalogSystemSettings leer(nullptr);
    wid.loadSettings(leer);
    // Needed for the checks below, because isVisible() is false for every child of a window that
    // is not shown.
    wid.show();
    auto *add = feld<QToolButton>(&wid, "But_add");
    QCOMPARE(add->text(), QStringLiteral("Externen Katalog hinzufügen"));
    QVERIFY(feld(&wid, "Wid_leer")->isVisible());
    QVERIFY(!tabs(wid)->isVisible());
    WidgetEingabe::bild(&wid, QStringLiteral("widkatalogsysteme_leer"));

    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(titel(wid), QStringList{QStringLiteral("Katalog 1")});
    QVERIFY(!feld(&wid, "Wid_leer")->isVisible());
    QVERIFY(tabs(wid)->isVisible());
    QVERIFY(tabs(wid)->tabsClosable());
    QVERIFY(tabs(wid)->isMovable());

    // The corner button adds as well.
    auto *ecke = qobject_cast<QToolButton *>(tabs(wid)->cornerWidget(Qt::TopLeftCorner));
    QVERIFY(ecke);
    QTest::mouseClick(ecke, Qt::LeftButton);
    QCOMPARE(titel(wid), (QStringList{QStringLiteral("Katalog 1"), QStringLiteral("Katalog 2")}));

    // A new page starts with "ATRis" on the TecDoc page and compares supplier numbers.
    WidKatalogSystem *s = seite(wid, 0);
    QCOMPARE(feld<QComboBox>(s, "Combo_warenkorb_typ")->currentText(), QStringLiteral("ATRis"));
    QCOMPARE(feld<QStackedWidget>(s, "Stack_warenkorb")->currentWidget()->objectName(), QStringLiteral("page_tecdoc"));
    QCOMPARE(feld<QComboBox>(s, "Combo_tecdoc_lieferantenartikelnummer")->currentText(), QStringLiteral("vergleichen"));
    tabs(wid)->setCurrentIndex(0);
    WidgetEingabe::bild(&wid, QStringLiteral("widkatalogsysteme"));
}

void TestWidKatalogSysteme::typen()
{
    WidKatalogSysteme wid;
    wid.setModus(1);
    // The numbers 0 and 7 are not offered as types; the remaining ones make up the 19 names listed
    // below.
    QVERIFY(!wid.getTypen().contains(7));
    QVERIFY(!wid.getTypen().contains(0));
    QCOMPARE(wid.getTypen().size(), 19);
    wid.slotAddKatalog();
    auto *combo = feld<QComboBox>(seite(wid, 0), "Combo_warenkorb_typ");
    QStringList namen;
    for (int i = 0; i < combo->count(); ++i)
        namen << combo->itemText(i);
    QStringList erwartet{"ATRis", "Armin", "Autoteilepilot Plus", "CENTROdigital", "Carwis", "Coparts",
                         "DVSE Basket Webservice", "DVSE Basket Webservice (Extended)", "DVSE Next Basket Webservice",
                         "Nextis Webservice", "PartsFinder", "RepDoc", "STAkis", "Scania Multidealer", "TecCat",
                         "TecCat-Online", "TecDoc", ExternerWarenkorb::getName(20), "WM-KAT"};
    // Sorted by plain string comparison, in which capitals come before small letters: "STAkis"
    // stands before "Scania". The name of type 20 comes from the program, so its place is found by
    // sorting and not written down.
    std::sort(erwartet.begin(), erwartet.end());
    QCOMPARE(namen, erwartet);
}

void TestWidKatalogSysteme::titelNachEntfernenUndName()
{
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    for (int i = 0; i < 3; ++i)
        wid.slotAddKatalog();
    // After the first of three is closed, the remaining two move up and are called 1 and 2, not 2
    // and 3.
    schliesse(wid, 0);
    QCOMPARE(titel(wid), (QStringList{QStringLiteral("Katalog 1"), QStringLiteral("Katalog 2")}));

    tabs(wid)->setCurrentIndex(1);
    auto *name = feld<QLineEdit>(seite(wid, 1), "Lineed_warenkorb_name");
    // The title drops the blanks at both ends and reduces those in between to one.
    ersetze(name, QStringLiteral("  Werkstatt   Süd "));
    QCOMPARE(titel(wid).at(1), QStringLiteral("Werkstatt Süd"));
    // Without a name the title falls back to the number of the tab's position, which is the second
    // here.
    ersetze(name, QString());
    QCOMPARE(titel(wid).at(1), QStringLiteral("Katalog 2"));

    // Removing every page shows the empty panel again.
    schliesse(wid, 0);
    schliesse(wid, 0);
    QVERIFY(feld(&wid, "Wid_leer")->isVisible());
}

// Each row holds an entry as stored and the same entry as it should look after loading and saving.
// Where the two differ, the page corrects a value or drops one that its type does not use.
void TestWidKatalogSysteme::ladenUndSpeichern_data()
{
    QTest::addColumn<Eintrag>("gespeichert");
    QTest::addColumn<Eintrag>("erwartet");

    const QString ordner = m_ordner.path();
    // The TecDoc page has no fields for an access: the user, password, number, second password and
    // customer number are dropped, while the second path and the flags stay.
    QTest::newRow("TecDoc behält Arbeitswertdatei und Schalter")
        << Eintrag{1, "Werkstatt", ordner + "/TCDBEST3.TXT", ordner + "/aw.txt", false, true, 0, true, "u", "p", 4, "s", "9"}
        << Eintrag{1, "Werkstatt", ordner + "/TCDBEST3.TXT", ordner + "/aw.txt", false, true, 0, true, "", "", 0, "", ""};
    // The directory is stored as both paths, even if the loaded entry had only the first.
    QTest::newRow("RepDoc mit Verzeichnis zweimal")
        << Eintrag{3, "", ordner, "", true, false, 1, true, "", "", 0, "", ""}
        << Eintrag{3, "", ordner, ordner, true, false, 1, true, "", "", 0, "", ""};
    // The number on this page begins at 1, so a stored 0 comes back as 1.
    QTest::newRow("TecCat-Online Katalognummer 0 wird 1")
        << Eintrag{4, "Online", "teccat.example", "", false, false, 0, true, "anna", "geheim", 0, "", ""}
        << Eintrag{4, "Online", "teccat.example", "", false, false, 0, true, "anna", "geheim", 1, "", ""};
    // Only the blanks around the user name are removed; the name itself stays whole.
    QTest::newRow("Armin Benutzer ungekürzt")
        << Eintrag{12, "", "armin.example", "", true, false, 1, true, " id-7 ", "", 1, "", ""}
        << Eintrag{12, "", "armin.example", "", true, false, 1, true, "id-7", "", 1, "", ""};
    QTest::newRow("DVSE Next mit Auth-ID")
        << Eintrag{18, "", DVSEBasket::getStandardServer(2), "", false, false, 1, false, "b", "pw", 5, "auth", "123"}
        << Eintrag{18, "", DVSEBasket::getStandardServer(2), "", false, false, 1, false, "b", "pw", 5, "auth", "123"};
    QTest::newRow("Nextis") << Eintrag{14, "N", "nextis.example", "", true, false, 1, false, "4711", "pw", 0, "pelmora", ""}
                            << Eintrag{14, "N", "nextis.example", "", true, false, 1, false, "4711", "pw", 0, "pelmora", ""};
    // Only user and password belong to this type. The server "x", the flags and the number 3
    // return to their defaults.
    QTest::newRow("PartsFinder") << Eintrag{15, "", "x", "", false, true, 0, true, "pf", "pw", 3, "", ""}
                                 << Eintrag{15, "", "", "", true, false, 1, false, "pf", "pw", 0, "", ""};
    QTest::newRow("VidiKAT") << Eintrag{20, "", "", "", true, false, 1, false, "v", "pw", 0, "", "555"}
                             << Eintrag{20, "", "", "", true, false, 1, false, "v", "pw", 0, "", "555"};
    // This setting ends up as 0 or 1: the other rows keep either value, while the 5 becomes 0.
    QTest::newRow("Lieferantennummer 5 wird 0")
        << Eintrag{1, "", ordner + "/a.txt", "", true, false, 5, false, "", "", 0, "", ""}
        << Eintrag{1, "", ordner + "/a.txt", "", true, false, 0, false, "", "", 0, "", ""};
}

void TestWidKatalogSysteme::ladenUndSpeichern()
{
    QFETCH(Eintrag, gespeichert);
    QFETCH(Eintrag, erwartet);
    // Loading and saving use separate objects, so whatever is in the second can only have come
    // through the page.
    KatalogSystemSettings alt(nullptr);
    gespeichert.in(alt);
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.loadSettings(alt);
    QCOMPARE(tabs(wid)->count(), 1);
    QCOMPARE(titel(wid).at(0), gespeichert.name.isEmpty() ? QStringLiteral("Katalog 1") : gespeichert.name);
    KatalogSystemSettings neu(nullptr);
    QVERIFY(wid.saveSettings(neu));
    QCOMPARE(neu.count(), 1);
    // Compared as text, so that a difference shows the complete entries side by side.
    QCOMPARE(Eintrag::aus(neu, 0).text(), erwartet.text());
}

void TestWidKatalogSysteme::reihenfolgeNachVerschieben()
{
    KatalogSystemSettings alt(nullptr);
    Eintrag{15, "Erster", "", "", true, false, 1, false, "a", "1", 0, "", ""}.in(alt);
    Eintrag{15, "Zweiter", "", "", true, false, 1, false, "b", "2", 0, "", ""}.in(alt);
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.loadSettings(alt);
    // Moves the tab as dragging it would. Saving has to follow the order on screen, not the order
    // of loading.
    tabs(wid)->tabBar()->moveTab(0, 1);
    QCOMPARE(titel(wid), (QStringList{QStringLiteral("Zweiter"), QStringLiteral("Erster")}));
    KatalogSystemSettings neu(nullptr);
    QVERIFY(wid.saveSettings(neu));
    QCOMPARE(neu.getName(0), QStringLiteral("Zweiter"));
    // The user is checked as well as the name, to show that the whole entry moved and not just its
    // title.
    QCOMPARE(neu.getUser(1), QStringLiteral("a"));
}

void TestWidKatalogSysteme::passwortVerschluesseltImSpeicher()
{
    TzSettings *store = PelmoraClientSettings::getTzSettings();
    {
        // Removes entries left in the store, so that page 0 after loading is the one saved here.
        KatalogSystemSettings leer(store);
        leer.clear();
    }
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    wid.slotAddKatalog();
    WidKatalogSystem *s = seite(wid, 0);
    waehleTyp(s, 15);
    ersetze(feld<QLineEdit>(s, "Lineed_partsfinder_user"), QStringLiteral("werkstatt"));
    auto *pass = feld<QLineEdit>(s, "Lineed_partsfinder_pass");
    // In this mode the characters are visible only while typing and masked otherwise.
    QCOMPARE(pass->echoMode(), QLineEdit::PasswordEchoOnEdit);
    ersetze(pass, QStringLiteral("Sehr-Geheim-42"));
    {
        KatalogSystemSettings settings(store);
        QVERIFY(wid.saveSettings(settings));
    }
    const QByteArray roh = store->getJson(QStringLiteral("katalog")).toJson();
    // Finding the user name shows that the right part of the store is being searched; without it,
    // a missing password would prove nothing.
    QVERIFY(roh.contains("werkstatt"));
    QVERIFY2(!roh.contains("Sehr-Geheim-42"), roh.constData());

    // A second page knows the password only from the store, so it has to come back readable from
    // there.
    WidKatalogSysteme wieder;
    wieder.setModus(1);
    {
        KatalogSystemSettings settings(store);
        wieder.loadSettings(settings);
    }
    auto *geladen = feld<QLineEdit>(seite(wieder, 0), "Lineed_partsfinder_pass");
    QCOMPARE(geladen->text(), QStringLiteral("Sehr-Geheim-42"));
    // The displayed text is the masked one, so it must differ from the real content.
    QVERIFY(geladen->displayText() != geladen->text());
}

// "feldName" names the field that pruefung() types into, and an empty one leaves the new page as
// it is. A leading "=" means that the text is set directly instead of typed. "meldung" is the
// exact text of the message, and where it is empty, "gespeichert" is the path the entry must end
// up with.
void TestWidKatalogSysteme::pruefung_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("feldName");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung"); // empty: passes
    QTest::addColumn<QString>("gespeichert"); // "pfad" as stored, when it passes

    const QString keinServer = QStringLiteral("Es muss ein Server für den Warenkorb ausgewählt werden.");
    const QString zeichen =
        QStringLiteral("Ein Servername darf nur die Zeichen A bis Z, 0 bis 9, Punkte und Minuszeichen beinhalten.");
    const QString keinOrdner = QStringLiteral("Es muss ein Verzeichnis für die Warenkörbe ausgewählt werden.");
    QTest::newRow("TecDoc ohne Datei") << 1 << "" << "" << "Es muss eine Datei für den Warenkorb angegeben werden." << "";
    QTest::newRow("CENTROdigital ohne Datei") << 2 << "" << "" << "Es muss eine Datei für den Warenkorb ausgewählt werden."
                                              << "";
    QTest::newRow("RepDoc ohne Verzeichnis") << 3 << "" << "" << keinOrdner << "";
    QTest::newRow("TecCat-Online ohne Server") << 4 << "Lineed_teccat_server" << "" << keinServer << "";
    const QString port =
        QStringLiteral("Hinter dem Doppelpunkt muss die Portnummer des Servers stehen, eine Zahl von 1 bis 65535.");
    // What the connection takes, the settings take: a port after the name.
    QTest::newRow("TecCat-Online mit Port") << 4 << "Lineed_teccat_server" << "teccat.example:8080" << ""
                                            << "teccat.example:8080";
    QTest::newRow("TecCat-Online, Adresse mit Port") << 4 << "Lineed_teccat_server" << "127.0.0.1:47101" << ""
                                                     << "127.0.0.1:47101";
    // 0 and, in the next row, 65536 lie just outside the allowed ports 1 to 65535.
    QTest::newRow("TecCat-Online mit Port 0") << 4 << "Lineed_teccat_server" << "teccat.example:0" << port << "";
    QTest::newRow("TecCat-Online mit zu großem Port") << 4 << "Lineed_teccat_server" << "teccat.example:65536"
                                                      << port << "";
    QTest::newRow("TecCat-Online, Doppelpunkt ohne Port") << 4 << "Lineed_teccat_server" << "teccat.example:"
                                                          << port << "";
    // A server's name is taken as typed; what no connection takes is refused
    // with what is wrong in it.
    const auto fremd = [&zeichen](const QString &text, const QString &was) {
        // The message quotes the input, names what is wrong in it and then gives the general rule.
        // For "teccat.example/x" it begins with: "teccat.example/x" enthält das Zeichen "/".
        return QStringLiteral("\"%1\" enthält %2. ").arg(text, was) + zeichen;
    };
    QTest::newRow("TecCat-Online mit Pfad") << 4 << "Lineed_teccat_server" << "teccat.example/x"
                                            << fremd("teccat.example/x", "das Zeichen \"/\"") << "";
    QTest::newRow("TecCat-Online mit Leerzeichen") << 4 << "Lineed_teccat_server" << "katalog .example"
                                                   << fremd("katalog .example", "ein Leerzeichen") << "";
    // A web address gets its own message, which suggests the bare server name. The DVSE row
    // further down also has a slash at the end, which the suggestion leaves out.
    QTest::newRow("TecCat-Online als Webadresse")
        << 4 << "Lineed_teccat_server" << "https://kat.example"
        << "\"https://kat.example\" ist eine Webadresse; hier steht nur der Name des Servers, ohne \"https://\". "
           "Bitte tragen Sie \"kat.example\" ein."
        << "";
    // 290 letters and the 8 characters of ".example" make 298, above the limit of 253.
    QTest::newRow("Armin mit 298 Zeichen")
        << 12 << "Lineed_armin_server" << QString(290, QLatin1Char('k')) + QStringLiteral(".example")
        << "Der Servername ist 298 Zeichen lang; ein Servername hat höchstens 253 Zeichen." << "";
    QTest::newRow("Nextis mit Leerzeichen") << 14 << "Lineed_nextis_server" << "nextis .example"
                                            << fremd("nextis .example", "ein Leerzeichen") << "";
    QTest::newRow("DVSE von Hand als Webadresse")
        << 13 << "Combo_dvsebasket_server" << "https://ws.dvse.example/"
        << "\"https://ws.dvse.example/\" ist eine Webadresse; hier steht nur der Name des Servers, ohne "
           "\"https://\". Bitte tragen Sie \"ws.dvse.example\" ein."
        << "";
    QTest::newRow("DVSE von Hand") << 13 << "Combo_dvsebasket_server" << "ws.dvse.example:8443" << ""
                                   << "ws.dvse.example:8443";
    // The connection would take these; the message names what a server's
    // name may hold, and the check keeps to it, with a port or without.
    QTest::newRow("TecCat-Online mit Unterstrich") << 4 << "Lineed_teccat_server" << "Teccat_Example"
                                                   << fremd("Teccat_Example", "das Zeichen \"_\"") << "";
    QTest::newRow("TecCat-Online mit Unterstrich und Port") << 4 << "Lineed_teccat_server" << "teccat_example:8080"
                                                            << fremd("teccat_example:8080", "das Zeichen \"_\"")
                                                            << "";
    QTest::newRow("Armin mit Unterstrich und Port") << 12 << "Lineed_armin_server" << "armin_nord.example:1"
                                                    << fremd("armin_nord.example:1", "das Zeichen \"_\"") << "";
    // Capitals are accepted, but the name is stored in small letters.
    QTest::newRow("TecCat-Online groß geschrieben") << 4 << "Lineed_teccat_server" << "TecCat.Example" << ""
                                                    << "teccat.example";
    QTest::newRow("Armin mit Port") << 12 << "Lineed_armin_server" << "armin.example:1" << "" << "armin.example:1";
    QTest::newRow("Armin mit Benutzer") << 12 << "Lineed_armin_server" << "jemand@armin.example"
                                        << fremd("jemand@armin.example", "das Zeichen \"@\"") << "";
    QTest::newRow("DVSE Next ohne Auth-ID") << 18 << "" << "" << "Es muss eine Auth-ID für den Warenkorb angegeben werden."
                                            << "";
    // For type 13 the Auth-ID may be missing, whereas type 18 in the row above requires it. The
    // server was not touched, so the standard one is stored.
    QTest::newRow("DVSE ohne Auth-ID") << 13 << "" << "" << "" << DVSEBasket::getStandardServer(0);
    QTest::newRow("Nextis ohne Server") << 14 << "" << "" << "Es muss ein Server für den Warenkorb angegeben werden." << "";
    // Blanks alone get past the question whether a server was given, so the message comes from the
    // following check, the one for the password.
    QTest::newRow("Nextis Server aus Leerzeichen") << 14 << "=Lineed_nextis_server" << "   "
                                                   << "Es muss ein Passwort für den Warenkorb angegeben werden." << "";
    QTest::newRow("PartsFinder ohne Benutzer") << 15 << "" << ""
                                               << "Es muss ein Benutzername für den Warenkorb angegeben werden." << "";
    QTest::newRow("Scania ohne Verzeichnis") << 17 << "" << "" << keinOrdner << "";
    // This type can be saved without any input, and its path stays empty.
    QTest::newRow("VidiKAT ohne Angaben") << 20 << "" << "" << "" << "";
}

void TestWidKatalogSysteme::pruefung()
{
    QFETCH(int, typ);
    QFETCH(QString, feldName);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(QString, gespeichert);
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    // Without an active window there is no focus widget, and the check of the focus after a
    // refused save would fail.
    QApplication::setActiveWindow(&wid);
    QVERIFY(QTest::qWaitForWindowActive(&wid));
    wid.slotAddKatalog();
    WidKatalogSystem *s = seite(wid, 0);
    waehleTyp(s, typ);
    if (feldName.startsWith(QLatin1Char('='))) {
        // Text that typing cannot produce, as an older version may have stored it.
        s->findChild<QLineEdit *>(feldName.mid(1))->setText(eingabe);
    } else if (auto *combo = s->findChild<ComboServer *>(feldName)) {
        // A server not in the list: its first entry takes it by hand.
        combo->setCurrentIndex(0);
        combo->lineEdit()->setFocus();
        WidgetEingabe::tippe(combo->lineEdit(), eingabe);
        // Makes sure that the text arrived in full; otherwise a keystroke the field swallowed
        // would look like a mistake of the check.
        QCOMPARE(combo->getServer(), eingabe);
    } else if (!feldName.isEmpty()) {
        auto *zeile = s->findChild<QLineEdit *>(feldName);
        zeile->setFocus();
        WidgetEingabe::tippe(zeile, eingabe);
        QCOMPARE(zeile->text(), eingabe);
    }
    KatalogSystemSettings settings(nullptr);
    // An old entry shows what saving did: after a refusal it must still be there, after a success
    // it must be replaced and not added to.
    Eintrag{15, "vorher", "", "", true, false, 1, false, "", "", 0, "", ""}.in(settings);
    const bool ok = wid.saveSettings(settings);
    QCOMPARE(ok, meldung.isEmpty());
    if (!ok) {
        QCOMPARE(m_boxen.size(), 1);
        QCOMPARE(m_boxen.at(0).titel, QStringLiteral("Fehler"));
        QCOMPARE(m_boxen.at(0).text, meldung);
        // The focus has to be inside the faulty page, so that the user can correct the input at
        // once.
        QVERIFY(s->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(settings.getName(0), QStringLiteral("vorher"));
        return;
    }
    QVERIFY(m_boxen.isEmpty());
    // One entry, not two: saving has cleared the old list first.
    QCOMPARE(settings.count(), 1);
    QCOMPARE(settings.getTyp(0), typ);
    QCOMPARE(settings.getPfad(0), gespeichert);
}

void TestWidKatalogSysteme::fehlerhafteSeiteAendertNichts()
{
    KatalogSystemSettings settings(nullptr);
    // The first page is valid but changed, the second lacks its user. The same settings object is
    // loaded from and saved to, so a partial save would be visible in it.
    Eintrag{15, "Erster", "", "", true, false, 1, false, "a", "1", 0, "", ""}.in(settings);
    Eintrag{15, "Zweiter", "", "", true, false, 1, false, "b", "2", 0, "", ""}.in(settings);
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    QApplication::setActiveWindow(&wid);
    QVERIFY(QTest::qWaitForWindowActive(&wid));
    wid.loadSettings(settings);
    ersetze(feld<QLineEdit>(seite(wid, 0), "Lineed_warenkorb_name"), QStringLiteral("Geändert"));
    tabs(wid)->setCurrentIndex(1);
    feld<QLineEdit>(seite(wid, 1), "Lineed_partsfinder_user")->clear();
    QVERIFY(!wid.saveSettings(settings));
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(settings.count(), 2);
    // The name is still the old one although the first page was in order: no page is stored until
    // all of them have passed.
    QCOMPARE(settings.getName(0), QStringLiteral("Erster"));
    // The focus is on the very field that has to be filled in, on the second page.
    QCOMPARE(QApplication::focusWidget(), feld(seite(wid, 1), "Lineed_partsfinder_user"));
}

void TestWidKatalogSysteme::typWechselBehaeltZugang()
{
    KatalogSystemSettings settings(nullptr);
    // Each type shows its own fields for user, password and catalogue number; the values entered
    // here must turn up in the fields of the other type.
    Eintrag{4, "", "teccat.example", "", true, false, 1, false, "anna", "geheim", 3, "", ""}.in(settings);
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    wid.loadSettings(settings);
    WidKatalogSystem *s = seite(wid, 0);
    QCOMPARE(feld<QSpinBox>(s, "Spin_teccat_katnr")->value(), 3);
    // Passes through several types on the way, and the values must outlast those pages too.
    waehleTyp(s, 13);
    QCOMPARE(feld<QStackedWidget>(s, "Stack_warenkorb")->currentWidget()->objectName(),
             QStringLiteral("page_dvsebasket"));
    QCOMPARE(feld<QLineEdit>(s, "Lineed_dvsebasket_user")->text(), QStringLiteral("anna"));
    QCOMPARE(feld<QLineEdit>(s, "Lineed_dvsebasket_pass")->text(), QStringLiteral("geheim"));
    QCOMPARE(feld<QSpinBox>(s, "Spin_dvsebasket_katnr")->value(), 3);
}

void TestWidKatalogSysteme::dvseGenerationen()
{
    WidKatalogSysteme wid;
    wid.setModus(1);
    wid.show();
    wid.slotAddKatalog();
    WidKatalogSystem *s = seite(wid, 0);
    waehleTyp(s, 13);
    auto *server = feld<ComboServer>(s, "Combo_dvsebasket_server");
    // Types 13 and 18 share one page but differ in the generation of the service: 0 here and 2
    // below. The generation decides the standard server and the list of servers.
    QCOMPARE(server->getServer(), DVSEBasket::getStandardServer(0));
    QVERIFY(feld(s, "Wid_dvsebasket_katnr")->isVisible());
    QVERIFY(!feld(s, "Wid_dvsebasket_authid")->isVisible());
    WidgetEingabe::bild(&wid, QStringLiteral("widkatalogsystem_dvse"));

    waehleTyp(s, 18);
    // The change of type swaps the fields on the same page: the catalogue number disappears and
    // the Auth-ID appears.
    QVERIFY(!feld(s, "Wid_dvsebasket_katnr")->isVisible());
    QVERIFY(feld(s, "Lblf_dvsebasket_authid")->isVisible());
    // The standard server of the former generation must not stay selected after the change.
    QCOMPARE(server->getServer(), DVSEBasket::getStandardServer(2));
    // One more than the list, because the first entry is the one that takes a server typed by
    // hand.
    QCOMPARE(server->count(), DVSEBasket::getServerListe(2).size() + 1);
}

QTEST_MAIN(TestWidKatalogSysteme)
#include "tst_widkatalogsysteme.moc"
