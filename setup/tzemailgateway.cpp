#include "setup/tzemailgateway.h"

#include "utils/tzclock.h"
#include "utils/tzcodecs.h"
#include "utils/tzsettings.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace {

const QString keyServer = QStringLiteral("EMail/Server");
const QString keyPort = QStringLiteral("EMail/Port");
const QString keyVerbindung = QStringLiteral("EMail/Verbindung");
const QString keyAnmeldung = QStringLiteral("EMail/Anmeldung");
const QString keyBenutzer = QStringLiteral("EMail/Benutzer");
const QString keyPasswort = QStringLiteral("EMail/Passwort");
const QString keyTimeout = QStringLiteral("EMail/Timeout");
const QString keyZertifikat = QStringLiteral("EMail/Zertifikat");

const QByteArray mailerName = QByteArrayLiteral("Vellgrund-Mailer");

// Every character that may not stand in an address of the envelope or a
// header: outside printable ASCII, or with a meaning in SMTP commands or
// address headers. Anything else would let a value reach the server as a
// command or header of its own.
bool isAdresse(const QString &adresse)
{
    if (adresse.isEmpty() || adresse.size() > 254)
        return false;
    static const QString verboten = QStringLiteral("<>(),;:\"[]\\");
    for (const QChar zeichen : adresse) {
        if (zeichen.unicode() <= 0x20 || zeichen.unicode() >= 0x7f || verboten.contains(zeichen))
            return false;
    }
    const int at = adresse.indexOf(QLatin1Char('@'));
    return at > 0 && at == adresse.lastIndexOf(QLatin1Char('@')) && at < adresse.size() - 1;
}

// Text of a header as RFC 2047 encoded words in UTF-8 and Base64, each at
// most 75 characters long and never splitting a character; words are
// separated by a folded line break, which readers drop between encoded words.
QByteArray encodedWords(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> woerter;
    int start = 0;
    while (start < utf8.size()) {
        // 45 bytes give 60 Base64 characters, 72 with the frame.
        int ende = qMin(start + 45, utf8.size());
        // Back off over continuation bytes so that a character stays whole.
        while (ende < utf8.size() && ende > start && (static_cast<unsigned char>(utf8.at(ende)) & 0xc0) == 0x80)
            --ende;
        woerter.append(QByteArrayLiteral("=?UTF-8?B?") + utf8.mid(start, ende - start).toBase64()
                       + QByteArrayLiteral("?="));
        start = ende;
    }
    return woerter.join(QByteArrayLiteral("\r\n "));
}

QByteArray mailbox(const QString &adresse, const QString &name)
{
    const QByteArray winkel = '<' + adresse.toLatin1() + '>';
    if (name.isEmpty())
        return winkel;
    return encodedWords(name) + ' ' + winkel;
}

// Folds a list of header items (addresses) after each comma.
QByteArray liste(const QList<QByteArray> &eintraege)
{
    return eintraege.isEmpty() ? QByteArray() : eintraege.join(",\r\n ");
}

// RFC 2822 date with English names and the local offset.
QByteArray rfc2822Datum(const QDateTime &zeitpunkt)
{
    const int offset = zeitpunkt.offsetFromUtc() / 60;
    const int betrag = qAbs(offset);
    const QString zone = QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', betrag / 60, betrag % 60);
    return QLocale::c().toString(zeitpunkt, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + zone.toLatin1();
}

QByteArray messageId(const QString &rechner)
{
    QByteArray zufall(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(zufall.data()), 4);
    return '<' + zufall.toHex() + '@' + QUrl::toAce(rechner) + '>';
}

// The body with every line feed that does not follow a carriage return made
// into CR LF, as SMTP wants its lines.
QByteArray crlfText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray ergebnis;
    ergebnis.reserve(utf8.size() + utf8.size() / 20);
    for (int i = 0; i < utf8.size(); ++i) {
        if (utf8.at(i) == '\n' && (i == 0 || utf8.at(i - 1) != '\r'))
            ergebnis.append('\r');
        ergebnis.append(utf8.at(i));
    }
    return ergebnis;
}

