#pragma once

// One print page as the server sends it: a picture in Qt's stream format
// with the given text, for the tests of printing documents.

#include <QByteArray>
#include <QDataStream>
#include <QPainter>
#include <QPicture>
#include <QPointF>
#include <QString>

namespace DruckseiteTestHilfe {

inline QByteArray druckseite(const QString &text)
{
    QPicture bild;
    QPainter maler(&bild);
    maler.drawText(QPointF(40, 40), text);
    maler.end();
    QByteArray daten;
    QDataStream stream(&daten, QIODevice::WriteOnly);
    stream << bild;
    return daten;
}

} // namespace DruckseiteTestHilfe
