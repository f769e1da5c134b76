#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The list behind the number/name choosers of the import and filter screens
// (column values, formula placeholders): entries with a number and a few
// texts, of which a search shows those that match every typed word, best
// match first. Column 0 shows the number, column c the entry's text c - 1.
class NummerNamenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Eintrag {
        // Null until the entry is filled; such entries sort last.
        NummerNamenModel *model = nullptr;
        QStringList texte;
        QString suchText;
        QString suchTextKompakt;
        QColor farbe;
        int nummer = 0;
        int icon = 0;
        int iconSpalte = 0;
        int score = 0;
    };

    explicit NummerNamenModel(QObject *parent = nullptr);
    ~NummerNamenModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 1 to 10 sorts by that column's text, -1 by the search rank, any
    // other column by the number; order 0 ascending, 1 descending.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setHeaderTexts(const QStringList &captions);
    void setEintragAnzahl(int anzahl);
    int getEintragAnzahl() const { return int(m_eintraege.size()); }
    void setEintrag(int eintrag, int nummer, const QColor &farbe, const QStringList &texte, int icon = 0,
                    int iconSpalte = 0);
    void clear() { setEintragAnzahl(0); }

    void setSuchText(const QString &text);
    QString getSuchText() const { return m_suchText; }
    int getBesteNummer() const { return m_besteNummer; }

    void setNummernAusgeblendet(bool ausgeblendet) { m_nummernAusgeblendet = ausgeblendet; }
    bool isNummernAusgeblendet() const { return m_nummernAusgeblendet; }

    int getNummer(const QModelIndex &index) const;
    int getRowOfNummer(int nummer) const;
    int getSortSpalte() const { return m_sortSpalte; }
    int getSortReihenfolge() const { return m_sortReihenfolge; }

    // The text as the search compares it: "ß" as "ss", only letters, digits,
    // umlauts, "&", "@", round brackets and blanks, in lower case.
    static QString normalisiereSuchText(const QString &text);

private:
    const Eintrag *getEintrag(const QModelIndex &index) const;
    int bewerte(const QString &wort, const Eintrag &eintrag) const;
    void sortiere(int column, int order);
    // Views keep selections and the current cell as persistent indexes; they
    // follow their entries through a layout change, or become invalid when
    // their entry is no longer shown. Taken after layoutAboutToBeChanged.
    struct PersistenteIndexe {
        QModelIndexList indexe;
        QList<int> eintraege;
    };
    PersistenteIndexe merkePersistenteIndexe() const;
    void aktualisierePersistenteIndexe(const PersistenteIndexe &vorher);

    std::vector<std::unique_ptr<Eintrag>> m_eintraege;
    std::vector<Eintrag *> m_angezeigt;
    QList<int> m_spaltenAusrichtung;
    QString m_suchText;
    QStringList m_captions;
    int m_besteNummer = -1;
    int m_iconHoehe = 16;
    bool m_nummernAusgeblendet = false;
    int m_sortSpalte = 0;
    int m_sortReihenfolge = 0;
};
