#pragma once

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>

// The library's picture value: a QImage that reads itself from encoded bytes or
// Base64 text and writes itself back as PNG or JPG. Protocol contents, the
// settings store and the picture views pass pictures around in this form.
// The symbol flag marks a stand-in picture (the PDF sign for a PDF document)
// that shows a kind of content rather than the content itself; it travels
// with copies and is dropped by every conversion to a new image.
class TzImage : public QImage
{
public:
    // Encoding formats of toByteArray and toBase64.
    enum Format { PNG = 0, JPG = 1 };

    TzImage() = default;
    explicit TzImage(const QByteArray &bytes);
    TzImage(const QImage &image);
    explicit TzImage(const QString &base64);
    ~TzImage() override;

    TzImage(const TzImage &) = default;
    TzImage &operator=(const TzImage &) = default;

    // Empty for a null image, an unknown format or a failed encoding.
    QByteArray toByteArray(int format) const;
    // Base64 without trailing "=", broken into lines of lineLength characters
    // when lineLength is above 0 and framed by line feeds with surround.
    QString toBase64(int format, int lineLength = 0, bool surround = false) const;

    // A copy whose longer side is at most maximum; never enlarged.
    TzImage scaledToMax(int maximum) const;

    void setSymbol(bool symbol) { m_symbol = symbol; }
    bool isSymbol() const { return m_symbol; }

private:
    bool m_symbol = false;
};

// Pictures cross threads by queued signals (favicon workers to their combo).
Q_DECLARE_METATYPE(TzImage)
