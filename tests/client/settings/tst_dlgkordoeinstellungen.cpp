/*
 * Drives the connection profiles dialog through its own widgets and compares three things: what it
 * shows, which messages it raises, and what the settings store holds after it closes. The store is
 * a singleton that outlives the single test, so init() empties it first; a test then either seeds
 * it with speichere() or works from the empty state, and constructs the dialog only after that,
 * because the dialog fills its fields from the store. Messages do not open as windows: a hook
 * collects them in m_boxen, where the tests count and read them. The last test goes around the
 * dialog and calls its static password question instead, answered from a timer while the call
 * blocks.
 */
#include "client/settings/dlgkordoeinstellungen.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/settings/einstellungentesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzcodecs.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using Profil = PelmoraClientSettings::Profil;
// QList<Profil> is a column type in checksOnAccept_data(), and Qt builds the list's metatype from
// that of its element. The macro specialises a Qt template, so it has to stay at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(PelmoraClientSettings::Profil)

using EinstellungenTest::kind;
using EinstellungenTest::zeige;

namespace {

// The defaults are the plain case: TLS on and no trusted certificate. So profil("A", 5, "pa",
// "s.example") reads back from gespeichert() as "A|5|pa|s.example|SSL|", with nothing after the
// last bar.
Profil profil(const QString &name, int kundennummer, const QString &passwort, const QString &server, bool ssl = true,
              const QString &zertifikat = QString())
{
    // Fields are set by name instead of by brace initialisation, so the order of the members in
    // Profil does not matter here.
    Profil p;
    p.name = name;
    p.kundennummer = kundennummer;
    p.passwort = passwort;
    p.server = server;
    p.ssl = ssl;
    p.zertifikat = zertifikat;
    return p;
}

// Name, customer number, password, server, TLS flag and trusted certificate
// of each stored profile, in the store's order.
QStringList gespeichert()
{
    // One string per profile lets a single QCOMPARE cover all six values and print them readably
    // on a mismatch. An added field changes the expected strings throughout the tests, so append
    // it at the end.
    QStringList liste;
    for (const Profil &p : KordoSettings::instance()->getProfile())
        liste << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(p.name)
                     .arg(p.kundennummer)
                     .arg(p.passwort, p.server, p.ssl ? QStringLiteral("SSL") : QStringLiteral("-"), p.zertifikat);
    return liste;
}

// A password written where the desktop's keyring answered; this test has no
// keyring, so it cannot be read.
QString referenz(const QString &key)
{
    // The part after the prefix is the settings key itself. Tests write this string in place of a
    // password and later compare it with roh(): if it is still there after "OK", the save has kept
    // the entry.
    return QStringLiteral("SCHLUESSELBUND:PelmoraKordo/") + key;
}

// A value as it lies in the settings file.
QString roh(const QString &key)
{
    // The getters of KordoSettings hand passwords back in plain form, so they cannot show how a
    // value is stored. Reading the key through a plain QSettings shows the scrambled text or the
    // reference as it stands. The sync() comes first so that pending changes are in the file
    // before it is read.
    TzSettings *store = KordoSettings::getTzSettings();
    store->sync();
    return QSettings(store->fileName(), QSettings::IniFormat).value(key).toString();
}

// The stored form: 64 lower-case hex digits without separators. The dialog shows the same digits
// as 32 upper-case pairs joined by colons, which trustedCertificateShownAndRemoved() checks.
const QString Fingerprint = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");

// What the user reads when passwords of a save went to the settings file:
// this test has no keyring.
QString inDateiMeldung(const QString &was, bool mehrere)
{
    // The caller passes the grammatical subject in was; mehrere then picks both verb forms, "ist"
    // with "wird es" or "sind" with "werden sie". Two passwords are joined with "und" by the
    // caller and need true. The four values go into one arg() call, so a percent sign in the file
    // path is not taken for another placeholder.
    return QStringLiteral("Kein Schlüsselbund des Desktops ist erreichbar.\n\n%1 %2 deshalb jetzt in den "
                          "Einstellungen dieses Benutzers gespeichert, nicht im Klartext, in einer Datei, die nur Sie "
                          "lesen können:\n%3\n\nSobald der Schlüsselbund des Desktops Passwörter annimmt, %4 bei der "
                          "nächsten Anmeldung dorthin übernommen.")
        .arg(was, mehrere ? QStringLiteral("sind") : QStringLiteral("ist"), KordoSettings::getTzSettings()->fileName(),
             mehrere ? QStringLiteral("werden sie") : QStringLiteral("wird es"));
}

} // namespace

// The connection profiles dialog as the user drives it: profiles are added,
// renamed, removed and chosen; every profile is checked before anything is
// stored; the proxy settings and a trusted certificate go with them.
class TestDlgKordoEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once before all tests, and init() and cleanup() around each test
    // function. For a test with data they run around each row, so no row sees what an earlier one
    // stored.
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void firstOpenOffersStandardProfile();
    void storedProfilesAndSelection();
    void newProfileNames();
    void renameAndChoose();
    void renamedProfilesKeepWhatIsTheirs();
    void deleteAllStoresNothing();
    // QtTest pairs a slot ending in _data with the test of the same name without the ending. The
    // names must stay in step, and both have to be private slots to be found.
    void checksOnAccept_data();
    void checksOnAccept();
    void serverWithPortCountsAsAnotherServer();
    void serverNamesAsTyped_data();
    void serverNamesAsTyped();
    void customerNumberOutOfRange_data();
    void customerNumberOutOfRange();
    void passwordsStoredScrambled();
    void proxyStoredEvenWhenOff();
    void trustedCertificateShownAndRemoved();
    void cancelDiscardsEverything();
    void acceptedByKeyAndDoubleClick_data();
    void acceptedByKeyAndDoubleClick();
    void unreadablePasswordsKeptOnSave_data();
    void unreadablePasswordsKeptOnSave();
    void unreadablePasswordAskedBeforeLogIn_data();
    void unreadablePasswordAskedBeforeLogIn();

private:
    // Types through key events instead of calling setText(), so the field's input checks and its
    // signals for edited text act as they do for a user. The old text is selected and deleted
    // first; an empty text therefore just leaves the field empty, which checksOnAccept() uses for
    // missing values.
    static void ersetze(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        feld->selectAll();
        if (!feld->text().isEmpty())
            QTest::keyClick(feld, Qt::Key_Backspace);
        WidgetEingabe::tippe(feld, text);
    }
    static void klicke(QDialog &d, const char *name) { QTest::mouseClick(kind<QPushButton>(d, name), Qt::LeftButton); }
    // Writes straight to the store, past the dialog and its checks, so call it before the dialog
    // is constructed. A failing QVERIFY returns from this helper only; the test is marked as
    // failed but its function runs on.
    static void speichere(const QList<Profil> &profile, const QString &aktuell)
    {
        for (const Profil &p : profile)
            QVERIFY(KordoSettings::instance()->setProfil(p));
        // An empty name leaves the current profile as it is. unreadablePasswordAskedBeforeLogIn()
        // needs this, because it chooses the profile only after it has changed the stored
        // passwords.
        if (!aktuell.isEmpty())
            KordoSettings::instance()->setAktuellesProfil(aktuell);
    }
    // Gives the names in the order of the list widget. That can differ from the order of
    // gespeichert(): a new profile is appended to the list, while the store has an order of its
    // own.
    static QStringList zeilen(QDialog &d)
    {
        QStringList liste;
        auto *list = kind<QListWidget>(d, "ListWidget");
        for (int i = 0; i < list->count(); ++i)
            liste << list->item(i)->text();
        return liste;
    }

    // The messages of the current test or data row, in the order they came up. init() empties it,
    // so its size is the number of messages a user would have had to close.
    QList<TzMeldung::Box> m_boxen;
};

