// Build step: renders the program's icon files from a free icon theme.
//
//   kordoiconbuild <table> <output folder> <theme folder>...
//
// Every line of the table names one image of the program, the theme icons that
// may stand for it (the first one any theme has wins) and where it goes:
// "icons" renders it into the size folders 11 ... 512, a number renders one
// square image of that size into the output folder itself, and "icons+N" does
// both. The themes are searched in the order given.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

const QList<int> kIconGroessen = {11, 16, 24, 32, 48, 64, 128, 256, 512};

// One drawing of a theme icon: its design size (0 for scalable) and file.
struct Quelle
{
    int groesse = 0;
    QString datei;
};

// All drawings of every icon name of one theme, keyed by icon name.
QHash<QString, QList<Quelle>> themaLesen(const QString &wurzel)
{
    QHash<QString, QList<Quelle>> icons;
    QSet<QString> gesehen;
    QDirIterator it(wurzel, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString datei = it.next();
        if (!datei.endsWith(QLatin1String(".svg")) && !datei.endsWith(QLatin1String(".png")))
            continue;
        // Scale folders such as "16@2x" link to the plain ones; the real path
        // says which design size a drawing has.
        const QFileInfo info(datei);
        const QString echt = info.canonicalFilePath();
        const QString schluessel = info.completeBaseName() + QLatin1Char('|') + echt;
        if (echt.isEmpty() || gesehen.contains(schluessel))
            continue;
        gesehen.insert(schluessel);
        const QString relativ = QDir(QFileInfo(wurzel).canonicalFilePath()).relativeFilePath(echt);
        if (relativ.contains(QLatin1Char('@')) || relativ.contains(QLatin1String("symbolic")))
            continue;
        // Breeze: context/size/name.svg; Adwaita and hicolor: NxN/context/name.png or scalable/...
        int groesse = -1;
        for (const QString &teil : relativ.split(QLatin1Char('/'))) {
            bool ok = false;
            const int n = teil.section(QLatin1Char('x'), 0, 0).toInt(&ok);
            if (ok) {
                groesse = n;
                break;
            }
            if (teil == QLatin1String("scalable")) {
                groesse = 0;
                break;
            }
        }
        if (groesse < 0)
            continue;
        icons[info.completeBaseName()].append({groesse, echt});
    }
    return icons;
}

// The drawing best made for the size: the smallest design size at least as
// large, else the largest; scalable drawings count as large.
Quelle besteQuelle(const QList<Quelle> &quellen, int groesse)
{
    Quelle beste;
    int besteGroesse = -1;
    for (const Quelle &q : quellen) {
        const int g = q.groesse == 0 ? 100000 : q.groesse;
        const bool passt = g >= groesse;
        const bool bestePasst = besteGroesse >= groesse;
        if (besteGroesse < 0 || (passt && (!bestePasst || g < besteGroesse)) || (!passt && !bestePasst && g > besteGroesse)) {
            beste = q;
            besteGroesse = g;
        }
    }
    return beste;
}

QImage zeichnen(const Quelle &quelle, int groesse)
{
    QImage bild(groesse, groesse, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    if (quelle.datei.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(quelle.datei);
        if (!renderer.isValid())
            return QImage();
        QPainter painter(&bild);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QSizeF ziel = renderer.viewBoxF().size();
        if (ziel.isEmpty())
            ziel = renderer.defaultSize();
        ziel.scale(groesse, groesse, Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF((groesse - ziel.width()) / 2, (groesse - ziel.height()) / 2, ziel.width(),
                                         ziel.height()));
    } else {
        QImage quellBild(quelle.datei);
        if (quellBild.isNull())
            return QImage();
        QPainter painter(&bild);
        const QImage skaliert = quellBild.scaled(groesse, groesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((groesse - skaliert.width()) / 2, (groesse - skaliert.height()) / 2, skaliert);
    }
    return bild.convertToFormat(QImage::Format_ARGB32);
}

bool speichern(const QImage &bild, const QString &pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    return bild.save(pfad, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        fprintf(stderr, "usage: kordoiconbuild <table> <output folder> <theme folder>...\n");
        return 2;
    }
    QFile tabelle(args.at(1));
    if (!tabelle.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fprintf(stderr, "kordoiconbuild: cannot read %s\n", qPrintable(args.at(1)));
        return 2;
    }
    const QDir ausgabe(args.at(2));
    QList<QHash<QString, QList<Quelle>>> themen;
    for (int i = 3; i < args.size(); ++i)
        themen.append(themaLesen(args.at(i)));

    int fehler = 0;
    int zeile = 0;
    QTextStream in(&tabelle);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++zeile;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList felder = line.split(QLatin1Char(';'));
        if (felder.size() != 3) {
            fprintf(stderr, "%s:%d: expected three fields\n", qPrintable(args.at(1)), zeile);
            ++fehler;
            continue;
        }
        const QString name = felder.at(0).trimmed();
        QList<Quelle> quellen;
        for (const QString &kandidat : felder.at(1).split(QLatin1Char(','))) {
            for (const auto &thema : themen) {
                quellen = thema.value(kandidat.trimmed());
                if (!quellen.isEmpty())
                    break;
            }
            if (!quellen.isEmpty())
                break;
        }
        if (quellen.isEmpty()) {
            fprintf(stderr, "%s:%d: no theme has any of %s\n", qPrintable(args.at(1)), zeile,
                    qPrintable(felder.at(1)));
            ++fehler;
            continue;
        }
        QList<QPair<int, QString>> ziele;
        for (const QString &ziel : felder.at(2).split(QLatin1Char('+'))) {
            if (ziel.trimmed() == QLatin1String("icons")) {
                for (int g : kIconGroessen)
                    ziele.append({g, ausgabe.filePath(QString::number(g) + QLatin1Char('/') + name + QStringLiteral(".png"))});
            } else if (ziel.trimmed().toInt() > 0) {
                ziele.append({ziel.trimmed().toInt(), ausgabe.filePath(name + QStringLiteral(".png"))});
            }
        }
        for (const auto &ziel : ziele) {
            const QImage bild = zeichnen(besteQuelle(quellen, ziel.first), ziel.first);
            if (bild.isNull() || !speichern(bild, ziel.second)) {
                fprintf(stderr, "%s:%d: cannot render %s\n", qPrintable(args.at(1)), zeile, qPrintable(ziel.second));
                ++fehler;
            }
        }
    }
    return fehler == 0 ? 0 : 1;
}
