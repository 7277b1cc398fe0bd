#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/ui/reports/ExportLogic.h"

#include <QList>
#include <QWidget>

#include <optional>

class AppModel;
class MBtn;
class MDateField;
class MPage;
class MRouter;
class MText;
class QVBoxLayout;
struct OpenFormatExport;
struct PdfReport;

// The tax authority's uniform-structure files of a range of dates: the server
// produces them (after the step-up check) and answers a summary; the page shows
// it, saves the ZIP and two A4 summaries drawn here, sends the files to the
// accountant, and opens the authority's simulator page. All server work is the
// export model's; a request still running when the page goes ends in the
// background.
class MExport : public QWidget
{
    Q_OBJECT

public:
    MExport(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MExport() override;

    ExportModel &model() const { return *m; }
    LocalDate from() const { return start; }
    LocalDate to() const { return end; }
    void setFrom(LocalDate date);
    void setTo(LocalDate date);
    bool rangeValid() const { return !(end < start); }

    MBtn *produceButton() const { return produceBtn; }
    MBtn *sendButton() const { return sendBtn; }
    MText *rangeError() const { return rangeErr; }
    MText *errorText() const { return errorLine; }
    QWidget *result() const { return resultBox; }
    MBtn *saveZipButton() const { return zipBtn; }
    MBtn *saveRunButton() const { return runBtn; }
    MBtn *saveTypesButton() const { return typesBtn; }

    void produce();
    void send();
    void saveZip();
    // Draws the report in the pool, then offers it to the save panel.
    void saveSummary(const PdfReport &report);
    void openSimulator();

    // Texts of the result, as the page writes them.
    static QString documentsText(qint64 count);
    static QString rangeText(const QString &from, const QString &to);

    // The authority's public page that checks a uniform-structure file.
    static const char *const SIMULATOR_URL;

private:
    void refresh();
    void redrawResult();
    QWidget *firstColumn(const OpenFormatExport &r);
    QWidget *secondColumn(const OpenFormatExport &r);
    // Offers bytes to the save panel; none at all when there are none to save.
    void offer(const QByteArray &bytes, const QString &name);

    AppModel &app;
    ModelPtr<ExportModel> m;
    LocalDate start;
    LocalDate end;
    MPage *page;
    MDateField *fromField;
    MDateField *toField;
    MText *rangeErr;
    MText *errorLine;
    MBtn *produceBtn;
    MBtn *sendBtn;
    QVBoxLayout *resultHolder;
    QWidget *resultBox = nullptr;
    MBtn *zipBtn = nullptr;
    MBtn *runBtn = nullptr;
    MBtn *typesBtn = nullptr;
    TaskScope tasks; // the summaries being drawn; last, so it ends them first
};
