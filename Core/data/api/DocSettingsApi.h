#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct Design;
struct DocPdf;
struct DocText;
struct Series;

// The documents' settings: the design with its images and texts, and the
// numbering series of each document type. Design writes forget the answers under
// "/api/design".
class DocSettingsApi : public ApiArea, public ApiPeeks<DocSettingsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Design and document texts (Core/data/api/ApiDesign.cpp) ----

    Task<Design> design(); // (Core/data/api/ApiOpening.cpp)
    Task<Design> updateDesign(Design design);
    Task<std::optional<QByteArray>> designImage(QString kind); // "logo", "signature"
    Task<void> putDesignImage(QString kind, QByteArray png);
    Task<void> deleteDesignImage(QString kind);
    Task<Design> putDocText(QString type, DocText texts);
    // The sample document the server renders of a design not saved yet.
    Task<DocPdf> designSample(Design design);

    // ---- Numbering (Core/data/api/ApiNumbering.cpp) ----

    Task<QList<Series>> numbering();
    Task<Series> setNumbering(QString type, QString prefix, qint64 digits, std::optional<qint64> next); // MissingInResponse without "series"
};
