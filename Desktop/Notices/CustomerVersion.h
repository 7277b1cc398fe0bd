#pragma once

#include <QString>

#include <optional>

class AppModel;

// What the server's minimum version means for this build: blocked (the forced
// update screen) or nudged (the update line). Any other mode shows nothing.
namespace CustomerVersion {

// The running build (appBuild()), or the one a test put in place.
QString build();
void setBuildForTests(std::optional<QString> build);

bool blocked(const AppModel &app);
bool nudged(const AppModel &app);

} // namespace CustomerVersion
