#pragma once

#include <QBrush>
#include <QColor>

class QWidget;

// The client's colours in one place: the numbered palette roles that tables,
// delegates and price displays use, the shared fixed colours, and the colour
// arithmetic that picks black or white text for a background.
namespace Tz {

// Palette roles 0 to 50; most are used by number. Roles above 50 have no
// colour.
enum FarbRolle : int {
    FarbeNettoPreis = 27,
    FarbeBruttoPreis = 28,
    FarbeAkzentApp = 49,
    FarbeLetzteRolle = 50
};

// The colour of a role; the reference stays valid for the run, its value
// changes when setFarbe replaces the role's colour.
const QColor &getFarbe(int rolle);
void setFarbe(int rolle, const QColor &farbe);

const QColor &getFarbeSchwarz();
const QColor &getFarbeWeiss();
const QColor &getFarbeGrau();
const QColor &getFarbeHellgrau();
const QColor &getFarbeDunkelrot();
const QColor &getFarbeTransparent();
const QColor &getFarbeRot();
const QColor &getFarbeGelb();
const QColor &getFarbeGruen();
const QColor &getFarbeHellrot();

// Each channel half-way towards 255; opaque.
QColor lightenFarbe(const QColor &farbe);
// Channel-wise integer mean; opaque.
QColor mixFarben(const QColor &a, const QColor &b);
bool isFarbeWeiss(const QColor &farbe);
bool isFarbeSchwarz(const QColor &farbe);

// Relative luminance (WCAG 2.0), 0 to 1.
double getLuminanz(const QColor &farbe);
// The wanted colour when it contrasts enough with the background (ratio 6),
// else white or black.
QColor getReadableTextColor(const QColor &hintergrund, const QColor &wunschFarbe);
// Contrast ratio of two colours (WCAG 2.0), 1 to 21; text needs 4.5.
double getKontrast(const QColor &a, const QColor &b);
// The wanted text colour when it reaches the contrast ratio on the
// background; else the colour nearest to it on the way to black or to white
// that does. Keeps a disabled grey grey where it can.
QColor getLesbareFarbe(const QColor &hintergrund, const QColor &wunschFarbe, double mindestKontrast = 4.5);
// Difference of the perceived brightness of two colours, 0 to 255.
int getHelligkeitsDifferenz(const QColor &a, const QColor &b);
// Black or white text for a brush; a gradient counts by its first and last stop.
QColor getTextColorForBrush(const QBrush &brush);
QColor getTextColorForBackground(const QColor &hintergrund);
bool needsWhiteText(const QBrush &brush);

// Remembers a widget's text colour before it is recoloured, so that it can
// get it back; entries go when the widget is destroyed or forgotten.
void saveTextColor(QWidget *widget);
QColor getSavedTextColor(const QWidget *widget);
void forgetTextColor(QWidget *widget);
// Gives the widget its remembered text colour back, opaque.
void restoreTextColor(QWidget *widget);

} // namespace Tz
