/*
 * Shows a list of pictures one at a time, scaled to the dialog, with paging, rotating, copying and
 * saving. Each constructor fills m_bilder from pictures, documents or web addresses before it
 * calls init. showBild copies the chosen entry into m_bild, and updateBild draws m_bild. Web
 * pictures arrive later through bildGeladen; m_abrufe holds the fetches that have not reported
 * yet, keyed by their place in m_bilder.
 */
#include "widgets/dlgbilderansicht.h"
#include "ui_dlgbilderansicht.h"

#include "utils/tzfiles.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "utils/tzurlabruf.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

namespace {

// A picture of a few megabytes can still unpack to gigabytes of pixels; web
// pictures larger than this are treated as broken.
constexpr qint64 maxBildPixel = 64LL * 1024 * 1024;

TzImage decodiereWebBild(const QByteArray &daten)
{
    QBuffer puffer;
    puffer.setData(daten);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    const QSize groesse = leser.size();
    // The size is asked for before the pixels are unpacked. 10000 x 10000 is 100,000,000 and over
    // the limit of 67,108,864, so it is refused; 8192 x 8192 just fits. The product is taken in 64
    // bits, as 50000 x 50000 would overflow an int. When the format does not tell its size, the
    // picture is read all the same.
    if (groesse.isValid() && qint64(groesse.width()) * groesse.height() > maxBildPixel)
        return TzImage();
    return TzImage(leser.read());
}

} // namespace

DlgBilderAnsicht::DlgBilderAnsicht(const QList<Bild> &bilder, int start, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgBilderAnsicht)
    , m_bilder(bilder)
{
    init(start);
}

DlgBilderAnsicht::DlgBilderAnsicht(const QList<IDDokumentWrapper> &dokumente, int start, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgBilderAnsicht)
{
    // Counted against the index the caller gave, so that several skipped
    // documents in front all move it.
    int index = start;
    for (int i = 0; i < dokumente.size(); ++i) {
        const IDDokumentWrapper &dokument = dokumente.at(i);
        const bool bild = dokument.isNotNull() && dokument->isBild();
        if (bild)
            m_bilder.append(Bild(dokument->toImage(), dokument->getName()));
        else if (i < start)
            --index;
    }
    init(index);
}

DlgBilderAnsicht::DlgBilderAnsicht(const QStringList &adressen, int start, QWidget *parent, int zeitLimitMs,
                                   qint64 maxBytes)
    : QDialog(parent)
    , ui(new Ui::DlgBilderAnsicht)
{
    // One empty entry per address gives each picture its place at once, so paging works while they
    // load.
    for (int i = 0; i < adressen.size(); ++i)
        m_bilder.append(Bild());
    // Runs before init, so that the first updateBild finds the fetches in m_abrufe and says
    // "loading" instead of "failed".
    ladeBilder(adressen, zeitLimitMs, maxBytes);
    init(start);
}

DlgBilderAnsicht::~DlgBilderAnsicht()
{
    // Fetches go before the ui: as children of the dialog they would otherwise live until after
    // "delete ui", and their handler draws into it. Finished ones have left the map and are not
    // deleted twice.
    qDeleteAll(m_abrufe);
    m_abrufe.clear();
    Tz::saveWindowGeometry(TzSettings::instance(), this);
    delete ui;
}

