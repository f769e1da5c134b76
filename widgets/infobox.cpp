#include "widgets/infobox.h"

#include "utils/tzfensterbezug.h"
#include "utils/tzmeldung.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzungesehen.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>

#include <optional>

namespace {

// The presenter: the foundation's box with an arrow pointer while it runs, even
// inside a busy phase, centred on the window it belongs to. A box asked for
// during a busy phase must not hang on the busy popup: the popup is deleted
// when the phase ends, which may happen while the box still waits for its
// answer; the popup is marked as no window of reference.
int zeigeMitPfeil(const TzMeldung::Box &box)
{
    QWidget *fenster = Tz::getBezugsfenster();
    // A box marked as coming by itself as a window opens takes none of the
    // keys typed for that window (any other that shows while no key or
    // click of the clerk's is being handled is kept from the keys typed
    // before it showed where every window is, TzUngesehen::installiere).
    std::optional<TzUngesehen> ungesehen;
    if (box.vonSelbst)
        ungesehen.emplace(fenster);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int ergebnis = TzMeldung::fuehreAus(box, fenster);
    QApplication::restoreOverrideCursor();
    return ergebnis;
}

int frage(const TzMeldung::Box &box)
{
    InfoBox::install();
    return TzMeldung::zeige(box);
}

// Text: a plain QString or the program's own rich text (TzMeldung::Reich).
template<typename Text>
int frage(TzMeldung::BoxArt art, const Text &text, const QString &button0, const QString &button1,
          const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::beschreibe(art, text, button0, button1, button2, defaultButton, escapeButton));
}

// Any program that links the message boxes shows them for the foundation too.
[[maybe_unused]] const bool installiert = (InfoBox::install(), true);

} // namespace

// Dialogs open centred on the window they belong to, also those without a
// parent, a window that closes gives the keyboard back to the one it came
// from, a click handed on late acts before the keys typed after it, and a
// shortcut's letter types nothing into a field and clicks its button at
// once, in every program that shows the library's boxes; set up with the
// application object.
static void zentriereDialoge()
{
    Tz::installDialogZentrierung();
    Tz::installTastaturRueckgabe();
    Tz::installSpaeterKlick();
    Tz::installKuerzelOhneText();
    Tz::installKuerzelSofort();
    TzUngesehen::installiere();
}
Q_COREAPP_STARTUP_FUNCTION(zentriereDialoge)

void InfoBox::install()
{
    static const bool einmal = (TzMeldung::setBoxAnzeige(zeigeMitPfeil), true);
    Q_UNUSED(einmal)
    // Waits for a server show their window in the same programs.
    TzWarteDialog::install();
}

int InfoBox::showMessageBox(QMessageBox::Icon icon, const QString &titel, const QString &text, const QString &button0,
                            const QString &button1, const QString &button2, int defaultButton, int escapeButton)
{
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Eigen, text, button0, button1, button2,
                                               defaultButton, escapeButton);
    box.icon = icon;
    box.titel = titel;
    return frage(box);
}

int InfoBox::showFehler(const TzMeldung::Reich &text, const QString &button0, const QString &button1,
                        const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Fehler, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showWarnung(const TzMeldung::Reich &text, const QString &button0, const QString &button1,
                         const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Warnung, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showHinweis(const TzMeldung::Reich &text, const QString &button0, const QString &button1,
                         const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Hinweis, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showInformation(const TzMeldung::Reich &text, const QString &button0, const QString &button1,
                             const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Information, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showFehler(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                        int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Fehler, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showWarnung(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                         int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Warnung, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showHinweis(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                         int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Hinweis, text, button0, button1, button2, defaultButton, escapeButton);
}

int InfoBox::showInformationVonSelbst(const QString &text)
{
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Information, text);
    box.vonSelbst = true;
    return frage(box);
}

int InfoBox::showWarnungVonSelbst(const QString &text)
{
    TzMeldung::Box box = TzMeldung::beschreibe(TzMeldung::BoxArt::Warnung, text);
    box.vonSelbst = true;
    return frage(box);
}

int InfoBox::showInformation(const QString &text, const QString &button0, const QString &button1,
                             const QString &button2, int defaultButton, int escapeButton)
{
    return frage(TzMeldung::BoxArt::Information, text, button0, button1, button2, defaultButton, escapeButton);
}
