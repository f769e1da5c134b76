#pragma once

#include "utils/tzimage.h"
#include "widgets/iddokument.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QListWidgetItem;

namespace Ui {
class WidIDDokumente;
}

// The photos and PDFs attached to a record, as a list of thumbnails. The user
// adds files, renames, removes, copies and saves documents and opens them
// (pictures in the picture viewer, PDFs in the desktop's viewer). The owner
// decides which kinds may be added and which documents may be renamed or
// removed, and reads the documents and the ids of removed stored documents
// back.
class WidIDDokumente : public QWidget
{
    Q_OBJECT

public:
    enum Modus {
        Nie = 0,
        Immer = 1,
        NurNeue = 2
    };

    explicit WidIDDokumente(QWidget *parent = nullptr);
    ~WidIDDokumente() override;

    // Makes the document for a chosen file; derived lists may make other kinds.
    virtual IDDokumentWrapper createDokument(const QByteArray &bytes, const QString &dateiName);

    QListWidgetItem *addDokument(const IDDokumentWrapper &dokument);
    void removeItems(const QList<QListWidgetItem *> &items);

    QList<IDDokumentWrapper> getDokumente() const;
    QList<TzImage> getBilder() const;
    // Ids of removed documents the server holds, in the order of removal.
    QList<int> getGeloeschteIds() const { return m_geloeschteIds; }
    IDDokumentWrapper getDokument(QListWidgetItem *item) const { return m_dokumente.value(item); }

    void setHinzufuegenEnabled(bool enabled);
    void setDokumenteErlaubt(bool erlaubt);
    // Items added later follow the new mode; the delete button follows it at once.
    void setUmbenennenModus(Modus modus) { m_umbenennenModus = modus; }
    void setLoeschenModus(Modus modus);

    bool isUmbenennenErlaubt(const QList<QListWidgetItem *> &items) const;
    bool isLoeschenErlaubt(const QList<QListWidgetItem *> &items) const;

signals:
    void changed();

protected slots:
    void slotCheckWidgets();
    void slotShowDokument();
    void slotAddDokument();
    void slotRemoveDokument();
    void slotContextMenuRequested(const QPoint &pos);
    void slotDokumentChanged(QListWidgetItem *item);

private:
    bool isErlaubt(Modus modus, const QList<QListWidgetItem *> &items, bool einzeln) const;
    void kopiereDokument(const IDDokumentWrapper &dokument);
    void speichereDokument(const IDDokumentWrapper &dokument);

    Ui::WidIDDokumente *ui;
    QMap<QListWidgetItem *, IDDokumentWrapper> m_dokumente;
    QList<int> m_geloeschteIds;
    bool m_pdfErlaubt = true;
    Modus m_umbenennenModus = Nie;
    Modus m_loeschenModus = Nie;
};
