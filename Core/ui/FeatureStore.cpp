/*
 * Marks a store's data stale when others change it and puts the reread off to the event loop,
 * where the conditions are checked again.
 */
#include "Core/ui/FeatureStore.h"

#include "Core/ui/AppChanges.h"

void FeatureStore::followChanges(QStringList roots, qint64 &freshAt, std::function<bool()> held, std::string loading,
                                 std::function<void()> reread)
{
    // freshAt is captured by reference and written by later callbacks, so it has to live as long
    // as the store.
    AppChanges::of(app).onChange(this, std::move(roots), [this, &freshAt, held, loading, reread] {
        freshAt = DISTANT_PAST;
        if (!held())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, &freshAt, held, loading, reread] {
                if (held() && freshAt == DISTANT_PAST && !tasks.isRunning(loading))
                    reread();
            },
            Qt::QueuedConnection);
    });
}
