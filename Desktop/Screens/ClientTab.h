#pragma once

#include <QString>

#include <optional>

// The tab the next client page opens on ("contact", "rent", "lease", "checks"):
// set by a screen just before it goes to a client page, taken and cleared by the
// page made next (MClientPage::openTab names the same value).
std::optional<QString> &nextClientTab();
