#pragma once

#include "Core/data/models/Rental.h"

#include <QWidget>

#include <functional>

class AppModel;
class MRouter;

// The cheques of a lease: for now its title and a line that it is on its way.
class MChecksPane : public QWidget
{
    Q_OBJECT

public:
    MChecksPane(AppModel &app, MRouter &router, const Rental &x, bool canEdit,
                std::function<void(const Rental &)> onRental, QWidget *parent = nullptr);
};
