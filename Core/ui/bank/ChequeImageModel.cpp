/*
 * Reads a cheque's picture in a named task, so a newer load() or a cancel() can stop the one under
 * way; done runs only when bytes arrived.
 */
#include "Core/ui/bank/ChequeImageModel.h"

#include "Core/data/api/BankApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

#include <optional>

ChequeImageModel::ChequeImageModel(AppModel &app) : app(app) {}

ChequeImageModel::~ChequeImageModel() = default;

void ChequeImageModel::load(QString chequeId, std::function<void(const QByteArray &)> done)
{
    tasks.start("image", [this, chequeId, done]() -> Task<void> {
        std::optional<QByteArray> bytes;
        try {
            auto loading = apiOf<BankApi>(app).chequeImage(chequeId);
            bytes = co_await std::move(loading);
        } catch (...) {
            co_return; // a missing picture says nothing
        }
        if (bytes && done)
            done(*bytes);
    });
}

void ChequeImageModel::cancel()
{
    // The name must match the one load() starts its task under, or nothing is stopped.
    tasks.cancel("image");
}
