#include "Desktop/Auth/WrapHeight.h"

#include "Desktop/Components/MText.h"

#include <QEvent>
#include <QObject>

namespace {
class WrapHeight : public QObject
{
public:
    explicit WrapHeight(MText *text) : QObject(text), text(text) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == text && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
                                || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    void fit()
    {
        if (text->width() <= 0)
            return;
        const int need = text->heightForWidth(text->width());
        if (need > 0 && need != text->minimumHeight())
            text->setMinimumHeight(need);
    }

    MText *text;
};
} // namespace

void keepWrapHeight(MText *text)
{
    text->installEventFilter(new WrapHeight(text));
}
