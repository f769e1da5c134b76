/*
 * Collects remark texts in a text view and their pictures as scaled labels in a column, and turns
 * clicks into signals. Each remark's pictures go into m_bilder first and then get labels;
 * m_bildLabels and m_labelEintraege run in parallel, so a clicked label leads back to its entry. A
 * stack switches between the remarks page and a page for the empty state, and clear resets
 * everything together. A hint label can lie over the empty text view to invite a click.
 */
#include "widgets/widbelegbemerkungen.h"
#include "ui_widbelegbemerkungen.h"

#include "utils/tzfarben.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScroller>
#include <QScrollBar>
#include <QVBoxLayout>

WidBelegBemerkungen::WidBelegBemerkungen(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidBelegBemerkungen)
{
    ui->setupUi(this);
    m_bilderLayout = new QVBoxLayout(ui->Wid_bilder);
    m_bilderLayout->setContentsMargins(0, 0, 0, 0);
    m_bilderLayout->setSpacing(2);

    // A child of the text view, so it lies over the text and its position counts from the view's
    // corner. It has to exist before the event filter and clear, which both use it.
    m_hinweis = new QLabel(ui->TextView_bemerkung);
    m_hinweis->setAlignment(Qt::AlignCenter);
    m_hinweis->setMargin(1);
    Tz::setBackgroundColor(m_hinweis, Tz::getFarbeTransparent(), 0);
    m_hinweis->hide();
    // The view gets its size from the layout only after this widget's own
    // resize; the hint follows the view itself.
    ui->TextView_bemerkung->installEventFilter(this);

    clear(false);

    // Both click flags start out false, so the cursors and gestures begin in the matching state;
    // setKlickbar later changes them together.
    QScroller::ungrabGesture(ui->ScrollArea_bilder->viewport());
    ui->TextView_bemerkung->viewport()->setCursor(Qt::ArrowCursor);
    m_hinweis->setCursor(Qt::ArrowCursor);
    ui->ScrollArea_bilder->viewport()->setCursor(Qt::ArrowCursor);
}

WidBelegBemerkungen::~WidBelegBemerkungen()
{
    // Works on the widgets through ui, so it has to run before ui is deleted.
    clear(false);
    delete ui;
}

// Adds one remark at the end and scrolls to it. Text and pictures may each be missing; pictures
// without text still end the empty state but leave the click hint standing, as the text view is
// still blank.
void WidBelegBemerkungen::addBemerkung(const QString &text, const QString &caption, const Datum &datum, int art,
                                       const QList<TzImage> &bilder, int breite)
{
    if (!text.isEmpty() || !bilder.isEmpty()) {
        if (m_leer && !text.isEmpty())
            ui->TextView_bemerkung->clear();
        m_leer = false;
        ui->Stack->setCurrentWidget(ui->page_bemerkungen);
    }
    if (!text.isEmpty()) {
        if (m_klickHinweis)
            m_hinweis->hide();
        ui->TextView_bemerkung->addText(text, caption, datum, art);
    }
    // Read before appending, so it is the index of this remark's first picture. With three entries
    // present and the pictures A, null and B, the entries get 3, 4 and 5, and the two labels made
    // remember 3 and 5.
    const int ersterEintrag = m_bilder.size();
    for (const TzImage &bild : bilder)
        m_bilder.append(DlgBilderAnsicht::Bild(bild, text));
    addBildLabels(bilder, breite, ersterEintrag);
    scrollToEnd();
}

void WidBelegBemerkungen::addBilder(const QList<TzImage> &bilder, int breite)
{
    // Pictures added on their own have no entry of their own; their labels
    // point behind the entries, where no remark's picture is.
    addBildLabels(bilder, breite, -1);
}

void WidBelegBemerkungen::addBildLabels(const QList<TzImage> &bilder, int breite, int ersterEintrag)
{
    for (int i = 0; i < bilder.size(); ++i) {
        const TzImage &bild = bilder.at(i);
        if (bild.isNull())
            continue;
        auto *label = new QLabel(ui->Wid_bilder);
        const QPixmap pixmap = QPixmap::fromImage(bild.scaledToWidth(breite, Qt::SmoothTransformation));
        label->setPixmap(pixmap);
        // Gives the label its final height at once, without waiting for the layout; the sum below
        // relies on that.
        label->setFixedSize(pixmap.size());
        m_bilderLayout->addWidget(label);
        m_bildLabels.append(label);
        m_labelEintraege.append(ersterEintrag >= 0 ? ersterEintrag + i : -1);
        m_leer = false;
    }
    if (!m_leer)
        ui->Stack->setCurrentWidget(ui->page_bemerkungen);

    // Summed over all labels, as earlier calls added some too. Each one counts with a gap below
    // it: heights 60 and 80 with spacing 2 give 62 + 82 = 144.
    int hoehe = 0;
    for (const QWidget *label : qAsConst(m_bildLabels))
        hoehe += label->height() + m_bilderLayout->spacing();
    ui->Wid_bilder->setFixedHeight(hoehe);
    // The column takes the width of the latest call, while older labels keep the size they were
    // made with.
    ui->ScrollArea_bilder->setFixedWidth(breite);
    ui->ScrollArea_bilder->setVisible(!m_bildLabels.isEmpty());
}