void TestDlgKordoEinstellungen::initTestCase()
{
    // The product is set before the settings object is fetched for the first time, so that it is
    // not created under another product.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    KordoSettings::instance();
}

void TestDlgKordoEinstellungen::init()
{
    // Rows of checksOnAccept() switch this on, and the flag is global; without the reset the
    // duplicate check of later tests would be off.
    Tz::setTzOfficeForTesting(false);
    m_boxen.clear();
    // Answers each message with its escape button, as if the user had dismissed it. Without the
    // hook a modal message would wait for a click that no test sends.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
    KordoSettings *settings = KordoSettings::instance();
    // Profiles first, then the name of the current one: a leftover name would match no profile,
    // and the dialog would open without a selection, as storedProfilesAndSelection() shows.
    settings->removeAlleProfile();
    settings->setAktuellesProfil(QString());
    TzSettings *store = KordoSettings::getTzSettings();
    // removeAlleProfile() is not relied on for the proxy values, so they are removed by key.
    // form() expects port 1080 and proxyStoredEvenWhenOff() an unchecked proxy group; both would
    // fail on what another test has saved.
    for (const char *key : {"Profile", "IsProxy", "ProxyServer", "ProxyPort", "ProxyUser", "ProxyPassword"})
        store->remove(QLatin1String(key));
}

void TestDlgKordoEinstellungen::cleanup()
{
    // The hook captures this test object, so it must not stay installed. QtTest calls cleanup()
    // after a failed test as well.
    TzMeldung::setBoxHook({});
}

void TestDlgKordoEinstellungen::form()
{
    // The port is part of the server text. The dialog is not shown in this test: title, size,
    // texts and defaults are expected to be in place after the constructor.
    speichere({profil("Haus", 4711, "geheim", "pelmora.example:9229")}, "Haus");
    DlgKordoEinstellungen d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Verbindungen"));
    QCOMPARE(d.size(), QSize(522, 471));
    // Copies of a QIcon share its cacheKey(), so equal keys mean that the dialog uses the icon
    // Tz::getIcon() returns. Comparing the pictures is not needed.
    QCOMPARE(d.windowIcon().cacheKey(), Tz::getIcon(Tz::IconPelmora).cacheKey());
    QCOMPARE(kind<QGroupBox>(d, "groupBox")->title(), QStringLiteral("Profile"));
    QCOMPARE(kind<QGroupBox>(d, "Group_profil")->title(), QStringLiteral("Profileinstellungen"));
    auto *proxy = kind<QGroupBox>(d, "GroupBox_proxy");
    QCOMPARE(proxy->title(), QStringLiteral("Internetverbindung &über Proxyserver"));
    QVERIFY(proxy->isCheckable());
    QCOMPARE(kind<QPushButton>(d, "But_neu")->text(), QStringLiteral("&Neu"));
    QCOMPARE(kind<QPushButton>(d, "But_loeschen")->text(), QStringLiteral("&Löschen"));
    QCOMPARE(kind<QPushButton>(d, "But_ok")->icon().cacheKey(), Tz::getIcon(Tz::IconOk).cacheKey());
    QVERIFY(kind<QPushButton>(d, "But_ok")->isDefault());
    QCOMPARE(kind<QLineEdit>(d, "Lineed_passwort")->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(kind<QLineEdit>(d, "Lineed_proxy_passwort")->echoMode(), QLineEdit::PasswordEchoOnEdit);
    auto *port = kind<QSpinBox>(d, "Spin_proxy_port");
    QCOMPARE(port->minimum(), 1);
    QCOMPARE(port->maximum(), 9999);
    // The default of the form, visible because init() has removed "ProxyPort" from the store.
    QCOMPARE(port->value(), 1080);
    // The buddy is the field that gets the focus when the label's shortcut is pressed; a field
    // renamed in the form can lose that link without any other visible sign.
    QCOMPARE(kind<QLabel>(d, "label_3")->buddy(), kind<QWidget>(d, "Lineed_server"));

    // The customer number takes digits only; the server is taken as typed,
    // and checked on "OK" (serverNamesAsTyped).
    auto *kundennummer = kind<QLineEdit>(d, "Lineed_kundennummer");
    ersetze(kundennummer, QStringLiteral("12a3"));
    QCOMPARE(kundennummer->text(), QStringLiteral("123"));
    auto *server = kind<QLineEdit>(d, "Lineed_server");
    ersetze(server, QStringLiteral("host name"));
    QCOMPARE(server->text(), QStringLiteral("host name"));
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordoeinstellungen"));
}

void TestDlgKordoEinstellungen::firstOpenOffersStandardProfile()
{
    // With nothing stored, the dialog offers one ready-made profile instead of an empty list. Its
    // name is already filled in and the focus waits in the server field.
    // passwordsStoredScrambled() builds on this profile.
    DlgKordoEinstellungen d;
    zeige(d);
    QCOMPARE(zeilen(d), QStringList{"Standardprofil"});
    QCOMPARE(kind<QLineEdit>(d, "Lineed_profilname")->text(), QStringLiteral("Standardprofil"));
    QVERIFY(kind<QCheckBox>(d, "Check_ssl")->isChecked());
    QVERIFY(kind<QGroupBox>(d, "Group_profil")->isEnabled());
    QCOMPARE(d.focusWidget(), kind<QWidget>(d, "Lineed_server"));
    QVERIFY(kind<QLineEdit>(d, "Lineed_kundennummer")->text().isEmpty());
}

void TestDlgKordoEinstellungen::storedProfilesAndSelection()
{
    // The two profiles differ in each field, TLS flag included, so a field that is not refreshed
    // when the selection changes still shows the other profile's value. "B" is current, so row 1
    // has to be selected at the start.
    speichere({profil("A", 1, "pa", "a.example", false), profil("B", 2, "pb", "b.example:8228", true)}, "B");
    {
        // The block ends the first dialog before the stored choice changes. The second one then
        // reads "Weg", finds no such profile and opens with row -1 and its profile fields
        // disabled.
        DlgKordoEinstellungen d;
        QCOMPARE(zeilen(d), (QStringList{"A", "B"}));
        QCOMPARE(kind<QListWidget>(d, "ListWidget")->currentRow(), 1);
        QCOMPARE(kind<QLineEdit>(d, "Lineed_server")->text(), QStringLiteral("b.example:8228"));
        QCOMPARE(kind<QLineEdit>(d, "Lineed_kundennummer")->text(), QStringLiteral("2"));
        QCOMPARE(kind<QLineEdit>(d, "Lineed_passwort")->text(), QStringLiteral("pb"));
        kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
        QCOMPARE(kind<QLineEdit>(d, "Lineed_profilname")->text(), QStringLiteral("A"));
        QVERIFY(!kind<QCheckBox>(d, "Check_ssl")->isChecked());
    }
    // A stored name that matches no profile leaves the list without a choice.
    KordoSettings::instance()->setAktuellesProfil(QStringLiteral("Weg"));
    DlgKordoEinstellungen d;
    QCOMPARE(kind<QListWidget>(d, "ListWidget")->currentRow(), -1);
    QVERIFY(!kind<QGroupBox>(d, "Group_profil")->isEnabled());
}

void TestDlgKordoEinstellungen::newProfileNames()
{
    speichere({profil("A", 1, "pa", "a.example")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    // With one profile in the list the first new one is called "Neues Profil 1" and the next
    // "Neues Profil 2"; with an empty list the name has no number, as checked at the end.
    klicke(d, "But_neu");
    QCOMPARE(zeilen(d), (QStringList{"A", "Neues Profil 1"}));
    auto *name = kind<QLineEdit>(d, "Lineed_profilname");
    QCOMPARE(name->text(), QStringLiteral("Neues Profil 1"));
    QCOMPARE(d.focusWidget(), static_cast<QWidget *>(name));
    // The whole name is selected and has the focus, so the user's first key replaces the
    // suggestion.
    QCOMPARE(name->selectedText(), name->text());
    klicke(d, "But_neu");
    QCOMPARE(zeilen(d).last(), QStringLiteral("Neues Profil 2"));

    // After deleting them all, a new one has no number.
    while (kind<QListWidget>(d, "ListWidget")->count() > 0) {
        // Selecting row 0 before each click makes sure that a profile is chosen for deletion. The
        // loop ends only because each click takes one row away.
        kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
        klicke(d, "But_loeschen");
    }
    klicke(d, "But_neu");
    QCOMPARE(zeilen(d), QStringList{"Neues Profil"});
    QVERIFY(kind<QCheckBox>(d, "Check_ssl")->isChecked());
}

void TestDlgKordoEinstellungen::renameAndChoose()
{
    speichere({profil("A", 1, "pa", "a.example", true, Fingerprint), profil("B", 2, "pb", "b.example")}, "B");
    DlgKordoEinstellungen d;
    zeige(d);
    kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
    // The list follows the name while it is typed, already without the blanks around it.
    ersetze(kind<QLineEdit>(d, "Lineed_profilname"), QStringLiteral("  Zentrale  "));
    QCOMPARE(zeilen(d), (QStringList{"Zentrale", "B"}));
    ersetze(kind<QLineEdit>(d, "Lineed_server"), QStringLiteral("zentrale.example:9229"));
    // "A" was stored with TLS on, so this click switches it off; the expected line for "Zentrale"
    // therefore has "-" where the others have "SSL".
    QTest::mouseClick(kind<QCheckBox>(d, "Check_ssl"), Qt::LeftButton);

    // The form has one set of fields for all profiles. Moving to a new profile must first put the
    // edits of the old one into the dialog's list, or the changes to "Zentrale" would be lost
    // here.
    klicke(d, "But_neu");
    ersetze(kind<QLineEdit>(d, "Lineed_profilname"), QStringLiteral("Filiale"));
    ersetze(kind<QLineEdit>(d, "Lineed_server"), QStringLiteral("filiale.example"));
    ersetze(kind<QLineEdit>(d, "Lineed_kundennummer"), QStringLiteral("33"));
    // Blanks around a password belong to it and must survive, unlike those around a name. The
    // expected line contains "| mit Blank |".
    ersetze(kind<QLineEdit>(d, "Lineed_passwort"), QStringLiteral(" mit Blank "));
    // The profile selected at confirmation becomes the current one.
    kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Without a keyring the passwords stored under a new name go to the
    // file, which the user reads once; "B" lay there already.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, inDateiMeldung(QStringLiteral("Das Passwort des Verbindungsprofils „Zentrale“ und "
                                                                 "das Passwort des Verbindungsprofils „Filiale“"),
                                                  true));

    // The renamed profile keeps its trusted certificate.
    QCOMPARE(gespeichert(), (QStringList{"B|2|pb|b.example|SSL|", "Filiale|33| mit Blank |filiale.example|SSL|",
                                         "Zentrale|1|pa|zentrale.example:9229|-|" + Fingerprint}));
    // "B" was current when the dialog opened. The choice must be saved under the new name, since
    // "A" no longer exists.
    QCOMPARE(KordoSettings::instance()->getAktuellesProfilName(), QStringLiteral("Zentrale"));
    QCOMPARE(KordoSettings::instance()->getGespeichertesProfil(), QStringLiteral("Zentrale"));
}

