/*
 * Tests the consent mail from the inside out: first the finished TzEmail from erstellen(), then
 * the decision in beimAnnehmen() to ask, send or simply accept, and last the code-word dialog as a
 * user operates it. Mails travel over loopback to a TestSmtpServer, and konto() must have stored
 * that server's address in the settings before anything is accepted. init() gives each test empty
 * settings for the customer and routes message boxes into m_boxen, so no box waits for a user.
 * Where exact times are compared, they come from angaben() or from a pinned TzClock.
 */
#include "setup/dlgcodeeingabe.h"
#include "setup/setupplattform.h"
#include "setup/tzemailgateway.h"
#include "setup/zustimmungsemail.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/testsmtpserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzclock.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The consent e-mail: its exact subject, body and addresses, the check box
// that must be ticked, no mail on the maker's machines, and the mail as the
// loopback SMTP server receives it.
class TestZustimmungsEmail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void vorbelegtAusEinstellungen();
    void erstellen_data();
    void erstellen();
    void ohneHakenBleibtOffen();
    void mitHakenGehtDieMailAnDenServer();
    void zweitesAnnehmenNeuerText();
    void imHausKeineMail();
    void nichtVersendbarWirdTrotzdemAngenommen();
    void dialogVerlangtHakenUndSendet();

private:
    static ZustimmungsEmail::Angaben angaben();
    static void konto(const TestSmtpServer &server);

    // The boxes raised since init(), in order. A size check always comes before first(), which
    // must not be called on an empty list.
    QList<TzMeldung::Box> m_boxen;
};

namespace {

// The adjacent literals form one paragraph without line breaks. Two tests compare the whole text,
// so any change of wording in the program has to be repeated here.
const QString hinweisPflicht = QStringLiteral(
    "Es ist erforderlich, dass eine E-Mail mit dieser Zustimmung an die Firma Vellgrund gesendet wird. Somit können "
    "Probleme rechtzeitig erkannt und schlimmere Folgen eventuell abgewendet werden. Der Haken muss daher für den "
    "Versand der E-Mail gesetzt werden.");

// The maker's server as the account in the settings reaches it.
TestSmtpServer::Optionen mitLogin()
{
    // Name and password must agree with what the client sends. The password is written out again
    // in konto(), and changing only one of the two makes the login fail.
    TestSmtpServer::Optionen optionen;
    optionen.benutzer = QStringLiteral("vellgrund");
    optionen.passwort = QStringLiteral("Sesam0815oeffne");
    return optionen;
}

} // namespace

void TestZustimmungsEmail::initTestCase()
{
    Tz::initProdukt(Tz::ProduktSetup);
    // Names the Setup settings once; the other calls in these tests use instance() without an
    // argument.
    TzSettings::instance(TzSettings::Setup);
}

void TestZustimmungsEmail::init()
{
    Tz::setTzOfficeForTesting(false);
    TzSettings::instance()->removeStartingWith(QStringLiteral("EMail"));
    // Several tests store a company and a customer number, while vorbelegtAusEinstellungen()
    // starts out expecting an empty name and 0. Without this the result would depend on the order
    // of the tests.
    TzSettings::instance()->removeStartingWith(QStringLiteral("Installation"));
    m_boxen.clear();
    // The hook answers at once with the box's escape button, as if the user had dismissed it, and
    // keeps a copy for the test to examine.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return box.escapeButton;
    });
}

void TestZustimmungsEmail::cleanup()
{
    // The hook from init() captures this, so it must not stay installed longer than the test
    // object lives.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    // Two tests pin the clock; the next one should see running time again.
    TzClock::reset();
}

