#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// What an import made of every line of its source: taken into the basket,
// taken with a change the user has to know of (a quantity rounded to the
// sales unit, a line of the file read in a way of its own), or left out, and
// why. Lines asked at the server are filed under their query index until
// the basket road tells what became of them; lines that were never asked
// (no number, an unreadable quantity) go in at once. The user reads the
// report at the end of the import and may keep it.
class KordoImportBericht
{
    Q_DECLARE_TR_FUNCTIONS(KordoImportBericht)

public:
    enum Ergebnis { Importiert = 0, Abweichend = 1, NichtImportiert = 2, Offen = 3 };

    struct Zeile
    {
        // The line of the file (its record number), or the place of the
        // article in an outside basket; 0 when there is none.
        int zeile = 0;
        QString nummer;
        QString hersteller;
        // The quantity as the source gave it.
        QString menge;
        // What the source says the article is, for an article the server
        // does not know.
        QString beschreibung;
        Ergebnis ergebnis = Offen;
        QString grund;
        // Something to know about a line that came in as asked (add-on
        // articles offered and left out, say).
        QString hinweis;
    };

    // A line that was asked at the server under the query index.
    void addAnfrage(int index, const Zeile &zeile);
    // A line that was not asked, with its result already known.
    void addZeile(const Zeile &zeile);
    bool hasAnfrage(int index) const { return m_anfragen.contains(index); }

    // A change to the line that matters only once it is imported (its
    // quantity read as 1, say).
    void addHinweis(int index, const QString &hinweis);
    // Something that happened beside the line's own article (an add-on
    // article of a brake part merged into a row already in the basket): the
    // line keeps its result, and the report names it as a note.
    void addNotiz(int index, const QString &notiz);
    // The article of the index is in the basket; a note, or one given
    // before, makes the line one that was taken differently.
    void setImportiert(int index, const QString &hinweis = QString());
    // Nothing of the index came into the basket. Only the first reason
    // counts, and an index already imported stays imported.
    void setNichtImportiert(int index, const QString &grund);
    // Every line still open was not imported, for that reason (the import
    // was stopped, say); the summary then names the first of them.
    void schliesseAb(const QString &grund);
    // The description the source gives for the line of the index.
    QString getBeschreibung(int index) const { return m_anfragen.value(index).beschreibung; }

    // Add-on articles (by id) the article of the index names, which an
    // import without questions left out; the report lists them as offered,
    // named by number once setZusatzNamen knows them (by id).
    void addZusatzAngebot(int index, const QList<int> &ids);
    QSet<int> getZusatzIds() const;
    void setZusatzNamen(const QHash<int, QString> &namen) { m_zusatzNamen = namen; }
    // A sentence added to the summary (what stays at the source, say).
    void addNachsatz(const QString &text);
    bool hasNachsatz() const { return !m_nachsaetze.isEmpty(); }
    // The line of the index came into the basket, as asked or otherwise.
    bool isUebernommen(int index) const
    {
        const Ergebnis ergebnis = m_anfragen.value(index).ergebnis;
        return m_anfragen.contains(index) && (ergebnis == Importiert || ergebnis == Abweichend);
    }
    // The first line left out because the import was stopped; 0 when none.
    int getAbbruchZeile() const { return m_abbruchZeile; }

    // In the order of the source's lines.
    QList<Zeile> getZeilen() const;
    // The lines the user has to read about: every line not taken as it
    // stands, and every line with a note.
    static bool isZuMelden(const Zeile &zeile) { return zeile.ergebnis != Importiert || !zeile.hinweis.isEmpty(); }
    int getAnzahl(Ergebnis ergebnis) const;
    // The lines that came into the basket so far, as asked or otherwise.
    int getAnzahlUebernommen() const { return getAnzahl(Importiert) + getAnzahl(Abweichend); }
    bool isLeer() const { return m_anfragen.isEmpty() && m_zeilen.isEmpty(); }
    // "3 Zeilen wurden importiert, 1 davon abweichend; 2 wurden nicht importiert."
    QString getZusammenfassung() const;
    static QString getErgebnisText(Ergebnis ergebnis);
    // The reason and the note of a line, as the report shows them.
    static QString getGrundText(const Zeile &zeile);
    // The lines that were not taken as they stand, tab-separated with a
    // header line, for the clipboard or a text file.
    QString toText() const;

private:
    // The lines of each result, counted as they change: an import asks the
    // count of 20,000 lines for its progress several times a second.
    void zaehleUm(Ergebnis alt, Ergebnis neu);

    QMap<int, Zeile> m_anfragen;
    QMap<int, QStringList> m_hinweise;
    QMap<int, QStringList> m_notizen;
    QList<Zeile> m_zeilen;
    QMap<int, QList<int>> m_zusatz;
    QHash<int, QString> m_zusatzNamen;
    QStringList m_nachsaetze;
    int m_abbruchZeile = 0;
    int m_anzahl[Offen + 1] = {0, 0, 0, 0};
};
