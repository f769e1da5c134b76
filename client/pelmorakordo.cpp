#include "client/pelmorakordo.h"

#include "client/basket/kordoconnector.h"
#include "client/documents/combokordodrucker.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabelegliste.h"
#include "utils/tzfiles.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QDataStream>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QUrl>

namespace {

PelmoraKordo::DruckerFunktion &druckerFunktion()
{
    static PelmoraKordo::DruckerFunktion funktion;
    return funktion;
}

bool bereiteDruckerVor(QPrinter &drucker, int art)
{
    if (druckerFunktion())
        return druckerFunktion()(drucker, art);
    if (art != PelmoraKordo::Druckerauswahl)
        return true;
    QPrintDialog dialog(&drucker);
    return dialog.exec() == QDialog::Accepted;
}

QString keineDaten()
{
    return PelmoraKordo::tr("Es konnten keine PDF-Daten empfangen werden.");
}

// True when the pages went out; false when the user stopped the printer
// dialog, which leaves the last printer choice as it was.
bool druckeSeiten(const QList<QByteArray> &seiten, int art)
{
    QPrinter drucker(QPrinter::ScreenResolution);
    if (!bereiteDruckerVor(drucker, art))
        return false;
    drucker.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&drucker))
        return true;
    for (int i = 0; i < seiten.size(); ++i) {
        if (i > 0)
            drucker.newPage();
        QByteArray daten = seiten.at(i);
        QDataStream stream(&daten, QIODevice::ReadOnly);
        QPicture seite;
        stream >> seite;
        seite.play(&painter);
    }
    painter.end();
    return true;
}

} // namespace

PelmoraKordo::PelmoraKordo(QWidget *parent)
    : QMainWindow(parent)
{
    m_statusMeldung = new QLabel(this);
    m_statusMeldung->setObjectName(QStringLiteral("label_statusmeldung"));
    statusBar()->addWidget(m_statusMeldung, 1);
}

PelmoraKordo::~PelmoraKordo() = default;

int PelmoraKordo::connectToServer(PelmoraKordo *fenster, bool versionsPruefung)
{
    KordoSettings *settings = KordoSettings::instance();
    const MessageDocument anfrage(ClientKordo, 0);
    KordoConnector connector(settings->getAktuellesProfil(), anfrage);
    if (fenster) {
        connect(&connector, &PelmoraClientConnector::stateChanged, fenster, &PelmoraKordo::slotStateChanged,
                Qt::UniqueConnection);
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
    if (connector.hasFehler())
        return VerbindungsFehler;
    if (connector.hasServerMeldung()) {
        InfoBox::showFehler(connector.getServerMeldung());
        return ServerMeldung;
    }
    return VerbindungFehlgeschlagen;
}

QString PelmoraKordo::getPdfDateiName(const PelmoraBeleg &beleg)
{
    // The number comes from the server; the file must stay in the temporary
    // folder whatever it holds.
    return Tz::getSichererDateiName(QStringLiteral("Beleg_") + beleg.getBelegnummer() + QStringLiteral(".pdf"));
}

void PelmoraKordo::printBelegDaten(const PelmoraBeleg *beleg, int art)
{
    if (!beleg)
        return;
    bool merken = true;
    if (art == AlsPdf) {
        const QByteArray pdf = beleg->getPdf();
        if (pdf.isEmpty()) {
            InfoBox::showFehler(keineDaten());
        } else {
            const QString pfad = Tz::writeTempFile(pdf, getPdfDateiName(*beleg));
            if (pfad.isEmpty())
                InfoBox::showFehler(tr("Die PDF-Datei konnte nicht gespeichert werden."));
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
        }
    } else {
        const QList<QByteArray> seiten = beleg->getDruckausgaben();
        if (seiten.isEmpty())
            InfoBox::showFehler(keineDaten());
        else
            merken = druckeSeiten(seiten, art);
    }
    if (merken)
        KordoSettings::instance()->setLetzterDruckertyp(art);
}

void PelmoraKordo::printBeleg(PelmoraBeleg::Typ typ, int id, int art)
{
    PelmoraBelegAnfrage belegAnfrage;
    belegAnfrage.addAnfrage(0, typ);
    belegAnfrage.setId(0, id);
    belegAnfrage.setPositionen(0, false);
    belegAnfrage.setDruckausgabe(0, ComboKordoDrucker::getDruckausgabe(art));

    const TzVersion version(59, 0, 0, 0);
    MessageDocument anfrage(ClientKordo, 0);
    anfrage.setContent(&belegAnfrage, version);
    KordoConnector connector(KordoSettings::instance()->getAktuellesProfil(), anfrage);

    Tz::setBusyStatus(true);
    const bool gesendet = connector.send(RequestBelegAnfrage);
    Tz::setBusyStatus(false);
    if (!gesendet)
        return;

    const MessageDocument antwort = connector.getResponse();
    PelmoraBelegListe liste;
    liste.fromXml(antwort.getContentDocument().documentElement(), antwort.getZeitDifferenz(), version);
    const auto ausgeben = [art](const auto &belege) {
        if (!belege.isEmpty())
            printBelegDaten(&belege.first(), art);
    };
    switch (typ) {
    case PelmoraBeleg::Auftrag:
        ausgeben(liste.getAuftraege());
        break;
    case PelmoraBeleg::Angebot:
        ausgeben(liste.getAngebote());
        break;
    case PelmoraBeleg::Lieferschein:
        ausgeben(liste.getLieferscheine());
        break;
    case PelmoraBeleg::Rechnung:
        ausgeben(liste.getRechnungen());
        break;
    default:
        break;
    }
}

PelmoraKordo::DruckerFunktion PelmoraKordo::setDruckerFunktion(DruckerFunktion funktion)
{
    DruckerFunktion alt = druckerFunktion();
    druckerFunktion() = std::move(funktion);
    return alt;
}

QString PelmoraKordo::getStatusMeldung() const
{
    return m_statusMeldung->text();
}

void PelmoraKordo::slotStateChanged(PelmoraClientConnector::State state, const QString &meldung)
{
    switch (state) {
    case PelmoraClientConnector::Info:
    case PelmoraClientConnector::ServerFehler:
        m_statusMeldung->setText(meldung);
        break;
    default:
        break;
    }
}
