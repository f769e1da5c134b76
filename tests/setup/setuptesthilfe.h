#pragma once

#include "setup/setupplattform.h"
#include "setup/setupressourcen.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QWizard>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

// Lays out files and folders below wurzel: an entry ending in "/" is a
// folder, any other a file holding its own name and a line break.
inline void legeDateien(const QString &wurzel, const QStringList &eintraege)
{
    for (const QString &eintrag : eintraege) {
        const QString ziel = wurzel + QLatin1Char('/') + eintrag;
        if (eintrag.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(ziel));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(ziel).absolutePath()));
        QFile datei(ziel);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(QFileInfo(ziel).fileName().toUtf8() + '\n');
    }
}

// The finish text of a progress page as the user reads it, in the form the
// page was given it: paragraphs apart by an empty line, the lines of a
// paragraph by a line break, each name of a list on a line of its own after
// a tab; without the invisible marks that keep a name from breaking or
// let a long one break.
inline QString gelesenerText(const QLabel *label)
{
    const QString text = label->text();
    if (!Qt::mightBeRichText(text))
        return QString(text).remove(QChar(0x2060)).remove(QChar(0x200B));
    QTextDocument dokument;
    dokument.setHtml(text);
    QString gelesen;
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
        if (block != dokument.begin())
            gelesen += block.blockFormat().topMargin() > 0 ? QStringLiteral("\n\n") : QStringLiteral("\n");
        if (block.textList())
            gelesen += QLatin1Char('\t');
        gelesen += block.text();
    }
    return gelesen.remove(QChar(0x2060)).remove(QChar(0x200B));
}

// A page of the assistant in a wizard of the assistant's style, under its
// page id; with a following page "Weiter" shows, without it the page is the
// last one and offers "Beenden".
template <typename Page>
struct WizardSeite {
    QWizard wizard;
    Page *page;

    WizardSeite(Page *neu, int id, bool mitFolgeseite = true)
        : page(neu)
    {
        wizard.setWizardStyle(QWizard::ModernStyle);
        wizard.setPage(id, page);
        if (mitFolgeseite)
            wizard.setPage(id + 1, new QWizardPage(&wizard));
    }
    bool zeige()
    {
        wizard.show();
        return QTest::qWaitForWindowExposed(&wizard);
    }
    template <typename T>
    T *teil(const char *name) const
    {
        return page->template findChild<T *>(QLatin1String(name));
    }
    bool weiterAn() const { return wizard.button(QWizard::NextButton)->isEnabled(); }
    void weiter() { QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton); }
};

// A platform whose answers the test sets: administrator rights, the user,
// the system version, the program folder and the files of the uninstall
// entries and of the services.
class TestPlattform : public SetupPlattform
{
public:
    bool administrator = false;
    QString login = QStringLiteral("anna");
    SystemVersion version = SystemNeuer;
    QString programmOrdner = QStringLiteral("/opt");
    QString registryPfad;
    QString dienstePfad;

    bool isAdministrator() const override { return administrator; }
    QString getLoginName() const override { return login; }
    SystemVersion getSystemVersion() const override { return version; }
    QString getProgrammOrdner() const override { return programmOrdner; }
    QString getUninstallRegistryPfad() const override { return registryPfad; }
    QString getDienstePfad() const override { return dienstePfad; }
};

// Puts a TestPlattform in place while it lives and brings the real one back.
class MitTestPlattform
{
public:
    MitTestPlattform()
        : m_plattform(new TestPlattform)
    {
        SetupPlattform::setInstance(std::unique_ptr<SetupPlattform>(m_plattform));
    }
    ~MitTestPlattform() { SetupPlattform::setInstance(nullptr); }
    MitTestPlattform(const MitTestPlattform &) = delete;
    MitTestPlattform &operator=(const MitTestPlattform &) = delete;

    TestPlattform *operator->() const { return m_plattform; }

private:
    TestPlattform *m_plattform;
};

// The assistant's surroundings below wurzel: the folders "tmp", "user",
// "system" and "opt", the maker's temporary folder and the settings there,
// the assistant's resources, and a TestPlattform whose program folder and
// files of uninstall entries and services lie there.
inline void richteUmgebungEin(const QString &wurzel, std::unique_ptr<MitTestPlattform> &plattform)
{
    const auto pfad = [&wurzel](const char *relativ) { return wurzel + QLatin1Char('/') + QLatin1String(relativ); };
    for (const char *ordner : {"tmp", "user", "system", "opt"})
        QVERIFY(QDir().mkpath(pfad(ordner)));
    qputenv("TMPDIR", QFile::encodeName(pfad("tmp")));
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, pfad("user"));
        QSettings::setPath(format, QSettings::SystemScope, pfad("system"));
    }
    initSetupRessourcen();
    plattform = std::make_unique<MitTestPlattform>();
    (*plattform)->programmOrdner = pfad("opt");
    (*plattform)->registryPfad = pfad("system/Vellgrund/Uninstall.ini");
    (*plattform)->dienstePfad = pfad("system/Vellgrund/Dienste.ini");
}

// While it lives, the calling thread's file accesses are checked against the
// permission bits as for an ordinary user, also when the tests run as root:
// it drops the capabilities that override them from the effective set (they
// stay permitted and come back at the end).
class OhneDateiRechte
{
public:
    OhneDateiRechte()
    {
        m_kopf.version = _LINUX_CAPABILITY_VERSION_3;
        m_kopf.pid = 0;
        if (::syscall(SYS_capget, &m_kopf, m_vorher) != 0)
            return;
        __user_cap_data_struct neu[2] = {m_vorher[0], m_vorher[1]};
        neu[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_aktiv = ::syscall(SYS_capset, &m_kopf, neu) == 0;
    }
    ~OhneDateiRechte()
    {
        if (m_aktiv)
            ::syscall(SYS_capset, &m_kopf, m_vorher);
    }
    OhneDateiRechte(const OhneDateiRechte &) = delete;
    OhneDateiRechte &operator=(const OhneDateiRechte &) = delete;

    // Whether a file without any permission is now really closed to this thread.
    static bool wirkt(const QString &ordner)
    {
        const QString pfad = ordner + QStringLiteral("/rechteprobe");
        QFile probe(pfad);
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        QFile::setPermissions(pfad, QFileDevice::Permissions());
        const bool gesperrt = !QFile(pfad).open(QIODevice::ReadOnly);
        QFile::remove(pfad);
        return gesperrt;
    }

private:
    __user_cap_header_struct m_kopf {};
    __user_cap_data_struct m_vorher[2] {};
    bool m_aktiv = false;
};
