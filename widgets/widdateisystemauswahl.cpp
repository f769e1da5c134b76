#include "widgets/widdateisystemauswahl.h"
#include "ui_widdateisystemauswahl.h"

#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QPushButton>

WidDateiSystemAuswahl::WidDateiSystemAuswahl(QWidget *parent)
    : QWidget(parent), m_ui(new Ui::WidDateiSystemAuswahl)
{
    qRegisterMetaType<QDir>("QDir");
    m_ui->setupUi(this);
    // The path field stands for the chooser: a caption naming the chooser as
    // its buddy leads there, and Tab and Shift+Tab pass the chooser itself by.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_ui->Lineed_pfad);
    setModus(Verzeichnis, QString(), QString(), QDir::home(), QString(), 0);
    m_ui->But_suche->setIcon(Tz::getIcon(Tz::IconStyleOrdnerOeffnen));
    Tz::saveTextColor(m_ui->Lineed_pfad);
    connect(m_ui->Lineed_pfad, &QLineEdit::textChanged, this, &WidDateiSystemAuswahl::slotTextChanged);
    connect(m_ui->Lineed_pfad, &QLineEdit::textEdited, this, [this]() { m_getippt = true; });
    connect(m_ui->Lineed_pfad, &QLineEdit::editingFinished, this, &WidDateiSystemAuswahl::editingFinished);
    connect(m_ui->Lineed_pfad, &QLineEdit::editingFinished, this, [this]() { m_getippt = false; });
    connect(m_ui->But_suche, &QPushButton::clicked, this, &WidDateiSystemAuswahl::slotSuchen);
    m_ui->Lineed_pfad->installEventFilter(this);
}

WidDateiSystemAuswahl::~WidDateiSystemAuswahl()
{
    // Without this, the base destructor would take the focus from the path
    // field while it is whole, and the field's editingFinished would reach
    // this chooser when it is one no more.
    setFocusProxy(nullptr);
    Tz::forgetTextColor(m_ui->Lineed_pfad);
    delete m_ui;
}

void WidDateiSystemAuswahl::setModus(int modus, const QString &pfad, const QString &caption,
                                     const QDir &startVerzeichnis, const QString &filter, int optionen)
{
    m_modus = modus;
    m_caption = caption;
    m_startVerzeichnis = startVerzeichnis;
    m_filter = filter;
    m_optionen = optionen;
    m_ui->But_suche->setText(Tz::appendEllipsis(modus == Verzeichnis ? tr("&Verzeichnis wählen")
                                                                     : tr("&Datei wählen")));
    schreibePfad(pfad);
}

void WidDateiSystemAuswahl::setPfad(const QString &pfad)
{
    schreibePfad(pfad);
}

void WidDateiSystemAuswahl::setDir(const QDir &dir)
{
    schreibePfad(dir.absolutePath());
}

QString WidDateiSystemAuswahl::getPfad() const
{
    return QDir::fromNativeSeparators(m_ui->Lineed_pfad->text().trimmed());
}

QDir WidDateiSystemAuswahl::getDir() const
{
    return QDir(getPfad());
}

QFileInfo WidDateiSystemAuswahl::getFileInfo() const
{
    return QFileInfo(getPfad());
}

bool WidDateiSystemAuswahl::isEmpty() const
{
    return getPfad().isEmpty();
}

bool WidDateiSystemAuswahl::isGueltig() const
{
    const QString pfad = getPfad();
    if (pfad.isEmpty())
        return false;
    const QFileInfo info(pfad);
    switch (m_modus) {
    case Verzeichnis:
        return info.isDir();
    case DateiOeffnen:
        return info.exists() && info.isFile() && info.isReadable();
    case DateiSpeichern:
        return !info.exists() || (info.isFile() && info.isWritable());
    default:
        return false;
    }
}