void DlgBilderAnsicht::init(int start)
{
    ui->setupUi(this);
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(Tz::IconBild));

    ui->But_close->setIcon(Tz::getIcon(Tz::IconSchliessen));
    ui->But_prev->setIcon(Tz::getIcon(Tz::IconPfeilLinks));
    ui->But_next->setIcon(Tz::getIcon(Tz::IconPfeilRechts));
    ui->But_rot_links->setIcon(Tz::getIcon(Tz::IconRotationLinks));
    ui->But_rot_rechts->setIcon(Tz::getIcon(Tz::IconRotationRechts));

    connect(ui->But_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->But_next, &QToolButton::clicked, this, &DlgBilderAnsicht::slotNext);
    connect(ui->But_prev, &QToolButton::clicked, this, &DlgBilderAnsicht::slotPrev);
    connect(ui->But_rot_links, &QToolButton::clicked, this, &DlgBilderAnsicht::slotRotate);
    connect(ui->But_rot_rechts, &QToolButton::clicked, this, &DlgBilderAnsicht::slotRotate);

    const QList<QPair<int, QToolButton *>> tasten{{Qt::Key_Left, ui->But_prev},
                                                  {Qt::Key_Right, ui->But_next},
                                                  {Qt::Key_Up, ui->But_rot_rechts},
                                                  {Qt::Key_Down, ui->But_rot_links}};
    // The keys click the buttons instead of calling the slots. A disabled button ignores the
    // click, and slotRotate can tell the direction from its sender.
    for (const auto &taste : tasten) {
        auto *kurz = new QShortcut(QKeySequence(taste.first), this);
        connect(kurz, &QShortcut::activated, taste.second, &QToolButton::click);
    }

    ui->Lblv_bild->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->Lblv_bild, &QWidget::customContextMenuRequested, this, &DlgBilderAnsicht::slotContextMenu);

    showBild(start);

    // Stands after showBild, which hides the description when there is no text and would remove
    // this message again.
    if (m_bilder.isEmpty()) {
        ui->Lblv_beschreibung->setVisible(true);
        ui->Lblv_beschreibung->setText(tr("Das Bild konnte nicht geladen werden."));
    } else if (m_bilder.size() == 1) {
        ui->But_prev->setEnabled(false);
        ui->But_next->setEnabled(false);
    }

    Tz::restoreWindowGeometry(TzSettings::instance(), this);
}

void DlgBilderAnsicht::ladeBilder(const QStringList &adressen, int zeitLimitMs, qint64 maxBytes)
{
    for (int i = 0; i < adressen.size(); ++i) {
        const QUrl url = QUrl::fromUserInput(adressen.at(i).trimmed());
        auto *abruf = new TzUrlAbruf(url, zeitLimitMs, maxBytes, this);
        m_abrufe.insert(i, abruf);
        // The place is captured by value, so answers may come in any order and still reach their
        // own entry.
        connect(abruf, &TzUrlAbruf::fertig, this, [this, abruf, i]() { bildGeladen(abruf, i); });
    }
}

void DlgBilderAnsicht::bildGeladen(TzUrlAbruf *abruf, int index)
{
    // Taken out before showBild runs, so that a picture that failed is shown as failed and no
    // longer as loading.
    m_abrufe.remove(index);
    // The fetch is still emitting its signal, so it may only be deleted later; its data stays
    // readable below.
    abruf->deleteLater();
    if (index < 0 || index >= m_bilder.size())
        return;
    // Data that cannot be decoded leaves a null picture in the entry.
    m_bilder[index].bild = decodiereWebBild(abruf->getData());
    if (index == m_index)
        showBild(index);
}

void DlgBilderAnsicht::showBild(int index)
{
    // An index out of range falls back to the first entry. For an empty list it is 0 too, which is
    // why the list is tested again below.
    if (index < 0 || index >= m_bilder.size())
        index = 0;
    m_index = index;

    QString text;
    if (!m_bilder.isEmpty()) {
        m_bild = m_bilder.at(index).bild;
        text = m_bilder.at(index).beschreibung.trimmed();
    } else {
        m_bild = TzImage();
    }
    ui->Lblv_beschreibung->setVisible(!text.isEmpty());
    ui->Lblv_beschreibung->setText(text);
    updateBild();
}

