#include "tests/support/fensterpruefung.h"

#include "tests/support/testenv.h"
#include "utils/tzprogram.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzcombobox.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QScrollBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <QtTest>

#include <algorithm>

#include <map>
#include <set>

namespace FensterPruefung {

namespace {

const QChar Auslassung(0x2026);

// The text as the widget draws it: mnemonic marks gone, "&&" as "&".
QString ohneKuerzel(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString kurz(const QString &text)
{
    QString einzeilig = text;
    einzeilig.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    return einzeilig.size() > 90 ? einzeilig.left(89) + Auslassung : einzeilig;
}

// Class, object name and the named widgets it sits in below the window.
QString beschreibe(const QWidget *widget, const QWidget *fenster)
{
    QStringList pfad;
    for (const QWidget *w = widget->parentWidget(); w && w != fenster; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            pfad.prepend(w->objectName());
    }
    QString text = QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
    // The nearest named parents say where it sits; more would hide the message.
    if (pfad.size() > 4)
        pfad = QStringList{QString(Auslassung)} + pfad.mid(pfad.size() - 4);
    if (!pfad.isEmpty())
        text += QStringLiteral(" in ") + pfad.join(QLatin1Char('/'));
    return text;
}

QString breiteFehlt(const QWidget *widget, const QWidget *fenster, const QString &text, int noetig, int vorhanden)
{
    return QStringLiteral("%1: text \"%2\" needs %3 px width, has %4 px, neither elided nor wrapped")
        .arg(beschreibe(widget, fenster), kurz(text))
        .arg(noetig)
        .arg(vorhanden);
}

// The width of the widget its parents leave visible: a widget in a scroll
// area or beyond its parent's right edge is shown cut. Only the horizontal
// extent counts; a card scrolled out of a list's view at the bottom is
// reached by scrolling down.
int sichtbareBreite(const QWidget *widget, const QWidget *fenster)
{
    int links = 0;
    int rechts = widget->width();
    const QWidget *kind = widget;
    for (const QWidget *eltern = widget->parentWidget(); eltern && kind != fenster; eltern = eltern->parentWidget()) {
        links += kind->x();
        rechts += kind->x();
        links = qMax(links, 0);
        rechts = qMin(rechts, eltern->width());
        kind = eltern;
    }
    return qMax(0, rechts - links);
}

// A finding when the text fits the widget but its parents cut it off.
void pruefeSichtbareBreite(QWidget *widget, const QWidget *fenster, const QString &text, int noetig,
                           QStringList &funde)
{
    const int sichtbar = sichtbareBreite(widget, fenster);
    if (sichtbar >= widget->width() || noetig <= sichtbar + 1)
        return;
    funde << QStringLiteral("%1: text \"%2\" needs %3 px width, %4 px of it are shown (cut off by its parents)")
                 .arg(beschreibe(widget, fenster), kurz(text))
                 .arg(noetig)
                 .arg(qMax(0, sichtbar));
}

int textBreite(const QFontMetrics &fm, const QString &text)
{
    int breite = 0;
    for (const QString &zeile : text.split(QLatin1Char('\n')))
        breite = qMax(breite, fm.horizontalAdvance(zeile));
    return breite;
}

// The pieces of the text between the places where the text engine may
// break a line (spaces, after a folder separator or a hyphen, at a
// zero-width space; never at a word joiner), as a wrapped label breaks it.
QStringList unbrechbareStuecke(const QString &text)
{
    QStringList stuecke;
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, text);
    int von = 0;
    for (int bis = grenzen.toNextBoundary(); bis > 0; bis = grenzen.toNextBoundary()) {
        const QString stueck = text.mid(von, bis - von).trimmed();
        if (!stueck.isEmpty())
            stuecke << stueck;
        von = bis;
    }
    return stuecke;
}

// The widest line of the label's text laid out at its width, as the label draws it.
int breitesteZeile(const QLabel *label, int raum)
{
    QTextDocument dokument;
    setzeWieLabel(dokument, label, raum);
    return qCeil(dokument.idealWidth());
}

void pruefeLabel(QLabel *label, const QWidget *fenster, QStringList &funde)
{
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
        return;
    const bool reich = Qt::mightBeRichText(label->text()) ? label->textFormat() != Qt::PlainText
                                                          : label->textFormat() == Qt::RichText;
    QString sichtbar = label->text();
    if (reich) {
        QTextDocument dokument;
        dokument.setHtml(label->text());
        sichtbar = dokument.toPlainText();
    }
    if (sichtbar.trimmed().isEmpty() || sichtbar.contains(Auslassung))
        return;
    if (!label->wordWrap()) {
        const QSize noetig = label->sizeHint();
        if (noetig.width() > label->width() + 1)
            funde << breiteFehlt(label, fenster, sichtbar, noetig.width(), label->width());
        else
            pruefeSichtbareBreite(label, fenster, sichtbar, noetig.width(), funde);
        // Squeezed below its lines, the label shows a strip without text.
        const int zeilen = label->fontMetrics().height() * (sichtbar.count(QLatin1Char('\n')) + 1);
        if (qMin(noetig.height(), zeilen) > label->contentsRect().height() + 1)
            funde << QStringLiteral("%1: text \"%2\" needs %3 px height, has %4 px")
                         .arg(beschreibe(label, fenster), kurz(sichtbar))
                         .arg(qMin(noetig.height(), zeilen))
                         .arg(label->contentsRect().height());
        return;
    }
    const int raum = label->contentsRect().width() - 2 * qMax(0, label->margin()) - qMax(0, label->indent());
    // A word that cannot be broken (a long name, a code) runs out of the label.
    for (const QString &wort : unbrechbareStuecke(sichtbar)) {
        const int noetig = label->fontMetrics().horizontalAdvance(wort);
        if (noetig > raum + 1) {
            funde << QStringLiteral("%1: word \"%2\" of a wrapped text needs %3 px width, has %4 px")
                         .arg(beschreibe(label, fenster), kurz(wort))
                         .arg(noetig)
                         .arg(raum);
            return;
        }
    }
    // A label wider than what its parents show (a scroll area that does not
    // scroll sideways) has every line cut at their edge.
    pruefeSichtbareBreite(label, fenster, sichtbar, qMin(label->width(), breitesteZeile(label, raum)), funde);
    const int hoehe = label->heightForWidth(label->width());
    if (hoehe > label->height() + 1)
        funde << QStringLiteral("%1: wrapped text \"%2\" needs %3 px height, has %4 px")
                     .arg(beschreibe(label, fenster), kurz(sichtbar))
                     .arg(hoehe)
                     .arg(label->height());
}

void pruefePushButton(QPushButton *knopf, const QWidget *fenster, QStringList &funde)
{
    const QString text = ohneKuerzel(knopf->text());
    if (text.isEmpty() || text.contains(Auslassung))
        return;
    QStyleOptionButton opt;
    opt.initFrom(knopf);
    opt.text = knopf->text();
    opt.icon = knopf->icon();
    opt.iconSize = knopf->iconSize();
    if (knopf->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (knopf->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    QRect raum = knopf->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, knopf);
    int breite = raum.width();
    if (!opt.icon.isNull())
        breite -= opt.iconSize.width() + 4;
    if (knopf->menu())
        breite -= knopf->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, knopf);
    const int noetig = textBreite(knopf->fontMetrics(), text);
    if (noetig > breite + 1)
        funde << breiteFehlt(knopf, fenster, text, noetig, breite);
}

void pruefeKnopf(QAbstractButton *knopf, const QWidget *fenster, QStringList &funde)
{
    if (auto *push = qobject_cast<QPushButton *>(knopf)) {
        pruefePushButton(push, fenster, funde);
        return;
    }
    const QString text = ohneKuerzel(knopf->text());
    if (text.isEmpty() || text.contains(Auslassung))
        return;
    if (auto *werkzeug = qobject_cast<QToolButton *>(knopf)) {
        const Qt::ToolButtonStyle stil = werkzeug->toolButtonStyle();
        const bool mitText = stil == Qt::ToolButtonTextOnly || stil == Qt::ToolButtonTextBesideIcon
                             || stil == Qt::ToolButtonTextUnderIcon || werkzeug->icon().isNull();
        if (!mitText)
            return;
    } else if (!qobject_cast<QCheckBox *>(knopf) && !qobject_cast<QRadioButton *>(knopf)) {
        return;
    }
    const int noetig = knopf->sizeHint().width();
    if (noetig > knopf->width() + 1)
        funde << breiteFehlt(knopf, fenster, text, noetig, knopf->width());
    else
        pruefeSichtbareBreite(knopf, fenster, text, noetig, funde);
}

void pruefeGruppe(QGroupBox *gruppe, const QWidget *fenster, QStringList &funde)
{
    const QString titel = ohneKuerzel(gruppe->title());
    if (titel.isEmpty() || titel.contains(Auslassung))
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(gruppe);
    opt.text = gruppe->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = gruppe->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (gruppe->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (gruppe->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    const QRect label = gruppe->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, gruppe);
    QRect belegt = label;
    if (gruppe->isCheckable())
        belegt |= gruppe->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, gruppe);
    if (belegt.left() < 0 || belegt.right() >= gruppe->width())
        funde << breiteFehlt(gruppe, fenster, titel, belegt.width(), gruppe->width() - qMax(0, belegt.left()));
}

void pruefeReiter(QTabBar *leiste, const QWidget *fenster, QStringList &funde)
{
    // Where the scroll arrows sit, the titles beneath them are hidden.
    int rechts = leiste->width();
    for (QToolButton *pfeil : leiste->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pfeil->isVisible())
            rechts = qMin(rechts, pfeil->x());
    }
    const QStyle *stil = leiste->style();
    const int polster = stil->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, leiste);
    for (int i = 0; i < leiste->count(); ++i) {
        if (!leiste->isTabVisible(i))
            continue;
        const QRect r = leiste->tabRect(i);
        const QString text = ohneKuerzel(leiste->tabText(i));
        if (i == leiste->currentIndex() && (r.left() < 0 || r.right() >= rechts)) {
            funde << QStringLiteral("%1: the current tab \"%2\" is not shown whole (x %3 to %4, room 0 to %5)")
                         .arg(beschreibe(leiste, fenster), kurz(text))
                         .arg(r.left())
                         .arg(r.right())
                         .arg(rechts);
            continue;
        }
        if (text.isEmpty() || text.contains(Auslassung) || leiste->elideMode() != Qt::ElideNone)
            continue;
        if (r.right() < 0 || r.left() >= rechts)
            continue;
        int noetig = leiste->fontMetrics().horizontalAdvance(text) + polster;
        if (!leiste->tabIcon(i).isNull())
            noetig += leiste->iconSize().width() + 4;
        for (QTabBar::ButtonPosition seite : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget *knopf = leiste->tabButton(i, seite))
                noetig += knopf->width();
        }
        if (noetig > r.width() + 1)
            funde << breiteFehlt(leiste, fenster, text, noetig, r.width()).replace(QLatin1String(": text"),
                                                                                  QStringLiteral(": tab"));
    }
}

