#include "client/catalogues/vidikatbasket.h"
#include "client/settings/dlgkordoeinstellungen.h"
#include "protocol/client/kordosettings.h"
#include "setup/tzemailgateway.h"
#include "tests/support/testenv.h"
#include "tests/support/testschluesselbund.h"
#include "tests/support/widgeteingabe.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzclock.h"
#include "utils/tzcodecs.h"
#include "utils/tzgeheimnisspeicher.h"
#include "utils/tzprogram.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <qt5keychain/keychain.h>

#include <functional>

namespace {

TzSettings *store()
{
    return KordoSettings::getTzSettings();
}

// A value as it lies in the settings file, read past the store.
QString roh(const QString &key)
{
    store()->sync();
    return QSettings(store()->fileName(), QSettings::IniFormat).value(key).toString();
}

QString dateiText()
{
    store()->sync();
    QFile datei(store()->fileName());
    return datei.open(QIODevice::ReadOnly) ? QString::fromUtf8(datei.readAll()) : QString();
}

// What the secret store itself holds, asked again rather than from memory.
QString imSpeicher(const QString &eintrag)
{
    TzGeheimnisSpeicher::vergiss();
    QString geheimnis;
    if (!TzGeheimnisSpeicher::lese(eintrag, geheimnis))
        return QStringLiteral("<fehlt>");
    return geheimnis;
}

struct Geheimnis
{
    QString key; // where the settings keep it
    std::function<void(const QString &)> schreibe;
    std::function<QString()> lese;
};

Geheimnis geheimnis(const QString &art)
{
    if (art == QLatin1String("profile password")) {
        return { QStringLiteral("Profiles/Demo/Passwort"),
                 [](const QString &wert) {
                     KordoSettings::instance()->setProfil(QStringLiteral("Demo"), 4711, wert,
                                                          QStringLiteral("127.0.0.1:8228"), false);
                 },
                 [] { return KordoSettings::instance()->getProfil(QStringLiteral("Demo")).passwort; } };
    }
    if (art == QLatin1String("proxy password")) {
        return { QStringLiteral("ProxyPassword"),
                 [](const QString &wert) { KordoSettings::instance()->setProxyPasswort(wert); },
                 [] { return KordoSettings::instance()->getProxyPasswort(); } };
    }
    return { VidiKatBasket::ApiKeyKey, [](const QString &wert) { VidiKatBasket::setApiKey(wert); },
             [] { return VidiKatBasket::getApiKey(); } };
}

const QString ProfilEintrag = QStringLiteral("PelmoraKordo/Profiles/Demo/Passwort");
const QString ProxyEintrag = QStringLiteral("PelmoraKordo/ProxyPassword");

// The profile "Demo" (current) and a proxy in use, both passwords in the
// keyring.
void legeProfilUndProxyAn(const QString &profilPasswort, const QString &proxyPasswort)
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QVERIFY(settings->setProfil(QStringLiteral("Demo"), 4711, profilPasswort, QStringLiteral("127.0.0.1:8228"), false));
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    settings->setProxy(true);
    settings->setProxyServer(QStringLiteral("proxy.example"));
    settings->setProxyUser(QStringLiteral("nutzer"));
    settings->setProxyPasswort(proxyPasswort);
    QCOMPARE(roh(QStringLiteral("Profiles/Demo/Passwort")), QStringLiteral("SCHLUESSELBUND:") + ProfilEintrag);
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), QStringLiteral("SCHLUESSELBUND:") + ProxyEintrag);
}

// Both passwords lie in the keyring with these values, and the settings
// refer to them.
void imSchluesselbund(const QString &profilPasswort, const QString &proxyPasswort)
{
    QCOMPARE(roh(QStringLiteral("Profiles/Demo/Passwort")), QStringLiteral("SCHLUESSELBUND:") + ProfilEintrag);
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), QStringLiteral("SCHLUESSELBUND:") + ProxyEintrag);
    QCOMPARE(imSpeicher(ProfilEintrag), profilPasswort);
    QCOMPARE(imSpeicher(ProxyEintrag), proxyPasswort);
}

// Removes an entry the way another program does (a keyring manager): past
// this program's store, which does not learn of it.
bool entferneVonAussen(const QString &eintrag)
{
    QKeychain::DeletePasswordJob job(TzGeheimnisSpeicher::getDienst());
    job.setAutoDelete(false);
    job.setKey(eintrag);
    QEventLoop schleife;
    QObject::connect(&job, &QKeychain::Job::finished, &schleife, &QEventLoop::quit);
    job.start();
    schleife.exec();
    return job.error() == QKeychain::NoError;
}

// The keyring's daemon stopped while it lives; it goes on whatever the test
// does meanwhile, so that a failed check does not leave it stopped.
struct AngehaltenerSchluesselbund
{
    bool angehalten = TestSchluesselbund::halteAn(true);
    ~AngehaltenerSchluesselbund()
    {
        if (angehalten)
            TestSchluesselbund::halteAn(false);
    }
};

void ersetze(QLineEdit *feld, const QString &text)
{
    feld->setFocus();
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    WidgetEingabe::tippe(feld, text);
}

// The connection dialog as the user opens it, with the action that plays the
// user; the boxes it shows are kept.
struct Verbindungen
{
    QList<TzMeldung::Box> boxen;
    qint64 okDauer = -1;

    Verbindungen() = default;

