/*
 * Shows the form of one numbering series and saves it through the settings model. The constructor
 * fills the fields from the sheet's own copy of the series, submit() hands the typed texts to the
 * model, and the model's seriesSaveEnded signal brings the answer to saveEnded(). The running flag
 * joins the two halves: it blocks a second send and lets an answer count only while one is
 * awaited.
 */
#include "Desktop/DocSettings/MSeriesSheet.h"

#include "Core/ui/docsettings/DocSettingsModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"

#include <QVBoxLayout>

namespace {

struct SeriesSheetStyle
{
    qreal width = 440;
    int top = 14;
    int gap = 12;
};
const SeriesSheetStyle SERIES_SHEET;

} // namespace

// series and close are moved from here, so later code reads the members. s and onClose are
// declared before frame, so they are ready when frame is built from them.
MSeriesSheet::MSeriesSheet(DocSettingsModel &m, Series series, std::function<void()> close,
                           std::function<void()> saved, QWidget *layer)
    : QObject(layer), model(&m), s(std::move(series)), onClose(std::move(close)), onSaved(std::move(saved)),
      frame(new MSheet(s.typeName, SERIES_SHEET.width, onClose, layer)),
      prefix(new MField(QStringLiteral("קידומת"))), digits(new MField(QStringLiteral("מספר ספרות"))),
      save(new MBtn(QStringLiteral("שמירה"), MBtnKind::blue))
{
    frame->setObjectName(QStringLiteral("seriesSheet"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, SERIES_SHEET.top, 0, 0);
    column->setSpacing(SERIES_SHEET.gap);
    prefix->setLtr(true);
    digits->setLtr(true);
    prefix->setText(s.prefix);
    digits->setText(QString::number(s.digits));
    column->addWidget(prefix);
    column->addWidget(digits);
    // Once a number was issued, next stays null and submit() sends an empty string in its place.
    if (s.issuedCount == 0) {
        next = new MField(QStringLiteral("המספר הראשון"));
        next->setLtr(true);
        next->setText(QString::number(s.nextNumber));
        column->addWidget(next);
    }
    frame->addContent(body);
    save->setWide(true);
    save->setAction([this] { submit(); });
    connect(&m, &DocSettingsModel::seriesSaveEnded, this, &MSeriesSheet::saveEnded);
    frame->setActions(save);
    frame->show();
}

MSeriesSheet::~MSeriesSheet()
{
    if (frame)
        frame->deleteLater();
}

void MSeriesSheet::submit()
{
    if (running || !model)
        return;
    // The digit count is checked before anything is sent.
    const QString digitText = digits->text();
    // Set before the call, so an answer emitted during the call still passes the test in
    // saveEnded().
    running = true;
    save->setBusy(true);
    model->runSaveSeries(s, prefix->text(), digitText, next ? next->text() : QString());
}

void MSeriesSheet::saveEnded(const QString &type, bool saved)
{
    // The signal is shared by the whole model, so answers for other series types are dropped here.
    if (type != s.type || !running)
        return;
    running = false;
    save->setBusy(false);
    // The callback may remove the sheet, so it runs last, after the busy state is cleared.
    if (saved && onSaved)
        onSaved();
}