void pruefeKopf(QHeaderView *kopf, const QWidget *fenster, QStringList &funde)
{
    if (kopf->orientation() != Qt::Horizontal || !kopf->model())
        return;
    const QStyle *stil = kopf->style();
    const int rand = stil->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
    const int pfeil = stil->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, kopf);
    const int sichtbar = kopf->viewport()->width();
    for (int logisch = 0; logisch < kopf->count(); ++logisch) {
        if (kopf->isSectionHidden(logisch))
            continue;
        const int pos = kopf->sectionViewportPosition(logisch);
        const int groesse = kopf->sectionSize(logisch);
        if (groesse <= 0 || pos + groesse <= 0 || pos >= sichtbar)
            continue;
        const QString text = kopf->model()->headerData(logisch, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty() || text.contains(Auslassung))
            continue;
        int noetig = textBreite(kopf->fontMetrics(), text) + 2 * rand;
        if (kopf->isSortIndicatorShown() && kopf->sortIndicatorSection() == logisch)
            noetig += pfeil + rand;
        if (!kopf->model()->headerData(logisch, Qt::Horizontal, Qt::DecorationRole).isNull())
            noetig += stil->pixelMetric(QStyle::PM_SmallIconSize, nullptr, kopf) + rand;
        if (noetig > groesse + 1)
            funde << QStringLiteral("%1: column %2 \"%3\" needs %4 px width, has %5 px")
                         .arg(beschreibe(kopf, fenster))
                         .arg(logisch)
                         .arg(kurz(text))
                         .arg(noetig)
                         .arg(groesse);
    }
}

void pruefeZeile(QLineEdit *zeile, const QWidget *fenster, QStringList &funde)
{
    const QString text = zeile->text();
    if (zeile->echoMode() != QLineEdit::Normal || text.contains(Auslassung) || !istPfadOderCode(text))
        return;
    QStyleOptionFrame opt;
    opt.initFrom(zeile);
    opt.rect = zeile->contentsRect();
    opt.lineWidth = zeile->hasFrame() ? zeile->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, zeile) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect raum = zeile->style()->subElementRect(QStyle::SE_LineEditContents, &opt, zeile).marginsRemoved(
        zeile->textMargins());
    // QLineEdit keeps two pixels free on either side of its text.
    const int breite = raum.width() - 4;
    const int noetig = zeile->fontMetrics().horizontalAdvance(text);
    if (noetig > breite + 1)
        funde << breiteFehlt(zeile, fenster, text, noetig, breite);
}

void pruefeAuswahl(QComboBox *auswahl, const QWidget *fenster, QStringList &funde)
{
    // What a box that cannot be edited shows is a choice the user reads
    // whole; in an editable one only paths and codes must show whole.
    const QString text = auswahl->currentText();
    if (text.trimmed().isEmpty() || text.contains(Auslassung) || (auswahl->isEditable() && !istPfadOderCode(text)))
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(auswahl);
    opt.editable = auswahl->isEditable();
    opt.frame = auswahl->hasFrame();
    opt.currentText = text;
    opt.subControls = QStyle::SC_All;
    QRect raum = auswahl->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, auswahl);
    int breite = raum.width() - 4;
    if (!auswahl->itemIcon(auswahl->currentIndex()).isNull())
        breite -= auswahl->iconSize().width() + 4;
    const int noetig = auswahl->fontMetrics().horizontalAdvance(text);
    if (noetig > breite + 1)
        funde << breiteFehlt(auswahl, fenster, text, noetig, breite);
}

// Handles what is pending, including the window system's answers: on X a
// window's new size arrives only after a round trip to the server.
void verarbeiteEreignisse()
{
    for (int runde = 0; runde < 3; ++runde) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- cells

// The options a view hands its delegate for a cell, without selection,
// focus and hover, so that two paintings of the cell compare.
QStyleOptionViewItem zellenOption(QAbstractItemView *ansicht)
{
    QStyleOptionViewItem opt;
    opt.initFrom(ansicht);
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    opt.widget = ansicht;
    opt.font = ansicht->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.textElideMode = ansicht->textElideMode();
    const int icon = ansicht->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, ansicht);
    opt.decorationSize = ansicht->iconSize().isValid() ? ansicht->iconSize() : QSize(icon, icon);
    opt.decorationPosition = QStyleOptionViewItem::Left;
    opt.decorationAlignment = Qt::AlignCenter;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.locale = ansicht->locale();
    opt.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    opt.showDecorationSelected = ansicht->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, ansicht);
    bool umbrechen = false;
    if (auto *tabelle = qobject_cast<QTableView *>(ansicht))
        umbrechen = tabelle->wordWrap();
    else if (auto *baum = qobject_cast<QTreeView *>(ansicht))
        umbrechen = baum->wordWrap();
    if (umbrechen)
        opt.features |= QStyleOptionViewItem::WrapText;
    return opt;
}

