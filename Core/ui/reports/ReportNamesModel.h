#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Reports.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// This month's income by trading name, for the box of the reports hub. It shows
// (`on`) for an open business with at least one name not hidden and a user who
// may see VAT figures ("vat.view"); only then is anything asked for. The figures
// load while the box is shown and again whenever a change of the documents is
// announced; a failed load clears them, which hides the box until a later one works.
//
// Main thread only; held through ModelPtr; setters signal only real changes.
class ReportNamesModel : public QObject
{
    Q_OBJECT

public:
    explicit ReportNamesModel(AppModel &app);
    ~ReportNamesModel() override;
    TaskScope &taskScope() { return tasks; }

    const std::optional<IncomeByName> &data() const { return data_; }
    bool on() const;
    // The 1-based place of the name with this id among the business's names
    // (hidden ones counted); 0 for an empty id, no business or no such name.
    qint64 index(const QString &brandId) const;
    // The divisor of the bars: the largest income's magnitude (1 without names),
    // never below 0.01.
    double scale() const;

    // The box came on screen (load now) or went (stop loading).
    void setShown(bool shown);

Q_SIGNALS:
    void changed(); // the figures, or whether the box shows

private:
    void load();
    Task<void> read();

    AppModel &app;
    std::optional<IncomeByName> data_;
    bool shown_ = false;
    TaskScope tasks; // "load"
};
