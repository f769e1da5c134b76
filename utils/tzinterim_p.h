/*
 * Turns bytes and JSON into Base64 text and back, and hashes text with MD5. jsonFromBase64 decodes
 * through stringToByteArray, so it takes line-broken and unpadded text too. In the JSON pair a
 * null document and an empty string match each other.
 */
#pragma once

// Stand-ins for library helpers that are being written elsewhere; replaced by
// the real ones as they arrive.

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace TzInterim {

inline QString byteArrayToString(const QByteArray &bytes, int lineLength, bool surround)
{
    QString text = QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
    if (lineLength > 0) {
        for (int pos = lineLength; pos < text.length(); pos += lineLength)
            text.insert(pos, QLatin1Char('\n'));
        // Empty bytes give a single line feed: the prepended one already satisfies the endsWith
        // test.
        if (surround) {
            if (!text.startsWith(QLatin1Char('\n')))
                text.prepend(QLatin1Char('\n'));
            if (!text.endsWith(QLatin1Char('\n')))
                text.append(QLatin1Char('\n'));
        }
    }
    return text;
}

inline QByteArray stringToByteArray(const QString &text)
{
    // Line feeds and tabs become spaces here, so the next step clears all whitespace.
    QString t = text.simplified();
    t.remove(QLatin1Char(' '));
    return QByteArray::fromBase64(t.toLatin1());
}

inline QString jsonToBase64(const QJsonDocument &doc)
{
    if (doc.isNull())
        return QString();
    return QString::fromLatin1(doc.toJson(QJsonDocument::Compact).toBase64(QByteArray::OmitTrailingEquals));
}

inline QJsonDocument jsonFromBase64(const QString &text)
{
    if (text.isEmpty())
        return QJsonDocument();
    QJsonParseError error;
    // fromBase64 skips characters outside its alphabet, so damaged text is noticed, if at all, by
    // this parser.
    QJsonDocument doc = QJsonDocument::fromJson(stringToByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonDocument();
    return doc;
}

inline QString getMd5(const QString &text, bool upper)
{
    // Hashes the UTF-8 bytes; an empty text also gives 32 digits.
    QString hex = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    return upper ? hex.toUpper() : hex;
}

} // namespace TzInterim

