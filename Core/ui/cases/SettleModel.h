#pragma once

#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseSheets.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The compensation settlement sheet's state and server work. It holds the case
// as the page last gave it (setCase follows the page after a re-read), the signed
// agreement uploaded from the sheet, the busy flag and the error line. A retry
// after a lost answer carries the key of its case and agreement (the transport's
// keyed write), so the settlement is recorded once, while a settlement on another
// agreement is not answered with the first one's. After a lost answer the sheet
// reads the case again (CaseSheetModel::lostAnswer): a settlement it holds ends
// the sheet as an answered one does.
//
// settle() checks that an agreement is known (else the error line says so and
// nothing is sent), then asks the server to record the settlement; the server
// makes the drafts and the report from its own figures. attach() uploads the
// signed agreement and reads the case again. Both run apart from the sheet:
// closing it stops neither, their toasts still show and their answers still
// reach the callbacks given, which the opener guards. A failure's text replaces
// the error line; a settlement recorded clears it.
//
// Setters signal only real changes. Main thread only.
class SettleModel : public CaseSheetModel
{
    Q_OBJECT

public:
    SettleModel(AppModel &app, LegalCase x);

    void setCase(const LegalCase &value);
    const std::optional<CaseFile> &agreement() const { return agreement_; }

    void settle(std::function<void(const CaseReply &)> onDone);
    // The picked file's bytes (read off the main thread by the caller) and name.
    void attach(QByteArray bytes, QString name, std::function<void(const CaseReply &)> onCase);

private:
    void send(std::function<void(const CaseReply &)> onDone);

    std::optional<CaseFile> agreement_;
};
