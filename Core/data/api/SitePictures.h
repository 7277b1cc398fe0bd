#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class IntegrationsApi;

// The pictures the service's site keeps for the program (the AI connect guide's
// screenshots), by file name under "/site/": downloaded with the session like any
// file, not remembered; nothing when the site has no such file.
namespace SitePictures {

Task<std::optional<QByteArray>> fetch(IntegrationsApi &api, QString file);

} // namespace SitePictures
