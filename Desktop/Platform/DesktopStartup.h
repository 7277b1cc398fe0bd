#pragma once

#include <QString>

// The desktop's start-up: what only the desktop knows (font, secret store, short
// version, default server, platform services, user agent), handed to the shared
// level BixolApp::configure. Runs once, on the main thread, before any window
// or the application model exists.
void configurePelvo();

// The build number, or "" when there is none worth showing (missing, not an
// integer, or not above 1).
QString appBuild();
QString appBuildOf(const QString &buildNumber);

// "Bixol-macOS/<build or version> (<system> <major>.<minor>; Mac)".
QString userAgentOf(const QString &build, const QString &shortVersion, const QString &systemName,
                    int major, int minor);
QString userAgent();
