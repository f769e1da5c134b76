#pragma once

#include "utils/tzimage.h"
#include "utils/tzsmartpointer.h"

#include <QByteArray>
#include <QString>

// A photo or PDF attached to a business record (a remark on a document, for
// instance), held in memory as the bytes that go to the server. Documents are
// shared between the documents list and the picture viewer through
// IDDokumentWrapper; only the name changes after construction.
class IDDokument
{
public:
    enum Typ {
        Unbekannt = 0,
        Png = 1,
        Jpeg = 2,
        Pdf = 3
    };

    // From the bytes of a file and its name. A PDF keeps its bytes and gets a
    // temporary negative id; a picture is re-encoded (JPEG for ".jpg" and
    // ".jpeg" names, PNG otherwise) and keeps id 0; anything else stays empty.
    IDDokument(const QByteArray &bytes, const QString &dateiName);
    // A document as the server keeps it: its id, kind, name and bytes as they
    // came. The name is shown as it is; file names are made safe when used.
    IDDokument(int id, Typ typ, const QString &name, const QByteArray &daten);

    int getId() const { return m_id; }
    Typ getTyp() const { return m_typ; }
    QString getName() const { return m_name; }
    QByteArray getDaten() const { return m_daten; }
    bool isGeaendert() const { return m_geaendert; }

    void setName(const QString &name);

    bool isEmpty() const { return m_daten.isEmpty(); }
    bool isBild() const { return m_typ == Png || m_typ == Jpeg; }

    // The picture; for a PDF the library's PDF sign marked as symbol, for an
    // unknown document a null picture.
    TzImage toImage() const;

    // The name with the kind's extension, fit to be written into a folder:
    // names also come from the server, so separators and ".." are taken out.
    QString getDateiName() const;

private:
    static QString getAnzeigeName(const QString &dateiName);

    int m_id = 0;
    Typ m_typ = Unbekannt;
    QString m_name;
    bool m_geaendert = false;
    QByteArray m_daten;
};

class IDDokumentWrapper : public TzSmartPointer<IDDokument>
{
public:
    IDDokumentWrapper() = default;
    explicit IDDokumentWrapper(IDDokument *dokument) : TzSmartPointer<IDDokument>(dokument) {}
    QString className() const override { return QStringLiteral("IDDokumentWrapper"); }
};