ZustimmungsEmail::Angaben TestZustimmungsEmail::angaben()
{
    // Tag, number of random digits, extra text and address choice keep their defaults here, and
    // tests that need them set them on the returned copy.
    ZustimmungsEmail::Angaben a;
    a.codewort = QStringLiteral("JA");
    a.hinweisText = QStringLiteral("Bitte den Virenscanner abschalten.\nDanach geht es weiter.");
    a.firma = QStringLiteral("Autoteile Müller");
    a.kundennummer = 4711;
    a.benutzer = QStringLiteral("kfz@werkstatt-pc");
    // Three parts go in, but the mail shows only two of them, "26.10".
    a.version = TzVersion(26, 10, 1);
    // Single-digit parts show that the mail pads with zeros: 5 March, 14:07:09 becomes "05.03.2026
    // 14:07:09".
    a.zeit = Datum(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    return a;
}

void TestZustimmungsEmail::konto(const TestSmtpServer &server)
{
    TzEmailKonto konto;
    // No user name is set, although the server asks for one and mitHakenGehtDieMailAnDenServer()
    // expects "vellgrund" as the login. The account has to bring it along by itself.
    konto.host = QStringLiteral("127.0.0.1");
    konto.port = server.port();
    konto.passwort = QStringLiteral("Sesam0815oeffne");
    // The certificate belongs to the server object of the running test, so it is passed on with
    // the port and not kept between tests.
    konto.zertifikatDatei = server.zertifikatDatei();
    konto.timeout = 1;
    // beimAnnehmen() receives no account as an argument. It can reach the test server only through
    // what is stored here.
    konto.speichern();
}

void TestZustimmungsEmail::vorbelegtAusEinstellungen()
{
    // Must be set before vorbelegt(), which takes over the current time.
    TzClock::setJetzt(QDateTime(QDate(2026, 11, 2), QTime(8, 30, 15)));
    ZustimmungsEmail::Angaben leer = ZustimmungsEmail::vorbelegt();
    QCOMPARE(leer.firma, QString());
    QCOMPARE(leer.kundennummer, 0);
    // Nothing in this test sets a version, so this is the program's own. Raising it means changing
    // this line and the mail text in zweitesAnnehmenNeuerText().
    QCOMPARE(leer.version.toString(TzVersion::ZahlText), QStringLiteral("26.10"));
    QCOMPARE(leer.zeit.toDisplayString(1), QStringLiteral("02.11.2026 08:30:15"));

    TzSettings::instance()->setString(QStringLiteral("Installation/Firma"), QStringLiteral("Autoteile Müller"));
    TzSettings::instance()->setInt(QStringLiteral("Installation/Kundennummer"), 4711);
    // A second call has to pick up the values just stored, so vorbelegt() may not hold on to the
    // empty ones from before.
    const ZustimmungsEmail::Angaben a = ZustimmungsEmail::vorbelegt();
    QCOMPARE(a.firma, QStringLiteral("Autoteile Müller"));
    QCOMPARE(a.kundennummer, 4711);
}

void TestZustimmungsEmail::erstellen_data()
{
    QTest::addColumn<QString>("kennung");
    QTest::addColumn<int>("ziffern");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<int>("infoAdresse");
    QTest::addColumn<QString>("betreff");
    QTest::addColumn<QString>("adresse");

    const QString support = QStringLiteral("support@vellgrund.example");
    // The first five columns are inputs, the last two the expected subject and address. With 0
    // digits the subject has no parenthesis at all.
    QTest::newRow("plain") << QString() << 0 << "Autoteile Müller" << QString() << 0
                           << "Zustimmung: JA bei Autoteile Müller" << support;
    // One digit takes the singular "Zufallsziffer"; the next row has 4 and takes the plural, with
    // the tag in square brackets before the code word.
    QTest::newRow("one digit") << QString() << 1 << "Autoteile Müller" << QString() << 0
                               << "Zustimmung: JA (+1 Zufallsziffer) bei Autoteile Müller" << support;
    QTest::newRow("four digits and tag") << "PG" << 4 << "Autoteile Müller" << QString() << 0
                                         << "Zustimmung: [PG] JA (+4 Zufallsziffern) bei Autoteile Müller" << support;
    // Without a company the subject ends in "bei", with no blank left behind it.
    QTest::newRow("no company") << QString() << 0 << QString() << QString() << 0 << "Zustimmung: JA bei" << support;
    // The line break inside the extra text has to reach the body unchanged. The value 2 selects
    // the general address where the other rows, with 0, get support.
    QTest::newRow("extra text, general address") << QString() << 0 << "Autoteile Müller" << "Zusatz\nzweite Zeile"
                                                 << 2 << "Zustimmung: JA bei Autoteile Müller"
                                                 << "info@vellgrund.example";
}

void TestZustimmungsEmail::erstellen()
{
    QFETCH(QString, kennung);
    QFETCH(int, ziffern);
    QFETCH(QString, firma);
    QFETCH(QString, zusatz);
    QFETCH(int, infoAdresse);
    QFETCH(QString, betreff);
    QFETCH(QString, adresse);

    ZustimmungsEmail::Angaben a = angaben();
    a.kennung = kennung;
    a.anzahlZufallsziffern = ziffern;
    a.firma = firma;
    a.zusatzText = zusatz;
    a.infoAdresse = infoAdresse;
    const TzEmail email = ZustimmungsEmail::erstellen(a);

    QCOMPARE(email.getBetreff(), betreff);
    QCOMPARE(email.getEmpfaenger(), QStringList{adresse});
    QCOMPARE(email.getEmpfaengerName(), QStringLiteral("Vellgrund"));
    // The mail goes from the maker's address to the same address. The customer's company appears
    // only as the sender's display name, which is empty in the row without a company.
    QCOMPARE(email.getAbsender(), adresse);
    QCOMPARE(email.getAbsenderName(), firma);
    // Unlike the subject, the body keeps the blank after an empty company: that row yields "Firma:
    // " directly followed by the line break.
    QString text = QStringLiteral("Bitte den Virenscanner abschalten.\nDanach geht es weiter.\n\n"
                                  "Firma: ")
                   + firma
                   + QStringLiteral("\nKundennummer: 4711\n"
                                    "Ausführender Benutzer: kfz@werkstatt-pc\n"
                                    "Version der Arbeitsstation: 26.10\n"
                                    "Zeit an der Arbeitsstation: 05.03.2026 14:07:09\n");
    // The body so far ends in a line break, so one more makes a blank line before the extra text.
    // Nothing follows that text, and without it the blank line is missing too.
    if (!zusatz.isEmpty())
        text += QLatin1Char('\n') + zusatz;
    QCOMPARE(email.getText(), text);
    QVERIFY(email.getCc().isEmpty() && email.getBcc().isEmpty() && email.getAntwortAn().isEmpty());
    QVERIFY(email.getSignatur().isEmpty());
    QCOMPARE(email.getAnzahlAnhaenge(), 0);
}

void TestZustimmungsEmail::ohneHakenBleibtOffen()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server);

    // False tells the caller to stay open. The server is ready and the account stored, so the
    // empty mailbox below is due to the missing tick and not to a failed connection.
    QVERIFY(!ZustimmungsEmail::beimAnnehmen(angaben(), false));
    QCOMPARE(m_boxen.size(), 1);
    // A reference into m_boxen, used only until the next accept, because the hook may append to
    // the list then.
    const TzMeldung::Box &box = m_boxen.first();
    QCOMPARE(box.art, TzMeldung::BoxArt::Information);
    QCOMPARE(box.titel, QStringLiteral("Information"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.text, hinweisPflicht);
    // Joining the labels shows that all of them are empty, however many there are.
    QVERIFY(box.buttons.join(QString()).isEmpty());
    QCOMPARE(box.defaultButton, 0);
    QCOMPARE(box.escapeButton, -1);
    QCOMPARE(server.nachrichten().size(), 0);

    // Ticked, the next try sends and lets the dialog close.
    QVERIFY(ZustimmungsEmail::beimAnnehmen(angaben(), true));
    // Still the one box from the first try; sending raises none.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(server.nachrichten().size(), 1);
}

