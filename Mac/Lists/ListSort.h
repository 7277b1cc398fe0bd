#pragma once

#include <QString>

// Names ordered in the user's language, as the list pages sort them: a collator
// made once per language (main thread only), not once per comparison.
bool nameBefore(const QString &a, const QString &b);
