#pragma once

#include "utils/menge.h"
#include "utils/preis.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One line of a basket that an outside catalogue program or service hands
// over: an article, or a work item (labour time in work values). The readers
// fill it from the source's layout; the take-over dialog and the export writer
// read it. A plain record, copied by value.
struct ExternerWarenkorbArtikel
{
    enum Typ {
        TypArtikel = 0,
        TypArbeitswert = 1,
        // A remark of the client's basket, which the CSV export writes as the
        // basket shows it: its text in the first column, nothing else.
        TypText = 2
    };

    explicit ExternerWarenkorbArtikel(int typ = TypArtikel) : typ(typ) {}

    // The quantity as the source wrote it, and what was read of it. The text
    // travels with the line to the take-over, which alone decides: a line
    // without any quantity (a work item that names none) is taken as such,
    // one whose text reads as no quantity of sense ("1e99", "inf", "-3") is
    // refused there, naming the text.
    void setMenge(const QString &text);
    void setMenge(const QString &text, Menge::Einheit einheit);
    void setMenge(const QString &text, const Menge &gelesen);

    // Every field, for keeping a fetched basket on disk until it is taken over.
    QJsonObject toJson() const;
    static ExternerWarenkorbArtikel fromJson(const QJsonObject &objekt);

    int typ = TypArtikel;
    QString artikelnummer;
    QString beschreibung;
    Menge menge;
    QString mengeText;
    QString haendlernummer;
    QString ean;
    QString hersteller;
    int einspeiserId = 0;
    Preis listenpreis;
    Preis pfand;
    Preis einkaufspreis;
    QStringList textzeilen;
    QString fahrzeug;
};

using ExternerWarenkorbArtikelListe = QList<ExternerWarenkorbArtikel>;
