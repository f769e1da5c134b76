#include "setup/widwizfortschritt.h"
#include "ui_widwizfortschritt.h"

#include "utils/tzlog.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

WidWizFortschritt::WidWizFortschritt(QWizardPage *page, const char *klassenName)
    : ui(new Ui::WidWizFortschritt)
{
    const bool ohneName = page->objectName().isEmpty();
    ui->setupUi(page);
    if (ohneName)
        page->setObjectName(QString::fromLatin1(klassenName));
    ui->Lblv_task->hide();
    ui->Progress->hide();
    ui->Scroll_finish->hide();
}

WidWizFortschritt::~WidWizFortschritt() = default;

void WidWizFortschritt::setPixmap(const QPixmap &pixmap)
{
    ui->Lbl_pixmap->setPixmap(pixmap);
}

void WidWizFortschritt::setTask(const QString &task)
{
    // Each step of a run, in the order the user saw them, for the log.
    Tz::logInfo(QStringLiteral("Schritt"), task);
    ui->Lblv_task->setText(Tz::appendEllipsis(task));
    ui->Lblv_task->show();
    ui->Progress->hide();
}

void WidWizFortschritt::setBusy()
{
    if (maximumVorBusy < 0) {
        wertVorBusy = ui->Progress->value();
        maximumVorBusy = ui->Progress->maximum();
    }
    ui->Progress->setRange(0, 0);
    ui->Progress->show();
}

void WidWizFortschritt::beendeBusy()
{
    if (maximumVorBusy < 0)
        return;
    ui->Progress->setRange(0, maximumVorBusy);
    ui->Progress->setValue(wertVorBusy);
    maximumVorBusy = -1;
}

void WidWizFortschritt::setRange(int anzahl)
{
    beendeBusy();
    ui->Progress->setRange(0, anzahl);
    ui->Progress->show();
}

void WidWizFortschritt::setValue(int wert)
{
    beendeBusy();
    ui->Progress->setValue(qBound(ui->Progress->minimum(), wert, ui->Progress->maximum()));
    ui->Progress->show();
    // Each step of a copy or a removal lets the window repaint and answer,
    // so that a long copy neither freezes it nor hides its progress. The
    // wizard refuses to close while its run works.
    QCoreApplication::processEvents();
}

int WidWizFortschritt::getValue() const
{
    return maximumVorBusy < 0 ? ui->Progress->value() : wertVorBusy;
}

int WidWizFortschritt::getMaximum() const
{
    return maximumVorBusy < 0 ? ui->Progress->maximum() : maximumVorBusy;
}

void WidWizFortschritt::complete()
{
    beendeBusy();
    ui->Progress->setValue(ui->Progress->maximum());
    ui->Progress->repaint();
}

namespace {

// The name with a word joiner wherever the text engine could break the line
// inside it, except after a folder separator: the name a\\nb never shows as
// a\ and \nb (which reads as a name with a line break), nor "Ablage 2023.csv"
// as two names. A part longer than a line still breaks (Tz::umbrechbar).
QString getOhneUmbruch(const QString &name)
{
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, name);
    QString ergebnis;
    int von = 0;
    for (int bis = grenzen.toNextBoundary(); bis > 0 && bis < name.size(); bis = grenzen.toNextBoundary()) {
        ergebnis += name.midRef(von, bis - von);
        if (name.at(bis - 1) != QLatin1Char('/'))
            ergebnis += QChar(0x2060);
        von = bis;
    }
    return ergebnis + name.midRef(von);
}

} // namespace

QString WidWizFortschritt::getListe(const QStringList &namen)
{
    QString liste;
    for (const QString &name : namen)
        liste += QStringLiteral("\n\t") + name;
    return liste;
}

void WidWizFortschritt::showFinishText(const QString &kopf, const QString &text)
{
    // The log keeps what the last page says: what happened and what to do.
    Tz::logInfo(QStringLiteral("Letzte Seite"), kopf.isEmpty() ? text : kopf + QStringLiteral("\n\n") + text);
    beendeBusy();
    ui->Lblv_task->hide();
    ui->Progress->hide();
    // A name longer than a line (a file, a folder) breaks where it must.
    if (kopf.isEmpty() && !text.contains(QLatin1Char('\t'))) {
        ui->Lblv_finish->setText(Tz::umbrechbar(text));
    } else {
        // Paragraphs apart by an empty line, as in the plain text; the names
        // of a list each in a line of its own, as the list of a box or the
        // lines of the log show them.
        const int zeilenHoehe = ui->Lblv_finish->fontMetrics().lineSpacing();
        QString html;
        // A block that begins a paragraph (but the first) has a line's room above it.
        const auto beginne = [&html, zeilenHoehe](const char *art, bool absatzBeginn, const char *stil = "") {
            html += QStringLiteral("<%1 style=\"margin-top:%2px; margin-bottom:0px;%3\">")
                        .arg(QLatin1String(art))
                        .arg(absatzBeginn && !html.isEmpty() ? zeilenHoehe : 0)
                        .arg(QLatin1String(stil));
        };
        if (!kopf.isEmpty()) {
            beginne("p", true);
            html += QStringLiteral("<b>") + Tz::umbrechbar(kopf).toHtmlEscaped() + QStringLiteral("</b></p>");
        }
        for (const QString &absatz : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
            bool absatzBeginn = true;
            bool inListe = false;
            for (const QString &zeile : absatz.split(QLatin1Char('\n'))) {
                const bool name = zeile.startsWith(QLatin1Char('\t'));
                if (inListe && !name)
                    html += QStringLiteral("</ul>");
                if (name && !inListe)
                    beginne("ul", absatzBeginn, " -qt-list-indent:1;");
                if (name) {
                    html += QStringLiteral("<li>") + Tz::umbrechbar(getOhneUmbruch(zeile.mid(1))).toHtmlEscaped()
                        + QStringLiteral("</li>");
                } else {
                    beginne("p", absatzBeginn);
                    html += Tz::umbrechbar(zeile).toHtmlEscaped() + QStringLiteral("</p>");
                }
                inListe = name;
                absatzBeginn = false;
            }
            if (inListe)
                html += QStringLiteral("</ul>");
        }
        ui->Lblv_finish->setText(html);
    }
    // A text longer than the page (every folder that stays named) scrolls;
    // a short one stands in the middle, as the run's steps did.
    ui->Layout_main->setRowStretch(3, 1);
    ui->Scroll_finish->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