QImage maleZelle(QAbstractItemView *ansicht, const QModelIndex &index, QStyleOptionViewItem opt, int breite,
                 Qt::TextElideMode modus)
{
    // At the cell's place in the view: a delegate may place parts of a cell
    // (a small button) by the view's geometry rather than by the rectangle.
    opt.rect.setWidth(breite);
    opt.textElideMode = modus;
    QImage bild(opt.rect.size(), QImage::Format_ARGB32);
    bild.fill(ansicht->palette().color(QPalette::Base));
    QPainter maler(&bild);
    maler.translate(-opt.rect.topLeft());
    ansicht->itemDelegate(index)->paint(&maler, opt, index);
    maler.end();
    return bild;
}

bool farbeWeicht(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 60;
}

// The columns of the painting that hold something other than the row's
// background at its right end: the width the cell's content takes.
int inhaltsBreite(const QImage &bild)
{
    int links = bild.width();
    int rechts = -1;
    for (int y = 0; y < bild.height(); ++y) {
        const QRgb grund = bild.pixel(bild.width() - 1, y);
        for (int x = 0; x < bild.width() - 1; ++x) {
            if (farbeWeicht(bild.pixel(x, y), grund)) {
                links = qMin(links, x);
                rechts = qMax(rechts, x);
            }
        }
    }
    return rechts < links ? 0 : rechts - links + 1;
}

QString spaltenTitel(const QAbstractItemView *ansicht, int spalte)
{
    return ansicht->model()->headerData(spalte, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A cell whose text its column cuts off: painted at its width it looks the
// same with and without eliding (no "…" drawn), and painted wide its content
// needs more than that width.
void pruefeZelle(QAbstractItemView *ansicht, const QModelIndex &index, int breite, const QWidget *fenster,
                 QStringList &funde)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty() || text.contains(Auslassung) || ansicht->indexWidget(index))
        return;
    QFont fett = ansicht->font();
    const QVariant schrift = index.data(Qt::FontRole);
    if (schrift.canConvert<QFont>())
        fett = schrift.value<QFont>();
    fett.setBold(true);
    const int noetig = textBreite(QFontMetrics(fett), text);
    // Well within its column: no need to paint it.
    if (noetig + 60 <= breite)
        return;
    QStyleOptionViewItem opt = zellenOption(ansicht);
    opt.rect = ansicht->visualRect(index);
    if (opt.rect.height() <= 0)
        return;
    // Painted wider on the side(s) its text runs to (right for text that
    // starts at the left, left for text aligned right), what lies outside the
    // column's own width is the part the column cuts off.
    const Qt::Alignment ausrichtung = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const int mehr = qMax(0, noetig - breite) + 200;
    const int links = ausrichtung & Qt::AlignRight ? mehr : ausrichtung & Qt::AlignHCenter ? mehr / 2 : 0;
    const int rechts = ausrichtung & Qt::AlignRight ? 0 : ausrichtung & Qt::AlignHCenter ? mehr / 2 : mehr;
    QStyleOptionViewItem weit = opt;
    weit.rect.adjust(-links, 0, 0, 0);
    const QImage breit = maleZelle(ansicht, index, weit, breite + links + rechts, Qt::ElideNone);
    // The last column of the wide painting is the row's background.
    const QImage vorn = breit.copy(0, 0, links + 1, breit.height());
    const QImage hinten = breit.copy(links + breite - 1, 0, rechts + 1, breit.height());
    const int braucht = breite + (links > 0 ? inhaltsBreite(vorn.mirrored(true, false)) : 0)
                        + (rechts > 0 ? inhaltsBreite(hinten) : 0);
    if (braucht <= breite + 2)
        return;
    if (maleZelle(ansicht, index, opt, breite, opt.textElideMode) != maleZelle(ansicht, index, opt, breite, Qt::ElideNone))
        return;
    funde << QStringLiteral("%1: cell of row %2, column %3 \"%4\": text \"%5\" needs %6 px width, has %7 px, cut without "
                            "an elision mark")
                 .arg(beschreibe(ansicht, fenster))
                 .arg(index.row())
                 .arg(index.column())
                 .arg(kurz(spaltenTitel(ansicht, index.column())), kurz(text))
                 .arg(braucht)
                 .arg(breite);
}

void pruefeAnsicht(QAbstractItemView *ansicht, const QWidget *fenster, QStringList &funde)
{
    QHeaderView *kopf = nullptr;
    auto *tabelle = qobject_cast<QTableView *>(ansicht);
    auto *baum = qobject_cast<QTreeView *>(ansicht);
    if (tabelle)
        kopf = tabelle->horizontalHeader();
    else if (baum)
        kopf = baum->header();
    if (!kopf || !ansicht->model())
        return;
    const int sichtbar = ansicht->viewport()->width();
    const int hoehe = ansicht->viewport()->height();

    // Columns out of sight while the view scrolls sideways.
    QStringList draussen;
    for (int visuell = 0; visuell < kopf->count(); ++visuell) {
        const int logisch = kopf->logicalIndex(visuell);
        if (kopf->isSectionHidden(logisch) || kopf->sectionSize(logisch) <= 0)
            continue;
        const int pos = kopf->sectionViewportPosition(logisch);
        if (pos < 0 || pos + kopf->sectionSize(logisch) > sichtbar + 1)
            draussen << QStringLiteral("\"%1\"").arg(kurz(spaltenTitel(ansicht, logisch)));
    }
    if (!draussen.isEmpty() && ansicht->horizontalScrollBar()->maximum() > 0)
        funde << QStringLiteral("%1: columns %2 lie beyond the %3 px of its viewport; the view scrolls sideways")
                     .arg(beschreibe(ansicht, fenster), draussen.join(QStringLiteral(", ")))
                     .arg(sichtbar);

    // The rows in sight, at most a screenful.
    QList<QModelIndex> zeilen;
    if (baum) {
        for (QModelIndex i = baum->indexAt(QPoint(1, 1)); i.isValid() && zeilen.size() < 60; i = baum->indexBelow(i)) {
            if (baum->visualRect(i).top() >= hoehe)
                break;
            zeilen << i;
        }
    } else {
        const int erste = tabelle->rowAt(0);
        int letzte = tabelle->rowAt(hoehe - 1);
        if (letzte < 0)
            letzte = ansicht->model()->rowCount(ansicht->rootIndex()) - 1;
        for (int r = qMax(0, erste); erste >= 0 && r <= letzte && zeilen.size() < 60; ++r) {
            if (!tabelle->isRowHidden(r))
                zeilen << ansicht->model()->index(r, 0, ansicht->rootIndex());
        }
    }
    for (const QModelIndex &zeile : zeilen) {
        for (int logisch = 0; logisch < kopf->count(); ++logisch) {
            if (kopf->isSectionHidden(logisch))
                continue;
            const int pos = kopf->sectionViewportPosition(logisch);
            if (pos >= sichtbar || pos + kopf->sectionSize(logisch) <= 0)
                continue;
            const QModelIndex zelle = zeile.sibling(zeile.row(), logisch);
            if (!zelle.isValid())
                continue;
            if (tabelle && (tabelle->rowSpan(zelle.row(), logisch) > 1 || tabelle->columnSpan(zelle.row(), logisch) > 1))
                continue;
            if (baum && baum->isFirstColumnSpanned(zelle.row(), zelle.parent()))
                continue;
            pruefeZelle(ansicht, zelle, ansicht->visualRect(zelle).width(), fenster, funde);
        }
    }
}

// ---------------------------------------------------------------- keyboard

// The lower-case key of a text's mnemonic, or a null character.
QChar kuerzelVon(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

bool imFenster(const QWidget *w, const QWidget *fenster)
{
    return w->isVisible() && w->window() == fenster;
}

// The control a focused widget belongs to: a combo box for its edit field,
// a spin box for its line, the widget a focus proxy stands for.
QWidget *steuerelement(QWidget *w)
{
    if (!w)
        return nullptr;
    for (QWidget *e = w->parentWidget(); e; e = e->parentWidget()) {
        if (qobject_cast<QComboBox *>(e) || qobject_cast<QAbstractSpinBox *>(e))
            return e;
        if (e->isWindow())
            break;
    }
    return w;
}

bool inAnsicht(const QWidget *w)
{
    for (const QWidget *e = w->parentWidget(); e && !e->isWindow(); e = e->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(e))
            return true;
    }
    return false;
}

