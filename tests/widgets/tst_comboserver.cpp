/*
 * Exercises a combo whose entry 0 is the manual address and whose further entries are known
 * servers, each with its name as text and its address as item data. Being on entry 0 makes the
 * combo editable, and being on a known server makes it read-only; getServer() gives the typed text
 * or the stored address accordingly. The tests move between both states by code, by keys and by
 * replacing the list, and check that the address in use survives a replacement. Two list forms
 * occur: pairs of address and name, and pairs of name and address.
 */
#include "widgets/comboserver.h"

#include <QLineEdit>
#include <QValidator>
#include <QtTest>

// The server combo: known servers to pick, or an address typed by hand into
// its first entry: a web address checked by its pattern, a server's name
// taken as typed (its owner says what is wrong with it).
class TestComboServer : public QObject
{
    Q_OBJECT

private slots:
    void startsManual();
    void setServer_data();
    void setServer();
    void choosingSwitchesEditing();
    void serverListKeepsAddress();
    void namenVorAdressen();
    void pattern_data();
    void pattern();
    void servernameAlsGetippt_data();
    void servernameAlsGetippt();
    void popupShowsManualEntry();
};

namespace {

// The pairs are (address, name). The first has blanks around the address and a run of blanks in
// the name; the tests expect "haupt.example:9229" and "Haupt Server" from it.
ComboServer::ServerListe liste()
{
    return {{QStringLiteral(" haupt.example:9229 "), QStringLiteral("Haupt   Server")},
            {QStringLiteral("neben.example:8228"), QStringLiteral("Neben")}};
}

} // namespace

void TestComboServer::startsManual()
{
    ComboServer combo;
    QCOMPARE(combo.count(), 1);
    QVERIFY(combo.isEditable());
    // While the manual entry is being edited its text is empty, which lets the line edit show its
    // placeholder.
    QCOMPARE(combo.itemText(0), QString());
    QCOMPARE(combo.lineEdit()->placeholderText(), QStringLiteral("Manuelle Serveradresse eingeben..."));
    QCOMPARE(combo.maxVisibleItems(), 23);
    QCOMPARE(combo.getServer(), QString());
}

void TestComboServer::setServer_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("editierbar");
    QTest::addColumn<QString>("server");

    QTest::newRow("by address") << QStringLiteral("neben.example:8228") << 2 << false
                                << QStringLiteral("neben.example:8228");
    // A display name is accepted as well as an address, but getServer() still answers with the
    // address.
    QTest::newRow("by name") << QStringLiteral("Haupt Server") << 1 << false << QStringLiteral("haupt.example:9229");
    QTest::newRow("unknown goes manual") << QStringLiteral("anders.example:1") << 0 << true
                                         << QStringLiteral("anders.example:1");
}

void TestComboServer::setServer()
{
    QFETCH(QString, adresse);
    QFETCH(int, index);
    QFETCH(bool, editierbar);
    QFETCH(QString, server);

    ComboServer combo;
    combo.addServers(liste());
    QCOMPARE(combo.itemText(1), QStringLiteral("Haupt Server"));
    QCOMPARE(combo.itemData(1).toString(), QStringLiteral("haupt.example:9229"));
    // From another known server, so that the change is a real one.
    combo.setServer(index == 1 ? QStringLiteral("Neben") : QStringLiteral("Haupt Server"));
    QVERIFY(!combo.isEditable());
    // Entry 0 bears this label only while it is not being edited; as the current entry its text is
    // empty.
    QCOMPARE(combo.itemText(0), QStringLiteral("Manuelle Eingabe"));

    combo.setServer(adresse);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.isEditable(), editierbar);
    QCOMPARE(combo.getServer(), server);
}

void TestComboServer::choosingSwitchesEditing()
{
    ComboServer combo;
    combo.addServers(liste());
    combo.show();
    // The line edit exists only while the combo is editable, so the typing has to come before a
    // known server is chosen.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("x.example:1"));
    QCOMPARE(combo.getServer(), QStringLiteral("x.example:1"));

    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 1);
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.getServer(), QStringLiteral("haupt.example:9229"));

    // Going back to the manual entry starts it empty: "x.example:1", typed earlier, does not
    // return.
    QTest::keyClick(&combo, Qt::Key_Home);
    QCOMPARE(combo.currentIndex(), 0);
    QVERIFY(combo.isEditable());
    QCOMPARE(combo.itemText(0), QString());
    QCOMPARE(combo.getServer(), QString());
}

