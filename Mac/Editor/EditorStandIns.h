#pragma once

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class EditorModel;

// Small stand-ins for parts other screens own, until those land: each keeps the
// interface the editor calls, under a name of its own, so it can be swapped for
// the real part in one place.

// The client badge: a round tile of `size` holding the name's first letter, its
// tint picked by the seed.
QWidget *standInAvatar(const QString &name, qint64 seed, int size, QWidget *parent = nullptr);

// The new-document breadcrumb with step `at` (0-based) current.
QWidget *standInSteps(int at, QWidget *parent = nullptr);

// The bank-account offer: while the editor model offers to keep a payment's bank
// account on the client's card, a strip with the offer, "save" and "not now";
// hidden otherwise. Saving and dismissing go through the model.
QWidget *standInAcctNudge(const std::shared_ptr<EditorModel> &model, QWidget *parent = nullptr);