    // Types the passwords given (null: the field left as it is), then "OK";
    // the time "OK" took is kept.
    int speichere(const QString &profilPasswort, const QString &proxyPasswort,
                  const std::function<void()> &vorOk = {})
    {
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            boxen << box;
            return box.escapeButton;
        });
        DlgKordoEinstellungen d;
        return WidgetEingabe::fuehreAus(&d, [&] {
            if (!profilPasswort.isNull())
                ersetze(d.findChild<QLineEdit *>(QStringLiteral("Lineed_passwort")), profilPasswort);
            if (!proxyPasswort.isNull())
                ersetze(d.findChild<QLineEdit *>(QStringLiteral("Lineed_proxy_passwort")), proxyPasswort);
            if (vorOk)
                vorOk();
            QElapsedTimer uhr;
            uhr.start();
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            okDauer = uhr.elapsed();
        });
    }

    QStringList texte() const
    {
        QStringList liste;
        for (const TzMeldung::Box &box : boxen)
            liste << box.text;
        return liste;
    }
};

// The questions for passwords before a log-in, answered with the texts
// given in turn (null: cancelled); returns what was asked.
QStringList meldeAn(const QStringList &eingaben, bool *ergebnis)
{
    QWidget fenster;
    QStringList fragen;
    QStringList offen = eingaben;
    QTimer spieler;
    spieler.setInterval(5);
    QObject::connect(&spieler, &QTimer::timeout, [&]() {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        fragen << dialog->labelText();
        const QString eingabe = offen.isEmpty() ? QString() : offen.takeFirst();
        if (eingabe.isNull()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        WidgetEingabe::tippe(dialog->findChild<QLineEdit *>(), eingabe);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    spieler.start();
    *ergebnis = DlgKordoEinstellungen::erfrageUnlesbarePasswoerter(&fenster);
    return fragen;
}

} // namespace

// Secrets in the desktop's secret store: this test runs with a GNOME Keyring
// on a private session bus (tests/support/runtest --schluesselbund). The
// settings keep a reference only; the secret comes back from the store, also
// when asked anew; secrets of older versions move there on the next save.
class TestTzSettingsGeheimnisseSchluesselbund : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storeAnswers();
    void secretGoesToTheStore_data();
    void secretGoesToTheStore();
    void fileFormMovesToTheStoreOnNextSave_data();
    void fileFormMovesToTheStoreOnNextSave();
    void emptySecretLeavesTheStore();
    void removedProfilesLeaveTheStore();
    void catalogueSystemPasswords();
    void mailGatewayLogin();
    void lockedKeyringStartsNoPrompt_data();
    void lockedKeyringStartsNoPrompt();
    void lockedKeyringKeepsThePasswordsOfTheDialog();
    void waitForTheKeyringIsShown();
    void waitForTheKeyringCanBeLeft();
    void missingKeyringStartsNoPrompt();
    void hungKeyringIsWaitedForOncePerSave();
    void hungKeyringKeepsUnchangedPasswords();
    void lostEntriesAreWrittenBackOnSave();
    void lostEntriesAreAskedForAndStoredAgain();
    void passwordsGoingToTheFileAreNamedOnce_data();
    void passwordsGoingToTheFileAreNamedOnce();
    void unreadablePasswordsAskedOncePerRun_data();
    void unreadablePasswordsAskedOncePerRun();
    void demoKeepsThePasswordItCannotRead_data();
    void demoKeepsThePasswordItCannotRead();
    void cleanup();

private:
    QTemporaryDir m_dir;
    // The keyring's windows the user would have got.
    TestSchluesselbund::Prompter m_prompter;
};

void TestTzSettingsGeheimnisseSchluesselbund::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
             "no session bus: tests/support/runtest --schluesselbund starts one with a GNOME Keyring");
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));
    KordoSettings::instance();
    QVERIFY2(m_prompter.registriere(), "the keyring's prompter could not be stood in for on the test's bus");
}

void TestTzSettingsGeheimnisseSchluesselbund::init()
{
    TzGeheimnisSpeicher::vergiss();
    m_prompter.vergiss();
}

void TestTzSettingsGeheimnisseSchluesselbund::cleanup()
{
    // A test that failed half-way may have left the keyring locked or
    // removed; the next one starts with it open.
    if (QTest::currentTestFailed() && !TestSchluesselbund::entsperre())
        TestSchluesselbund::legeSchluesselbundAn();
    QCOMPARE(m_prompter.aufrufe(), QStringList());
    TzMeldung::setBoxHook({});
}

void TestTzSettingsGeheimnisseSchluesselbund::storeAnswers()
{
    QVERIFY2(TzGeheimnisSpeicher::isVerfuegbar(), "the Secret Service on the test's session bus did not answer");
}

void TestTzSettingsGeheimnisseSchluesselbund::secretGoesToTheStore_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("wert");
    QTest::newRow("profile password") << "profile password" << QStringLiteral("Grüße 42");
    QTest::newRow("proxy password") << "proxy password" << QStringLiteral("proxy-geheim");
    QTest::newRow("outside catalogue's key") << "outside catalogue's key" << QStringLiteral("api-4711");
}

void TestTzSettingsGeheimnisseSchluesselbund::secretGoesToTheStore()
{
    QFETCH(QString, art);
    QFETCH(QString, wert);
    const Geheimnis g = geheimnis(art);
    g.schreibe(wert);

    const QString referenz = roh(g.key);
    QVERIFY2(TzSettings::isGeheimnisReferenz(referenz), qPrintable(referenz));
    const QString text = dateiText();
    QVERIFY2(!text.contains(wert), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("NEW75ENC")), qPrintable(text));

    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/") + g.key), wert);
    TzGeheimnisSpeicher::vergiss();
    QCOMPARE(g.lese(), wert);
}

void TestTzSettingsGeheimnisseSchluesselbund::fileFormMovesToTheStoreOnNextSave_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("wert");
    QTest::newRow("scrambled profile password")
        << "profile password" << Tz::scramblePasswort(QStringLiteral("alt-42")) << QStringLiteral("alt-42");
    QTest::newRow("clear profile password of old versions")
        << "profile password" << QStringLiteral("klar") << QStringLiteral("klar");
    QTest::newRow("scrambled proxy password")
        << "proxy password" << Tz::scramblePasswort(QStringLiteral("p-1")) << QStringLiteral("p-1");
}

