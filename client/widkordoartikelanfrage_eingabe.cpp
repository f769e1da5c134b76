#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/dlgkordolagerinfo.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/basket/kordoconnector.h"
#include "client/kordoimportbericht.h"
#include "client/kordotecdocartikelinfofetcher.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/lagerinfo.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabeleg.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tzwarten.h"
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/tzvorauseingabe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

// The arrow while a choice dialog is open, whatever cursor the caller set.
class PfeilCursor
{
public:
    PfeilCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~PfeilCursor() { QApplication::restoreOverrideCursor(); }
    PfeilCursor(const PfeilCursor &) = delete;
    PfeilCursor &operator=(const PfeilCursor &) = delete;
};

KordoVerkaufsPositionsWrapper neuePosition(const PelmoraArtikelWrapper &artikel, const Menge &menge)
{
    return KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(artikel, menge));
}

// Gives the position the quantity the entry asked for, rounded up to the
// article's sales unit and held to its maximum; says how that differs from
// what was asked (empty when it does not). begrenzt tells that the maximum
// cut the quantity.
QString setzeGefragteMenge(const KordoVerkaufsPositionsWrapper &position, const Menge &gefragt, bool *begrenzt)
{
    *begrenzt = false;
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    const Menge einheit = artikel->getVerkaufseinheit();
    const Menge gerundet = gefragt.aufrundenAufVielfaches(einheit);
    if (position->setMenge(gerundet)) {
        if (gerundet == gefragt)
            return QString();
        return WidKordoArtikelAnfrage::tr("Menge %1 auf %2 aufgerundet (Verkaufseinheit %3)")
            .arg(gefragt.toString(Menge::Symbol), gerundet.toString(Menge::Symbol), einheit.toString(Menge::Symbol));
    }
    QString grund;
    position->checkMenge(gerundet, &grund);
    if (artikel->hasMaximalverkaufsmenge() && gerundet > artikel->getMaximalverkaufsmenge()) {
        *begrenzt = true;
        const Menge hoechstens = artikel->getMaximalverkaufsmenge();
        // As much as may be ordered, in whole sales units.
        const Menge moeglich = einheit.isPositive() ? hoechstens - (hoechstens % einheit) : hoechstens;
        if (!moeglich.isPositive() || !position->setMenge(moeglich))
            position->setMenge(einheit);
    }
    return WidKordoArtikelAnfrage::tr("Menge %1 statt %2: %3")
        .arg(position->getMenge().toString(Menge::Symbol), gefragt.toString(Menge::Symbol), grund);
}

PelmoraClientSettings::Profil getProfil()
{
    return KordoSettings::instance()->getAktuellesProfil();
}

// The number an article goes by in a message: the article number, as the
// basket's first column shows it ("BR-1", where the maker writes "BR 1");
// the maker's number only for an article without one of its own.
QString anzeigeNummer(const QString &artikelnummer, const QString &herstellernummer)
{
    const QString nummer = artikelnummer.simplified();
    return nummer.isEmpty() ? herstellernummer.simplified() : nummer;
}

// How the user knows an article in a message: its number as the basket
// shows it and the maker, or the id when the server gave no number.
QString artikelText(const QString &nummer, const QString &hersteller, int id)
{
    if (nummer.isEmpty())
        return QStringLiteral("#") + QString::number(id);
    const QString von = hersteller.simplified();
    return von.isEmpty() ? nummer : WidKordoArtikelAnfrage::tr("%1 von %2").arg(nummer, von);
}

QString artikelText(const PelmoraArtikelWrapper &artikel)
{
    if (artikel.isNull())
        return QString();
    return artikelText(anzeigeNummer(artikel->getArtikelnummer(), artikel->getHerstellernummer(false)),
                       artikel->getHersteller(), artikel->getId());
}

// A message with one line per article, or the single form for one.
void zeigeArtikelMeldung(const QString &einer, const QString &mehrere, const QStringList &zeilen)
{
    if (zeilen.isEmpty())
        return;
    if (zeilen.size() == 1)
        InfoBox::showWarnung(einer.arg(zeilen.first()));
    else
        InfoBox::showWarnung(TzMeldung::Reich(mehrere + Tz::listToHtml(zeilen, Tz::HtmlListePunkte)));
}

// The quantity the main article names for one of its add-on articles; 0
// when it names none.
Menge zusatzMenge(const PelmoraArtikelWrapper &artikel, int zusatzId)
{
    for (const PelmoraArtikel::ZusatzArtikel &zusatz : artikel->getZusatzartikel()) {
        if (zusatz.id == zusatzId && zusatz.menge.isPositive())
            return zusatz.menge;
    }
    return Menge(Menge::Stueck);
}

// The layout below that holds the widget, searched through the nested ones.
QBoxLayout *reiheMit(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *reihe = reiheMit(layout->itemAt(i)->layout(), widget))
            return reihe;
    }
    return nullptr;
}

// A question of an import offers, beside its own button, to end the whole
// import: the dialog then ends with ImportBeendet.
void bieteImportEnde(QDialog &dialog, QWidget *neben)
{
    // Its letter is one the question leaves free ("Beschreibung:" of the
    // manual entry takes the B).
    QSet<QChar> belegt = Tz::getKuerzel(&dialog);
    const QString text = belegt.contains(QLatin1Char('b'))
        ? Tz::mitKuerzel(Tz::ohneKuerzel(WidKordoArtikelAnfrage::tr("Import a&bbrechen")), belegt)
        : WidKordoArtikelAnfrage::tr("Import a&bbrechen");
    auto *knopf = new QPushButton(Tz::getIcon(Tz::IconAbbrechen), text, &dialog);
    knopf->setObjectName(QStringLiteral("But_import_abbrechen"));
    knopf->setAutoDefault(false);
    QObject::connect(knopf, &QPushButton::clicked, &dialog, [&dialog]() {
        dialog.done(WidKordoArtikelAnfrage::ImportBeendet);
    });
    QBoxLayout *reihe = neben ? reiheMit(dialog.layout(), neben) : nullptr;
    if (reihe) {
        reihe->insertWidget(reihe->indexOf(neben) + 1, knopf);
        QWidget::setTabOrder(neben, knopf);
    } else if (dialog.layout()) {
        dialog.layout()->addWidget(knopf);
    }
}

} // namespace

