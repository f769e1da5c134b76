#pragma once

#include "client/basket/kordotable.h"
#include "protocol/model/pelmoraposition.h"

#include <QHash>
#include <QList>
#include <QVariant>

// The table of document lines: the detail panel of the document tabs, the
// deposit-parts and returns tabs and the position choice dialog show their
// lines here. The table keeps its own copy of the lines and remembers for
// each line the row record that shows it, never the row number, so sorting
// and filtering the rows cannot mix lines up. Text lines and lines not yet
// stored on the server all carry the line id 0, so the id in the hidden
// first column cannot tell their rows apart. The table kind
// adapts the visible columns to the place of use. Two cell actions belong to
// the table itself: typing a return quantity, checked against the line, and
// the catalogue button of lines that carry a catalogue data supplier.
class KordoPositionsTable : public KordoTable
{
    Q_OBJECT

public:
    enum Spalte : int {
        SpPositionsId = 0,
        SpArtikelId = 1,
        SpArtikelnummer = 2,
        SpHersteller = 3,
        SpBeschreibung = 4,
        SpMenge = 5,
        SpOffeneMenge = 6,
        SpRueckgabemenge = 7,
        SpStatus = 8,
        SpListenpreis = 9,
        SpRabatt = 10,
        SpEinzelpreis = 11,
        SpNetto = 12,
        SpMwst = 13,
        SpBrutto = 14,
        SpEinlagerungsgebuehr = 15,
        SpZusatzWaehrung = 16,
        SpAuftrag = 17,
        SpLiefertag = 18,
        SpLieferschein = 19,
        SpRechnung = 20,
        SpAnzahl = 21
    };

    // Where the table is used; each kind hides or shows its columns.
    enum TabellenTyp : int {
        TypAuftrag = 0,
        TypAngebot = 1,
        TypLieferschein = 2,
        TypRechnung = 3,
        TypPfandteile = 4,
        TypRueckgaben = 5,
        TypPositionsAuswahl = 6
    };

    explicit KordoPositionsTable(QWidget *parent = nullptr);
    ~KordoPositionsTable() override;

    // Stores the kind and applies its column rule. The rules only hide or
    // show the columns they name; kinds outside 0 to 6 change no column.
    void setTabellenTyp(int typ);
    int getTabellenTyp() const { return m_tabellenTyp; }

    // Replaces the table's lines and rows; the first row becomes current.
    void setPositionen(const QList<PelmoraPosition> &positionen);
    // Emptying the table forgets its lines too: a closed document of many
    // lines is not kept behind an empty table.
    void setRowCount(int rows) override;
    // A line stored on the server that is already listed is not added again.
    void addPosition(const PelmoraPosition &position);
    // The first added row becomes current.
    void addPositionen(const QList<PelmoraPosition> &positionen);
    // Removes each listed line and the first row that carries its id.
    void removePositionen(const QList<PelmoraPosition> &positionen);
    // Puts the line in place of the listed one with the same id and shows it
    // in that line's row; false when no such line is listed.
    bool updatePosition(const PelmoraPosition &position);

    QList<PelmoraPosition> getPositionen() const { return m_positionen; }
    int getPositionsID(int row) const;
    // The lines of the selected rows, in row order; only lines stored on the
    // server, so rows without a listed line and unsaved lines give nothing.
    QList<PelmoraPosition> getMarkiertePositionen() const;
    // The first row of a line with the same id becomes current.
    void selectPosition(const PelmoraPosition &position);
    void setCurrentRow(int row);
    // The listed line of the row, or null.
    const PelmoraPosition *getPosition(int row) const;

    // A return quantity as typed into a cell or handed over as a number; a
    // quantity without a unit word is meant in the line's own unit.
    static Menge leseRueckgabemenge(const QVariant &inhalt, const PelmoraPosition &position);
    // Reads a typed return quantity and checks it against the line: the
    // message to show, empty when the quantity (in menge) may be taken. A
    // text that is no quantity ("2,5,") is refused before it is read.
    static QString pruefeRueckgabemenge(const QVariant &inhalt, const PelmoraPosition &position, Menge *menge);

    // Fills one row from the line.
    void setZeile(int row, const PelmoraPosition &position);

    // What is known of an earlier send of a line whose outcome the client
    // did not learn (a credit note the clerk may be about to file again):
    // an icon before the line's article number, and the whole account as
    // the tooltip of the line's row. A mark, not a column: the lines keep
    // every column they show.
    struct VersandHinweis
    {
        int icon = 0;
        QString erklaerung;
    };
    // Replaces the notes, by line id.
    void setVersandHinweise(const QHash<int, VersandHinweis> &hinweise);
    // The note of the row's line; empty when it has none.
    VersandHinweis getVersandHinweis(int row) const;

    // Price, discount and extra-currency columns after the display settings;
    // called again by the owners when the settings changed.
    void updatePreisSpalten();
    // The net and gross total columns in the colours of the totals panel.
    void setSummenFarben();

protected:
    bool viewportEvent(QEvent *event) override;

protected slots:
    void slotContentChanged(int row, int col, QVariant content);
    // The catalogue button of a line: looks the line's article up in the
    // catalogue by its maker's number and data supplier and shows it in the
    // article information dialog, with the dealer's prices and stock asked
    // for through the main window. Returns when the dialog is closed.
    void slotButtonClicked(int row, int col);

private:
    int findeListenIndex(int row) const;
    // The model record of a row: it moves with the row when the table sorts.
    int getZeilenSchluessel(int row) const;
    int findeZeile(int zeilenSchluessel) const;
    PelmoraPosition *getPositionVeraenderbar(int row);
    int findePosition(const PelmoraPosition &position) const;
    bool fuegeHinzu(const PelmoraPosition &position);
    void updateOptionaleSpalten();
    void setLeer(int row, int column);
    void setVersandZelle(int row, const PelmoraPosition &position);

    int m_tabellenTyp = TypPositionsAuswahl;
    QList<PelmoraPosition> m_positionen;
    // For each listed line the key of the row that shows it.
    QList<int> m_zeilenSchluessel;
    QHash<int, VersandHinweis> m_versandHinweise;
};
