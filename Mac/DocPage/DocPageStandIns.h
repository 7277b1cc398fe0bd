#pragma once

#include "Core/data/models/Doc.h"
#include "Core/data/models/DocDetail.h"
#include "Mac/Color.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the document page hosts from screens still to come, each with the
// interface of the real one: the sheets that cancel a receipt (with a reason or
// by a minus receipt) and pick delivery notes for one tax invoice, the row of a
// receipt's minus pair, and the amount with its agorot smaller. Each sheet here
// is a sheet that names itself and closes; the amount draws the text whole.
namespace DocPageStandIns {

// Over `layer`; onDone takes the id of the document the server returned.
QWidget *voidReceiptSheet(const Doc &doc, bool donation, std::function<void()> onClose,
                          std::function<void(std::optional<QString>)> onDone, QWidget *layer);
// onDone takes the new minus receipt.
QWidget *minusReceiptSheet(const Doc &doc, std::function<void()> onClose, std::function<void(const Doc &)> onDone,
                           QWidget *layer);
// onGo takes the picked notes (at least one).
QWidget *monthlySheet(const Doc &doc, std::function<void()> onClose,
                      std::function<void(const QList<OpenNote> &)> onGo, std::optional<QList<OpenNote>> sample,
                      QWidget *layer);
// A receipt and its minus receipt; onOpen takes the id of the document to open.
QWidget *minusPairRow(const Doc &doc, const MinusRef &other, std::function<void(const QString &)> onOpen,
                      QWidget *parent);
// A money text at size × 0.85 and weight, in colour.
QWidget *agorotAmount(const QString &text, qreal size, qreal weight, const Color &color, QWidget *parent);

} // namespace DocPageStandIns
