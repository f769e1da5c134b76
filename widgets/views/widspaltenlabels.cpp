/*
 * Lays out rows of up to four labels in a grid and fills them by row number. A new row is created
 * empty, stored in m_zeilen, then filled by the same setters that change it later. Those setters
 * first create the rows missing up to their number, so callers may fill rows in any order. Plain
 * and ready-made HTML values meet in setValueLabelText, which also settles focus and visibility.
 * Hidden row numbers are kept apart from the labels, and a clicked link comes back to this widget,
 * which decides whether to open it.
 */
#include "widgets/views/widspaltenlabels.h"

#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tzweb.h"
#include "utils/tzwidgetutils.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

WidSpaltenLabels::WidSpaltenLabels(QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formlayout"));
    // The style's spacing stays between the columns; rows sit close together.
    const int spacing = form->horizontalSpacing();
    form->setContentsMargins(0, 0, 0, 0);
    // Overwrites the horizontal and the vertical spacing alike, so the style's value has to be
    // read before this.
    form->setSpacing(0);

    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gridlayout"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(0);
    m_grid->setHorizontalSpacing(spacing);
    // The grid is created without a parent; the form layout takes ownership of it here.
    form->addRow(m_grid);
}

WidSpaltenLabels::~WidSpaltenLabels() = default;

