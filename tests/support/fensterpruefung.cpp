#include "tests/support/fensterpruefung.h"

#include "tests/support/testenv.h"
#include "utils/tzprogram.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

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
    if (!reich) {
        // A word that cannot be broken (a path, a code) runs out of the label.
        const QStringList woerter = sichtbar.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &wort : woerter) {
            const int noetig = label->fontMetrics().horizontalAdvance(wort);
            if (noetig > raum + 1) {
                funde << QStringLiteral("%1: word \"%2\" of a wrapped text needs %3 px width, has %4 px")
                             .arg(beschreibe(label, fenster), kurz(wort))
                             .arg(noetig)
                             .arg(raum);
                return;
            }
        }
    }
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
    const QString text = auswahl->currentText();
    if (text.contains(Auslassung) || !istPfadOderCode(text))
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

} // namespace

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
    return zuGross(fenster) + abgeschnitteneTexte(fenster);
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
