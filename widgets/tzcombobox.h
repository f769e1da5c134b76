#pragma once

#include <QComboBox>
#include <QLabel>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QFrame;
class QLineEdit;
class TzTable;
class TzComboBox;

// Watches the popup of a TzComboBox: keys typed into its search line move
// through the list (and still reach the line edit), and a popup that closes
// by itself, for example after a click outside, is taken down properly.
class TzComboBoxPopUpEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit TzComboBoxPopUpEventFilter(TzComboBox *combo);
    ~TzComboBoxPopUpEventFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TzComboBox *m_combo;
};

// The library's combo box. Callers fill and query it by an integer item enum
// of their own (a catalogue id, an enumeration value, a list index), never by
// row. Its drop-down is a TzTable over the combo's own model, with a full-text
// search line once the list is long, a hint for the row under the mouse,
// separators, group headings, and items that stay selectable in code but are
// not offered in the popup.
class TzComboBox : public QComboBox
{
    Q_OBJECT

    friend class TzComboBoxPopUpEventFilter;

public:
    // Reserved item enums of marker rows.
    enum : int {
        ItemEnumUeberschrift = -1000000,
        ItemEnumPlatzhalter = -999999,
        ItemEnumTrenner = -999998
    };

    // Columns of the popup table's model.
    enum Spalte : int {
        SpalteText = 0,
        SpalteItemEnum = 1,
        SpalteHinweis = 2,
        SpalteTextKopie = 3,
        SpalteSuchText = 4,
        SpaltenAnzahl = 5
    };

    explicit TzComboBox(QWidget *parent = nullptr);
    ~TzComboBox() override;

    // Flag 1 keeps the item out of the popup.
    void addItem(const QString &text, int itemEnum, const QString &hinweis = QString(), int flag = 0);
    void addIconItem(int icon, const QString &text, int itemEnum, const QString &hinweis = QString(), int flag = 0);
    void addPixmapItem(const QPixmap &pixmap, const QString &cacheKey, const QString &text, int itemEnum,
                       const QString &hinweis = QString(), int flag = 0);
    // The item enum of each text is its index in the list.
    void addItems(const QStringList &texte);
    void insertSeparator(int row);
    void updateItem(const QString &text, int itemEnum, const QString &hinweis = QString(), int flag = 0);
    void removeItemEnum(int itemEnum);
    // An empty set empties the combo.
    void retainItemEnums(const QSet<int> &itemEnums);

    int currentItemEnum(int standard = -1) const;
    bool hasCurrentItem() const;
    bool containsItemEnum(int itemEnum) const;
    int getRowOfItemEnum(int itemEnum) const;
    QString getItemText(int itemEnum) const;
    bool hasItemPixmap(int itemEnum) const;
    // Without headings and separators.
    QList<int> getItemEnums() const;
    QList<int> getSelectableItemEnums() const;
    int getRowHeight() const;

    bool setCurrentItemEnum(int itemEnum);
    bool setCurrentItemText(const QString &text);
    void setItemBold(int itemEnum, bool bold);
    void setItemPixmap(int itemEnum, const QPixmap &pixmap, const QString &cacheKey = QString());
    void setItemSuchText(int itemEnum, const QString &text);
    void setRowHeight(int height);
    void setWheelEnabled(bool enabled);

    // The hint of a row in a tool-tip label beside the popup.
    void showItemHinweis(int row, const QPoint &globalPos);

    // The popup's parts, for screens that need to look into the open list.
    TzTable *getPopupTable() const { return m_table; }
    QWidget *getPopup() const { return m_popup; }
    QLineEdit *getSuchZeile() const { return m_suchZeile; }
    QFrame *getKeinTrefferFrame() const { return m_keinTrefferFrame; }
    QLabel *getHinweisLabel() const { return m_hinweisLabel; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void itemEnumActivated(int itemenum);
    void currentItemEnumChanged(int itemenum);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void slotMouseOverIndex(QModelIndex index);
    void slotVolltextSuche(QString text);
    void slotPoupUpItemActivated(QModelIndex index);
    void slotComboItemActivated(int index);
    void slotCurrentIndexChanged(int index);

private:
    int itemEnumOfRow(int row) const;
    bool isMarker(int row) const;
    // Appends an empty row and fills it before the combo hears of it, so that
    // a first row made current by Qt is announced with its real enum.
    int appendRow(const QString &text, int itemEnum, const QString &hinweis, int flag);
    void makeRowCurrent(int row);
    void refreshCurrent(int row);
    void adjustPopupSize();
    void updateMarkerRows();
    void deleteHinweisLabel();
    // Keys of the search line: Return picks, arrows and pages move.
    void handleSuchTaste(int key);
    void moveToRow(int row);

    QWidget *m_popup = nullptr;
    QFrame *m_keinTrefferFrame = nullptr;
    QLineEdit *m_suchZeile = nullptr;
    TzTable *m_table = nullptr;
    bool m_wheelEnabled = false;
    QPointer<QLabel> m_hinweisLabel;
    QSet<int> m_popupVersteckt;
    QSet<int> m_fuerPopupVersteckteZeilen;
    TzComboBoxPopUpEventFilter *m_eventFilter = nullptr;
};
