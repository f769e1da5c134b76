#pragma once

#include "utils/datum.h"
#include "utils/tzimage.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/tzscrolltextview.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Ui {
class WidBelegBemerkungen;
}

// The remarks of one business document: their texts in a scrolling text view
// and, beside it, a narrow column with the pictures attached to them. The
// owner decides whether a click on the remarks or on a picture means
// something; the widget only reports it.
class WidBelegBemerkungen : public QWidget
{
    Q_OBJECT

public:
    explicit WidBelegBemerkungen(QWidget *parent = nullptr);
    ~WidBelegBemerkungen() override;

    void addBemerkung(const QString &text, const QString &caption, const Datum &datum, int art,
                      const QList<TzImage> &bilder = QList<TzImage>(), int breite = 100);
    void addBilder(const QList<TzImage> &bilder, int breite);
    void clear(bool klickHinweis = false);
    // Every picture added since the last clear, null ones included, each with
    // its remark's text; the index bilderWanted reports points into this list.
    QList<DlgBilderAnsicht::Bild> getBilder() const { return m_bilder; }
    void scrollToEnd();
    void setKlickbar(bool bemerkungen, bool bilder);

    bool isLeer() const { return m_leer; }

signals:
    void bemerkungWanted();
    void bilderWanted(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zentriereHinweis();
    void addBildLabels(const QList<TzImage> &bilder, int breite, int ersterEintrag);

    Ui::WidBelegBemerkungen *ui;
    bool m_leer = true;
    QVBoxLayout *m_bilderLayout = nullptr;
    QList<DlgBilderAnsicht::Bild> m_bilder;
    QList<QWidget *> m_bildLabels;
    // For each picture label the index of its entry in m_bilder: null
    // pictures get no label, and must not move the others' indexes.
    QList<int> m_labelEintraege;
    bool m_bemerkungenKlickbar = false;
    bool m_bilderKlickbar = false;
    bool m_klickHinweis = false;
    QLabel *m_hinweis = nullptr;
};
