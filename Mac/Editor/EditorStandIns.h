#pragma once

#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class EditorModel;

// A stand-in for a part another screen owns, until it lands: it keeps the
// interface the editor calls, under a name of its own, so it can be swapped for
// the real part in one place.

// The bank-account offer: while the editor model offers to keep a payment's bank
// account on the client's card, a strip with the offer, "save" and "not now";
// hidden otherwise. Saving and dismissing go through the model.
QWidget *standInAcctNudge(const std::shared_ptr<EditorModel> &model, QWidget *parent = nullptr);