void TestTzSettingsGeheimnisseSchluesselbund::fileFormMovesToTheStoreOnNextSave()
{
    QFETCH(QString, art);
    QFETCH(QString, gespeichert);
    QFETCH(QString, wert);
    const Geheimnis g = geheimnis(art);
    g.schreibe(QStringLiteral("vorher"));
    store()->setString(g.key, gespeichert);

    // Reading leaves the file as it is ...
    QCOMPARE(g.lese(), wert);
    QCOMPARE(roh(g.key), gespeichert);
    // ... and the next save moves the secret.
    g.schreibe(g.lese());
    QVERIFY2(TzSettings::isGeheimnisReferenz(roh(g.key)), qPrintable(roh(g.key)));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/") + g.key), wert);
    QCOMPARE(g.lese(), wert);
}

void TestTzSettingsGeheimnisseSchluesselbund::emptySecretLeavesTheStore()
{
    KordoSettings::instance()->setProxyPasswort(QStringLiteral("weg"));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/ProxyPassword")), QStringLiteral("weg"));
    KordoSettings::instance()->setProxyPasswort(QString());
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), QString());
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/ProxyPassword")), QStringLiteral("<fehlt>"));
    QCOMPARE(KordoSettings::instance()->getProxyPasswort(), QString());
}

void TestTzSettingsGeheimnisseSchluesselbund::removedProfilesLeaveTheStore()
{
    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(settings->setProfil(QStringLiteral("Eins"), 1, QStringLiteral("p1"), QStringLiteral("a"), false));
    QVERIFY(settings->setProfil(QStringLiteral("Zwei"), 2, QStringLiteral("p2"), QStringLiteral("b"), false));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/Profiles/Zwei/Passwort")), QStringLiteral("p2"));
    settings->removeAlleProfile();
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/Profiles/Eins/Passwort")), QStringLiteral("<fehlt>"));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/Profiles/Zwei/Passwort")), QStringLiteral("<fehlt>"));
}

void TestTzSettingsGeheimnisseSchluesselbund::catalogueSystemPasswords()
{
    store()->remove(QStringLiteral("katalog"));
    {
        KatalogSystemSettings katalog(store());
        katalog.addKatalogSystem(1, QStringLiteral("A"), QStringLiteral("/a"), QString(), true, false, 1, false,
                                 QStringLiteral("ua"), QStringLiteral("pa"), 0, QStringLiteral("sa"), QString());
        katalog.addKatalogSystem(2, QStringLiteral("B"), QStringLiteral("/b"), QString(), true, false, 1, false,
                                 QStringLiteral("ub"), QStringLiteral("pb"), 0, QString(), QString());
    }
    const QString text = dateiText();
    for (const QString &wert : {QStringLiteral("\"pa\""), QStringLiteral("\"pb\""), QStringLiteral("NEW75ENC")})
        QVERIFY2(!QString::fromUtf8(store()->getJson(QStringLiteral("katalog")).toJson()).contains(wert),
                 qPrintable(wert));
    TzGeheimnisSpeicher::vergiss();
    {
        KatalogSystemSettings katalog(store());
        QCOMPARE(katalog.getPass(0), QStringLiteral("pa"));
        QCOMPARE(katalog.getSubPass(0), QStringLiteral("sa"));
        QCOMPARE(katalog.getPass(1), QStringLiteral("pb"));
        QCOMPARE(katalog.getSubPass(1), QString());
        // The settings page saves by writing the list anew.
        katalog.clear();
        katalog.addKatalogSystem(2, QStringLiteral("B"), QStringLiteral("/b"), QString(), true, false, 1, false,
                                 QStringLiteral("ub"), QStringLiteral("pb2"), 0, QString(), QString());
    }
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/katalog/0/pass")), QStringLiteral("pb2"));
    // The entries of the system that went are gone from the store.
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/katalog/0/subpass")), QStringLiteral("<fehlt>"));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/katalog/1/pass")), QStringLiteral("<fehlt>"));
    KatalogSystemSettings katalog(store());
    QCOMPARE(katalog.count(), 1);
    QCOMPARE(katalog.getPass(0), QStringLiteral("pb2"));
}

void TestTzSettingsGeheimnisseSchluesselbund::mailGatewayLogin()
{
    TzEmailKonto konto;
    konto.host = QStringLiteral("127.0.0.1");
    konto.benutzer = QStringLiteral("versand");
    konto.passwort = QStringLiteral("mail-geheim");
    konto.speichern();
    QVERIFY2(!dateiText().contains(QStringLiteral("mail-geheim")), qPrintable(dateiText()));
    QCOMPARE(roh(QStringLiteral("EMail/Passwort")), QStringLiteral("SCHLUESSELBUND:PelmoraKordo/EMail/Passwort"));
    TzGeheimnisSpeicher::vergiss();
    QCOMPARE(TzEmailKonto::laden().passwort, QStringLiteral("mail-geheim"));
}

void TestTzSettingsGeheimnisseSchluesselbund::lockedKeyringStartsNoPrompt_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("remove") << "remove";
}