// The Content-Disposition of an attachment. Control characters would end the
// header early and are dropped; a name beyond ASCII goes in the RFC 2231 form.
QByteArray dispositionHeader(const QString &name)
{
    QString sauber;
    for (const QChar zeichen : name) {
        if (zeichen.unicode() >= 0x20 && zeichen.unicode() != 0x7f)
            sauber.append(zeichen);
    }
    bool ascii = true;
    for (const QChar zeichen : sauber)
        ascii = ascii && zeichen.unicode() < 0x80;
    QByteArray header = QByteArrayLiteral("Content-Disposition: attachment; ");
    if (ascii) {
        QByteArray zitiert = sauber.toLatin1();
        zitiert.replace('\\', "\\\\");
        zitiert.replace('"', "\\\"");
        return header + "filename=\"" + zitiert + '"';
    }
    return header + "filename*=UTF-8''" + QUrl::toPercentEncoding(sauber);
}

struct CurlSListFrei
{
    void operator()(curl_slist *liste) const { curl_slist_free_all(liste); }
};
using CurlSList = std::unique_ptr<curl_slist, CurlSListFrei>;

struct CurlFrei
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct CurlMimeFrei
{
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};

void anhaengen(CurlSList &liste, const QByteArray &zeile)
{
    curl_slist *neu = curl_slist_append(liste.get(), zeile.constData());
    if (neu) {
        liste.release();
        liste.reset(neu);
    }
}

// What the exchange has come to, read from the commands curl sends and the
// replies it gets. The credentials travel in the AUTH lines; only their verb
// is looked at.
struct Verlauf
{
    enum Schritt { Verbinden, Anmelden, Senden };

    Schritt schritt = Verbinden;
    QByteArray letzterBefehl;
    int letzterCode = 0;
    QString letzterText;
    bool startTlsAngenommen = false;
    // From AUTH until its last 334 challenge is answered: the lines curl sends
    // then are credentials, not commands.
    bool imLogin = false;
    bool rcptGesendet = false;
    // Between DATA's 354 and the reply to the end of the message.
    bool imDatenteil = false;
    // Ends the bookkeeping once the exchange is over: the reply to the QUIT
    // that curl sends after a refusal, or when its handle goes, is not the
    // "last reply" that explains the outcome.
    bool abgeschlossen = false;

    // Watch over the writing of the message.
    qint64 sendeTimeoutMs = 0;
    curl_off_t hochgeladen = -1;
    QElapsedTimer seitFortschritt;
    bool sendeZeitUeberschritten = false;

    void antwort(const QByteArray &zeile)
    {
        QByteArray text = zeile;
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        if (text.size() < 3)
            return;
        bool ok = false;
        const int code = text.left(3).toInt(&ok);
        if (!ok)
            return;
        letzterCode = code;
        letzterText = QString::fromUtf8(text.mid(4));
        if (code != 334)
            imLogin = false;
        if (letzterBefehl == "STARTTLS")
            startTlsAngenommen = code == 220;
        if (letzterBefehl == "DATA" && code == 354) {
            imDatenteil = true;
            seitFortschritt.start();
        } else if (text.size() == 3 || text.at(3) != '-') {
            imDatenteil = false;
        }
    }

    void befehl(const QByteArray &zeile)
    {
        if (imLogin)
            return;
        if (zeile.startsWith("AUTH ")) {
            letzterBefehl = "AUTH";
            imLogin = true;
            if (schritt == Verbinden)
                schritt = Anmelden;
        } else if (zeile.startsWith("MAIL FROM:")) {
            letzterBefehl = "MAIL";
            schritt = Senden;
        } else if (zeile.startsWith("RCPT TO:")) {
            letzterBefehl = "RCPT";
            rcptGesendet = true;
        } else if (rcptGesendet && zeile.startsWith("DATA")) {
            letzterBefehl = "DATA";
        } else if (zeile.startsWith("STARTTLS")) {
            letzterBefehl = "STARTTLS";
        } else if (zeile.startsWith("QUIT")) {
            abgeschlossen = true;
        } else if (zeile.startsWith("EHLO ") || zeile.startsWith("HELO ")) {
            letzterBefehl = "EHLO";
        }
    }
};

int debugFunktion(CURL *, curl_infotype art, char *daten, size_t laenge, void *zeiger)
{
    auto *verlauf = static_cast<Verlauf *>(zeiger);
    if (verlauf->abgeschlossen)
        return 0;
    if (art == CURLINFO_HEADER_IN) {
        const QList<QByteArray> zeilen = QByteArray(daten, int(laenge)).split('\n');
        for (const QByteArray &zeile : zeilen)
            verlauf->antwort(zeile);
    } else if (art == CURLINFO_HEADER_OUT) {
        // Read in place: a login line is not copied anywhere.
        verlauf->befehl(QByteArray::fromRawData(daten, int(laenge)));
    }
    return 0;
}