void TestComboServer::serverListKeepsAddress()
{
    ComboServer combo;
    combo.addServers(liste());
    combo.setServer(QStringLiteral("neben.example:8228"));
    // The selected server moves from index 2 to 1 and gets another name, so only its address can
    // identify it in the new list.
    combo.setServerList({{QStringLiteral("neben.example:8228"), QStringLiteral("Neu benannt")}});
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.getServer(), QStringLiteral("neben.example:8228"));

    // Gone from the list: kept as a manual address.
    combo.setServerList(liste().mid(0, 1));
    // No listed entry carries the address any more, so it has to move into entry 0 for getServer()
    // to keep its answer.
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.getServer(), QStringLiteral("neben.example:8228"));
}

void TestComboServer::pattern_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("zustand");

    QTest::newRow("address with path") << 1 << QStringLiteral("https://server.example:8080/shop")
                                       << int(QValidator::Acceptable);
    // Intermediate, not Invalid: the input is unfinished but can still be completed, so typing may
    // go on.
    QTest::newRow("no path yet") << 1 << QStringLiteral("server.example:8080") << int(QValidator::Intermediate);
}

void TestComboServer::pattern()
{
    QFETCH(int, typ);
    QFETCH(QString, eingabe);
    QFETCH(int, zustand);

    ComboServer combo;
    // The kind has to be set before the validator is fetched, since the pattern under test belongs
    // to kind 1.
    combo.setAdressTyp(typ);
    QString text = eingabe;
    // validate() takes text and position by non-const reference and needs variables for both. The
    // position is the end, as after typing.
    int pos = text.size();
    QCOMPARE(int(combo.lineEdit()->validator()->validate(text, pos)), zustand);
}

void TestComboServer::servernameAlsGetippt_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::newRow("host and port") << QStringLiteral("server.example:9229");
    QTest::newRow("blank") << QStringLiteral("katalog .example");
    QTest::newRow("web address") << QStringLiteral("https://kat.example/");
    QTest::newRow("path") << QStringLiteral("server.example:80/pfad");
}

// A server's name typed by hand (kind 0) is what the combo gives, key for
// key: none is dropped to make a name of it.
void TestComboServer::servernameAlsGetippt()
{
    QFETCH(QString, eingabe);
    ComboServer combo;
    combo.addServers(liste());
    combo.show();
    // Switching to web addresses and back shows that the web pattern does not linger for kind 0.
    combo.setAdressTyp(1);
    combo.setAdressTyp(0);
    // The keys go in one at a time. A line edit refuses a key that its validator calls invalid, so
    // a leftover pattern would show as missing characters.
    QTest::keyClicks(combo.lineEdit(), eingabe);
    QCOMPARE(combo.lineEdit()->text(), eingabe);
    QCOMPARE(combo.getServer(), eingabe);
}

void TestComboServer::popupShowsManualEntry()
{
    ComboServer combo;
    combo.addServers(liste());
    combo.show();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("meins.example:1"));
    combo.showPopup();
    // The open list labels entry 0, while the line edit must go on holding the typed address;
    // neither may overwrite the other.
    QCOMPARE(combo.itemText(0), QStringLiteral("Manuelle Eingabe"));
    QCOMPARE(combo.lineEdit()->text(), QStringLiteral("meins.example:1"));
    // Closing without a choice must leave the manual entry current and its address intact.
    combo.hidePopup();
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.getServer(), QStringLiteral("meins.example:1"));
}

void TestComboServer::namenVorAdressen()
{
    // Service catalogues list their servers as (display name, address).
    ComboServer combo;
    // Here the name comes first, the reverse of addServers(), though both end up with the name as
    // text and the address as data. The count of 2 includes the manual entry.
    combo.appendServerListe({{QStringLiteral("Haupt   Server"), QStringLiteral(" haupt.example:9229 ")}});
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(1), QStringLiteral("Haupt Server"));
    QCOMPARE(combo.itemData(1).toString(), QStringLiteral("haupt.example:9229"));
    combo.setServer(QStringLiteral("haupt.example:9229"));

    // "haupt.example:9229" moves from index 1 to 2 and is renamed; the selection follows the
    // address and shows the new name.
    combo.setServerListe({{QStringLiteral("Neben"), QStringLiteral("neben.example:8228")},
                          {QStringLiteral("Haupt"), QStringLiteral("haupt.example:9229")}});
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("Haupt"));
    QCOMPARE(combo.getServer(), QStringLiteral("haupt.example:9229"));
}

QTEST_MAIN(TestComboServer)
#include "tst_comboserver.moc"
