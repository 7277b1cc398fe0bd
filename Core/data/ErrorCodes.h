#pragma once

#include <QString>

// The error codes the client tells apart, each named once. A code is the
// ApiException's `code`: one the transport makes for a failure without an HTTP
// answer, or one the server sends in its error object. Compare with these names,
// never with a literal, so a code the server renames is changed in one place.
namespace ErrorCode {

// Made here: no HTTP answer came (status 0), or one that could not be used.
inline const QString TIMEOUT = QStringLiteral("timeout");
inline const QString NETWORK = QStringLiteral("network");
inline const QString BAD_SERVER = QStringLiteral("bad_server");   // no usable address or answer
inline const QString BAD_ADDRESS = QStringLiteral("bad_address"); // an address to open that is no https
inline const QString BAD_ANSWER = QStringLiteral("bad_answer");   // an answer without what it must carry
inline const QString NOT_FOUND = QStringLiteral("not_found");
// A write that went out and got no whole answer (the connection ended, or no
// answer came in time): it may have been made.
inline const QString OUTCOME_UNKNOWN = QStringLiteral("outcome_unknown");
// A file of the user's to send that cannot be read (status 422).
inline const QString UNREADABLE = QStringLiteral("unreadable");

// The session is lost or held back (Http's session-loss handlers).
inline const QString UNAUTHENTICATED = QStringLiteral("unauthenticated");     // 401
inline const QString PASSWORD_SET_REQUIRED = QStringLiteral("password_set_required"); // 403
inline const QString NO_BUSINESS = QStringLiteral("no_business");             // 409

// A sensitive write asks for one more step first (graveRetry).
inline const QString BUSINESS_SETUP_REQUIRED = QStringLiteral("business_setup_required");
inline const QString PASSWORD_STEP_REQUIRED = QStringLiteral("password_step_required");
inline const QString MFA_STALE = QStringLiteral("mfa_stale");
inline const QString MFA_REQUIRED = QStringLiteral("mfa_required");
inline const QString MFA_ENROLLMENT_REQUIRED = QStringLiteral("mfa_enrollment_required");

// Sign-in, invitations and businesses.
inline const QString PASSWORD_CHANGE_REQUIRED = QStringLiteral("password_change_required");
inline const QString INVITE_INVALID = QStringLiteral("invite_invalid");
inline const QString TAXID_TAKEN = QStringLiteral("taxid_taken");
inline const QString BUSINESS_READY = QStringLiteral("business_ready"); // set up already

} // namespace ErrorCode