// Locked after the program started (a screen lock, a session switched): the
// store is not used until it is unlocked again, and the keyring is not asked
// to put up its unlock window, which the program would not wait for.
void TestTzSettingsGeheimnisseSchluesselbund::lockedKeyringStartsNoPrompt()
{
    QFETCH(QString, operation);
    const QString eintrag = QStringLiteral("PelmoraKordo/Gesperrt/Passwort");
    QVERIFY(TzGeheimnisSpeicher::schreibe(eintrag, QStringLiteral("vorher")));
    QVERIFY(TestSchluesselbund::sperre());
    TzGeheimnisSpeicher::vergiss();

    QElapsedTimer uhr;
    uhr.start();
    QString gelesen;
    if (operation == QLatin1String("read"))
        QVERIFY(!TzGeheimnisSpeicher::lese(eintrag, gelesen));
    else if (operation == QLatin1String("write"))
        QVERIFY(!TzGeheimnisSpeicher::schreibe(eintrag, QStringLiteral("neu")));
    else
        QVERIFY(!TzGeheimnisSpeicher::loesche(eintrag));
    QVERIFY2(uhr.elapsed() < 1000, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(m_prompter.aufrufe(), QStringList());
    QCOMPARE(TzGeheimnisSpeicher::getLetzterFehler(), QStringLiteral("Der Schlüsselbund des Desktops ist gesperrt."));
    QVERIFY(!TzGeheimnisSpeicher::isVerfuegbar());

    // Unlocked again, the same run uses it, with the entry as it was.
    QVERIFY(TestSchluesselbund::entsperre());
    QVERIFY(TzGeheimnisSpeicher::isVerfuegbar());
    QCOMPARE(imSpeicher(eintrag), QStringLiteral("vorher"));
}

void TestTzSettingsGeheimnisseSchluesselbund::lockedKeyringKeepsThePasswordsOfTheDialog()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->removeAlleProfile();
    QVERIFY(settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo-pw"),
                                QStringLiteral("127.0.0.1:8228"), false));
    settings->setAktuellesProfil(QStringLiteral("Demo"));
    settings->setProxy(true);
    settings->setProxyServer(QStringLiteral("proxy.example"));
    settings->setProxyPasswort(QStringLiteral("proxy-pw"));
    const QString profilReferenz = roh(QStringLiteral("Profiles/Demo/Passwort"));
    const QString proxyReferenz = roh(QStringLiteral("ProxyPassword"));
    QVERIFY2(TzSettings::isGeheimnisReferenz(profilReferenz), qPrintable(profilReferenz));
    QVERIFY2(TzSettings::isGeheimnisReferenz(proxyReferenz), qPrintable(proxyReferenz));
    QVERIFY(TestSchluesselbund::sperre());
    TzGeheimnisSpeicher::vergiss();

    QList<TzMeldung::Box> boxen;
    TzMeldung::setBoxHook([&boxen](const TzMeldung::Box &box) {
        boxen << box;
        return box.escapeButton;
    });
    {
        DlgKordoEinstellungen d;
        const int ergebnis = WidgetEingabe::fuehreAus(&d, [&d] {
            for (const char *name : { "Lineed_passwort", "Lineed_proxy_passwort" }) {
                auto *feld = d.findChild<QLineEdit *>(QLatin1String(name));
                QVERIFY(feld->text().isEmpty());
                QCOMPARE(feld->placeholderText(), QStringLiteral("gespeichert, nicht lesbar"));
                QVERIFY2(feld->toolTip().contains(QStringLiteral("Der Schlüsselbund des Desktops ist gesperrt.")),
                         qPrintable(feld->toolTip()));
            }
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        });
        QCOMPARE(ergebnis, int(QDialog::Accepted));
    }
    QCOMPARE(boxen.size(), 0);
    QCOMPARE(roh(QStringLiteral("Profiles/Demo/Passwort")), profilReferenz);
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), proxyReferenz);
    QVERIFY(settings->isProxy());

    QVERIFY(TestSchluesselbund::entsperre());
    TzGeheimnisSpeicher::vergiss();
    QCOMPARE(settings->getProfil(QStringLiteral("Demo")).passwort, QStringLiteral("demo-pw"));
    QCOMPARE(settings->getProxyPasswort(), QStringLiteral("proxy-pw"));
}

namespace {

// Reads an entry while the keyring holds its answers back: whether it was
// found, and how long the read took.
bool liesAngehalten(qint64 &dauer)
{
    QElapsedTimer uhr;
    uhr.start();
    QString gelesen;
    const bool gefunden = TzGeheimnisSpeicher::lese(QStringLiteral("PelmoraKordo/Langsam"), gelesen);
    dauer = uhr.elapsed();
    return gefunden;
}

} // namespace

// A keyring that does not answer at once (its daemon busy or stopped, here
// from the first question on): the user sees the wait cursor and what the
// program waits for, and the wait ends with the time limit.
void TestTzSettingsGeheimnisseSchluesselbund::waitForTheKeyringIsShown()
{
    const int limit = 800;
    const int vorher = TzGeheimnisSpeicher::setZeitLimit(limit);
    QVERIFY(TestSchluesselbund::halteAn(true));
    int zeiger = -1;
    QString text;
    QTimer::singleShot(limit / 2, [&] {
        if (const QCursor *cursor = QApplication::overrideCursor())
            zeiger = cursor->shape();
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            if (auto *block = qobject_cast<TzBlockDialog *>(fenster); block && block->isVisible())
                text = block->findChild<QLabel *>(QStringLiteral("Lbl_text"))->text();
        }
    });
    qint64 dauer = 0;
    const bool gefunden = liesAngehalten(dauer);
    QVERIFY(TestSchluesselbund::halteAn(false));
    TzGeheimnisSpeicher::setZeitLimit(vorher);

    QVERIFY(!gefunden);
    QVERIFY2(dauer < 3 * limit, qPrintable(QString::number(dauer)));
    QCOMPARE(zeiger, int(Qt::WaitCursor));
    QVERIFY2(text.startsWith(QStringLiteral("Warte auf den Schlüsselbund des Desktops")), qPrintable(text));
    QVERIFY(!QApplication::overrideCursor());

    // Going again, it is left alone for a while (no second wait), then this
    // run uses it again.
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!TzGeheimnisSpeicher::isVerfuegbar());
    QVERIFY2(uhr.elapsed() < limit, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(TzGeheimnisSpeicher::getLetzterFehler(), QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht."));
    TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 61000);
    const bool wieder = TzGeheimnisSpeicher::isVerfuegbar();
    TzClock::reset();
    QVERIFY(wieder);
}

