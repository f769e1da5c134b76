#pragma once

#include "client/catalogues/externerwarenkorbartikel.h"

#include <QByteArray>
#include <QString>

class QDomDocument;

// The article layouts of outside basket files and answers: the TecDoc basket
// records (basket files of the TecDoc-based catalogue programs and the
// TecCat-Online transfer answer), the fixed-length lines of CENTROdigital, the
// Scania Multidealer order lines and the XML of RepDoc, Autoteilepilot Plus and
// the Armin cart service. Each reader appends what it recognises to a list;
// lines and elements of no known layout are skipped without a word.
namespace ExterneWarenkorbFormate {

// Reads TecDoc basket records one line at a time. A few record kinds complete
// the article read before, and the vehicle record names the vehicle of the
// articles that follow, so the reader keeps that state between lines.
class TecDocSatzLeser
{
public:
    // version: 0 the old layout, 1 to 3 the layouts of the basket files named
    // with 3, 4 or 5 before ".TXT" (and 1 for the transfer answer). reverse
    // puts new articles at the front of the list.
    TecDocSatzLeser(ExternerWarenkorbArtikelListe &artikel, int version, bool reverse);

    void lese(const QString &zeile);
    // The vehicle of the last vehicle record.
    QString getFahrzeug() const { return m_fahrzeug; }

    // The layout version a basket file name stands for: "...3.TXT" 1,
    // "...4.TXT" 2, "...5.TXT" 3 (case ignored), any other name 0.
    static int getVersion(const QString &dateiName);

private:
    ExternerWarenkorbArtikel *ziel();
    void fuegeEin(const ExternerWarenkorbArtikel &artikel);

    ExternerWarenkorbArtikelListe &m_artikel;
    int m_version;
    bool m_reverse;
    QString m_fahrzeug;
};

void leseCentroZeile(const QString &zeile, ExternerWarenkorbArtikelListe &artikel);
void leseScaniaZeile(const QString &zeile, ExternerWarenkorbArtikelListe &artikel);
void leseRepDoc(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel);
void leseAutoteilepilot(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel);
void leseArmin(const QDomDocument &dokument, ExternerWarenkorbArtikelListe &artikel);

// The answers of the basket services as they arrive: the TecCat-Online
// transfer answer (a header line, then TecDoc records of layout 1; returns the
// vehicle named last) and the Armin cart answer (XML that names UTF-16 but is
// UTF-8; false with the parser's message when it is no XML).
QString leseTecCatOnlineAntwort(const QByteArray &antwort, ExternerWarenkorbArtikelListe &artikel, bool reverse);
bool leseArminAntwort(QByteArray antwort, ExternerWarenkorbArtikelListe &artikel, QString &fehlerText);

} // namespace ExterneWarenkorbFormate
