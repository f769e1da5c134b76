/*
 * Keeps the rows of a list widget and a map from row item to document in step, so the actions
 * start from list items and look their documents up there. Files chosen in the dialog pass through
 * createDokument to addDokument, which makes the row and the map entry together; removeItems drops
 * both and notes the ids of stored documents for the owner. Two modes decide through isErlaubt
 * what may be renamed or deleted, and slotCheckWidgets carries the answer for deleting to the
 * button. The changed signal reports added, removed and renamed documents.
 */
#include "widgets/wididdokumente.h"
#include "ui_wididdokumente.h"

#include "utils/tzfiles.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/infobox.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QListWidgetItem>
#include <QMenu>

namespace {

constexpr int thumbnailGroesse = 100;

} // namespace

WidIDDokumente::WidIDDokumente(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidIDDokumente)
{
    ui->setupUi(this);
    QListWidget *liste = ui->ListWidget;
    liste->setIconSize(QSize(thumbnailGroesse, thumbnailGroesse));
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setViewMode(QListView::ListMode);
    liste->setFlow(QListView::LeftToRight);
    liste->setWrapping(true);
    liste->setWordWrap(true);
    liste->setSpacing(2);
    liste->setContextMenuPolicy(Qt::CustomContextMenu);

    ui->But_add->setIcon(Tz::getIcon(Tz::IconBildAdd));
    ui->But_del->setIcon(Tz::getIcon(Tz::IconBildRemove));

    connect(liste, &QListWidget::itemSelectionChanged, this, &WidIDDokumente::slotCheckWidgets);
    connect(liste, &QListWidget::itemClicked, this, &WidIDDokumente::slotShowDokument);
    connect(liste, &QListWidget::itemChanged, this, &WidIDDokumente::slotDokumentChanged);
    connect(liste, &QWidget::customContextMenuRequested, this, &WidIDDokumente::slotContextMenuRequested);
    connect(ui->But_del, &QPushButton::clicked, this, &WidIDDokumente::slotRemoveDokument);
    connect(ui->But_add, &QPushButton::clicked, this, &WidIDDokumente::slotAddDokument);

    // No signal has fired yet, so the delete button gets its first state here: disabled, as
    // m_loeschenModus starts with Nie.
    slotCheckWidgets();
}

WidIDDokumente::~WidIDDokumente()
{
    delete ui;
}

IDDokumentWrapper WidIDDokumente::createDokument(const QByteArray &bytes, const QString &dateiName)
{
    return IDDokumentWrapper(new IDDokument(bytes, dateiName));
}

// Immer asks only for the number of items: with three selected, deleting is allowed and renaming
// is not, as it passes einzeln. NurNeue refuses the whole list as soon as one document has an id
// above 0, the mark of a stored one. Nie and unknown values end in the default and refuse.
bool WidIDDokumente::isErlaubt(Modus modus, const QList<QListWidgetItem *> &items, bool einzeln) const
{
    switch (modus) {
    case Immer:
        return einzeln ? items.size() == 1 : !items.isEmpty();
    case NurNeue:
        for (QListWidgetItem *item : items) {
            const IDDokumentWrapper dokument = m_dokumente.value(item);
            if (dokument.isNotNull() && dokument->getId() > 0)
                return false;
        }
        return true;
    default:
        return false;
    }
}

bool WidIDDokumente::isUmbenennenErlaubt(const QList<QListWidgetItem *> &items) const
{
    return isErlaubt(m_umbenennenModus, items, true);
}

bool WidIDDokumente::isLoeschenErlaubt(const QList<QListWidgetItem *> &items) const
{
    return isErlaubt(m_loeschenModus, items, false);
}

QListWidgetItem *WidIDDokumente::addDokument(const IDDokumentWrapper &dokument)
{
    if (dokument.isNull())
        return nullptr;
    // Setting the flags of a listed item would otherwise emit itemChanged and run
    // slotDokumentChanged, as if the user had renamed it. Only the list is silenced; changed() of
    // this widget still goes out.
    const QSignalBlocker sperre(ui->ListWidget);
    const QImage bild = dokument->toImage();
    QIcon icon;
    // Fits the picture into the square with its proportions kept: 400 x 200 becomes 100 x 50. A
    // document that yields no image keeps the empty icon and shows its name only.
    if (!bild.isNull())
        icon = QIcon(QPixmap::fromImage(bild.scaled(thumbnailGroesse, thumbnailGroesse, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation)));
    auto *item = new QListWidgetItem(icon, dokument->getName(), ui->ListWidget);
    // The entry has to exist before isUmbenennenErlaubt is asked: NurNeue looks the id up in the
    // map, and an item missing there would pass as new.
    m_dokumente.insert(item, dokument);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (isUmbenennenErlaubt({item}))
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    emit changed();
    return item;
}