// ---------------------------------------------------------------- requests

WidKordoArtikelAnfrage::BusyPause::BusyPause(WidKordoArtikelAnfrage *tab)
    : m_tab(tab), m_ebenen(tab->busyEbenen), m_fortschritt(tab->m_importFortschritt)
{
    if (m_fortschritt)
        m_fortschritt->pausiere(true);
    if (m_ebenen > 0) {
        m_tab->busyEbenen = 1;
        m_tab->setBusy(false);
    }
    if (m_tab->sammelEbenen > 0) {
        m_tab->zeichneTabelle(true);
        // The question shows the basket with the lines it holds so far, and
        // the totals with them.
        if (m_tab->sammelSummen)
            m_tab->zeigeSummen();
    }
    // Keys typed from now on are the question's.
    m_tab->m_vorauseingabe->merkeFrage();
}

WidKordoArtikelAnfrage::BusyPause::~BusyPause()
{
    if (m_tab->sammelEbenen > 0)
        m_tab->zeichneTabelle(false);
    if (m_ebenen > 0) {
        m_tab->setBusy(true);
        m_tab->busyEbenen = m_ebenen;
    }
    if (m_fortschritt)
        m_fortschritt->pausiere(false);
}

void WidKordoArtikelAnfrage::setBusy(bool an)
{
    if (!an && busyEbenen == 0)
        return;
    busyEbenen += an ? 1 : -1;
    if (busyEbenen == (an ? 1 : 0))
        Tz::setBusyStatus(an);
}

void WidKordoArtikelAnfrage::anfrageArtikel(const QString &suchmuster, int suchTyp, const QString &hersteller,
                                            const Menge &menge)
{
    emit wantFocus(this);
    const SuchAbschluss abschluss(this);

    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, suchTyp);
    anfrage.setSuchmuster(0, suchmuster.trimmed());
    anfrage.setErsatzartikelSuche(0, false);
    anfrage.setMenge(0, menge);
    bool istZahl = false;
    const int einspeiserId = hersteller.toInt(&istZahl);
    if (istZahl && einspeiserId >= 1)
        anfrage.setEinspeiserID(0, einspeiserId);
    else
        anfrage.setHersteller(0, hersteller);

    PelmoraClientRequest request(getProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    setBusy(true);
    const PelmoraArtikelListe liste = request.getArtikelListe(anfrage);
    setBusy(false);
    // A lookup that did not reach the server must not read as "not found":
    // the field and the basket stay as they were. The server's message is
    // shown here; a connection failure reaches the main window through the
    // state signal, which tells it once, with the server and what to do (and
    // a stopped wait only in the status line).
    if (request.hasServerMeldung() || request.hasFehler()) {
        if (request.hasServerMeldung())
            InfoBox::showFehler(request.getServerMeldung());
        zeigeSuchEnde(SuchEnde::Abgelehnt);
        return;
    }
    addAnfrageErgebnis(request.getArtikelAnfrage(), liste, 1, true, 0);
}

