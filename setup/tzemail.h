#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One e-mail as the installation assistant sends it through TzEmailGateway:
// recipients, sender, optional Reply-To, Cc and Bcc, subject, body, signature
// and attachments. A plain value; it knows nothing of SMTP.
class TzEmail
{
public:
    // The content types an attachment can declare; any other value travels
    // as "application/octet-stream".
    enum AnhangTyp {
        AnhangPdf = 1,
        AnhangJpeg = 2,
        AnhangPng = 3,
        AnhangGif = 4,
        AnhangText = 5,
        AnhangCsv = 6,
        AnhangZip = 7,
        AnhangXml = 8
    };

    struct Anhang
    {
        // The file name the recipient sees.
        QString name;
        QByteArray daten;
        int typ = 0;
    };

    TzEmail(const QString &empfaenger, const QString &empfaengerName, const QString &absender,
            const QString &absenderName);

    // Replaces the To list; entries are trimmed and blank ones left out. The
    // name is shown for every address.
    void setEmpfaenger(const QStringList &adressen, const QString &name);
    void setAbsender(const QString &adresse, const QString &name);
    // An empty address means no Reply-To.
    void setAntwortAn(const QString &adresse, const QString &name);
    void setCc(const QStringList &adressen);
    void setBcc(const QStringList &adressen);
    // Stored trimmed.
    void setBetreff(const QString &betreff);
    void setText(const QString &text);
    // An empty signature means none.
    void setSignatur(const QString &signatur);
    void addAnhang(const QString &name, const QByteArray &daten, int typ);

    QStringList getEmpfaenger() const { return m_empfaenger; }
    QString getEmpfaengerName() const { return m_empfaengerName; }
    QString getAbsender() const { return m_absender; }
    QString getAbsenderName() const { return m_absenderName; }
    QString getAntwortAn() const { return m_antwortAn; }
    QString getAntwortAnName() const { return m_antwortAnName; }
    QStringList getCc() const { return m_cc; }
    QStringList getBcc() const { return m_bcc; }
    QString getBetreff() const { return m_betreff; }
    QString getText() const { return m_text; }
    QString getSignatur() const { return m_signatur; }
    int getAnzahlAnhaenge() const { return m_anhaenge.size(); }
    // The attachment at an index from 0 to getAnzahlAnhaenge() - 1.
    const Anhang &getAnhang(int index) const { return m_anhaenge.at(index); }

    static QString getContentType(int typ);

private:
    QStringList m_empfaenger;
    QString m_empfaengerName;
    QString m_absender;
    QString m_absenderName;
    QString m_antwortAn;
    QString m_antwortAnName;
    QStringList m_cc;
    QStringList m_bcc;
    QString m_betreff;
    QString m_text;
    QString m_signatur;
    QList<Anhang> m_anhaenge;
};