QList<IDDokumentWrapper> WidIDDokumente::getDokumente() const
{
    QList<IDDokumentWrapper> dokumente;
    // Goes by rows, since the map is ordered by item address and not by what the user sees.
    for (int i = 0; i < ui->ListWidget->count(); ++i) {
        const IDDokumentWrapper dokument = m_dokumente.value(ui->ListWidget->item(i));
        if (dokument.isNotNull())
            dokumente.append(dokument);
    }
    return dokumente;
}

QList<TzImage> WidIDDokumente::getBilder() const
{
    QList<TzImage> bilder;
    for (const IDDokumentWrapper &dokument : getDokumente()) {
        if (dokument->isBild())
            bilder.append(dokument->toImage());
    }
    return bilder;
}

void WidIDDokumente::setHinzufuegenEnabled(bool enabled)
{
    ui->But_add->setEnabled(enabled);
}

void WidIDDokumente::setDokumenteErlaubt(bool erlaubt)
{
    m_pdfErlaubt = erlaubt;
}

void WidIDDokumente::setLoeschenModus(Modus modus)
{
    m_loeschenModus = modus;
    slotCheckWidgets();
}

void WidIDDokumente::slotCheckWidgets()
{
    ui->But_del->setEnabled(isLoeschenErlaubt(ui->ListWidget->selectedItems()));
}

void WidIDDokumente::slotAddDokument()
{
    QStringList muster = Tz::getBildFilter();
    QString titel = tr("Fotoauswahl");
    QString bezeichnung = tr("Fotos");
    if (m_pdfErlaubt) {
        muster.append(Tz::getPdfFilter());
        titel = tr("Dokumentauswahl");
        bezeichnung = tr("Dokumente");
    }
    const QString filter = bezeichnung + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
    const QStringList dateien = TzMeldung::getOpenFileNames(titel, QDir::homePath(), filter);

    for (int i = 0; i < dateien.size(); ++i) {
        const QString &pfad = dateien.at(i);
        const IDDokumentWrapper dokument = createDokument(Tz::readFile(pfad), pfad);
        if (dokument.isNotNull() && !dokument->isEmpty()) {
            addDokument(dokument);
            continue;
        }
        const QString text = tr("Die Datei \"%1\" konnte nicht geladen werden.").arg(pfad);
        // While more files follow, the user may go on or stop; the last or only file just gets a
        // warning. Of three files, the first two would ask and the third would not. Stopping keeps
        // the documents added before.
        if (dateien.size() > 1 && i < dateien.size() - 1) {
            if (InfoBox::showWarnung(text, tr("&Weiter"), tr("&Abbrechen"), QString(), 1, 1) != 0)
                break;
        } else {
            InfoBox::showWarnung(text);
        }
    }
    // addDokument blocked the list's signals, so the button is brought up to date by hand.
    slotCheckWidgets();
}

// Asks no mode itself: the disabled button and menu entry hold back what is not allowed. No item
// may appear twice, as each is deleted here.
void WidIDDokumente::removeItems(const QList<QListWidgetItem *> &items)
{
    for (QListWidgetItem *item : items) {
        // Taken out before the item dies, so no entry is left under a dead address that a later
        // item could get again. The local wrapper keeps the document for the id check.
        const IDDokumentWrapper dokument = m_dokumente.take(item);
        if (dokument.isNotNull() && dokument->getId() > 0)
            m_geloeschteIds.append(dokument->getId());
        delete item;
    }
    slotCheckWidgets();
    if (!items.isEmpty())
        emit changed();
}

void WidIDDokumente::slotRemoveDokument()
{
    removeItems(ui->ListWidget->selectedItems());
}

void WidIDDokumente::slotShowDokument()
{
    QListWidgetItem *item = ui->ListWidget->currentItem();
    if (!item)
        return;
    const IDDokumentWrapper dokument = m_dokumente.value(item);
    if (dokument.isNull())
        return;
    if (dokument->isBild()) {
        // The row doubles as the index into getDokumente(), which works because addDokument
        // refuses null documents and so each row yields one entry.
        DlgBilderAnsicht ansicht(getDokumente(), ui->ListWidget->row(item), nullptr);
        ansicht.exec();
    } else if (dokument->getTyp() == IDDokument::Pdf) {
        // The viewer gets a file this program wrote into its own folder, under
        // a digest of the label, never a name or path taken from the document.
        const QString label = QString::number(dokument->getId()) + QLatin1Char('_') + dokument->getDateiName();
        if (!Tz::openPdf(dokument->getDaten(), label))
            InfoBox::showFehler(tr("Die temporäre Datei \"%1\" konnte nicht erzeugt werden.").arg(label));
    }
}

