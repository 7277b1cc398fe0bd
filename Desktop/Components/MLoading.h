#pragma once

#include <QWidget>

class MSpinner;

// The loading state: the platform's regular spinner centred in a box as wide as
// offered and at least 120 high. Shown where content is still loading.
class MLoading : public QWidget
{
    Q_OBJECT

public:
    explicit MLoading(QWidget *parent = nullptr);
    MSpinner *spinner() const { return spin; }

private:
    MSpinner *spin;
};