// Baskets, the crash copy, send records, the orders known as the client's
// own and the words kept for a customer are stored in a profile's name: a renamed profile keeps
// them, two profiles that swap their names swap them, and a profile of a
// name nobody renamed keeps its own.
void TestDlgKordoEinstellungen::renamedProfilesKeepWhatIsTheirs()
{
    using Besitzer = KordoSettings::WarenkorbBesitzer;
    KordoSettings *settings = KordoSettings::instance();
    TzSettings *store = KordoSettings::getTzSettings();
    // init() does not clear these groups. They are removed here and again at the end, because a
    // failed check leaves the function before it reaches the end.
    for (const char *gruppe : {"Warenkorb", "WarenkorbBesitzer", "WarenkorbSicherung", "Versandvermerk", "EigeneBelege",
                              "Versandhinweis"})
        store->remove(QLatin1String(gruppe));
    speichere({profil("A", 1, "pa", "a.example"), profil("B", 2, "pb", "b.example"),
               profil("C", 3, "pc", "c.example")},
              "A");
    const QList<KordoSettings::Warenkorbeintrag> zeilen{ {QVariant(4711), Menge(2)} };
    // An owner is a profile name together with a customer number. The dialog swaps the names but
    // not the numbers, so the number tells whose basket it is: "Lager" starts as A/1 and has to
    // end as B/1, "Filiale" goes from B/2 to A/2, and "Werkstatt" stays C/3.
    const Besitzer a{QStringLiteral("A"), 1};
    const Besitzer b{QStringLiteral("B"), 2};
    const Besitzer c{QStringLiteral("C"), 3};
    QVERIFY(settings->setWarenkorb(QStringLiteral("Lager"), zeilen, nullptr, &a));
    QVERIFY(settings->setWarenkorb(QStringLiteral("Filiale"), zeilen, nullptr, &b));
    QVERIFY(settings->setWarenkorb(QStringLiteral("Werkstatt"), zeilen, nullptr, &c));
    settings->setWarenkorbSicherung({ {QStringLiteral("Offen"), zeilen} }, &a);
    // No owner is passed here. The record takes it from the current profile, which is "A" with
    // customer 1 at this point, so it has to be created before the dialog renames anything.
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, QStringLiteral("Lager"));
    vermerk.addZeile(4711, QStringLiteral("OC90"), Menge(2));
    // Starts the send and then leaves its outcome unknown. Such a record matters after a rename,
    // because the user still has to find out under the new name whether the order arrived.
    vermerk.beginne(true);
    vermerk.setUnbekannt(QStringLiteral("Zeitüberschreitung"));
    KordoVersandVermerk::merkeEigene(QStringLiteral("A"), 1, {7, 8});
    KordoVersandVermerk::merkeEigene(QStringLiteral("B"), 2, {9});
    KordoVersandVermerk::merkeEigene(QStringLiteral("C"), 3, {10});
    KordoVersandVermerk::merkeHinweis(QStringLiteral("A"), 1, QStringLiteral("für A"));
    KordoVersandVermerk::merkeHinweis(QStringLiteral("C"), 3, QStringLiteral("für C"));

    DlgKordoEinstellungen d;
    zeige(d);
    auto *liste = kind<QListWidget>(d, "ListWidget");
    // After the first rename both rows are called "B" for a moment. That is allowed, since names
    // are compared only on "OK"; by then the list reads B, A, C. Renaming must not go through the
    // store one profile at a time, or the second name would overwrite the first.
    liste->setCurrentRow(0);
    ersetze(kind<QLineEdit>(d, "Lineed_profilname"), QStringLiteral("B"));
    liste->setCurrentRow(1);
    ersetze(kind<QLineEdit>(d, "Lineed_profilname"), QStringLiteral("A"));
    // Row 0 is the former "A", now "B". It becomes the current profile, which the check with
    // gehoertZu() below depends on.
    liste->setCurrentRow(0);
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // Joins name and number as "B/1", so that one comparison covers the whole owner.
    auto besitzer = [settings](const QString &korb) {
        const Besitzer gelesen = settings->getWarenkorbBesitzer(korb);
        return gelesen.profil + QLatin1Char('/') + QString::number(gelesen.kunde);
    };
    QCOMPARE(besitzer(QStringLiteral("Lager")), QStringLiteral("B/1"));
    QCOMPARE(besitzer(QStringLiteral("Filiale")), QStringLiteral("A/2"));
    QCOMPARE(besitzer(QStringLiteral("Werkstatt")), QStringLiteral("C/3"));
    QCOMPARE(settings->getWarenkorb(QStringLiteral("Lager")), zeilen);
    // The copy a crash leaves comes back as the renamed profile's basket.
    const QStringList genommen = settings->uebernimmWarenkorbSicherung();
    QCOMPARE(genommen, QStringList{QStringLiteral("Offen")});
    QCOMPARE(besitzer(QStringLiteral("Offen")), QStringLiteral("B/1"));
    QCOMPARE(settings->getWarenkorb(QStringLiteral("Offen")), zeilen);

    const KordoVersandVermerk gelesen = KordoVersandVermerk::get(vermerk.getId());
    QCOMPARE(gelesen.getProfil(), QStringLiteral("B"));
    QCOMPARE(gelesen.getKunde(), 1);
    QVERIFY(gelesen.isUnbekannt());
    QVERIFY(gelesen.gehoertZu(settings->getAktuellesProfil()));
    QCOMPARE(KordoVersandVermerk::getEigene(QStringLiteral("B"), 1), (QSet<int>{7, 8}));
    QCOMPARE(KordoVersandVermerk::getEigene(QStringLiteral("A"), 2), QSet<int>{9});
    QCOMPARE(KordoVersandVermerk::getEigene(QStringLiteral("C"), 3), QSet<int>{10});
    // The old pairs of name and number must be empty: the entries have moved and were not just
    // copied.
    QVERIFY(KordoVersandVermerk::getEigene(QStringLiteral("A"), 1).isEmpty());
    QVERIFY(KordoVersandVermerk::getEigene(QStringLiteral("B"), 2).isEmpty());
    // A word kept for the customer of a profile reaches it under its new name.
    QCOMPARE(KordoVersandVermerk::getHinweise(QStringLiteral("B"), 1), QStringList{ QStringLiteral("für A") });
    QVERIFY(KordoVersandVermerk::getHinweise(QStringLiteral("A"), 1).isEmpty());
    QCOMPARE(KordoVersandVermerk::getHinweise(QStringLiteral("C"), 3), QStringList{ QStringLiteral("für C") });
    for (const char *gruppe : {"Warenkorb", "WarenkorbBesitzer", "WarenkorbSicherung", "Versandvermerk", "EigeneBelege",
                              "Versandhinweis"})
        store->remove(QLatin1String(gruppe));
}

