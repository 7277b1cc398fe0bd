#pragma once

#include "Core/data/records/ImportRecords.h"

#include <QList>
#include <QWidget>

#include <functional>

class ImportModel;
class MBtn;
class MField;
class MText;

// The credentials of a source read through another program's interface: one
// field per credential the source asks for (masked for a secret), the values kept
// in the store (so leaving and coming back shows them; a successful connection
// forgets them), the store's error line, and the connection.
class MImportApi : public QWidget
{
    Q_OBJECT

public:
    MImportApi(ImportModel &m, ImportSource src, std::function<void()> onBack, QWidget *parent = nullptr);

    // Every trimmed value is filled.
    bool ready() const;
    const QList<MField *> &fields() const { return inputs; }
    MBtn *connectButton() const { return connectBtn; }
    MBtn *backButton() const { return backBtn; }
    MText *errorText() const { return errorLine; }

private:
    void sync();

    ImportModel &m;
    ImportSource src;
    std::function<void()> onBack;
    QList<MField *> inputs;
    MText *errorLine;
    MBtn *connectBtn;
    MBtn *backBtn;
};