void TestZustimmungsEmail::mitHakenGehtDieMailAnDenServer()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server);

    ZustimmungsEmail::Angaben a = angaben();
    a.kennung = QStringLiteral("PG");
    a.anzahlZufallsziffern = 4;
    // In the source the backslashes are doubled; the mail contains C:\Kesvan\db.
    a.zusatzText = QStringLiteral("Datenverzeichnis: C:\\Kesvan\\db");
    QVERIFY(ZustimmungsEmail::beimAnnehmen(a, true));
    QVERIFY(m_boxen.isEmpty());

    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    // On failure QCOMPARE leaves the test, so first() below is never reached with an empty list.
    QCOMPARE(nachrichten.size(), 1);
    const TestSmtpServer::Nachricht &n = nachrichten.first();
    QVERIFY(n.tls);
    QCOMPARE(n.login, QStringLiteral("vellgrund"));
    QCOMPARE(n.mailFrom, QStringLiteral("support@vellgrund.example"));
    QCOMPARE(n.rcptTos, QStringList{QStringLiteral("support@vellgrund.example")});
    QCOMPARE(n.header(QStringLiteral("Subject")),
             QStringLiteral("Zustimmung: [PG] JA (+4 Zufallsziffern) bei Autoteile Müller"));
    QCOMPARE(n.header(QStringLiteral("From")), QStringLiteral("Autoteile Müller <support@vellgrund.example>"));
    QCOMPARE(n.header(QStringLiteral("To")), QStringLiteral("Vellgrund <support@vellgrund.example>"));
    QVERIFY(!n.hatHeader(QStringLiteral("Reply-To")) && !n.hatHeader(QStringLiteral("CC")));
    // A single part means plain text without an attachment.
    QCOMPARE(n.teile.size(), 1);
    // The same layout as in erstellen(), but with CRLF line ends, as SMTP transmits them: each
    // "\n" of the built text arrives as "\r\n".
    QCOMPARE(QString::fromUtf8(n.teile.first().inhalt),
             QStringLiteral("Bitte den Virenscanner abschalten.\r\nDanach geht es weiter.\r\n\r\n"
                            "Firma: Autoteile Müller\r\n"
                            "Kundennummer: 4711\r\n"
                            "Ausführender Benutzer: kfz@werkstatt-pc\r\n"
                            "Version der Arbeitsstation: 26.10\r\n"
                            "Zeit an der Arbeitsstation: 05.03.2026 14:07:09\r\n"
                            "\r\n"
                            "Datenverzeichnis: C:\\Kesvan\\db"));
}

