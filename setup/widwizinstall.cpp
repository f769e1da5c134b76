/*
 * Puts a WidWizFortschritt on a wizard page and builds the closing text of an installation. While
 * the run works, the page's calls go straight through to that widget, which holds task, range and
 * value. At the end one of three showFinishText overloads is called: the one with flags turns them
 * into a list of Produkt and hands it to the list overload, which takes its text from
 * getFinishText; the one with name lists writes a report with heading and failures itself. The
 * paragraph in nachsatz is read at that moment, so it must be set before.
 */
#include "setup/widwizinstall.h"

#include "setup/setup.h"
#include "setup/widwizfortschritt.h"

WidWizInstall::WidWizInstall(QWidget *parent)
    : QWizardPage(parent)
    , fortschritt(new WidWizFortschritt(this, "WidWizInstall"))
{
}

// Defined here and not in the header, because unique_ptr needs the complete WidWizFortschritt to
// delete it and the header only declares that class.
WidWizInstall::~WidWizInstall() = default;

void WidWizInstall::setPixmap(const QPixmap &pixmap)
{
    fortschritt->setPixmap(pixmap);
}

void WidWizInstall::setTask(const QString &task)
{
    fortschritt->setTask(task);
}

void WidWizInstall::setProgressRange(int count)
{
    fortschritt->setRange(count);
}

void WidWizInstall::incProgress()
{
    // The value is read back from the widget, so counting goes on from where it stands;
    // setProgressRange does not set it back to 0.
    fortschritt->setValue(fortschritt->getValue() + 1);
}

void WidWizInstall::setBusy()
{
    fortschritt->setBusy();
}

void WidWizInstall::completeProgress()
{
    fortschritt->complete();
}

int WidWizInstall::getProgressValue() const
{
    return fortschritt->getValue();
}

int WidWizInstall::getProgressMaximum() const
{
    return fortschritt->getMaximum();
}

WidWizInstall::Produkt WidWizInstall::getKesvan()
{
    // Both flags start as false in these product functions; whoever builds the list sets them to
    // what was really made.
    return {QStringLiteral("Kesvan"), tr("von %1").arg(QStringLiteral("Kesvan")), false, false};
}

WidWizInstall::Produkt WidWizInstall::getKesvanApp()
{
    return {tr("die Kesvan App"), tr("der Kesvan App"), false, false};
}

WidWizInstall::Produkt WidWizInstall::getDatenbank()
{
    // The empty zumStarten marks a product that the user cannot start: getFinishText then names it
    // as installed but leaves it out of the sentences about starting and symbols.
    return {tr("die Datenbank"), QString(), false, false};
}

WidWizInstall::Produkt WidWizInstall::getPelmoraKordo()
{
    return {QStringLiteral("Pelmora kordo"), tr("von %1").arg(QStringLiteral("Pelmora kordo")), false, false};
}

WidWizInstall::Produkt WidWizInstall::getPelmoraKordoApp()
{
    return {tr("die Pelmora kordo App"), tr("der Pelmora kordo App"), false, false};
}

void WidWizInstall::showFinishText(bool kesvan, bool datenbank, bool kordo, bool kordoApp)
{
    QList<Produkt> produkte;
    // The order here is the order of the names in the text. Only the first entry spells out its
    // type; the element type is deduced from it and the other braces are converted to it.
    for (const auto &[installiert, produkt] : {std::pair<bool, Produkt>{kesvan, getKesvan()},
                                               {datenbank, getDatenbank()},
                                               {kordo, getPelmoraKordo()},
                                               {kordoApp, getPelmoraKordoApp()}}) {
        if (!installiert)
            continue;
        produkte << produkt;
        // The flags say nothing about symbols, so each startable product counts as having both a
        // desktop symbol and a menu entry. Callers that know better use the list overload.
        produkte.last().desktop = !produkt.zumStarten.isEmpty();
        produkte.last().menue = produkte.last().desktop;
    }
    showFinishText(produkte);
}

void WidWizInstall::showFinishText(const QList<Produkt> &produkte, const QStringList &umbenannt)
{
    QString text = getFinishText(produkte, umbenannt);
    // Added here because getFinishText is static and cannot see the member.
    if (!nachsatz.isEmpty())
        text += QStringLiteral("\n\n") + nachsatz;
    fortschritt->showFinishText(QString(), text);
}