void TestDlgKordoEinstellungen::deleteAllStoresNothing()
{
    speichere({profil("A", 1, "pa", "a.example")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    // "A" is the current profile and so already selected; the click needs no selection first.
    klicke(d, "But_loeschen");
    QVERIFY(zeilen(d).isEmpty());
    QVERIFY(!kind<QGroupBox>(d, "Group_profil")->isEnabled());
    QVERIFY(kind<QLineEdit>(d, "Lineed_profilname")->text().isEmpty());
    QVERIFY(kind<QLineEdit>(d, "Lineed_server")->text().isEmpty());
    // Without a profile the box is cleared, while a new profile starts with it checked. An empty
    // form must not look like a profile with TLS.
    QVERIFY(!kind<QCheckBox>(d, "Check_ssl")->isChecked());
    // An empty list passes the checks, because they look at profiles and there is none. Saving it
    // must also remove "A" from the store.
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(gespeichert().isEmpty());
    // No profile is current any more: nothing goes out in the name of "A".
    QCOMPARE(KordoSettings::instance()->getGespeichertesProfil(), QString());
    QCOMPARE(KordoSettings::instance()->getAktuellesProfilName(), QString());
    QVERIFY(KordoSettings::instance()->getAktuellesProfil().server.isEmpty());
}

// Each row lists the profiles to enter, the one message expected, and the list row and field where
// the user must land. The first row has two faults and fixes the order: the missing name is
// reported before the missing password.
void TestDlgKordoEinstellungen::checksOnAccept_data()
{
    QTest::addColumn<QList<Profil>>("profile");
    QTest::addColumn<bool>("tzOffice");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("feld");

    const Profil gut = profil("Gut", 1, "pw", "s.example");
    QTest::newRow("empty name, empty password: name first")
        << QList<Profil>{gut, profil("", 2, "", "s.example")} << false
        << "Es muss ein Name für das Profil eingetragen werden." << 1 << "Lineed_profilname";
    // The dialog removes blanks around a name before it checks it, so three blanks count as no
    // name.
    QTest::newRow("blank name held as empty")
        << QList<Profil>{profil("   ", 2, "pw", "s.example")} << false
        << "Es muss ein Name für das Profil eingetragen werden." << 0 << "Lineed_profilname";
    QTest::newRow("same name") << QList<Profil>{gut, profil("Gut", 2, "pw", "t.example")} << false
                               << "Es können keine identischen Namen für die Profile verwendet werden." << 1
                               << "Lineed_profilname";
    QTest::newRow("slash in name") << QList<Profil>{profil("A/B", 2, "pw", "t.example")} << false
                                   << "Der Name \"A/B\" darf die Zeichen \"/\" und \"\\\" nicht enthalten." << 0
                                   << "Lineed_profilname";
    QTest::newRow("empty server")
        << QList<Profil>{profil("X", 2, "pw", " ")} << false
        << "Es muss ein Hostname oder eine IP-Adresse für den Server eingetragen werden." << 0 << "Lineed_server";
    QTest::newRow("customer number 0")
        << QList<Profil>{gut, profil("X", 0, "pw", "s.example")} << false
        << "Leere Kundennummern sind für die Zugangsdaten nicht erlaubt." << 1 << "Lineed_kundennummer";
    QTest::newRow("same server and customer")
        << QList<Profil>{gut, profil("X", 1, "pw", "s.example")} << false
        << "Es können keine identischen Kundennummern für zwei unterschiedliche Profile eingetragen werden, die "
           "auf den selben Server zugreifen."
        << 1 << "Lineed_kundennummer";
    // The same clash as in the row before, but with the in-house flag set it is allowed. The empty
    // password gives the dialog something to report after it; with a password it would accept the
    // input and there would be no message to compare.
    QTest::newRow("same server and customer, in-house: password checked next")
        << QList<Profil>{gut, profil("X", 1, "", "s.example")} << true
        << "Leere Passwörter sind für die Zugangsdaten nicht erlaubt." << 1 << "Lineed_passwort";
    // Customer number 3 differs from the 1 of the first profile, so the check for duplicates
    // passes and the password is the only fault.
    QTest::newRow("empty password") << QList<Profil>{gut, profil("X", 3, "", "s.example")} << false
                                    << "Leere Passwörter sind für die Zugangsdaten nicht erlaubt." << 1
                                    << "Lineed_passwort";
}

void TestDlgKordoEinstellungen::checksOnAccept()
{
    QFETCH(QList<Profil>, profile);
    QFETCH(bool, tzOffice);
    QFETCH(QString, meldung);
    QFETCH(int, zeile);
    QFETCH(QString, feld);

    Tz::setTzOfficeForTesting(tzOffice);
    // "Alt" and the proxy server "vorher" are the witnesses: both must still be in the store after
    // the refused "OK".
    speichere({profil("Alt", 9, "alt", "alt.example")}, "Alt");
    KordoSettings::instance()->setProxyServer(QStringLiteral("vorher"));
    DlgKordoEinstellungen d;
    zeige(d);
    // The dialog works on its own list: build the case through the form.
    klicke(d, "But_loeschen");
    // The dialog's list is empty now, so the first profile entered gets row 0 and the column zeile
    // can count from there. A customer number of 0 is entered as an empty field.
    for (const Profil &p : profile) {
        klicke(d, "But_neu");
        ersetze(kind<QLineEdit>(d, "Lineed_profilname"), p.name);
        ersetze(kind<QLineEdit>(d, "Lineed_server"), p.server);
        ersetze(kind<QLineEdit>(d, "Lineed_kundennummer"), p.kundennummer ? QString::number(p.kundennummer) : QString());
        ersetze(kind<QLineEdit>(d, "Lineed_passwort"), p.passwort);
    }
    // The proxy gets valid values that differ from the stored ones. It cannot cause the message,
    // and a save that stored the proxy before checking the profiles would be noticed below.
    kind<QGroupBox>(d, "GroupBox_proxy")->setChecked(true);
    ersetze(kind<QLineEdit>(d, "Lineed_proxy_server"), QStringLiteral("proxy.example"));
    klicke(d, "But_ok");

    // Exactly one message even when a profile has several faults: checking stops at the first.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
    QCOMPARE(m_boxen.first().text, meldung);
    QVERIFY(d.isVisible());
    QCOMPARE(kind<QListWidget>(d, "ListWidget")->currentRow(), zeile);
    QCOMPARE(d.focusWidget(), kind<QWidget>(d, qPrintable(feld)));
    // Nothing is stored, the proxy neither.
    QCOMPARE(gespeichert(), QStringList{"Alt|9|alt|alt.example|SSL|"});
    QCOMPARE(KordoSettings::instance()->getProxyServer(), QStringLiteral("vorher"));
    QVERIFY(!KordoSettings::instance()->isProxy());
}

void TestDlgKordoEinstellungen::serverWithPortCountsAsAnotherServer()
{
    // Both profiles use customer number 5. They are accepted because the server is compared as a
    // whole, port included: "s.example" and "s.example:9229" are two servers here.
    speichere({profil("A", 5, "pa", "s.example"), profil("B", 5, "pb", "s.example:9229")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    klicke(d, "But_ok");
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(gespeichert().size(), 2);
}

void TestDlgKordoEinstellungen::serverNamesAsTyped_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung"); // empty: taken
    QTest::addColumn<QString>("erwartet"); // the server or proxy stored

    const QString zeichen =
        QStringLiteral("Ein Servername darf nur die Zeichen A bis Z, 0 bis 9, Punkte und Minuszeichen beinhalten.");
    // 290 letters plus the 8 characters of ".example" make the 298 that the message names, above
    // its limit of 253.
    const QString lang = QString(290, QLatin1Char('k')) + QStringLiteral(".example");
    QTest::newRow("server with a blank") << "Lineed_server" << "pelmora .example"
                                         << "\"pelmora .example\" enthält ein Leerzeichen. " + zeichen << "";
    QTest::newRow("server as web address")
        << "Lineed_server" << "https://pelmora.example"
        << "\"https://pelmora.example\" ist eine Webadresse; hier steht nur der Name des Servers, ohne "
           "\"https://\". Bitte tragen Sie \"pelmora.example\" ein."
        << "";
    QTest::newRow("server of 298 characters")
        << "Lineed_server" << lang
        << "Der Servername ist 298 Zeichen lang; ein Servername hat höchstens 253 Zeichen." << "";
    // Blanks around the name are dropped when it is stored, though the field keeps them. A port is
    // allowed here but refused for the proxy, which has a separate field for it.
    QTest::newRow("server with port") << "Lineed_server" << " pelmora.example:9229 " << ""
                                      << "pelmora.example:9229";
    QTest::newRow("proxy with a blank") << "Lineed_proxy_server" << "proxy .example"
                                        << "\"proxy .example\" enthält ein Leerzeichen. " + zeichen << "";
    QTest::newRow("proxy with port")
        << "Lineed_proxy_server" << "proxy.example:3128"
        << "Der Port wird hier nicht hinter dem Servernamen angegeben, sondern in seinem eigenen Feld." << "";
    QTest::newRow("proxy") << "Lineed_proxy_server" << "proxy.example" << "" << "proxy.example";
}

// What the clerk types into a server field is what the field holds; "OK"
// takes it, or keeps the dialog open and says what is wrong, storing nothing.
void TestDlgKordoEinstellungen::serverNamesAsTyped()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(QString, erwartet);

    speichere({profil("A", 5, "pa", "s.example")}, "A");
    KordoSettings::instance()->setProxyServer(QStringLiteral("vorher"));
    DlgKordoEinstellungen d;
    zeige(d);
    // The proxy group has to be on for its fields to accept input. When the case is about the
    // server field, the proxy gets a valid name, so that a message can only come from the field
    // under test.
    kind<QGroupBox>(d, "GroupBox_proxy")->setChecked(true);
    if (feld != QLatin1String("Lineed_proxy_server"))
        ersetze(kind<QLineEdit>(d, "Lineed_proxy_server"), QStringLiteral("proxy.example"));
    auto *server = kind<QLineEdit>(d, qPrintable(feld));
    ersetze(server, eingabe);
    // The field must neither filter nor correct the input; otherwise the message on "OK" would
    // quote something the user did not type.
    QCOMPARE(server->text(), eingabe);
    klicke(d, "But_ok");

    const bool proxy = feld == QLatin1String("Lineed_proxy_server");
    if (meldung.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Only the field under test changes. For "server with port" the line is
        // "A|5|pa|pelmora.example:9229|SSL|" and the proxy is "proxy.example"; for "proxy" the
        // server stays "s.example".
        QCOMPARE(gespeichert(), QStringList{QStringLiteral("A|5|pa|%1|SSL|").arg(proxy ? QStringLiteral("s.example") : erwartet)});
        QCOMPARE(KordoSettings::instance()->getProxyServer(), proxy ? erwartet : QStringLiteral("proxy.example"));
        return;
    }
    QCOMPARE(m_boxen.size(), 1);
    WidgetEingabe::bildVonBox(m_boxen.first(), QStringLiteral("servername-") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Fehler"));
    QCOMPARE(m_boxen.first().text, meldung);
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget(), server);
    QCOMPARE(gespeichert(), QStringList{"A|5|pa|s.example|SSL|"});
    QCOMPARE(KordoSettings::instance()->getProxyServer(), QStringLiteral("vorher"));
}

void TestDlgKordoEinstellungen::customerNumberOutOfRange_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::newRow("zero") << "0";
    // One more than 2147483647, the largest value of a 32-bit int. It has to be treated as no
    // number at all and must not wrap around to a negative customer number.
    QTest::newRow("beyond 32 bits") << "2147483648";
}

void TestDlgKordoEinstellungen::customerNumberOutOfRange()
{
    QFETCH(QString, eingabe);
    speichere({profil("A", 5, "pa", "s.example"), profil("B", 6, "pb", "t.example")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    ersetze(kind<QLineEdit>(d, "Lineed_kundennummer"), eingabe);
    auto *liste = kind<QListWidget>(d, "ListWidget");
    // Going to the other profile and back makes the dialog store the number in its list and fill
    // the field from there again.
    liste->setCurrentRow(1);
    liste->setCurrentRow(0);
    // Held as 0, so shown empty when the profile is selected again.
    QVERIFY(kind<QLineEdit>(d, "Lineed_kundennummer")->text().isEmpty());
    klicke(d, "But_ok");
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Leere Kundennummern sind für die Zugangsdaten nicht erlaubt."));
}

void TestDlgKordoEinstellungen::passwordsStoredScrambled()
{
    DlgKordoEinstellungen d;
    zeige(d);
    ersetze(kind<QLineEdit>(d, "Lineed_server"), QStringLiteral("s.example"));
    ersetze(kind<QLineEdit>(d, "Lineed_kundennummer"), QStringLiteral("17"));
    ersetze(kind<QLineEdit>(d, "Lineed_passwort"), QStringLiteral("Kennwort42"));
    // The group must be checked before the password is typed, since an unchecked group box
    // disables the fields in it.
    kind<QGroupBox>(d, "GroupBox_proxy")->setChecked(true);
    ersetze(kind<QLineEdit>(d, "Lineed_proxy_passwort"), QStringLiteral("Proxygeheim"));
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Two passwords go to the file, but the user gets a single message that names both.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, inDateiMeldung(QStringLiteral("Das Passwort des Verbindungsprofils "
                                                                 "„Standardprofil“ und das Passwort des Proxyservers"),
                                                  true));
    KordoSettings::getTzSettings()->sync();

    // Neither password stands in the settings file; both read back plain.
    QFile datei(KordoSettings::getTzSettings()->fileName());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    // Finding the profile name proves that the right file was read and that it has been written.
    // Without this the two checks for missing passwords would also pass on an empty file.
    QVERIFY(inhalt.contains("Standardprofil"));
    QVERIFY(!inhalt.contains("Kennwort42"));
    QVERIFY(!inhalt.contains("Proxygeheim"));
    QCOMPARE(KordoSettings::instance()->getProfil(QStringLiteral("Standardprofil")).passwort,
             QStringLiteral("Kennwort42"));
    QCOMPARE(KordoSettings::instance()->getProxyPasswort(), QStringLiteral("Proxygeheim"));
    QCOMPARE(KordoSettings::instance()->getAktuellesProfilName(), QStringLiteral("Standardprofil"));
}

void TestDlgKordoEinstellungen::proxyStoredEvenWhenOff()
{
    speichere({profil("A", 5, "pa", "s.example")}, "A");
    {
        // The first dialog is closed and gone before the second one is built, so the second can
        // show only what was stored.
        DlgKordoEinstellungen d;
        zeige(d);
        auto *gruppe = kind<QGroupBox>(d, "GroupBox_proxy");
        QVERIFY(!gruppe->isChecked());
        // Switched on just to fill in the fields, then off again before "OK". The values must be
        // saved even so, to be there when the user turns the proxy on again.
        gruppe->setChecked(true);
        ersetze(kind<QLineEdit>(d, "Lineed_proxy_server"), QStringLiteral("proxy.example"));
        auto *port = kind<QSpinBox>(d, "Spin_proxy_port");
        // Different from the default 1080, so that a port that was not saved would show up.
        port->setValue(3128);
        ersetze(kind<QLineEdit>(d, "Lineed_proxy_benutzer"), QStringLiteral("nutzer"));
        gruppe->setChecked(false);
        klicke(d, "But_ok");
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(!settings->isProxy());
    QCOMPARE(settings->getProxyServer(), QStringLiteral("proxy.example"));
    QCOMPARE(settings->getProxyPort(), quint16(3128));
    QCOMPARE(settings->getProxyUser(), QStringLiteral("nutzer"));

    DlgKordoEinstellungen wieder;
    QVERIFY(!kind<QGroupBox>(wieder, "GroupBox_proxy")->isChecked());
    QCOMPARE(kind<QLineEdit>(wieder, "Lineed_proxy_server")->text(), QStringLiteral("proxy.example"));
    QCOMPARE(kind<QSpinBox>(wieder, "Spin_proxy_port")->value(), 3128);
}

void TestDlgKordoEinstellungen::trustedCertificateShownAndRemoved()
{
    speichere({profil("A", 1, "pa", "a.example", true, Fingerprint), profil("B", 2, "pb", "b.example")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    // "A" has a certificate and "B" has none, so changing the selection must update both the field
    // and the button.
    auto *anzeige = kind<QLineEdit>(d, "Lineed_zertifikat");
    auto *entfernen = kind<QPushButton>(d, "But_zertifikat_entfernen");
    QVERIFY(anzeige->isReadOnly());
    QCOMPARE(anzeige->text(), QStringLiteral("0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9:"
                                             "0A:1B:2C:3D:4E:5F:60:71:82:93:A4:B5:C6:D7:E8:F9"));
    QVERIFY(entfernen->isEnabled());
    kind<QListWidget>(d, "ListWidget")->setCurrentRow(1);
    QVERIFY(anzeige->text().isEmpty());
    QVERIFY(!entfernen->isEnabled());

    kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
    QTest::mouseClick(entfernen, Qt::LeftButton);
    QVERIFY(anzeige->text().isEmpty());
    QVERIFY(!entfernen->isEnabled());
    // Until confirmation the store still trusts it.
    QCOMPARE(KordoSettings::instance()->getProfil(QStringLiteral("A")).zertifikat, Fingerprint);
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(KordoSettings::instance()->getProfil(QStringLiteral("A")).zertifikat.isEmpty());
    // The current profile is asked for separately, because connections use it: it must not go on
    // trusting the certificate after the stored profile has lost it.
    QVERIFY(KordoSettings::instance()->getAktuellesProfil().zertifikat.isEmpty());
}

void TestDlgKordoEinstellungen::cancelDiscardsEverything()
{
    speichere({profil("A", 1, "pa", "a.example", true, Fingerprint), profil("B", 2, "pb", "b.example")}, "A");
    const QStringList vorher = gespeichert();
    DlgKordoEinstellungen d;
    // The edits are made while the dialog runs, and Escape ends it. They touch the certificate, a
    // name, the list itself and the proxy, so a value written to the store too early shows up in
    // the comparison afterwards.
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&] {
        QTest::mouseClick(kind<QPushButton>(d, "But_zertifikat_entfernen"), Qt::LeftButton);
        ersetze(kind<QLineEdit>(d, "Lineed_profilname"), QStringLiteral("Neu"));
        kind<QListWidget>(d, "ListWidget")->setCurrentRow(1);
        QTest::mouseClick(kind<QPushButton>(d, "But_loeschen"), Qt::LeftButton);
        kind<QGroupBox>(d, "GroupBox_proxy")->setChecked(true);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QCOMPARE(gespeichert(), vorher);
    QVERIFY(!KordoSettings::instance()->isProxy());
    QCOMPARE(KordoSettings::instance()->getAktuellesProfilName(), QStringLiteral("A"));
}

void TestDlgKordoEinstellungen::acceptedByKeyAndDoubleClick_data()
{
    QTest::addColumn<bool>("doppelklick");
    QTest::newRow("Ctrl+Return") << false;
    QTest::newRow("double click on a profile") << true;
}

void TestDlgKordoEinstellungen::acceptedByKeyAndDoubleClick()
{
    QFETCH(bool, doppelklick);
    speichere({profil("A", 1, "pa", "a.example"), profil("B", 2, "pb", "b.example")}, "A");
    DlgKordoEinstellungen d;
    zeige(d);
    auto *liste = kind<QListWidget>(d, "ListWidget");
    if (doppelklick) {
        // visualItemRect() gives coordinates within the viewport, so the clicks must go to the
        // viewport and not to the list widget. The single click selects "B", the double click
        // accepts it.
        const QPoint punkt = liste->visualItemRect(liste->item(1)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
    } else {
        liste->setCurrentRow(1);
        // Sent to the dialog and not to a field, so the shortcut has to work for the window as a
        // whole. "A" was current before; finding "B" afterwards shows that the choice was saved.
        QTest::keyClick(&d, Qt::Key_Return, Qt::ControlModifier);
    }
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(KordoSettings::instance()->getAktuellesProfilName(), QStringLiteral("B"));
}

void TestDlgKordoEinstellungen::unreadablePasswordsKeptOnSave_data()
{
    QTest::addColumn<QString>("profilNeu");
    // An empty string means that the user leaves this field alone.
    QTest::addColumn<QString>("proxyNeu");
    QTest::newRow("nothing typed") << QString() << QString();
    QTest::newRow("log-in password typed again") << QStringLiteral("neu-1") << QString();
    QTest::newRow("new proxy password") << QString() << QStringLiteral("proxy-neu");
}

// Started where the keyring that holds the passwords cannot be reached: the
// fields say that a password is stored, and saving keeps it.
void TestDlgKordoEinstellungen::unreadablePasswordsKeptOnSave()
{
    QFETCH(QString, profilNeu);
    QFETCH(QString, proxyNeu);
    speichere({ profil("A", 1, "pa", "a.example"), profil("B", 2, "pb", "b.example") }, "A");
    TzSettings *store = KordoSettings::getTzSettings();
    // Replaces the readable password of "A" with a reference, directly in the store. This must
    // come after speichere(), which would write a real password over it, and before the dialog is
    // built. "B" keeps its password as the readable counterpart.
    store->setString(QStringLiteral("Profiles/A/Passwort"), referenz(QStringLiteral("Profiles/A/Passwort")));
    KordoSettings::instance()->setProxy(true);
    KordoSettings::instance()->setProxyServer(QStringLiteral("proxy.example"));
    store->setString(QStringLiteral("ProxyPassword"), referenz(QStringLiteral("ProxyPassword")));

    DlgKordoEinstellungen d;
    zeige(d);
    auto *passwort = kind<QLineEdit>(d, "Lineed_passwort");
    auto *proxyPasswort = kind<QLineEdit>(d, "Lineed_proxy_passwort");
    const QString hinweis = QStringLiteral("gespeichert, nicht lesbar");
    // An empty field alone would look as if no password had been set. The placeholder says that
    // there is one, and the tooltip gives the reason why it cannot be shown.
    for (QLineEdit *feld : { passwort, proxyPasswort }) {
        QVERIFY(feld->text().isEmpty());
        QCOMPARE(feld->placeholderText(), hinweis);
        QVERIFY2(feld->toolTip().contains(QStringLiteral("Kein Schlüsselbund des Desktops ist erreichbar.")),
                 qPrintable(feld->toolTip()));
    }
    // A profile whose password was read shows it as before.
    kind<QListWidget>(d, "ListWidget")->setCurrentRow(1);
    QCOMPARE(passwort->text(), QStringLiteral("pb"));
    QVERIFY(passwort->placeholderText().isEmpty());
    // The notice belongs to the profile, not to the field, so it must come back together with "A".
    kind<QListWidget>(d, "ListWidget")->setCurrentRow(0);
    QCOMPARE(passwort->placeholderText(), hinweis);
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordoeinstellungen_unlesbar"));

    if (!profilNeu.isEmpty())
        ersetze(passwort, profilNeu);
    if (!proxyNeu.isEmpty())
        ersetze(proxyPasswort, proxyNeu);
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // What was typed now goes to the file, which the user reads once.
    if (profilNeu.isEmpty() && proxyNeu.isEmpty())
        QCOMPARE(m_boxen.size(), 0);
    else if (profilNeu.isEmpty())
        QCOMPARE(m_boxen.value(0).text, inDateiMeldung(QStringLiteral("Das Passwort des Proxyservers"), false));
    else
        QCOMPARE(m_boxen.value(0).text,
                 inDateiMeldung(QStringLiteral("Das Passwort des Verbindungsprofils „A“"), false));
    // value(0) gives an empty box if none was recorded, so a missing message fails the comparison
    // above instead of reading past the end of the list. This line rules out a second message.
    QVERIFY(m_boxen.size() <= 1);

    QVERIFY(KordoSettings::instance()->isProxy());
    if (proxyNeu.isEmpty()) {
        // An untouched field is empty, and the save must not take that for an empty password: the
        // reference has to remain exactly as it was. A password that was typed replaces it,
        // scrambled in the store and plain through the getter.
        QCOMPARE(roh(QStringLiteral("ProxyPassword")), referenz(QStringLiteral("ProxyPassword")));
    } else {
        QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("ProxyPassword"))));
        QCOMPARE(KordoSettings::instance()->getProxyPasswort(), proxyNeu);
    }
    if (profilNeu.isEmpty()) {
        QCOMPARE(roh(QStringLiteral("Profiles/A/Passwort")), referenz(QStringLiteral("Profiles/A/Passwort")));
    } else {
        QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("Profiles/A/Passwort"))));
        QCOMPARE(KordoSettings::instance()->getProfil(QStringLiteral("A")).passwort, profilNeu);
    }
    // "B" was readable and not edited, and saving the profiles must leave it that way.
    QCOMPARE(KordoSettings::instance()->getProfil(QStringLiteral("B")).passwort, QStringLiteral("pb"));
}