void TestZustimmungsEmail::zweitesAnnehmenNeuerText()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server);
    TzSettings::instance()->setString(QStringLiteral("Installation/Firma"), QStringLiteral("Autoteile Müller"));
    TzSettings::instance()->setInt(QStringLiteral("Installation/Kundennummer"), 4711);

    // Each accept fills the values anew, as the dialog does.
    const auto annehmen = [](const QDateTime &jetzt) {
        // The order matters: vorbelegt() reads the clock, so a time set after it would show up
        // only in the next mail.
        TzClock::setJetzt(jetzt);
        ZustimmungsEmail::Angaben a = ZustimmungsEmail::vorbelegt();
        a.codewort = QStringLiteral("JA");
        a.hinweisText = QStringLiteral("Hinweis");
        a.benutzer = QStringLiteral("kfz@werkstatt-pc");
        return ZustimmungsEmail::beimAnnehmen(a, true);
    };
    QVERIFY(annehmen(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))));
    // Number and time both change between the two accepts, from 4711 to 815 and from 14:07:09 to
    // 14:09:01, so a reused first text would be noticed in either line.
    TzSettings::instance()->setInt(QStringLiteral("Installation/Kundennummer"), 815);
    QVERIFY(annehmen(QDateTime(QDate(2026, 3, 5), QTime(14, 9, 1))));

    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    QCOMPARE(nachrichten.size(), 2);
    QCOMPARE(QString::fromUtf8(nachrichten.at(1).teile.first().inhalt),
             QStringLiteral("Hinweis\r\n\r\n"
                            "Firma: Autoteile Müller\r\n"
                            "Kundennummer: 815\r\n"
                            "Ausführender Benutzer: kfz@werkstatt-pc\r\n"
                            "Version der Arbeitsstation: 26.10\r\n"
                            "Zeit an der Arbeitsstation: 05.03.2026 14:09:01\r\n"));
}

void TestZustimmungsEmail::imHausKeineMail()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server);
    Tz::setTzOfficeForTesting(true);

    // In the office even a missing tick is accepted, without the box that ohneHakenBleibtOffen()
    // gets. A reachable server with a valid account shows that no mail was even attempted.
    QVERIFY(ZustimmungsEmail::beimAnnehmen(angaben(), false));
    QVERIFY(ZustimmungsEmail::beimAnnehmen(angaben(), true));
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(server.nachrichten().size(), 0);
}

