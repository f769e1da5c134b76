/*
 * Keeps the client's palette in one table that fills itself on demand, and works out which text
 * colour can be read on which background. getFarbe makes a role's colour at its first request, and
 * setFarbe overwrites it in place, so references handed out before show the new value. Two
 * separate measures judge readability: the contrast ratio from getLuminanz, and the coarser
 * integer brightness from helligkeit. Saved text colours sit in a second map without a lock, keyed
 * by the widget's address.
 */
#include "utils/tzfarben.h"

#include "utils/tzwidgetutils.h"

#include <QGradient>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <memory>

namespace Tz {

namespace {

const QColor &farbeBlauHell()
{
    static const QColor farbe(85, 170, 255);
    return farbe;
}

const QColor &farbeBlauDunkel()
{
    static const QColor farbe(65, 118, 221);
    return farbe;
}

// Runs while getFarbe holds the table's mutex, which is not recursive: the fixed colours take no
// lock and may be used, but a call to getFarbe here would deadlock. A role without a case gives an
// invalid colour.
QColor standardFarbe(int rolle)
{
    switch (rolle) {
    case 0: return QColor(254, 172, 124);
    case 1: return QColor(171, 0, 0);
    case 2: return QColor(177, 221, 255);
    case 3: return QColor(255, 153, 7);
    case 4: return QColor(132, 0, 128);
    case 5: return QColor(0, 103, 125);
    case 6: return QColor(241, 179, 182);
    case 7: return QColor(252, 244, 119);
    case 8: return getFarbeGruen();
    case 9: return getFarbeDunkelrot();
    case 10: return getFarbeHellgrau();
    case 11: return QColor(255, 214, 51);
    case 12: return QColor(255, 235, 153);
    case 13: return QColor(255, 112, 51);
    case 14: return QColor(255, 183, 153);
    case 15: return QColor(128, 217, 255);
    case 16: return getFarbeHellgrau();
    case 17: return QColor(112, 195, 220);
    case 18: return QColor(240, 162, 22);
    case 19: return QColor(226, 164, 249);
    case 20: return QColor(112, 203, 255);
    case 21: return QColor(255, 234, 0);
    case 22: return QColor(255, 150, 115);
    case 23: return QColor(255, 212, 132);
    case 24: return QColor(158, 195, 238);
    case 25: return QColor(179, 255, 174);
    case 26: return QColor(176, 222, 255);
    case 27: return QColor(249, 191, 59);
    case 28: return QColor(59, 205, 249);
    case 29: return getFarbeWeiss();
    case 30: return QColor(255, 184, 129);
    case 31: return getFarbeHellrot();
    case 32: return getFarbeGelb();
    case 33: return getFarbeGruen();
    case 34: return farbeBlauHell();
    case 35: return getFarbeRot();
    case 36: return getFarbeWeiss();
    case 37: return QColor(255, 241, 135);
    case 38: return getFarbeRot();
    case 39: return getFarbeWeiss();
    case 40: return getFarbeGelb();
    case 41: return getFarbeRot();
    case 42: return QColor(152, 14, 0);
    case 43: return QColor(234, 55, 249);
    case 44: return QColor(55, 190, 249);
    case 45: return QColor(249, 173, 55);
    case 46: return QColor(249, 55, 83);
    case 47: return QColor(155, 249, 55);
    case 48: return QColor(255, 247, 180);
    case 49: return QColor(187, 221, 238);
    case 50: return farbeBlauDunkel();
    default: return QColor();
    }
}

// The palette of the run: one colour per role, made on first request.
struct FarbTabelle
{
    QMutex mutex;
    // Held by pointer because a growing hash moves its entries: the QColor itself stays at its
    // address, so references from getFarbe survive later inserts.
    QHash<int, std::shared_ptr<QColor>> farben;
};

FarbTabelle &farbTabelle()
{
    static FarbTabelle tabelle;
    return tabelle;
}

// Text colours of widgets before they were recoloured; GUI thread only.
QHash<const QWidget *, QColor> &gespeicherteTextFarben()
{
    static QHash<const QWidget *, QColor> farben;
    return farben;
}

enum TextFarbModus { Lesen = 0, Speichern = 1, Vergessen = 2 };

// Reads the entry before changing it, so the result is the colour as it stood before the call,
// invalid if there was none. Null finds no entry and changes nothing.
QColor textFarbe(QWidget *widget, TextFarbModus modus)
{
    auto &farben = gespeicherteTextFarben();
    const QColor gespeichert = farben.value(widget);
    if (!widget)
        return gespeichert;
    if (modus == Speichern) {
        // A later widget at the same address must not inherit the colour.
        static const char *const beobachtet = "_tzTextFarbeBeobachtet";
        // The mark on the widget outlives Vergessen, so saving, forgetting and saving again
        // connects only once. The lambda uses the pointer merely as a key, as the widget part is
        // already gone when destroyed is emitted.
        if (!widget->property(beobachtet).toBool()) {
            widget->setProperty(beobachtet, true);
            QObject::connect(widget, &QObject::destroyed, [widget]() { gespeicherteTextFarben().remove(widget); });
        }
        // A second save replaces the first: it has to come before the recolouring, or the new
        // colour is what gets remembered.
        farben.insert(widget, widget->palette().color(QPalette::Active, QPalette::Text));
    } else if (modus == Vergessen) {
        farben.remove(widget);
    }
    return gespeichert;
}

// The weights add up to 1000, so the result runs from 0 to 255, rounded down. The shared red (219,
// 31, 31) gives 87212 / 1000 = 87.
int helligkeit(const QColor &farbe)
{
    return (299 * farbe.red() + 587 * farbe.green() + 114 * farbe.blue()) / 1000;
}

} // namespace

const QColor &getFarbe(int rolle)
{
    FarbTabelle &tabelle = farbTabelle();
    QMutexLocker lock(&tabelle.mutex);
    auto it = tabelle.farben.find(rolle);
    if (it == tabelle.farben.end())
        it = tabelle.farben.insert(rolle, std::make_shared<QColor>(standardFarbe(rolle)));
    return *it.value();
}

// Assigns into the existing object, as replacing it would leave references from getFarbe dangling.
// A role set before its first request does not get its default colour.
void setFarbe(int rolle, const QColor &farbe)
{
    FarbTabelle &tabelle = farbTabelle();
    QMutexLocker lock(&tabelle.mutex);
    auto it = tabelle.farben.find(rolle);
    if (it == tabelle.farben.end())
        tabelle.farben.insert(rolle, std::make_shared<QColor>(farbe));
    else
        *it.value() = farbe;
}

const QColor &getFarbeSchwarz()
{
    static const QColor farbe(Qt::black);
    return farbe;
}

const QColor &getFarbeWeiss()
{
    static const QColor farbe(Qt::white);
    return farbe;
}

const QColor &getFarbeGrau()
{
    static const QColor farbe(Qt::gray);
    return farbe;
}

const QColor &getFarbeHellgrau()
{
    static const QColor farbe(Qt::lightGray);
    return farbe;
}

const QColor &getFarbeDunkelrot()
{
    static const QColor farbe(Qt::darkRed);
    return farbe;
}

const QColor &getFarbeTransparent()
{
    static const QColor farbe(Qt::transparent);
    return farbe;
}

const QColor &getFarbeRot()
{
    static const QColor farbe(219, 31, 31);
    return farbe;
}

const QColor &getFarbeGelb()
{
    static const QColor farbe(255, 234, 0);
    return farbe;
}

const QColor &getFarbeGruen()
{
    static const QColor farbe(62, 230, 70);
    return farbe;
}

const QColor &getFarbeHellrot()
{
    static const QColor farbe(255, 64, 64);
    return farbe;
}

QColor lightenFarbe(const QColor &farbe)
{
    const auto heller = [](int c) { return qMin(255, c + (255 - c) / 2); };
    return QColor(heller(farbe.red()), heller(farbe.green()), heller(farbe.blue()), 255);
}

QColor mixFarben(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2, 255);
}

