#pragma once

#include "utils/tzimage.h"
#include "widgets/iddokument.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TzUrlAbruf;

namespace Ui {
class DlgBilderAnsicht;
}

// Shows a series of pictures one at a time with their descriptions: the
// photos of a document's remarks, the pictures among attached documents and
// the images of a catalogue article. The user steps through them, turns them
// by quarter turns, copies them to the clipboard or saves them as PNG.
// Turning changes only the dialog's own copies.
class DlgBilderAnsicht : public QDialog
{
    Q_OBJECT

public:
    // One entry of the series.
    struct Bild
    {
        Bild() = default;
        Bild(const TzImage &bild, const QString &beschreibung = QString()) : bild(bild), beschreibung(beschreibung) {}

        TzImage bild;
        QString beschreibung;
    };

    // Web pictures may be slow or large: they come in while the dialog is
    // open, each within the time limit and the byte limit.
    static constexpr int StandardZeitLimitMs = 10000;
    static constexpr qint64 StandardMaxBytes = 20 * 1024 * 1024;

    DlgBilderAnsicht(const QList<Bild> &bilder, int start, QWidget *parent = nullptr);
    // The picture documents among the documents; the start index counts all
    // documents and is moved so that it keeps pointing at the same picture.
    DlgBilderAnsicht(const QList<IDDokumentWrapper> &dokumente, int start, QWidget *parent = nullptr);
    // One entry per address, shown as loading until its picture is in; an
    // address that fails keeps an entry that says so.
    DlgBilderAnsicht(const QStringList &adressen, int start, QWidget *parent = nullptr,
                     int zeitLimitMs = StandardZeitLimitMs, qint64 maxBytes = StandardMaxBytes);
    ~DlgBilderAnsicht() override;

    int getIndex() const { return m_index; }
    QList<Bild> getBilder() const { return m_bilder; }
    TzImage getAktuellesBild() const { return m_bild; }
    // Web pictures still on their way.
    int getLadendeAnzahl() const { return m_abrufe.size(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void slotPrev();
    void slotNext();
    void slotRotate();
    void slotContextMenu(const QPoint &pos);

private:
    void init(int start);
    void showBild(int index);
    void updateBild();
    void ladeBilder(const QStringList &adressen, int zeitLimitMs, qint64 maxBytes);
    void bildGeladen(TzUrlAbruf *abruf, int index);
    void kopiereBild();
    void speichereBild();

    Ui::DlgBilderAnsicht *ui;
    QList<Bild> m_bilder;
    int m_index = 0;
    TzImage m_bild;
    // Running fetches by the index of the entry they fill.
    QHash<int, TzUrlAbruf *> m_abrufe;
};
