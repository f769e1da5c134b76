#pragma once

#include "tecdoc/tecdocartikel.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// The filters of the article result list without their combo boxes: which
// values the found articles offer to filter by, and whether one article
// passes the chosen values. The list holds one instance with the current
// choice and asks it for every entry.
class TecDocArtikelFilter
{
public:
    // The values a set of articles offers, each list sorted without regard
    // to case.
    struct Werte
    {
        QStringList hersteller;
        QStringList beschreibungen;
        // criterion name -> value texts (first letter upper case)
        QMap<QString, QStringList> kriterien;
    };

    // Collects the values of the articles. With nurVorhandene only criteria
    // named in vorhandene are kept, so that a refresh never adds a combo;
    // otherwise criteria outside vorhandene that have a single value are
    // dropped, since they cannot tell the articles apart.
    static Werte sammle(const QList<TecDocArtikelWrapper> &artikel, bool nurVorhandene,
                        const QSet<QString> &vorhandene);
    // Case-insensitive order; texts equal but for case keep a fixed order.
    static void sortiere(QStringList &texte);

    // The catalogue setting "artikel"; in mode 2 only articles the ordering
    // server knows (and part-list graphics) pass.
    int artikelModus = 1;
    // A manufacturer or description is chosen only with its flag set; an
    // empty text is a value like any other.
    bool mitHersteller = false;
    QString hersteller;
    bool mitBeschreibung = false;
    QString beschreibung;
    // (criterion name, value text) pairs that must all be met.
    QList<QPair<QString, QString>> kriterien;

    bool passt(const TecDocArtikelWrapper &artikel) const;
    static bool isErpSichtbar(const TecDocArtikelWrapper &artikel);
};
