/*
 * Sends the business set-up and turns the ways it can end into one Outcome for the awaiting form;
 * a tax number already taken is also marked on the app's model.
 */
#include "Core/ui/settings/BusinessSetup.h"

#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/AppModelWrites.h"

namespace BusinessSetup {

Task<Outcome> run(AppModel &app, Details details)
{
    Outcome out;
    try {
        auto call = GuideStore::of(app).setupBusiness(details.legalName, details.entityKey, details.taxId, details.email,
                                      details.activity, details.acceptTerms);
        co_await std::move(call);
        out.kind = Outcome::Kind::done;
    } catch (const CancelledError &) {
        // Caught ahead of the general handler, which would otherwise report a cancellation as
        // failed or declined.
        out.kind = Outcome::Kind::cancelled;
        co_return out;
    } catch (const ApiException &e) {
        if (e.code == ErrorCode::TAXID_TAKEN) {
            out.kind = Outcome::Kind::taken;
        } else {
            out.kind = Outcome::Kind::failed;
            out.failure = userMessage(std::current_exception());
        }
    } catch (...) {
        // Whether there are words decides the kind, so `failed` set here comes with a text to
        // show.
        out.failure = userMessage(std::current_exception());
        // A step the user said no to: nothing to show.
        out.kind = out.failure ? Outcome::Kind::failed : Outcome::Kind::declined;
    }
    if (out.kind == Outcome::Kind::taken)
        AppModelWrites(app).setTaxIdTaken(true);
    co_return out;
}

} // namespace BusinessSetup