// Whether the user works the widget: a button, a field, a list, a tab bar.
// Qt's own parts of a widget (the arrows of a tab bar, a calendar's month
// buttons) and the buttons of a tool bar, which have their shortcuts, are
// not controls of their own.
bool istBedienelement(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QTabBar *>(w->parentWidget()))
        return false;
    if (qobject_cast<const QToolButton *>(w) && w->parentWidget() && w->parentWidget()->inherits("QToolBar"))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w)
           || ((qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
               && (w->focusPolicy() & Qt::TabFocus));
}

// A control set into a cell of a view (an index widget, such as the column
// choices in the frozen rows of the CSV import's preview): not a part of
// the view's own cell editing, but a control of the window.
bool istZellenSteuerelement(const QWidget *w)
{
    const QWidget *eltern = w->parentWidget();
    const auto *ansicht = eltern ? qobject_cast<const QAbstractItemView *>(eltern->parentWidget()) : nullptr;
    if (!ansicht || ansicht->viewport() != eltern || !istBedienelement(w))
        return false;
    const QModelIndex index = ansicht->indexAt(w->geometry().center());
    return index.isValid() && ansicht->indexWidget(index) == w;
}

// The controls the keyboard must reach: shown and enabled, each control a
// user works or that takes the focus by Tab, controls in the cells of views
// among them.
QList<QWidget *> ziele(QWidget *fenster, QWidget *bereich)
{
    QList<QWidget *> liste;
    for (QWidget *w : bereich->findChildren<QWidget *>()) {
        if (!imFenster(w, fenster) || !w->isEnabled() || (inAnsicht(w) && !istZellenSteuerelement(w)))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) && !istBedienelement(w))
            continue;
        if (w->focusProxy() || steuerelement(w) != w)
            continue;
        liste << w;
    }
    return liste;
}

QString zustand(QWidget *w)
{
    QString text = QString::number(quintptr(w));
    if (auto *ansicht = qobject_cast<QAbstractItemView *>(w))
        text += QStringLiteral("/%1/%2").arg(ansicht->currentIndex().row()).arg(ansicht->currentIndex().column());
    return text;
}

bool imWeb(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->inherits("QWebEngineView"))
            return true;
    }
    return false;
}

// The widget that takes the focus for w: the end of its focus proxies.
QWidget *vertreter(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// The control of the group that its mnemonic focuses: the first one after
// it in the focus chain.
QWidget *ersterIn(QGroupBox *gruppe)
{
    for (QWidget *w = gruppe->nextInFocusChain(); w && w != gruppe; w = w->nextInFocusChain()) {
        if (gruppe->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(gruppe)
            && w->isEnabled())
            return steuerelement(w);
    }
    return nullptr;
}

// The control in front of w in the focus chain, when it shares w's row (it
// lies left of w at the height of w's middle) or is the checkable group
// whose first control w is; otherwise null.
QWidget *teiltZeileMit(QWidget *w, const QList<QWidget *> &liste)
{
    QWidget *davor = nullptr;
    for (QWidget *e = w->previousInFocusChain(); e && e != w; e = e->previousInFocusChain()) {
        if (liste.contains(e) || (qobject_cast<QGroupBox *>(e) && e->isVisible() && e->isEnabled()
                                  && (e->focusPolicy() & Qt::TabFocus))) {
            davor = e;
            break;
        }
    }
    if (!davor)
        return nullptr;
    if (auto *gruppe = qobject_cast<QGroupBox *>(davor))
        return gruppe->isCheckable() && gruppe->isAncestorOf(w) && ersterIn(gruppe) == w ? gruppe : nullptr;
    const QRect hier(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect dort(davor->mapToGlobal(QPoint(0, 0)), davor->size());
    const bool zeile = dort.right() < hier.left() && dort.top() <= hier.center().y()
                       && dort.bottom() >= hier.center().y();
    auto *knopf = qobject_cast<QAbstractButton *>(davor);
    if (!zeile || (knopf && !knopf->isCheckable()))
        return nullptr;
    return davor;
}

QWidget *fokus()
{
    return steuerelement(QApplication::focusWidget());
}

// Presses the key as often as the chain can be long and returns the
// controls of the list that had the focus; a control whose key press did not
// move the focus is named in haengt.
QSet<QWidget *> laufe(QWidget *fenster, const QList<QWidget *> &liste, Qt::Key taste, QSet<QWidget *> &haengt,
                      QWidget **letzter = nullptr)
{
    QSet<QWidget *> erreicht;
    const int runden = 40 + 8 * int(fenster->findChildren<QWidget *>().size() / 4);
    for (int i = 0; i < qMin(runden, 800) && erreicht.size() < liste.size(); ++i) {
        QWidget *jetzt = fokus();
        if (liste.contains(jetzt)) {
            erreicht.insert(jetzt);
            if (letzter)
                *letzter = jetzt;
        }
        const QString vorher = jetzt ? zustand(jetzt) : QString();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fenster, taste);
        // A web page takes the key in its own process and hands the focus
        // back only once it has walked its own links.
        if (imWeb(jetzt))
            (void)QTest::qWaitFor([jetzt]() { return fokus() != jetzt; }, 250);
        QWidget *danach = fokus();
        if (jetzt && danach == jetzt && zustand(danach) == vorher && liste.contains(jetzt) && !imWeb(jetzt)) {
            haengt.insert(jetzt);
            // Out of it by the other direction's key, or the walk ends here.
            QTest::keyClick(jetzt, taste == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab);
            if (fokus() == jetzt)
                break;
        }
    }
    return erreicht;
}

// A control of the window with a mnemonic: the object Qt hands the key to
// (the button, the caption, the group box, the tab bar, the menu bar), the
// key, how findings name the control, and whether its key is live (a
// disabled control's key is dead by design).
struct Kuerzel {
    QObject *ziel;
    QChar taste;
    Qt::Key qtTaste;
    QString wer;
    bool aktiv;
};

QList<Kuerzel> kuerzelIn(QWidget *fenster)
{
    QList<Kuerzel> liste;
    const auto nimm = [&liste](QObject *ziel, const QString &text, const QString &art, bool aktiv) {
        const QChar taste = kuerzelVon(text);
        const QKeySequence folge = QKeySequence::mnemonic(text);
        if (taste.isNull() || folge.isEmpty())
            return;
        const auto qtTaste = Qt::Key(folge[0] & ~int(Qt::KeyboardModifierMask));
        liste << Kuerzel{ziel, taste, qtTaste, QStringLiteral("%1 \"%2\"").arg(art, ohneKuerzel(text)), aktiv};
    };
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        if (!imFenster(w, fenster))
            continue;
        if (auto *knopf = qobject_cast<QAbstractButton *>(w)) {
            nimm(knopf, knopf->text(), QLatin1String(knopf->metaObject()->className()), knopf->isEnabled());
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy())
                nimm(label, label->text(), QStringLiteral("QLabel"), label->isEnabled());
        } else if (auto *gruppe = qobject_cast<QGroupBox *>(w)) {
            nimm(gruppe, gruppe->title(), QStringLiteral("QGroupBox"), gruppe->isEnabled());
        } else if (auto *leiste = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < leiste->count(); ++i) {
                if (leiste->isTabVisible(i))
                    nimm(leiste, leiste->tabText(i), QStringLiteral("tab"), leiste->isEnabled() && leiste->isTabEnabled(i));
            }
        } else if (auto *menues = qobject_cast<QMenuBar *>(w)) {
            for (QAction *aktion : menues->actions()) {
                if (aktion->isVisible())
                    nimm(menues, aktion->text(), QStringLiteral("menu"), menues->isEnabled() && aktion->isEnabled());
            }
        }
    }
    return liste;
}

// Whom a key belongs to when it is asked whether another control shares it:
// the same control repeated in each card of a list (one text, one kind) is
// one, so its key moving from card to card is no clash. Checkable buttons
// are choices of their own even under one text (the stock dialog's order
// at this supplier or that one): each needs its own key.
QString eigner(const Kuerzel &kuerzel)
{
    const auto *knopf = qobject_cast<const QAbstractButton *>(kuerzel.ziel);
    if (knopf && knopf->isCheckable())
        return kuerzel.wer + QStringLiteral("#") + QString::number(quintptr(knopf));
    return kuerzel.wer;
}

