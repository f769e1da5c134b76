#pragma once

// The text a print page draws, as a reader sees it: the page (a picture in
// Qt's stream format, as the ordering server sends it) played on a device
// that keeps only the texts and where they stand.

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QStringList>
#include <QTransform>

namespace Drucktext {

class TextGeraet : public QPaintDevice
{
public:
    // Texts by the height of their baseline, then from left to right.
    QMap<int, QMap<qreal, QString>> texte;

    QPaintEngine *paintEngine() const override { return &m_maschine; }

protected:
    int metric(PaintDeviceMetric metrik) const override
    {
        switch (metrik) {
        case PdmWidth:
            return 4000;
        case PdmHeight:
            return 6000;
        case PdmWidthMM:
            return 1000;
        case PdmHeightMM:
            return 1500;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmNumColors:
            return 256;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Maschine : public QPaintEngine
    {
    public:
        explicit Maschine(TextGeraet *geraet) : QPaintEngine(QPaintEngine::AllFeatures), m_geraet(geraet) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &zustand) override
        {
            if (zustand.state() & QPaintEngine::DirtyTransform)
                m_transform = zustand.transform();
        }
        void drawTextItem(const QPointF &punkt, const QTextItem &text) override
        {
            const QPointF ort = m_transform.map(punkt);
            QString &eintrag = m_geraet->texte[qRound(ort.y())][ort.x()];
            eintrag += text.text();
        }
        // Lines, frames and pictures carry no text.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        TextGeraet *m_geraet;
        QTransform m_transform;
    };

    mutable Maschine m_maschine{ this };
};

// The page's lines from top to bottom; the texts of one line joined by a
// blank. Empty for a page that cannot be read.
inline QStringList zeilen(const QByteArray &seite)
{
    QPicture bild;
    QDataStream stream(seite);
    stream >> bild;
    TextGeraet geraet;
    QPainter maler;
    if (bild.isNull() || !maler.begin(&geraet))
        return {};
    bild.play(&maler);
    maler.end();
    QStringList ergebnis;
    for (const QMap<qreal, QString> &zeile : qAsConst(geraet.texte)) {
        QStringList teile;
        for (const QString &text : zeile)
            teile << text.simplified();
        teile.removeAll(QString());
        if (!teile.isEmpty())
            ergebnis << teile.join(QLatin1Char(' '));
    }
    return ergebnis;
}

} // namespace Drucktext