QString WidWizInstall::getFinishText(const QList<Produkt> &produkte, const QStringList &umbenannt)
{
    // This return also protects the calls of first() below, which need at least one name.
    if (produkte.isEmpty())
        return tr("Es wurden keine Komponenten zum Installieren ausgewählt.");
    // Joins names as a German sentence does: "A", "B", "C" become "A, B und C", and two become "A
    // und B". A single name comes back as it is and an empty list gives an empty string, so last()
    // is not reached without an element.
    const auto aufzaehlung = [](const QStringList &teile) {
        if (teile.size() < 2)
            return teile.join(QString());
        // Both values go into one arg call, which fills them in a single pass; a "%2" inside a
        // name is therefore not taken for a placeholder.
        return tr("%1 und %2").arg(teile.mid(0, teile.size() - 1).join(QStringLiteral(", ")), teile.last());
    };
    // Makes the first letter a capital, since names such as "die Datenbank" begin with a small
    // article: "Die Datenbank wurde erfolgreich installiert."
    const auto satz = [](QString text) {
        if (!text.isEmpty())
            text[0] = text.at(0).toUpper();
        return text;
    };
    // The lists hold different forms of a product. namen, startbar and nurMenue take the plain
    // name, desktop takes the form that follows "zum Starten", such as "von Kesvan".
    QStringList namen;
    QStringList startbar;
    QStringList desktop;
    QStringList nurMenue;
    for (const Produkt &produkt : produkte) {
        namen << produkt.name;
        if (produkt.zumStarten.isEmpty())
            continue;
        startbar << produkt.name;
        // The desktop symbol wins over the menu entry, so a product is in at most one of the two
        // lists. A startable product with neither flag gets no sentence about symbols.
        if (produkt.desktop)
            desktop << produkt.zumStarten;
        else if (produkt.menue)
            nurMenue << produkt.name;
    }
    QStringList saetze;
    // One product gets a single sentence for both facts. With several, the startable ones may be
    // fewer than the installed ones and need a sentence of their own: "Kesvan und die Datenbank
    // wurden erfolgreich installiert. Kesvan kann nun gestartet werden."
    if (produkte.size() == 1) {
        saetze << satz(startbar.isEmpty() ? tr("%1 wurde erfolgreich installiert.").arg(namen.first())
                                          : tr("%1 wurde erfolgreich installiert und kann nun gestartet werden.")
                                                .arg(namen.first()));
    } else {
        saetze << satz(tr("%1 wurden erfolgreich installiert.").arg(aufzaehlung(namen)));
        if (startbar.size() == 1)
            saetze << satz(tr("%1 kann nun gestartet werden.").arg(startbar.first()));
        else if (startbar.size() > 1)
            saetze << satz(tr("%1 können nun gestartet werden.").arg(aufzaehlung(startbar)));
    }
    // A symbol is named only where the shortcut script made one.
    if (desktop.size() == 1)
        saetze << tr("Auf dem Desktop wurde ein Symbol zum Starten %1 angelegt.").arg(desktop.first());
    else if (desktop.size() > 1)
        saetze << tr("Auf dem Desktop wurden Symbole zum Starten %1 angelegt.").arg(aufzaehlung(desktop));
    if (nurMenue.size() == 1)
        saetze << satz(tr("%1 lässt sich über das Anwendungsmenü starten; ein Symbol auf dem Desktop wurde nicht "
                          "angelegt, weil es keinen Desktop-Ordner gibt.")
                           .arg(nurMenue.first()));
    else if (nurMenue.size() > 1)
        saetze << satz(tr("%1 lassen sich über das Anwendungsmenü starten; Symbole auf dem Desktop wurden nicht "
                          "angelegt, weil es keinen Desktop-Ordner gibt.")
                           .arg(aufzaehlung(nurMenue)));
    QString text = saetze.join(QLatin1Char(' '));
    const QString umbenanntText = getUmbenanntText(umbenannt);
    if (!umbenanntText.isEmpty())
        text += QStringLiteral("\n\n") + umbenanntText;
    return text;
}

QString WidWizInstall::getUmbenanntText(const QStringList &umbenannt)
{
    // getFinishText tests for this empty result to avoid adding a blank paragraph.
    if (umbenannt.isEmpty())
        return QString();
    return tr("Eigene Dateien, die Dateien der neuen Installation im Weg standen, wurden umbenannt; ihr Inhalt ist "
              "unverändert:")
        + WidWizFortschritt::getListe(Setup::getKurzliste(umbenannt));
}

// Only fehlgeschlagen decides between the two headings and whether the advice to start again
// appears. The other lists add their lines without making the run a failure.
void WidWizInstall::showFinishText(const QStringList &installiert, const QStringList &fehlgeschlagen,
                                   const QStringList &erhalten, const QStringList &behalten,
                                   const QStringList &umbenannt, const QStringList &ausgelassen)
{
    const auto liste = [](const QStringList &namen) { return namen.join(QStringLiteral(", ")); };
    // What the user chose to keep, or what the account cannot install, is
    // no failure: the lines below say what was left out and why.
    const QString kopf = fehlgeschlagen.isEmpty() ? tr("Das Setup ist abgeschlossen.")
                                                  : tr("Die Installation konnte nicht vollständig durchgeführt werden.");
    QStringList zeilen;
    zeilen << (installiert.isEmpty() ? tr("Es wurde keine Komponente installiert.")
                                     : tr("Installiert wurde: %1").arg(liste(installiert)));
    if (!fehlgeschlagen.isEmpty())
        zeilen << tr("Nicht installiert werden konnte: %1").arg(liste(fehlgeschlagen));
    // The user's own choice is no failure with a reason to mend: what was
    // left out, why, and what to do are said with it.
    if (!behalten.isEmpty())
        zeilen << tr("Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien behalten wollten: %1")
                      .arg(liste(behalten));
    // These are finished sentences and go in unchanged, one per line; an empty list adds nothing.
    zeilen << ausgelassen;
    if (!erhalten.isEmpty())
        zeilen << tr("Die bisherige Installation ist unverändert erhalten und kann weiter verwendet werden: %1")
                      .arg(liste(erhalten));
    // The lines so far form one paragraph with single line breaks; what follows is set off by
    // empty lines when the paragraphs are joined at the end.
    QStringList absaetze{zeilen.join(QLatin1Char('\n'))};
    if (!fehlgeschlagen.isEmpty())
        absaetze << tr("Die Gründe wurden in den Fehlermeldungen genannt. Beheben Sie die Ursache und starten Sie das "
                       "Setup danach erneut.")
                + QLatin1Char(' ') + Setup::getProtokollHinweis();
    // What the user may do about a folder or database kept at the user's
    // word is said once, with it, in the closing sentences.
    if (!umbenannt.isEmpty())
        absaetze << getUmbenanntText(umbenannt);
    if (!nachsatz.isEmpty())
        absaetze << nachsatz;
    fortschritt->showFinishText(kopf, absaetze.join(QStringLiteral("\n\n")));
}
