/*
 * Builds the mail that records a typed confirmation and sends it when the confirmation is
 * accepted. The dialog starts from vorbelegt, adds its own values to the Angaben and passes them
 * to beimAnnehmen, which decides whether a mail is due, lets erstellen write it and hands it to a
 * TzEmailGateway. Addresses, company and customer number come from the shared TzSettings.
 */
#include "setup/zustimmungsemail.h"

#include "setup/tzemailgateway.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"

#include <QCoreApplication>

namespace {

// The version of the installation assistant the mail reports.
const TzVersion setupVersion(26, 10, 1);

} // namespace

QString ZustimmungsEmail::getSupportAdresse()
{
    return TzSettings::instance()->getString(QStringLiteral("EMail/Supportadresse"),
                                             QStringLiteral("support@vellgrund.example"));
}

QString ZustimmungsEmail::getInfoAdresse()
{
    return TzSettings::instance()->getString(QStringLiteral("EMail/Infoadresse"),
                                             QStringLiteral("info@vellgrund.example"));
}

ZustimmungsEmail::Angaben ZustimmungsEmail::vorbelegt()
{
    // Phrase, identifier, notice and user stay empty here and must be set before erstellen, which
    // does not check them.
    const TzSettings *store = TzSettings::instance();
    Angaben angaben;
    angaben.firma = store->getString(QStringLiteral("Installation/Firma"));
    angaben.kundennummer = store->getInt(QStringLiteral("Installation/Kundennummer"));
    angaben.version = setupVersion;
    // The time is that of this call, not of the sending, so a dialog that fills the values early
    // reports the earlier time.
    angaben.zeit = Datum::getJetzt();
    return angaben;
}

TzEmail ZustimmungsEmail::erstellen(const Angaben &angaben)
{
    const QString adresse = angaben.infoAdresse == 0 ? getSupportAdresse() : getInfoAdresse();
    TzEmail email(adresse, QStringLiteral("Vellgrund"), adresse, angaben.firma);

    // The optional parts bring their own spaces. With the identifier "K1", the phrase "JA", no
    // random digits and the company "Muster" the subject is "Zustimmung: [K1] JA bei Muster".
    QString betreff = QStringLiteral("Zustimmung: ");
    if (!angaben.kennung.isEmpty())
        betreff += QLatin1Char('[') + angaben.kennung + QStringLiteral("] ");
    betreff += angaben.codewort;
    // The count of the random digits; the digits themselves stay out of the mail.
    if (angaben.anzahlZufallsziffern > 0)
        betreff += QStringLiteral(" (+") + QString::number(angaben.anzahlZufallsziffern) + QLatin1Char(' ')
                   + Tz::getAnzahlText(angaben.anzahlZufallsziffern, QStringLiteral("Zufallsziffer"),
                                       QStringLiteral("Zufallsziffern"), QString())
                   + QLatin1Char(')');
    betreff += QStringLiteral(" bei ") + angaben.firma;
    email.setBetreff(betreff);

    // The labels are plain literals and not translated, so the mail reads the same whatever
    // language the assistant runs in.
    QString text = angaben.hinweisText + QStringLiteral("\n\n");
    text += QStringLiteral("Firma: ") + angaben.firma + QLatin1Char('\n');
    text += QStringLiteral("Kundennummer: ") + QString::number(angaben.kundennummer) + QLatin1Char('\n');
    text += QStringLiteral("Ausführender Benutzer: ") + angaben.benutzer + QLatin1Char('\n');
    text += QStringLiteral("Version der Arbeitsstation: ") + angaben.version.toString(TzVersion::ZahlText) + QLatin1Char('\n');
    text += QStringLiteral("Zeit an der Arbeitsstation: ") + angaben.zeit.toDisplayString(1) + QLatin1Char('\n');
    // The last line above already ends with a line break, so one more makes the empty line before
    // the extra text.
    if (!angaben.zusatzText.isEmpty())
        text += QLatin1Char('\n') + angaben.zusatzText;
    email.setText(text);
    return email;
}

bool ZustimmungsEmail::beimAnnehmen(const Angaben &angaben, bool checkEmailGesetzt)
{
    // Tested before the check box, so that no tick is asked for where no mail is sent.
    if (Tz::isTzOffice())
        return true;
    if (!checkEmailGesetzt) {
        // The class has no tr of its own; the text is looked up under the context of the dialog
        // that the user sees.
        InfoBox::showInformation(QCoreApplication::translate(
                                     "DlgCodeEingabe",
                                     "Es ist erforderlich, dass eine E-Mail mit dieser Zustimmung an die Firma "
                                     "Vellgrund gesendet wird. Somit können Probleme rechtzeitig erkannt und "
                                     "schlimmere Folgen eventuell abgewendet werden. Der Haken muss daher für den "
                                     "Versand der E-Mail gesetzt werden."),
                                 QString(), QString(), QString(), 0, -1);
        return false;
    }
    TzEmailGateway gateway;
    // The mail is built only now, after both early returns. For the log, line breaks in the
    // gateway's message become " / ", which keeps the reason on one line.
    if (!gateway.sendEmail(erstellen(angaben))) {
        // The confirmation counts all the same; the log keeps why the maker
        // did not hear of it.
        Tz::logWarning(QStringLiteral("Die E-Mail mit der Zustimmung wurde nicht versendet"),
                       QString(gateway.getMeldung()).replace(QLatin1Char('\n'), QStringLiteral(" / ")));
    }
    return true;
}
