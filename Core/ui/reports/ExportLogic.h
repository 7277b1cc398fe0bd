#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/OpenFormatExport.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The state of the uniform-structure export screen: the last summary the server
// made, whether a request runs, the last failure and where the files were last
// sent. One per export screen, held through ModelPtr.
//
// run() and send() go through the guarded retry (the step-up prompts of the
// application model) and return at once. Their requests are handed to the
// application model, so a request still running when the screen goes runs to its
// end: a sending still shows its toast, and nothing is stored in a model that is
// gone. Neither refuses to start while the other runs (the screen disables its
// buttons); the last to finish writes its fields. A failure keeps the summary and
// the address, and shows its message in `error`; a declined step-up prompt says
// why the operation did not happen; a cancellation shows nothing. Setters signal
// only real changes. Main thread only.
class ExportModel : public QObject
{
    Q_OBJECT

public:
    explicit ExportModel(AppModel &app, QObject *parent = nullptr);
    ~ExportModel() override;
    // Held through ModelPtr (Core/TaskScope.h); its requests run in the
    // application model's scope, so this one stays empty.
    TaskScope &taskScope() { return tasks; }

    AppModel &app() const { return app_; }
    const std::optional<OpenFormatExport> &result() const { return result_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<QString> &sentTo() const { return sentTo_; }

    void setResult(std::optional<OpenFormatExport> value);
    void setBusy(bool value);
    void setError(std::optional<QString> value);
    void setSentTo(std::optional<QString> value);

    // from and to: "yyyy-MM-dd".
    void run(QString from, QString to);
    void send(QString from, QString to);

Q_SIGNALS:
    void resultChanged();
    void busyChanged();
    void errorChanged();
    void sentToChanged();

private:
    AppModel &app_;
    std::optional<OpenFormatExport> result_;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<QString> sentTo_;
    TaskScope tasks;
};