WidKordoArtikelAnfrage::AnfrageAusgang WidKordoArtikelAnfrage::anfrageArtikelId(int artikelId, const Menge &menge,
                                                                                int interaktiv, int lieferantId,
                                                                                const QString &bezeichnung)
{
    emit wantFocus(this);
    const SuchAbschluss abschluss(this);

    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(artikelId, PelmoraArtikelAnfrage::ArtikelId);
    anfrage.setArtikelID(artikelId, artikelId);
    anfrage.setErsatzartikelSuche(artikelId, false);
    anfrage.setMenge(artikelId, menge);
    anfrage.setForceOnlineCheck(artikelId, false);

    PelmoraClientRequest request(getProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    setBusy(true);
    const PelmoraArtikelListe liste = request.getArtikelListe(anfrage);
    setBusy(false);

    PfeilCursor cursor;
    QHash<int, QString> bezeichnungen;
    if (!bezeichnung.isEmpty())
        bezeichnungen.insert(artikelId, bezeichnung);
    if (request.hasServerMeldung()) {
        if (interaktiv == 1)
            InfoBox::showFehler(request.getServerMeldung());
    } else if (!request.hasFehler()) {
        addAnfrageErgebnis(request.getArtikelAnfrage(), liste, interaktiv, true, lieferantId, bezeichnungen);
    }
    // A request that did not reach the server adds nothing; its failure
    // reaches the main window through the state signal.
    if (request.isAbgebrochen())
        return AnfrageAusgang::Verlassen;
    return request.hasFehler() ? AnfrageAusgang::OhneAntwort : AnfrageAusgang::Beantwortet;
}

WidKordoArtikelAnfrage::AnfrageAusgang WidKordoArtikelAnfrage::anfrageKatalogArtikel(
    const TecDocArtikelWrapper &artikel, const Menge &menge, const QString &bezeichnung)
{
    // The card holds no answer of the server (its prices were still on the
    // way, or the server was not reachable): it is asked now. Only its
    // answer that it does not carry the article makes a line of an unknown
    // article; a question that did not reach it adds nothing, and the
    // session tells that the server is not reachable.
    emit wantFocus(this);
    const SuchAbschluss abschluss(this);
    PelmoraArtikelAnfrage anfrage;
    KordoTecDocArtikelInfoFetcher::addAnfrage(anfrage, 0, artikel);
    anfrage.setMenge(0, menge);
    PelmoraArtikelListe liste;
    bool verlassen = false;
    bool beantwortet = false;
    if (!sendeArtikelAnfrage(anfrage, liste, true, &verlassen, &beantwortet)) {
        if (verlassen)
            return AnfrageAusgang::Verlassen;
        return beantwortet ? AnfrageAusgang::Beantwortet : AnfrageAusgang::OhneAntwort;
    }
    PelmoraArtikelListe passend;
    for (const PelmoraArtikelWrapper &erp : liste.getArtikel(0)) {
        if (KordoTecDocArtikelInfoFetcher::isPassend(erp, artikel))
            passend.addArtikel(0, erp);
    }
    if (!passend.getArtikel(0).isEmpty()) {
        addAnfrageErgebnis(anfrage, passend, 1, true, 0, {{0, bezeichnung}});
        return AnfrageAusgang::Beantwortet;
    }
    const int row = addUnbekannterArtikel(artikel->getArtikelNummer(), artikel->getGenerischerArtikelName(),
                                          artikel->getHerstellerName(), QString());
    if (row >= 0)
        focusMengeNachEingabe(row);
    return AnfrageAusgang::Beantwortet;
}

void WidKordoArtikelAnfrage::addBelegPositionen(const PelmoraBelegWrapper &beleg)
{
    if (beleg.isNull())
        return;
    const SuchAbschluss abschluss(this);
    PelmoraArtikelAnfrage anfrage;
    QHash<int, QString> bezeichnungen;
    const QList<PelmoraPosition> positionen = beleg->getPositionen(0);
    m_kopierteArtikel.clear();
    const auto vergiss = qScopeGuard([this]() { m_kopierteArtikel.clear(); });
    for (int index = 0; index < positionen.size(); ++index) {
        const PelmoraPosition &position = positionen.at(index);
        if (!position.isArtikel() || !position.getMenge().isPositive())
            continue;
        m_kopierteArtikel.insert(position.getArtikelId());
        anfrage.addAnfrage(index, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(index, position.getArtikelId());
        anfrage.setMenge(index, position.getMenge());
        const QString nummer = anzeigeNummer(position.getArtikelnummer(), position.getHerstellernummer(false));
        if (!nummer.isEmpty())
            bezeichnungen.insert(index, artikelText(nummer, position.getHersteller(), position.getArtikelId()));
    }

    PelmoraClientRequest request(getProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    setBusy(true);
    const PelmoraArtikelListe liste = request.getArtikelListe(anfrage);
    setBusy(false);

    if (warenkorb.getRabatt() > beleg->getBelegrabatt())
        warenkorb.setRabatt(beleg->getBelegrabatt());
    addAnfrageErgebnis(request.getArtikelAnfrage(), liste, 1, true, 0, bezeichnungen);
}

// ---------------------------------------------------------------- the road

bool WidKordoArtikelAnfrage::addAnfrageErgebnis(const PelmoraArtikelAnfrage &anfrage,
                                                const PelmoraArtikelListe &liste, int interaktiv, bool mitSummen,
                                                int lieferantId, const QHash<int, QString> &bezeichnungen)
{
    setBusy(true);
    const bool interaktiver = interaktiv == 1;
    // Articles asked for by id that did not come back as that article.
    QStringList unbekannt;
    QStringList vertauscht;
    // Entries whose quantity no line can carry, with the reason.
    QStringList zuGross;
    const auto melde = [&]() {
        if (!interaktiver || (unbekannt.isEmpty() && vertauscht.isEmpty() && zuGross.isEmpty()))
            return;
        BusyPause pause(this);
        zeigeArtikelMeldung(tr("Nicht in den Warenkorb übernommen: %1"),
                            tr("Folgende Artikel wurden nicht in den Warenkorb übernommen:"), zuGross);
        zeigeArtikelMeldung(tr("Der Artikel %1 ist dem Server nicht bekannt und wurde nicht in den Warenkorb "
                               "übernommen."),
                            tr("Folgende Artikel sind dem Server nicht bekannt und wurden nicht in den Warenkorb "
                               "übernommen:"),
                            unbekannt);
        zeigeArtikelMeldung(tr("Der Server hat statt des Artikels %1 einen anderen Artikel geliefert. Er wurde nicht "
                               "in den Warenkorb übernommen."),
                            tr("Der Server hat statt folgender Artikel andere Artikel geliefert. Sie wurden nicht in "
                               "den Warenkorb übernommen:"),
                            vertauscht);
        unbekannt.clear();
        vertauscht.clear();
        zuGross.clear();
    };
    // How the user knows an entry: the number searched for, the article
    // named by the caller, or its id.
    const auto eintragText = [&anfrage, &bezeichnungen](int index) {
        if (!bezeichnungen.value(index).isEmpty())
            return bezeichnungen.value(index);
        if (!anfrage.getSuchmuster(index).trimmed().isEmpty())
            return anfrage.getSuchmuster(index).trimmed();
        return QStringLiteral("#") + QString::number(anfrage.getArtikelID(index));
    };
    // A quantity no line can carry is never put into one, nor cut to another
    // one: the entry is left out and said, whichever road brought it.
    const auto lasseAus = [&](int index, const QString &grund) {
        if (m_importBericht)
            m_importBericht->setNichtImportiert(index, grund);
        else
            zuGross << tr("%1 – %2").arg(eintragText(index), grund);
    };

    QMap<int, QList<KordoVerkaufsPositionsWrapper>> gruppen;
    for (const int index : liste.getIndizes()) {
        for (const PelmoraArtikelWrapper &artikel : liste.getArtikel(index))
            gruppen[index].append(neuePosition(artikel, artikel->getVerkaufseinheit()));
    }

    // Ends the road early, where the clerk left one of its windows; what
    // was added stays.
    const auto abbrechen = [this, mitSummen, &melde]() {
        melde();
        if (!mitSummen) {
            passeSpaltenAn();
            refreshZeilenTitel();
            refreshSummen();
            refreshSpalten();
        }
        setBusy(false);
        zeigeSuchEnde(SuchEnde::Verlassen);
        return false;
    };

    for (const int index : anfrage.getIndizes()) {
        // However the line ends, the remarks of its file line follow its
        // article.
        const int anzahlVorher = warenkorb.getAnzahl();
        const auto texte = qScopeGuard([this, index, anzahlVorher, mitSummen]() {
            if (m_importBericht)
                fuegeImportTexteAn(index, anzahlVorher, mitSummen);
        });
        if (const QString grenze = Tz::pruefeMengenGrenze(anfrage.getMenge(index)); !grenze.isEmpty()) {
            lasseAus(index, grenze);
            continue;
        }
        int memo = lieferantId;
        QList<KordoVerkaufsPositionsWrapper> gruppe = gruppen.value(index);
        const int gefragteId = anfrage.getSuchTyp(index) == PelmoraArtikelAnfrage::ArtikelId
                                   ? anfrage.getArtikelID(index)
                                   : 0;
        if (gefragteId > 0) {
            // An answer by id is that article or nothing: another article
            // filed under the entry is not what the user asked for.
            QList<KordoVerkaufsPositionsWrapper> passend;
            for (const KordoVerkaufsPositionsWrapper &position : qAsConst(gruppe)) {
                if (position->getArtikel()->getId() == gefragteId)
                    passend.append(position);
            }
            QString gefragt = bezeichnungen.value(index);
            if (gefragt.isEmpty())
                gefragt = QStringLiteral("#") + QString::number(gefragteId);
            if (passend.isEmpty() && !gruppe.isEmpty())
                vertauscht << gefragt;
            else if (gruppe.isEmpty())
                unbekannt << gefragt;
            gruppe = passend;
        }
        // Rounded up to an article's sales unit, a quantity just below the
        // limit may pass it.
        QString ueberGrenze;
        for (const KordoVerkaufsPositionsWrapper &position : qAsConst(gruppe)) {
            const Menge gerundet =
                anfrage.getMenge(index).aufrundenAufVielfaches(position->getArtikel()->getVerkaufseinheit());
            if (ueberGrenze.isEmpty())
                ueberGrenze = Tz::pruefeMengenGrenze(gerundet);
        }
        if (!ueberGrenze.isEmpty()) {
            lasseAus(index, ueberGrenze);
            continue;
        }
        // What became of the asked quantity: told with the line in the
        // report of an import, or in a message when the article's maximum
        // cut it.
        QHash<const KordoVerkaufsPosition *, QString> mengenHinweise;
        QSet<const KordoVerkaufsPosition *> begrenzte;
        for (const KordoVerkaufsPositionsWrapper &position : gruppe) {
            bool begrenzt = false;
            const QString hinweis = setzeGefragteMenge(position, anfrage.getMenge(index), &begrenzt);
            if (!hinweis.isEmpty())
                mengenHinweise.insert(position.data(), hinweis);
            if (begrenzt)
                begrenzte.insert(position.data());
        }
        const auto meldeImportiert = [&](const KordoVerkaufsPositionsWrapper &position) {
            if (m_importBericht) {
                m_importBericht->setImportiert(index, mengenHinweise.value(position.data()));
            } else if (interaktiver && begrenzte.contains(position.data())) {
                BusyPause pause(this);
                InfoBox::showInformation(artikelText(position->getArtikel()) + QStringLiteral(": ")
                                         + mengenHinweise.value(position.data()));
            }
        };

        QList<KordoVerkaufsPositionsWrapper> zuAddieren;
        // The articles the user chose among: a substitute among them was
        // passed over for the one chosen and is not offered again.
        QSet<int> angeboten;
        const QString suchmuster = anfrage.getSuchmuster(index);
        if (gruppe.size() > 1 && interaktiver) {
            for (const KordoVerkaufsPositionsWrapper &position : qAsConst(gruppe))
                angeboten.insert(position->getArtikel()->getId());
            int antwort = QDialog::Rejected;
            {
                BusyPause pause(this);
                DlgKordoArtikelAuswahl auswahl(gruppe, suchmuster, DlgKordoArtikelAuswahl::ModusArtikelnummer, this);
                antwort = frageImDialog(auswahl, auswahl.findChild<QWidget *>(QStringLiteral("But_abbrechen")));
                zuAddieren = auswahl.getMarkiertePositionen();
            }
            // In an import "Abbrechen" leaves this line out; the import
            // itself ends only when the user says so.
            if (antwort == QDialog::Rejected && m_importLaeuft) {
                zuAddieren.clear();
                if (m_importBericht)
                    m_importBericht->setNichtImportiert(index, tr("Mehrere Artikel gefunden, keiner gewählt"));
            } else if (antwort != QDialog::Accepted) {
                return abbrechen();
            }
        } else if (gruppe.size() == 1) {
            zuAddieren = gruppe;
        } else if (gruppe.size() > 1) {
            if (m_importBericht)
                m_importBericht->setNichtImportiert(
                    index, tr("Mehrere Artikel gefunden; ohne interaktive Auswahl wurde keiner übernommen"));
        } else if (gruppe.isEmpty() && interaktiver) {
            const int suchTyp = anfrage.getSuchTyp(index);
            if ((suchTyp == PelmoraArtikelAnfrage::Anfangssuche || suchTyp == PelmoraArtikelAnfrage::Exaktsuche)
                && !suchmuster.isEmpty()) {
                int antwort = QDialog::Rejected;
                QStringList angaben;
                {
                    BusyPause pause(this);
                    DlgKordoManuellerArtikel manuell(this);
                    manuell.setInfoText(
                        tr("Es konnte kein Artikel mit der Artikelnummer \"%1\" gefunden werden.").arg(suchmuster));
                    manuell.setArtikelnummer(suchmuster);
                    manuell.setHersteller(anfrage.getHersteller(index));
                    // What an outside basket says the article is.
                    if (m_importBericht)
                        manuell.setBeschreibung(m_importBericht->getBeschreibung(index));
                    antwort = frageImDialog(manuell, manuell.findChild<QWidget *>(QStringLiteral("But_abbrechen")));
                    angaben = QStringList{manuell.getArtikelnummer(), manuell.getBeschreibung(),
                                          manuell.getHersteller(), manuell.getHinweis()};
                }
                if (antwort != QDialog::Accepted) {
                    // In an import the user may leave this line out and go
                    // on with the next; the report keeps it either way.
                    if (antwort == ImportBeendet || !m_importLaeuft)
                        return abbrechen();
                    if (m_importBericht)
                        m_importBericht->setNichtImportiert(index, tr("Artikel nicht gefunden, Zeile übersprungen"));
                    continue;
                }
                // With the quantity asked for: a hand-over of 7 pieces, a
                // work value of 15 AW.
                const Menge menge = anfrage.getMenge(index).isPositive() ? anfrage.getMenge(index) : Menge::getEins();
                const int row =
                    addUnbekannterArtikel(angaben.at(0), angaben.at(1), angaben.at(2), angaben.at(3), menge);
                if (m_importBericht) {
                    if (row >= 0)
                        m_importBericht->setImportiert(
                            index, tr("Dem Server nicht bekannt, von Hand beschrieben mit Menge %1 übernommen")
                                       .arg(menge.toString(Menge::Symbol)));
                    else
                        m_importBericht->setNichtImportiert(index, tr("Artikel nicht gefunden"));
                }
                focusMengeNachEingabe(row);
            }
        }
        if (m_importBericht && gruppe.isEmpty())
            m_importBericht->setNichtImportiert(index, tr("Artikel nicht gefunden"));

        QList<KordoVerkaufsPositionsWrapper> nachfragen;
        bool stopp = false;
        // Add-on articles chosen on the way are appended behind the line's
        // own articles; what becomes of them is said of them, not of the
        // line, whose article came as asked.
        const int eigeneArtikel = zuAddieren.size();
        for (int i = 0; i < zuAddieren.size() && !stopp; ++i) {
            const KordoVerkaufsPositionsWrapper kandidat = zuAddieren.at(i);
            const bool zusatzartikel = i >= eigeneArtikel;
            const PelmoraArtikelWrapper artikel = kandidat->getArtikel();
            if (artikel.isNull())
                continue;
            // The server prices some articles only when asked for them by id.
            if (!artikel->isKalkuliert() && nachfrageTiefe == 0) {
                nachfragen.append(kandidat);
                continue;
            }

            QList<KordoVerkaufsPositionsWrapper> stattdessen{kandidat};
            const QSet<int> schonGewaehlt = zusatzartikel ? QSet<int>() : angeboten;
            const QList<int> ersatzIds = artikel->getErsatzartikelIds();
            QSet<int> ersatz(ersatzIds.cbegin(), ersatzIds.cend());
            ersatz.subtract(schonGewaehlt);
            if (interaktiver && !ersatz.isEmpty()) {
                const LagerInfoWrapper lager = artikel->getLagerInfo();
                const bool bestand =
                    !lager.isNull() && lager->getBestand(lager->getStandardFiliale()).isPositive();
                if (!bestand || KordoSettings::instance()->isErsatzartikelAnzeigen())
                    stattdessen = getErsatzartikel(kandidat, false, schonGewaehlt);
                if (m_importBeendet)
                    return abbrechen();
            }

            for (const KordoVerkaufsPositionsWrapper &position : qAsConst(stattdessen)) {
                const PelmoraArtikelWrapper gewaehlt = position->getArtikel();
                const Menge einheit = gewaehlt->getVerkaufseinheit();

                if (interaktiver) {
                    const int vorhanden = warenkorb.indexOfArtikel(gewaehlt->getId());
                    if (vorhanden >= 0) {
                        const int antwort = frageDuplikat(gewaehlt, vorhanden);
                        if (antwort == DuplikatAbbrechen)
                            return abbrechen();
                        if (antwort == DuplikatMengeErhoehen) {
                            // The quantity this entry asked for, not one
                            // sales unit: a line of 2 adds 2.
                            const KordoVerkaufsPositionsWrapper bisher = warenkorb.getPosition(vorhanden);
                            const Menge alt = bisher->getMenge();
                            const QString zusatzText =
                                zusatzartikel ? tr("Zusatzartikel %1: ").arg(gewaehlt->getArtikelnummer())
                                              : QString();
                            if (warenkorb.addMenge(gewaehlt->getId(), position->getMenge())) {
                                const QString text = tr("Menge %1 zu Warenkorb-Position %2 addiert")
                                                         .arg(position->getMenge().toString(Menge::Symbol))
                                                         .arg(vorhanden + 1);
                                if (m_importBericht && zusatzartikel)
                                    m_importBericht->addNotiz(index, zusatzText + text);
                                else if (m_importBericht)
                                    m_importBericht->setImportiert(index, text);
                            } else {
                                QString grund;
                                warenkorb.checkMenge(*bisher, alt + position->getMenge(), &grund);
                                const QString text =
                                    tr("Die Menge der Warenkorb-Position %1 wurde nicht erhöht: %2")
                                        .arg(vorhanden + 1)
                                        .arg(grund);
                                if (m_importBericht && zusatzartikel)
                                    m_importBericht->addNotiz(index, zusatzText + text);
                                else if (m_importBericht)
                                    m_importBericht->setNichtImportiert(index, text);
                                if (zeigeImportHinweis(text))
                                    return abbrechen();
                            }
                            // Only that line changed; the others stay drawn.
                            refreshPosition(vorhanden, mitSummen);
                            zeigeSuchEnde(SuchEnde::MengeErhoeht, vorhanden);
                            continue;
                        }
                    }
                    if (KordoSettings::instance()->isVerkaufspreiseAnzeigen()
                        && gewaehlt->getStaffelMengen(getPreisArt(gewaehlt)).size() > 1) {
                        BusyPause pause(this);
                        DlgKordoStaffelInfo staffel(gewaehlt, position, this);
                        const int antwort =
                            frageImDialog(staffel, staffel.findChild<QWidget *>(QStringLiteral("But_abbrechen")));
                        // In an import "Abbrechen" leaves this article out
                        // and goes on; elsewhere it ends the road.
                        if (antwort == QDialog::Rejected && m_importLaeuft) {
                            if (m_importBericht)
                                m_importBericht->setNichtImportiert(index, tr("Staffelmenge nicht gewählt"));
                            continue;
                        }
                        if (antwort != QDialog::Accepted) {
                            stopp = true;
                            break;
                        }
                        const Menge menge = staffel.getMenge();
                        if (menge != position->getMenge() && position->setMenge(menge))
                            updateArtikelDaten(position, false);
                    }
                }

                // The article's maximum holds for the whole basket: a line
                // repeated in a file, or an article already in the basket,
                // gets only what the maximum leaves.
                QString gekuerzt;
                if (!warenkorb.passeAnHoechstmenge(position, &gekuerzt)) {
                    if (m_importBericht) {
                        m_importBericht->setNichtImportiert(index, gekuerzt);
                    } else if (interaktiver) {
                        BusyPause pause(this);
                        InfoBox::showInformation(artikelText(gewaehlt) + QStringLiteral(": ") + gekuerzt);
                    }
                    continue;
                }
                if (!gekuerzt.isEmpty()) {
                    mengenHinweise.insert(position.data(), gekuerzt);
                    begrenzte.insert(position.data());
                }
                const int neueZeile = warenkorb.getAnzahl();
                warenkorb.addPosition(position);
                const int neueAnzahl = warenkorb.getAnzahl();
                meldeImportiert(position);

                if (memo > 0) {
                    position->setLieferantId(memo);
                } else {
                    const int vorgabe = getVorgabeLieferant(position);
                    if (vorgabe > 0) {
                        position->setLieferantId(vorgabe);
                        memo = vorgabe;
                    }
                }
                for (int row = neueZeile; row < neueAnzahl; ++row)
                    refreshPosition(row, mitSummen);
                if (interaktiver && memo <= 0)
                    showLagerInfo(position, 1, false);
                if (m_importBeendet)
                    return abbrechen();
                // Add-on articles are a question: without the interactive
                // choice nothing is asked, and an import lists them as
                // offered.
                if (!gewaehlt->getZusatzartikelIds().isEmpty()) {
                    if (interaktiver)
                        zuAddieren.append(getZusatzartikel(position));
                    else if (m_importBericht)
                        m_importBericht->addZusatzAngebot(index, gewaehlt->getZusatzartikelIds());
                    if (m_importBeendet)
                        return abbrechen();
                }
                focusMengeNachEingabe(neueZeile);
            }
        }
        if (stopp)
            return abbrechen();
        if (m_importBericht && nachfragen.isEmpty())
            m_importBericht->setNichtImportiert(index, tr("Kein Artikel übernommen"));

        if (!nachfragen.isEmpty()) {
            PelmoraArtikelAnfrage zweite;
            QHash<int, QString> zweiteBezeichnungen;
            for (int i = 0; i < nachfragen.size(); ++i) {
                zweite.addAnfrage(i, PelmoraArtikelAnfrage::ArtikelId);
                zweite.setArtikelID(i, nachfragen.at(i)->getArtikel()->getId());
                zweite.setMenge(i, nachfragen.at(i)->getMenge());
                zweiteBezeichnungen.insert(i, artikelText(nachfragen.at(i)->getArtikel()));
            }
            PelmoraArtikelListe antwort;
            sendeArtikelAnfrage(zweite, antwort, false);
            ++nachfrageTiefe;
            // The second query counts its own indexes; its articles are
            // this entry's.
            KordoImportBericht *bericht = m_importBericht;
            m_importBericht = nullptr;
            const int vorher = warenkorb.getAnzahl();
            const bool weiter = addAnfrageErgebnis(zweite, antwort, interaktiv, true, 0, zweiteBezeichnungen);
            m_importBericht = bericht;
            if (m_importBericht && warenkorb.getAnzahl() > vorher)
                m_importBericht->setImportiert(index, mengenHinweise.value(nachfragen.constFirst().data()));
            --nachfrageTiefe;
            if (!weiter) {
                melde();
                setBusy(false);
                return false;
            }
        }
    }

    melde();
    if (!mitSummen) {
        refreshZeilenTitel();
        refreshSummen();
    }
    passeSpaltenAn();
    setBusy(false);
    return true;
}

int WidKordoArtikelAnfrage::frageImDialog(QDialog &dialog, QWidget *neben)
{
    if (m_importLaeuft)
        bieteImportEnde(dialog, neben);
    const int antwort = dialog.exec();
    if (antwort == ImportBeendet)
        m_importBeendet = true;
    return antwort;
}

bool WidKordoArtikelAnfrage::zeigeImportHinweis(const QString &text)
{
    BusyPause pause(this);
    if (!m_importLaeuft) {
        InfoBox::showInformation(text);
        return false;
    }
    if (InfoBox::showInformation(text, tr("&OK"), tr("Import a&bbrechen"), QString(), 0, 0) != 1)
        return false;
    m_importBeendet = true;
    return true;
}

int WidKordoArtikelAnfrage::frageDuplikat(const PelmoraArtikelWrapper &artikel, int index)
{
    // A batch asks once when the user answered for all its lines.
    if (m_importLaeuft && m_duplikatFuerAlle >= 0)
        return m_duplikatFuerAlle;
    BusyPause pause(this);
    // The article by the number the basket shows in that row.
    const QString text = tr("Der Artikel %1 von %2 befindet sich bereits in Zeile %3. Soll der Artikel erneut "
                            "aufgenommen werden?")
                             .arg(anzeigeNummer(artikel->getArtikelnummer(), artikel->getHerstellernummer(false)),
                                  artikel->getHersteller())
                             .arg(index + 1);
    if (!m_importLaeuft) {
        return InfoBox::showWarnung(text, tr("&Ja, erneut aufnehmen"), tr("&Nein, nur Menge erhöhen"),
                                    tr("&Abbrechen"), DuplikatMengeErhoehen, DuplikatMengeErhoehen);
    }
    // In an import: the answer for this line or for all further ones, and
    // the end of the whole import.
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Warnung, text);
    box.buttons = QStringList{tr("&Ja, erneut aufnehmen"), tr("Ja, für &alle weiteren"), tr("&Nein, nur Menge erhöhen"),
                              tr("Nein, für a&lle weiteren"), tr("Import a&bbrechen")};
    box.defaultButton = 2;
    box.escapeButton = 2;
    InfoBox::install();
    switch (TzMeldung::zeige(box)) {
    case 0:
        return DuplikatNeu;
    case 1:
        m_duplikatFuerAlle = DuplikatNeu;
        return DuplikatNeu;
    case 3:
        m_duplikatFuerAlle = DuplikatMengeErhoehen;
        return DuplikatMengeErhoehen;
    case 4:
        m_importBeendet = true;
        return DuplikatAbbrechen;
    default:
        return DuplikatMengeErhoehen;
    }
}

int WidKordoArtikelAnfrage::addUnbekannterArtikel(const QString &artikelnummer, const QString &beschreibung,
                                                  const QString &hersteller, const QString &hinweis,
                                                  const Menge &menge)
{
    if (artikelnummer.trimmed().isEmpty() && beschreibung.trimmed().isEmpty())
        return -1;
    PelmoraArtikelWrapper artikel(new PelmoraArtikel());
    artikel->setId(Tz::getNextNegativeId(), PelmoraArtikel::Einzelartikel);
    artikel->setArtikelnummer(artikelnummer.simplified());
    artikel->setBeschreibung(beschreibung.simplified());
    artikel->setHersteller(0, hersteller.simplified());

    // A text line that names a hint and says nothing would go out with the
    // order as an empty remark.
    const int row = hinweis.simplified().isEmpty()
                        ? warenkorb.addPosition(neuePosition(artikel, menge))
                        : warenkorb.addPosition(neuePosition(artikel, menge), tr("Hinweis für unbekannten Artikel")
                                                                                   + QStringLiteral(": ")
                                                                                   + hinweis.simplified());
    if (row >= 0)
        refreshPositionen();
    return row;
}

// ---------------------------------------------------------------- supplier and stock

int WidKordoArtikelAnfrage::getVorgabeLieferant(const KordoVerkaufsPositionsWrapper &position) const
{
    if (position.isNull() || position->getArtikel().isNull())
        return 0;
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    const LagerInfoWrapper lager = artikel->getLagerInfo();
    if (lager.isNull() || lager->getMultiplexerLieferantIds(0, {}).isEmpty())
        return 0;
    KordoSettings *settings = KordoSettings::instance();
    const auto guenstigster = [&]() {
        const QList<int> ids =
            lager->getMultiplexerLieferantIds(3, settings->getZielBoniByEinspeiser(artikel->getEinspeiserId()));
        return ids.isEmpty() ? 0 : ids.constFirst();
    };

    switch (lieferantenVorgabe.modus) {
    case KordoLieferantenVorgabe::Guenstigster:
        lager->retainMultiplexerLieferanten(settings->getConfig().getZustellGebuehrLieferantIDs());
        return guenstigster();
    case KordoLieferantenVorgabe::FesterLieferant: {
        lager->retainMultiplexerLieferanten(settings->getConfig().getZustellGebuehrLieferantIDs());
        if (!lager->getMultiplexerLieferantIds(0, {}).contains(lieferantenVorgabe.lieferantId))
            return 0;
        if (lieferantenVorgabe.beiFehlenderVerfuegbarkeit == KordoLieferantenVorgabe::AusweichenBeibehalten
            || lager->getMultiplexerStatus(lieferantenVorgabe.lieferantId) == LagerInfo::Ja)
            return lieferantenVorgabe.lieferantId;
        if (lieferantenVorgabe.beiFehlenderVerfuegbarkeit == KordoLieferantenVorgabe::AusweichenGuenstigster)
            return guenstigster();
        return 0;
    }
    default:
        return 0;
    }
}

int WidKordoArtikelAnfrage::getPreisArt(const PelmoraArtikelWrapper &artikel) const
{
    if (artikel.isNull() || !KordoSettings::instance()->getConfig().getKordo().isMultiplexer())
        return 0;
    const LagerInfoWrapper lager = artikel->getLagerInfo();
    return !lager.isNull() && !lager->getMultiplexerLieferantIds(0, {}).isEmpty() ? 2 : 0;
}

void WidKordoArtikelAnfrage::showLagerInfo(const KordoVerkaufsPositionsWrapper &position, int art, bool immer)
{
    if (position.isNull() || position->getArtikel().isNull())
        return;
    // After a change the dialog comes only with suppliers to choose from;
    // without them there is nothing to build (a line of a long basket is
    // on screen the sooner).
    if (art == 1 && !immer) {
        const LagerInfoWrapper lager = position->getArtikel()->getLagerInfo();
        if (lager.isNull() || !DlgKordoLagerInfo::behalteBestellbareLieferanten(*lager))
            return;
    }
    // Asked for by the user: the figures as the server has them now. When
    // it cannot be reached, the dialog shows the line's last ones and says
    // how old they are.
    QString veraltet;
    if (art == 0 && position->getArtikel()->getId() > 0) {
        const qint64 abgerufen = position->getArtikel()->getAbrufzeit();
        const TzWarten::Anliegen anliegen(tr("Der Bestand von %1 wird abgefragt").arg(artikelText(position->getArtikel())));
        if (updateArtikelDaten(position, false)) {
            for (int row = 0; row < warenkorb.getAnzahl(); ++row) {
                if (isSame(warenkorb.getPosition(row), position)) {
                    refreshPosition(row, true);
                    break;
                }
            }
        } else {
            // A server that did not answer in time is said to be so, not
            // to be out of reach.
            const QString ausfall =
                m_anfrageAusfall.isEmpty() ? PelmoraClientConnector::getAusfallText(false) : m_anfrageAusfall;
            veraltet = abgerufen > 0
                ? tr("%1: die Angaben sind vom %2 Uhr und können veraltet sein.")
                      .arg(ausfall, Tz::getLocale().toString(QDateTime::fromMSecsSinceEpoch(abgerufen),
                                                             QStringLiteral("dd.MM.yyyy HH:mm")))
                : tr("%1: die Angaben können veraltet sein.").arg(ausfall);
        }
    }
    if (position->getArtikel().isNull())
        return;
    BusyPause pause(this);
    DlgKordoLagerInfo dialog(position, art == 1, this, veraltet);
    if (!immer && dialog.getLieferantenBloecke().isEmpty())
        return;
    frageImDialog(dialog, dialog.findChild<QWidget *>(QStringLiteral("But_schliessen")));
    // Only the user's choice changes the line's supplier; closing the dialog
    // without one (or ending the import from it) leaves the line as it was.
    // A position without supplier counts as supplier 0, as the dialog does.
    if (!dialog.isLieferantGewaehlt())
        return;
    const int lieferant = dialog.getBestellLieferant();
    if (lieferant != qMax(0, position->getLieferantId())) {
        position->setLieferantId(lieferant);
        refreshPositionen();
    }
}

// ---------------------------------------------------------------- follow-up queries

bool WidKordoArtikelAnfrage::sendeArtikelAnfrage(const PelmoraArtikelAnfrage &anfrage, PelmoraArtikelListe &liste,
                                                 bool warnen, bool *verlassen, bool *beantwortet)
{
    if (anfrage.getAnzahl() == 0)
        return true;
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&anfrage, TzVersion(59, 0, 0, 0));
    const TzWarten::Anliegen anliegen(anfrage.getAnliegen());
    KordoConnector connector(getProfil(), nachricht, this);
    leiteStatusWeiter(&connector);
    setBusy(true);
    const bool ok = connector.send(RequestArtikelAnfrage);
    setBusy(false);
    m_anfrageAusfall.clear();
    if (!ok) {
        m_anfrageAusfall = connector.getAusfallText();
        if (warnen && connector.hasServerMeldung())
            InfoBox::showWarnung(connector.getServerMeldung());
        if (verlassen)
            *verlassen = connector.isAbgebrochen();
        if (beantwortet)
            *beantwortet = !connector.hasFehler() && connector.hasServerMeldung();
        return false;
    }
    const MessageDocument antwort = connector.getResponse();
    liste.fromXml(antwort.getContentDocument().documentElement(), antwort.getZeitDifferenz(),
                  PelmoraContent::getProtokollVersion());
    return true;
}

QList<KordoVerkaufsPositionsWrapper> WidKordoArtikelAnfrage::getZusatzartikel(
    const KordoVerkaufsPositionsWrapper &position)
{
    QList<KordoVerkaufsPositionsWrapper> ergebnis;
    const PelmoraArtikelWrapper artikel = position.isNull() ? PelmoraArtikelWrapper() : position->getArtikel();
    if (artikel.isNull())
        return ergebnis;
    QList<int> ids = artikel->getZusatzartikelIds();
    // A document copied brings its own add-on lines.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [this](int id) { return m_kopierteArtikel.contains(id); }),
              ids.end());
    if (ids.isEmpty())
        return ergebnis;
    PelmoraArtikelAnfrage anfrage;
    for (int i = 0; i < ids.size(); ++i) {
        anfrage.addAnfrage(i + 1, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(i + 1, ids.at(i));
        // Priced for the quantity the add-on will have: the one the main
        // article names for it, else one piece; a quantity of 0 would ask
        // for an order of nothing.
        const Menge menge = zusatzMenge(artikel, ids.at(i));
        anfrage.setMenge(i + 1, menge.isPositive() ? menge : Menge::getEins());
    }
    PelmoraArtikelListe liste;
    if (!sendeArtikelAnfrage(anfrage, liste, true))
        return ergebnis;

    QList<KordoVerkaufsPositionsWrapper> angeboten;
    for (const PelmoraArtikelWrapper &zusatz : liste.getAlleArtikel())
        angeboten.append(neuePosition(zusatz, zusatz->getVerkaufseinheit()));
    if (angeboten.isEmpty())
        return ergebnis;
    {
        BusyPause pause(this);
        PfeilCursor cursor;
        DlgKordoArtikelAuswahl auswahl(angeboten, artikel->getArtikelnummer(),
                                       DlgKordoArtikelAuswahl::ModusZusatzartikel, this);
        if (frageImDialog(auswahl, auswahl.findChild<QWidget *>(QStringLiteral("But_abbrechen"))) == QDialog::Accepted)
            ergebnis = auswahl.getMarkiertePositionen();
    }
    for (const KordoVerkaufsPositionsWrapper &gewaehlt : qAsConst(ergebnis)) {
        const Menge menge = zusatzMenge(artikel, gewaehlt->getArtikel()->getId());
        if (menge.isPositive())
            gewaehlt->setMenge(menge);
    }
    return ergebnis;
}

bool WidKordoArtikelAnfrage::updateArtikelDaten(const QList<KordoVerkaufsPositionsWrapper> &positionen,
                                                bool forceOnlineCheck)
{
    PelmoraArtikelAnfrage anfrage;
    for (int i = 0; i < positionen.size(); ++i) {
        const KordoVerkaufsPositionsWrapper &position = positionen.at(i);
        if (position.isNull() || !position->isArtikel() || position->getArtikel().isNull()
            || position->getArtikel()->getId() < 1)
            continue;
        anfrage.addAnfrage(i, PelmoraArtikelAnfrage::ArtikelId);
        anfrage.setArtikelID(i, position->getArtikel()->getId());
        anfrage.setMenge(i, position->getMenge());
        anfrage.setForceOnlineCheck(i, forceOnlineCheck);
    }
    PelmoraArtikelListe liste;
    if (anfrage.getAnzahl() == 0)
        return true;
    if (!sendeArtikelAnfrage(anfrage, liste, true))
        return false;
    // Only the article asked for replaces a line's article: a server that
    // files another one under the line's index would turn the line into a
    // different article without the user noticing.
    QStringList vertauscht;
    for (const int index : liste.getIndizes()) {
        if (!anfrage.getIndizes().contains(index))
            continue;
        const KordoVerkaufsPositionsWrapper &position = positionen.at(index);
        const int gefragteId = anfrage.getArtikelID(index);
        bool ersetzt = false;
        for (const PelmoraArtikelWrapper &artikel : liste.getArtikel(index)) {
            if (!artikel.isNull() && artikel->getId() == gefragteId && !ersetzt) {
                position->setArtikel(artikel);
                ersetzt = true;
            }
        }
        if (!ersetzt)
            vertauscht << artikelText(position->getArtikel());
    }
    summenBuch.positionenGeaendert(positionen);
    if (vertauscht.isEmpty())
        return true;
    BusyPause pause(this);
    zeigeArtikelMeldung(tr("Der Server hat für den Artikel %1 einen anderen Artikel geliefert. Die Position behält "
                           "ihre bisherigen Daten."),
                        tr("Der Server hat für folgende Artikel andere Artikel geliefert. Die Positionen behalten "
                           "ihre bisherigen Daten:"),
                        vertauscht);
    return true;
}

bool WidKordoArtikelAnfrage::updateArtikelDaten(const KordoVerkaufsPositionsWrapper &position,
                                                bool forceOnlineCheck)
{
    return updateArtikelDaten(QList<KordoVerkaufsPositionsWrapper>{position}, forceOnlineCheck);
}