bool WidDateiSystemAuswahl::slotSuchen()
{
    const QString pfad = getPfad();
    QString start;
    if (!pfad.isEmpty()) {
        const QFileInfo info(pfad);
        if (info.isDir())
            start = info.absoluteFilePath();
        else if (info.absoluteDir().exists())
            start = info.absolutePath();
    }
    if (start.isEmpty())
        start = m_startVerzeichnis.absolutePath();

    QString gewaehlt;
    switch (m_modus) {
    case Verzeichnis:
        gewaehlt = TzMeldung::getExistingDirectory(m_caption, start, this,
                                                   m_optionen | int(QFileDialog::ShowDirsOnly));
        break;
    case DateiOeffnen:
        gewaehlt = TzMeldung::getOpenFileName(m_caption, start, m_filter, this, m_optionen);
        break;
    case DateiSpeichern:
        gewaehlt = TzMeldung::getSaveFileName(m_caption, start, m_filter, this, m_optionen);
        break;
    default:
        return false;
    }
    if (gewaehlt.isEmpty())
        return false;
    schreibePfad(gewaehlt);
    meldeAenderung();
    // A chosen path is what the user meant, as one he typed and left.
    emit editingFinished();
    return true;
}

void WidDateiSystemAuswahl::slotTextChanged(const QString &text)
{
    Q_UNUSED(text)
    meldeAenderung();
    updateFarbe();
}

void WidDateiSystemAuswahl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Enter on the browse button browses where the dialog has a default
    // button of its own. Where it has none, the button must stay out of the
    // dialog's choice of one, or Enter in any field would browse.
    bool standard = false;
    for (const QPushButton *knopf : window()->findChildren<QPushButton *>())
        standard = standard || (knopf != m_ui->But_suche && knopf->isDefault());
    m_ui->But_suche->setAutoDefault(standard);
}

bool WidDateiSystemAuswahl::eventFilter(QObject *objekt, QEvent *event)
{
    if (objekt != m_ui->Lineed_pfad)
        return QWidget::eventFilter(objekt, event);
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent *>(event)->reason();
        m_fokusBeiWegGehabt = grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason;
    } else if (event->type() == QEvent::FocusIn) {
        // The field typed into anew starts with its path selected, so that a
        // path typed replaces the one offered (the last file of an import)
        // instead of being appended to it: the keyboard reaches it as its
        // window opens (Tab, Shift+Tab and a mnemonic select by themselves).
        // A window that comes back leaves the path as the user left it.
        const bool zurueck = m_fokusBeiWegGehabt;
        m_fokusBeiWegGehabt = false;
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason && !zurueck)
            m_ui->Lineed_pfad->selectAll();
    }
    return false;
}

void WidDateiSystemAuswahl::paintEvent(QPaintEvent *event)
{
    updateFarbe();
    QWidget::paintEvent(event);
}

void WidDateiSystemAuswahl::schreibePfad(const QString &pfad)
{
    // The owner set the path itself; only what the user does is reported.
    const bool alt = blockSignals(true);
    m_getippt = false;
    m_ui->Lineed_pfad->setText(QDir::toNativeSeparators(pfad));
    blockSignals(alt);
}

void WidDateiSystemAuswahl::meldeAenderung()
{
    if (m_modus == Verzeichnis)
        emit directoryChanged(getDir());
    else if (m_modus == DateiOeffnen || m_modus == DateiSpeichern)
        emit fileChanged(getFileInfo());
}

void WidDateiSystemAuswahl::updateFarbe()
{
    const QString pfad = getPfad();
    const QFileInfo info(pfad);
    bool schlecht = false;
    switch (m_modus) {
    case Verzeichnis:
        schlecht = !QDir(pfad).exists();
        break;
    case DateiOeffnen:
        // A folder, or a file that may not be read, cannot be opened either.
        schlecht = !info.exists() || !info.isFile() || !info.isReadable();
        break;
    case DateiSpeichern:
        schlecht = !info.absoluteDir().exists();
        break;
    default:
        break;
    }
    if (schlecht)
        Tz::setTextColor(m_ui->Lineed_pfad, Tz::getFarbeRot(), 255);
    else
        Tz::restoreTextColor(m_ui->Lineed_pfad);
}
