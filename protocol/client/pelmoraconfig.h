#pragma once

#include "protocol/model/pelmoracontent.h"

#include <QColor>
#include <QDomDocument>
#include <QString>

// The server configuration of one login session: what the Pelmora server sends
// in reply to the request kind "config". The client builds it once at session
// start and hands it to the client settings, which keep a copy and answer the
// questions that combine it with the server version (returns, complaints).
//
// So far the object carries the behaviour switches for returns, the complaints
// switch and the country of the client section; the remaining sections of the
// configuration are added with their readers.
class PelmoraConfig : public PelmoraContent
{
public:
    // The behaviour switches of the wholesaler.
    class Verhalten
    {
    public:
        bool isArtikelRueckgabenErlaubt() const { return artikelrueckgaben; }
        bool isPfandteilRueckgabenErlaubt() const { return pfandteilrueckgaben; }

        bool artikelrueckgaben = true;
        bool pfandteilrueckgaben = true;
    };

    // The settings of the ordering client.
    class Kordo
    {
    public:
        bool isReklamationenEnabled() const { return reklamationen; }
        // The configured country (alpha-3); the standard country when none is set.
        QString getLand() const;

        // Palette colour 49 for the app editions (client types 6 and 7), white
        // for every other client type.
        static QColor getStandardFarbe(int clientType);

        bool reklamationen = false;
        QString land;
    };

    PelmoraConfig();
    // Reads the configuration from the content document of the server's reply.
    explicit PelmoraConfig(const QDomDocument &dokument);
    PelmoraConfig(const PelmoraConfig &) = default;
    PelmoraConfig &operator=(const PelmoraConfig &) = default;
    ~PelmoraConfig() override;

    bool load(const QDomDocument &dokument, int zeitDifferenz);

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // True when the object was read from a server message that held a configuration.
    bool isGueltig() const { return m_gueltig; }

    const Verhalten &getVerhalten() const { return m_verhalten; }
    const Kordo &getKordo() const { return m_kordo; }

private:
    Verhalten m_verhalten;
    Kordo m_kordo;
    bool m_gueltig = false;
};
