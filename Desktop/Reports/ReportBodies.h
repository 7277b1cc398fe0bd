#pragma once

#include <QWidget>

#include <functional>

class MReportSheet;
struct VatReport;

// The bodies of the report sheets, one per report key: the period picker and the
// report's options, each control reading and writing the sheet model, and the
// live figures in the reports that have them. Parts that depend on what loads
// (the settings, the lists, the figures, the flags) are rebuilt when it changes;
// the option controls stay, so a field being typed in keeps its focus.

// The body of the sheet's report; an empty one for an unknown key.
QWidget *rpBody(MReportSheet &sheet);
// The VAT figures with their warnings, the lock control and the Drive button.
QWidget *rpVatLive(MReportSheet &sheet, const VatReport &report);

// A part rebuilt by its maker whenever refresh() is called.
class ReportRebuilt : public QWidget
{
    Q_OBJECT

public:
    explicit ReportRebuilt(std::function<QWidget *()> make, QWidget *parent = nullptr);
    void refresh();
    QWidget *current() const { return shown; }

private:
    std::function<QWidget *()> make;
    QWidget *shown = nullptr;
};

// The tax authority's public pages for paying VAT and income-tax advances.
extern const char *const RP_VAT_URL;
extern const char *const RP_ADVANCE_URL;
