#pragma once

#include "Core/data/records/Doc.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>
#include <optional>

class AppModel;
class DiFootBtn;
class MReasonBox;
class MText;

// The sheet that cancels an issued donation receipt (with `donation` off, a plain
// receipt) once the user has written why. The red button sends one call through
// the step-up prompts; on success the toast "הקבלה בוטלה", then onClose and
// onDone with the id of the document the server returned (none for a plain
// receipt). A refusal shows its message and leaves the
// sheet as it was. The call is the documents' store's (DocsStore), not the
// sheet's: closing the sheet meanwhile does not stop it (a business switch does),
// and its outcome still reaches the owner while the layer the sheet was shown
// over still exists. It shows itself over `layer`; the owner deletes it
// after onClose.
class MVoidReceiptSheet : public MSheet
{
    Q_OBJECT

public:
    MVoidReceiptSheet(AppModel &app, Doc doc, bool donation, std::function<void()> onClose,
                      std::function<void(std::optional<QString>)> onDone, QWidget *layer);

    const Doc &doc() const { return receipt; }
    QString reason() const;
    bool busy() const { return isBusy; }
    // The red button's action.
    void run();

    MText *docLine() const { return line; }
    MReasonBox *reasonBox() const { return why; }
    DiFootBtn *runButton() const { return red; }
    DiFootBtn *backButton() const { return back; }

private:
    void setBusy(bool busy);

    AppModel &app;
    Doc receipt;
    bool donation;
    std::function<void()> onClose;
    std::function<void(std::optional<QString>)> onDone;
    bool isBusy = false;
    MText *line;
    MReasonBox *why;
    DiFootBtn *red;
    DiFootBtn *back;
};