// Ends the exchange when the message stops going out for the send time-out;
// the reply time-out covers the waits for the server.
int fortschrittFunktion(void *zeiger, curl_off_t, curl_off_t, curl_off_t, curl_off_t hochgeladen)
{
    auto *verlauf = static_cast<Verlauf *>(zeiger);
    if (!verlauf->imDatenteil)
        return 0;
    if (hochgeladen != verlauf->hochgeladen) {
        verlauf->hochgeladen = hochgeladen;
        verlauf->seitFortschritt.start();
        return 0;
    }
    if (verlauf->seitFortschritt.elapsed() >= verlauf->sendeTimeoutMs) {
        verlauf->sendeZeitUeberschritten = true;
        return 1;
    }
    return 0;
}

QMutex &sendeMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QString TzEmailKonto::standardHost()
{
    return QStringLiteral("smtp.vellgrund.example");
}

TzEmailKonto TzEmailKonto::laden()
{
    const TzSettings *store = TzSettings::instance();
    TzEmailKonto konto;
    konto.host = store->getString(keyServer, konto.host);
    const int port = store->getInt(keyPort, konto.port);
    if (port > 0 && port <= 65535)
        konto.port = quint16(port);
    konto.verbindungsTyp = store->getInt(keyVerbindung, konto.verbindungsTyp);
    konto.authMethode = store->getInt(keyAnmeldung, konto.authMethode);
    konto.benutzer = store->getString(keyBenutzer, konto.benutzer);
    konto.passwort = store->getGeheimnis(keyPasswort);
    const int timeout = store->getInt(keyTimeout, konto.timeout);
    if (timeout > 0)
        konto.timeout = timeout;
    konto.zertifikatDatei = store->getString(keyZertifikat);
    return konto;
}

void TzEmailKonto::speichern() const
{
    TzSettings *store = TzSettings::instance();
    store->setString(keyServer, host);
    store->setInt(keyPort, port);
    store->setInt(keyVerbindung, verbindungsTyp);
    store->setInt(keyAnmeldung, authMethode);
    store->setString(keyBenutzer, benutzer);
    store->setGeheimnis(keyPasswort, passwort);
    store->setInt(keyTimeout, timeout);
    store->setString(keyZertifikat, zertifikatDatei);
    store->sync();
}

TzEmailGateway::TzEmailGateway(QObject *parent)
    : QObject(parent)
    , m_konto(TzEmailKonto::laden())
{
}

QString TzEmailGateway::getFehlerText(int smtpFehler)
{
    switch (smtpFehler) {
    case VerbindungsZeitueberschreitung:
        return tr("Zeitüberschreitung beim Verbindungsaufbau zum E-Mail-Server.");
    case AntwortZeitueberschreitung:
        return tr("Zeitüberschreitung beim Warten auf Antwort vom E-Mail-Server.");
    case SendeZeitueberschreitung:
        return tr("Zeitüberschreitung beim Versenden an E-Mail-Server.");
    case AuthentifizierungFehler:
        return tr("Authentifizierung beim E-Mail-Server fehlgeschlagen.");
    case ServerFehler:
        return tr("Fehler beim E-Mail-Server.");
    case VersandFehler:
        return tr("Fehler beim E-Mail-Versand.");
    default:
        return QString();
    }
}

bool TzEmailGateway::sendEmail(const TzEmail &email)
{
    QMutexLocker lock(&sendeMutex());
    m_meldung.clear();
    if (email.getEmpfaenger().isEmpty()) {
        m_meldung = tr("Es wurde keine Empfängeradresse angegeben.");
        m_fehler = true;
        return false;
    }
    if (email.getAbsender().isEmpty()) {
        m_meldung = tr("Es wurde keine Absenderadresse angegeben.");
        m_fehler = true;
        return false;
    }
    QStringList adressen = email.getEmpfaenger();
    adressen << email.getAbsender() << email.getCc() << email.getBcc();
    if (!email.getAntwortAn().isEmpty())
        adressen << email.getAntwortAn();
    for (const QString &adresse : qAsConst(adressen)) {
        if (!isAdresse(adresse)) {
            QString gezeigt = adresse;
            for (QChar &zeichen : gezeigt) {
                if (zeichen.unicode() < 0x20 || zeichen.unicode() == 0x7f)
                    zeichen = QLatin1Char('?');
            }
            m_meldung = tr("Die E-Mail-Adresse \"%1\" ist ungültig.").arg(gezeigt);
            m_fehler = true;
            return false;
        }
    }
    const bool ok = austausch(email);
    m_fehler = !ok;
    return ok;
}

