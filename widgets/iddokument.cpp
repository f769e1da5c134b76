/*
 * Turns the bytes of a file, or a record from the server, into an attachment held in memory, and
 * hands it back as a picture or under a file name. The file constructor first tests the content
 * for a PDF and then tries to decode a picture. Kind, name and bytes are set only once that has
 * worked, so a failure on the way leaves an object of kind Unbekannt for which isEmpty() is true.
 * toImage and getDateiName both go by that kind.
 */
#include "widgets/iddokument.h"

#include "utils/tzfiles.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QFileInfo>

IDDokument::IDDokument(const QByteArray &bytes, const QString &dateiName)
{
    if (bytes.isEmpty())
        return;
    if (Tz::isPdf(bytes)) {
        m_id = Tz::getNextNegativeId();
        m_typ = Pdf;
        m_name = getAnzeigeName(dateiName);
        m_daten = bytes;
        return;
    }
    const TzImage bild(bytes);
    if (bild.isNull())
        return;
    const bool jpeg = dateiName.endsWith(QLatin1String("jpg"), Qt::CaseInsensitive)
                      || dateiName.endsWith(QLatin1String("jpeg"), Qt::CaseInsensitive);
    // The name picks the target format, not the content: a PNG called "a.jpg" is stored as JPEG,
    // so kind and bytes agree.
    const QByteArray daten = bild.toByteArray(jpeg ? TzImage::JPG : TzImage::PNG);
    if (daten.isEmpty())
        return;
    m_typ = jpeg ? Jpeg : Png;
    m_name = getAnzeigeName(dateiName);
    m_daten = daten;
}

IDDokument::IDDokument(int id, Typ typ, const QString &name, const QByteArray &daten)
    : m_id(id)
    , m_typ(typ)
    , m_name(name)
    , m_daten(daten)
{
}

QString IDDokument::getAnzeigeName(const QString &dateiName)
{
    return Tz::firstLetterUpper(QFileInfo(dateiName).baseName().trimmed());
}

void IDDokument::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_geaendert = true;
}

TzImage IDDokument::toImage() const
{
    switch (m_typ) {
    case Png:
    case Jpeg:
        return TzImage(m_daten);
    case Pdf: {
        TzImage bild(Tz::getPdfImage());
        bild.setSymbol(true);
        return bild;
    }
    default:
        return TzImage();
    }
}

QString IDDokument::getDateiName() const
{
    QString name = m_name;
    auto endetAuf = [&name](const char *endung) { return name.endsWith(QLatin1String(endung), Qt::CaseInsensitive); };
    switch (m_typ) {
    case Png:
        if (!endetAuf(".png"))
            name += QLatin1String(".png");
        break;
    case Jpeg:
        if (!endetAuf(".jpg") && !endetAuf(".jpeg"))
            name += QLatin1String(".jpg");
        break;
    case Pdf:
        if (!endetAuf(".pdf"))
            name += QLatin1String(".pdf");
        break;
    default:
        break;
    }
    // Cleaned only after the extension is on, so the whole name passes through both steps.
    return Tz::getSichererDateiName(Tz::removeDateiNamenZeichen(name));
}
