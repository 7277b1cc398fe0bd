#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The business's trading names: made, changed, removed and restored, their uses,
// their logos, and the name a client's documents carry.
class NamesApi : public ApiArea, public ApiPeeks<NamesApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Business names (Core/data/api/ApiBusiness.cpp) ----

    // A new trading name from its record (NameDraft::json()): the new name's id
    // ("" when the answer names none). A collision with a removed name fails with
    // "name_removed" and that name's id in the error's data.
    Task<QString> createBrand(JObj record);
    Task<void> updateBrand(QString id, JObj record);
    Task<void> deleteBrand(QString id, bool keep);
    Task<QList<JObj>> brandUses(QString id);
    Task<void> restoreBrand(QString id);
    Task<void> putBrandLogo(QString id, QByteArray png);
    Task<std::optional<QByteArray>> brandLogo(QString id);
    Task<QString> brandForClient(QString clientId);
};