// The wait for a keyring that does not answer shows the window of every
// wait: whom the program waits for, and "Nicht mehr warten", which ends it
// at once; the keyring then counts as one that did not answer.
void TestTzSettingsGeheimnisseSchluesselbund::waitForTheKeyringCanBeLeft()
{
    const int limit = 20000;
    const int vorher = TzGeheimnisSpeicher::setZeitLimit(limit);
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    TzWarteDialog::install();
    QVERIFY(TestSchluesselbund::halteAn(true));
    QString text;
    bool geklickt = false;
    std::function<void()> suche;
    suche = [&] {
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TzWarteDialog *>(fenster);
            if (!dialog || !dialog->isVisible())
                continue;
            text = dialog->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text();
            auto *knopf = dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten"));
            QCOMPARE(knopf->text(), QStringLiteral("&Nicht mehr warten"));
            QTest::mouseClick(knopf, Qt::LeftButton);
            geklickt = true;
            return;
        }
        QTimer::singleShot(20, suche);
    };
    QTimer::singleShot(0, suche);
    qint64 dauer = 0;
    const bool gefunden = liesAngehalten(dauer);
    QVERIFY(TestSchluesselbund::halteAn(false));
    TzGeheimnisSpeicher::setZeitLimit(vorher);
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);

    QVERIFY(geklickt);
    QVERIFY(!gefunden);
    QVERIFY2(dauer < limit / 2, qPrintable(QString::number(dauer)));
    QVERIFY2(text.contains(QStringLiteral("Schlüsselbund des Desktops")), qPrintable(text));
    QCOMPARE(TzGeheimnisSpeicher::getLetzterFehler(), QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht."));
    // Left alone for a while, as one that did not answer.
    TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 61000);
    const bool wieder = TzGeheimnisSpeicher::isVerfuegbar();
    TzClock::reset();
    QVERIFY(wieder);
}

// A session whose keyring service has no keyring at all (started on demand
// where none was ever set up): writing there would make the service ask for
// a new keyring's password in a window of its own. The secret stays in the
// settings file instead.
void TestTzSettingsGeheimnisseSchluesselbund::missingKeyringStartsNoPrompt()
{
    QVERIFY(TestSchluesselbund::entferneSchluesselbund());
    TzGeheimnisSpeicher::vergiss();
    QElapsedTimer uhr;
    uhr.start();
    KordoSettings::instance()->setProxyPasswort(QStringLiteral("ohne-bund"));
    QVERIFY2(uhr.elapsed() < 1000, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(m_prompter.aufrufe(), QStringList());
    QCOMPARE(TzGeheimnisSpeicher::getLetzterFehler(),
             QStringLiteral("Auf dem Desktop ist kein Schlüsselbund eingerichtet."));
    QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("ProxyPassword"))));
    QCOMPARE(KordoSettings::instance()->getProxyPasswort(), QStringLiteral("ohne-bund"));

    QVERIFY(TestSchluesselbund::legeSchluesselbundAn());
    TzGeheimnisSpeicher::vergiss();
    KordoSettings::instance()->setProxyPasswort(QStringLiteral("mit-bund"));
    QVERIFY(TzSettings::isGeheimnisReferenz(roh(QStringLiteral("ProxyPassword"))));
    QCOMPARE(imSpeicher(QStringLiteral("PelmoraKordo/ProxyPassword")), QStringLiteral("mit-bund"));
}

// A keyring whose daemon stopped after the passwords were read: "OK" with
// two new passwords waits for it once, with the real time limit, not once
// per password; the passwords go to the settings file, the user is told so
// once, and they move to the keyring at the next log-in once it answers.
void TestTzSettingsGeheimnisseSchluesselbund::hungKeyringIsWaitedForOncePerSave()
{
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    TzGeheimnisSpeicher::vergiss();
    std::unique_ptr<AngehaltenerSchluesselbund> angehalten;
    Verbindungen verbindungen;
    const int ergebnis = verbindungen.speichere(QStringLiteral("demo-neu"), QStringLiteral("proxy-neu"), [&] {
        angehalten = std::make_unique<AngehaltenerSchluesselbund>();
        QVERIFY(angehalten->angehalten);
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    // One wait of the time limit of 5 s (the bus's timer may end it up to a
    // twentieth early), not one per password.
    QVERIFY2(verbindungen.okDauer >= 4500 && verbindungen.okDauer < 7000,
             qPrintable(QString::number(verbindungen.okDauer)));
    QCOMPARE(verbindungen.texte(),
             QStringList{ QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht.\n\n"
                                         "Das Passwort des Verbindungsprofils „Demo“ und das Passwort des "
                                         "Proxyservers sind deshalb jetzt in den Einstellungen dieses Benutzers "
                                         "gespeichert, nicht im Klartext, in einer Datei, die nur Sie lesen "
                                         "können:\n%1\n\nSobald der Schlüsselbund des Desktops Passwörter annimmt, "
                                         "werden sie bei der nächsten Anmeldung dorthin übernommen.")
                              .arg(store()->fileName()) });
    QVERIFY(verbindungen.boxen.first().art == TzMeldung::BoxArt::Information);
    QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("Profiles/Demo/Passwort"))));
    QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("ProxyPassword"))));
    KordoSettings *settings = KordoSettings::instance();
    QCOMPARE(settings->getAktuellesProfil().passwort, QStringLiteral("demo-neu"));
    QCOMPARE(settings->getProxyPasswort(), QStringLiteral("proxy-neu"));

    // Still stopped at the log-in that follows: no second wait.
    QElapsedTimer uhr;
    uhr.start();
    bool angemeldet = false;
    QCOMPARE(meldeAn({}, &angemeldet), QStringList());
    QVERIFY(angemeldet);
    QVERIFY2(uhr.elapsed() < 1000, qPrintable(QString::number(uhr.elapsed())));

    // Going again, the keyring takes them at the next log-in once the program
    // asks it again.
    angehalten.reset();
    TzClock::setMonotonMillisekunden(TzClock::getMonotonMillisekunden() + 61000);
    QCOMPARE(meldeAn({}, &angemeldet), QStringList());
    TzClock::reset();
    QVERIFY(angemeldet);
    imSchluesselbund(QStringLiteral("demo-neu"), QStringLiteral("proxy-neu"));
}

