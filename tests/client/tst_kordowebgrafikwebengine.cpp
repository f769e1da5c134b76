#include "client/kordowebgrafik.h"
#include "widgets/tzwebengineview.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>

// How the web tabs are drawn: without Chromium's GPU the client loads no
// OpenGL at all and the page still shows; with the caller's own choice of
// Qt's drawing nothing is changed. Each start is a program of its own, as
// the decision holds for a whole process.

namespace {

const char *const KindSchalter = "--kind-der-webgrafik";

// Whether an OpenGL driver is mapped into this process.
bool hatOpenGlTreiber()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = maps.readAll();
    return text.contains("_dri.so") || text.contains("libLLVM") || text.contains("libGLX_mesa");
}

// The child: starts as the client does, shows a red page in a web view and
// says on standard output what it drew, whether OpenGL came and what the
// environment of its own children holds.
int kind(int argc, char *argv[])
{
    const bool software = KordoWebGrafik::richteEin(argc, argv);
    QApplication app(argc, argv);
    KordoWebGrafik::raeumeAuf();

    QWidget fenster;
    fenster.resize(320, 200);
    auto *view = new TzWebEngineView(&fenster);
    view->setGeometry(0, 0, 320, 200);
    fenster.show();
    QSignalSpy geladen(view, &QWebEngineView::loadFinished);
    view->setHtml(QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;background:#ff0000\"></body></html>"));
    const bool fertig = geladen.wait(30000) && geladen.first().value(0).toBool();
    const bool rot = fertig && QTest::qWaitFor(
                                   [view]() {
                                       const QImage bild = view->grab().toImage();
                                       return !bild.isNull()
                                              && bild.pixelColor(bild.width() / 2, bild.height() / 2) == QColor(Qt::red);
                                   },
                                   30000);
    std::printf("software %d\nrot %d\nopengl %d\numgebung %s\n", int(software), int(rot), int(hatOpenGlTreiber()),
                qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION") ? qgetenv("QT_XCB_GL_INTEGRATION").constData()
                                                                   : "-");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestKordoWebGrafik : public QObject
{
    Q_OBJECT

private slots:
    void ohneGpu_data();
    void ohneGpu();
    void start_data();
    void start();
};

void TestKordoWebGrafik::ohneGpu_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("erwartet");
    const QString programm = QStringLiteral("pelmorakordo");
    QTest::newRow("nothing") << QStringList{programm} << QByteArray() << false;
    QTest::newRow("flag") << QStringList{programm} << QByteArray("--disable-gpu") << true;
    QTest::newRow("among other flags") << QStringList{programm}
                                       << QByteArray("  --lang=de\t--disable-gpu  --no-first-run ") << true;
    QTest::newRow("argument") << QStringList{programm, QStringLiteral("--disable-gpu")} << QByteArray() << true;
    // Other switches that merely begin the same keep the GPU.
    QTest::newRow("only compositing off") << QStringList{programm, QStringLiteral("--disable-gpu-compositing")}
                                          << QByteArray("--disable-gpu-rasterization") << false;
    QTest::newRow("the program's own name") << QStringList{QStringLiteral("--disable-gpu")} << QByteArray() << false;
}

void TestKordoWebGrafik::ohneGpu()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, flags);
    QFETCH(bool, erwartet);
    QCOMPARE(KordoWebGrafik::isOhneGpu(argumente, flags), erwartet);
}

void TestKordoWebGrafik::start_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("xcbOpenGl"); // empty: not set by the caller
    QTest::addColumn<bool>("software");
    QTest::addColumn<bool>("openGl");
    QTest::addColumn<QString>("umgebung");
    QTest::newRow("GPU off by the flags") << QStringList() << QStringLiteral("--disable-gpu") << QString() << true
                                         << false << QStringLiteral("-");
    QTest::newRow("GPU off by an argument") << QStringList{QStringLiteral("--disable-gpu")} << QString() << QString()
                                           << true << false << QStringLiteral("-");
    // The caller's own choice is kept, for the children too: OpenGL comes
    // as before (which shows that the check above sees a driver).
    QTest::newRow("the caller's choice") << QStringList() << QStringLiteral("--disable-gpu")
                                        << QStringLiteral("xcb_glx") << false << true << QStringLiteral("xcb_glx");
}

void TestKordoWebGrafik::start()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, flags);
    QFETCH(QString, xcbOpenGl);
    QFETCH(bool, software);
    QFETCH(bool, openGl);
    QFETCH(QString, umgebung);

    QProcess prozess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (!xcbOpenGl.isEmpty())
        env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), xcbOpenGl);
    prozess.setProcessEnvironment(env);
    prozess.start(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(KindSchalter)} + argumente);
    QVERIFY(prozess.waitForFinished(120000));
    const QString aus = QString::fromLocal8Bit(prozess.readAllStandardOutput());
    const QString fehler = QString::fromLocal8Bit(prozess.readAllStandardError());
    QCOMPARE(prozess.exitCode(), 0);
    const QString erwartet = QStringLiteral("software %1\nrot 1\nopengl %2\numgebung %3\n")
                                 .arg(int(software))
                                 .arg(int(openGl))
                                 .arg(umgebung);
    QVERIFY2(aus == erwartet, qPrintable(aus + QStringLiteral("\n") + fehler));
    // The missing OpenGL was meant: the user is not told of it as a fault.
    if (software)
        QVERIFY2(!fehler.contains(QStringLiteral("OpenGL")), qPrintable(fehler));
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], KindSchalter) == 0)
        return kind(argc, argv);
    QApplication app(argc, argv);
    TestKordoWebGrafik test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kordowebgrafikwebengine.moc"
