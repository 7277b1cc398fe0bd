#pragma once

#include "Core/data/records/ImportRecords.h"
#include "Desktop/Components/MHandButton.h"

#include <QWidget>

#include <functional>

class ImportModel;
class MBtn;

// A check row of the review: a box, ticked or not, and a title over a detail;
// the whole row flips it.
class MImportCheck : public MHandButton
{
    Q_OBJECT

public:
    MImportCheck(const QString &title, const QString &detail, bool on, QWidget *parent = nullptr);
    bool isOn() const { return flag; }
    void setOn(bool on);

Q_SIGNALS:
    void flipped(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool flag;
};

// What a read import will bring, before anything is written: counts, documents by
// type, the numbering that goes on, clients already here, warnings; then the two
// choices (the VAT reports, the business details found) and the import or its
// cancellation. The commit is the store's; the review keeps only its choices.
class MImportReview : public QWidget
{
    Q_OBJECT

public:
    MImportReview(ImportModel &m, ImportState st, std::function<void()> onCancel, QWidget *parent = nullptr);

    bool inReports() const { return reports; }
    bool useBusiness() const { return business; }
    // What the import button sends for the business details.
    bool businessAnswer() const;
    void setInReports(bool on);
    void setUseBusiness(bool on);
    void commit();
    MBtn *importButton() const { return importBtn; }
    MBtn *cancelButton() const { return cancelBtn; }
    MImportCheck *reportsCheck() const { return reportsBox; }
    MImportCheck *businessCheck() const { return businessBox; }

private:
    QWidget *summary();
    QWidget *documents();
    QWidget *numbering();
    QWidget *decisions();

    ImportModel &m;
    ImportState st;
    std::function<void()> onCancel;
    bool reports = false;
    // Taking the details found overwrites the business's own (the number there may
    // differ from it, as the warning beside says): the user ticks it, never finds it ticked.
    bool business = false;
    MBtn *importBtn = nullptr;
    MBtn *cancelBtn = nullptr;
    MImportCheck *reportsBox = nullptr;
    MImportCheck *businessBox = nullptr;
};