QString beschreibeEmpfaenger(QObject *empfaenger, const QWidget *fenster)
{
    if (auto *aktion = qobject_cast<QAction *>(empfaenger))
        return QStringLiteral("the action \"%1\"").arg(ohneKuerzel(aktion->text()));
    if (auto *kurz = qobject_cast<QShortcut *>(empfaenger))
        return QStringLiteral("a shortcut of %1")
            .arg(kurz->parentWidget() ? beschreibe(kurz->parentWidget(), fenster) : QStringLiteral("nothing"));
    if (auto *w = qobject_cast<QWidget *>(empfaenger)) {
        QString text;
        if (auto *knopf = qobject_cast<QAbstractButton *>(w))
            text = knopf->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *gruppe = qobject_cast<QGroupBox *>(w))
            text = gruppe->title();
        return text.isEmpty() ? beschreibe(w, fenster)
                              : QStringLiteral("%1 \"%2\"").arg(beschreibe(w, fenster), ohneKuerzel(text));
    }
    return QLatin1String(empfaenger->metaObject()->className());
}

// Catches the shortcut events a key press sends and keeps them from acting:
// no button is pressed, no tab changes, no menu opens, and no key lands in a
// field as text.
class KuerzelFaenger : public QObject
{
public:
    QList<QObject *> empfaenger;
    bool mehrdeutig = false;

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        switch (ereignis->type()) {
        case QEvent::Shortcut:
            if (!empfaenger.contains(objekt))
                empfaenger << objekt;
            mehrdeutig = mehrdeutig || static_cast<QShortcutEvent *>(ereignis)->isAmbiguous();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

QStringList abgeschnitteneZellen(QWidget *fenster)
{
    QStringList funde;
    for (QAbstractItemView *ansicht : fenster->findChildren<QAbstractItemView *>()) {
        // Qt's own views (a calendar's days) paint their cells themselves.
        if (imFenster(ansicht, fenster) && !ansicht->objectName().startsWith(QLatin1String("qt_")))
            pruefeAnsicht(ansicht, fenster, funde);
    }
    return funde;
}

namespace {

// The rows of the open list as the list shows them, each as wide as the
// list's viewport.
QList<QImage> zeilenBilder(QComboBox *auswahl)
{
    QAbstractItemView *liste = auswahl->view();
    liste->viewport()->repaint();
    const QImage bild = liste->viewport()->grab().toImage();
    QList<QImage> bilder;
    for (int zeile = 0; zeile < auswahl->count() && zeile < 60; ++zeile) {
        const QModelIndex index = auswahl->model()->index(zeile, auswahl->modelColumn(), auswahl->rootModelIndex());
        QRect r = liste->visualRect(index);
        r.setLeft(0);
        r.setWidth(liste->viewport()->width());
        // Rows out of the list's view, or left out (a separator's place).
        bilder << (r.height() > 0 && bild.rect().contains(r) ? bild.copy(r) : QImage());
    }
    return bilder;
}

} // namespace

// An item is cut when its content ends further right once the open list is
// wider: cut with "…" as well as cut without.
QStringList abgeschnitteneEintraege(QComboBox *auswahl, const QWidget *fenster)
{
    QStringList funde;
    QAbstractItemView *liste = auswahl->view();
    QWidget *rahmen = liste->window();
    const int breite = liste->viewport()->width();
    const QList<QImage> gezeigt = zeilenBilder(auswahl);
    const QSize vorher = rahmen->size();
    rahmen->resize(vorher.width() + 400, vorher.height());
    (void)QTest::qWaitFor([liste, breite]() { return liste->viewport()->width() >= breite + 400; }, 2000);
    const QList<QImage> weit = zeilenBilder(auswahl);
    rahmen->resize(vorher);
    QStringList geschnitten;
    int braucht = 0;
    for (int zeile = 0; zeile < gezeigt.size() && zeile < weit.size(); ++zeile) {
        const QString text = auswahl->itemText(zeile);
        if (text.trimmed().isEmpty() || gezeigt.at(zeile).isNull() || weit.at(zeile).isNull())
            continue;
        // Inside the frame a highlighted row draws around its edge.
        const auto innen = [](const QImage &bild) { return bild.copy(bild.rect().adjusted(2, 2, -2, -2)); };
        const int inhalt = inhaltsBreite(innen(weit.at(zeile)));
        if (inhalt > inhaltsBreite(innen(gezeigt.at(zeile))) + 1) {
            geschnitten << QStringLiteral("\"%1\"").arg(kurz(text));
            braucht = qMax(braucht, inhalt);
        }
    }
    if (!geschnitten.isEmpty())
        funde << QStringLiteral("%1: its open list cuts %2: %3 px of content, the list is %4 px wide")
                     .arg(beschreibe(auswahl, fenster), geschnitten.join(QStringLiteral(", ")))
                     .arg(braucht)
                     .arg(breite);
    return funde;
}

namespace {

// The part of the widget that its window shows: its rectangle cut by each
// widget around it, in screen coordinates.
QRect sichtbarerTeil(const QWidget *w)
{
    QRect teil(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *e = w->parentWidget(); e && !w->isWindow(); e = e->parentWidget()) {
        teil &= QRect(e->mapToGlobal(QPoint(0, 0)), e->size());
        if (e->isWindow())
            break;
    }
    return teil;
}

// The list a combo box shows while open: the library's own table window, or
// the frame of Qt's list.
QWidget *offeneListe(QComboBox *auswahl)
{
    if (qobject_cast<TzComboBox *>(auswahl)) {
        for (QWidget *kind : auswahl->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (kind->isWindow() && kind->isVisible())
                return kind;
        }
        return nullptr;
    }
    QWidget *rahmen = auswahl->view()->window();
    return rahmen && rahmen->isVisible() ? rahmen : nullptr;
}

} // namespace

QStringList ueberDenRand(QWidget *fenster)
{
    QStringList funde;
    QScreen *schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    const QRect frei = schirm->availableGeometry();
    QList<QWidget *> fenstern{fenster};
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        if (w->isWindow() && w->isVisible())
            fenstern << w;
    }
    for (QWidget *f : qAsConst(fenstern)) {
        const QRect ganz(f->mapToGlobal(QPoint(0, 0)), f->size());
        if (frei.contains(ganz))
            continue;
        // What of it the edge cuts: the outermost widgets that lie beyond.
        QStringList jenseits;
        for (QWidget *w : f->findChildren<QWidget *>()) {
            if (w->isWindow() || !w->isVisible() || w->window() != f)
                continue;
            const QRect teil = sichtbarerTeil(w);
            if (teil.isEmpty() || frei.contains(teil))
                continue;
            const QWidget *eltern = w->parentWidget();
            if (eltern && eltern != f && !frei.contains(sichtbarerTeil(eltern)))
                continue;
            jenseits << beschreibe(w, fenster);
        }
        funde << QStringLiteral("%1 (%2): %3×%4 px at %5,%6 runs beyond the screen's %7×%8 px at %9,%10%11")
                     .arg(QLatin1String(f->metaObject()->className()), f->objectName())
                     .arg(ganz.width()).arg(ganz.height()).arg(ganz.x()).arg(ganz.y())
                     .arg(frei.width()).arg(frei.height()).arg(frei.x()).arg(frei.y())
                     .arg(jenseits.isEmpty() ? QString()
                                             : QStringLiteral("; cut or out of sight: ")
                                                   + jenseits.join(QStringLiteral(", ")));
    }
    return funde;
}

QStringList abgeschnitteneListen(QWidget *fenster)
{
    QStringList funde;
    for (QComboBox *auswahl : fenster->findChildren<QComboBox *>()) {
        if (!imFenster(auswahl, fenster) || !auswahl->isEnabled() || auswahl->count() == 0)
            continue;
        auswahl->showPopup();
        // The library's combo box opens a table of its own, whose cells are
        // looked at with the cells of its window: here only where it opens.
        const bool eigene = qobject_cast<TzComboBox *>(auswahl);
        if (QTest::qWaitFor([auswahl]() { return offeneListe(auswahl); }, 2000)) {
            if (!eigene)
                funde << abgeschnitteneEintraege(auswahl, fenster);
            for (const QString &fund : ueberDenRand(offeneListe(auswahl)))
                funde << QStringLiteral("%1: its open list: %2").arg(beschreibe(auswahl, fenster), fund);
        } else {
            funde << QStringLiteral("%1: its list does not open").arg(beschreibe(auswahl, fenster));
        }
        auswahl->hidePopup();
        (void)QTest::qWaitFor([auswahl]() { return !offeneListe(auswahl); }, 2000);
    }
    return funde;
}

QStringList grauerInhalt(QWidget *fenster)
{
    QStringList funde;
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        if (!imFenster(w, fenster) || w->isEnabled() || w->testAttribute(Qt::WA_ForceDisabled))
            continue;
        // A field switched off with its group (an option not chosen) is
        // fine; a whole page switched off to show what it holds is not.
        const QWidget *aus = w->parentWidget();
        while (aus && !aus->testAttribute(Qt::WA_ForceDisabled))
            aus = aus->parentWidget();
        if (!aus || !aus->parentWidget() || !qobject_cast<const QTabWidget *>(aus->parentWidget()->parentWidget()))
            continue;
        QString text;
        if (auto *zeile = qobject_cast<QLineEdit *>(w)) {
            if (steuerelement(zeile) != zeile)
                continue;
            text = zeile->text();
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            text = spin->text();
        } else if (auto *edit = qobject_cast<QTextEdit *>(w)) {
            text = edit->toPlainText();
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
            text = edit->toPlainText();
        } else {
            continue;
        }
        const QPalette &farben = w->palette();
        if (text.trimmed().isEmpty()
            || farben.color(QPalette::Disabled, QPalette::Text) == farben.color(QPalette::Active, QPalette::Text))
            continue;
        funde << QStringLiteral("%1: shows \"%2\" greyed out, disabled with its container instead of read-only")
                     .arg(beschreibe(w, fenster), kurz(text));
    }
    return funde;
}

