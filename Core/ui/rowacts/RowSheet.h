#pragma once

#include "Core/data/records/DocDetail.h"
#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Which row sheet is up over the window: a document's preview, or the payments
// picker of a receipt that a tax invoice is made from. The row actions open one by
// writing it (a new one replaces the one shown); the sheets' view closes it by
// clearing it (AppStores::of(app).feature<RowSheet>(); main thread only). Every write signals. A
// change of business or a sign-out closes it: a sheet holds one business's document.
class RowSheet : public FeatureStore
{
    Q_OBJECT

public:
    explicit RowSheet(AppModel &app) : FeatureStore(app) {}

    void forget() override { clear(); }

    struct Preview
    {
        QString title; // translated by the writer
        QByteArray pdf;
    };
    using Kind = std::variant<Preview, DocDetail>; // DocDetail: the receipt's payments picker

    const std::optional<Kind> &kind() const { return kind_; }
    void setKind(std::optional<Kind> value);
    void clear() { setKind(std::nullopt); }

Q_SIGNALS:
    void kindChanged();

private:
    std::optional<Kind> kind_;
};
