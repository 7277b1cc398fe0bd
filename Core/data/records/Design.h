#pragma once

#include "Core/Json.h"
#include "Core/data/records/Catalog.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The fixed texts of one document type, in Hebrew and in English.
struct DocText
{
    QString type;
    QString body;
    QString footer;
    QString bodyEn;
    QString footerEn;

    static DocText of(const JObj &o);
    bool operator==(const DocText &) const = default;
};

// The business's design of its outgoing documents.
struct Design
{
    QString templateName = QStringLiteral("classic"); // "template" on the wire
    QString accent = QStringLiteral("#2a78d6");
    bool showLogo = false;
    QString slogan;
    QString sloganEn;
    QString copies = QStringLiteral("both"); // "both" (original and copy) or "original"
    bool showBank = false;
    QString bankDetails;
    bool hasLogo = false;
    bool hasSignature = false;
    std::optional<QString> updatedAt;
    QList<DocText> texts;
    bool logoClean = true; // the logo is printed with its background removed
    bool hasLogoOrig = false;
    BankParts bankParts;

    // Reads the object under "design"; an empty object gives every default.
    static Design of(const JObj &o);
    // The body of a design save or preview: only what the user sets.
    JObj toJson() const;

    bool operator==(const Design &) const = default;
};

size_t qHash(const DocText &d, size_t seed = 0) noexcept;
size_t qHash(const Design &d, size_t seed = 0) noexcept;