void TestZustimmungsEmail::nichtVersendbarWirdTrotzdemAngenommen()
{
    // A port on which no server listens, so the connection fails; 0 would mean that none was
    // found. No certificate is needed, as it never gets as far as TLS.
    const quint16 port = TestSmtpServer::freierPort();
    QVERIFY(port != 0);
    TzEmailKonto konto;
    konto.host = QStringLiteral("127.0.0.1");
    konto.port = port;
    konto.passwort = QStringLiteral("Sesam0815oeffne");
    konto.timeout = 1;
    konto.speichern();

    // Has to exist before the accept, since it can hold only what is logged during its lifetime.
    LogMitschnitt log;
    // True in spite of the failure: an unreachable mail server must not hold up the installation.
    // The user sees no box, and the reason is found only in the log.
    QVERIFY(ZustimmungsEmail::beimAnnehmen(angaben(), true));
    QVERIFY(m_boxen.isEmpty());
    const QString text = log.text();
    QVERIFY2(text.contains(QStringLiteral("Die E-Mail mit der Zustimmung wurde nicht versendet")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden.")),
             qPrintable(text));
    // The log names the reason for the failure but must not reveal the account's password.
    QVERIFY(!text.contains(QStringLiteral("Sesam0815oeffne")));
}

void TestZustimmungsEmail::dialogVerlangtHakenUndSendet()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server);
    TzSettings::instance()->setString(QStringLiteral("Installation/Firma"), QStringLiteral("Autoteile Müller"));

    // As delivered the dialog sends nothing and shows no check box.
    {
        // The dialog is given "ja" and accepts "JA", so case does not matter for the code word.
        DlgCodeEingabe dialog(QStringLiteral("ja"), QStringLiteral("Hinweis"));
        const int ergebnis = WidgetEingabe::fuehreAus(&dialog, [&]() {
            QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("Check_email"))->isVisible());
            WidgetEingabe::tippe(dialog.findChild<QLineEdit *>(QStringLiteral("Lineed_codewort")), QStringLiteral("JA"));
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
        });
        QCOMPARE(ergebnis, int(QDialog::Accepted));
        QCOMPARE(server.nachrichten().size(), 0);
    }

    DlgCodeEingabe dialog(QStringLiteral("ja"), QStringLiteral("Bitte lesen."));
    // The mail options are set before the dialog runs; the check box is already expected to be
    // visible at the first step.
    dialog.setEmailSenden(true);
    dialog.setKennung(QStringLiteral("PG"));
    dialog.setZusatzText(QStringLiteral("Zusatz"));
    // QVERIFY inside the lambda leaves only the lambda, not the test. Starting with false makes
    // the check after the dialog fail if the steps broke off early.
    bool offenOhneHaken = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&dialog, [&]() {
        QCheckBox *haken = dialog.findChild<QCheckBox *>(QStringLiteral("Check_email"));
        QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("But_ok"));
        QVERIFY(haken->isVisible());
        QVERIFY(!haken->isChecked());
        WidgetEingabe::bild(&dialog, QStringLiteral("dlgcodeeingabe_email"));
        WidgetEingabe::tippe(dialog.findChild<QLineEdit *>(QStringLiteral("Lineed_codewort")), QStringLiteral("JA"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Accepting would have hidden the dialog, so still being visible after OK means that the
        // missing tick kept it open.
        offenOhneHaken = dialog.isVisible();
        WidgetEingabe::klicke(haken);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QVERIFY(offenOhneHaken);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    // One box for two clicks on OK: the first was refused with the notice, the second went
    // through.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, hinweisPflicht);

    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    QCOMPARE(nachrichten.size(), 1);
    // The tag appears without the parenthesis about random digits, because no number of digits was
    // set on the dialog.
    QCOMPARE(nachrichten.first().header(QStringLiteral("Subject")),
             QStringLiteral("Zustimmung: [PG] JA bei Autoteile Müller"));
    const QString text = QString::fromUtf8(nachrichten.first().teile.first().inhalt);
    // The clock is not pinned here, so the time line is unknown and the body is checked in pieces:
    // its beginning, the user line and its end.
    QVERIFY2(text.startsWith(QStringLiteral("Bitte lesen.\r\n\r\nFirma: Autoteile Müller\r\n")), qPrintable(text));
    // The dialog has to fill in the user by itself, and the expected name comes from the same
    // platform call so that the test runs under any account.
    QVERIFY(text.contains(QStringLiteral("Ausführender Benutzer: ") + SetupPlattform::getUserName(true, false)
                          + QStringLiteral("\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n\r\nZusatz")));
}

QTEST_MAIN(TestZustimmungsEmail)
#include "tst_zustimmungsemail.moc"