// Goes back to the empty state. With klickHinweis the remarks page is shown with the hint over it
// instead of the page for no remarks; isLeer is true in both cases.
void WidBelegBemerkungen::clear(bool klickHinweis)
{
    m_leer = true;
    for (QWidget *label : qAsConst(m_bildLabels)) {
        m_bilderLayout->removeWidget(label);
        label->hide();
        // The click that led here may still be on its way through a label.
        label->deleteLater();
    }
    m_bildLabels.clear();
    m_labelEintraege.clear();
    ui->TextView_bemerkung->clear();
    m_bilder.clear();

    ui->ScrollArea_bilder->hide();
    ui->Stack->setCurrentWidget(ui->page_keine_bemerkung);

    m_klickHinweis = klickHinweis;
    if (klickHinweis) {
        ui->Stack->setCurrentWidget(ui->page_bemerkungen);
        m_hinweis->setText(Tz::appendEllipsis(tr("Klicken für eine neue Bemerkung")));
        m_hinweis->show();
        m_hinweis->raise();
        // Comes after setText, because the hint's size depends on its text.
        zentriereHinweis();
    } else {
        m_hinweis->hide();
    }
}

// Shrinks the hint to its text and centres it in the view: a hint 120 wide in a view 300 wide
// starts at 150 - 60 = 90.
void WidBelegBemerkungen::zentriereHinweis()
{
    m_hinweis->resize(m_hinweis->minimumSizeHint());
    const QWidget *view = ui->TextView_bemerkung;
    m_hinweis->move(view->width() / 2 - m_hinweis->width() / 2, view->height() / 2 - m_hinweis->height() / 2);
}

void WidBelegBemerkungen::scrollToEnd()
{
    ui->TextView_bemerkung->scrollToEnd();
    QScrollBar *leiste = ui->ScrollArea_bilder->verticalScrollBar();
    leiste->setValue(leiste->maximum());
}

void WidBelegBemerkungen::setKlickbar(bool bemerkungen, bool bilder)
{
    m_bemerkungenKlickbar = bemerkungen;
    m_bilderKlickbar = bilder;
    QWidget *bilderViewport = ui->ScrollArea_bilder->viewport();
    // Released first on every call, so that dragging with the left button scrolls the pictures
    // only while they are clickable.
    QScroller::ungrabGesture(bilderViewport);
    const Qt::CursorShape textCursor = bemerkungen ? Qt::PointingHandCursor : Qt::ArrowCursor;
    ui->TextView_bemerkung->viewport()->setCursor(textCursor);
    m_hinweis->setCursor(textCursor);
    bilderViewport->setCursor(bilder ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (bilder)
        QScroller::grabGesture(bilderViewport, QScroller::LeftMouseButtonGesture);
}

// Relies on the child widgets passing the release up to this one. The text area is checked before
// the pictures, and a click that means nothing here is ignored so that the parent can have it.
void WidBelegBemerkungen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || (!m_bemerkungenKlickbar && !m_bilderKlickbar)) {
        event->ignore();
        return;
    }
    auto ueber = [this, event](const QWidget *widget) {
        return widget->isVisible() && widget->rect().contains(widget->mapFrom(this, event->pos()));
    };
    if (m_bemerkungenKlickbar && (ueber(ui->TextView_bemerkung) || ueber(m_hinweis))) {
        // An empty view reacts only while it was cleared with the hint; otherwise the click is
        // passed on.
        if (!m_leer || m_klickHinweis) {
            emit bemerkungWanted();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    if (m_bilderKlickbar && ueber(ui->ScrollArea_bilder)) {
        // Measured in the content widget, which moves as the area scrolls, so the scroll position
        // is already included.
        const int y = ui->Wid_bilder->mapFrom(this, event->pos()).y();
        const int abstand = m_bilderLayout->spacing();
        int label = -1;
        for (int i = 0; i < m_bildLabels.size(); ++i) {
            const QRect r = m_bildLabels.at(i)->geometry();
            // The gap below a picture counts as part of it. With heights 60 and 80 and spacing 2,
            // the first label covers y 0 to 61 and the second starts at 62.
            if (r.top() <= y && r.bottom() + abstand >= y) {
                label = i;
                break;
            }
        }
        // A click outside every label's range, such as below the last one, goes to the last
        // picture.
        if (label < 0)
            label = m_bildLabels.size() - 1;
        // Pictures from addBilder carry -1: the click is used up, but nothing is reported.
        if (label >= 0 && m_labelEintraege.at(label) >= 0)
            emit bilderWanted(m_labelEintraege.at(label));
        event->accept();
        return;
    }
    event->ignore();
}

bool WidBelegBemerkungen::eventFilter(QObject *watched, QEvent *event)
{
    // Tests isHidden rather than isVisible, so the hint is also centred while its window is not on
    // screen yet. The event is only watched and goes on to the view.
    if (watched == ui->TextView_bemerkung && event->type() == QEvent::Resize && !m_hinweis->isHidden())
        zentriereHinweis();
    return QWidget::eventFilter(watched, event);
}

void WidBelegBemerkungen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_hinweis->isVisible())
        zentriereHinweis();
}
