#pragma once

#include "Core/data/records/Members.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DocSettingsModel;
class MBtn;
class MField;
class MSheet;
class QWidget;

// The sheet of one numbering series: its prefix, its number of digits and, while
// nothing was issued in it, its first number. Save checks the digit count (1…12)
// and sends the series through the guarded retry; a save that succeeds toasts
// "המספור נשמר" and calls onSaved; one that fails leaves the sheet open with what
// the user typed. The sheet lies over `layer`; the host removes it (onClose).
class MSeriesSheet : public QObject
{
    Q_OBJECT

public:
    MSeriesSheet(DocSettingsModel &model, Series s, std::function<void()> onClose, std::function<void()> onSaved,
                 QWidget *layer);
    ~MSeriesSheet() override;

    MSheet *sheet() const { return frame; }
    MField *prefixField() const { return prefix; }
    MField *digitsField() const { return digits; }
    MField *nextField() const { return next; } // null once something was issued
    MBtn *saveButton() const { return save; }
    bool busy() const { return running; }
    void submit();

private:
    void saveEnded(const QString &type, bool saved);

    QPointer<DocSettingsModel> model;
    Series s;
    std::function<void()> onClose;
    std::function<void()> onSaved;
    MSheet *frame;
    MField *prefix;
    MField *digits;
    MField *next = nullptr;
    MBtn *save;
    bool running = false;
};