// The label belongs to this widget, so it is freed with it unless clear deletes it earlier. The
// alignment is just a start value that addRow replaces for icons and values.
QLabel *WidSpaltenLabels::neuesLabel()
{
    auto *label = new QLabel(this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Appends a row and returns its number, which is the row count before the call. An empty value
// with nurCaptionWennLeer gives a caption-only row whose other three labels stay null for good.
// Caption "Lager" with an empty value thus shows as "Lager" across the row, but as "Lager:" in the
// caption column if the flag is false.
int WidSpaltenLabels::addRow(const QString &caption, const QString &value, bool nurCaptionWennLeer, int icon,
                             const QString &extraText)
{
    const int row = m_zeilen.size();
    Zeile zeile;
    zeile.caption = neuesLabel();
    // Captions can be names from the server (branches, suppliers): plain text.
    zeile.caption->setTextFormat(Qt::PlainText);
    // The selection and wrap settings are read while a row is made; changing them later leaves
    // existing rows as they are.
    if (m_captionsSelectable)
        zeile.caption->setTextInteractionFlags(zeile.caption->textInteractionFlags() | Qt::TextSelectableByMouse);

    const bool nurCaption = value.isEmpty() && nurCaptionWennLeer;
    if (!nurCaption) {
        zeile.icon = neuesLabel();
        zeile.icon->setAlignment(Qt::AlignCenter);

        zeile.value = neuesLabel();
        zeile.value->setTextFormat(Qt::RichText);
        zeile.value->setAlignment(m_valueAlignment);
        zeile.value->setWordWrap(m_wordWrap);
        Qt::TextInteractionFlags flags = zeile.value->textInteractionFlags();
        if (m_valuesSelectable)
            flags |= Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
        flags |= Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
        zeile.value->setTextInteractionFlags(flags);
        // The stretch gives spare width to the value column. A fresh policy knows nothing of
        // height for width, so that flag is carried over from the label, where word wrap needs it.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(zeile.value->sizePolicy().hasHeightForWidth());
        zeile.value->setSizePolicy(policy);
        // Links are opened here, after a look at their scheme, never by the
        // label itself.
        zeile.value->setOpenExternalLinks(false);
        connect(zeile.value, &QLabel::linkActivated, this, &WidSpaltenLabels::slotLinkActivated);

        zeile.extra = neuesLabel();
        zeile.extra->setTextFormat(Qt::PlainText);
        zeile.extra->setWordWrap(m_wordWrap);
    }

    // A caption on its own spans columns 0 to 3 instead of sitting in the caption column.
    m_grid->addWidget(zeile.caption, row, 0, 1, nurCaption ? 4 : 1, Qt::AlignTop);
    if (!nurCaption) {
        m_grid->addWidget(zeile.icon, row, 1, Qt::AlignTop);
        m_grid->addWidget(zeile.value, row, 2, Qt::AlignTop);
        m_grid->addWidget(zeile.extra, row, 3, Qt::AlignTop);
    }
    // The caption shows even in a hidden row's place; a widget already on
    // screen does not show new children by itself.
    zeile.caption->show();
    // Must come before setRow and setRowIcon: both call ensureRow, which would find the row
    // missing and call addRow again without end.
    m_zeilen.append(zeile);

    setRow(row, caption, value, !nurCaption, extraText);
    setRowIcon(row, icon);
    // The surrounding layouts keep this list's old size until told; a window
    // filled before it is first shown would open too small for its rows.
    updateGeometry();
    return row;
}

void WidSpaltenLabels::addRows(const QList<QPair<QString, QString>> &zeilen, bool nurCaptionWennLeer)
{
    for (const auto &zeile : zeilen)
        addRow(zeile.first, zeile.second, nurCaptionWennLeer, 0, QString());
}

// Row numbers start again at 0, so numbers kept from the old rows now mean the new ones.
void WidSpaltenLabels::setRows(const QList<QPair<QString, QString>> &zeilen, bool nurCaptionWennLeer)
{
    clear();
    addRows(zeilen, nurCaptionWennLeer);
}

// An empty caption-only row of fixed height. It takes a row number and counts in rowCount like the
// others.
int WidSpaltenLabels::addSpacerRow(int hoehe)
{
    const int row = addRow(QString(), QString(), true, 0, QString());
    const Zeile &zeile = m_zeilen.at(row);
    for (QLabel *label : {zeile.caption, zeile.icon, zeile.value, zeile.extra}) {
        if (label)
            label->setFixedHeight(hoehe);
    }
    return row;
}

// Makes sure that rows 0 to row exist: with two rows present, ensureRow(4) adds rows 2, 3 and 4.
// The fillers get all four labels, so that a value, icon or extra text can still be set on them.
void WidSpaltenLabels::ensureRow(int row)
{
    while (m_zeilen.size() <= row)
        addRow(QString(), QString(), false, 0, QString());
}

// Replaces caption, value and extra text but leaves the icon alone. A colon is added if there is a
// value or doppelpunkt asks for it: "Preis" becomes "Preis:", while "Preis:" and an empty caption
// stay unchanged.
void WidSpaltenLabels::setRow(int row, const QString &caption, const QString &value, bool doppelpunkt,
                              const QString &extraText)
{
    if (row < 0)
        return;
    ensureRow(row);
    QString text = caption;
    if ((!value.isEmpty() || doppelpunkt) && !text.isEmpty() && !text.endsWith(QLatin1Char(':')))
        text += QLatin1Char(':');
    m_zeilen.at(row).caption->setText(text);
    setValueText(row, value);
    setExtraText(row, extraText);
}

// The value label reads rich text, so plain text is converted first. The linkify setting is read
// on each call and so affects only texts set afterwards.
void WidSpaltenLabels::setValueText(int row, const QString &text)
{
    if (row < 0)
        return;
    ensureRow(row);
    setValueLabelText(row, Tz::plainTextToHtml(text, m_linkifyUrls));
}

void WidSpaltenLabels::setValueHtml(int row, const QString &html)
{
    if (row < 0)
        return;
    ensureRow(row);
    setValueLabelText(row, html);
}

void WidSpaltenLabels::setValueLabelText(int row, const QString &html)
{
    // Null in a caption-only row, where the text is dropped.
    QLabel *label = m_zeilen.at(row).value;
    if (!label)
        return;
    label->setText(html);
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByMouse);
    // A stop of Tab only where a key acts there: a link to open, or text to
    // select. A plain value would take the focus without showing it, and no
    // key would do anything (the flags alone make every value a stop).
    const bool tastatur = (label->textInteractionFlags() & Qt::TextSelectableByKeyboard)
                          || html.contains(QLatin1String("<a "), Qt::CaseInsensitive);
    // Set after the interaction flags, because QLabel picks a focus policy of its own when those
    // change.
    label->setFocusPolicy(tastatur ? Qt::StrongFocus : Qt::ClickFocus);
    // An empty value is hidden, and a hidden row stays hidden when its text changes. The text is
    // stored either way, so showRow can decide from it later.
    label->setVisible(!m_versteckteZeilen.contains(row) && !html.isEmpty());
}

void WidSpaltenLabels::setExtraText(int row, const QString &text)
{
    if (row < 0)
        return;
    ensureRow(row);
    QLabel *label = m_zeilen.at(row).extra;
    if (!label)
        return;
    label->setText(text);
    label->setVisible(!m_versteckteZeilen.contains(row) && !text.isEmpty());
}

// Icon 0 means no icon. The label is also hidden when the lookup yields a null pixmap, so no empty
// picture is shown.
void WidSpaltenLabels::setRowIcon(int row, int icon)
{
    if (row < 0)
        return;
    ensureRow(row);
    // Taken only after ensureRow, since appending rows can move the vector's contents and leave an
    // earlier reference dangling.
    Zeile &zeile = m_zeilen[row];
    zeile.iconWert = icon;
    if (!zeile.icon)
        return;
    const QPixmap pixmap = icon != 0 ? Tz::getPixmap(icon, Tz::getIconSize(zeile.icon)) : QPixmap();
    zeile.icon->setPixmap(pixmap);
    zeile.icon->setVisible(!m_versteckteZeilen.contains(row) && !pixmap.isNull());
}

void WidSpaltenLabels::hideRow(int row)
{
    if (row < 0)
        return;
    // Remembered for rows made later as well, like the rows after a clear.
    m_versteckteZeilen.insert(row);
    if (row >= m_zeilen.size())
        return;
    const Zeile &zeile = m_zeilen.at(row);
    for (QLabel *label : {zeile.caption, zeile.icon, zeile.value, zeile.extra}) {
        if (label)
            label->hide();
    }
    updateGeometry();
}

// Forgets the number even if the row does not exist yet. In an existing row only the parts with
// content come back: a row with a value but no icon shows its caption and value, and the icon
// label stays hidden.
void WidSpaltenLabels::showRow(int row)
{
    m_versteckteZeilen.remove(row);
    if (row < 0 || row >= m_zeilen.size())
        return;
    const Zeile &zeile = m_zeilen.at(row);
    zeile.caption->show();
    if (zeile.icon)
        zeile.icon->setVisible(!zeile.icon->pixmap(Qt::ReturnByValue).isNull());
    if (zeile.value)
        zeile.value->setVisible(!zeile.value->text().isEmpty());
    if (zeile.extra)
        zeile.extra->setVisible(!zeile.extra->text().isEmpty());
    updateGeometry();
}

// Deletes the labels at once, so pointers obtained from the label getters are invalid afterwards.
// Deleted widgets leave the grid by themselves. The hidden row numbers and the display settings
// are kept.
void WidSpaltenLabels::clear()
{
    for (const Zeile &zeile : qAsConst(m_zeilen)) {
        delete zeile.caption;
        delete zeile.icon;
        delete zeile.value;
        delete zeile.extra;
    }
    m_zeilen.clear();
    updateGeometry();
}

// Goes row by row in the order caption, icon, value, extra, hidden labels included. A caption-only
// row adds one entry instead of four, so a position in the list does not give the row number.
QList<QLabel *> WidSpaltenLabels::getAllLabels() const
{
    QList<QLabel *> labels;
    for (const Zeile &zeile : m_zeilen) {
        for (QLabel *label : {zeile.caption, zeile.icon, zeile.value, zeile.extra}) {
            if (label)
                labels.append(label);
        }
    }
    return labels;
}

QFont WidSpaltenLabels::getLabelFont() const
{
    if (!m_zeilen.isEmpty())
        return m_zeilen.first().caption->font();
    // A label takes its font from this widget, the same as a row's label would.
    QLabel probe(const_cast<WidSpaltenLabels *>(this));
    return probe.font();
}

QLabel *WidSpaltenLabels::getCaptionLabel(int row) const
{
    return row >= 0 && row < m_zeilen.size() ? m_zeilen.at(row).caption : nullptr;
}

QLabel *WidSpaltenLabels::getIconLabel(int row) const
{
    return row >= 0 && row < m_zeilen.size() ? m_zeilen.at(row).icon : nullptr;
}

QLabel *WidSpaltenLabels::getValueLabel(int row) const
{
    return row >= 0 && row < m_zeilen.size() ? m_zeilen.at(row).value : nullptr;
}

QLabel *WidSpaltenLabels::getExtraLabel(int row) const
{
    return row >= 0 && row < m_zeilen.size() ? m_zeilen.at(row).extra : nullptr;
}

// Takes effect for rows added afterwards, so call it before filling the list.
void WidSpaltenLabels::setTextSelectable(bool captions, bool values)
{
    m_captionsSelectable = captions;
    m_valuesSelectable = values;
}

// Unlike the selection and wrap settings, this also changes the rows that already exist.
void WidSpaltenLabels::setValueAlignment(Qt::Alignment alignment)
{
    m_valueAlignment = alignment;
    for (const Zeile &zeile : qAsConst(m_zeilen)) {
        if (zeile.value)
            zeile.value->setAlignment(alignment | Qt::AlignTop);
    }
}

bool WidSpaltenLabels::isLinkErlaubt(const QUrl &url)
{
    if (Tz::isWebUrl(url))
        return true;
    // In a mailto link the address is the path, so "mailto:" and "mailto:?subject=Hallo" are both
    // refused for their empty path.
    return url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
           && !url.path().isEmpty();
}

// Every value label reports its clicked links here, whether the link was made from plain text or
// came with the caller's HTML. A refused link is only logged.
void WidSpaltenLabels::slotLinkActivated(const QString &link)
{
    const QUrl url(link);
    if (!isLinkErlaubt(url)) {
        Tz::logWarning(QStringLiteral("void WidSpaltenLabels::slotLinkActivated(const QString &)"),
                       QStringLiteral("Link wird nicht geöffnet"), Tz::getLogUrl(url));
        return;
    }
    QDesktopServices::openUrl(url);
}