QStringList doppelteKuerzel(QWidget *fenster)
{
    // The same control repeated in each card of a list counts once: its key
    // moves from card to card.
    std::map<QChar, QStringList> belegt;
    std::map<QChar, QSet<QString>> eigner;
    QStringList funde;
    for (const Kuerzel &kuerzel : kuerzelIn(fenster)) {
        if (eigner[kuerzel.taste].contains(::FensterPruefung::eigner(kuerzel)))
            continue;
        eigner[kuerzel.taste].insert(::FensterPruefung::eigner(kuerzel));
        belegt[kuerzel.taste] << kuerzel.wer;
    }
    for (QMenuBar *menues : fenster->findChildren<QMenuBar *>()) {
        if (!imFenster(menues, fenster))
            continue;
        for (QAction *aktion : menues->actions()) {
            // Within a menu its entries' keys must differ too.
            QMenu *menue = aktion->menu();
            if (!aktion->isVisible() || !menue)
                continue;
            std::map<QChar, QStringList> eintraege;
            for (QAction *eintrag : menue->actions()) {
                const QChar taste = kuerzelVon(eintrag->text());
                if (eintrag->isVisible() && !taste.isNull())
                    eintraege[taste] << QStringLiteral("\"%1\"").arg(ohneKuerzel(eintrag->text()));
            }
            for (const auto &eintrag : eintraege) {
                if (eintrag.second.size() > 1)
                    funde << QStringLiteral("menu \"%1\": Alt+%2 is the key of %3")
                                 .arg(ohneKuerzel(aktion->text()), eintrag.first.toUpper(),
                                      eintrag.second.join(QStringLiteral(", ")));
            }
        }
    }
    for (const auto &eintrag : belegt) {
        if (eintrag.second.size() > 1)
            funde << QStringLiteral("%1: Alt+%2 is the key of %3")
                         .arg(QLatin1String(fenster->metaObject()->className()), eintrag.first.toUpper(),
                              eintrag.second.join(QStringLiteral(", ")));
    }
    return funde;
}

namespace {

// The keys that more than one of the window's controls name (of differing
// text: a card's button repeated in each card counts once).
QSet<QChar> geteilteTasten(const QList<Kuerzel> &alle)
{
    std::map<QChar, QSet<QString>> wer;
    for (const Kuerzel &kuerzel : alle)
        wer[kuerzel.taste].insert(eigner(kuerzel));
    QSet<QChar> tasten;
    for (const auto &eintrag : wer) {
        if (eintrag.second.size() > 1)
            tasten.insert(eintrag.first);
    }
    return tasten;
}

// wirkungsloseKuerzel; a key of bekannt (one the window's own controls
// share, which doppelteKuerzel names) is not named again as shared.
QStringList drueckeKuerzel(QWidget *fenster, const QSet<QChar> &bekannt)
{
    verarbeiteEreignisse();
    // Qt hands a mnemonic only to the controls of the active window.
    QWidget *vorher = QApplication::activeWindow();
    if (vorher != fenster) {
        QApplication::setActiveWindow(fenster);
        verarbeiteEreignisse();
    }
    const QList<Kuerzel> alle = kuerzelIn(fenster);
    QStringList funde;
    KuerzelFaenger faenger;
    qApp->installEventFilter(&faenger);
    QSet<QPair<QObject *, QChar>> gedrueckt;
    QSet<QChar> geteilt;
    for (const Kuerzel &kuerzel : alle) {
        // A tab bar takes the keys of all its tabs; each key once. A key
        // found shared is named once.
        if (!kuerzel.aktiv || gedrueckt.contains(qMakePair(kuerzel.ziel, kuerzel.taste)) || geteilt.contains(kuerzel.taste))
            continue;
        gedrueckt.insert(qMakePair(kuerzel.ziel, kuerzel.taste));
        // Where the key is shared, Qt hands it to one control after the
        // other: pressed as often as there are candidates, it has visited
        // every one of them.
        QSet<QObject *> erlaubt;
        int kandidaten = 1;
        for (const Kuerzel &anderer : alle) {
            if (anderer.taste != kuerzel.taste || !anderer.aktiv)
                continue;
            ++kandidaten;
            if (eigner(anderer) == eigner(kuerzel))
                erlaubt.insert(anderer.ziel);
        }
        faenger.empfaenger.clear();
        faenger.mehrdeutig = false;
        for (int i = 0; i < kandidaten; ++i) {
            QWidget *empfaenger = QApplication::focusWidget() ? QApplication::focusWidget() : fenster;
            QTest::keyClick(empfaenger, kuerzel.qtTaste, Qt::AltModifier);
            if (!faenger.mehrdeutig)
                break;
        }
        const QString name = QStringLiteral("%1: Alt+%2 of %3").arg(QLatin1String(fenster->metaObject()->className()),
                                                                    kuerzel.taste.toUpper(), kuerzel.wer);
        QStringList fremde;
        for (QObject *empfaenger : qAsConst(faenger.empfaenger)) {
            if (!erlaubt.contains(empfaenger))
                fremde << beschreibeEmpfaenger(empfaenger, fenster);
        }
        if (faenger.empfaenger.isEmpty()) {
            funde << name + QStringLiteral(" does nothing: the key is dead");
        } else if (!faenger.empfaenger.contains(kuerzel.ziel) && !faenger.mehrdeutig) {
            funde << name + QStringLiteral(" reaches %1 instead").arg(fremde.join(QStringLiteral(", ")));
        } else if (!fremde.isEmpty() && !bekannt.contains(kuerzel.taste)) {
            geteilt.insert(kuerzel.taste);
            funde << name + QStringLiteral(" is shared with %1: the key moves between them instead of acting")
                                .arg(fremde.join(QStringLiteral(", ")));
        }
    }
    qApp->removeEventFilter(&faenger);
    if (vorher && vorher != fenster)
        QApplication::setActiveWindow(vorher);
    return funde;
}

} // namespace

QStringList wirkungsloseKuerzel(QWidget *fenster)
{
    return drueckeKuerzel(fenster, {});
}

