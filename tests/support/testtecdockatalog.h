#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>

class TestTecDocServer;

// A small catalogue answered by a TestTecDocServer the way the catalogue
// service answers, for the demo and for tests that walk the catalogue as a
// user does. It answers every operation the connector sends:
// - vehicles, engines and key numbers (TestTecDocServer::setFahrzeugKatalog);
// - the version, the languages, the data suppliers (all, or those asked for);
// - the assembly-group tree of a vehicle (the groups with articles for it and
//   their parents) and the generic articles;
// - articles by group and vehicle, by id, and by a number of the kind asked
//   for (article number, OE number, comparable number, EAN, any number, free
//   text) as the match type says: "exact", "prefix", "suffix" or
//   "prefix_or_suffix", blanks and punctuation left out;
// - the vehicles an article fits; empty part lists;
// - pictures: an article entry's "bilder" (count) and "bilder360" (frames)
//   become the article's "images", whose addresses lead to pictures drawn on
//   request (PNG) under bildPfad() of the same server.
// katalog holds "linkageTargets", "keyNumbers", "dataSuppliers",
// "assemblyGroups" and "articles", each article as {baugruppe, fahrzeuge,
// bilder, bilder360, artikel} with artikel in the service's article form.
class TzSettings;

class TestTecDocKatalog
{
public:
    static void installieren(TestTecDocServer &server, const QJsonObject &katalog);
    // The demo's catalogue (demo/data/katalog.json); empty when unreadable.
    static QJsonObject demo();
    // Serves the demo's catalogue on the server, starts it and points the
    // store's catalogue access at it; false with a message when that fails.
    static bool starteDemo(TestTecDocServer &server, TzSettings *store, QString *fehler);

    // The path the pictures are served under.
    static QString bildPfad();
    // A number as the service compares it: letters and digits in upper case.
    static QString suchForm(const QString &nummer);
    // Whether a number matches the search text under the match type.
    static bool passt(const QString &nummer, const QString &suche, const QString &suchArt);
    // The picture of an article: a part drawn in the article's colour, turned
    // by the frame of a 360° view (frame 0 of 1 for a still picture).
    static QImage bild(int artikelId, int nummer, int frame, int frames, int groesse);
};