// Nothing changed in the dialog while the keyring is stopped: the passwords
// stay in the keyring, after at most one wait, and the user is not told of
// any file.
void TestTzSettingsGeheimnisseSchluesselbund::hungKeyringKeepsUnchangedPasswords()
{
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    TzGeheimnisSpeicher::vergiss();
    const int limit = 800;
    const int vorher = TzGeheimnisSpeicher::setZeitLimit(limit);
    std::unique_ptr<AngehaltenerSchluesselbund> angehalten;
    Verbindungen verbindungen;
    const int ergebnis = verbindungen.speichere(QString(), QString(), [&] {
        angehalten = std::make_unique<AngehaltenerSchluesselbund>();
        QVERIFY(angehalten->angehalten);
    });
    angehalten.reset();
    TzGeheimnisSpeicher::setZeitLimit(vorher);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QVERIFY2(verbindungen.okDauer < 2 * limit, qPrintable(QString::number(verbindungen.okDauer)));
    QCOMPARE(verbindungen.texte(), QStringList());
    imSchluesselbund(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
}

// Entries removed from the keyring by another program while the dialog shows
// the passwords this run knows: "OK" writes them back where the settings
// refer to them.
void TestTzSettingsGeheimnisseSchluesselbund::lostEntriesAreWrittenBackOnSave()
{
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    TzGeheimnisSpeicher::vergiss();
    Verbindungen verbindungen;
    const int ergebnis = verbindungen.speichere(QString(), QString(), [] {
        QVERIFY(entferneVonAussen(ProfilEintrag));
        QVERIFY(entferneVonAussen(ProxyEintrag));
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(verbindungen.texte(), QStringList());
    imSchluesselbund(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
}

// Entries removed from the keyring before the program started: the dialog
// shows them as missing, and the log-in says that they must be typed again.
// What was typed goes to the keyring only once a log-in with it succeeded:
// mistyped ones the server refused are asked for again and never stored.
void TestTzSettingsGeheimnisseSchluesselbund::lostEntriesAreAskedForAndStoredAgain()
{
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    QVERIFY(entferneVonAussen(ProfilEintrag));
    QVERIFY(entferneVonAussen(ProxyEintrag));
    TzGeheimnisSpeicher::vergiss();
    KordoSettings *settings = KordoSettings::instance();
    settings->setAktuellesProfil(QStringLiteral("Demo"));

    {
        DlgKordoEinstellungen d;
        for (const char *name : { "Lineed_passwort", "Lineed_proxy_passwort" }) {
            auto *feld = d.findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY(feld->text().isEmpty());
            QCOMPARE(feld->placeholderText(), QStringLiteral("fehlt im Schlüsselbund"));
            QVERIFY2(feld->toolTip().contains(QStringLiteral("nicht mehr vorhanden")), qPrintable(feld->toolTip()));
        }
    }

    bool angemeldet = false;
    const QStringList vertippt =
        meldeAn({ QStringLiteral("demo-vertippt"), QStringLiteral("proxy-vertippt") }, &angemeldet);
    QVERIFY(angemeldet);
    QCOMPARE(vertippt.size(), 2);
    QCOMPARE(settings->getAktuellesProfil().passwort, QStringLiteral("demo-vertippt"));
    QCOMPARE(settings->getProxy().password(), QStringLiteral("proxy-vertippt"));
    // The server refused them: nothing went to the keyring.
    QCOMPARE(imSpeicher(ProfilEintrag), QStringLiteral("<fehlt>"));
    QCOMPARE(imSpeicher(ProxyEintrag), QStringLiteral("<fehlt>"));
    settings->setAktuellesProfil(QStringLiteral("Demo"));

    const QStringList fragen = meldeAn({ QStringLiteral("demo-neu"), QStringLiteral("proxy-neu") }, &angemeldet);
    QVERIFY(angemeldet);
    QCOMPARE(fragen, vertippt);
    QCOMPARE(imSpeicher(ProfilEintrag), QStringLiteral("<fehlt>"));
    QCOMPARE(imSpeicher(ProxyEintrag), QStringLiteral("<fehlt>"));
    // The server took them: the session gets its configuration.
    settings->setConfiguration(PelmoraConfig(), TzVersion(49, 0, 0, 0));
    QCOMPARE(fragen,
             (QStringList{ QStringLiteral("Das Passwort des Verbindungsprofils „Demo“ fehlt im Schlüsselbund des "
                                          "Desktops; dort wurde es entfernt.\n\nBitte geben Sie es erneut ein. Es "
                                          "wird wieder gespeichert."),
                           QStringLiteral("Das Passwort des Benutzers „nutzer“ am Proxyserver „proxy.example“ fehlt im "
                                          "Schlüsselbund des Desktops; dort wurde es entfernt.\n\nBitte geben Sie es "
                                          "erneut ein. Es wird wieder gespeichert.") }));
    QCOMPARE(settings->getAktuellesProfil().passwort, QStringLiteral("demo-neu"));
    QCOMPARE(settings->getProxy().password(), QStringLiteral("proxy-neu"));
    imSchluesselbund(QStringLiteral("demo-neu"), QStringLiteral("proxy-neu"));
}

void TestTzSettingsGeheimnisseSchluesselbund::passwordsGoingToTheFileAreNamedOnce_data()
{
    QTest::addColumn<QString>("zustand");
    QTest::addColumn<QString>("grund");
    QTest::newRow("locked") << "locked" << QStringLiteral("Der Schlüsselbund des Desktops ist gesperrt.");
    QTest::newRow("no keyring") << "no keyring" << QStringLiteral("Auf dem Desktop ist kein Schlüsselbund eingerichtet.");
}

// A new password that the keyring cannot take now goes to the settings file:
// the user reads once which one, why, where it lies and that it moves on;
// saving again does not repeat it. It moves at the first log-in at which the
// keyring takes it.
void TestTzSettingsGeheimnisseSchluesselbund::passwordsGoingToTheFileAreNamedOnce()
{
    QFETCH(QString, zustand);
    QFETCH(QString, grund);
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    QVERIFY(zustand == QLatin1String("locked") ? TestSchluesselbund::sperre()
                                               : TestSchluesselbund::entferneSchluesselbund());
    TzGeheimnisSpeicher::vergiss();

    Verbindungen verbindungen;
    QCOMPARE(verbindungen.speichere(QStringLiteral("demo-neu"), QString()), int(QDialog::Accepted));
    QCOMPARE(verbindungen.texte(),
             QStringList{ grund
                          + QStringLiteral("\n\nDas Passwort des Verbindungsprofils „Demo“ ist deshalb jetzt in den "
                                           "Einstellungen dieses Benutzers gespeichert, nicht im Klartext, in einer "
                                           "Datei, die nur Sie lesen können:\n%1\n\nSobald der Schlüsselbund des "
                                           "Desktops Passwörter annimmt, wird es bei der nächsten Anmeldung dorthin "
                                           "übernommen.")
                                .arg(store()->fileName()) });
    QVERIFY(Tz::isScrambledPasswort(roh(QStringLiteral("Profiles/Demo/Passwort"))));
    QCOMPARE(KordoSettings::instance()->getProfil(QStringLiteral("Demo")).passwort, QStringLiteral("demo-neu"));
    // The proxy's password was left as it was: it stays in the keyring.
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), QStringLiteral("SCHLUESSELBUND:") + ProxyEintrag);

    Verbindungen nochmal;
    QCOMPARE(nochmal.speichere(QString(), QString()), int(QDialog::Accepted));
    QCOMPARE(nochmal.texte(), QStringList());

    QVERIFY(zustand == QLatin1String("locked") ? TestSchluesselbund::entsperre()
                                               : TestSchluesselbund::legeSchluesselbundAn());
    bool angemeldet = false;
    meldeAn({ QStringLiteral("proxy-getippt") }, &angemeldet);
    QVERIFY(angemeldet);
    QCOMPARE(roh(QStringLiteral("Profiles/Demo/Passwort")), QStringLiteral("SCHLUESSELBUND:") + ProfilEintrag);
    QCOMPARE(imSpeicher(ProfilEintrag), QStringLiteral("demo-neu"));
}

void TestTzSettingsGeheimnisseSchluesselbund::unreadablePasswordsAskedOncePerRun_data()
{
    QTest::addColumn<QString>("zustand");
    QTest::addColumn<QString>("grund");
    QTest::newRow("locked") << "locked" << QStringLiteral("Der Schlüsselbund des Desktops ist gesperrt.");
    QTest::newRow("stopped") << "stopped" << QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht.");
}

// A keyring locked or stopped at the start: the log-in asks for both
// passwords, saying why; when the server refused them, the next log-in asks
// again. Once a log-in with them succeeded, a new session of the same run
// ("Verbindungen" → "OK" without changes) uses what was typed and asks
// nothing.
void TestTzSettingsGeheimnisseSchluesselbund::unreadablePasswordsAskedOncePerRun()
{
    QFETCH(QString, zustand);
    QFETCH(QString, grund);
    legeProfilUndProxyAn(QStringLiteral("demo-pw"), QStringLiteral("proxy-pw"));
    TzGeheimnisSpeicher::vergiss();
    std::unique_ptr<AngehaltenerSchluesselbund> angehalten;
    if (zustand == QLatin1String("locked")) {
        QVERIFY(TestSchluesselbund::sperre());
    } else {
        angehalten = std::make_unique<AngehaltenerSchluesselbund>();
        QVERIFY(angehalten->angehalten);
    }
    const int limit = 800;
    const int vorher = TzGeheimnisSpeicher::setZeitLimit(limit);
    KordoSettings *settings = KordoSettings::instance();
    settings->setAktuellesProfil(QStringLiteral("Demo"));

    bool angemeldet = false;
    const QStringList fragen = meldeAn({ QStringLiteral("vertippt"), QStringLiteral("proxy-vertippt") }, &angemeldet);
    QCOMPARE(fragen.size(), 2);
    for (const QString &frage : fragen)
        QVERIFY2(frage.contains(grund), qPrintable(frage));
    QVERIFY(angemeldet);
    Verbindungen abgelehnt;
    QCOMPARE(abgelehnt.speichere(QString(), QString()), int(QDialog::Accepted));
    QCOMPARE(meldeAn({ QStringLiteral("demo-getippt"), QStringLiteral("proxy-getippt") }, &angemeldet).size(), 2);
    QVERIFY(angemeldet);
    // The server took them: the session gets its configuration.
    settings->setConfiguration(PelmoraConfig(), TzVersion(49, 0, 0, 0));

    Verbindungen verbindungen;
    QCOMPARE(verbindungen.speichere(QString(), QString()), int(QDialog::Accepted));
    QCOMPARE(verbindungen.texte(), QStringList());
    QCOMPARE(meldeAn({}, &angemeldet), QStringList());
    QVERIFY(angemeldet);
    QCOMPARE(settings->getAktuellesProfil().passwort, QStringLiteral("demo-getippt"));
    QCOMPARE(settings->getProxy().password(), QStringLiteral("proxy-getippt"));
    // What was typed stays out of the settings.
    QCOMPARE(roh(QStringLiteral("Profiles/Demo/Passwort")), QStringLiteral("SCHLUESSELBUND:") + ProfilEintrag);
    QCOMPARE(roh(QStringLiteral("ProxyPassword")), QStringLiteral("SCHLUESSELBUND:") + ProxyEintrag);

    TzGeheimnisSpeicher::setZeitLimit(vorher);
    if (angehalten)
        angehalten.reset();
    else
        QVERIFY(TestSchluesselbund::entsperre());
    TzGeheimnisSpeicher::vergiss();
    QCOMPARE(settings->getProfil(QStringLiteral("Demo")).passwort, QStringLiteral("demo-pw"));
    QCOMPARE(settings->getProxyPasswort(), QStringLiteral("proxy-pw"));
}

void TestTzSettingsGeheimnisseSchluesselbund::demoKeepsThePasswordItCannotRead_data()
{
    QTest::addColumn<QString>("zustand");
    QTest::addColumn<QString>("erwartet"); // the demo password's entry in the keyring afterwards
    QTest::newRow("keyring locked") << "locked" << QStringLiteral("alt-demo");
    QTest::newRow("keyring stopped") << "stopped" << QStringLiteral("alt-demo");
    QTest::newRow("no session bus for the demo") << "no bus" << QStringLiteral("alt-demo");
    QTest::newRow("entry removed") << "removed" << QStringLiteral("demo");
    QTest::newRow("password changed") << "changed" << QStringLiteral("demo");
}

// The demo server writes its profile into the client's settings at every
// start. A password it cannot read stays where it lies; a missing or other
// one is written (the demo customer's password is "demo").
void TestTzSettingsGeheimnisseSchluesselbund::demoKeepsThePasswordItCannotRead()
{
    QFETCH(QString, zustand);
    QFETCH(QString, erwartet);
    const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/kordodemo");
    QVERIFY2(QFile::exists(programm), qPrintable(programm + QStringLiteral(" is not built")));
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString datei = ordner.filePath(QStringLiteral("config/Vellgrund/PelmoraKordo.conf"));
    const QString referenz = QStringLiteral("SCHLUESSELBUND:") + ProfilEintrag;
    // The demo's profile as an earlier run left it, with another password and
    // no server yet.
    QVERIFY(TzGeheimnisSpeicher::schreibe(ProfilEintrag, QStringLiteral("alt-demo")));
    {
        QSettings client(datei, QSettings::IniFormat);
        client.setValue(QStringLiteral("Profile"), QStringLiteral("Demo"));
        client.setValue(QStringLiteral("Profiles/Demo/Kundennummer"), 4711);
        client.setValue(QStringLiteral("Profiles/Demo/Passwort"), referenz);
    }
    if (zustand == QLatin1String("locked"))
        QVERIFY(TestSchluesselbund::sperre());
    if (zustand == QLatin1String("removed"))
        QVERIFY(entferneVonAussen(ProfilEintrag));
    // The demo server waits for it once (5 s), without a window to show that.
    std::unique_ptr<AngehaltenerSchluesselbund> angehalten;
    if (zustand == QLatin1String("stopped")) {
        angehalten = std::make_unique<AngehaltenerSchluesselbund>();
        QVERIFY(angehalten->angehalten);
    }

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.filePath(QStringLiteral("config")));
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), ordner.filePath(QStringLiteral("data")));
    umgebung.insert(QStringLiteral("XDG_CACHE_HOME"), ordner.filePath(QStringLiteral("cache")));
    if (zustand == QLatin1String("no bus"))
        umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                        QStringLiteral("unix:path=") + ordner.filePath(QStringLiteral("kein-bus")));
    QProcess demo;
    demo.setProcessEnvironment(umgebung);
    demo.start(programm, QStringList());
    QVERIFY(demo.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(demo.canReadLine() || demo.state() != QProcess::Running, 30000);
    const QString zeile = QString::fromUtf8(demo.readLine());
    if (demo.state() == QProcess::Running)
        demo.terminate();
    const bool beendet = demo.waitForFinished(30000) || demo.state() == QProcess::NotRunning;
    const QString meldung = zeile + QString::fromUtf8(demo.readAllStandardError())
        + QStringLiteral(" (exit %1, status %2)").arg(demo.exitCode()).arg(int(demo.exitStatus()));
    QVERIFY2(beendet, qPrintable(meldung));
    QVERIFY2(zeile.startsWith(QStringLiteral("bereit ")) && demo.exitStatus() == QProcess::NormalExit,
             qPrintable(meldung));
    angehalten.reset();
    if (zustand == QLatin1String("locked"))
        QVERIFY(TestSchluesselbund::entsperre());

    QSettings client(datei, QSettings::IniFormat);
    QCOMPARE(client.value(QStringLiteral("Profiles/Demo/Passwort")).toString(), referenz);
    QCOMPARE(client.value(QStringLiteral("Profiles/Demo/Kundennummer")).toInt(), 4711);
    // The profile was written all the same: it names the demo server.
    QVERIFY(client.value(QStringLiteral("Profiles/Demo/Server")).toString().startsWith(QStringLiteral("127.0.0.1:")));
    QCOMPARE(imSpeicher(ProfilEintrag), erwartet);
}

QTEST_MAIN(TestTzSettingsGeheimnisseSchluesselbund)
#include "tst_tzsettingsgeheimnisse_schluesselbund.moc"
