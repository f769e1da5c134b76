/*
 * Moves pictures between encoded bytes, Base64 text and QImage pixels. Base64 text becomes bytes
 * first and then takes the byte constructor's path; toBase64 likewise builds on toByteArray. Input
 * that cannot be decoded leaves a null image.
 */
#include "utils/tzimage.h"

#include "utils/tzcodecs.h"

#include <QBuffer>

TzImage::TzImage(const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        loadFromData(bytes);
}

TzImage::TzImage(const QImage &image)
    : QImage(image)
{
}

TzImage::TzImage(const QString &base64)
    : TzImage(Tz::stringToByteArray(base64, Tz::ByteTextBase64))
{
}

TzImage::~TzImage() = default;

QByteArray TzImage::toByteArray(int format) const
{
    const char *name = nullptr;
    switch (format) {
    case PNG: name = "PNG"; break;
    case JPG: name = "JPG"; break;
    default: return QByteArray();
    }
    if (isNull())
        return QByteArray();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Whatever a failed save already wrote is discarded.
    if (!save(&buffer, name, -1))
        return QByteArray();
    return bytes;
}

QString TzImage::toBase64(int format, int lineLength, bool surround) const
{
    return Tz::byteArrayToString(toByteArray(format), Tz::ByteTextBase64, lineLength, surround);
}

TzImage TzImage::scaledToMax(int maximum) const
{
    TzImage result(*this);
    // 400 x 300 with maximum 200 gives 200 x 150; a square takes the height branch. Scaling clears
    // the symbol flag, an unscaled copy keeps it.
    if (width() > height()) {
        if (width() > maximum)
            result = scaledToWidth(maximum, Qt::SmoothTransformation);
    } else if (height() > maximum) {
        result = scaledToHeight(maximum, Qt::SmoothTransformation);
    }
    return result;
}