QStringList tastaturLuecken(QWidget *fenster, QWidget *bereich)
{
    if (!bereich)
        bereich = fenster;
    verarbeiteEreignisse();
    QStringList funde;
    const QList<QWidget *> liste = ziele(fenster, bereich);
    if (liste.isEmpty())
        return {QStringLiteral("%1: no control takes the focus").arg(beschreibe(bereich, fenster))};
    QWidget *anfang = fokus();
    if (!liste.contains(anfang)) {
        liste.first()->setFocus(Qt::TabFocusReason);
        anfang = fokus();
    }

    // Within a part of a window, Shift+Tab walks back from the part's last
    // control; the rest of the window (web pages among it) is not its road.
    QSet<QWidget *> haengt;
    QWidget *letzter = anfang;
    const QSet<QWidget *> vorwaerts = laufe(fenster, liste, Qt::Key_Tab, haengt, &letzter);
    QWidget *rueckStart = bereich == fenster ? anfang : letzter;
    if (rueckStart)
        rueckStart->setFocus(Qt::BacktabFocusReason);
    const QSet<QWidget *> rueckwaerts = laufe(fenster, liste, Qt::Key_Backtab, haengt);
    // Out of the first control backwards and out of the last one forwards.
    for (const auto &ende : {qMakePair(anfang, Qt::Key_Backtab), qMakePair(letzter, Qt::Key_Tab)}) {
        if (!ende.first)
            continue;
        ende.first->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fenster, ende.second);
        if (imWeb(ende.first))
            continue;
        if (fokus() == ende.first && !qobject_cast<QAbstractItemView *>(ende.first))
            haengt.insert(ende.first);
    }
    // The only control of a window keeps the focus, as it must.
    if (liste.size() == 1)
        haengt.clear();
    // Tab enters a group of radio buttons once, at its checked button; the
    // arrow keys move within it.
    const auto erreicht = [](const QSet<QWidget *> &menge, QWidget *w) {
        if (menge.contains(w))
            return true;
        auto *radio = qobject_cast<QRadioButton *>(w);
        if (!radio || !radio->autoExclusive())
            return false;
        for (QRadioButton *nachbar : w->parentWidget()->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (nachbar->autoExclusive() && menge.contains(nachbar))
                return true;
        }
        return false;
    };
    for (QWidget *w : liste) {
        if (!erreicht(vorwaerts, w))
            funde << QStringLiteral("%1: Tab never reaches it").arg(beschreibe(w, fenster));
        if (!erreicht(rueckwaerts, w))
            funde << QStringLiteral("%1: Shift+Tab never reaches it").arg(beschreibe(w, fenster));
        if (haengt.contains(w))
            funde << QStringLiteral("%1: Tab or Shift+Tab does not leave it").arg(beschreibe(w, fenster));
    }

    // Mnemonics: a button names its own; a field the caption whose buddy it
    // is (or whose buddy it stands for), or the title of a group box whose
    // first control it is, as Qt hands such a group's focus on.
    QHash<QWidget *, QString> beschriftung;
    for (QLabel *label : fenster->findChildren<QLabel *>()) {
        if (imFenster(label, fenster) && label->buddy())
            beschriftung.insert(steuerelement(vertreter(label->buddy())), label->text());
    }
    for (QGroupBox *gruppe : fenster->findChildren<QGroupBox *>()) {
        if (!imFenster(gruppe, fenster) || gruppe->isCheckable() || kuerzelVon(gruppe->title()).isNull())
            continue;
        QWidget *erster = ersterIn(gruppe);
        if (erster && !beschriftung.contains(erster))
            beschriftung.insert(erster, gruppe->title());
    }
    for (QWidget *w : liste) {
        if (auto *knopf = qobject_cast<QAbstractButton *>(w)) {
            if (!ohneKuerzel(knopf->text()).trimmed().isEmpty() && kuerzelVon(knopf->text()).isNull()
                && knopf->shortcut().isEmpty())
                funde << QStringLiteral("%1: button \"%2\" has no mnemonic").arg(beschreibe(w, fenster), knopf->text());
            continue;
        }
        const bool feld = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                          || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
                          || qobject_cast<QPlainTextEdit *>(w);
        QString text = beschriftung.value(w);
        // A field without a caption of its own that shares its row with the
        // control in front of it (a file name and its append choice, a check
        // box and the days it switches on, a checkable group and its first
        // field) is reached through that control: its mnemonic, then Tab.
        QWidget *davor = nullptr;
        int druecke = 1;
        if (text.isNull() && feld) {
            davor = teiltZeileMit(w, liste);
            if (auto *schalter = qobject_cast<QAbstractButton *>(davor)) {
                text = schalter->text();
                druecke = 2;
            } else if (auto *gruppe = qobject_cast<QGroupBox *>(davor)) {
                text = gruppe->title();
                druecke = 2;
            } else if (davor) {
                text = beschriftung.value(davor);
            }
        }
        if (text.isNull()) {
            if (feld)
                funde << QStringLiteral("%1: no caption with a mnemonic leads to it").arg(beschreibe(w, fenster));
            continue;
        }
        const QChar taste = kuerzelVon(text);
        if (taste.isNull()) {
            funde << QStringLiteral("%1: its caption \"%2\" has no mnemonic").arg(beschreibe(w, fenster), text);
            continue;
        }
        // A switch's mnemonic toggles it: twice leaves it as it was.
        for (int i = 0; i < druecke; ++i) {
            QWidget *vorher = QApplication::focusWidget() ? QApplication::focusWidget() : fenster;
            QTest::keyClick(vorher, taste.toLatin1(), Qt::AltModifier);
            if (auto *schalter = qobject_cast<QAbstractButton *>(davor))
                (void)QTest::qWaitFor([schalter]() { return !schalter->isDown(); });
        }
        if (davor && fokus() == davor)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (fokus() != w)
            funde << QStringLiteral("%1: Alt+%2 of its caption \"%3\"%4 does not reach it")
                         .arg(beschreibe(w, fenster), taste.toUpper(), ohneKuerzel(text),
                              davor ? QStringLiteral(" and Tab") : QString());
    }
    return funde;
}

QStringList unsichtbarerFokus(QWidget *fenster, QWidget *bereich)
{
    if (!bereich)
        bereich = fenster;
    verarbeiteEreignisse();
    QList<QWidget *> stopps;
    for (QWidget *w : ziele(fenster, bereich)) {
        if ((w->focusPolicy() & Qt::TabFocus) && !imWeb(w))
            stopps << w;
    }
    if (stopps.size() < 2)
        return {};
    QWidget *vorher = QApplication::focusWidget();
    // Walked with Tab as the user walks. Each stop as it looks while another
    // one has the focus, and as it looks at each press while it has it (a
    // label with links shows it at its first link).
    QHash<QWidget *, QImage> ohne;
    QHash<QWidget *, QList<QImage>> mit;
    stopps.first()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 2 * stopps.size() + 2; ++i) {
        verarbeiteEreignisse();
        QWidget *jetzt = QApplication::focusWidget();
        if (!jetzt)
            break;
        for (QWidget *w : qAsConst(stopps)) {
            if (w == jetzt)
                mit[w] << w->grab().toImage();
            else if (!ohne.contains(w) && stopps.contains(jetzt))
                ohne.insert(w, w->grab().toImage());
        }
        QTest::keyClick(jetzt, Qt::Key_Tab);
    }
    QStringList funde;
    for (QWidget *w : qAsConst(stopps)) {
        if (!ohne.contains(w) || !mit.contains(w))
            continue;
        const QList<QImage> bilder = mit.value(w);
        if (std::all_of(bilder.cbegin(), bilder.cend(), [&](const QImage &bild) { return bild == ohne.value(w); }))
            funde << QStringLiteral("%1: shows no focus when Tab reaches it").arg(beschreibe(w, fenster));
    }
    if (vorher)
        vorher->setFocus(Qt::OtherFocusReason);
    return funde;
}

