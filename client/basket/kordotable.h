#pragma once

#include "widgets/views/tztable.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStyleOptionViewItem>

#include <optional>

// The client's own table: the article table of the request tab and every
// table of document lines build on it. Long texts wrap, the rows scroll by
// pixel so that tall text rows stay readable, and the columns keep to the
// visible width where they can, so that a clerk sees a whole line without
// scrolling sideways: when the fitted columns are wider than the visible
// area, first the stretch column (the description) gives up the excess, down
// to a readable minimum; then column captions wider than their cells break
// into two lines, those that win the most room first; room won back goes to
// the stretch column again; last, columns named as secondary give way. A
// cell whose text its column cuts shows the whole text as its tooltip. Widths the user fixed for a column are never touched.
class KordoTable : public TzTable
{
    Q_OBJECT

public:
    // The stretch column is never narrowed below this width, nor below its
    // caption on one line.
    static constexpr int MinStretchBreite = 100;

    explicit KordoTable(QWidget *parent = nullptr);
    ~KordoTable() override;

    // -1: no stretch column.
    void setStretchSpalte(int spalte);
    int getStretchSpalte() const { return m_stretchSpalte; }

    // The columns a clerk does not check a line by (references, dates,
    // states), in the order they give way when the columns still do not fit
    // after the steps above and giving way makes them fit: each down to its
    // caption, its cut texts shortened with "…" and whole in their tooltips.
    // Where the whole line cannot fit, those before the last of the other
    // columns give way so that the other columns fit the view together; the
    // table scrolls sideways for those behind it, which keep their texts.
    void setNebenSpalten(const QList<int> &spalten);

    // The two lines a caption breaks into when its column needs the room,
    // separated by "\n". Without one, a caption breaks at the hyphen or
    // blank nearest its middle; a caption of one word without a given form
    // stays on one line.
    void setKopfUmbruch(int spalte, const QString &zweiZeilen);
    // The caption as the header shows it now: on one line or on two.
    QString getKopfText(int spalte) const;
    bool isKopfUmgebrochen(int spalte) const;

    // Fits the column as the table library does, its caption on one line,
    // and keeps that width as what the column asks for.
    void adjustColumn(int column, int mode) override;
    // Fits the columns as the table library does, then keeps them to the
    // visible width as described above. A narrower table is left as it is.
    void adjustAllColumns(int mode = 0, int exceptColumn = -1) override;
    // Widens the shown columns to the contents of these rows, never narrows
    // them, then keeps them to the visible width as above. A table that
    // grows by a row fits that row alone instead of measuring every row
    // again; cells that span several columns are left out.
    void adjustColumnsToRows(const QList<int> &rows);
    // Takes these rows out. The columns keep the widths they asked for, as
    // no text grew; what the texts need is measured again only in a column
    // whose widest text stood in a row taken out.
    void entferneZeilen(const QList<int> &rows);
    // Keeps the shown columns to the visible width, from the widths they
    // asked for when last measured; runs by itself after a fit, when the
    // view changes its width and when columns are shown or hidden.
    void applySpaltenRegel();

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Once the caller's changes are done.
    void planeSpaltenRegel();
    // The width the columns may take without a horizontal scroll bar, with
    // room for the vertical one when the rows need it.
    int getVerfuegbareBreite() const;
    QString getZweiZeilen(int spalte) const;
    // The width the header needs for the caption text.
    int getKopfBreite(int spalte, const QString &text) const;
    // Plain cell texts already measured in one pass over a column, by
    // weight: the lines of a long basket repeat the same few quantities,
    // prices and names, and shaping each text again was most of the pass.
    // What the view's style gives every cell alike is asked for once.
    struct TextBreiten {
        QHash<QString, int> normal;
        QHash<QString, int> fett;
        std::optional<QStyleOptionViewItem> ansicht;
        int rand = -1;
        // The table's own model shows each cell's text as it is: it is read
        // from the cell without the model's detour through a QVariant.
        bool eigenesModell = false;
    };
    // The width the cell needs for its text (and button or picture).
    int getZellenBreite(int zeile, int spalte, TextBreiten *gemessen = nullptr) const;
    // A plain cell of that text width with the delegate's margins (rand,
    // when known) and picture.
    int getZellenRand(const TzItem *item, int textBreite, int rand = -1) const;
    // The widths the cells of all rows need in these columns, as last
    // measured; the columns not measured yet are measured together in one
    // pass over the rows, which visits each row once instead of once per
    // column.
    void messeInhalte(const QList<int> &spalten);
    // As last measured (messeInhalte), else measured now.
    int getInhaltsBreite(int spalte);
    void setKopfZeilen(int spalte, bool zweiZeilen);
    void setEigeneBreite(int spalte, int breite);
    // What the column rule decides of the table's look: every column's
    // width and place, captions, where the cells and headers stand.
    struct SpaltenBild {
        QVector<int> breiten;
        QVector<int> positionen;
        QStringList koepfe;
        QRect flaeche;
        QRect kopf;
        QRect zeilenKopf;
        bool operator==(const SpaltenBild &o) const
        {
            return breiten == o.breiten && positionen == o.positionen && koepfe == o.koepfe && flaeche == o.flaeche
                && kopf == o.kopf && zeilenKopf == o.zeilenKopf;
        }
        bool operator!=(const SpaltenBild &o) const { return !(*this == o); }
    };
    SpaltenBild getSpaltenBild() const;
    bool isRegelSpalte(int spalte) const;

    int m_stretchSpalte = -1;
    // Per column the width its contents and caption on one line ask for,
    // as last measured (or as the user dragged it).
    QHash<int, int> m_natuerlich;
    // Per column the width its texts need, measured when first asked for.
    QHash<int, int> m_inhalt;
    QMap<int, QString> m_kopfUmbrueche;
    QList<int> m_nebenSpalten;
    int m_regelBreite = -1;
    bool m_inRegel = false;
    bool m_setztBreite = false;
    bool m_regelAusstehend = false;
};
