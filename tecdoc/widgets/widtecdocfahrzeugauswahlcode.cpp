// The code entry of the vehicle finder: an engine code, KBA number or
// national code narrows the maker/model list to the vehicles that carry it,
// and identification hints of a customer's vehicle show above the lists.

#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"
#include "ui_widtecdocfahrzeugauswahl.h"

#include "protocol/model/fahrzeug.h"
#include "tecdoc/tecdocconnector.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzinputdialog.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <optional>

namespace {

// Key system numbers of the catalogue's key-number search.
constexpr int KeySystemKba = 20;
constexpr int KeySystemNatcode = 6;

} // namespace

void WidTecDocFahrzeugAuswahl::removeDoppelteHerstellerModelle(QList<HerstellerModell> &eintraege)
{
    for (int i = eintraege.size() - 1; i > 0; --i) {
        for (int j = 0; j < i; ++j) {
            if (eintraege.at(j) == eintraege.at(i)) {
                eintraege.removeAt(i);
                break;
            }
        }
    }
}

void WidTecDocFahrzeugAuswahl::setHinweise(const Hinweise &hinweise)
{
    // The hints 0 to count / 2 go left, the rest right.
    const int links = hinweise.size() / 2 + 1;
    ui->Spalten_identifikationshinweise_links->setRows(hinweise.mid(0, links), true);
    ui->Spalten_identifikationshinweise_rechts->setRows(hinweise.mid(links), true);
    ui->Group_identifikationshinweise->setVisible(!hinweise.isEmpty());
}

void WidTecDocFahrzeugAuswahl::updateCodeButtons()
{
    const bool aktiv = !m_suchCode.isEmpty();
    if (aktiv) {
        // A "&" of the code is shown, not taken as the button's accelerator.
        QString code = m_anzeigeCode;
        code.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ui->But_code->setText(tr("Code") + QStringLiteral(": ") + code);
    } else {
        ui->But_code->setText(Tz::appendEllipsis(tr("Code-Eingabe")));
    }
    ui->But_code_loeschen->setEnabled(aktiv);
}

void WidTecDocFahrzeugAuswahl::zeigeCodeHinweis(const QString &text)
{
    ui->Lblv_code_hinweis->setText(text);
    ui->Lblv_code_hinweis->setVisible(!text.isEmpty());
}

void WidTecDocFahrzeugAuswahl::focusSuche()
{
    ui->Lineed_suche->selectAll();
    ui->Lineed_suche->setFocus();
}

TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::setCode(const QString &code, const Hinweise &hinweise)
{
    setHinweise(hinweise);

    const TecDocFahrzeug::FahrzeugID direkt = TecDocFahrzeug::FahrzeugID::fromString(code);
    if (direkt.isValid())
        return direkt;

    m_anzeigeCode = code;
    m_suchCode = QString(code).remove(QLatin1Char(' '));
    updateCodeButtons();
    zeigeCodeHinweis(QString());
    ui->But_hersteller_laden->hide();
    ui->Lineed_suche->clear();
    ui->Lineed_suche->setFocus();

    if (m_suchCode.isEmpty()) {
        // Makers whose load brought no answer a moment ago are not asked for
        // again by themselves: the list says so, "Erneut laden" asks.
        if (m_herstellerNichtGeladen.isEmpty() || m_herstellerNichtGeladenTyp != getFahrzeugTyp()) {
            loadHerstellerModelle();
        } else {
            showHerstellerModelle(QList<HerstellerModell>(), QList<TecDocFahrzeug::FahrzeugID>());
            zeigeCodeHinweis(m_herstellerNichtGeladen);
            ui->But_hersteller_laden->show();
        }
        return TecDocFahrzeug::FahrzeugID();
    }

    Tz::setBusyStatus(true, tr("Code %1 wird gesucht").arg(m_anzeigeCode));
    // The key-number search, the engine-code search and the vehicles they
    // found are one search for the user: once he stopped waiting for one of
    // them, none of the others is asked for. One that failed is no search
    // that found nothing: what the others found is shown, and the list says
    // that it is not whole.
    const QPointer<TecDocConnector> connector = m_connector;
    std::optional<TecDocConnector::Suchlauf> suchlauf;
    suchlauf.emplace(m_connector);
    bool ok = false;
    // Why a part of the search brought no answer, as the connector said it then.
    bool beantwortet = true;
    QString fehler;
    const auto merkeFehler = [&]() {
        if (beantwortet && connector)
            fehler = connector->getFehlerText();
        beantwortet = false;
    };
    QList<QPair<TecDocFahrzeug::FahrzeugID, QString>> treffer;
    const int typ = getFahrzeugTyp();

    // Key numbers exist for passenger cars only.
    if (m_connector && typ == TecDocFahrzeug::PKW) {
        const QString nummer = Fahrzeug::normalizedNummer(m_suchCode);
        const int art = Fahrzeug::getNummerTyp(nummer);
        if (art == Fahrzeug::KbaNummer || art == Fahrzeug::Natcode) {
            treffer << m_connector->getFahrzeugeBySchluesselnummer(
                ok, art == Fahrzeug::KbaNummer ? KeySystemKba : KeySystemNatcode, m_suchCode);
            if (ok && !treffer.isEmpty()) {
                m_anzeigeCode = Fahrzeug::formatNummer(nummer, false);
                updateCodeButtons();
            }
            // A code that is no key number at all asks nothing.
            if (!ok && m_connector && m_connector->hasFehler())
                merkeFehler();
        }
    }
    if (m_connector) {
        treffer << m_connector->getFahrzeugNamenByMotorCode(ok, typ, m_suchCode);
        if (!ok)
            merkeFehler();
    }

    // A vehicle found by key number and by engine code is asked for once.
    QList<TecDocFahrzeug::FahrzeugID> ids;
    QSet<TecDocFahrzeug::FahrzeugID> gesehen;
    for (const auto &t : qAsConst(treffer)) {
        if (!gesehen.contains(t.first)) {
            gesehen.insert(t.first);
            ids << t.first;
        }
    }

    QList<HerstellerModell> eintraege;
    if (m_connector && !ids.isEmpty() && !suchlauf->isVerlassen()) {
        const QList<TecDocFahrzeug> fahrzeuge = m_connector->getFahrzeuge(ok, ids);
        if (!ok)
            merkeFehler();
        for (const TecDocFahrzeug &f : fahrzeuge)
            eintraege << HerstellerModell{ f.getHerstellerID(), f.getHerstellerName(), f.getModellreihe() };
        removeDoppelteHerstellerModelle(eintraege);
    }
    const bool verlassen = suchlauf->isVerlassen();
    suchlauf.reset();
    Tz::setBusyStatus(false);

    showHerstellerModelle(verlassen ? QList<HerstellerModell>() : eintraege, ids);

    if (verlassen || !beantwortet) {
        // No answer is no "no vehicle": the list under the code's button
        // says why it is empty, or not whole, as long as it shows. The code
        // stays on its button to be searched again, and the question is not
        // asked again by itself.
        const QString nochmal = tr("Über \"Code: %1\" kann erneut gesucht werden.").arg(m_anzeigeCode);
        const QString text =
            verlassen ? tr("Die Suche nach dem Code %1 wurde abgebrochen. %2")
                            .arg(m_anzeigeCode, TecDocConnector::getNichtGewartetText(connector))
                      : tr("Die Suche nach dem Code %1 ist fehlgeschlagen. %2").arg(m_anzeigeCode, fehler).trimmed();
        // The service's error text may end without a full stop; the note
        // goes on with a sentence of its own.
        const QString satz = text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
        zeigeCodeHinweis(satz + QLatin1Char(' ') + nochmal);
        InfoBox::showInformation(text);
        return TecDocFahrzeug::FahrzeugID();
    }
    if (eintraege.isEmpty()) {
        InfoBox::showInformation(tr("Mit dem Code %1 konnte kein Fahrzeug gefunden werden.").arg(m_anzeigeCode));
        // Asked again once the caller is back in the event loop.
        QTimer::singleShot(0, this, [this]() { slotCodeEingabe(); });
        return TecDocFahrzeug::FahrzeugID();
    }
    if (!code.isEmpty() && ui->Tab_hersteller_modelle->rowCount() == 1 && ui->Tab_fahrzeuge->rowCount() == 1)
        return getFahrzeugID(0);
    return TecDocFahrzeug::FahrzeugID();
}

TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::codeEingabe(bool ohneDialog)
{
    return codeEingabe(ohneDialog, false);
}

TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::codeEingabe(bool ohneDialog, bool vomButton)
{
    if (!m_connector)
        return TecDocFahrzeug::FahrzeugID();

    QString code;
    if (!ohneDialog) {
        const QString frage = getFahrzeugTyp() == TecDocFahrzeug::NKW
                                  ? tr("Motorcode des Nutzfahrzeugs:")
                                  : tr("Motorcode, KBA-Nummer oder nationaler Code:");
        bool ok = false;
        code = TzInputDialog::getText(this, tr("Code-Eingabe"), frage, m_anzeigeCode, &ok, true, false, 0)
                   .simplified()
                   .toUpper();
        if (!ok) {
            // Only the button keeps the code on cancel; a question the
            // finder asked by itself ends the search by code.
            if (!vomButton)
                codeEingabe(true, false);
            focusSuche();
            return TecDocFahrzeug::FahrzeugID();
        }
    }

    const TecDocFahrzeug::FahrzeugID id = setCode(code, Hinweise());
    if (ohneDialog)
        focusSuche();
    return id;
}

TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::slotCodeEingabe()
{
    return codeEingabe(false, sender() == ui->But_code);
}

void WidTecDocFahrzeugAuswahl::slotCodeLoeschen()
{
    if (m_connector)
        setCode(QString(), Hinweise());
    focusSuche();
}
