/*
 * Gathers the parts of one mail in members that TzEmailGateway reads back through the getters when
 * it sends. No setter checks whether an address is valid; sendEmail does, and refuses the whole
 * mail over a single bad one.
 */
#include "setup/tzemail.h"

TzEmail::TzEmail(const QString &empfaenger, const QString &empfaengerName, const QString &absender,
                 const QString &absenderName)
{
    setEmpfaenger(QStringList{empfaenger}, empfaengerName);
    setAbsender(absender, absenderName);
}

void TzEmail::setEmpfaenger(const QStringList &adressen, const QString &name)
{
    m_empfaenger.clear();
    for (const QString &adresse : adressen) {
        const QString getrimmt = adresse.trimmed();
        // If every entry is blank the list ends up empty, and sendEmail reports a missing
        // recipient instead of an invalid address.
        if (!getrimmt.isEmpty())
            m_empfaenger.append(getrimmt);
    }
    m_empfaengerName = name;
}

void TzEmail::setAbsender(const QString &adresse, const QString &name)
{
    m_absender = adresse;
    m_absenderName = name;
}

void TzEmail::setAntwortAn(const QString &adresse, const QString &name)
{
    m_antwortAn = adresse;
    m_antwortAnName = name;
}

void TzEmail::setCc(const QStringList &adressen)
{
    // Kept untrimmed, so a blank entry or a surrounding space makes sendEmail refuse the mail.
    m_cc = adressen;
}

void TzEmail::setBcc(const QStringList &adressen)
{
    m_bcc = adressen;
}

void TzEmail::setBetreff(const QString &betreff)
{
    m_betreff = betreff.trimmed();
}

void TzEmail::setText(const QString &text)
{
    m_text = text;
}

void TzEmail::setSignatur(const QString &signatur)
{
    // Stored without the "-- " separator line, which the gateway adds when sending.
    m_signatur = signatur;
}

void TzEmail::addAnhang(const QString &name, const QByteArray &daten, int typ)
{
    // The order of calls is the order of the attachments in the mail.
    m_anhaenge.append(Anhang{name, daten, typ});
}

QString TzEmail::getContentType(int typ)
{
    switch (typ) {
    case AnhangPdf:
        return QStringLiteral("application/pdf");
    case AnhangJpeg:
        return QStringLiteral("image/jpeg");
    case AnhangPng:
        return QStringLiteral("image/png");
    case AnhangGif:
        return QStringLiteral("image/gif");
    case AnhangText:
        return QStringLiteral("text/plain");
    case AnhangCsv:
        return QStringLiteral("text/comma-separated-values");
    case AnhangZip:
        return QStringLiteral("application/zip");
    case AnhangXml:
        return QStringLiteral("text/xml");
    // Also takes 0, the typ an Anhang starts with.
    default:
        return QStringLiteral("application/octet-stream");
    }
}
