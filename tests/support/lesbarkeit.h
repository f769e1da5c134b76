#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <cmath>

// Whether a text can be read, measured as the WCAG 2.0 contrast ratio
// (text needs 4.5:1), from colours or from what a widget painted.
namespace Lesbarkeit {

inline double luminanz(const QColor &farbe)
{
    const auto kanal = [](int wert) {
        const double c = wert / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(farbe.red()) + 0.7152 * kanal(farbe.green()) + 0.0722 * kanal(farbe.blue());
}

inline double kontrast(const QColor &a, const QColor &b)
{
    const double la = luminanz(a);
    const double lb = luminanz(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The most frequent colour of the picture: the background of a text.
inline QColor hintergrund(const QImage &bild)
{
    QHash<QRgb, int> anzahl;
    QRgb haeufigste = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb pixel = bild.pixel(x, y);
            if (++anzahl[pixel] > anzahl.value(haeufigste))
                haeufigste = pixel;
        }
    }
    return QColor(haeufigste);
}

// The contrast of the text a widget painted: its strongest pixel against the
// background. A text of normal size paints its stems in its full colour;
// 1 means nothing was painted at all.
inline double kontrastImBild(const QImage &bild)
{
    const QColor grund = hintergrund(bild);
    double hoechster = 1.0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x)
            hoechster = qMax(hoechster, kontrast(grund, QColor(bild.pixel(x, y))));
    }
    return hoechster;
}

// What keeps the text of a shown widget from being read on its background
// widget (its parent frame, or itself), in the colour group of its state:
// too little height for a line, too little contrast in the palette or in
// the painted pixels. Empty when it can be read.
inline QString fehler(const QWidget *text, const QWidget *grund)
{
    if (text->height() < text->fontMetrics().height())
        return QStringLiteral("%1 px high, a line needs %2").arg(text->height()).arg(text->fontMetrics().height());
    const QPalette::ColorGroup gruppe = text->isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor hinten = grund->palette().color(gruppe, grund->backgroundRole());
    const QColor vorn = text->palette().color(gruppe, text->foregroundRole());
    if (kontrast(hinten, vorn) < 4.5)
        return QStringLiteral("%1 on %2: %3:1").arg(vorn.name(), hinten.name()).arg(kontrast(hinten, vorn));
    const QRect bereich(text->mapTo(grund, QPoint(0, 0)), text->size());
    const double gemalt = kontrastImBild(const_cast<QWidget *>(grund)->grab(bereich).toImage());
    if (gemalt < 4.5)
        return QStringLiteral("painted with %1:1").arg(gemalt);
    return QString();
}

} // namespace Lesbarkeit
