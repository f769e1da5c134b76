#include "client/kordositzung.h"

#include "client/basket/kordoconnector.h"
#include "client/settings/dlgkordoeinstellungen.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "utils/import/land.h"
#include "utils/tzlog.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QThread>

KordoSitzung::KordoSitzung(QObject *parent)
    : KordoSitzung(nullptr, Vorgaben(), parent)
{
}

KordoSitzung::KordoSitzung(QWidget *fenster, const Vorgaben &vorgaben, QObject *parent)
    : QObject(parent)
    , m_fenster(fenster)
    , m_vorgaben(vorgaben)
{
    if (!m_vorgaben.profilDialog) {
        // The connection profiles dialog, run modally; it stores the edited
        // profiles only when the session's restart may go ahead.
        m_vorgaben.profilDialog = [this](QWidget *parent) {
            DlgKordoEinstellungen dialog(parent);
            dialog.setSpeicherFreigabe(m_profilFreigabe);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!m_vorgaben.beenden)
        m_vorgaben.beenden = [](int code) { QCoreApplication::exit(code); };
    // How often a waiting restart looks whether the loops in its way have ended.
    m_warten.setInterval(m_vorgaben.neustartPruefung);
    connect(&m_warten, &QTimer::timeout, this, &KordoSitzung::pruefeWartenden);
}

void KordoSitzung::setWarenkorbAblage(WarenkoerbeSpeichern speichern, WarenkoerbeZuruecknehmen zuruecknehmen)
{
    m_warenkoerbeSpeichern = std::move(speichern);
    m_warenkoerbeZuruecknehmen = std::move(zuruecknehmen);
}

void KordoSitzung::beende(int code)
{
    m_vorgaben.beenden(code);
}

bool KordoSitzung::kannNeustarten() const
{
    if (m_startTiefe > 0)
        return false;
    if (QThread::currentThread()->loopLevel() > m_hauptebene)
        return false;
    // A wait for a server runs no loop of its own, but its caller is a
    // widget the restart would take away.
    if (TzWarten::getAktiveAnzahl() > 0)
        return false;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool KordoSitzung::fordereNeustart(const QString &anlass, Neustart neustart, Zeitpunkt zeitpunkt)
{
    if (m_neustart) {
        Tz::logInfo(QStringLiteral("Neustart der Sitzung wartet bereits"), m_anlass, anlass);
        return false;
    }
    if (zeitpunkt == Sofort && kannNeustarten()) {
        Tz::logInfo(QStringLiteral("Sitzung wird neu gestartet"), anlass);
        neustart();
        return true;
    }
    if (zeitpunkt == Sofort)
        Tz::logInfo(QStringLiteral("Neustart der Sitzung wartet auf offene Dialoge"), anlass);
    m_neustart = std::move(neustart);
    m_anlass = anlass;
    // The caller may be in the middle of its work, and may let events be
    // handled on its way back (a busy cursor ending does): the restart waits
    // until it is back in its loop, which Qt's deferred delete of this
    // object tells.
    m_aufruferZurueck = false;
    auto *zurueck = new QObject(this);
    connect(zurueck, &QObject::destroyed, this, [this]() { m_aufruferZurueck = true; });
    zurueck->deleteLater();
    m_warten.start();
    return false;
}

void KordoSitzung::pruefeWartenden()
{
    if (!m_neustart) {
        m_warten.stop();
        return;
    }
    if (!m_aufruferZurueck || !kannNeustarten())
        return;
    m_warten.stop();
    const Neustart neustart = std::move(m_neustart);
    m_neustart = nullptr;
    Tz::logInfo(QStringLiteral("Sitzung wird neu gestartet"), m_anlass);
    neustart();
}

int KordoSitzung::connectToServer(QObject *melder, bool versionsPruefung)
{
    KordoSettings *settings = KordoSettings::instance();
    const MessageDocument anfrage(ClientKordo, 0);
    KordoConnector connector(settings->getAktuellesProfil(), anfrage);
    if (melder) {
        connect(&connector, SIGNAL(stateChanged(PelmoraClientConnector::State, QString)), melder,
                SLOT(slotStateChanged(PelmoraClientConnector::State, QString)), Qt::UniqueConnection);
    }
    if (!versionsPruefung)
        connector.disableUpdateCheck();

    Tz::setBusyStatus(true);
    const bool gesendet = connector.send(RequestConfig);
    Tz::setBusyStatus(false);

    if (gesendet) {
        if (connector.isUpdateGestartet())
            return UpdateGestartet;
        const PelmoraConfig config(connector.getResponse().getContentDocument());
        settings->setConfiguration(config, connector.getResponseVersion());
        return KonfigurationErhalten;
    }
    // Not a server out of reach: the user chose to stop waiting.
    if (connector.isAbgebrochen())
        return Verlassen;
    if (connector.hasFehler())
        return VerbindungsFehler;
    if (connector.hasServerMeldung() && !connector.isAbgelehnt()) {
        // No refusal: an answer that was no usable Pelmora message. Its
        // text says what came and what to do; the password is not in doubt.
        const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
        InfoBox::showFehler(tr("Die Anmeldung als Kunde %1 mit dem Verbindungsprofil \"%2\" ist fehlgeschlagen.")
                                .arg(profil.kundennummer)
                                .arg(profil.name)
                            + QStringLiteral("\n\n") + connector.getServerMeldung());
        return ServerMeldung;
    }
    if (connector.hasServerMeldung()) {
        // The server refuses the request that logs the profile in: the user
        // reads which log-in it refused and what the server said; the reason
        // is the server's (a refused password, a blocked customer), so where
        // the password is changed comes as a hint, not as the cause.
        const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
        InfoBox::showFehler(tr("Der Server hat die Anmeldung als Kunde %1 mit dem Verbindungsprofil \"%2\" "
                               "abgelehnt.")
                                .arg(profil.kundennummer)
                                .arg(profil.name)
                            + QStringLiteral("\n\n") + connector.getServerMeldung() + QStringLiteral("\n\n")
                            + tr("Wurde das Passwort nicht angenommen, ändern Sie es unter \"Pelmora\" → "
                                 "\"Verbindungen\"."));
        return ServerMeldung;
    }
    return VerbindungFehlgeschlagen;
}

void KordoSitzung::anmelden()
{
    // The first log-in runs from the main loop: any deeper loop belongs to a
    // dialog, a box or a waiting request.
    setHauptebene(QThread::currentThread()->loopLevel());
    starte(false, false, true);
}

bool KordoSitzung::zeigeProfile(QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool angenommen = m_vorgaben.profilDialog(parent);
    QApplication::restoreOverrideCursor();
    return angenommen;
}

void KordoSitzung::starte(bool wiederholung, bool profilDialog, bool versionsPruefung)
{
    if (!Land::isGeladen()) {
        InfoBox::showFehler(
            tr("Auf die Ressource iso-3166-1.csv für die Länderliste konnte nicht zugegriffen werden. Dies kann dann "
               "der Fall sein, wenn die Installation im Pelmora-Kordo-Verzeichnis nicht vollständig ist weil "
               "beispielsweise ein Virenscanner im Installationsverzeichnis Dateien gelöscht hat oder aus anderen "
               "Gründen entfernt wurden.")
            + QStringLiteral("\n\n") + tr("Pelmora kordo muss zwingend neu installiert werden, um das Problem zu beheben."));
        beende(30);
        return;
    }

    const StartLaeuft laeuft(this);
    emit sitzungEndet();
    KordoSettings *settings = KordoSettings::instance();
    settings->reset();

    for (int versuch = 0;; ++versuch) {
        if (profilDialog || (versuch == 0 && !wiederholung && settings->getProfilAnzahl() != 1)) {
            if (!zeigeProfile(m_fenster)) {
                // A client without any profile (a fresh installation) does
                // not just vanish: the user reads why it cannot log in and
                // what it needs, and may set it up after all.
                if (settings->getProfilAnzahl() == 0 && frageOhneProfil()) {
                    profilDialog = true;
                    continue;
                }
                beende(0);
                return;
            }
        }
        profilDialog = false;
        if (!DlgKordoEinstellungen::erfrageUnlesbarePasswoerter(m_fenster))
            return;
        QNetworkProxy::setApplicationProxy(settings->isProxy() ? settings->getProxy()
                                                               : QNetworkProxy(QNetworkProxy::DefaultProxy));
        m_letzterVerbindungsfehler.clear();
        m_letzterOhneAntwort = false;
        const int ergebnis = connectToServer(this, versionsPruefung);
        if (ergebnis == VerbindungFehlgeschlagen)
            return;
        if (ergebnis == VerbindungsFehler || ergebnis == Verlassen) {
            // Asked once per failure: never a loop of dialogs the user did
            // not ask for.
            emit anmeldungUnterbrochen(ergebnis);
            QString text = ergebnis == Verlassen ? getVerlassenText()
                                                 : getVerbindungsText(m_letzterVerbindungsfehler, m_letzterOhneAntwort);
            if (settings->getWarenkorbEintraegeAnzahl() > 0)
                text += QStringLiteral("\n\n")
                        + tr("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten.");
            const int antwort = InfoBox::showWarnung(text, tr("&Erneut versuchen"), tr("&Verbindungen bearbeiten"),
                                                     tr("&Abbrechen"), 0, 2);
            if (antwort == 0 || (antwort == 1 && zeigeProfile(m_fenster)))
                continue;
            emit statusMeldung(tr("Nicht angemeldet. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" "
                                  "möglich."));
            return;
        }
        if (ergebnis == UpdateGestartet) {
            if (m_fenster)
                m_fenster->hide();
            beende(0);
            Tz::logInfo(QStringLiteral("Pelmora-Kordo-Update wurde gestartet"));
            return;
        }
        if (ergebnis == ServerMeldung) {
            emit anmeldungUnterbrochen(ergebnis);
            if (!zeigeProfile(m_fenster)) {
                if (m_fenster)
                    m_fenster->hide();
                beende(0);
                return;
            }
            continue;
        }
        break;
    }
    emit angemeldet();
}

void KordoSitzung::slotStateChanged(PelmoraClientConnector::State state, const QString &meldung)
{
    switch (state) {
    case PelmoraClientConnector::Info:
    case PelmoraClientConnector::ServerFehler:
        emit statusMeldung(meldung);
        break;
    case PelmoraClientConnector::Abgebrochen:
        // The user stopped waiting: no question about a new log-in follows;
        // a log-in that runs into it tells why it stopped.
        m_letzterVerbindungsfehler = meldung;
        emit statusMeldung(meldung);
        break;
    case PelmoraClientConnector::Fehler:
    case PelmoraClientConnector::TimeOut: {
        const bool ohneAntwort = state == PelmoraClientConnector::TimeOut;
        m_letzterVerbindungsfehler = meldung;
        m_letzterOhneAntwort = ohneAntwort;
        Tz::logWarning(state == PelmoraClientConnector::TimeOut ? QStringLiteral("Zeitüberschreitung")
                                                                : QStringLiteral("Verbindungsfehler"),
                       KordoSettings::instance()->getAktuellesProfil().server, meldung);
        // A session start tells its own failure.
        if (isStartAktiv())
            break;
        // The sender may be a basket tab in the middle of its work, or a
        // dialog of it: the restart, which takes the tabs away, comes later.
        fordereNeustart(QStringLiteral("Verbindungsfehler: ") + meldung,
                        [this, meldung, ohneAntwort]() { neustartNachVerbindungsfehler(meldung, ohneAntwort); },
                        Spaeter);
        break;
    }
    default:
        break;
    }
}

QString KordoSitzung::getVerbindungsText(const QString &meldung, bool ohneAntwort)
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QString text = ohneAntwort
                       ? tr("Der Pelmora-Server %1 (Verbindungsprofil \"%2\") hat nicht rechtzeitig geantwortet.")
                             .arg(profil.server, profil.name)
                       : tr("Der Pelmora-Server %1 (Verbindungsprofil \"%2\") ist nicht erreichbar.")
                             .arg(profil.server, profil.name);
    if (!meldung.isEmpty())
        text += QLatin1Char('\n') + meldung;
    return text + QStringLiteral("\n\n")
           + tr("Bitte prüfen Sie die Netzwerkverbindung und die Serveradresse unter \"Pelmora\" → \"Verbindungen\". "
                "Ist der Server nur kurz nicht erreichbar, versuchen Sie es später erneut.");
}

QString KordoSitzung::getVerlassenText()
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    return tr("Die Anmeldung mit dem Verbindungsprofil \"%1\" wurde nicht abgeschlossen.").arg(profil.name)
           + QLatin1Char('\n')
           + TzWarten::getErgebnisText(TzWarten::Ergebnis::Verlassen, PelmoraClientConnector::getGegenstelle(profil),
                                       0)
           + QStringLiteral("\n\n")
           + tr("Versuchen Sie es erneut, oder wählen Sie unter \"Pelmora\" → \"Verbindungen\" einen anderen "
                "Server.");
}

