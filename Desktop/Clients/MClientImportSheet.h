#pragma once

#include "Core/ui/clients/ClientImportLogic.h"
#include "Desktop/Components/MSheet.h"

#include <functional>

class LiftBtn;
class MBtn;

// The review of a clients spreadsheet that the new-client sheet shows in place of
// its form: while the file is read a spinner line; then the file card (kind badge,
// name, rows), and either the failure with a hint or the server's review (new,
// existing and nameless rows, the recognised columns as chips, the ignored ones).
// The footer offers the import of the new clients (only when there are any) and
// another file. The backdrop, the close button and Escape call onClose.
//
// It only shows what it is given; show() draws a new state.
class MClientImportSheet : public MSheet
{
    Q_OBJECT

public:
    MClientImportSheet(std::function<void()> onOther, std::function<void()> onGo, std::function<void()> onClose,
                       QWidget *layer);

    void show(const ClientImportState &state, bool busy);
    using MSheet::show;

    const ClientImportState &state() const { return shown; }
    // The footer's buttons; the import button is absent without new clients.
    MBtn *goButton() const { return go; }
    LiftBtn *otherButton() const { return other; }
    // The texts of the body as drawn, in order (tests).
    QStringList texts() const;

private:
    QWidget *fileRow(std::optional<qint64> rows);
    QWidget *statsRows(const ClientsFileReview &review);
    QWidget *columnChips(const QStringList &columns);

    std::function<void()> onOther;
    std::function<void()> onGo;
    ClientImportState shown;
    QWidget *body = nullptr;
    MBtn *go = nullptr;
    LiftBtn *other = nullptr;
};
