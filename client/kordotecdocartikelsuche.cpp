/*
 * Looks up one article in the TecDoc catalogue and shows it in a modal information dialog. The
 * look-up runs synchronously under the busy status, with a connector set up from the client's
 * configuration. If an article is found, the dialog's signals are wired to whichever slots the
 * receiving windows offer, the dealer data are requested and the dialog runs until it is closed.
 * The connector lives on the stack throughout, because the dialog works with a pointer to it.
 */
#include "client/kordotecdocartikelsuche.h"

#include "client/kordotecdocconnector.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

namespace {

// These are free functions without a QObject's tr(). The context string is part of the key in the
// translation catalogue, so changing it would lose the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("KordoTecDocArtikelSuche", text);
}

// By name: the window offering these slots is the main window, which the
// tables and tabs only know as their top-level widget.
void verbinde(QObject *sender, const char *signal, QObject *empfaenger, const char *slot)
{
    if (!empfaenger)
        return;
    // SLOT() puts a digit before the signature, "1slotTecDocKatalogOENummer(QString)" for example,
    // while indexOfSlot() wants it bare and normalised. connect() below needs the digit and gets
    // the string unchanged.
    const QByteArray name = QMetaObject::normalizedSignature(slot + 1);
    if (empfaenger->metaObject()->indexOfSlot(name.constData()) >= 0)
        QObject::connect(sender, signal, empfaenger, slot);
}

} // namespace

void KordoTecDocArtikelSuche::zeigeArtikelInfo(QWidget *parent, const std::function<QObject *()> &holeFenster,
                                               int artikelId,
                                               const QString &herstellernummer, int einspeiserId,
                                               const Menge &menge, QObject *verkaufEmpfaenger)
{
    // The maker's number alone: an article number of the wholesaler would
    // find a foreign article in the catalogue.
    const QString nummer = herstellernummer.simplified();
    // simplified() has removed outer blanks, so a number of blanks alone ends here too, before the
    // busy status is set.
    if (nummer.isEmpty()) {
        InfoBox::showWarnung(tr("Artikel ohne Herstellernummer können bei TecDoc nicht angefragt werden."));
        return;
    }

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    // Has to be taken back on every way out: before the warning when nothing is found, and before
    // the dialog runs.
    Tz::setBusyStatus(true);
    KordoTecDocConnector connector(config.getTecDocZugangsdaten(), PelmoraClientSettings::getTzSettings());
    if (TecDocSettings *tecdoc = connector.getSettings()) {
        tecdoc->setFahrzeugTyp(config.getTecDoc().getFahrzeugTyp());
        tecdoc->setModus(1);
        tecdoc->setBestandAnzeige(config.getVerhalten().getBestandAnzeige());
        tecdoc->setVerkaufspreiseAnzeigen(settings->isVerkaufspreiseAnzeigen());
    }
    bool ok = false;
    TecDocArtikelWrapper artikel;
    {
        // The inner block ends this notice as soon as the look-up returns, before a warning or the
        // dialog comes up.
        const TzWarten::Anliegen anliegen(tr("TecDoc-Daten zu %1 werden gesucht").arg(nummer));
        artikel = connector.getArtikel(ok, artikelId, nummer, einspeiserId, -1, 0);
    }
    if (!ok || artikel.isNull()) {
        Tz::setBusyStatus(false);
        // The connector's own error text goes first; the general sentence covers a look-up that
        // failed without one.
        QString meldung = connector.getFehlerText();
        if (meldung.isEmpty())
            meldung = tr("Es konnten keine TecDoc-Daten gefunden werden.");
        InfoBox::showWarnung(meldung);
        return;
    }

    // With 0, the wholesaler's article is unknown and the record keeps the id it has.
    if (artikelId > 0)
        artikel->getArtikelInfo()->setPelmoraArtikelId(artikelId);
    artikel->getArtikelInfo()->setMenge(menge);
    // Without a function or a window this is null, and verbinde() then leaves the requests
    // unconnected.
    QObject *fenster = holeFenster ? holeFenster() : nullptr;
    // The parent may delete the dialog while it runs; the QPointer then turns null, and the delete
    // at the end does nothing.
    QPointer<DlgTecDocArtikelInfo> dialog =
        new DlgTecDocArtikelInfo(artikel, 0, &connector, 0, TecDocFahrzeug(QJsonObject()), parent);
    verbinde(dialog, SIGNAL(wantKesvanArtikelInformation(TecDocArtikelWrapper, QObject *, int, bool)), fenster,
             SLOT(slotFetchKesvanArtikelInformation(TecDocArtikelWrapper, QObject *, int, bool)));
    verbinde(dialog, SIGNAL(wantKesvanArtikelListenInformation(QList<TecDocArtikelWrapper>, QObject *, int, bool)),
             fenster, SLOT(slotFetchKesvanArtikelListenInformation(QList<TecDocArtikelWrapper>, QObject *, int, bool)));
    verbinde(dialog, SIGNAL(wantOENummer(QString)), fenster, SLOT(slotTecDocKatalogOENummer(QString)));
    verbinde(dialog, SIGNAL(wantFahrzeug(TecDocFahrzeug::FahrzeugID)), fenster,
             SLOT(slotTecDocKatalogFahrzeug(TecDocFahrzeug::FahrzeugID)));
    // Sales go to a receiver of their own, which may be another object than the window or be
    // absent.
    verbinde(dialog, SIGNAL(wantVerkauf(TecDocArtikelWrapper, TecDocFahrzeug, int)), verkaufEmpfaenger,
             SLOT(slotArtikelVerkaufen(TecDocArtikelWrapper, TecDocFahrzeug, int)));
    // Comes after the connections, so that a request emitted by this call finds its receiver. A
    // dialog already rejected while being built asks for nothing.
    if (!dialog->isRejected())
        dialog->fetchKesvanArtikelInformation();
    // exec() returns only when the dialog is closed, so the busy status would otherwise last as
    // long as the dialog.
    Tz::setBusyStatus(false);
    dialog->exec();
    // The caller (the dialog's parent) may have gone while the dialog ran.
    delete dialog.data();
}