void KordoSitzung::neustartNachVerbindungsfehler(const QString &meldung, bool ohneAntwort)
{
    // The baskets are stored before the question: at no moment are the
    // lines only in the tabs.
    const KordoWarenkorbAblage::Ruecknahme gespeichert =
        m_warenkoerbeSpeichern ? m_warenkoerbeSpeichern() : KordoWarenkorbAblage::Ruecknahme();
    QString text = getVerbindungsText(meldung, ohneAntwort);
    // Not on disk, the baskets would be gone with a new log-in: they stay
    // open here, and the clerk reads why.
    const QString schreibFehler = PelmoraClientSettings::getTzSettings()->getSchreibFehler();
    if (!schreibFehler.isEmpty()) {
        if (m_warenkoerbeZuruecknehmen)
            m_warenkoerbeZuruecknehmen(gespeichert);
        InfoBox::showWarnung(text + QStringLiteral("\n\n")
                             + tr("Ihre Warenkörbe konnten nicht gespeichert werden und bleiben hier geöffnet.")
                             + QLatin1Char(' ') + schreibFehler);
        emit statusMeldung(tr("%1. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich.")
                               .arg(PelmoraClientConnector::getAusfallText(ohneAntwort)));
        return;
    }
    if (!gespeichert.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten. Mit "
                     "\"Weiterarbeiten\" bleiben sie hier geöffnet.");
    }
    const int antwort =
        InfoBox::showWarnung(text, tr("&Erneut anmelden"), tr("&Weiterarbeiten"), QString(), 0, 1);
    if (antwort != 0) {
        // The baskets stay open here; stored as well, they would come twice.
        if (m_warenkoerbeZuruecknehmen)
            m_warenkoerbeZuruecknehmen(gespeichert);
        emit statusMeldung(tr("%1. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich.")
                               .arg(PelmoraClientConnector::getAusfallText(ohneAntwort)));
        return;
    }
    starte(false, false, true);
}