// QColor's comparison includes alpha and the colour model, so a half-transparent white does not
// count as white.
bool isFarbeWeiss(const QColor &farbe)
{
    return farbe == getFarbeWeiss();
}

bool isFarbeSchwarz(const QColor &farbe)
{
    return farbe == getFarbeSchwarz();
}

// Each channel is first made linear, since its stored value is not proportional to light: a grey
// of 128 comes to about 0.216, not 0.5. The weights add up to 1, so white gives 1 and black 0.
double getLuminanz(const QColor &farbe)
{
    const auto kanal = [](int wert) {
        const double c = wert / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(farbe.red()) + 0.7152 * kanal(farbe.green()) + 0.0722 * kanal(farbe.blue());
}

QColor getReadableTextColor(const QColor &hintergrund, const QColor &wunschFarbe)
{
    if (getKontrast(hintergrund, wunschFarbe) >= 6.0)
        return wunschFarbe;
    // The fallback goes by the background's luminance alone and is not tested against 6.0. Greys
    // up to 129 get white, from 130 black.
    return getLuminanz(hintergrund) < 0.22 ? getFarbeWeiss() : getFarbeSchwarz();
}

// The 0.05 keeps the divisor above 0 and sets the limits: equal colours give 1, black on white
// 1.05 / 0.05 = 21.
double getKontrast(const QColor &a, const QColor &b)
{
    const double la = getLuminanz(a);
    const double lb = getLuminanz(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor getLesbareFarbe(const QColor &hintergrund, const QColor &wunschFarbe, double mindestKontrast)
{
    if (!hintergrund.isValid() || !wunschFarbe.isValid() || getKontrast(hintergrund, wunschFarbe) >= mindestKontrast)
        return wunschFarbe;
    const auto mische = [&wunschFarbe](const QColor &ziel, int prozent) {
        const auto kanal = [prozent](int von, int nach) { return von + (nach - von) * prozent / 100; };
        return QColor(kanal(wunschFarbe.red(), ziel.red()), kanal(wunschFarbe.green(), ziel.green()),
                      kanal(wunschFarbe.blue(), ziel.blue()), 255);
    };
    // Moves away from the wanted colour in steps, so the first hit is the nearest found; when both
    // directions pass at once, the stronger wins. Grey 128 on white has about 3.95 and needs 4.5:
    // 5 percent darker gives 122 with about 4.29, 10 percent gives 116 with about 4.67, which is
    // returned.
    for (int prozent = 5; prozent <= 100; prozent += 5) {
        const QColor dunkler = mische(getFarbeSchwarz(), prozent);
        const QColor heller = mische(getFarbeWeiss(), prozent);
        const double kDunkler = getKontrast(hintergrund, dunkler);
        const double kHeller = getKontrast(hintergrund, heller);
        if (kDunkler >= mindestKontrast || kHeller >= mindestKontrast)
            return kDunkler >= kHeller ? dunkler : heller;
    }
    // No colour reaches the ratio (asked for more than 21 or near it): the
    // stronger of black and white.
    return getKontrast(hintergrund, getFarbeSchwarz()) >= getKontrast(hintergrund, getFarbeWeiss())
               ? getFarbeSchwarz()
               : getFarbeWeiss();
}

int getHelligkeitsDifferenz(const QColor &a, const QColor &b)
{
    return qAbs(helligkeit(a) - helligkeit(b));
}

QColor getTextColorForBrush(const QBrush &brush)
{
    int dSchwarz = getHelligkeitsDifferenz(brush.color(), getFarbeSchwarz());
    int dWeiss = getHelligkeitsDifferenz(brush.color(), getFarbeWeiss());
    const QGradient *gradient = brush.gradient();
    // Each candidate counts with its worse end. From black to white both come to 0, and the 40
    // below then gives white.
    if (gradient && gradient->stops().size() > 1) {
        const QColor erste = gradient->stops().first().second;
        const QColor letzte = gradient->stops().last().second;
        dSchwarz = qMin(getHelligkeitsDifferenz(getFarbeSchwarz(), erste),
                        getHelligkeitsDifferenz(getFarbeSchwarz(), letzte));
        dWeiss = qMin(getHelligkeitsDifferenz(getFarbeWeiss(), erste),
                      getHelligkeitsDifferenz(getFarbeWeiss(), letzte));
    }
    // The 40 favours white. For a single colour of brightness h the test is h < 255 - h + 40, so
    // white is used up to 147: the shared red at 87 gets white, the shared yellow at 213 black.
    return dSchwarz < dWeiss + 40 ? getFarbeWeiss() : getFarbeSchwarz();
}

QColor getTextColorForBackground(const QColor &hintergrund)
{
    return getTextColorForBrush(QBrush(hintergrund, Qt::SolidPattern));
}

// Exact comparison is enough because getTextColorForBrush returns one of the two shared colours
// unchanged.
bool needsWhiteText(const QBrush &brush)
{
    return isFarbeWeiss(getTextColorForBrush(brush));
}

void saveTextColor(QWidget *widget)
{
    textFarbe(widget, Speichern);
}

QColor getSavedTextColor(const QWidget *widget)
{
    return textFarbe(const_cast<QWidget *>(widget), Lesen);
}

void forgetTextColor(QWidget *widget)
{
    textFarbe(widget, Vergessen);
}

void restoreTextColor(QWidget *widget)
{
    // Invalid means nothing was saved, and the widget then keeps its present colour. The entry is
    // not removed here.
    const QColor farbe = getSavedTextColor(widget);
    if (farbe.isValid())
        setTextColor(widget, farbe, 255);
}

} // namespace Tz