void TestDlgKordoEinstellungen::unreadablePasswordAskedBeforeLogIn_data()
{
    QTest::addColumn<bool>("profilUnlesbar");
    QTest::addColumn<bool>("proxyUnlesbar");
    QTest::addColumn<QStringList>("eingaben"); // one per question; null: cancelled
    QTest::addColumn<bool>("ergebnis");
    QTest::newRow("both readable: no question") << false << false << QStringList() << true;
    QTest::newRow("log-in password typed") << true << false << QStringList{ "getippt" } << true;
    // One null entry stands for a question that is cancelled, whereas an empty list stands for no
    // question. The length of the list is also the number of questions expected.
    QTest::newRow("log-in password question cancelled") << true << false << QStringList{ QString() } << false;
    QTest::newRow("proxy password typed") << false << true << QStringList{ "proxy-getippt" } << true;
    // The order of the entries matters: the log-in password is asked for first, the proxy password
    // second.
    QTest::newRow("both typed") << true << true << QStringList{ "getippt", "proxy-getippt" } << true;
}

void TestDlgKordoEinstellungen::unreadablePasswordAskedBeforeLogIn()
{
    QFETCH(bool, profilUnlesbar);
    QFETCH(bool, proxyUnlesbar);
    QFETCH(QStringList, eingaben);
    QFETCH(bool, ergebnis);
    KordoSettings *settings = KordoSettings::instance();
    speichere({ profil("A", 1, "pa", "a.example") }, QString());
    settings->setProxy(true);
    settings->setProxyServer(QStringLiteral("proxy.example"));
    settings->setProxyUser(QStringLiteral("nutzer"));
    // Stored readable first; a reference replaces it only in the rows that ask for one, so in the
    // others "proxy-pa" has to come back unchanged.
    settings->setProxyPasswort(QStringLiteral("proxy-pa"));
    TzSettings *store = KordoSettings::getTzSettings();
    if (profilUnlesbar)
        store->setString(QStringLiteral("Profiles/A/Passwort"), referenz(QStringLiteral("Profiles/A/Passwort")));
    if (proxyUnlesbar)
        store->setString(QStringLiteral("ProxyPassword"), referenz(QStringLiteral("ProxyPassword")));
    // Chosen last, when the references are already in the store. Chosen earlier, the profile could
    // still hold the password that was read before.
    settings->setAktuellesProfil(QStringLiteral("A"));

    QWidget fenster;
    QStringList fragen;
    QStringList offen = eingaben;
    // The call below does not return while a question is open, so the user's part is played from a
    // timer that fires in the event loop of the modal dialog.
    QTimer spieler;
    spieler.setInterval(5);
    connect(&spieler, &QTimer::timeout, this, [&]() {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // Ticks before the first question, or between two of them, find no visible dialog and do
        // nothing.
        if (!dialog || !dialog->isVisible())
            return;
        fragen << dialog->labelText();
        WidgetEingabe::bild(dialog, QStringLiteral("passwortfrage%1").arg(fragen.size()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Passwort"));
        QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
        // When the answers run out, an unexpected question gets a null string and is cancelled.
        // The test then fails on the number of questions instead of hanging.
        const QString eingabe = offen.isEmpty() ? QString() : offen.takeFirst();
        // isNull() and not isEmpty(): only a null string means cancel.
        if (eingabe.isNull()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *feld = dialog->findChild<QLineEdit *>();
        // Nothing typed yet: OK is off.
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // An empty password cannot be confirmed; after typing, the button must be on, or the click
        // below would have no effect and the dialog would stay open.
        QVERIFY(!ok->isEnabled());
        WidgetEingabe::tippe(feld, eingabe);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    spieler.start();
    QCOMPARE(DlgKordoEinstellungen::erfrageUnlesbarePasswoerter(&fenster), ergebnis);
    spieler.stop();

    QCOMPARE(fragen.size(), eingaben.size());
    const QString grund = QStringLiteral("Kein Schlüsselbund des Desktops ist erreichbar.");
    if (profilUnlesbar) {
        // The first question is the one about the profile, also when both are asked; the full text
        // is compared so that the promise about the stored password is covered too.
        QCOMPARE(fragen.first(), QStringLiteral("Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund gelesen "
                                                "werden. %1\n\nBitte geben Sie das Passwort des Verbindungsprofils "
                                                "„A“ ein. Es gilt, bis das Programm beendet wird; das gespeicherte "
                                                "Passwort bleibt erhalten.")
                                     .arg(grund));
    }
    if (proxyUnlesbar) {
        // Checked on the last question, which is the only one when just the proxy password is
        // unreadable.
        QVERIFY2(fragen.last().startsWith(QStringLiteral("Das gespeicherte Passwort des Proxyservers konnte nicht "
                                                         "aus dem Schlüsselbund gelesen werden. ")
                                          + grund),
                 qPrintable(fragen.last()));
        QVERIFY2(fragen.last().contains(QStringLiteral("„nutzer“ am Proxyserver „proxy.example“")),
                 qPrintable(fragen.last()));
    }
    // After a cancelled question there is no password to compare.
    if (!ergebnis)
        return;
    // A password that could be read must not be affected by the question about the other one: in
    // the row "proxy password typed" the profile still has "pa", while the proxy has
    // "proxy-getippt".
    QCOMPARE(settings->getAktuellesProfil().passwort, profilUnlesbar ? QStringLiteral("getippt") : QStringLiteral("pa"));
    QCOMPARE(settings->getProxy().password(), proxyUnlesbar ? QStringLiteral("proxy-getippt") : QStringLiteral("proxy-pa"));
    // What was typed is for this run: the stored references stay.
    if (profilUnlesbar)
        QCOMPARE(roh(QStringLiteral("Profiles/A/Passwort")), referenz(QStringLiteral("Profiles/A/Passwort")));
    if (proxyUnlesbar)
        QCOMPARE(roh(QStringLiteral("ProxyPassword")), referenz(QStringLiteral("ProxyPassword")));
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the code moc generates, which is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDlgKordoEinstellungen)
#include "tst_dlgkordoeinstellungen.moc"