void KordoSitzung::bearbeiteVerbindungen()
{
    // The window asks about its open baskets before the edited profiles are
    // stored: after an "Abbrechen" there the stored profiles, the session's
    // profile and what the window shows stay as they were, and the next
    // order still goes to the customer on the screen.
    bool gefragt = false;
    bool freigegeben = false;
    m_profilFreigabe = [this, &gefragt, &freigegeben]() {
        gefragt = true;
        freigegeben = freigabe();
        return freigegeben;
    };
    const bool angenommen = m_vorgaben.profilDialog(nullptr);
    m_profilFreigabe = nullptr;
    if (!angenommen)
        return;
    // A dialog that does not ask (one put in its place) is followed by the
    // question.
    if (!gefragt)
        freigegeben = freigabe();
    if (!freigegeben)
        return;
    if (KordoSettings::instance()->getProfilAnzahl() == 0) {
        // Every profile deleted: the session ends, and nothing reaches a
        // server in the name of a profile that is gone.
        fordereNeustart(QStringLiteral("Alle Verbindungsprofile gelöscht"), [this]() { beendeOhneProfil(); });
        return;
    }
    fordereNeustart(QStringLiteral("Verbindungsprofile geändert"), [this]() { starte(true, false, true); });
}

bool KordoSitzung::frageOhneProfil()
{
    return InfoBox::showWarnung(tr("Es ist noch keine Verbindung eingerichtet. Ohne ein Verbindungsprofil mit der "
                                   "Adresse des Pelmora-Servers, Ihrer Kundennummer und Ihrem Passwort kann sich "
                                   "Pelmora kordo nicht anmelden. Diese Angaben erhalten Sie von Ihrem Lieferanten.")
                                    + QStringLiteral("\n\n")
                                    + tr("Soll jetzt eine Verbindung eingerichtet oder Pelmora kordo beendet werden?"),
                                tr("&Verbindung einrichten"), tr("&Beenden"), QString(), 0, 1)
           == 0;
}

void KordoSitzung::beendeOhneProfil()
{
    emit sitzungEndet();
    KordoSettings *settings = KordoSettings::instance();
    settings->reset();
    settings->setAktuellesProfil(QString());
    emit statusMeldung(tr("Kein Verbindungsprofil vorhanden. Die Anmeldung ist über \"Pelmora\" → "
                          "\"Verbindungen\" möglich."));
}

bool KordoSitzung::freigabe()
{
    return !m_freigabe || m_freigabe();
}

void KordoSitzung::neustartNachEinstellungen(const QString &anlass, bool versionsPruefung, bool freigegeben)
{
    fordereNeustart(anlass, [this, versionsPruefung, freigegeben]() {
        if (freigegeben || freigabe())
            starte(true, false, versionsPruefung);
    });
}
