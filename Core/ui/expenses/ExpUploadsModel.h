#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ExpIntake.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class AppModel;

// The expenses page's files on their way to the server: a file read as a new
// expense's original, and files sent into the received documents.
//
// read() asks the server to read the bytes (readings run side by side and keep no
// order among themselves): a refusal is toasted and ends the read without a file;
// a file that holds several documents goes to the received documents at once (a
// toast says so when they took it) and ends without a file too; otherwise readEnded
// hands the page the one document read, and the page decides where it goes.
//
// send() puts prepared files into the received documents (ExpIntake::sendMany: each
// under an id stable for its bytes, so that sending again after an answer that never
// came is the same share, and the lists are told to read again). The count sent is
// toasted; when some went and the last failure has words, those follow after
// `failWait`, so that the first toast is read; when none went, the failure's words
// at once (the connection text for an answer that never came: the user sends again).
//
//   ModelPtr<ExpUploadsModel> up(new ExpUploadsModel(app, wait));
//   connect(up.get(), &ExpUploadsModel::changed, page, &Page::redrawBar);
//   connect(up.get(), &ExpUploadsModel::readEnded, page, &Page::onRead);
//   up->read(bytes, name, false);
//
// Lifetime: held through ModelPtr; the page's going cancels what runs, which then
// tells nothing. Main thread only.
class ExpUploadsModel : public QObject
{
    Q_OBJECT

public:
    ExpUploadsModel(AppModel &app, std::chrono::milliseconds failWait);
    ~ExpUploadsModel() override;
    TaskScope &taskScope() { return tasks; }

    // ---- Observed fields (changed) ----
    int reading() const { return reads; } // server reads under way
    bool sending() const { return sends > 0; }

    void read(QByteArray bytes, QString name, bool scanned);
    void send(QList<ExpIntake::Named> files);

Q_SIGNALS:
    void changed();
    // A read ended: the one document's file, or none (refused, or shared as several).
    void readEnded(const std::optional<ReceiptFile> &file, const QByteArray &bytes, const QString &name, bool scanned);

private:
    Task<void> reading(QByteArray bytes, QString name, bool scanned);
    Task<void> sendingTask(QList<ExpIntake::Named> files);

    AppModel &app;
    std::chrono::milliseconds failWait;
    int reads = 0;
    int sends = 0;
    TaskScope tasks; // last: closed first
};
