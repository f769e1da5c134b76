/*
 * Feeds texts to Tz::pruefeServername and compares the message it returns with the expected one,
 * character for character. servername_data() fills a table and Qt Test runs servername() once per
 * row, so a new case usually needs just a new row. Several rows break more than one rule at once
 * and thereby fix which complaint comes first.
 */
#include "utils/tzservername.h"

#include <QtTest>

// A server's name typed into a settings field is taken as typed or refused
// with a message that says what is wrong; a name is what a connection can
// reach (the limits of the domain name system included).
class TestTzServername : public QObject
{
    Q_OBJECT

private slots:
    void servername_data();
    void servername();
};

namespace {

// Shared by several rows; a change to the wording in the checked function has to be made here too,
// as whole strings are compared.
const QString kZeichen =
    QStringLiteral("Ein Servername darf nur die Zeichen A bis Z, 0 bis 9, Punkte und Minuszeichen beinhalten.");
const QString kPort =
    QStringLiteral("Hinter dem Doppelpunkt muss die Portnummer des Servers stehen, eine Zahl von 1 bis 65535.");

// A name of that many characters, in parts of at most 63.
QString nameDerLaenge(int laenge)
{
    QString name;
    while (name.size() < laenge) {
        if (!name.isEmpty())
            name += QLatin1Char('.');
        // The dots count towards the length: 253 becomes parts of 63, 63, 63 and 61 plus three
        // dots. A length of 64 would end in a dot, because 63 characters and the dot leave nothing
        // for another part.
        name += QString(qMin(63, laenge - name.size()), QLatin1Char('k'));
    }
    return name;
}

} // namespace

void TestTzServername::servername_data()
{
    QTest::addColumn<QString>("text");
    // Chooses whether a port may follow the name after a colon.
    QTest::addColumn<bool>("mitPort");
    QTest::addColumn<QString>("meldung"); // empty: taken

    QTest::newRow("name") << "katalog.example" << true << "";
    QTest::newRow("blanks at the ends") << "  katalog.example " << true << "";
    QTest::newRow("with port") << "katalog.example:8080" << true << "";
    QTest::newRow("IPv4 with port") << "127.0.0.1:47101" << true << "";
    QTest::newRow("IPv6 in brackets") << "[::1]:9229" << true << "";
    QTest::newRow("single word") << "localhost" << false << "";
    // The longest name taken; the row with 254 characters holds the limit from the other side.
    QTest::newRow("253 characters") << nameDerLaenge(253) << true << "";
    QTest::newRow("part of 63") << QString(63, QLatin1Char('a')) + QStringLiteral(".example") << true << "";
    // Blanks alone give no message, so a caller that requires a name has to check for an empty one
    // itself.
    QTest::newRow("empty, left to the field") << "   " << true << "";

    QTest::newRow("blank inside") << "katalog .example" << true
                                  << "\"katalog .example\" enthält ein Leerzeichen. " + kZeichen;
    QTest::newRow("underscore") << "teccat_example" << true
                                << "\"teccat_example\" enthält das Zeichen \"_\". " + kZeichen;
    // The literals are read as UTF-8, so this file must stay in that encoding for the quoted
    // character to match.
    QTest::newRow("umlaut") << "müller.example" << true << "\"müller.example\" enthält das Zeichen \"ü\". " + kZeichen;
    QTest::newRow("scheme") << "https://kat.example" << true
                            << "\"https://kat.example\" ist eine Webadresse; hier steht nur der Name des Servers, ohne "
                               "\"https://\". Bitte tragen Sie \"kat.example\" ein.";
    // The proposed entry keeps name and port but drops the scheme, the path and the query.
    QTest::newRow("scheme, port and path") << "http://kat.example:8443/warenkorb?x=1" << true
                                           << "\"http://kat.example:8443/warenkorb?x=1\" ist eine Webadresse; hier "
                                              "steht nur der Name des Servers, ohne \"http://\". Bitte tragen Sie "
                                              "\"kat.example:8443\" ein.";
    // The scheme is reported before the blank, and no entry is proposed because "kat example"
    // would itself be refused.
    QTest::newRow("scheme of no name") << "https://kat example" << true
                                       << "\"https://kat example\" ist eine Webadresse; hier steht nur der Name des "
                                          "Servers, ohne \"https://\".";
    QTest::newRow("path") << "kat.example/ws" << true << "\"kat.example/ws\" enthält das Zeichen \"/\". " + kZeichen;
    // Each part stays within 63 characters, so the total length is the one limit broken here.
    QTest::newRow("254 characters") << nameDerLaenge(254) << true
                                    << "Der Servername ist 254 Zeichen lang; ein Servername hat höchstens 253 Zeichen.";
    QTest::newRow("298 characters") << nameDerLaenge(298) << true
                                    << "Der Servername ist 298 Zeichen lang; ein Servername hat höchstens 253 Zeichen.";
    // The message shows just the beginning of the long part but still gives its full length.
    QTest::newRow("part of 64") << QString(64, QLatin1Char('a')) + QStringLiteral(".example") << true
                                << "Der Teil \"aaaaaaaaaaaaaaaaaaaa…\" des Servernamens ist 64 Zeichen lang; zwischen "
                                   "zwei Punkten stehen höchstens 63 Zeichen.";
    QTest::newRow("two dots") << "kat..example" << true
                              << "\"kat..example\" ist kein Servername: er beginnt und endet nicht mit einem Punkt und "
                                 "hat keine zwei Punkte hintereinander.";
    QTest::newRow("minus at a part's end") << "kat-.example" << true
                                           << "\"kat-.example\" ist kein Servername: ein Teil zwischen zwei Punkten "
                                              "beginnt und endet nicht mit einem Minuszeichen.";
    QTest::newRow("port of letters") << "kat.example:https" << true << kPort;
    QTest::newRow("port beyond 65535") << "kat.example:65536" << true << kPort;
    // A number, yet below the range; together with 65536 it holds both ends of 1 to 65535.
    QTest::newRow("port 0") << "kat.example:0" << true << kPort;
    QTest::newRow("colon alone") << "kat.example:" << true << kPort;
    // 3128 would be a valid port, so it is mitPort being false that brings the refusal.
    QTest::newRow("port where it has a field of its own")
        << "proxy.example:3128" << false
        << "Der Port wird hier nicht hinter dem Servernamen angegeben, sondern in seinem eigenen Feld.";
    // Must not be read as a missing name with port 1; the message offers the same address in
    // brackets.
    QTest::newRow("IPv6 without brackets") << "::1" << true
                                           << "Eine IPv6-Adresse steht in eckigen Klammern: \"[::1]\".";
    // With a second colon the text counts as a name with a wrong character, not as one with a bad
    // port.
    QTest::newRow("two colons") << "kat.example:80:81" << true
                                << "\"kat.example:80:81\" enthält das Zeichen \":\". " + kZeichen;
    QTest::newRow("port without name") << ":8080" << true << "Vor dem Doppelpunkt fehlt der Name des Servers.";
    QTest::newRow("no IPv6 in brackets") << "[kat.example]" << true
                                         << "\"[kat.example]\" ist keine IPv6-Adresse in eckigen Klammern.";
}

void TestTzServername::servername()
{
    QFETCH(QString, text);
    QFETCH(bool, mitPort);
    QFETCH(QString, meldung);
    // A null QString passes for an accepted text as well, since it compares equal to an empty one.
    QCOMPARE(Tz::pruefeServername(text, mitPort ? Tz::ServerPort::Erlaubt : Tz::ServerPort::Nein), meldung);
}

QTEST_GUILESS_MAIN(TestTzServername)
#include "tst_tzservername.moc"