void WidIDDokumente::slotDokumentChanged(QListWidgetItem *item)
{
    // Any change to an item's data lands here, and its flags date from when it was added, so the
    // present mode is asked again before the document takes the name.
    if (!item || !isUmbenennenErlaubt({item}))
        return;
    const IDDokumentWrapper dokument = m_dokumente.value(item);
    if (dokument.isNull())
        return;
    dokument->setName(item->text());
    emit changed();
}

void WidIDDokumente::slotContextMenuRequested(const QPoint &)
{
    const QList<QListWidgetItem *> auswahl = ui->ListWidget->selectedItems();
    if (auswahl.isEmpty())
        return;
    const bool einzeln = auswahl.size() == 1;
    QListWidgetItem *item = auswahl.first();
    const IDDokumentWrapper dokument = m_dokumente.value(item);

    QMenu menu(this);
    if (einzeln) {
        menu.addAction(Tz::getIcon(Tz::IconKopieren), tr("In Zwischenablage &kopieren"), this,
                       [this, dokument]() { kopiereDokument(dokument); });
        menu.addAction(Tz::getIcon(Tz::IconStyleSpeichern), tr("In Datei &speichern"), this,
                       [this, dokument]() { speichereDokument(dokument); });
        if (isUmbenennenErlaubt(auswahl)) {
            menu.addAction(Tz::getIcon(Tz::IconTextBearbeiten), tr("&Umbenennen"), this,
                           [this, item]() {
                               // Once the menu is gone: its closing takes the focus
                               // back and would end a fresh editor at once.
                               QMetaObject::invokeMethod(
                                   this, [this, item]() { ui->ListWidget->editItem(item); }, Qt::QueuedConnection);
                           });
        }
        menu.addSeparator();
    }
    QAction *loeschen = menu.addAction(Tz::getIcon(Tz::IconBildRemove), tr("&Löschen"), this,
                                       [this, auswahl]() { removeItems(auswahl); });
    // Deleting stays visible but disabled when refused, while renaming is left out of the menu
    // altogether.
    loeschen->setEnabled(isLoeschenErlaubt(auswahl));
    menu.exec(QCursor::pos());
}

// Copies by way of a temporary file whose ending follows the kind: a picture named "foto.jpg" is
// written as "foto.jpg.png". The comparison minds case. Kinds other than picture and PDF are not
// copied.
void WidIDDokumente::kopiereDokument(const IDDokumentWrapper &dokument)
{
    if (dokument.isNull())
        return;
    QString name = dokument->getDateiName();
    if (dokument->isBild()) {
        if (!name.endsWith(QLatin1String(".png")))
            name += QLatin1String(".png");
    } else if (dokument->getTyp() == IDDokument::Pdf) {
        if (!name.endsWith(QLatin1String(".pdf")))
            name += QLatin1String(".pdf");
    } else {
        return;
    }
    const QString pfad = Tz::writeTempFile(dokument->getDaten(), name);
    if (!pfad.isEmpty())
        Tz::copyFileToClipboard(pfad);
}

void WidIDDokumente::speichereDokument(const IDDokumentWrapper &dokument)
{
    if (dokument.isNull())
        return;
    const bool bild = dokument->isBild();
    const QString endung = bild ? QStringLiteral(".png") : QStringLiteral(".pdf");
    QString name = TzMeldung::getSaveFileName(bild ? tr("Bild speichern") : tr("Dokument speichern"),
                                              QDir::homePath(), QLatin1Char('*') + endung)
                       .trimmed();
    if (name.isEmpty())
        return;
    // Case is ignored here: for a picture "Foto.PNG" stays and "foto" becomes "foto.png".
    if (!name.endsWith(endung, Qt::CaseInsensitive))
        name += endung;
    if (bild) {
        if (!dokument->toImage().save(name, "PNG"))
            InfoBox::showFehler(tr("Das Bild konnte nicht gespeichert werden."));
        return;
    }
    QFile datei(name);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        InfoBox::showFehler(tr("Die Datei konnte nicht für den Schreibvorgang geöffnet werden."));
        return;
    }
    const QByteArray daten = dokument->getDaten();
    // write() may take fewer bytes than given or return -1. flush() pushes QFile's buffer out, so
    // that a full disk shows up here and not unnoticed in close().
    if (datei.write(daten) != daten.size() || !datei.flush()) {
        datei.close();
        InfoBox::showFehler(tr("Das Dokument konnte nicht gespeichert werden."));
    }
}