bool TzEmailGateway::austausch(const TzEmail &email)
{
    static bool curlBereit = false;
    if (!curlBereit)
        curlBereit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

    m_fehler = false;
    m_meldung.clear();
    m_letzterSmtpFehler = KeinFehler;

    // Declared before the handle: curl still reports to them while its
    // handle goes (the QUIT after a mail went out).
    char fehlerPuffer[CURL_ERROR_SIZE] = {};
    Verlauf verlauf;
    verlauf.sendeTimeoutMs = qint64(m_konto.timeout) * 8000;

    std::unique_ptr<CURL, CurlFrei> curl(curl_easy_init());
    if (!curl) {
        m_meldung = tr("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden.");
        return false;
    }
    CURL *c = curl.get();

    const QString rechner = QHostInfo::localHostName();
    const bool tls = m_konto.verbindungsTyp == TzEmailKonto::VerbindungTls;
    QUrl url;
    url.setScheme(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(m_konto.host);
    url.setPort(m_konto.port);
    // The path is the name curl gives in EHLO.
    url.setPath(QLatin1Char('/') + (rechner.isEmpty() ? QStringLiteral("localhost") : rechner));
    const QByteArray urlText = url.toEncoded();

    curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehlerPuffer);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugFunktion);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &verlauf);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, fortschrittFunktion);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &verlauf);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_konto.timeout) * 1000L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_konto.timeout));

    // The server's identity is always checked: a mail server that cannot
    // prove who it is gets neither the password nor the mail.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     m_konto.verbindungsTyp == TzEmailKonto::VerbindungTcp ? long(CURLUSESSL_NONE)
                                                                           : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray zertifikatDatei = m_konto.zertifikatDatei.toLocal8Bit();
    if (!zertifikatDatei.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, zertifikatDatei.constData());

    // Credentials only over an encrypted connection.
    const QByteArray benutzer = m_konto.benutzer.toUtf8();
    const QByteArray passwort = m_konto.passwort.toUtf8();
    if (!benutzer.isEmpty() && m_konto.verbindungsTyp != TzEmailKonto::VerbindungTcp) {
        curl_easy_setopt(c, CURLOPT_USERNAME, benutzer.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, passwort.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS,
                         m_konto.authMethode == TzEmailKonto::AuthLogin ? "AUTH=LOGIN" : "AUTH=PLAIN");
    }

    // The envelope: every To, Cc and Bcc address is a recipient.
    const QByteArray absender = '<' + email.getAbsender().toLatin1() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, absender.constData());
    CurlSList empfaenger;
    const QStringList alleEmpfaenger = email.getEmpfaenger() + email.getCc() + email.getBcc();
    for (const QString &adresse : alleEmpfaenger)
        anhaengen(empfaenger, '<' + adresse.toLatin1() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, empfaenger.get());

    // The headers; Bcc appears in none of them.
    CurlSList header;
    anhaengen(header, "Return-Path: " + absender);
    anhaengen(header, "Errors-To: " + absender);
    anhaengen(header, "From: " + mailbox(email.getAbsender(), email.getAbsenderName()));
    if (!email.getAntwortAn().isEmpty())
        anhaengen(header, "Reply-To: " + mailbox(email.getAntwortAn(), email.getAntwortAnName()));
    QList<QByteArray> an;
    for (const QString &adresse : email.getEmpfaenger())
        an.append(mailbox(adresse, email.getEmpfaengerName()));
    anhaengen(header, "To: " + liste(an));
    if (!email.getCc().isEmpty()) {
        QList<QByteArray> cc;
        for (const QString &adresse : email.getCc())
            cc.append(adresse.toLatin1());
        anhaengen(header, "CC: " + liste(cc));
    }
    anhaengen(header, "X-Mailer: " + mailerName);
    anhaengen(header, "Subject: " + encodedWords(email.getBetreff()));
    anhaengen(header, "MIME-Version: 1.0");
    anhaengen(header, "Message-Id: " + messageId(rechner.isEmpty() ? QStringLiteral("localhost") : rechner));
    anhaengen(header, "Date: " + rfc2822Datum(TzClock::jetzt()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, header.get());

    // The content: the text first, then the attachments in order.
    std::unique_ptr<curl_mime, CurlMimeFrei> mime(curl_mime_init(c));
    QString text = email.getText();
    if (!email.getSignatur().isEmpty())
        text += QStringLiteral("\n\n-- \n") + email.getSignatur();
    const QByteArray textDaten = crlfText(text);
    curl_mimepart *textTeil = curl_mime_addpart(mime.get());
    curl_mime_data(textTeil, textDaten.constData(), size_t(textDaten.size()));
    curl_mime_type(textTeil, "text/plain; charset=UTF-8");
    curl_mime_encoder(textTeil, "quoted-printable");
    for (int i = 0; i < email.getAnzahlAnhaenge(); ++i) {
        const TzEmail::Anhang &anhang = email.getAnhang(i);
        curl_mimepart *teil = curl_mime_addpart(mime.get());
        curl_mime_data(teil, anhang.daten.constData(), size_t(anhang.daten.size()));
        curl_mime_type(teil, TzEmail::getContentType(anhang.typ).toLatin1().constData());
        curl_mime_encoder(teil, "base64");
        curl_slist *teilHeader = curl_slist_append(nullptr, dispositionHeader(anhang.name).constData());
        curl_mime_headers(teil, teilHeader, 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode ergebnis = curl_easy_perform(c);
    verlauf.abgeschlossen = true;

    if (ergebnis == CURLE_OK) {
        // curl says QUIT when the handle goes.
        m_meldung = tr("Die E-Mail wurde erfolgreich versendet.");
        return true;
    }

    Verlauf::Schritt schritt = verlauf.schritt;
    if (ergebnis == CURLE_LOGIN_DENIED && schritt == Verlauf::Verbinden)
        schritt = Verlauf::Anmelden;

    int fehler = KeinFehler;
    if (verlauf.sendeZeitUeberschritten) {
        fehler = SendeZeitueberschreitung;
    } else if (ergebnis == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t verbunden = 0;
        curl_off_t tlsVerbunden = 0;
        curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &verbunden);
        curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME_T, &tlsVerbunden);
        const bool handshakeOffen = (tls || verlauf.startTlsAngenommen) && tlsVerbunden == 0;
        fehler = verbunden == 0 || (schritt == Verlauf::Verbinden && handshakeOffen) ? VerbindungsZeitueberschreitung
                                                                                      : AntwortZeitueberschreitung;
    } else if (verlauf.letzterCode >= 500) {
        fehler = VersandFehler;
    } else if (verlauf.letzterCode >= 400) {
        fehler = ServerFehler;
    } else if (schritt == Verlauf::Anmelden) {
        fehler = AuthentifizierungFehler;
    } else if (ergebnis == CURLE_WEIRD_SERVER_REPLY && schritt == Verlauf::Verbinden) {
        fehler = ServerFehler;
    }
    m_letzterSmtpFehler = fehler;

    QStringList zeilen;
    switch (schritt) {
    case Verlauf::Verbinden:
        zeilen << tr("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden.");
        break;
    case Verlauf::Anmelden:
        zeilen << tr("Die Zugangsdaten wurden vom E-Mail-Server nicht akzeptiert.");
        break;
    case Verlauf::Senden:
        zeilen << tr("Die E-Mail konnte nicht versendet werden.");
        break;
    }
    if (fehler != KeinFehler) {
        zeilen << getFehlerText(fehler);
    } else {
        // No reply of the server explains it (refused connection, failed TLS
        // handshake, untrusted certificate): curl's own reason does.
        const QString grund = QString::fromUtf8(fehlerPuffer).trimmed();
        zeilen << (grund.isEmpty() ? QString::fromUtf8(curl_easy_strerror(ergebnis)) : grund);
    }
    zeilen << tr("Letzter Rückgabewert") + QLatin1Char(' ') + QString::number(verlauf.letzterCode)
                  + QStringLiteral(": ") + verlauf.letzterText;
    m_meldung = zeilen.join(QLatin1Char('\n'));
    return false;
}
