#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;
class QUrl;

// Caption and value rows of the detail panels (documents, articles, stock):
// all captions share one column width and all values line up beside them.
// Values often come from the server; they are shown as text, never read as
// markup, and the only links in them are the web addresses made into links
// here, which open in the system's browser.
class WidSpaltenLabels : public QWidget
{
    Q_OBJECT

public:
    explicit WidSpaltenLabels(QWidget *parent = nullptr);
    ~WidSpaltenLabels() override;

    int addRow(const QString &caption, const QString &value, bool nurCaptionWennLeer = false, int icon = 0,
               const QString &extraText = QString());
    void addRows(const QList<QPair<QString, QString>> &zeilen, bool nurCaptionWennLeer = false);
    void setRows(const QList<QPair<QString, QString>> &zeilen, bool nurCaptionWennLeer = false);
    int addSpacerRow(int hoehe);

    void setRow(int row, const QString &caption, const QString &value, bool doppelpunkt = true,
                const QString &extraText = QString());
    void setValueText(int row, const QString &text);
    // For values whose markup the caller built itself from escaped parts,
    // such as a tracking number linked with Tz::getHtmlLink. The links are
    // checked like every other link when they are clicked.
    void setValueHtml(int row, const QString &html);
    void setExtraText(int row, const QString &text);
    void setRowIcon(int row, int icon);

    void hideRow(int row);
    void showRow(int row);
    bool isRowHidden(int row) const { return m_versteckteZeilen.contains(row); }
    void clear();

    int rowCount() const { return m_zeilen.size(); }
    bool isEmpty() const { return m_zeilen.isEmpty(); }
    QList<QLabel *> getAllLabels() const;
    QFont getLabelFont() const;

    // Caption, icon, value and extra label of a row; null for a row that does
    // not exist and for the parts a caption-only row lacks.
    QLabel *getCaptionLabel(int row) const;
    QLabel *getIconLabel(int row) const;
    QLabel *getValueLabel(int row) const;
    QLabel *getExtraLabel(int row) const;

    void setLinkifyUrls(bool linkify) { m_linkifyUrls = linkify; }
    void setTextSelectable(bool captions, bool values);
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    void setValueAlignment(Qt::Alignment alignment);

    // Only web and mail addresses are opened; a value could otherwise point
    // the browser at local files or start other programs.
    static bool isLinkErlaubt(const QUrl &url);

private slots:
    void slotLinkActivated(const QString &link);

private:
    struct Zeile {
        QLabel *caption = nullptr;
        QLabel *icon = nullptr;
        QLabel *value = nullptr;
        QLabel *extra = nullptr;
        int iconWert = 0;
    };

    QLabel *neuesLabel();
    void ensureRow(int row);
    void setValueLabelText(int row, const QString &html);

    QGridLayout *m_grid = nullptr;
    QVector<Zeile> m_zeilen;
    QSet<int> m_versteckteZeilen;
    Qt::Alignment m_valueAlignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_captionsSelectable = false;
    bool m_valuesSelectable = false;
    bool m_wordWrap = false;
    bool m_linkifyUrls = true;
};