QStringList tabFolge(QWidget *fenster, QWidget *start)
{
    verarbeiteEreignisse();
    if (start)
        start->setFocus(Qt::TabFocusReason);
    QWidget *anfang = fokus();
    QStringList folge;
    if (!anfang)
        return folge;
    const auto name = [](QWidget *w) {
        if (w->objectName().startsWith(QLatin1String("qt_")) && w->parentWidget())
            return w->parentWidget()->objectName();
        return w->objectName();
    };
    folge << name(anfang);
    const int runden = fenster->findChildren<QWidget *>().size();
    for (int i = 0; i < runden; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fenster, Qt::Key_Tab);
        QWidget *jetzt = fokus();
        if (!jetzt || jetzt == anfang)
            break;
        // A date field walks its day, month and year first.
        if (folge.last() != name(jetzt))
            folge << name(jetzt);
    }
    return folge;
}

QStringList fokusAusserhalbDerFelder(QWidget *fenster)
{
    verarbeiteEreignisse();
    QWidget *jetzt = fokus();
    if (jetzt && Tz::isEingabeFeld(jetzt))
        return {};
    // A window without a field (a report, a list to choose from) keeps the
    // keyboard where Qt puts it.
    QWidget *erstes = nullptr;
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        if (!w->focusProxy() && imFenster(w, fenster) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && Tz::isEingabeFeld(w)) {
            erstes = w;
            break;
        }
    }
    if (!erstes)
        return {};
    // A list or a scrolled area the user reads is a place for the keyboard
    // too; a tab bar, a button or nothing is not.
    if (jetzt && !qobject_cast<QTabBar *>(jetzt) && !qobject_cast<QAbstractButton *>(jetzt))
        return {};
    return {QStringLiteral("%1: the window opens with the focus on %2, in none of its fields (such as %3)")
                .arg(QLatin1String(fenster->metaObject()->className()),
                     jetzt ? beschreibe(jetzt, fenster) : QStringLiteral("nothing"), beschreibe(erstes, fenster))};
}

QStringList enterDruecktAnderenKnopf(QWidget *fenster)
{
    QStringList funde;
    if (!qobject_cast<QDialog *>(fenster))
        return funde;
    QPushButton *standard = nullptr;
    const QList<QPushButton *> knoepfe = fenster->findChildren<QPushButton *>();
    for (QPushButton *knopf : knoepfe) {
        if (imFenster(knopf, fenster) && knopf->isEnabled() && knopf->isDefault())
            standard = knopf;
    }
    if (!standard)
        return funde;
    for (QPushButton *knopf : knoepfe) {
        if (knopf == standard || !imFenster(knopf, fenster) || !knopf->isEnabled()
            || !(knopf->focusPolicy() & Qt::TabFocus) || knopf->autoDefault())
            continue;
        funde << QStringLiteral("%1: Enter on it presses \"%2\"")
                     .arg(beschreibe(knopf, fenster), ohneKuerzel(standard->text()));
    }
    return funde;
}

void setzeWieLabel(QTextDocument &dokument, const QLabel *label, int breite)
{
    dokument.setDefaultFont(label->font());
    QTextOption umbruch = dokument.defaultTextOption();
    umbruch.setWrapMode(QTextOption::WordWrap);
    dokument.setDefaultTextOption(umbruch);
    const bool reich = Qt::mightBeRichText(label->text()) ? label->textFormat() != Qt::PlainText
                                                          : label->textFormat() == Qt::RichText;
    if (reich)
        dokument.setHtml(label->text());
    else
        dokument.setPlainText(label->text());
    QTextFrameFormat rahmen = dokument.rootFrame()->frameFormat();
    rahmen.setMargin(0);
    dokument.rootFrame()->setFrameFormat(rahmen);
    dokument.setTextWidth(breite);
    dokument.size();
}

bool istPfadOderCode(const QString &text)
{
    static const QRegularExpression pfad(QStringLiteral("^(~?/|[A-Za-z]:[\\\\/]|\\\\\\\\|[a-z]+://)\\S"));
    static const QRegularExpression code(QStringLiteral("^[\\p{L}\\p{N}]+([-_./][\\p{L}\\p{N}]+)*$"));
    static const QRegularExpression ziffer(QStringLiteral("\\p{N}"));
    const QString t = text.trimmed();
    if (pfad.match(t).hasMatch())
        return true;
    return t.size() >= 4 && code.match(t).hasMatch() && ziffer.match(t).hasMatch();
}

QStringList abgeschnitteneTexte(QWidget *fenster)
{
    QStringList funde;
    const QList<QWidget *> alle = fenster->findChildren<QWidget *>();
    for (QWidget *w : alle) {
        if (!w->isVisible() || w->window() != fenster)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            pruefeLabel(label, fenster, funde);
        else if (auto *knopf = qobject_cast<QAbstractButton *>(w))
            pruefeKnopf(knopf, fenster, funde);
        else if (auto *gruppe = qobject_cast<QGroupBox *>(w))
            pruefeGruppe(gruppe, fenster, funde);
        else if (auto *leiste = qobject_cast<QTabBar *>(w))
            pruefeReiter(leiste, fenster, funde);
        else if (auto *kopf = qobject_cast<QHeaderView *>(w))
            pruefeKopf(kopf, fenster, funde);
        else if (auto *zeile = qobject_cast<QLineEdit *>(w)) {
            // The edit field of a combo box is looked at with the box.
            if (!qobject_cast<QComboBox *>(zeile->parentWidget()))
                pruefeZeile(zeile, fenster, funde);
        } else if (auto *auswahl = qobject_cast<QComboBox *>(w))
            pruefeAuswahl(auswahl, fenster, funde);
    }
    return funde;
}

QStringList zuGross(QWidget *fenster)
{
    QScreen *schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    const QRect frei = schirm->availableGeometry();
    const QRect rahmen = fenster->frameGeometry();
    if (rahmen.width() > frei.width() || rahmen.height() > frei.height())
        return {QStringLiteral("%1: window is %2×%3 px, the screen offers %4×%5 px")
                    .arg(QLatin1String(fenster->metaObject()->className()))
                    .arg(rahmen.width())
                    .arg(rahmen.height())
                    .arg(frei.width())
                    .arg(frei.height())};
    return {};
}

QStringList pruefe(QWidget *fenster)
{
    verarbeiteEreignisse();
    return zuGross(fenster) + abgeschnitteneTexte(fenster) + abgeschnitteneZellen(fenster)
           + abgeschnitteneListen(fenster) + grauerInhalt(fenster) + doppelteKuerzel(fenster) + drueckeKuerzel(fenster, geteilteTasten(kuerzelIn(fenster)));
}

QStringList waechst(QWidget *fenster, const std::function<void()> &fuelle)
{
    verarbeiteEreignisse();
    const QSize vorher = fenster->size();
    fuelle();
    verarbeiteEreignisse();
    const QSize nachher = fenster->size();
    if (nachher.width() > vorher.width() || nachher.height() > vorher.height())
        return {QStringLiteral("%1: window grew by itself from %2×%3 to %4×%5 px when its content changed")
                    .arg(QLatin1String(fenster->metaObject()->className()))
                    .arg(vorher.width())
                    .arg(vorher.height())
                    .arg(nachher.width())
                    .arg(nachher.height())};
    return {};
}

QString keinLaptopBildschirm()
{
    const QSize schirm = QGuiApplication::primaryScreen()->size();
    if (schirm == QSize(1366, 768))
        return QString();
    return QStringLiteral("the screen is %1×%2, not a laptop's 1366×768 (runtest: KORDO_TEST_BILDSCHIRM)")
        .arg(schirm.width())
        .arg(schirm.height());
}

void richteAnzeigeEin(const QStringList &kataloge)
{
    Tz::setFusionStyle();
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QLocale::setDefault(deutsch);
    for (const QString &katalog : kataloge)
        Tz::installTranslation(katalog, deutsch.language(), QDir(TestEnv::binaryDir() + QStringLiteral("/bin/translations")));
}

QString speichereBild(QWidget *fenster, const QString &name)
{
    const QString ordner = TestEnv::binaryDir() + QStringLiteral("/tests/fenster");
    if (!QDir().mkpath(ordner))
        return QString();
    const QString pfad = ordner + QLatin1Char('/') + name + QStringLiteral(".png");
    return fenster->grab().save(pfad) ? pfad : QString();
}

} // namespace FensterPruefung
