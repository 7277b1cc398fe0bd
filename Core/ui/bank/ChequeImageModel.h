#pragma once

#include "Core/TaskScope.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class AppModel;

// The scanned picture of one cheque as the server sends it, for the cheque's
// card. The card owns it (ModelPtr); its going, or cancel(), stops the read.
// Main thread.
class ChequeImageModel : public QObject
{
    Q_OBJECT

public:
    explicit ChequeImageModel(AppModel &app);
    ~ChequeImageModel() override;
    TaskScope &taskScope() { return tasks; }

    // Reads the picture (a newer read replaces an older one) and hands its bytes
    // to done; a missing picture or a failed read says nothing.
    void load(QString chequeId, std::function<void(const QByteArray &)> done);
    void cancel();

private:
    AppModel &app;
    TaskScope tasks;
};
