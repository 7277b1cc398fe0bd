#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Small stand-ins for parts other screens own, until those land: each keeps the
// interface the editor calls, under a name of its own, so it can be swapped for
// the real part in one place.

// The client badge: a round tile of `size` holding the name's first letter, its
// tint picked by the seed.
QWidget *standInAvatar(const QString &name, qint64 seed, int size, QWidget *parent = nullptr);

// The new-document breadcrumb with step `at` (0-based) current.
QWidget *standInSteps(int at, QWidget *parent = nullptr);
