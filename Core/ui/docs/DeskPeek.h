#pragma once

#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The quick PDF preview of the desk pages (AppStores::of(app).feature<DeskPeek>()). A page opens
// it by setting data (the PDF) and title; the window's peek layer shows it while
// data is present and closes it by clearing data (the title stays until the next
// opening). Each property signals on its own, and only when its value really
// changes (equal bytes or equal text change nothing). A change of business or a
// sign-out closes it and forgets the title: one business's document never shows
// over another's.
class DeskPeek : public FeatureStore
{
    Q_OBJECT

public:
    explicit DeskPeek(AppModel &app) : FeatureStore(app) {}

    void forget() override;

    std::optional<QByteArray> data() const { return pdf; }
    void setData(std::optional<QByteArray> data);
    QString title() const { return caption; }
    void setTitle(const QString &title);

Q_SIGNALS:
    void dataChanged();
    void titleChanged();

private:
    std::optional<QByteArray> pdf;
    QString caption;
};