// Scales from the full picture in m_bild each time, so repeated resizing does not make it
// blurrier.
void DlgBilderAnsicht::updateBild()
{
    if (m_bild.isNull()) {
        // An entry without picture (still loading, or lost on the way) must
        // not leave the previous entry's picture on screen.
        ui->Lblv_bild->setPixmap(QPixmap());
        if (m_bilder.isEmpty())
            ui->Lblv_bild->clear();
        else if (m_abrufe.contains(m_index))
            ui->Lblv_bild->setText(Tz::appendEllipsis(tr("Das Bild wird geladen")));
        else
            ui->Lblv_bild->setText(tr("Das Bild konnte nicht geladen werden."));
        return;
    }
    const QSize groesse = ui->Lblv_bild->size();
    if (groesse.width() < 1 || groesse.height() < 1) {
        ui->Lblv_bild->setPixmap(QPixmap());
        return;
    }
    // The sides keep their ratio: 4000 x 3000 in a label of 800 x 800 becomes 800 x 600.
    ui->Lblv_bild->setPixmap(
        QPixmap::fromImage(m_bild.scaled(groesse, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DlgBilderAnsicht::slotNext()
{
    if (m_bilder.isEmpty())
        return;
    // Wraps at the end: with five pictures, index 4 leads to 5 % 5 = 0.
    showBild((m_index + 1) % m_bilder.size());
}

void DlgBilderAnsicht::slotPrev()
{
    if (m_bilder.isEmpty())
        return;
    int index = m_index - 1;
    // From the first picture the step back gives -1, which becomes the last index.
    if (index < 0)
        index = m_bilder.size() - 1;
    showBild(index);
}

void DlgBilderAnsicht::slotRotate()
{
    if (m_bild.isNull())
        return;
    // Any sender other than the right-hand button turns to the left.
    const qreal winkel = sender() == ui->But_rot_rechts ? 90 : -90;
    const TzImage gedreht(m_bild.transformed(QTransform().rotate(winkel), Qt::SmoothTransformation));
    m_bild = gedreht;
    // Stored in the list as well, so the picture is still turned after paging away and back.
    if (m_index >= 0 && m_index < m_bilder.size())
        m_bilder[m_index].bild = gedreht;
    updateBild();
}

void DlgBilderAnsicht::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Back:
        slotPrev();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Forward:
        slotNext();
        break;
    default:
        event->ignore();
        break;
    }
    // Runs for handled keys too; QDialog adds its own, such as Escape to close.
    QDialog::keyPressEvent(event);
}

void DlgBilderAnsicht::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    updateBild();
}

// The layout may give the label its final size only when the dialog is shown, so the picture drawn
// in init is scaled again.
void DlgBilderAnsicht::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateBild();
}

void DlgBilderAnsicht::slotContextMenu(const QPoint &)
{
    // Without a picture there is no menu, so the copy and save actions start with something in
    // m_bild.
    if (m_bild.isNull())
        return;
    QMenu menu(this);
    menu.addAction(Tz::getIcon(Tz::IconKopieren), tr("In Zwischenablage &kopieren"), this,
                   &DlgBilderAnsicht::kopiereBild);
    menu.addAction(Tz::getIcon(Tz::IconStyleSpeichern), Tz::appendEllipsis(tr("Bild in Datei &speichern")), this,
                   &DlgBilderAnsicht::speichereBild);
    menu.exec(QCursor::pos());
}

// Puts a PNG file on the clipboard and not the pixels. It is written from m_bild, so rotations are
// included, and named after the description without characters unfit for a file name.
void DlgBilderAnsicht::kopiereBild()
{
    QString name;
    if (m_index >= 0 && m_index < m_bilder.size())
        name = Tz::removeDateiNamenZeichen(m_bilder.at(m_index).beschreibung);
    if (!name.endsWith(QLatin1String(".png")))
        name += QLatin1String(".png");
    const QString pfad = Tz::writeTempFile(m_bild.toByteArray(TzImage::PNG), name);
    if (pfad.isEmpty() || !Tz::copyFileToClipboard(pfad))
        InfoBox::showFehler(tr("Das Bild konnte nicht in die Zwischenablage gelegt werden."));
}

void DlgBilderAnsicht::speichereBild()
{
    QString name = TzMeldung::getSaveFileName(tr("Bild speichern"), QDir::homePath(), QStringLiteral("*.png"))
                       .trimmed();
    // An empty name means the dialog was cancelled, so nothing is reported.
    if (name.isEmpty())
        return;
    // The content is PNG whatever was typed: "bild.jpg" becomes "bild.jpg.png", while "bild.PNG"
    // stays as it is.
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QLatin1String(".png");
    if (!m_bild.save(name, "PNG"))
        InfoBox::showFehler(tr("Das Bild konnte nicht gespeichert werden."));
}
